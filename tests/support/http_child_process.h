#pragma once

// A child process for tests: started with posix_spawn, optionally with its
// standard output on a pipe, and stopped by its own pid when it goes out of scope.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

class ChildProcess {
public:
    // argv[0] is looked up in PATH. With captureStdout the child's standard
    // output can be read with readLine() and its standard error stays the
    // test's; without it both go to /dev/null.
    ChildProcess(const std::vector<std::string>& argv, bool captureStdout)
    {
        int pipeFds[2] = {-1, -1};
        if (captureStdout && ::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (captureStdout)
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        pid_t child = -1;
        if (posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) == 0)
            childPid = child;
        posix_spawn_file_actions_destroy(&actions);
        if (captureStdout) {
            ::close(pipeFds[1]);
            outputFd = pipeFds[0];
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    ~ChildProcess()
    {
        if (outputFd >= 0)
            ::close(outputFd);
        if (childPid <= 0)
            return;
        ::kill(childPid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(childPid, nullptr, WNOHANG) == childPid)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(childPid, SIGKILL);
        ::waitpid(childPid, nullptr, 0);
    }

    pid_t pid() const { return childPid; }

    // One line of the child's standard output, without its line end.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string line;
        while (outputFd >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{outputFd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char c = 0;
            if (::read(outputFd, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line.push_back(c);
        }
        return std::nullopt;
    }

private:
    pid_t childPid = -1;
    int outputFd = -1;
};

// A port that was free a moment ago on 127.0.0.1, for servers that cannot pick their own.
inline int findFreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Waits until something accepts connections on 127.0.0.1:port.
inline bool waitForPort(int port, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        if (connected)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace testsupport
