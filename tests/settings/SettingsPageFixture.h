// The settings page built for real, offscreen, in a dialog of its own: the
// dialog hands every notification to the page as the main window does, and
// a small host records the message boxes the page shows. The desktop's
// pointer settings are whatever the test passes in.
#pragma once
#include "i18n/Language.h"
#include "platform/Folders.h"
#include "platform/PointerSettings.h"
#include "platform/Text.h"
#include "settings/SettingsPage.h"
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

struct ShownMessageBox {
    std::u16string message;
    std::u16string title;
};

class PageDialog : public Tessel::MDialog {
public:
    intptr_t OnMessage(int id, int code, intptr_t param) override {
        if (page != nullptr)
            (void)page->OnNotify(id, code, param);
        return 0;
    }
    Page* page = nullptr;
};

class TestPageHost : public PageHost {
public:
    Tessel::MDialog& Dialog() override { return dialog; }
    int32_t CurrentProfile() const override { return 1; }
    bool IsDeviceReady() const override { return ready; }
    int32_t ConnectionMode() const override { return mode; }
    float WindowScale() const override { return 1.0f; }
    void QueueTask(DeviceTask) override {}
    void RunTaskWithWait(DeviceTask) override {}
    int ShowMessageBox(std::u16string_view message, std::u16string_view title, int) override {
        shown.push_back({std::u16string(message), std::u16string(title)});
        return 1;
    }
    void ShowTransientMessage(std::u16string_view) override {}
    bool RegisterInput(RawInputSink&) override { return false; }
    void ReleaseInput() override {}
    bool InputIsSystemWide() const override { return false; }

    PageDialog dialog;
    bool ready = true;
    int32_t mode = 0;
    std::vector<ShownMessageBox> shown;
};

class SettingsPageTest : public ::testing::Test {
protected:
    // The page reads the language files of the build's program folder;
    // HOME, the config folder and PATH are private (the page stores the
    // language and looks for settings programs on PATH).
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(home_.isValid());
        const std::string root = home_.path().toStdString();
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("PATH", (root + "/nobin").c_str(), 1);
        OverrideProgramFolder(FromUtf8(TQ_PROGRAM_DIR));
        SetCurrentLanguageId(kEnglishLanguageId);
    }
    void TearDown() override {
        page.reset();
        OverrideProgramFolder(u"");
        SetCurrentLanguageId(kEnglishLanguageId);
    }

    void Open(PointerSettings& pointer) {
        ASSERT_TRUE(
            host.dialog.Create(nullptr, u"test", Tessel::kStylePopup, 0, {0, 0, 1121, 780}));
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

    TestPageHost host;
    std::unique_ptr<SettingsPage> page;
    int languageChanges = 0;

private:
    QTemporaryDir home_;
};

} // namespace tq::test
