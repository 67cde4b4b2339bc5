#pragma once

// The example report server behind TLS, as deployers run it: nginx in front of
// php-fpm, on 127.0.0.1, each with its own configuration, pid and log files in a
// directory the caller owns. Both are bounded by `timeout` and stopped by their own
// pids when the object goes out of scope. Test certificates come from
// make-test-certificates.

#include "http_child_process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Runs a command to its end, killed by its pid once `limit` has passed; true when it
// exited with 0.
inline bool runToCompletion(const std::vector<std::string>& argv, std::chrono::milliseconds limit)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool makeTestCertificates(const std::string& script, const std::string& dir)
{
    return runToCompletion({script, dir}, std::chrono::seconds(60));
}

class TlsReportServerProcess {
public:
    // `port` 0 picks a free one.
    TlsReportServerProcess(const std::string& workDir, const std::string& certificate, const std::string& key,
                           int port = 0)
        : dir(workDir), serverPort(port > 0 ? port : findFreePort())
    {
        const std::string socket = dir + "/php-fpm.sock";
        const bool root = ::geteuid() == 0;
        std::ofstream(dir + "/php-fpm.conf")
            << "[global]\n"
            << "error_log = " << dir << "/php-fpm.log\n"
            << "pid = " << dir << "/php-fpm.pid\n"
            << "daemonize = no\n"
            << "[report]\n"
            << (root ? "user = root\n" : "")
            << "listen = " << socket << "\n"
            << "pm = static\n"
            << "pm.max_children = 2\n"
            << "env[REPORT_STORE] = " << store() << "\n"
            << "php_admin_value[upload_max_filesize] = 64M\n"
            << "php_admin_value[post_max_size] = 64M\n";
        std::ofstream(dir + "/nginx.conf")
            << "daemon off;\n"
            << "worker_processes 1;\n"
            << (root ? "user root;\n" : "")
            << "pid " << dir << "/nginx.pid;\n"
            << "error_log " << dir << "/nginx-error.log;\n"
            << "events { worker_connections 32; }\n"
            << "http {\n"
            << "  access_log off;\n"
            << "  client_body_temp_path " << dir << "/body;\n"
            << "  fastcgi_temp_path " << dir << "/fastcgi;\n"
            << "  proxy_temp_path " << dir << "/proxy;\n"
            << "  uwsgi_temp_path " << dir << "/uwsgi;\n"
            << "  scgi_temp_path " << dir << "/scgi;\n"
            << "  client_max_body_size 64m;\n"
            << "  server {\n"
            << "    listen 127.0.0.1:" << serverPort << " ssl;\n"
            << "    ssl_certificate " << certificate << ";\n"
            << "    ssl_certificate_key " << key << ";\n"
            << "    location = /upload.php {\n"
            << "      fastcgi_pass unix:" << socket << ";\n"
            << "      fastcgi_param SCRIPT_FILENAME " << REPORT_SERVER_ROOT << "/upload.php;\n"
            << "      fastcgi_param REQUEST_METHOD $request_method;\n"
            << "      fastcgi_param CONTENT_TYPE $content_type;\n"
            << "      fastcgi_param CONTENT_LENGTH $content_length;\n"
            << "    }\n"
            << "  }\n"
            << "}\n";

        std::vector<std::string> fpm{"timeout", "120", PHP_FPM_EXECUTABLE, "-n", "-F", "-y", dir + "/php-fpm.conf"};
        if (root)
            fpm.push_back("-R");
        fastCgi = std::make_unique<ChildProcess>(fpm, false);
        struct stat status {};
        for (int i = 0; i < 500 && ::stat(socket.c_str(), &status) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        web = std::make_unique<ChildProcess>(
            std::vector<std::string>{"timeout", "120", NGINX_EXECUTABLE, "-e", dir + "/nginx-error.log", "-p", dir,
                                     "-c", dir + "/nginx.conf"},
            false);
        ready = serverPort > 0 && ::stat(socket.c_str(), &status) == 0
            && waitForPort(serverPort, std::chrono::seconds(10));
    }

    bool started() const { return ready; }
    int port() const { return serverPort; }
    std::string url(const std::string& host = "127.0.0.1") const
    {
        return "https://" + host + ":" + std::to_string(serverPort) + "/upload.php";
    }
    // Where the example server keeps the reports it received.
    std::string store() const { return dir + "/store"; }

private:
    std::string dir;
    int serverPort;
    // Destroyed in reverse order: nginx stops before php-fpm.
    std::unique_ptr<ChildProcess> fastCgi;
    std::unique_ptr<ChildProcess> web;
    bool ready = false;
};

} // namespace testsupport
