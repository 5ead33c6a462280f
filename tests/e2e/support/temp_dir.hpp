// A folder of its own for a test, removed with what is in it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace cellkit::e2e {

class TempDir {
public:
    // /tmp/PREFIX-XXXXXX, readable by everyone (a test may run a program as
    // another user), its files as their makers create them.
    explicit TempDir(const std::string& prefix) {
        std::string name = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) path_ = name;
        chmod(path_.c_str(), 0755);
    }
    ~TempDir() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace cellkit::e2e
