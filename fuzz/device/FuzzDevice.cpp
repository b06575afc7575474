// Arbitrary answers and notifications into the read commands and the status
// poll, against a real store in a temp folder. Whatever the mouse says, the
// store only ever holds DPI values of 50 to 26000, a dpi_index of 0 to 5 and
// a light mode of 0 to 6. And no stored value comes from bytes that did not
// arrive: the same reports are run a second time from the same store, each
// short one now filled up to its full length with other bytes; where both
// runs took the same reports for the same reads, every value the short run
// changed must come out the same in the filled one.
//
// Input: one byte choosing the current profile, then reports, each a length
// byte (0 a time-out, above 64 a read error) and that many bytes. Feature
// reads take their reports from the same stream.
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceListener.h"
#include "device/StatusPoll.h"
#include "mouse/EmojiTyping.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"
#include "support/TestClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tq {
namespace {

// An HID layer with one configuration interface whose reports come from
// the fuzzer's bytes.
class FuzzHid final : public HidAccess {
public:
    // filled: short reports arrive whole, the bytes they lacked set to kFill.
    void Feed(const uint8_t* data, size_t size, bool filled) {
        data_ = data;
        size_ = size;
        filled_ = filled;
        taken_.clear();
    }
    // How much of the input was left at each read: equal in two runs when
    // they took the same reports for the same reads.
    const std::vector<size_t>& Taken() const { return taken_; }
    static constexpr uint8_t kFill = 0x5A;
    std::vector<HidDeviceEntry> Enumerate() override {
        return {{"/dev/hidraw-fuzz", 0x1209, 0x000A, 0x0103, 0xFF01, 0x10, HidBusType::Usb}};
    }
    HidHandle Open(const std::string&) override { return reinterpret_cast<HidHandle>(&token_); }
    void Close(HidHandle) override {}
    int Write(HidHandle, std::span<const uint8_t> data) override {
        return static_cast<int>(data.size());
    }
    int ReadTimeout(HidHandle, std::span<uint8_t> data, int) override { return Next(data); }
    int SendFeatureReport(HidHandle, std::span<const uint8_t> data) override {
        return static_cast<int>(data.size());
    }
    int GetFeatureReport(HidHandle, std::span<uint8_t> data) override { return Next(data); }
    std::u16string ProductString(HidHandle) override { return {}; }
    std::u16string ManufacturerString(HidHandle) override { return {}; }

private:
    // The next report, at most what the caller asked for (as hidapi does).
    int Next(std::span<uint8_t> out) {
        taken_.push_back(size_);
        if (size_ == 0)
            return 0;
        const uint8_t length = *data_++;
        --size_;
        if (length > 64)
            return -1;
        const size_t n = std::min<size_t>(length, size_);
        const size_t copied = std::min(n, out.size());
        std::copy_n(data_, copied, out.begin());
        data_ += n;
        size_ -= n;
        if (filled_ && copied > 0) {
            const size_t whole = std::min<size_t>(64, out.size());
            std::fill(out.begin() + static_cast<long>(copied),
                      out.begin() + static_cast<long>(whole), kFill);
            return static_cast<int>(whole);
        }
        return static_cast<int>(copied);
    }

