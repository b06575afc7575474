// The application's own message box: a title, a message and one or two
// buttons. Kind 0: one button (result 1). Kind 4: two buttons, the left one
// gives 1, the right one 2 (callers read 2 as a refusal). Kind 6: write,
// leave without writing, cancel: 1, 3 and 2 from left to right. From the keyboard
// the left button has the focus at first; Return takes the focused button
// (the left one, 1, unless Tab moved on) and Esc gives 2, or 1 where the
// box has one answer only.
#pragma once
#include "ui/MDialog.h"
#include <optional>
#include <string>
#include <string_view>

namespace tq {

inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxOkCancel = 4;
inline constexpr int kMessageBoxWriteLeaveCancel = 6;
inline constexpr int kAnswerLeave = 3;
inline constexpr int kTextLeaveWithoutWriting = 840;
// Its buttons: the left (or only) one answers 1, the right one 2.
inline constexpr int kMessageBoxLeftButton = 33;
inline constexpr int kMessageBoxRightButton = 34;
inline constexpr int kMessageBoxMiddleButton = 35;

class CUIMessageBox : public Tessel::MDialog {
public:
    CUIMessageBox(std::u16string_view title, std::u16string_view message, int kind);
    ~CUIMessageBox() override;
    bool OnInitDialog() override;
    void InitUI(const Tessel::MRect& client) override;
    void UISize(int, int, int, int) override {}
    intptr_t OnMessage(int id, int code, intptr_t param) override;
    bool OnKey(const Tessel::KeyPress& key) override;
    int OnDestroy() override { return 0; }

    int GetKind() const { return kind_; }

private:
    std::u16string title_;
    std::u16string message_;
    int kind_;
};

// Runs a message box over owner (may be null) and returns 1 or 2.
int ShowMessageBox(std::u16string_view message, Tessel::MWindow* owner, std::u16string_view title,
                   int kind);

// Tests: the next ShowMessageBox returns this result without showing; the
// texts it was asked to show are kept for inspection.
struct MessageBoxRecord {
    std::u16string title;
    std::u16string message;
    int kind = 0;
};
void SetNextMessageBoxAnswer(int result);
std::optional<MessageBoxRecord> LastAnsweredMessageBox();
// Forgets a pending answer and the last record, so one test's boxes never
// reach the next.
void ClearMessageBoxAnswers();

} // namespace tq
