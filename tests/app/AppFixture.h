// A private home for one test: HOME and the XDG folders point into a fresh
// temporary folder, the program folder is the build's.
#pragma once
#include "app/MessageBox.h"
#include "i18n/Language.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "support/SavedEnvironment.h"
#include "ui/FileDialog.h"
#include "ui/Manager.h"
#include "ui/MenuWnd.h"
#include "ui/QtTestApp.h"
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tq::test {

class AppHome : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(home_.isValid());
        root = home_.path().toStdString();
        environment_.Set("HOME", root);
        environment_.Set("XDG_CONFIG_HOME", root + "/config");
        environment_.Set("XDG_RUNTIME_DIR", root + "/run");
        environment_.Set("PATH", root + "/nobin");
        // A window built without pointer settings of its own must never
        // reach the desktop's real ones.
        environment_.Set("XDG_CURRENT_DESKTOP", std::nullopt);
        std::string run = root + "/run";
        ASSERT_TRUE(CreateFolderTree(FromUtf8(run)));
        chmod(run.c_str(), 0700);
        OverrideProgramFolder(FromUtf8(TQ_PROGRAM_DIR));
        Tessel::Manager::SetSkinFolder(FromUtf8(std::string(TQ_PROGRAM_DIR) + "/skin/"));
        SetCurrentLanguageId(kEnglishLanguageId);
        Tessel::Manager::SetExitHook([this](int code) { exitCodes.push_back(code); });
        ForgetRecordedAnswers();
    }
    void TearDown() override {
        ForgetRecordedAnswers();
        Tessel::Manager::SetExitHook(nullptr);
        OverrideProgramFolder(u"");
        environment_.Restore();
    }
    // The answers a test set up for modal dialogs, and what they recorded,
    // are the test's own: none may reach the next test of the process.
    static void ForgetRecordedAnswers() {
        ClearMessageBoxAnswers();
        Tessel::MenuWnd::ClearNextAnswer();
        Tessel::ClearNextFileDialogAnswer();
    }

    SavedEnvironment environment_;
    QTemporaryDir home_;
    std::string root;
    std::vector<int> exitCodes;
};

} // namespace tq::test
