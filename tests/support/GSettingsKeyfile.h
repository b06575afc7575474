// The real GSettings on its keyfile backend in a private config folder, for
// tests of the desktop pointer settings: every GSettings client of the test
// process and the gsettings program it starts read and write the same file,
// and the user's own settings are never touched.
//
// GLib reads GSETTINGS_BACKEND and XDG_CONFIG_HOME once per process, so the
// folder is set up by a global test environment before any test runs; the
// fixture resets the keys of the schemas it uses before each test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <string>

namespace tq::test {

// Every key of the schema back to its default.
inline void ResetSchema(const char* schemaId) {
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(g_settings_schema_source_get_default(), schemaId, TRUE);
    if (schema == nullptr)
        return;
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    gchar** keys = g_settings_schema_list_keys(schema);
    for (gchar** key = keys; *key != nullptr; ++key)
        g_settings_reset(settings, *key);
    g_strfreev(keys);
    g_settings_sync();
    g_object_unref(settings);
    g_settings_schema_unref(schema);
}

// The gsettings program, another client of the same backend (whatever the
// test did to PATH and XDG_CONFIG_HOME since); its output without the line
// end ("0.5", "'flat'"), empty when it fails.
inline std::string RunGSettings(const std::string& arguments) {
    static const std::string program = [] {
        gchar* found = g_find_program_in_path("gsettings");
        std::string path = found != nullptr ? found : "/usr/bin/gsettings";
        g_free(found);
        return path;
    }();
    const std::string command = std::string("GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME='") +
                                g_get_user_config_dir() + "' '" + program + "' " + arguments +
                                " 2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        if (::pclose(pipe) != 0)
            return {};
    }
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Lets GLib's main context run (the keyfile backend notices another
// client's write through a file monitor) until done() holds, for at most
// five seconds.
inline bool PumpGLibUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (done())
            return true;
        g_usleep(10000);
    }
    return done();
}

class GSettingsKeyfileEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/tq-gsettings.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // GLib keeps the first config folder it reads: pinned now, tests may
        // point XDG_CONFIG_HOME elsewhere for the program's own files.
        ASSERT_EQ(std::string(g_get_user_config_dir()), root_);
        (void)RunGSettings("--version"); // finds the program while PATH is the caller's
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

// Registers the environment once per test program that includes this file.
inline ::testing::Environment* const kGSettingsKeyfile =
    ::testing::AddGlobalTestEnvironment(new GSettingsKeyfileEnvironment);

} // namespace tq::test
