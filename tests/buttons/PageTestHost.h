// A window for the key page tests: a real dialog on the offscreen platform,
// profile 1, recorded tasks and message boxes with a next answer, and an
// input reader the test feeds by hand or, with hearWindow, one that hears
// the key events of this program's windows as the window's reader does
// where the display is not heard.
#pragma once

#include "platform/InputDecoder.h"
#include "ui/MDialog.h"
#include "ui/Page.h"
#include "ui/WindowInput.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tq::test {

class HostDialog final : public Tessel::MDialog {
public:
    intptr_t OnMessage(int id, int code, intptr_t param) override {
        if (page != nullptr) {
            (void)page->OnNotify(id, code, param);
        }
        return 0;
    }
    Page* page = nullptr;
};

struct ShownMessage {
    std::u16string message;
    std::u16string title;
    int kind;
};

class TestPageHost final : public PageHost {
public:
    TestPageHost() { (void)dialog.Create(nullptr, u"host", 0, 0, {0, 0, 1121, 780}); }
    Tessel::MDialog& Dialog() override { return dialog; }
    int32_t CurrentProfile() const override { return profile; }
    bool IsDeviceReady() const override { return true; }
    int32_t ConnectionMode() const override { return 0; }
    float WindowScale() const override { return 1.0f; }
    void QueueTask(int32_t code) override { queued.push_back(code); }
    void RunTaskWithWait(int32_t code) override { waited.push_back(code); }
    int ShowMessageBox(std::u16string_view message, std::u16string_view title, int kind) override {
        messages.push_back({std::u16string(message), std::u16string(title), kind});
        return nextAnswer.value_or(1);
    }
    void ShowTransientMessage(std::u16string_view) override {}
    bool RegisterInput(RawInputSink& s) override {
        sink = &s;
        ++registrations;
        if (hearWindow) {
            decoder.Reset();
            hook = std::make_unique<Tessel::WindowInputHook>(
                [this](const Tessel::WindowInputEvent& input) {
                    if (sink != nullptr && input.isKey) {
                        sink->OnInput(decoder.DecodeVirtualKey(input.virtualKey, input.up));
                    }
                });
        }
        return true;
    }
    void ReleaseInput() override {
        sink = nullptr;
        hook.reset();
    }
    bool InputIsSystemWide() const override { return false; }

    // What a key press and release on the keyboard would deliver.
    void Press(int32_t code, std::u16string name) {
        for (const bool up : {false, true}) {
            if (sink != nullptr) {
                sink->OnInput({InputKind::Keyboard, up, code, name});
            }
        }
    }

    HostDialog dialog;
    int32_t profile = 1;
    std::vector<int32_t> queued;
    std::vector<int32_t> waited;
    std::vector<ShownMessage> messages;
    std::optional<int> nextAnswer;
    RawInputSink* sink = nullptr;
    int registrations = 0;
    bool hearWindow = false;
    InputDecoder decoder;
    std::unique_ptr<Tessel::WindowInputHook> hook;
};

} // namespace tq::test
