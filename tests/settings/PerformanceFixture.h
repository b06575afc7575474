// The main window over the simulated mouse, opened on the performance page's
// state: helpers to read the store of the current profile, to click and type
// into the page's controls, and to decode what the mouse received.
#pragma once
#include "app/ControlIds.h"
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "settings/PerformanceIds.h"
#include "ui/ButtonControls.h"
#include "ui/DPIControl.h"
#include "ui/DPISlider.h"
#include "ui/Manager.h"
#include <optional>
#include <string>
#include <vector>

namespace tq::test {

class PerformanceTest : public MainWindowTest {
protected:
    // Plugs the mouse, opens the window and lets the initial read end.
    void OpenWith(SimInterface iface) {
        mouse->Plug(iface);
        Open();
        RunQueued();
        window->ShowPage(kPageDpi);
        mouse->ClearIoLog();
    }
    std::u16string Config(std::u16string_view key) {
        std::u16string value;
        (void)store.ConfigText(window->CurrentProfile(), key, value);
        return value;
    }
    void SetConfig(std::u16string_view key, std::u16string_view value) {
        ASSERT_TRUE(store.SetConfigText(window->CurrentProfile(), key, value));
    }
    // The worker changed the settings: the window shows them.
    void Refresh() {
        window->Bridge()->SettingsChanged(window->CurrentProfile());
        Drain();
    }
    Tessel::DPIControl* Level(int index) { return Control<Tessel::DPIControl>(101 + index); }
    Tessel::DPISlider* Slider() { return Control<Tessel::DPISlider>(perf::kDpiSlider); }
    void Click(int id) {
        auto* button = Control<Tessel::MButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->Click();
    }
    bool Checked(int id) {
        auto* button = Control<Tessel::CCheckButton>(id);
        return button != nullptr && button->GetCheck();
    }
    bool Shown(int id) {
        Tessel::MControl* control = Control(id);
        return control != nullptr && control->IsVisible();
    }
    // The write button under its wait dialog, the worker's pass in its loop.
    void Apply() {
        SetNextMessageBoxAnswer(1);
        Tessel::Manager::PostToUI([this] { window->RunWorkerPass(); });
        window->OnMessage(kWriteButton, Tessel::kNotifyClick, 0);
        Drain();
    }
    // Payloads (without the report number) of the requests with a command
    // code, in the order they were written.
    std::vector<std::vector<uint8_t>> Requests(uint8_t command) {
        std::vector<std::vector<uint8_t>> found;
        for (const SimIoEvent& e : mouse->IoLog())
            if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65 && e.bytes[1] == 0x55 &&
                e.bytes[2] == command)
                found.emplace_back(e.bytes.begin() + 1, e.bytes.end());
        return found;
    }
    size_t WritesSeen() {
        size_t n = 0;
        for (const SimIoEvent& e : mouse->IoLog())
            n += e.kind == SimIoEvent::Kind::Write ? 1 : 0;
        return n;
    }
    // One idle pass that polls the mouse (the poll waits 200 ms between reads).
    void Poll() {
        testClock.Advance(300);
        Pass();
    }
};

} // namespace tq::test
