// The main window as a page sees it, for the page tests and benches: a real
// dialog (the host's own, or one the test passes in) that hands the page its
// notifications and window messages as the window does; the tasks the page
// queues and the message boxes it shows are recorded, the boxes answered
// from a list, and the page's input sink is handed to the test, or, with
// hearWindow, fed the key events of this program's windows as the window's
// reader does where the display is not heard.
#pragma once

#include "platform/InputDecoder.h"
#include "ui/MDialog.h"
#include "ui/Page.h"
#include "ui/WindowInput.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {

// Offers every control notification and private window message to the page.
class PageDialog : public Tessel::MDialog {
public:
    intptr_t OnMessage(int id, int code, intptr_t param) override {
        if (page != nullptr)
            (void)page->OnNotify(id, code, param);
        return 0;
    }
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override {
        intptr_t result = 0;
        if (page != nullptr && page->OnWindowMessage(message, wParam, lParam, result))
            return result;
        return MDialog::OnWindowMessage(message, wParam, lParam);
    }
    Page* page = nullptr;
};

struct ShownMessage {
    std::u16string text;
    std::u16string title;
    int kind = 0; // 0 one button, 4 two
    bool operator==(const ShownMessage&) const = default;
};

class FakePageHost final : public PageHost {
public:
    FakePageHost() = default;
    // Controls go into `dialog` (the real window, say) in place of the host's own.
    explicit FakePageHost(Tessel::MDialog& dialog) : external_(&dialog) {}

    // The window-sized dialog of the host's own.
    bool Open(uint32_t style = 0) {
        return dialog.Create(nullptr, u"host", style, 0, {0, 0, 1121, 780});
    }

    Tessel::MDialog& Dialog() override { return external_ != nullptr ? *external_ : dialog; }
    int32_t CurrentProfile() const override { return profile; }
    bool IsDeviceReady() const override { return ready; }
    int32_t ConnectionMode() const override { return mode; }
    float WindowScale() const override { return 1.0f; }
    void QueueTask(DeviceTask task) override { queued.push_back(task); }
    void RunTaskWithWait(DeviceTask task) override { waited.push_back(task); }
    int ShowMessageBox(std::u16string_view message, std::u16string_view title, int kind) override {
        messages.push_back({std::u16string(message), std::u16string(title), kind});
        if (answers.empty())
            return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowTransientMessage(std::u16string_view text) override { transient.emplace_back(text); }
    bool RegisterInput(RawInputSink& s) override {
        if (!inputAvailable)
            return false;
        sink = &s;
        ++registrations;
        if (hearWindow) {
            decoder.Reset();
            hook = std::make_unique<Tessel::WindowInputHook>(
                [this](const Tessel::WindowInputEvent& input) {
                    if (sink != nullptr && input.isKey)
                        sink->OnInput(decoder.DecodeVirtualKey(input.virtualKey, input.up));
                });
        }
        return true;
    }
    void ReleaseInput() override {
        sink = nullptr;
        hook.reset();
    }
    bool InputIsSystemWide() const override { return systemWide; }
    void MacroBindingsChanged() override { ++bindingsChanged; }

    // What a key press and release on the keyboard would deliver.
    void Press(int32_t code, const std::u16string& name) {
        for (const bool up : {false, true})
            if (sink != nullptr)
                sink->OnInput({InputKind::Keyboard, up, code, name});
    }
    std::vector<std::u16string> MessageTexts() const {
        std::vector<std::u16string> texts;
        for (const ShownMessage& m : messages)
            texts.push_back(m.text);
        return texts;
    }

    PageDialog dialog;
    // What the page finds.
    int32_t profile = 1;
    bool ready = true;
    int32_t mode = 0;
    bool inputAvailable = true;
    bool systemWide = false;
    std::deque<int> answers; // the next message boxes' answers; 1 once empty
    // What the page did.
    std::vector<DeviceTask> queued;
    std::vector<DeviceTask> waited;
    std::vector<ShownMessage> messages;
    std::vector<std::u16string> transient;
    RawInputSink* sink = nullptr;
    int registrations = 0;
    int bindingsChanged = 0;
    bool hearWindow = false;
    InputDecoder decoder;
    std::unique_ptr<Tessel::WindowInputHook> hook;

private:
    Tessel::MDialog* external_ = nullptr;
};

} // namespace tq::test
