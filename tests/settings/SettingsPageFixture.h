// The settings page built for real, offscreen, in a dialog of its own: the
// dialog hands every notification to the page as the main window does, and
// a fake host records the message boxes the page shows. The desktop's
// pointer settings are whatever the test passes in.
#pragma once
#include "i18n/Language.h"
#include "platform/Folders.h"
#include "platform/PointerSettings.h"
#include "platform/Text.h"
#include "settings/SettingsPage.h"
#include "support/FakePageHost.h"
#include "support/SavedEnvironment.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/QtTestApp.h"
#include "ui/detail/ControlWidget.h"
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {

class SettingsPageTest : public ::testing::Test {
protected:
    // The page reads the language files of the build's program folder;
    // HOME, the config folder and PATH are private (the page stores the
    // language and looks for settings programs on PATH).
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(home_.isValid());
        const std::string root = home_.path().toStdString();
        environment_.Set("HOME", root);
        environment_.Set("XDG_CONFIG_HOME", root + "/config");
        environment_.Set("PATH", root + "/nobin");
        OverrideProgramFolder(FromUtf8(TQ_PROGRAM_DIR));
        SetCurrentLanguageId(kEnglishLanguageId);
    }
    void TearDown() override {
        page.reset();
        OverrideProgramFolder(u"");
        SetCurrentLanguageId(kEnglishLanguageId);
        environment_.Restore();
    }

    void Open(PointerSettings& pointer) {
        ASSERT_TRUE(host.Open(Tessel::kStylePopup));
        auto* layout = host.dialog.Create<Tessel::MTabLayout>(50, {1, 110, 1120, 730});
        ASSERT_NE(layout, nullptr);
        page = std::make_unique<SettingsPage>(host, pointer, [this] { ++languageChanges; });
        host.dialog.page = page.get();
        page->Build(*layout);
        page->ApplyLanguage();
        page->Layout(1121, 780, 1.0f);
        host.dialog.ShowWindow(Tessel::kShowNormal);
    }

    template <class T = Tessel::MControl> T* Control(int id) const {
        return host.dialog.GetControl<T>(id);
    }
    template <class T = Tessel::MControlFont> std::u16string Title(int id) const {
        auto* control = Control<T>(id);
        return control != nullptr ? control->GetTitle() : u"<none>";
    }
    void Click(int id) {
        Tessel::MControl* control = Control(id);
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control->Widget(), Qt::LeftButton, {},
                          control->Widget()->rect().center());
    }

    FakePageHost host;
    std::unique_ptr<SettingsPage> page;
    int languageChanges = 0;

private:
    SavedEnvironment environment_;
    QTemporaryDir home_;
};

} // namespace tq::test
