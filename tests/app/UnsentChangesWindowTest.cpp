// What the window says is on the mouse and what only on this computer: the
// changes each page makes, the footer's line and Apply, a Read, closing with
// changes pending and during a write, and a start after a run that ended
// with changes pending. Checked on the store, the decoded HID trace and the
// exit hook.
#include "app/ApplyFooter.h"
#include "app/CloseRequest.h"
#include "app/ReadGapText.h"
#include "app/WriteOutcome.h"
#include "buttons/KeyPageIds.h"
#include "device/Protocol.h"
#include "macros/MacroIds.h"
#include "platform/AppSettings.h"
#include "platform/DeviceTask.h"
#include "settings/PerformanceFixture.h"
#include "store/ConfigKeys.h"
#include "ui/CompositeControls.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/WindowIds.h"
#include "ui/detail/ControlWidget.h"
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tq::test {
namespace {

class UnsentWindowTest : public PerformanceTest {
protected:
    void SetUp() override {
        PerformanceTest::SetUp();
        ASSERT_TRUE(AppSettings().Create()); // as the start-up makes it
    }
    void ClickAtCentre(int id) {
        Tessel::MControl* control = Control(id);
        ASSERT_NE(control, nullptr) << id;
        QTest::mouseClick(control->Widget(), Qt::LeftButton, {},
                          control->Widget()->rect().center());
    }
    std::u16string Footer() { return Control<Tessel::MText>(kFooter)->GetTitle(); }
    bool ApplyOffered() { return Control(kFooterApply)->IsVisible(); }
    // A button under the wait dialog, the worker's pass run in its loop.
    void ClickUnderWait(int id) {
        Tessel::Manager::PostToUI([this] { window->RunWorkerPass(); });
        ClickAtCentre(id);
        Drain();
    }
    void ChooseFunction(int selector, int item) {
        Control<Tessel::MComboBox>(selector)->Choose(item);
    }
    void TypeResponseTime(std::u16string_view text) {
        Control<Tessel::MControlFont>(kResponseTime)->SetTitle(text);
        window->OnMessage(kResponseTime, Tessel::kNotifyEditEnd, 0);
    }
};

// Each change the write button sends raises the footer's line and Apply; a
// Read replaces what the mouse holds in the store (key tables, the
// profile's block) and so clears them, but the macro image is not read back.
TEST_F(UnsentWindowTest, WhatApplySendsIsMarkedUntilWrittenOrRead) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool pendingAfterRead;
    };
    const Case cases[] = {
        {"button assignment", [this] { ChooseFunction(64, 3); }, false},
        {"response time", [this] { TypeResponseTime(u"12"); }, false},
        // The image is not read back: the new macro stays pending.
        {"new macro",
         [this] {
             Control<Tessel::MTabCtrl>(kTabControl)->Choose(3);
             ClickAtCentre(macro_ids::kNewButton);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(SimInterface::Wired);
        EXPECT_EQ(Footer(), LookUpText(kTextFooterOnMouse));
        EXPECT_FALSE(ApplyOffered());
        c.change();
        Drain();
        EXPECT_TRUE(window->Unsent().IsPending(1));
        EXPECT_EQ(Footer(), LookUpText(kTextFooterUnsent));
        EXPECT_TRUE(ApplyOffered());
        ClickUnderWait(kReadButton);
        // The store holds what the mouse holds (the response time was 8).
        EXPECT_EQ(Config(ConfigKey::button_respondtime), u"8");
        EXPECT_EQ(window->Unsent().IsPending(1), c.pendingAfterRead);
        EXPECT_EQ(ApplyOffered(), c.pendingAfterRead);
        window.reset();
        store.ClearAll();
        ASSERT_TRUE(AppSettings().StoreValue("UnsentChanges", 0));
    }
}

// The Buttons page has its own Apply (the write button): the window shows
// one Apply at a time.
TEST_F(UnsentWindowTest, TheButtonsPageShowsOneApply) {
    OpenWith(SimInterface::Wired);
    TypeResponseTime(u"12");
    auto* tabs = Control<Tessel::MTabCtrl>(kTabControl);
    for (const auto& [position, footerApply] : {std::pair{1, false}, {2, true}, {1, false}}) {
        tabs->Choose(position);
        Drain();
        EXPECT_EQ(ApplyOffered(), footerApply) << position;
    }
}

// Apply in the footer sends what the write button sends; then the footer
// says the mouse holds the settings.
TEST_F(UnsentWindowTest, TheFooterAppliesAndThenSaysTheMouseHoldsTheSettings) {
    OpenWith(SimInterface::Wired);
    TypeResponseTime(u"12");
    ASSERT_TRUE(ApplyOffered());
    SetNextMessageBoxAnswer(1);
    ClickUnderWait(kFooterApply);
    const auto blocks = Requests(Command::WriteSettings);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0][51], 12); // the response time's byte
    EXPECT_EQ(Requests(Command::WriteKeys).size(), 5u);
    EXPECT_FALSE(window->Unsent().IsPending(1));
    EXPECT_EQ(Footer(), LookUpText(kTextFooterOnMouse));
    EXPECT_FALSE(ApplyOffered());
    // Without a mouse the footer claims nothing.
    mouse->Unplug(SimInterface::Wired);
    window->QueueTask(DeviceTask::DeviceRemoved);
    RunQueued();
    EXPECT_TRUE(Footer().empty());
}

