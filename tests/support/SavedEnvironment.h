// Environment variables a test changes, given back as they were when it
// ends: a later test of the same program must find the PATH, HOME and
// display the process started with, not the last test's.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace tq::test {

class SavedEnvironment {
public:
    SavedEnvironment() = default;
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;
    ~SavedEnvironment() { Restore(); }

    // Sets (or with nullopt removes) a variable until Restore.
    void Set(const std::string& name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    void Restore() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        saved_.clear();
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace tq::test
