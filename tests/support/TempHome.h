// A fresh home for one test: HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR point
// into a private temp folder and are restored afterwards.
#pragma once

#include "support/SavedEnvironment.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace tq::test {

class TempHome : public ::testing::Test {
protected:
    void SetUp() override {
        home_.emplace("tq-home");
        ASSERT_FALSE(home_->path().empty());
        root_ = home_->String();
        Set("HOME", root_);
        Set("XDG_CONFIG_HOME", root_ + "/.config");
        Set("XDG_RUNTIME_DIR", root_ + "/run");
        std::filesystem::create_directories(root_ + "/run");
        std::filesystem::permissions(root_ + "/run", std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        environment_.Restore();
        home_.reset();
    }

    // Sets (or with nullopt removes) a variable until the test ends.
    void Set(const std::string& name, std::optional<std::string> value) {
        environment_.Set(name, std::move(value));
    }

    void WriteFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::optional<TempFolder> home_;
    std::string root_;

private:
    SavedEnvironment environment_;
};

} // namespace tq::test
