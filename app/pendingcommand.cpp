/*
 * Carries out the two commands on the folder of kept reports and turns the outcome into an exit
 * code. run recognises the command, opens the folder and passes a store over it to send or
 * discard. Having no folder counts as success, while one that cannot be opened counts as reports
 * left.
 */
#include "app/pendingcommand.h"

#include "pending/pendingfolder.h"
#include "pending/pendingsender.h"
#include "pending/pendingstore.h"
#include "transport/httpclient.h"

#include <cstdio>
#include <cstring>

namespace pendingcommand {
namespace {

constexpr int exitUsage = 1;

// Answers with exitSomeLeft because reports may still lie in a folder that could not be opened.
int refuse(const std::string& problem)
{
    std::fprintf(stderr, "pending reports: %s\n", problem.c_str());
    return exitSomeLeft;
}

int send(pending::PendingStore& store, const Target& target)
{
    // Before any thread exists.
    const transport::HttpClientLibrary httpClient;
    pending::SendSettings settings;
    settings.url = target.uploadUrl;
    settings.trustedAuthorities = target.trustedAuthorities;
    const pending::SendRun run = pending::sendPending(store, settings, stderr);
    return run.left == 0 ? 0 : exitSomeLeft;
}

int discard(pending::PendingStore& store)
{
    const std::size_t removed = store.discardAll();
    // Counted after the removal: with 2 removed and 1 remaining, the line reads "2 removed, 1 in
    // use by a sender, left" and the status is 75.
    const std::size_t left = store.entries().size();
    const std::string inUse = left ? ", " + std::to_string(left) + " in use by a sender, left" : "";
    std::fprintf(stderr, "pending reports: %zu removed%s\n", removed, inUse.c_str());
    return left == 0 ? 0 : exitSomeLeft;
}

}  // namespace

std::optional<int> run(int argc, char* argv[], const Target& target)
{
    if (argc < 2 || !argv[1])
        return std::nullopt;
    const bool sending = std::strcmp(argv[1], "--send-pending") == 0;
    if (!sending && std::strcmp(argv[1], "--discard-pending") != 0)
        return std::nullopt;
    // Checked only once the command is recognised, so an extra word ends in a usage error before
    // any report is touched.
    if (argc != 2) {
        const char* slash = argv[0] ? std::strrchr(argv[0], '/') : nullptr;
        std::fprintf(stderr, "usage: %s --send-pending | --discard-pending\n",
                     slash ? slash + 1 : argv[0] ? argv[0] : "crashreporter");
        return exitUsage;
    }
    const std::string location = pending::PendingFolder::defaultLocation(target.packageName);
    if (location.empty())
        return 0;  // without a home the dialog keeps nothing, so nothing is left
    pending::OpenedFolder opened = pending::PendingFolder::open(location, false);
    // Must precede the test for a missing folder below, which would report an absent one as a
    // problem.
    if (opened.absent)
        return 0;
    if (!opened.folder)
        return refuse(opened.problem);
    pending::PendingStore store(std::move(*opened.folder), stderr);
    return sending ? send(store, target) : discard(store);
}

}  // namespace pendingcommand
