// A window for the key page tests: a real dialog on the offscreen platform,
// profile 1, recorded tasks and message boxes with a next answer, and an
// input reader the test feeds by hand.
#pragma once

#include "ui/MDialog.h"
#include "ui/Page.h"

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
    void QueueTask(DeviceTask task) override { queued.push_back(task); }
    void RunTaskWithWait(DeviceTask task) override { waited.push_back(task); }
    int ShowMessageBox(std::u16string_view message, std::u16string_view title, int kind) override {
        messages.push_back({std::u16string(message), std::u16string(title), kind});
        return nextAnswer.value_or(1);
    }
    void ShowTransientMessage(std::u16string_view) override {}
    bool RegisterInput(RawInputSink& s) override {
        sink = &s;
        ++registrations;
        return true;
    }
    void ReleaseInput() override { sink = nullptr; }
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
    std::vector<DeviceTask> queued;
    std::vector<DeviceTask> waited;
    std::vector<ShownMessage> messages;
    std::optional<int> nextAnswer;
    RawInputSink* sink = nullptr;
    int registrations = 0;
};

} // namespace tq::test
