#pragma once

// Starts tests/support/http_test_server.py, reads its port and stops it by its
// own pid when it goes out of scope.
//
//   testsupport::HttpTestServerProcess server({"--status", "404", "--record-dir", dir});
//   ASSERT_TRUE(server.started());
//   post to server.url("/upload.php") ...
//   std::optional<std::string> raw = testsupport::recordedRequest(dir, 1);
//
// The script path defaults to the macro HTTP_TEST_SERVER_SCRIPT when the build
// defines it; otherwise pass it explicitly.

#include "http_child_process.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class HttpTestServerProcess {
public:
#ifdef HTTP_TEST_SERVER_SCRIPT
    explicit HttpTestServerProcess(const std::vector<std::string>& serverArgs)
        : HttpTestServerProcess(HTTP_TEST_SERVER_SCRIPT, serverArgs)
    {
    }
#endif
    HttpTestServerProcess(const std::string& scriptPath, const std::vector<std::string>& serverArgs)
        : process(commandLine(scriptPath, serverArgs), true)
    {
        const std::optional<std::string> line = process.readLine(std::chrono::seconds(10));
        if (line && line->rfind("PORT ", 0) == 0)
            serverPort = std::atoi(line->c_str() + 5);
    }

    bool started() const { return serverPort > 0; }
    int port() const { return serverPort; }
    pid_t pid() const { return process.pid(); }
    std::string url(const std::string& path = "/upload.php") const
    {
        return "http://127.0.0.1:" + std::to_string(serverPort) + path;
    }

private:
    static std::vector<std::string> commandLine(const std::string& scriptPath, const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{"python3", scriptPath};
        argv.insert(argv.end(), args.begin(), args.end());
        if (std::find(args.begin(), args.end(), "--max-seconds") == args.end()) {
            argv.push_back("--max-seconds");
            argv.push_back("60");
        }
        return argv;
    }

    ChildProcess process;
    int serverPort = 0;
};

// The raw bytes of request k (1, 2, ...) that the server recorded in dir.
inline std::optional<std::string> recordedRequest(const std::string& dir, int k)
{
    std::ifstream file(dir + "/request-" + std::to_string(k) + ".bin", std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace testsupport