    bool filled_ = false;
    std::vector<size_t> taken_;
    int token_ = 0;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

class CheckingListener final : public DeviceListener {
public:
    int32_t profile = 1;
    int32_t CurrentProfile() const override { return profile; }
    void SetBatteryInfo(int32_t level, int32_t) override {
        if (level < 0 || level > 255)
            std::abort();
    }
    void SetVersionLabel(int index, std::u16string_view text) override {
        if (index < 0 || index > 1 || text.size() > 18)
            std::abort();
    }
    void SelectLightMode(int32_t mode) override {
        if (mode < 0 || mode > kMaxLightMode)
            std::abort();
    }
    void SelectDpiLevel(int32_t level) override {
        if (level < 0 || level > 5)
            std::abort();
    }
    void CheckReportRate(int32_t) override {}
    void RefreshProfileList() override {}
    void BindingsChanged(int32_t) override {}
    void SettingsChanged(int32_t) override {}
    void MacrosChanged() override {}
};

class NoText final : public TextOutput {
public:
    bool SendUnit(char16_t) override { return true; }
};

struct World {
    std::filesystem::path folder;
    DataStore store;
    TestClock clock;
    std::shared_ptr<FuzzHid> hid = std::make_shared<FuzzHid>();
    DeviceLink link{hid, clock};
    CheckingListener window;
    NoText text;
    DeviceCommands commands{link, store, window};

    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tq-fuzz-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder / "db");
        if (!store.OpenStore(FromUtf8(folder.string() + "/"), u"fuzz"))
            std::abort();
        (void)store.RefreshProfileList([](int32_t id) { return Format(u"%d", id); });
        link.SetActiveType(101);
        link.Refresh({{0x1209, 0x000A, u"", 101, 0}});
    }
    ~World() {
        (void)store.CloseStore();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

int32_t Value(DataStore& store, int32_t profile, std::u16string_view key) {
    return store.Config(profile, key).value_or(0);
}

void CheckStore(DataStore& store) {
    for (int32_t p = 1; p <= 5; ++p) {
        for (auto key : ConfigKey::dpi_group_value) {
            const int32_t dpi = Value(store, p, key);
            if (dpi < kMouseDpiMin || dpi > kMouseDpiMax)
                std::abort();
        }
        const int32_t index = Value(store, p, ConfigKey::dpi_index);
        if (index < 0 || index > kMaxDpiIndex)
            std::abort();
        const int32_t light = Value(store, p, ConfigKey::light_mode);
        if (light < 0 || light > kMaxLightMode)
            std::abort();
    }
}

// What the reads may change: every setting of every profile and the
// bindings of the six profiles read from the mouse.
struct Snapshot {
    std::vector<std::u16string> config;
    std::vector<std::vector<ButtonBinding>> bindings;
};

Snapshot Take(DataStore& store) {
    Snapshot s;
    for (int32_t p = 1; p <= 5; ++p)
        for (const ConfigSetting& d : kConfigSettings) {
            std::u16string value;
            (void)store.ConfigText(p, d.key, value);
            s.config.push_back(std::move(value));
        }
    for (int32_t p = 1; p <= 6; ++p) {
        s.bindings.emplace_back();
        (void)store.ListBindings(p, s.bindings.back());
    }
    return s;
}

bool SameBinding(const ButtonBinding& a, const ButtonBinding& b) {
    return a.key_code == b.key_code && a.macro_type == b.macro_type &&
           a.macro_value == b.macro_value && a.macro_value2 == b.macro_value2 &&
           a.macro_desc == b.macro_desc;
}

// Puts back what changed from s to now (only that: a run changes little, and
// every write is a transaction).
void Restore(DataStore& store, const Snapshot& s, const Snapshot& now) {
    size_t i = 0;
    for (int32_t p = 1; p <= 5; ++p)
        for (const ConfigSetting& d : kConfigSettings) {
            if (now.config[i] != s.config[i])
                store.SetConfigText(p, d.key, s.config[i]);
            ++i;
        }
    for (int32_t p = 1; p <= 6; ++p) {
        const auto& was = s.bindings[static_cast<size_t>(p - 1)];
        const auto& is = now.bindings[static_cast<size_t>(p - 1)];
        if (std::equal(was.begin(), was.end(), is.begin(), is.end(), SameBinding))
            continue;
        (void)store.DeleteProfileBindings(p);
        for (const ButtonBinding& b : was)
            (void)store.SaveBinding(b);
    }
}

// Every value the short run changed has the same value in the filled run.
void CheckOnlyArrivedBytesCount(const Snapshot& before, const Snapshot& shortRun,
                                const Snapshot& filledRun) {
    for (size_t i = 0; i < before.config.size(); ++i)
        if (shortRun.config[i] != before.config[i] && filledRun.config[i] != shortRun.config[i])
            std::abort();
    for (size_t p = 0; p < before.bindings.size(); ++p)
        for (const ButtonBinding& b : shortRun.bindings[p]) {
            const auto same = [&b](const ButtonBinding& o) { return SameBinding(o, b); };
            const auto& was = before.bindings[p];
            const auto& filled = filledRun.bindings[p];
            if (std::none_of(was.begin(), was.end(), same) &&
                std::none_of(filled.begin(), filled.end(), same))
                std::abort();
        }
}

// The reads, then polls; each run's link and poll start afresh (the link
// remembers writes still awaiting their answers, the poll's last level
// decides what a notification stores).
void RunSession(World& w) {
    w.link.Refresh({{0x1209, 0x000A, u"", 101, 0}});
    StatusPoll poll{w.link, w.store, w.window, w.text, [](DeviceTask task) {
                        if (task != DeviceTask::SendDpiLevel)
                            std::abort();
                    }};
    (void)w.commands.DeviceRead();
    (void)w.commands.VersionCommand();
    (void)w.commands.VersionDisplay(false);
    for (int i = 0; i < 8; ++i) {
        w.clock.Advance(kPollIntervalMs);
        (void)poll.Poll();
    }
    std::array<uint8_t, 64> left{};
    size_t length = 0;
    while (w.link.TakeNotification(left, length)) {
    }
}

World& TheWorld() {
    static World* world = new World; // lives to the end of the process
    static const bool cleanup = [] {
        std::atexit([] { delete world; });
        return true;
    }();
    (void)cleanup;
    return *world;
}

} // namespace
} // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tq;
    if (size == 0)
        return 0;
    World& w = TheWorld();
    w.window.profile = 1 + data[0] % 5;
    const Snapshot before = Take(w.store);
    w.hid->Feed(data + 1, size - 1, true);
    RunSession(w);
    const Snapshot filled = Take(w.store);
    const std::vector<size_t> filledReads = w.hid->Taken();
    Restore(w.store, before, filled);
    w.hid->Feed(data + 1, size - 1, false);
    RunSession(w);
    CheckStore(w.store);
    // A short answer that counts as not answered makes the exchange read on,
    // and the runs part ways: then there is nothing to compare.
    if (w.hid->Taken() == filledReads)
        CheckOnlyArrivedBytesCount(before, Take(w.store), filled);
    return 0;
}
