#pragma once

// tinyproxy in the foreground on a free 127.0.0.1 port, with its own
// configuration, pid and log files in a directory the caller owns; stopped by
// its own pid when it goes out of scope.

#include "http_child_process.h"

#include <fstream>
#include <string>

namespace testsupport {

class TinyproxyProcess {
public:
    TinyproxyProcess(const std::string& tinyproxyExecutable, const std::string& workDir)
        : proxyPort(findFreePort()), process(commandLine(tinyproxyExecutable, workDir, proxyPort), false)
    {
        ready = proxyPort > 0 && process.pid() > 0 && waitForPort(proxyPort, std::chrono::seconds(10));
    }

    bool started() const { return ready; }
    int port() const { return proxyPort; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(proxyPort); }
    std::string logPath() const { return log; }

private:
    std::vector<std::string> commandLine(const std::string& executable, const std::string& dir, int port)
    {
        const std::string config = dir + "/tinyproxy.conf";
        log = dir + "/tinyproxy.log";
        std::ofstream(config) << "Port " << port << "\n"
                              << "Listen 127.0.0.1\n"
                              << "Timeout 30\n"
                              << "MaxClients 8\n"
                              << "Allow 127.0.0.1\n"
                              << "LogLevel Info\n"
                              << "LogFile \"" << log << "\"\n"
                              << "PidFile \"" << dir << "/tinyproxy.pid\"\n";
        return {executable, "-d", "-c", config};
    }

    int proxyPort;
    std::string log;
    ChildProcess process;
    bool ready = false;
};

} // namespace testsupport
