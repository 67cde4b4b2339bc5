// How long a cancel waits while libcurl reads a large bundle of trusted authorities.
// The TLS library reads the bundle inside one call of libcurl's, when the connection
// is made, and looks at nothing else meanwhile. Not a test: it runs ROUNDS https
// uploads to a loopback listener that accepts and says nothing, asks each to stop at
// a moment spread over the first SPAN ms, and prints how long after that ask the
// upload ended (median and largest). Run it with a small bundle too, to compare.
//
//   authorities_cancel BUNDLE [ROUNDS [SPAN_MS]]

#include "transport/httpclient.h"
#include "transport/transferobserver.h"
#include "transport/uploadexchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Asks to stop from `at` (the user's click) on, and notes when it was first asked.
class CancelAt : public transport::TransferObserver {
public:
    explicit CancelAt(Clock::time_point at) : at(at) {}
    void bodyProgress(std::uint64_t, std::uint64_t) override {}
    bool cancelRequested() override
    {
        const Clock::time_point now = Clock::now();
        if (now < at)
            return false;
        if (asked == Clock::time_point())
            asked = now;
        return true;
    }
    Clock::time_point at;
    Clock::time_point asked;
};

// Accepts connections on a free loopback port and keeps them open without a word.
class SilentListener {
public:
    SilentListener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port = ntohs(address.sin_port);
        acceptor = std::thread([this] {
            while (!stopping) {
                const int connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0)
                    accepted.push_back(connection);
            }
        });
    }
    ~SilentListener()
    {
        stopping = true;
        ::shutdown(fd, SHUT_RDWR);
        if (acceptor.joinable())
            acceptor.join();
        for (const int connection : accepted)
            ::close(connection);
        ::close(fd);
    }
    int port = 0;

private:
    int fd = -1;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    std::vector<int> accepted;
};

double milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void measure(const std::string& bundle, int rounds, int spanMs, int port)
{
    std::ifstream file(bundle, std::ios::binary | std::ios::ate);
    const long long size = file ? static_cast<long long>(file.tellg()) : -1;
    std::vector<double> delays;
    for (int round = 0; round < rounds; ++round) {
        transport::UploadRequest request;
        request.url = "https://127.0.0.1:" + std::to_string(port) + "/upload.php";
        request.trustedAuthorities = bundle;
        request.file.path = "/proc/self/exe";
        request.file.fileName = request.file.path;
        const Clock::time_point start = Clock::now();
        CancelAt observer(start + std::chrono::milliseconds(rounds > 1 ? spanMs * round / (rounds - 1) : 0));
        const transport::UploadResult result = transport::UploadExchange().send(request, &observer);
        const Clock::time_point end = Clock::now();
        if (result.failure.cause != transport::TransferFailure::Cause::Cancelled) {
            std::fprintf(stderr, "round %d: not cancelled (cause %d)\n", round, int(result.failure.cause));
            continue;
        }
        // From the moment the user asked: the observer itself is not asked during the read.
        delays.push_back(milliseconds(end - observer.at));
        if (std::getenv("AUTHORITIES_CANCEL_TRACE"))
            std::printf("asked at %.0f ms, ended at %.0f ms\n", milliseconds(observer.asked - start),
                        milliseconds(end - start));
    }
    std::sort(delays.begin(), delays.end());
    if (delays.empty())
        return;
    std::printf("%-40s %10lld bytes: cancel ended the upload after %.0f ms (median), %.0f ms (largest) of %zu\n",
                bundle.c_str(), size, delays[delays.size() / 2], delays.back(), delays.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BUNDLE [ROUNDS [SPAN_MS]]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 40;
    const int spanMs = argc > 3 ? std::atoi(argv[3]) : 2000;
    transport::HttpClientLibrary library;
    SilentListener listener;
    if (listener.port == 0)
        return 1;
    measure(argv[1], rounds, spanMs, listener.port);
    return 0;
}
