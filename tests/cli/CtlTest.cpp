// tq2280vxctl against the simulated mouse, in virtual time, with a real
// store in a private home. What reaches the mouse is read from the requests
// it received.
#include "buttons/ButtonFunction.h"
#include "cli/CtlSession.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"
#include "store/StoreFixture.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace tq {
namespace {

class CtlTest : public test::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        mouse->Plug(SimInterface::Wired);
    }

    CtlRunResult Run(const std::vector<std::string>& args) {
        CtlEnvironment environment;
        environment.hid = mouse;
        environment.clock = &clock;
        return RunCtl(ParseCtlArguments(args), environment);
    }

    // The last request with this command code, as the mouse received it
    // (report identifier first, so payload byte n is element n + 1).
    std::vector<uint8_t> LastRequest(uint8_t code) const {
        std::vector<uint8_t> found;
        for (const SimIoEvent& e : mouse->IoLog())
            if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65 && e.bytes[2] == code)
                found = e.bytes;
        return found;
    }

    std::u16string Stored(std::u16string_view key, int32_t profile = 1) {
        DataStore store;
        EXPECT_TRUE(store.OpenStore(DataFolder(), u"TQ2280VX"));
        std::u16string value;
        (void)store.GetConfig(profile, key, value);
        return value;
    }

    TestClock clock;
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
};

TEST_F(CtlTest, SetThenApplyPutsTheValueOnTheWire) {
    const CtlRunResult run =
        Run({"set", "dpi_group0_value", "1600", "set", "report_rate", "3", "apply"});
    ASSERT_EQ(run.exitCode, kCtlDone) << run.err;
    const std::vector<uint8_t> settings = LastRequest(0x0F);
    ASSERT_EQ(settings.size(), 65u);
    EXPECT_EQ(settings[1], 0x55);
    EXPECT_EQ(settings[11], 3);                        // payload 10: report rate
    EXPECT_EQ(settings[14] | settings[15] << 8, 1600); // payload 13-14: level 1, little endian
    EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"1600");
}

TEST_F(CtlTest, ReadStoresWhatTheMouseHolds) {
    SimulatedMouse::SettingsBlock block = SimulatedMouse::FactorySettings();
    block[4] = 4; // the active level, counted from 1
    mouse->SetSettings(0, block);
    const CtlRunResult run = Run({"read"});
    ASSERT_EQ(run.exitCode, kCtlDone) << run.err;
    EXPECT_EQ(Stored(ConfigKey::dpi_index), u"3");
}

// A store that refuses a write half way (a trigger stands in for a full
// disk) fails the command with the store's reason, and the store holds what
// it held: restore sends nothing, read keeps every old value, the profile
// switch keeps the old profile active.
TEST_F(CtlTest, StoreFailuresFailReadAndRestoreWhole) {
    struct Case {
        std::vector<std::string> command;
        const char* refused; // the table and rows the trigger refuses
    };
    const Case cases[] = {
        {{"restore"}, "UPDATE ON t_configdata WHEN NEW.key = 'sleep_light'"},
        {{"read"}, "INSERT ON t_key_macro_data"},
        {{"read"}, "UPDATE ON t_configdata WHEN NEW.key = 'e-sports_flag'"},
        {{"profile", "3"}, "UPDATE ON t_profile_data WHEN NEW.status = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0] + ", " + c.refused);
        std::filesystem::remove_all(DataFolder());
        ASSERT_EQ(Run({"set", "dpi_group0_value", "1600", "set", "sleep_light", "5"}).exitCode,
                  kCtlDone);
        std::string path;
        {
            DataStore store;
            ASSERT_TRUE(store.OpenStore(DataFolder(), u"TQ2280VX"));
            path = store.DatabasePath();
        }
        test::Exec(path, std::string("CREATE TRIGGER refuse BEFORE ") + c.refused +
                             " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        mouse->ClearIoLog();
        const CtlRunResult run = Run(c.command);
        EXPECT_EQ(run.exitCode, kCtlIncomplete);
        EXPECT_NE(run.err.find("disk full"), std::string::npos) << run.err;
        EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"1600");
        EXPECT_EQ(Stored(ConfigKey::sleep_light), u"5");
        EXPECT_EQ(test::Scalar(path, "SELECT count(*) FROM t_key_macro_data"), "0");
        EXPECT_EQ(test::Scalar(path, "SELECT group_concat(profile) FROM t_profile_data "
                                     "WHERE status = 1"),
                  "1");
        EXPECT_TRUE(LastRequest(0x0F).empty()); // nothing the store did not take
        EXPECT_TRUE(LastRequest(0x09).empty());
    }
}

TEST_F(CtlTest, RefusedCommandsChangeNothing) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"set", "dpi_group0_value", "99999"}, kCtlUsage},
        {{"set", "dpi_group0_value", "1250"}, kCtlUsage},
        {{"set", "dpi_group0_value", "12a"}, kCtlUsage},
        {{"set", "sleep_light", "7"}, kCtlUsage},
        {{"set", "sensor_flag", "2"}, kCtlUsage},
        {{"set", "dpi_count", "3"}, kCtlUsage},
        {{"set", "nonsense", "1"}, kCtlUsage},
        {{"set", "dpi_group0_value"}, kCtlUsage},
        {{"profile", "6"}, kCtlUsage},
        {{"show", "--profile", "0"}, kCtlUsage},
        {{"--bogus", "show"}, kCtlUsage},
        {{"frobnicate"}, kCtlUsage},
        {{}, kCtlUsage},
    };
    ASSERT_EQ(Run({"show"}).exitCode, kCtlDone); // creates the store
    for (const auto& c : cases) {
        const CtlRunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << testing::PrintToString(c.args);
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"800");
    }
    EXPECT_TRUE(mouse->IoLog().empty() || LastRequest(0x0F).empty());
}

