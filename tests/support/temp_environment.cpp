#include "tests/support/temp_environment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace zarvex::test {

namespace {

const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_RUNTIME_DIR"};

}  // namespace

struct TempEnvironment::Saved {
    std::vector<std::pair<std::string, std::optional<std::string>>> values;
};

TempEnvironment::TempEnvironment() : saved_(std::make_unique<Saved>()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        saved_->values.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::create_directories(configHome());
    std::filesystem::create_directories(dataHome());
    std::filesystem::create_directories(home() + "/.cache");
    std::filesystem::create_directories(runtimeDir());
    chmod(runtimeDir().c_str(), 0700);
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
    setenv("XDG_CACHE_HOME", (home() + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
}

TempEnvironment::~TempEnvironment() {
    for (const auto& [name, value] : saved_->values) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

namespace {

class PerTestEnvironment : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { current_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { current_.reset(); }

private:
    std::optional<TempEnvironment> current_;
};

}  // namespace

void InstallPerTestEnvironment() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestEnvironment);
}

}  // namespace zarvex::test