// A start-up read that lost some key tables (a mouse that repeats only the
// command code, as the protocol promises) must not have the footer say the
// mouse holds the settings: it names what could not be read. A later read
// answered whole says the mouse holds them again.
TEST_F(UnsentWindowTest, AReadThatMissedPartsSaysWhatItCouldNotRead) {
    mouse->SetAnswerHeader(SimAnswerHeader::Zero);
    mouse->DropRequestsTo({Command::ReadKeys, 1}, 3);
    mouse->DropRequestsTo({Command::ReadKeys, 3}, 3);
    mouse->DropRequestsTo({Command::ReadKeys, 5}, 3); // profile 6: not shown
    OpenWith(SimInterface::Wired);
    const std::u16string expected =
        Format(LookUpText(kTextReadGaps),
               Format(LookUpText(kTextKeysUnread), ProfileNameList({2, 4}, store)));
    ASSERT_EQ(ProfileNameList({2, 4}, store), LookUpText(801) + u", " + LookUpText(821));
    EXPECT_EQ(Footer(), expected);
    EXPECT_NE(Footer(), LookUpText(kTextFooterOnMouse));
    EXPECT_FALSE(ApplyOffered()); // nothing is pending
    // A change made now: the marker and the gap, side by side.
    TypeResponseTime(u"12");
    Drain();
    EXPECT_EQ(Footer(), LookUpText(kTextFooterUnsent) + u" " + expected);
    EXPECT_TRUE(ApplyOffered());
    ClickUnderWait(kReadButton);
    EXPECT_EQ(Footer(), LookUpText(kTextFooterOnMouse));
}

// A record of the mouse's macro image that no longer agrees with the
// store (another program rewrote the macros) is said after a read: the
// image goes with the next apply, and until then the footer says so.
TEST_F(UnsentWindowTest, AnImageRecordThatNoLongerAgreesIsSaid) {
    OpenWith(SimInterface::Wired);
    const int32_t id = store.AddMacro(u"m");
    ASSERT_TRUE(store.SetImageMacros({id + 100}));
    ClickUnderWait(kReadButton);
    EXPECT_NE(Footer().find(LookUpText(kTextImageStale)), std::u16string::npos) << ToUtf8(Footer());
    EXPECT_TRUE(window->Unsent().IsPending(1));
    EXPECT_TRUE(ApplyOffered());
    SetNextMessageBoxAnswer(1);
    ClickUnderWait(kFooterApply);
    EXPECT_EQ(Requests(Command::MacroEnd).size(), 1u);
    EXPECT_EQ(Footer(), LookUpText(kTextFooterOnMouse));
}

