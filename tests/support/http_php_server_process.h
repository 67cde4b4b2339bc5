#pragma once

// PHP's built-in web server (php -S) on a free 127.0.0.1 port with one router
// script, stopped by its own pid when it goes out of scope.

#include "http_child_process.h"

#include <string>

namespace testsupport {

class PhpServerProcess {
public:
    PhpServerProcess(const std::string& phpExecutable, const std::string& routerScript)
        : serverPort(findFreePort()),
          process({phpExecutable, "-n", "-d", "upload_max_filesize=64M", "-d", "post_max_size=64M", "-d",
                   "max_file_uploads=4", "-S", "127.0.0.1:" + std::to_string(serverPort), routerScript},
                  false)
    {
        ready = serverPort > 0 && process.pid() > 0 && waitForPort(serverPort, std::chrono::seconds(10));
    }

    bool started() const { return ready; }
    int port() const { return serverPort; }
    std::string url(const std::string& path = "/upload.php") const
    {
        return "http://127.0.0.1:" + std::to_string(serverPort) + path;
    }

private:
    int serverPort;
    ChildProcess process;
    bool ready = false;
};

} // namespace testsupport