TEST_F(CtlTest, ExitCodesTellWhatHappened) {
    // 1: the mouse stops answering halfway.
    mouse->DropNextRequests(1000);
    CtlRunResult run = Run({"apply"});
    EXPECT_EQ(run.exitCode, kCtlIncomplete) << run.err;
    EXPECT_NE(run.err.find("unanswered"), std::string::npos) << run.err;

    // 3: no mouse.
    mouse->Unplug(SimInterface::Wired);
    run = Run({"info"});
    EXPECT_EQ(run.exitCode, kCtlNoMouse) << run.err;

    // 4: the window holds the instance lock.
    mouse->Plug(SimInterface::Wired);
    SingleInstance window;
    ASSERT_EQ(window.Acquire(), SingleInstance::Role::Primary);
    run = Run({"show"});
    EXPECT_EQ(run.exitCode, kCtlWindowRunning);
    EXPECT_NE(run.err.find("window"), std::string::npos) << run.err;
}

// A button bound to a deleted macro goes out with its default function; the
// tool says which, and counts the apply as not whole.
TEST_F(CtlTest, ApplyNamesButtonsWhoseMacroIsGone) {
    ASSERT_EQ(Run({"show"}).exitCode, kCtlDone); // makes the store
    {
        DataStore store;
        ASSERT_TRUE(store.OpenStore(DataFolder(), u"TQ2280VX"));
        const int32_t gone = store.AddMacro(u"gone");
        ButtonBinding binding;
        binding.profile = 1;
        binding.key_code = 4;
        binding.macro_type = FunctionType::Macro;
        binding.macro_value = gone;
        binding.macro_desc = u"gone";
        (void)store.SaveBinding(binding);
        ASSERT_TRUE(store.DeleteMacro(gone));
    }
    const CtlRunResult run = Run({"apply"});
    EXPECT_EQ(run.exitCode, kCtlIncomplete);
    EXPECT_NE(run.out.find("buttonsDefaulted: 1: 4"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("default function"), std::string::npos) << run.err;
}

// An export onto a FIFO is refused with the reason; the FIFO stays.
TEST_F(CtlTest, ExportRefusesWhatIsNoRegularFile) {
    const std::string fifo = root_ + "/p.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CtlRunResult run = Run({"export-profile", fifo});
    EXPECT_EQ(run.exitCode, kCtlUsage);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(CtlTest, FilesTravelBetweenProfilesAndMacros) {
    const std::string profileFile = root_ + "/p.xml";
    ASSERT_EQ(Run({"set", "dpi_group0_value", "1600", "export-profile", profileFile,
                   "import-profile", profileFile, "--profile", "3"})
                  .exitCode,
              kCtlDone);
    EXPECT_EQ(Stored(ConfigKey::dpi_group0_value, 3), u"1600");

    const std::string macroFile = root_ + "/m.xml";
    {
        std::ofstream out(macroFile);
        out << "<macro><macroinfo macro_name=\"fire\" macro_type=\"0\" play_times=\"1\" "
               "delay_type=\"0\" delay_time=\"0\"/><macroitems>"
               "<item desc=\"A\" index=\"1\" type=\"1\" value=\"4\" timestamp=\"0\"/>"
               "</macroitems></macro>";
    }
    const CtlRunResult imported = Run({"--json", "import-macro", macroFile});
    ASSERT_EQ(imported.exitCode, kCtlDone) << imported.err;
    const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(imported.out))
                                   .object()["result"]
                                   .toObject();
    const std::string id = std::to_string(result["macro"].toInt());
    EXPECT_EQ(result["name"].toString(), "fire");

    const std::string folder = root_ + "/macros";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(Run({"export-macro", id, folder}).exitCode, kCtlDone);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // Refusals: the wrong kind of file, a macro that does not exist.
    EXPECT_EQ(Run({"import-profile", macroFile}).exitCode, kCtlUsage);
    EXPECT_EQ(Run({"export-macro", "999", folder}).exitCode, kCtlUsage);
    EXPECT_EQ(Stored(ConfigKey::dpi_group0_value, 1), u"1600");
}

TEST_F(CtlTest, BluetoothIsListedButNotConfigured) {
    mouse->Unplug(SimInterface::Wired);
    mouse->Plug(SimInterface::Bluetooth);
    EXPECT_EQ(Run({"list", "info"}).exitCode, kCtlDone);
    EXPECT_EQ(Run({"apply"}).exitCode, kCtlNoMouse);
}

TEST_F(CtlTest, JsonGivesOneObjectPerCommand) {
    const CtlRunResult run = Run({"--json", "info", "profile", "3", "show", "list"});
    ASSERT_EQ(run.exitCode, kCtlDone) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> commands;
    for (std::string line; std::getline(lines, line);) {
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        ASSERT_TRUE(document.isObject()) << line;
        commands.push_back(document.object()["command"].toString().toStdString());
        const QJsonObject result = document.object()["result"].toObject();
        if (commands.back() == "show") {
            EXPECT_EQ(result["profile"].toInt(), 3);
        } else if (commands.back() == "info") {
            EXPECT_EQ(result["battery"].toInt(), 80);
        }
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"info", "profile", "show", "list"}));
}

} // namespace
} // namespace tq
