// libcurl's global state, set up before main and so before any test starts a thread.

#include "transport/httpclient.h"

namespace {

const transport::HttpClientLibrary httpClientLibrary;

}  // namespace