// Every way of ending the program asks while changes are pending: write,
// leave without writing, or cancel. A write that does not go through whole
// keeps the window with its outcome.
TEST_F(UnsentWindowTest, ClosingWithChangesPendingAsks) {
    struct Request {
        const char* name;
        std::function<void()> send;
    };
    const Request requests[] = {
        {"close button", [this] { ClickAtCentre(kCloseButton); }},
        {"tray exit", [this] { window->OnWindowMessage(kMsgCommand, kCommandExit, 0); }},
        {"instance socket",
         [this] { window->OnWindowMessage(kMsgExternalExit, 0, kExternalExitCode); }},
        {"window manager's close", [this] { window->OnCloseRequest(); }},
    };
    struct Answer {
        const char* name;
        int answer;
        bool silent;
        bool exits;
        bool writes;
    };
    const Answer answers[] = {
        {"cancel", 2, false, false, false},
        {"leave", kAnswerLeave, false, true, false},
        {"write", 1, false, true, true},
        {"write, mouse silent", 1, true, false, true},
    };
    for (const Request& request : requests)
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(request.name) + ", " + a.name);
            OpenWith(SimInterface::Wired);
            // Another value than the mouse's: it keeps what it was written.
            TypeResponseTime(Config(ConfigKey::button_respondtime) == u"9" ? u"10" : u"9");
            exitCodes.clear();
            if (a.silent)
                mouse->DropNextRequests(1 << 20);
            SetNextMessageBoxAnswer(a.answer);
            std::optional<MessageBoxRecord> question;
            if (a.answer == 1) // the write's pass runs in the wait dialog's loop
                Tessel::Manager::PostToUI([&] {
                    question = LastAnsweredMessageBox();
                    window->RunWorkerPass();
                    SetNextMessageBoxAnswer(1); // the outcome's box, if one shows
                });
            request.send();
            if (a.answer != 1)
                question = LastAnsweredMessageBox();
            Drain();
            ASSERT_TRUE(question.has_value());
            EXPECT_EQ(question->message, LookUpText(kTextCloseUnsentQuestion));
            EXPECT_EQ(question->kind, kMessageBoxWriteLeaveCancel);
            EXPECT_EQ(exitCodes, a.exits ? std::vector<int>{0} : std::vector<int>{});
            EXPECT_EQ(!Requests(Command::WriteSettings).empty(), a.writes);
            if (a.silent) {
                const auto outcome = LastAnsweredMessageBox();
                ASSERT_TRUE(outcome.has_value());
                EXPECT_EQ(outcome->message, LookUpText(kTextWriteIncomplete));
                EXPECT_TRUE(ApplyOffered());
            }
            mouse->DropNextRequests(0);
            window.reset();
            store.ClearAll();
            ASSERT_TRUE(AppSettings().StoreValue("UnsentChanges", 0));
        }
}

// Nothing pending: every exit ends at once, as before.
TEST_F(UnsentWindowTest, ClosingWithNothingPendingAsksNothing) {
    OpenWith(SimInterface::Wired);
    ClearMessageBoxAnswers();
    ClickAtCentre(kCloseButton);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_FALSE(LastAnsweredMessageBox().has_value());
}

// A close while a write waits in the queue shows the wait dialog until the
// write ends, and a second close request meanwhile does not cut it.
TEST_F(UnsentWindowTest, AnExitWaitsForAQueuedWrite) {
    OpenWith(SimInterface::Wired);
    window->QueueTask(DeviceTask::SendLightMode);
    window->QueueTask(DeviceTask::ApplyAll);
    size_t writtenAtSecondRequest = 99;
    Tessel::Manager::PostToUI([&] {
        ASSERT_NE(window->HeldWaitDialog(), nullptr);
        EXPECT_TRUE(window->HeldWaitDialog()->IsModalRunning());
        window->RunWorkerPass(); // the light mode
        window->OnWindowMessage(kMsgExternalExit, 0, kExternalExitCode);
        writtenAtSecondRequest = Requests(Command::WriteSettings).size();
        EXPECT_TRUE(exitCodes.empty());
        window->RunWorkerPass(); // the apply
    });
    SetNextMessageBoxAnswer(1);
    window->OnWindowMessage(kMsgCommand, kCommandExit, 0);
    Drain();
    EXPECT_EQ(writtenAtSecondRequest, 0u);
    EXPECT_EQ(Requests(Command::WriteSettings).size(), 1u);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// A run that ended with changes pending (here: the window went without an
// exit) leaves them in the settings file; the next start's initial read
// replaces some, says so once, and what it did not replace stays marked.
TEST_F(UnsentWindowTest, AStartAfterARunWithChangesPendingSaysWhatTheReadReplaced) {
    OpenWith(SimInterface::Wired);
    TypeResponseTime(u"12");
    ASSERT_TRUE(store.SetConfigText(2, ConfigKey::button_respondtime, u"3"));
    window->MarkUnsent(2); // as the key page does on profile 2
    window.reset();
    EXPECT_NE(AppSettings().ReadValue("UnsentChanges"), 0);

    SetNextMessageBoxAnswer(1);
    Open();
    EXPECT_TRUE(window->Unsent().IsPending(1)); // restored before the read
    RunQueued();
    const auto box = LastAnsweredMessageBox();
    ASSERT_TRUE(box.has_value());
    const std::u16string first = Control<Tessel::MComboBox>(kProfileCombo)->GetItemText(0);
    EXPECT_EQ(box->message, Format(LookUpText(kTextUnsentReplacedAtStart), first));
    EXPECT_EQ(Config(ConfigKey::button_respondtime), u"8"); // the mouse's value
    EXPECT_FALSE(window->Unsent().IsPending(1));
    EXPECT_TRUE(window->Unsent().IsPending(2)); // not read: still to be written
    window.reset();

    // Said once: the next start's read reports nothing.
    ClearMessageBoxAnswers();
    Open();
    RunQueued();
    EXPECT_FALSE(LastAnsweredMessageBox().has_value());
}

} // namespace
} // namespace tq::test
