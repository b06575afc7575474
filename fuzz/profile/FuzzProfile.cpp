// Arbitrary bytes as a profile file, imported into a real store in a temp
// folder and then applied to the simulated mouse. Whatever the file holds,
// the import never stores two rows for one button, and what the apply sends
// stays within what the settings take: rate codes 1 to 4 (the same in the
// settings block and the rate command), active level 1 to 6, DPI values of
// 50 to 26000 (or 0), light mode 0 to 6, scroll 0 or 1, lift-off 1 or 2,
// response time 0 to 20, a sleep time of the list, e-sports 1 or 2, emoji
// numbers 1 to 109.
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceListener.h"
#include "device/QuietListener.h"
#include "device/sim/SimulatedMouse.h"
#include "files/ProfileFile.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "support/TestClock.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace tq {
namespace {

struct World {
    std::filesystem::path folder;
    DataStore store;
    TestClock clock;
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{mouse, clock};
    QuietListener window;
    DeviceCommands commands{link, store, window};

    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tq-fuzz-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder / "db");
        if (!store.OpenStore(FromUtf8(folder.string() + "/"), u"fuzz"))
            std::abort();
        (void)store.RefreshProfileList([](int32_t id) { return Format(u"%d", id); });
        mouse->Plug(SimInterface::Wired);
        link.SetActiveType(101);
        link.Refresh({{SimulatedMouse::kVendorId, 0x000A, u"", 101, 0}});
    }
    ~World() {
        (void)store.CloseStore();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

World& TheWorld() {
    static World* world = new World; // lives to the end of the process
    static const bool cleanup = [] {
        std::atexit([] { delete world; });
        return true;
    }();
    (void)cleanup;
    return *world;
}

bool DpiSendable(int dpi) {
    return dpi == 0 || (dpi >= kMouseDpiMin && dpi <= kMouseDpiMax);
}

int Le16(const std::vector<uint8_t>& r, size_t at) {
    return r[at] | (r[at + 1] << 8);
}

// The report rate the settings block of this apply carried.
int blockRate = 0;

// Requests as written: report identifier first, then the payload.
void CheckRequest(const std::vector<uint8_t>& report) {
    if (report.size() < 65 || report[1] != 0x55)
        return;
    const std::vector<uint8_t> r(report.begin() + 1, report.end());
    switch (r[1]) {
    case Command::WriteSettings:
        if (r[9] > 6 || r[10] < 1 || r[10] > 4 || r[12] < 1 || r[12] > 6 || r[48] > 1 ||
            r[49] < 1 || r[49] > 2 || r[51] > 20 || r[53] < 1 || r[53] > 2 ||
            !std::set<int>{1, 3, 5, 10, 20, 30, 60}.count(r[52]))
            std::abort();
        blockRate = r[10];
        for (size_t level = 0; level < 6; ++level)
            if (!DpiSendable(Le16(r, 13 + 2 * level)))
                std::abort();
        break;
    case Command::ReportRate:
        if (r[10] != blockRate)
            std::abort();
        break;
    case Command::DpiLevel:
        if (r[10] < 1 || r[10] > 6 || !DpiSendable(Le16(r, 11)))
            std::abort();
        break;
    case Command::WriteKeys:
        for (size_t slot = 0; slot < 8; ++slot) {
            const size_t at = 8 + 4 * slot;
            if (r[at] == 0x50 && (r[at + 1] < 1 || r[at + 1] > 109))
                std::abort();
        }
        break;
    default:
        break;
    }
}

} // namespace
} // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tq;
    World& w = TheWorld();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)ImportProfileText(w.store, 1, FromUtf8(bytes));
    std::vector<ButtonBinding> bindings;
    (void)w.store.ListBindings(1, bindings);
    std::set<int32_t> keys;
    for (const ButtonBinding& b : bindings)
        if (!keys.insert(b.key_code).second)
            std::abort();
    w.mouse->ClearIoLog();
    (void)w.commands.WriteAll();
    size_t written = 0;
    for (const SimIoEvent& e : w.mouse->IoLog())
        if (e.kind == SimIoEvent::Kind::Write) {
            CheckRequest(e.bytes);
            ++written;
        }
    if (written < 8) // the apply must have reached the mouse for the checks to mean anything
        std::abort();
    return 0;
}
