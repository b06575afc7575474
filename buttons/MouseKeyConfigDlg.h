// The button assignment dialog: assigns one button of one profile a key with
// modifiers (category 22), a macro (23), a multimedia function (25), a
// system shortcut (26) or an emoji (27). OK saves the binding at once; close
// saves nothing. While the capture field is being edited the dialog holds
// the window's input reader and shows the name of the last key pressed;
// when no key was captured the stored key and its name stay. Return takes
// OK and Esc closes, unless the focused control takes the key.
#pragma once

#include "platform/RawInput.h"
#include "ui/MDialog.h"
#include "ui/NotifyRoutes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tq {

class DataStore;
class PageHost;

class MouseKeyConfigDlg final : public Tessel::MDialog, public RawInputSink {
public:
    MouseKeyConfigDlg(PageHost& host, DataStore& store, int32_t profile, int32_t keyCode,
                      int32_t category);
    ~MouseKeyConfigDlg() override;

    // The client size: 400 x 260, 600 x 650 for the emoji picker.
    [[nodiscard]] static Tessel::MSize SizeFor(int32_t category);
    // Builds the dialog centred on the host's window and runs it modally;
    // returns the code that ended it (kDoOK, kDoCancel).
    int Open();
    // Creates the dialog centred on the host's window without running it
    // (Open does this first; a screenshot draws the result).
    bool Build();
    // Tests: the next Open hands the built dialog to actions instead of
    // waiting for a person; a dialog the actions leave open is closed.
    static void SetNextUserActions(std::function<void(MouseKeyConfigDlg&)> actions);

    [[nodiscard]] int32_t Category() const { return category_; }
    [[nodiscard]] int32_t CapturedKey() const { return capturedKey_; }
    [[nodiscard]] bool IsCapturing() const { return capturing_; }

    void InitUI(const Tessel::MRect& client) override;
    bool OnInitDialog() override;
    void UISize(int left, int top, int right, int bottom) override;
    intptr_t OnMessage(int id, int code, intptr_t param) override;
    int OnDestroy() override;
    void OnInput(const InputEvent& event) override;

private:
    void RouteControls();
    void BuildModifierBoxes();
    void ShowCategory();
    void FillValueList(int32_t category);
    void PreselectStored();
    void StartCapture();
    // endingKey: the reader's code of the key that ended the capture (it
    // is not captured), 0 when none did.
    void EndCapture(int32_t endingKey = 0);
    void FocusFirstControl();
    void SaveAndClose();
    [[nodiscard]] int32_t ModifierBits() const;

    PageHost& host_;
    DataStore& store_;
    int32_t profile_;
    int32_t keyCode_;
    int32_t category_;
    int32_t capturedKey_ = 0;
    int32_t storedUsage_ = 0;
    std::u16string keyText_;
    // The keys pressed during this capture, as the reader named them.
    std::vector<std::pair<int32_t, std::u16string>> heard_;
    bool capturing_ = false;
    bool ended_ = false;
    NotifyRoutes routes_;
};

} // namespace tq
