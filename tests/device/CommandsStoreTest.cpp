// The device commands against a store that fails or is cut short: a profile
// the mouse does not have never reaches it, a read killed half way leaves
// each table whole, and the apply loads the steps of only the macros that fit.
#include "DeviceFixture.h"
#include "store/ChildProcess.h"
#include "store/StoreFixture.h"

#include "device/DeviceCommands.h"
#include "mouse/ButtonFunction.h"
#include "mouse/MacroModel.h"
#include "store/ConfigKeys.h"

#include <csignal>
#include <functional>
#include <map>
#include <sys/resource.h>

namespace tq::test {
namespace {

using Bytes = std::vector<uint8_t>;

class CommandsStoreTest : public DeviceTest {
protected:
    // Every request written so far, as code and profile slot (payload 1, 7).
    std::vector<std::pair<uint8_t, uint8_t>> CodesAndSlots() const {
        std::vector<std::pair<uint8_t, uint8_t>> out;
        for (const auto& r : Requests())
            out.emplace_back(r[1], r[7]);
        return out;
    }
};
TQ_FOR_EACH_ANSWER_HEADER(CommandsStoreTest);

// A store that could not be used leaves the window with profile 0; 0 - 1
// must not become slot FF, nor may the empty store's tables and macros
// replace the mouse's. Only the key-table reads (slots 0 to 5, their own
// numbering) still go out.
TEST_P(CommandsStoreTest, ProfilesOutsideOneToFiveNeverReachTheMouse) {
    struct Operation {
        const char* name;
        std::function<DeviceResult(DeviceCommands&)> run;
        std::vector<std::pair<uint8_t, uint8_t>> sent;
    };
    const std::vector<std::pair<uint8_t, uint8_t>> keyReads = {{0x08, 0}, {0x08, 1}, {0x08, 2},
                                                               {0x08, 3}, {0x08, 4}, {0x08, 5}};
    const Operation operations[] = {
        {"device read", [](DeviceCommands& c) { return c.DeviceRead(); }, keyReads},
        {"write all", [](DeviceCommands& c) { return c.WriteAll(); }, {}},
        {"macro upload", [](DeviceCommands& c) { return c.MacroUpload(); }, {}},
        {"light mode", [](DeviceCommands& c) { return c.WriteLightMode(); }, {}},
        {"DPI level", [](DeviceCommands& c) { return c.WriteDpiLevel(); }, {}},
        {"restore defaults", [](DeviceCommands& c) { return c.RestoreDefaults(); }, {}},
    };
    for (const int32_t profile : {0, -1, 6, 256}) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + ", profile " + std::to_string(profile));
            window.profile = profile;
            DeviceCommands commands(link, store, window);
            mouse->ClearIoLog();
            const DeviceResult result = operation.run(commands);
            EXPECT_EQ(CodesAndSlots(), operation.sent);
            EXPECT_GT(result.unanswered, 0) << "counted as done";
        }
    }
    window.profile = 5; // the last slot the mouse has still goes out
    DeviceCommands commands(link, store, window);
    mouse->ClearIoLog();
    EXPECT_EQ(commands.WriteDpiLevel().unanswered, 0);
    EXPECT_EQ(CodesAndSlots(), (std::vector<std::pair<uint8_t, uint8_t>>{{0x22, 4}}));
}

// Per profile its assignments, and profile 1's settings: what a read writes.
std::map<std::string, Rows> Tables(const std::string& path) {
    std::map<std::string, Rows> tables;
    for (int profile = 1; profile <= 6; ++profile)
        tables["keys " + std::to_string(profile)] =
            Query(path, "SELECT key_code, macro_type, macro_value, macro_value2, macro_value3, "
                        "macro_desc FROM t_key_macro_data WHERE profile = " +
                            std::to_string(profile) + " ORDER BY key_code");
    tables["settings"] =
        Query(path, "SELECT key, value FROM t_configdata WHERE profile = 1 ORDER BY config_id");
    return tables;
}

void CopyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// The device read stores the six key tables and the settings block in one
// transaction: killed at any write (the file-size limit kills the process
// at the write past it), the store is the old one or the new one, never
// some tables new and the rest old.
TEST_P(CommandsStoreTest, ReadKilledAtAnyWriteLeavesTheStoreOldOrNew) {
    for (int32_t profile = 1; profile <= 6; ++profile) {
        for (int32_t key = 1; key <= 8; ++key) {
            ButtonBinding b;
            b.profile = profile;
            b.key_code = key;
            b.macro_type = FunctionType::Emoji;
            b.macro_value = 100 + key;
            b.macro_desc = u"old";
            ASSERT_NE(store.SaveBinding(b), 0);
        }
    }
    for (const ConfigSetting& row : kConfigSettings)
        ASSERT_TRUE(store.SetConfigText(1, row.key, u"999"));
    for (size_t slot = 0; slot < SimulatedMouse::kProfiles; ++slot) {
        auto table = SimulatedMouse::DefaultKeyTable();
        for (size_t s = 0; s < 9; ++s) {
            table[4 * s] = 0x50; // emoji
            table[4 * s + 1] = static_cast<uint8_t>(1 + 9 * slot + s);
            table[4 * s + 2] = table[4 * s + 3] = 0;
        }
        mouse->SetKeyTable(slot, table);
    }
    const std::string path = store.DatabasePath();
    ASSERT_TRUE(store.CloseStore());
    const std::map<std::string, Rows> before = Tables(path);

    TempDataFolder referenceFolder;
    DataStore reference;
    CopyFile(path, ToUtf8(referenceFolder.Folder()) + "db/tq2280vx_data_kvp.db");
    ASSERT_TRUE(reference.OpenStore(referenceFolder.Folder(), u"tq2280vx"));
    (void)DeviceCommands(link, reference, window).DeviceRead();
    const std::map<std::string, Rows> after = Tables(reference.DatabasePath());
    for (const auto& [name, rows] : after)
        ASSERT_NE(rows, before.at(name)) << name << ": the read must change every table";

    int killed = 0;
    int mixed = 0;
    for (rlim_t limit = 0; limit <= 512 * 1024; limit += 4096) {
        SCOPED_TRACE(std::to_string(limit) + " bytes");
        TempDataFolder runFolder;
        const std::string runFile = ToUtf8(runFolder.Folder()) + "db/tq2280vx_data_kvp.db";
        CopyFile(path, runFile);
        const ChildEnd end = RunChild([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit size{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                return 90;
            DataStore childStore;
            if (!childStore.OpenStore(runFolder.Folder(), u"tq2280vx"))
                return 0; // killed before the read could begin
            (void)DeviceCommands(link, childStore, window).DeviceRead();
            return 0;
        });
        killed += end.exited ? 0 : 1;
        int newTables = 0;
        for (const auto& [name, rows] : Tables(runFile)) {
            const bool old = rows == before.at(name);
            newTables += old ? 0 : 1;
            EXPECT_TRUE(old || rows == after.at(name)) << name << " is half written";
        }
        mixed += newTables > 0 && newTables < static_cast<int>(after.size()) ? 1 : 0;
        if (end.exited && newTables == static_cast<int>(after.size()))
            break; // the whole read fitted
    }
    EXPECT_GT(killed, 0);
    EXPECT_EQ(mixed, 0);
}

// The image from the steps of the first 32 macros only, loaded in one query,
// is the one loading each macro's steps gives, whatever order the steps
// were stored in and with equal record indexes among them.
TEST_P(CommandsStoreTest, ApplyLoadsTheStepsOfTheMacrosThatFitInStoreOrder) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(store.AddMacro(Format(u"m%d", i)));
    for (int round = 3; round >= 0; --round) {
        for (size_t i = ids.size(); i-- > 0;) {
            MacroEvent e;
            e.macro_id = ids[i];
            e.type = round % 2 == 0 ? MacroStep::KeyDown : MacroStep::KeyUp;
            e.value = 65 + static_cast<int32_t>(i % 20);
            e.record_index = round == 2 ? 1 : round; // two steps at index 1
            ASSERT_NE(store.AddMacroEvent(e), 0);
        }
    }
    std::vector<std::vector<MacroEvent>> steps(ids.size());
    std::vector<MacroImageInput> inputs;
    for (size_t i = 0; i < ids.size(); ++i) {
        (void)store.ListMacroEvents(ids[i], steps[i]);
        inputs.push_back({ids[i], steps[i]});
    }
    MacroImage expected;
    expected.Build(inputs);

    DeviceCommands commands(link, store, window);
    const DeviceResult upload = commands.MacroUpload();
    EXPECT_EQ(upload.macrosLeftOut, std::vector<int32_t>(ids.begin() + 32, ids.end()));
    const auto image = mouse->MacroImage();
    ASSERT_GE(image.size(), expected.Length());
    EXPECT_EQ(Bytes(image.begin(), image.begin() + static_cast<long>(expected.Length())),
              Bytes(expected.Bytes().begin(),
                    expected.Bytes().begin() + static_cast<long>(expected.Length())));
}

} // namespace
} // namespace tq::test
