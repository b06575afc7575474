// Every text of every page and dialog fits its control in every shipped
// language: the controls record each text they would draw cut short, and
// each language is drawn through every page, the texts that only some
// states show, the assignment dialog's categories and the message boxes.
#include "ui/TextFit.h"
#include "app/ControlIds.h"
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "buttons/KeyPageIds.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "i18n/LanguageList.h"
#include "macros/MacroIds.h"
#include "settings/PerformanceIds.h"
#include "settings/PointerIds.h"
#include "settings/SettingsIds.h"
#include "ui/CompositeControls.h"
#include "ui/MouseCtrl.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlWidget.h"
#include <QTest>
#include <QWidget>
#include <sstream>

namespace tq {
namespace {

using test::MainWindowTest;

// Texts shown in message boxes, each in the box it is shown in.
constexpr int kMessages[] = {56,  57,  200, 210, 212, 258, 259, 386, 387, 415, 671,
                             675, 700, 701, 702, 703, 704, 751, 770, 771, 772, 805,
                             806, 807, 833, 860, 710, 711, 712, 713, 714, 715};

// The names of the functions a button can be given, as its callout beside
// the mouse picture shows them.
constexpr int kFunctions[] = {121, 122, 123, 124, 125, 126, 127, 128, 90,  91,  156,
                              150, 151, 152, 153, 154, 155, 160, 161, 162, 163, 164,
                              175, 176, 177, 178, 179, 180, 181, 182, 185, 186, 187,
                              188, 189, 190, 191, 192, 193, 194, 31,  32,  36,  773};

std::string Describe(const std::vector<Tessel::CutText>& cuts) {
    std::ostringstream out;
    for (const Tessel::CutText& cut : cuts)
        out << "\n  " << ToUtf8(cut.window) << " control " << cut.control << " ("
            << ToUtf8(cut.kind) << "): " << ToUtf8(cut.text);
    return out.str();
}

class TextFit : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Tessel::ClearCutTexts();
        Tessel::SetCutTextRecording(true);
    }
    void TearDown() override {
        Tessel::SetCutTextRecording(false);
        Tessel::ClearCutTexts();
        MainWindowTest::TearDown();
    }
    void ChooseLanguage(int32_t id) {
        auto* languages = Control<Tessel::MComboBox>(kLanguageCombo);
        ASSERT_NE(languages, nullptr);
        for (int position = 0; position < languages->GetCount(); ++position)
            if (languages->GetItemData(position) == id)
                languages->Choose(position);
        ASSERT_EQ(CurrentLanguageId(), id);
    }
    void ShowPage(int position) {
        auto* tabs = Control<Tessel::MTabCtrl>(kTabControl);
        tabs->Choose(position);
        window->PaintNow();
    }
    // Puts each text into the control and draws it, then restores its own:
    // texts that only some states of the window show.
    void DrawEachIn(int control, std::initializer_list<int> texts) {
        auto* text = Control<Tessel::MControlFont>(control);
        ASSERT_NE(text, nullptr) << control;
        const std::u16string own = text->GetTitle();
        const bool shown = text->IsVisible();
        text->SetVisible(true);
        for (int id : texts) {
            text->SetTitle(LookUpText(id));
            (void)text->Widget()->grab();
        }
        text->SetTitle(own);
        text->SetVisible(shown);
    }
    // Every function name in every callout beside the mouse picture: each
    // text the callouts show is replaced by it at once.
    void DrawEachFunctionInTheCallouts() {
        auto* callouts = Control<Tessel::MouseCtrl>(KeyPageId::kMouseCallouts);
        ASSERT_NE(callouts, nullptr);
        std::vector<std::u16string> own; // one text per button of the mouse
        for (int index = 0; index < 8; ++index)
            own.push_back(callouts->GetItemText(index));
        for (int function : kFunctions) {
            for (int index = 0; index < static_cast<int>(own.size()); ++index)
                callouts->SetItemText(index, LookUpText(function));
            (void)callouts->Widget()->grab();
        }
        for (int index = 0; index < static_cast<int>(own.size()); ++index)
            callouts->SetItemText(index, own[static_cast<size_t>(index)]);
    }
};

TEST_F(TextFit, NoTextIsCutInAnyLanguage) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    ASSERT_TRUE(window->IsDeviceReady());
    window->ShowWindow(Tessel::kShowNormal);
    const std::vector<LanguageChoice> languages = AvailableLanguages();
    ASSERT_EQ(languages.size(), 6u);
    for (const LanguageChoice& language : languages) {
        Control<Tessel::MTabCtrl>(kTabControl)->Choose(4);
        ChooseLanguage(language.id);
        Tessel::ClearCutTexts();
        for (int page = 0; page < 5; ++page)
            ShowPage(page);
        // The macro page with a macro, so its step editor shows.
        ShowPage(3);
        window->OnMessage(macro_ids::kNewButton, Tessel::kNotifyClick, 0);
        window->PaintNow();
        ShowPage(1);
        DrawEachFunctionInTheCallouts();
        ShowPage(2);
        DrawEachIn(perf::kUnsentMarker, {750});
        DrawEachIn(kFooter, {kTextFooterUnsent, kTextFooterOnMouse});
        DrawEachIn(kFooterApply, {22});
        ShowPage(4);
        DrawEachIn(kSpeedNote, {832});
        DrawEachIn(kPrecisionNote, {832});
        DrawEachIn(kWheelNote, {832});
        DrawEachIn(kDoubleClickNote, {832});
        // Home page texts that other connection states show.
        ShowPage(0);
        DrawEachIn(kStatusLabel, {50, 51, 52, 53, 54});
        DrawEachIn(kNoDeviceText, {57, 700, 742, 743});
        // The window's transient messages: over Bluetooth, and where emoji
        // typing cannot reach every program.
        for (const int message : {56, 860, 861}) {
            window->ShowTransientMessage(LookUpText(message));
            window->PaintNow();
        }
        window->ShowTransientMessage({});
        for (const int32_t category : {22, 23, 25, 26, 27}) {
            MouseKeyConfigDlg dialog(*window, store, window->CurrentProfile(), 4, category);
            ASSERT_TRUE(dialog.Build());
            dialog.PaintNow();
        }
        for (const int message : kMessages) {
            CUIMessageBox box(LookUpText(576), LookUpText(message), kMessageBoxOkCancel);
            ASSERT_TRUE(box.Create(window.get(), u"MessageBox", 0, Tessel::kStyleExToolWindow,
                                   {0, 0, 430, 230}));
            box.PaintNow();
        }
        // Closing with changes pending, and the start after such a run.
        for (const auto& [message, kind] :
             {std::pair{kTextCloseUnsentQuestion, kMessageBoxWriteLeaveCancel},
              std::pair{kTextUnsentReplacedAtStart, kMessageBoxOk}}) {
            CUIMessageBox box(LookUpText(kTextCloseUnsentTitle), LookUpText(message), kind);
            ASSERT_TRUE(box.Create(window.get(), u"MessageBox", 0, Tessel::kStyleExToolWindow,
                                   {0, 0, 430, 230}));
            box.PaintNow();
        }
        const std::vector<Tessel::CutText> cuts = Tessel::CutTexts();
        EXPECT_TRUE(cuts.empty()) << language.id << ":" << Describe(cuts);
    }
}

} // namespace
} // namespace tq
