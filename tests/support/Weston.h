// A private headless Wayland compositor with XWayland, as a Wayland desktop
// runs one: its own runtime folder, its Wayland socket and the X display its
// XWayland listens on. Empty names when weston is missing or did not start.
#pragma once

#include "support/LineProcess.h"
#include "support/Xvfb.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace tqtest {

class Weston {
public:
    Weston() {
        const std::string program = FindProgram("weston");
        char pattern[] = "/tmp/tq-weston-XXXXXX";
        if (program.empty() || mkdtemp(pattern) == nullptr)
            return;
        runtime_ = pattern;
        const std::string log = runtime_ + "/weston.log";
        process_.emplace(
            std::vector<std::string>{program, "--backend=headless-backend.so", "--xwayland",
                                     "--socket=wayland-tq", "--idle-time=0", "--log=" + log},
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_, "PATH=/usr/bin:/bin"});
        display_ = WaitForDisplay(log);
    }
    ~Weston() {
        process_.reset(); // the compositor ends before its folder goes
        if (!runtime_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtime_, ignored);
        }
    }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    static bool Installed() { return !FindProgram("weston").empty(); }
    bool Running() const { return !display_.empty(); }
    const std::string& RuntimeFolder() const { return runtime_; }
    static std::string Socket() { return "wayland-tq"; }
    // XWayland's display (":N").
    const std::string& Display() const { return display_; }

private:
    // The compositor logs "xserver listening on display :N" once its Wayland
    // socket is up and XWayland waits for its first client.
    std::string WaitForDisplay(const std::string& log) const {
        constexpr std::string_view kMark = "listening on display ";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            const std::string seen = text.str();
            const size_t at = seen.find(kMark);
            if (at != std::string::npos) {
                const size_t from = at + kMark.size();
                const size_t end = seen.find_first_of("\r\n", from);
                if (end != std::string::npos && std::filesystem::exists(runtime_ + "/" + Socket()))
                    return seen.substr(from, end - from);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    std::optional<LineProcess> process_;
    std::string runtime_;
    std::string display_;
};

} // namespace tqtest
