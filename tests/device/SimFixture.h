// A DeviceLink over the simulated mouse in virtual time, with the catalogue
// connections of the shipped config.xml, for each answer header.
#pragma once

#include "AnswerHeaders.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/Clock.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tq::test {

inline constexpr int32_t kDeviceType = 101;

inline std::vector<DeviceFilter> CatalogueFilters() {
    return {
        {0x1209, 0x000A, u"", kDeviceType, kModeWired},
        {0x1209, 0x000B, u"", kDeviceType, kModeReceiver},
        {0x1209, 0x000C, u"", kDeviceType, kModeReceiver2},
        {0x1209, 0x000D, u"", kDeviceType, kModeBluetooth},
    };
}

// Parameterised by the answer header (TQ_FOR_EACH_ANSWER_HEADER).
class SimLinkTest : public ::testing::Test, public AnswerHeaderParam {
protected:
    SimLinkTest() : mouse(std::make_shared<SimulatedMouse>(clock)), link(mouse, clock) {
        link.SetActiveType(kDeviceType);
        mouse->SetAnswerHeader(GetParam());
    }

    void Refresh() {
        link.Refresh(CatalogueFilters());
        clock.ClearSleeps();
        mouse->ClearIoLog();
    }

    std::vector<SimIoEvent> Writes() const { return Of(SimIoEvent::Kind::Write); }
    std::vector<SimIoEvent> Reads() const { return Of(SimIoEvent::Kind::Read); }

    std::vector<SimIoEvent> Of(SimIoEvent::Kind kind) const {
        std::vector<SimIoEvent> out;
        for (auto& e : mouse->IoLog()) {
            if (e.kind == kind) {
                out.push_back(e);
            }
        }
        return out;
    }

    TestClock clock;
    std::shared_ptr<SimulatedMouse> mouse;
    DeviceLink link;
};

// A request as the device commands build it: marker, code, class, then
// data from payload byte 4 on.
inline CommandBuffer Request(uint8_t code, uint8_t cls, std::vector<uint8_t> fromByte4 = {}) {
    CommandBuffer b{};
    b[1] = 0x55;
    b[2] = code;
    b[3] = cls;
    for (size_t i = 0; i < fromByte4.size() && 5 + i < b.size(); ++i) {
        b[5 + i] = fromByte4[i];
    }
    return b;
}

} // namespace tq::test
