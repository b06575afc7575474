// A wired simulated mouse (each answer header) on a TestClock, DeviceLink over it, a real store
// with its five default profiles in a temp folder, and a recording window.
#pragma once

#include "AnswerHeaders.h"
#include "RecordingWindow.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "support/TempDataFolder.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {

inline constexpr int32_t kActiveType = 101;

inline std::vector<DeviceFilter> MouseFilters() {
    return {
        {SimulatedMouse::kVendorId, SimulatedMouse::kWiredPid, u"", kActiveType, kModeWired},
        {SimulatedMouse::kVendorId, SimulatedMouse::kReceiverPid, u"", kActiveType, kModeReceiver},
        {SimulatedMouse::kVendorId, SimulatedMouse::kReceiverMode3Pid, u"", kActiveType,
         kModeReceiver2}};
}

// A store with the five default profiles, profile 1 active.
inline void OpenFreshStore(DataStore& store, const TempDataFolder& folder) {
    ASSERT_TRUE(store.OpenStore(folder.Folder(), u"tq2280vx"));
    (void)store.RefreshProfileList([](int32_t id) { return Format(u"%d", id); });
}

// Parameterised by the answer header (TQ_FOR_EACH_ANSWER_HEADER).
class DeviceTest : public ::testing::Test, public AnswerHeaderParam {
protected:
    void SetUp() override {
        mouse->SetAnswerHeader(GetParam());
        OpenFreshStore(store, folder);
        mouse->Plug(SimInterface::Wired);
        link.SetActiveType(kActiveType);
        link.Refresh(MouseFilters());
        ASSERT_NE(link.ActiveHandle(), nullptr);
        mouse->ClearIoLog();
        clock.ClearSleeps();
    }

    std::u16string Config(std::u16string_view key, int32_t profile = 1) {
        std::u16string value;
        (void)store.ConfigText(profile, key, value);
        return value;
    }

    // The 64 payload bytes of every request written so far.
    std::vector<std::vector<uint8_t>> Requests() const {
        std::vector<std::vector<uint8_t>> out;
        for (const SimIoEvent& e : mouse->IoLog()) {
            if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65) {
                out.emplace_back(e.bytes.begin() + 1, e.bytes.end());
            }
        }
        return out;
    }
    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> out;
        for (const auto& r : Requests())
            out.push_back(r[1]);
        return out;
    }

    TempDataFolder folder;
    DataStore store;
    TestClock clock;
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{mouse, clock};
    RecordingWindow window;
};

} // namespace tq::test
