// The desktop pointer settings on the real GIO with the installed GNOME,
// Cinnamon and MATE schemas, on the keyfile backend in a private folder;
// what we write is checked through the gsettings program, another client.
#include "platform/DesktopPointerSettings.h"
#include "platform/PointerSettingsPlugin.h"
#include "support/GSettingsKeyfile.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace tq {
namespace {

using test::PumpGLibUntil;
using test::RunGSettings;

TEST(PointerSpeedScaleTest, TenIsTheNeutralMiddleAndTheEndsAreTheRange) {
    // Below 10 the scale has nine steps and above it ten: speed 4 gives (4 - 10) / 9 = -6/9, and
    // 15 gives (15 - 10) / 10 = 0.5. Speeds 0 and 25 are held at the ends.
    const struct {
        int32_t speed;
        double desktop;
    } cases[] = {{1, -1.0}, {4, -6.0 / 9}, {10, 0.0}, {15, 0.5}, {20, 1.0}, {0, -1.0}, {25, 1.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DesktopSpeedOf(c.speed, -1, 1), c.desktop) << c.speed;
        // Speeds outside the range cannot come back: 0 becomes -1.0, which reads as 1.
        if (c.speed >= kPointerSpeedMin && c.speed <= kPointerSpeedMax) {
            EXPECT_EQ(SpeedOfDesktop(c.desktop, -1, 1), c.speed);
        }
    }
    // Every step must survive the way to the desktop and back, even when the range is not
    // symmetric around zero.
    for (int32_t speed = kPointerSpeedMin; speed <= kPointerSpeedMax; ++speed)
        EXPECT_EQ(SpeedOfDesktop(DesktopSpeedOf(speed, -2, 0.5), -2, 0.5), speed);
    // Values another client left between steps or outside the range.
    EXPECT_EQ(SpeedOfDesktop(0.04, -1, 1), 10);
    // Values between steps go to the nearest one: 0.26 is 2.6 steps above 10, so 13, while 0.04 is
    // only 0.4 steps and stays 10.
    EXPECT_EQ(SpeedOfDesktop(0.26, -1, 1), 13);
    EXPECT_EQ(SpeedOfDesktop(-7.0, -1, 1), 1);
    EXPECT_EQ(SpeedOfDesktop(7.0, -1, 1), 20);
    // NaN compares false with everything, so limiting alone would not catch it; it must read as
    // the neutral 10.
    EXPECT_EQ(SpeedOfDesktop(std::nan(""), -1, 1), 10);
}

TEST(PointerDesktopTest, TheSessionsDesktopChoosesTheSchema) {
    // The session names its desktops in a list separated by colons, and one known entry is enough.
    // Entries are compared whole, so "GNOMEX" does not count as GNOME.
    const struct {
        const char* currentDesktop;
        const char* schema; // null: none
    } cases[] = {
        {"GNOME", "org.gnome.desktop.peripherals.mouse"},
        {"ubuntu:GNOME", "org.gnome.desktop.peripherals.mouse"},
        {"GNOME-Classic:GNOME", "org.gnome.desktop.peripherals.mouse"},
        {"X-Cinnamon", "org.cinnamon.desktop.peripherals.mouse"},
        {"MATE", "org.mate.peripherals-mouse"},
        {"KDE", nullptr},
        {"XFCE", nullptr},
        {"GNOMEX", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const GSettingsMouseKeys* keys = FindGSettingsMouseKeys(c.currentDesktop);
        // No keys becomes an empty string here, so that a missing schema can be compared like any
        // other.
        const std::string_view found = keys != nullptr ? keys->schema : "";
        EXPECT_EQ(found, c.schema != nullptr ? c.schema : "") << c.currentDesktop;
    }
}

// One desktop's schema, what it offers, and the gsettings text of the
// values the test writes.
struct DesktopCase {
    const char* currentDesktop;
    const char* schema;
    // False where the desktop has no pointer speed to offer; the tests then expect SetSpeed to
    // fail and Speed to be empty.
    bool speed;
};
// A failing case names its row (the bytes of the struct say nothing).
void PrintTo(const DesktopCase& c, std::ostream* out) {
    *out << c.currentDesktop;
}

class GSettingsPointerTest : public ::testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override {
        // The reset comes before the settings object is made, so each test starts from the
        // schema's defaults and not from values of the test before.
        test::ResetSchema(GetParam().schema);
        const GSettingsMouseKeys* keys = FindGSettingsMouseKeys(GetParam().currentDesktop);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // settings_ without checking it.
        ASSERT_NE(keys, nullptr);
        settings_ = CreateGSettingsPointerSettings(*keys);
    }
    // Returns the value as gsettings prints it: strings keep their single quotes and a whole
    // double its ".0", as in "-1.0".
    std::string Get(const char* key) const {
        return RunGSettings(std::string("get ") + GetParam().schema + " " + key);
    }
    // gsettings prints nothing when a set succeeds, so empty output stands for success.
    bool SetElsewhere(const char* key, const char* value) const {
        return RunGSettings(std::string("set ") + GetParam().schema + " " + key + " " + value) ==
               "";
    }

    std::unique_ptr<PointerSettings> settings_;
};

TEST_P(GSettingsPointerTest, OffersWhatTheSchemaHolds) {
    EXPECT_EQ(settings_->Offers(PointerSetting::Speed), GetParam().speed);
    EXPECT_TRUE(settings_->Offers(PointerSetting::Precision));
    EXPECT_TRUE(settings_->Offers(PointerSetting::DoubleClick));
    // None of these desktops keeps wheel lines.
    EXPECT_FALSE(settings_->Offers(PointerSetting::WheelLines));
    EXPECT_FALSE(settings_->WheelLines().has_value());
    EXPECT_FALSE(settings_->SetWheelLines(3));
}

TEST_P(GSettingsPointerTest, WritesReachAnotherClient) {
    EXPECT_TRUE(settings_->SetPrecision(false));
    EXPECT_EQ(Get("accel-profile"), "'flat'");
    EXPECT_TRUE(settings_->SetPrecision(true));
    EXPECT_EQ(Get("accel-profile"), "'adaptive'");
    EXPECT_TRUE(settings_->SetDoubleClickTime(550));
    EXPECT_EQ(Get("double-click"), "550");
    // A time of 0 is refused, and the value stored before must still be there.
    EXPECT_FALSE(settings_->SetDoubleClickTime(0));
    EXPECT_EQ(Get("double-click"), "550");
    if (!GetParam().speed) {
        EXPECT_FALSE(settings_->SetSpeed(15));
        return;
    }
    EXPECT_TRUE(settings_->SetSpeed(15));
    // Speed 15 is five of the ten steps above neutral, so 0.5 on this schema's range of -1 to 1.
    EXPECT_EQ(Get("speed"), "0.5");
    EXPECT_TRUE(settings_->SetSpeed(1));
    EXPECT_EQ(Get("speed"), "-1.0");
}

TEST_P(GSettingsPointerTest, ReadsWhatAnotherClientWrote) {
    // The schemas' own defaults: the driver's profile (adaptive for mice),
    // 400 ms, the neutral speed.
    EXPECT_EQ(settings_->Precision(), std::optional<bool>(true));
    EXPECT_EQ(settings_->DoubleClickTime(), std::optional<int32_t>(400));
    EXPECT_EQ(settings_->Speed(), GetParam().speed ? std::optional<int32_t>(10) : std::nullopt);

    // The profile is set before the time, so the wait below for the time also gives the profile's
    // change a chance to arrive.
    ASSERT_TRUE(SetElsewhere("accel-profile", "flat"));
    ASSERT_TRUE(SetElsewhere("double-click", "500"));
    // A change from another process reaches this one through the GLib main loop, which has to run
    // until the new value shows. 500 differs from the default 400, so the wait cannot end on the
    // old value.
    EXPECT_TRUE(PumpGLibUntil([&] { return settings_->DoubleClickTime() == 500; }));
    EXPECT_EQ(settings_->Precision(), std::optional<bool>(false));
    if (GetParam().speed) {
        ASSERT_TRUE(SetElsewhere("speed", "0.3"));
        // 0.3 is three steps above neutral, so 13.
        EXPECT_TRUE(PumpGLibUntil([&] { return settings_->Speed() == 13; }));
    }
}

// The window's settings come through the plug-in, loaded on first use; a
// missing plug-in offers nothing.
TEST(PointerPluginTest, TheLoadedPluginReachesGSettingsAndAMissingOneOffersNothing) {
    test::ResetSchema("org.gnome.desktop.peripherals.mouse");
    // Set before the plug-in is used, since the session's desktop decides which schema it works
    // on.
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    const auto settings =
        CreatePluginPointerSettings(std::string(TQ_PROGRAM_DIR "/") + kPointerPluginFile);
    EXPECT_TRUE(settings->Offers(PointerSetting::Speed));
    EXPECT_TRUE(settings->SetDoubleClickTime(550));
    // Read back by another process, which shows that the write went through the plug-in into the
    // real store.
    EXPECT_EQ(RunGSettings("get org.gnome.desktop.peripherals.mouse double-click"), "550");

    const auto missing = CreatePluginPointerSettings(std::string(TQ_PROGRAM_DIR "/none.so"));
    for (PointerSetting setting : {PointerSetting::Speed, PointerSetting::Precision,
                                   PointerSetting::WheelLines, PointerSetting::DoubleClick})
        EXPECT_FALSE(missing->Offers(setting));
    // With no plug-in a write must report failure, not pretend that it was stored.
    EXPECT_FALSE(missing->SetDoubleClickTime(550));
    // The environment belongs to the whole process, so the variable must not reach the tests that
    // follow.
    unsetenv("XDG_CURRENT_DESKTOP");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, GSettingsPointerTest,
    ::testing::Values(DesktopCase{"GNOME", "org.gnome.desktop.peripherals.mouse", true},
                      DesktopCase{"X-Cinnamon", "org.cinnamon.desktop.peripherals.mouse", true},
                      DesktopCase{"MATE", "org.mate.peripherals-mouse", false}),
    [](const auto& info) {
        // GoogleTest does not accept a hyphen in a test name, so X-Cinnamon runs as XCinnamon.
        std::string name = info.param.currentDesktop;
        std::erase(name, '-');
        return name;
    });

TEST(GSettingsPointerMissingTest, ASchemaThatIsNotInstalledOffersNothing) {
    // GIO ends the program when asked to open a schema that is not installed, so getting as far as
    // the checks below is part of the test.
    const GSettingsMouseKeys keys{"GNOME", "org.example.not-installed", "speed", "accel-profile",
                                  "double-click"};
    auto settings = CreateGSettingsPointerSettings(keys);
    for (auto setting : {PointerSetting::Speed, PointerSetting::Precision,
                         PointerSetting::WheelLines, PointerSetting::DoubleClick})
        EXPECT_FALSE(settings->Offers(setting));
    EXPECT_FALSE(settings->Speed().has_value());
    EXPECT_FALSE(settings->SetSpeed(10));
    EXPECT_FALSE(settings->SetPrecision(true));
}

TEST(GSettingsPointerMissingTest, KeysOfAnotherShapeAreNotOffered) {
    // Real keys of the GNOME schema, but not of the type or range each
    // setting needs: a boolean as speed, an int as profile, a string as time.
    const GSettingsMouseKeys keys{"GNOME", "org.gnome.desktop.peripherals.mouse", "left-handed",
                                  "drag-threshold", "accel-profile"};
    // The schema itself is found; each key is judged on its own, and a wrong one only takes away
    // its own setting.
    auto settings = CreateGSettingsPointerSettings(keys);
    EXPECT_FALSE(settings->Offers(PointerSetting::Speed));
    EXPECT_FALSE(settings->Offers(PointerSetting::Precision));
    EXPECT_FALSE(settings->Offers(PointerSetting::DoubleClick));
}

} // namespace
} // namespace tq
