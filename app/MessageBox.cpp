/*
 * Asks the user something in a modal box and returns the answer. ShowMessageBox builds the box as
 * a local object and waits in ShowModal until a button or key ends it; the kind decides which
 * buttons InitUI creates. If SetNextMessageBoxAnswer has left an answer, the next call takes that
 * one without opening a window and records its title, message and kind for LastAnsweredMessageBox.
 * One mutex guards both the waiting answer and the record.
 */
#include "app/MessageBox.h"

#include "i18n/Language.h"
#include "ui/ButtonControls.h"
#include "ui/TextControls.h"
#include <mutex>

namespace tq {
namespace {

constexpr uint32_t kInfoColor = 0xFFB8D3EF;
constexpr unsigned kStyle = Tessel::kStylePopup | Tessel::kStyleVisible |
                            Tessel::kStyleClipSiblings | Tessel::kStyleClipChildren;

std::mutex g_answerMutex;
std::optional<int> g_nextAnswer;
std::optional<MessageBoxRecord> g_lastAnswered;

} // namespace

CUIMessageBox::CUIMessageBox(std::u16string_view title, std::u16string_view message, int kind)
    : title_(title), message_(message), kind_(kind) {}

CUIMessageBox::~CUIMessageBox() = default;

bool CUIMessageBox::OnInitDialog() {
    MDialog::OnInitDialog();
    SetTopMost(true);
    // The left button belongs to each of the three kinds, so focus starts there whichever is
    // shown.
    if (Tessel::MControl* ok = GetControl(kMessageBoxLeftButton))
        ok->SetFocus();
    return true;
}

void CUIMessageBox::InitUI(const Tessel::MRect& client) {
    using namespace Tessel;
    const int right = client.right;
    const int bottom = client.bottom;
    const int width = client.Width();
    SetLayeredWindow(true);
    if (auto* title = Create<MText>(31, {20, 15, right - 20, 45}, title_)) {
        title->SetFontWidth(16);
        title->SetAlignment(kAlignCenter);
        title->SetTextColor(kInfoColor);
    }
    if (auto* message = Create<MText>(32, {20, 50, right - 20, bottom - 50}, message_)) {
        message->SetFontWidth(16);
        message->SetVAlignment(kVAlignCenter);
        message->SetAlignment(kAlignCenter);
        message->SetMultiLine(true);
        message->SetTextColor(kInfoColor);
    }
    if (kind_ == kMessageBoxOk) {
        if (auto* ok =
                Create<MButton>(kMessageBoxLeftButton, {60, bottom - 50, right - 60, bottom - 14},
                                LookUpText(20))) {
            ok->SetImage(u"img_button.png", 4);
            ok->SetTextColor(kInfoColor);
        }
    } else if (kind_ == kMessageBoxWriteLeaveCancel) {
        // The three buttons share the width less a margin of 20 on each side. For a client 430
        // wide, third is 130, and after 4 is taken off each end the buttons run from 24 to 146,
        // 154 to 276 and 284 to 406.
        const int third = (width - 40) / 3;
        const struct {
            int id;
            int text;
        } buttons[] = {{kMessageBoxLeftButton, 22},
                       {kMessageBoxMiddleButton, kTextLeaveWithoutWriting},
                       {kMessageBoxRightButton, 25}};
        for (int i = 0; i < 3; ++i) {
            const int left = 20 + i * third;
            if (auto* button = Create<MButton>(
                    buttons[i].id, {left + 4, bottom - 50, left + third - 4, bottom - 14},
                    LookUpText(buttons[i].text))) {
                button->SetImage(u"img_button.png", 4);
                button->SetTextColor(0xFFFFFFFF);
            }
        }
    } else if (kind_ == kMessageBoxOkCancel) {
        // Two buttons, each 100 wide, with a gap of 40 around the middle: a width of 430 gives 95
        // to 195 and 235 to 335.
        const MRect left{width / 2 - 120, bottom - 50, width / 2 - 20, bottom - 14};
        const MRect rightButton{width / 2 + 20, bottom - 50, width / 2 + 120, bottom - 14};
        if (auto* ok = Create<MButton>(kMessageBoxLeftButton, left, LookUpText(23))) {
            ok->SetImage(u"img_button.png", 4);
            ok->SetTextColor(0xFFFFFFFF);
        }
        if (auto* cancel = Create<MButton>(kMessageBoxRightButton, rightButton, LookUpText(25))) {
            cancel->SetImage(u"img_button.png", 4);
            cancel->SetTextColor(0xFFFFFFFF);
        }
    }
}

intptr_t CUIMessageBox::OnMessage(int id, int code, intptr_t) {
    if (code != Tessel::kNotifyClick)
        return 0;
    if (id == kMessageBoxLeftButton)
        DoOK();
    else if (id == kMessageBoxRightButton)
        DoCancel();
    else if (id == kMessageBoxMiddleButton)
        EndDialog(kAnswerLeave);
    return 0;
}

bool CUIMessageBox::OnKey(const Tessel::KeyPress& key) {
    if (key.Plain(Tessel::Key::kReturn)) {
        DoOK();
        return true;
    }
    if (key.Plain(Tessel::Key::kEscape)) {
        // A box with nothing but OK has no cancel to report, so Escape counts as OK there; in the
        // other kinds it cancels.
        EndDialog(kind_ == kMessageBoxOk ? Tessel::kDoOK : Tessel::kDoCancel);
        return true;
    }
    return MDialog::OnKey(key);
}

int ShowMessageBox(std::u16string_view message, Tessel::MWindow* owner, std::u16string_view title,
                   int kind) {
    {
        // The lock ends with this block, before the box opens. Held through ShowModal, it would
        // block the other answer functions for as long as the box is up.
        std::lock_guard lock(g_answerMutex);
        if (g_nextAnswer) {
            const int answer = *g_nextAnswer;
            // An answer serves one call; the next one opens a real box unless another answer has
            // been set.
            g_nextAnswer.reset();
            g_lastAnswered = MessageBoxRecord{std::u16string(title), std::u16string(message), kind};
            return answer;
        }
    }
    CUIMessageBox box(title, message, kind);
    box.LoadBKImage(u"bk_prompt.png");
    box.SetBackMode(1, 30);
    // When the window cannot be created the call returns 0 without asking anything.
    if (!box.Create(owner, u"MessageBox", kStyle, Tessel::kStyleExToolWindow, {0, 0, 430, 230}))
        return 0;
    // Read by what it shows, not by its class name.
    box.SetAccessibleName(title.empty() ? message : title);
    box.CenterWindow();
    const int result = box.ShowModal(1);
    box.DestroyWindow();
    return result;
}

void SetNextMessageBoxAnswer(int result) {
    std::lock_guard lock(g_answerMutex);
    // Replaces an answer still waiting, and the old record is cleared so that a record found later
    // belongs to a call made after this point.
    g_nextAnswer = result;
    g_lastAnswered.reset();
}

void ClearMessageBoxAnswers() {
    std::lock_guard lock(g_answerMutex);
    g_nextAnswer.reset();
    g_lastAnswered.reset();
}

std::optional<MessageBoxRecord> LastAnsweredMessageBox() {
    // Returns a copy taken under the lock; it is empty until a call has used up a prepared answer.
    std::lock_guard lock(g_answerMutex);
    return g_lastAnswered;
}

} // namespace tq
