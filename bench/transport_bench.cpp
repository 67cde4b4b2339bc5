// Posts one dump file to a URL the way the upload action does and prints the
// outcome; wall time and memory are measured from outside (/usr/bin/time -v).

#include "transport/httpclient.h"
#include "transport/httpformupload.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL DUMP-FILE\n", argv[0]);
        return 2;
    }
    const transport::HttpClientLibrary httpClient;
    const FormFields fields{{u"prod", u"Bench"}, {u"ver", u"1.0"}, {u"os", u"Linux"}, {u"comments_", u"bench\n"}};
    std::u16string reply;
    std::int32_t status = 0;
    const bool sent = HttpFormUpload::post(HttpFormUpload::utf8ToUtf16(argv[1]), fields,
                                           HttpFormUpload::utf8ToUtf16(argv[2]), u"upload_file_minidump",
                                           std::nullopt, &reply, &status);
    std::printf("sent=%d status=%d reply=%s\n", sent ? 1 : 0, status, HttpFormUpload::utf16ToUtf8(reply).c_str());
    return sent ? 0 : 1;
}
