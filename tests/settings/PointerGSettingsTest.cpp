// The pointer section over the real GSettings with the installed GNOME
// schema (keyfile backend in a private folder): what the page writes is
// read back by the gsettings program, and what that program writes shows
// after the window is activated again.
#include "platform/DesktopPointerSettings.h"
#include "settings/PointerIds.h"
#include "support/GSettingsKeyfile.h"
#include "tests/settings/SettingsPageFixture.h"
#include "ui/ButtonControls.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

namespace tq {
namespace {

// Drives the page's pointer controls against real GSettings keys and checks the result from
// outside the process. Every test starts from a schema reset to its defaults and a page opened on
// settings built from the GNOME key mapping. Writes travel from a control through the page and the
// mapping into GSettings, and the gsettings program reads them back. Changes made by that program
// travel the other way and show once the page is activated.
constexpr char kSchema[] = "org.gnome.desktop.peripherals.mouse";

class PointerGSettingsTest : public test::SettingsPageTest {
protected:
    // The base class has to go first: it points HOME and the config folder at a private directory,
    // which the reset and the new settings object then work in. The page is opened last because it
    // shows the desktop's values as it opens.
    void SetUp() override {
        test::SettingsPageTest::SetUp();
        test::ResetSchema(kSchema);
        const GSettingsMouseKeys* keys = FindGSettingsMouseKeys("GNOME");
        ASSERT_NE(keys, nullptr);
        desktop = CreateGSettingsPointerSettings(*keys);
        Open(*desktop);
    }
    // The answer is GVariant text as gsettings prints it, so strings keep their quotes ('flat')
    // and doubles their decimal point (-1.0).
    static std::string Get(const std::string& key) {
        return test::RunGSettings("get " + std::string(kSchema) + " " + key);
    }
    static void SetElsewhere(const std::string& key, const std::string& value) {
        ASSERT_EQ(test::RunGSettings("set " + std::string(kSchema) + " " + key + " " + value), "");
    }
    // Moves the thumb and then sends the page the notification that ends a drag, since that is the
    // one that writes. Control and argument carry the same position.
    void Release(int sliderId, int position) {
        Control<Tessel::MSlider>(sliderId)->SetPos(position);
        page->OnNotify(sliderId, Tessel::kNotifyClick, position);
    }

    std::unique_ptr<PointerSettings> desktop;
};

TEST_F(PointerGSettingsTest, ControlsWriteTheMappedDesktopValues) {
    EXPECT_EQ(Title(kSpeedLabel), u"10");
    // Positions count from 0 and speeds from 1: position 14 is speed 15, stored as 0.5, and
    // position 0 is speed 1, stored as -1.0.
    Release(kSpeedSlider, 14);
    EXPECT_EQ(Get("speed"), "0.5");
    Release(kSpeedSlider, 0);
    EXPECT_EQ(Get("speed"), "-1.0");

    ASSERT_TRUE(Control<Tessel::CCheckButton>(kPrecisionCheck)->GetCheck());
    Click(kPrecisionCheck);
    EXPECT_EQ(Get("accel-profile"), "'flat'");
    Click(kPrecisionCheck);
    EXPECT_EQ(Get("accel-profile"), "'adaptive'");

    Release(kDoubleClickSlider, 2);
    EXPECT_EQ(Get("double-click"), "760");
    EXPECT_EQ(Title(kDoubleClickLabel), u"760");
}

TEST_F(PointerGSettingsTest, AnotherClientsChangesShowAfterActivation) {
    SetElsewhere("speed", "-1.0");
    SetElsewhere("accel-profile", "flat");
    SetElsewhere("double-click", "500");
    // News of another process's write arrives through the GLib loop, so the page is activated
    // again on each try. The wait is on the key written last; once it shows, the two earlier
    // writes are in as well.
    EXPECT_TRUE(test::PumpGLibUntil([&] {
        page->OnActivate(true);
        return Title(kDoubleClickLabel) == u"500";
    }));
    EXPECT_EQ(Title(kSpeedLabel), u"1");
    EXPECT_EQ(Control<Tessel::MSlider>(kSpeedSlider)->GetPos(), 0);
    EXPECT_FALSE(Control<Tessel::CCheckButton>(kPrecisionCheck)->GetCheck());
    // 500 is not one of the slider's times, so the thumb rests at 0 while the label still shows
    // the real value.
    EXPECT_EQ(Control<Tessel::MSlider>(kDoubleClickSlider)->GetPos(), 0);
}

TEST_F(PointerGSettingsTest, RestorePutsTheDesktopBackWhereItDiffers) {
    Release(kSpeedSlider, 2);
    Click(kPrecisionCheck);
    page->RestorePointerDefaults();
    EXPECT_EQ(Get("speed"), "0.0");
    EXPECT_EQ(Get("accel-profile"), "'adaptive'");
    // The test never moved this slider: 550 is the page's own default, which restore ensures
    // whatever the schema's default is.
    EXPECT_EQ(Get("double-click"), "550");
}

TEST_F(PointerGSettingsTest, GnomeHasNoWheelLinesAndTheSectionSaysSo) {
    for (int id : {kWheelSlider, kWheelLinesEdit, kWheelPageRadio, kWheelLinesRadio})
        EXPECT_FALSE(Control(id)->IsEnabled()) << id;
    EXPECT_TRUE(Control(kWheelNote)->IsVisible());
    EXPECT_EQ(Title(kWheelNote), LookUpText(kTextNotOffered));
    for (int id : {kSpeedSlider, kPrecisionCheck, kDoubleClickSlider})
        EXPECT_TRUE(Control(id)->IsEnabled()) << id;
    for (int id : {kSpeedNote, kPrecisionNote, kDoubleClickNote})
        EXPECT_FALSE(Control(id)->IsVisible()) << id;
}

} // namespace
} // namespace tq
