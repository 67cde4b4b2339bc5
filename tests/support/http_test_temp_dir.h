#pragma once

// A fresh directory under $TMPDIR (or /tmp), removed with its contents at scope end.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
public:
    // Under `base` when given, else under $TMPDIR or /tmp.
    explicit TempDir(const std::string& base = {})
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string parent = !base.empty() ? base : tmp && *tmp ? tmp : "/tmp";
        std::string pattern = parent + "/crashreporter-test-XXXXXX";
        if (::mkdtemp(pattern.data()))
            dirPath = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        std::error_code ignored;
        if (!dirPath.empty())
            std::filesystem::remove_all(dirPath, ignored);
    }

    const std::string& path() const { return dirPath; }
    std::string file(const std::string& name) const { return dirPath + "/" + name; }

private:
    std::string dirPath;
};

} // namespace testsupport
