#pragma once

#include <memory>
#include <string>

namespace zarvex::test {

// A fresh folder tree that stands in for the user's own: HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR point into it while the object
// lives; the previous values come back and the tree is removed afterwards.
class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    const std::string& root() const { return root_; }
    std::string home() const { return root_ + "/home"; }
    std::string configHome() const { return root_ + "/home/.config"; }
    std::string dataHome() const { return root_ + "/home/.local/share"; }
    std::string runtimeDir() const { return root_ + "/runtime"; }

private:
    std::string root_;
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// Registers a GoogleTest listener that gives every test its own TempEnvironment.
void InstallPerTestEnvironment();

}  // namespace zarvex::test
