/*
 * Checks how PendingFolder creates, locates and refuses the folder that holds kept reports. Two of
 * the tests call open() on a path inside a fresh temporary directory and read its result as one of
 * three outcomes: an opened folder, an absent one, or a problem text. The refusal rows first let
 * the tool make a good folder, spoil it in one way, and then require that neither form of open()
 * accepts or repairs it. The location test works on the environment alone and puts XDG_STATE_HOME
 * back when it ends.
 */
#include "pending/pendingfolder.h"
#include "pending_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using pendingtest::exists;
using pendingtest::modeOf;
using pending::PendingFolder;

TEST(PendingFolder, MadeOwnerOnlyWithTheStateHome)
{
    testsupport::TempDir dir;
    const std::string location = pendingtest::folderIn(dir);
    EXPECT_TRUE(PendingFolder::open(location, false).absent);
    EXPECT_FALSE(exists(dir.file("state"))) << "nothing is made unless asked";

    // The path that was absent a moment ago is made here, parents included. modeOf uses lstat, so
    // a link in place of a folder would show its own mode and not the folder's.
    const pending::OpenedFolder opened = PendingFolder::open(location, true);
    ASSERT_TRUE(opened.folder) << opened.problem;
    for (const char* part : {"state", "state/crashreporter", "state/crashreporter/pending"})
        EXPECT_EQ(modeOf(dir.file(part)), 0700u) << part;
    EXPECT_TRUE(PendingFolder::open(location, false).folder) << "made once, opened since";
}

TEST(PendingFolder, LocationFollowsTheStateHome)
{
    const char* savedState = std::getenv("XDG_STATE_HOME");
    // Copied into a string because the setenv calls below may overwrite or free the text getenv
    // pointed at.
    const std::string restore = savedState ? savedState : "";
    ::setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(PendingFolder::defaultLocation("ostrava-crashreporter"), "/srv/state/ostrava-crashreporter/pending");
    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored, as the XDG rules say
    const char* home = std::getenv("HOME");
    // Without an absolute HOME there is no fallback path to predict, so the check is left out.
    if (home && home[0] == '/') {
        EXPECT_EQ(PendingFolder::defaultLocation("crashreporter"),
                  std::string(home) + "/.local/state/crashreporter/pending");
    }
    if (savedState)
        ::setenv("XDG_STATE_HOME", restore.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

// A folder the tool did not make as its own is refused and left exactly as it was.
TEST(PendingFolder, RefusedAndLeftAlone)
{
    // In the link rows changedPath names the folder the link leads to, since a chmod through the
    // link would land there.
    const struct {
        const char* name;
        bool needsRoot;
        std::function<void(const testsupport::TempDir&)> arrange;
        const char* changedPath;  // whose mode and owner must stay
    } rows[] = {
        {"pending open to the group", false,
         [](const testsupport::TempDir& dir) { ::chmod(dir.file("state/crashreporter/pending").c_str(), 0750); },
         "state/crashreporter/pending"},
        {"package folder open to all", false,
         [](const testsupport::TempDir& dir) { ::chmod(dir.file("state/crashreporter").c_str(), 0755); },
         "state/crashreporter"},
        {"pending a link to a folder of ours", false,
         [](const testsupport::TempDir& dir) {
             ::mkdir(dir.file("elsewhere").c_str(), 0700);
             ::rmdir(dir.file("state/crashreporter/pending").c_str());
             ::symlink(dir.file("elsewhere").c_str(), dir.file("state/crashreporter/pending").c_str());
         },
         "elsewhere"},
        {"package folder a link", false,
         [](const testsupport::TempDir& dir) {
             ::rename(dir.file("state/crashreporter").c_str(), dir.file("real").c_str());
             ::symlink(dir.file("real").c_str(), dir.file("state/crashreporter").c_str());
         },
         "real/pending"},
        {"pending of another user", true,
         [](const testsupport::TempDir& dir) {
             ASSERT_EQ(::chown(dir.file("state/crashreporter/pending").c_str(), 65534, 65534), 0);
         },
         "state/crashreporter/pending"},
    };
    for (const auto& row : rows) {
        if (row.needsRoot && ::geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a folder to another user\n", row.name);
            continue;
        }
        testsupport::TempDir dir;
        const std::string location = pendingtest::folderIn(dir);
        ASSERT_TRUE(PendingFolder::open(location, true).folder);
        row.arrange(dir);
        struct stat before {};
        ::stat(dir.file(row.changedPath).c_str(), &before);

        // With create true the folder must not be mended, and with create false it must not be
        // called absent, so both are tried on the same spoiled tree before mode and owner are
        // compared.
        for (bool create : {true, false}) {
            const pending::OpenedFolder opened = PendingFolder::open(location, create);
            EXPECT_FALSE(opened.folder) << row.name;
            EXPECT_FALSE(opened.absent) << row.name;
            EXPECT_NE(opened.problem.find("refused"), std::string::npos) << row.name << ": " << opened.problem;
        }
        struct stat after {};
        ::stat(dir.file(row.changedPath).c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode) << row.name;
        EXPECT_EQ(after.st_uid, before.st_uid) << row.name;
    }
}
