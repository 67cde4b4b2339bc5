// Posts one dump file to a URL the way the upload action does and prints the
// outcome; wall time and memory are measured from outside (/usr/bin/time -v).
//
//   transport_bench URL DUMP-FILE [CA-FILE]
//   transport_bench --scan-cost DUMP-FILE
//
// The second form reads the dump in the pieces the upload sends, once plainly and
// once looking for a boundary in each piece as the upload does, nine times each,
// and prints the median milliseconds of both. CA-FILE, for https, is trusted in
// place of the system's authorities.

#include "transport/boundaryscan.h"
#include "transport/httpclient.h"
#include "transport/httpformupload.h"
#include "transport/uploadexchange.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Milliseconds for one pass over the file; -1 when it cannot be read.
double readPass(const char* path, bool scan)
{
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    // The upload's piece size (the transport's upload buffer).
    std::vector<char> piece(std::size_t(256) << 10);
    transport::BoundaryScan scanner(transport::HttpFormUpload::utf16ToUtf8(transport::HttpFormUpload::makeBoundary()));
    bool found = false;
    const auto start = std::chrono::steady_clock::now();
    ssize_t count = 0;
    while ((count = ::read(file, piece.data(), piece.size())) > 0) {
        if (scan)
            found = scanner.occursIn(piece.data(), static_cast<std::size_t>(count)) || found;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ::close(file);
    if (found)
        std::fprintf(stderr, "the boundary occurs in the file\n");
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int scanCost(const char* path)
{
    std::vector<double> plain;
    std::vector<double> scanned;
    readPass(path, true); // warms the caches and the allocator for both
    for (int round = 0; round < 9; ++round) {
        plain.push_back(readPass(path, false));
        scanned.push_back(readPass(path, true));
    }
    if (std::min(median(plain), median(scanned)) < 0)
        return 1;
    std::printf("%.2f %.2f\n", median(plain), median(scanned));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--scan-cost") == 0)
        return scanCost(argv[2]);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s URL DUMP-FILE [CA-FILE]\n       %s --scan-cost DUMP-FILE\n", argv[0], argv[0]);
        return 2;
    }
    const transport::HttpClientLibrary httpClient;
    transport::UploadRequest request;
    request.url = argv[1];
    request.fields = transport::reportFields({"Bench", "1.0", "Linux", "bench\n"});
    request.file.path = argv[2];
    request.file.fileName = argv[2];
    if (argc == 4)
        request.trustedAuthorities = argv[3];
    const transport::UploadResult result = transport::UploadExchange().send(request);
    const bool sent = result.result == transport::SendResult::Succeeded;
    std::printf("sent=%d status=%d reply=%s\n", sent ? 1 : 0, result.status,
                result.reply.c_str());
    return sent ? 0 : 1;
}
