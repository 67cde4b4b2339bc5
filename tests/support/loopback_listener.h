#pragma once

// A TCP socket listening on 127.0.0.1 that never accepts: a client's connection is
// made by the kernel and then nobody speaks (a TLS handshake that never starts), or,
// once its queue is full, no connection is made at all (a connect that hangs).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {

class LoopbackListener {
public:
    enum class Queue { Open, Full };

    // `port` 0 picks a free one.
    explicit LoopbackListener(Queue queue = Queue::Open, int port = 0)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        socklen_t size = sizeof address;
        if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
            || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(fd, queue == Queue::Full ? 0 : 16) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        boundPort = ntohs(address.sin_port);
        // A queue of length 0 holds one connection; with it taken, the kernel drops
        // every further SYN, and the client's connect waits.
        if (queue == Queue::Full) {
            fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
            if (fillers.back() < 0
                || ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                boundPort = 0;
        }
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener()
    {
        for (const int filler : fillers)
            if (filler >= 0)
                ::close(filler);
        if (fd >= 0)
            ::close(fd);
    }

    bool listening() const { return boundPort != 0; }
    int port() const { return boundPort; }
    std::string url(const std::string& scheme) const
    {
        return scheme + "://127.0.0.1:" + std::to_string(boundPort) + "/upload.php";
    }

    // A client's connection waits in the queue (beyond the filler's, when full).
    bool connectionArrived() const
    {
        pollfd ready{fd, POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN);
    }

private:
    int fd = -1;
    int boundPort = 0;
    std::vector<int> fillers;
};

}  // namespace testsupport
