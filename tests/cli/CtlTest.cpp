// tq2280vxctl against the simulated mouse, in virtual time, with a real
// store in a private home. What reaches the mouse is read from the HID trace
// the tool writes with --trace.
#include "cli/CtlSession.h"
#include "cli/CtlValue.h"
#include "device/sim/SimulatedMouse.h"
#include "mouse/ButtonFunction.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"
#include "store/SQLiteDB.h"
#include "store/StoreFixture.h"
#include "support/FileMode.h"
#include "support/TempHome.h"
#include "support/TestClock.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {
namespace {

using Bytes = std::vector<uint8_t>;

// The reports written to the mouse, from a trace file: "<ms> W <result>
// <hex bytes>", report identifier first.
std::vector<Bytes> WrittenReports(const std::string& trace) {
    std::vector<Bytes> reports;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string ms, direction, result;
        words >> ms >> direction >> result;
        if (direction != "W")
            continue;
        Bytes bytes;
        for (std::string hex; words >> hex;)
            bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
        reports.push_back(std::move(bytes));
    }
    return reports;
}

// The last request with this command code (report byte 2) and, for the key
// tables, this profile slot (report byte 8).
Bytes LastRequest(const std::vector<Bytes>& reports, uint8_t code, int slot = -1) {
    Bytes found;
    for (const Bytes& report : reports)
        if (report.size() == 65 && report[1] == 0x55 && report[2] == code &&
            (slot < 0 || report[8] == slot))
            found = report;
    return found;
}

bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

QJsonObject JsonResult(const std::string& line) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object()["result"].toObject();
}

class CtlTest : public test::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        mouse->Plug(SimInterface::Wired);
        trace = root_ + "/trace.txt";
    }

    CtlRunResult Run(const std::vector<std::string>& args) {
        CtlEnvironment environment;
        environment.hid = mouse;
        environment.clock = &clock;
        return RunCtl(ParseCtlArguments(args), environment);
    }
    // The command line with the trace, then what went out.
    std::vector<Bytes> Traced(std::vector<std::string> args) {
        std::filesystem::remove(trace);
        args.insert(args.begin(), {"--trace", trace});
        const CtlRunResult run = Run(args);
        EXPECT_EQ(run.exitCode, kCtlDone) << run.err;
        return WrittenReports(trace);
    }

    std::u16string Stored(std::u16string_view key, int32_t profile = 1) {
        DataStore store;
        EXPECT_TRUE(store.OpenStore(DataFolder(), u"TQ2280VX"));
        std::u16string value;
        (void)store.ConfigText(profile, key, value);
        return value;
    }
    std::optional<ButtonBinding> StoredBinding(int32_t keyCode, int32_t profile = 1) {
        DataStore store;
        EXPECT_TRUE(store.OpenStore(DataFolder(), u"TQ2280VX"));
        ButtonBinding binding;
        if (!store.GetBinding(profile, keyCode, binding))
            return std::nullopt;
        return binding;
    }

    // A macro file of one step, in the test's folder.
    std::string MacroFile(const std::string& name) {
        const std::string file = root_ + "/" + name + ".macro.xml";
        WriteFile(file, "<macro><macroinfo macro_name=\"" + name +
                            "\" macro_type=\"0\" play_times=\"1\" delay_type=\"0\" "
                            "delay_time=\"0\"/><macroitems><item desc=\"A\" index=\"1\" "
                            "type=\"1\" value=\"4\" timestamp=\"0\"/></macroitems></macro>");
        return file;
    }

    TestClock clock;
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    std::string trace;
};

// The user's words and the store's keys land on the same row, and apply
// sends what the row holds.
TEST_F(CtlTest, SettingsInTheUsersTermsAreStoredAsTheStoreKeysAre) {
    const struct {
        std::vector<std::string> args;
        std::u16string_view key;
        std::u16string_view stored;
    } cases[] = {
        {{"report-rate", "500Hz"}, ConfigKey::report_rate, u"3"},
        {{"report-rate", "125"}, ConfigKey::report_rate, u"1"},
        {{"report_rate", "2"}, ConfigKey::report_rate, u"2"},
        {{"lift-off", "2mm"}, ConfigKey::liftoff_height, u"2"},
        {{"lift-off", "1.0mm"}, ConfigKey::liftoff_height, u"1"},
        {{"sensor", "motion-sync,angle-snapping"}, ConfigKey::sensor_flag, u"12"},
        {{"sensor", "none"}, ConfigKey::sensor_flag, u"0"},
        {{"sensor_flag", "53"}, ConfigKey::sensor_flag, u"53"}, // the store's own default
        {{"dpi", "1", "1600"}, ConfigKey::dpi_group0_value, u"1600"},
        {{"dpi", "6", "12800dpi"}, ConfigKey::dpi_group5_value, u"12800"},
        {{"dpi-colour", "2", "#ff8000"}, ConfigKey::dpi_group1_rgb, u"33023"}, // red low
        {{"dpi-colour", "3", "00FF00"}, ConfigKey::dpi_group2_rgb, u"65280"},
        {{"dpi-level", "3"}, ConfigKey::dpi_index, u"2"},
        {{"light-mode", "breathing"}, ConfigKey::light_mode, u"2"},
        {{"light-sleep", "1h"}, ConfigKey::sleep_light, u"60"},
        {{"light-sleep", "5min"}, ConfigKey::sleep_light, u"5"},
        {{"e-sports", "performance"}, ConfigKey::esports_flag, u"2"},
        {{"left-button-lock", "off"}, ConfigKey::leftbtn_lock, u"0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CtlRunResult run = Run(args);
        EXPECT_EQ(run.exitCode, kCtlDone) << testing::PrintToString(c.args) << run.err;
        EXPECT_EQ(Stored(c.key), c.stored) << testing::PrintToString(c.args);
    }
    const std::vector<Bytes> sent = Traced({"set", "report-rate", "500Hz", "apply"});
    const Bytes settings = LastRequest(sent, 0x0F);
    ASSERT_EQ(settings.size(), 65u);
    EXPECT_EQ(settings[11], 3);                        // payload 10: the rate code
    EXPECT_EQ(settings[14] | settings[15] << 8, 1600); // payload 13-14: level 1
    EXPECT_EQ(Bytes(settings.begin() + 29, settings.begin() + 32),
              (Bytes{0xFF, 0x80, 0x00})); // payload 28-30: level 2's red, green, blue
}

TEST_F(CtlTest, ShowAndGetSpeakTheUsersTermsAndJsonKeepsTheKeys) {
    ASSERT_EQ(Run({"set", "report-rate", "500Hz", "bind", "8", "media", "mute"}).exitCode,
              kCtlDone);
    const CtlRunResult shown = Run({"show"});
    ASSERT_EQ(shown.exitCode, kCtlDone) << shown.err;
    for (const char* line :
         {"  report-rate: 500Hz\n", "  dpi 2: 1200\n", "  dpi-colour 1: #ff0000\n",
          "  sensor: motion-sync,ripple-control\n", "  1: left-click (Left click)\n",
          "  6: scroll-up (Scroll up)\n", "  8: media mute (Mute)\n"})
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;

    const QJsonObject result = JsonResult(Run({"--json", "show"}).out);
    const QJsonObject settings = result["settings"].toObject();
    EXPECT_TRUE(settings["report_rate"].isDouble());
    EXPECT_EQ(settings["report_rate"].toInt(), 3);
    EXPECT_EQ(settings["version"].toString(), "1.0.1");
    const QJsonArray buttons = result["buttons"].toArray();
    ASSERT_EQ(buttons.size(), 8);
    EXPECT_EQ(buttons[7].toObject()["button"].toInt(), 8);
    EXPECT_EQ(buttons[7].toObject()["keyCode"].toInt(), 6); // the window's 8 is key 6
    EXPECT_EQ(buttons[7].toObject()["type"].toInt(), FunctionType::Multimedia);
    EXPECT_EQ(buttons[5].toObject()["keyCode"].toInt(), 7);

    const struct {
        std::vector<std::string> args;
        std::string out;
    } gets[] = {
        {{"get", "report-rate"}, "500Hz\n"}, {{"get", "report_rate"}, "3\n"},
        {{"get", "dpi", "2"}, "1200\n"},     {{"get", "dpi-colour", "5"}, "#ffff00\n"},
        {{"get", "version"}, "1.0.1\n"},     {{"get", "light-mode", "--profile", "2"}, "steady\n"},
    };
    for (const auto& c : gets)
        EXPECT_EQ(Run(c.args).out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(JsonResult(Run({"--json", "get", "lift-off"}).out)["liftoff_height"].toInt(), 1);
}

// JSON keys are lower case with underscores; the keys of the last release
// stay beside them. Colours come as "#rrggbb" too, and "default" says
// whether a button does its own function, with a stored row or without.
TEST_F(CtlTest, JsonKeysHaveOneStyleAndMeanOneThing) {
    ASSERT_EQ(Run({"read"}).exitCode, kCtlDone); // stores the mouse's rows for every button
    ASSERT_EQ(Run({"bind", "5", "disabled"}).exitCode, kCtlDone);
    const QJsonObject shown = JsonResult(Run({"--json", "show"}).out);
    const QJsonObject settings = shown["settings"].toObject();
    for (const QString& key : settings.keys()) {
        const bool kept = key == "e-sports_flag"; // the old name, for one release
        EXPECT_TRUE(kept || QRegularExpression("^[a-z0-9_]+$").match(key).hasMatch())
            << key.toStdString();
    }
    EXPECT_EQ(settings["esports_flag"], settings["e-sports_flag"]);
    EXPECT_EQ(settings["dpi_group0_rgb"].toInt(), 0x0000FF); // red in the low byte
    EXPECT_EQ(settings["dpi_group0_colour"].toString(), "#ff0000");
    const QJsonArray buttons = shown["buttons"].toArray();
    for (const QJsonValue& button : buttons) {
        const QJsonObject entry = button.toObject();
        EXPECT_EQ(entry["key_code"], entry["keyCode"]);
        EXPECT_EQ(entry["default"].toBool(), entry["button"].toInt() != 5)
            << entry["button"].toInt();
    }
    EXPECT_EQ(JsonResult(Run({"--json", "get", "dpi-colour", "1"}).out)["dpi_group0_colour"],
              "#ff0000");
    // The key as the JSON names it is taken where the store's is.
    EXPECT_EQ(FromUtf8(Run({"get", "esports_flag"}).out), Stored(ConfigKey::esports_flag) + u"\n");
    const QJsonObject applied = JsonResult(Run({"--json", "apply"}).out);
    EXPECT_EQ(applied["macros_left_out"].toInt(), 0);
    EXPECT_TRUE(applied.contains("macrosLeftOut"));
}

// Each bind stores what the key page or its dialog stores for the choice,
// and apply sends the mouse's own button code for it (the literal bytes
// below, read back from the trace).
TEST_F(CtlTest, BindStoresAndSendsWhatTheKeyPageWould) {
    const std::string macroFile = root_ + "/m.xml";
    WriteFile(macroFile, "<macro><macroinfo macro_name=\"fire\" macro_type=\"0\" play_times=\"1\" "
                         "delay_type=\"0\" delay_time=\"0\"/><macroitems>"
                         "<item desc=\"A\" index=\"1\" type=\"1\" value=\"4\" timestamp=\"0\"/>"
                         "</macroitems></macro>");
    ASSERT_EQ(Run({"import-macro", macroFile}).exitCode, kCtlDone);
    const struct {
        std::vector<std::string> bind;
        int32_t keyCode;
        int slot; // in the key table
        Bytes code;
        int32_t type, value, value2;
        std::u16string desc;
    } cases[] = {
        {{"4", "key", "ctrl+shift+f5"},
         4,
         4,
         {0x10, 0x03, 0x3E, 0x00},
         22,
         0x3E,
         3,
         u"Shift+ Ctrl + F5"},
        {{"4", "key", "Alt+Page-Up"},
         4,
         4,
         {0x10, 0x04, 0x4B, 0x00},
         22,
         0x4B,
         4,
         u"Alt + Page Up"},
        {{"5", "key", "shift"}, 5, 3, {0x10, 0x02, 0x00, 0x00}, 22, 0, 2, u"Shift"},
        {{"5", "media", "volume-up"}, 5, 3, {0x30, 0xE9, 0x00, 0x00}, 25, 6, 0, u"175"},
        {{"6", "shortcut", "copy"}, 7, 6, {0x10, 0x01, 0x06, 0x00}, 26, 11, 0, u"31"},
        {{"7", "emoji", "12"}, 8, 7, {0x50, 0x0C, 0x00, 0x00}, 27, 12, 0, u""},
        {{"8", "disabled"}, 6, 5, {0x00, 0x00, 0x00, 0x00}, 24, 1, 0, u"162"},
        {{"2", "dpi-up"}, 2, 1, {0xF0, 0x01, 0x01, 0x00}, 15, 1, 0, u"150"},
        {{"3", "macro", "fire"}, 3, 2, {0x70, 0x00, 0x01, 0x00}, 23, 1, 0, u"fire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bind));
        std::vector<std::string> args = {"bind"};
        args.insert(args.end(), c.bind.begin(), c.bind.end());
        args.push_back("apply");
        const Bytes table = LastRequest(Traced(args), 0x09, 0);
        ASSERT_EQ(table.size(), 65u);
        EXPECT_EQ(Bytes(table.begin() + 9 + 4 * c.slot, table.begin() + 13 + 4 * c.slot), c.code);
        const std::optional<ButtonBinding> stored = StoredBinding(c.keyCode);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->macro_type, c.type);
        EXPECT_EQ(stored->macro_value, c.value);
        EXPECT_EQ(stored->macro_value2, c.value2);
        if (!c.desc.empty()) {
            EXPECT_EQ(stored->macro_desc, c.desc);
        }
    }
    // default and unbind give the button back its own function.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"bind", "4", "default", "apply"},
          std::vector<std::string>{"unbind", "4", "apply"}}) {
        ASSERT_EQ(Run({"bind", "4", "key", "a"}).exitCode, kCtlDone);
        const Bytes table = LastRequest(Traced(args), 0x09, 0);
        EXPECT_EQ(Bytes(table.begin() + 25, table.begin() + 29), (Bytes{0x20, 0x10, 0x00, 0x00}));
        EXPECT_FALSE(StoredBinding(4).has_value());
    }
    // --profile names another profile's table.
    const Bytes third =
        LastRequest(Traced({"bind", "5", "backward", "--profile", "3", "apply"}), 0x09, 2);
    EXPECT_EQ(Bytes(third.begin() + 21, third.begin() + 25), (Bytes{0x20, 0x08, 0x00, 0x00}));
    EXPECT_EQ(StoredBinding(5, 3)->macro_desc, u"125");
}

// A store that refuses the new row keeps the old one: bind says so.
TEST_F(CtlTest, ABindTheStoreRefusesKeepsTheOldFunction) {
    ASSERT_EQ(Run({"bind", "4", "dpi-up"}).exitCode, kCtlDone);
    {
        SQLiteDB db;
        ASSERT_TRUE(db.Open(DatabaseFolder() + "TQ2280VX_data_kvp.db", SQLITE_OPEN_READWRITE));
        ASSERT_EQ(db.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_key_macro_data BEGIN "
                             "SELECT RAISE(ABORT, 'disk full'); END"),
                  SQLITE_OK);
    }
    const CtlRunResult run = Run({"bind", "4", "key", "a"});
    EXPECT_EQ(run.exitCode, kCtlIncomplete);
    EXPECT_NE(run.err.find("disk full"), std::string::npos) << run.err;
    ASSERT_TRUE(StoredBinding(4).has_value());
    EXPECT_EQ(StoredBinding(4)->macro_type, FunctionType::DpiUp);
}

// The whole line is checked before the first command: a mistake anywhere
// changes nothing and sends nothing.
TEST_F(CtlTest, AMistakeAnywhereChangesNothing) {
    const std::vector<std::string> lines[] = {
        {"set", "dpi_group0_value", "1700", "set", "dpi_group0_value", "5", "apply"},
        {"set", "dpi_group0_value", "1700", "set", "report-rate", "300Hz"},
        {"set", "dpi_group0_value", "1700", "bind", "9", "forward"},
        {"set", "dpi_group0_value", "1700", "bind", "6", "macro", "nothing"},
        {"set", "dpi_group0_value", "1700", "bind", "1", "forward"}, // the left button is locked
        {"set", "dpi_group0_value", "1700", "export-macro", "99", root_},
        {"set", "dpi_group0_value", "1700", "profile", "6"},
        {"set", "dpi_group0_value", "1700", "set", "dpi", "1"},
        {"set", "dpi_group0_value", "99999"},
        {"set", "dpi_group0_value", "1250"},
        {"set", "dpi_group0_value", "12a"},
        {"set", "sleep_light", "7"},
        {"set", "sensor_flag", "2"},
        {"set", "dpi_count", "3"},
        {"set", "nonsense", "1"},
        {"set", "lift-off", "3mm"},
        {"set", "sensor", "motion-sync,warp"},
        {"set", "dpi", "7", "1600"},
        {"set", "dpi-colour", "1", "#ff80"},
        {"set", "light-mode", "disco"},
        {"get", "dpi"},
        {"bind", "4", "teleport"},
        {"bind", "4", "key", "ctrl+nosuch"},
        {"bind", "4", "media", "loud"},
        {"bind", "4", "emoji", "110"},
        {"bind", "4", "forward", "now"},
        {"unbind", "0"},
        {"show", "--profile", "0"},
        {"--bogus", "show"},
        {"frobnicate"},
        {"help", "frobnicate"},
        {},
    };
    ASSERT_EQ(Run({"show"}).exitCode, kCtlDone); // makes the store
    for (const auto& args : lines) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::filesystem::remove(trace);
        std::vector<std::string> traced = {"--trace", trace};
        traced.insert(traced.end(), args.begin(), args.end());
        const CtlRunResult run = Run(traced);
        EXPECT_EQ(run.exitCode, kCtlUsage);
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"800");
        EXPECT_TRUE(WrittenReports(trace).empty());
    }
    // What earlier commands of the line change counts: the lock taken off
    // first lets the left button be bound.
    EXPECT_EQ(Run({"set", "left-button-lock", "off", "bind", "1", "forward"}).exitCode, kCtlDone);
    EXPECT_EQ(StoredBinding(1)->macro_type, FunctionType::Forward);
}

// As the tools people know: a typo names the nearest word, every usage
// error names the help to read, options take --opt=value, "-" is the
// standard output and input, and values are echoed as show prints them.
TEST_F(CtlTest, TheCommandLineFollowsTheUsualConventions) {
    const struct {
        std::vector<std::string> line;
        std::string err;
    } mistakes[] = {
        {{"shwo"}, "unknown command shwo (did you mean show?); see tq2280vxctl --help"},
        {{"--jsn", "show"}, "unknown option --jsn (did you mean --json?); see tq2280vxctl --help"},
        {{"set", "repot-rate", "500Hz"},
         "set: no setting named repot-rate (did you mean report-rate?); see tq2280vxctl help set"},
        {{"get", "lift-of"},
         "get: no setting named lift-of (did you mean lift-off?); see tq2280vxctl help get"},
        {{"bind", "4", "forwrd"},
         "bind: no function named forwrd (did you mean forward?); see tq2280vxctl help bind"},
        {{"help", "bnid"}, "no command named bnid (did you mean bind?); see tq2280vxctl --help"},
        {{"frobnicate"}, "unknown command frobnicate; see tq2280vxctl --help"},
        {{"set", "dpi", "1"}, "set needs a value for dpi; see tq2280vxctl help set"},
        {{"show", "--profile=9"},
         "--profile takes a profile number from 1 to 5; see tq2280vxctl --help"},
        {{}, "no command given; see tq2280vxctl --help"},
    };
    for (const auto& c : mistakes) {
        const CtlRunResult run = Run(c.line);
        EXPECT_EQ(run.exitCode, kCtlUsage) << testing::PrintToString(c.line);
        EXPECT_EQ(run.err, "tq2280vxctl: " + c.err + "\n") << testing::PrintToString(c.line);
    }

    const CtlRunResult set = Run({"set", "dpi", "01", "1600", "set", "dpi-color", "2", "FF8000",
                                  "set", "report-rate", "500", "--profile=2"});
    EXPECT_EQ(set.exitCode, kCtlDone) << set.err;
    for (const char* line : {"dpi 1: 1600\n", "dpi-colour 2: #ff8000\n", "report-rate: 500Hz\n"})
        EXPECT_NE(set.out.find(line), std::string::npos) << line << set.out;
    EXPECT_EQ(Stored(ConfigKey::report_rate, 2), u"3");

    // export-profile - prints the document; import-profile - reads one.
    const CtlRunResult exported = Run({"export-profile", "-", "--profile=2"});
    ASSERT_EQ(exported.exitCode, kCtlDone) << exported.err;
    EXPECT_EQ(exported.out.rfind("<?xml", 0), 0u) << exported.out;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::write(pipeEnds[1], exported.out.data(), exported.out.size()),
              static_cast<ssize_t>(exported.out.size()));
    ::close(pipeEnds[1]);
    const int savedInput = ::dup(STDIN_FILENO);
    ::dup2(pipeEnds[0], STDIN_FILENO);
    ::close(pipeEnds[0]);
    const CtlRunResult imported = Run({"import-profile", "-", "--profile", "4"});
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    EXPECT_EQ(imported.exitCode, kCtlDone) << imported.err;
    EXPECT_EQ(Stored(ConfigKey::report_rate, 4), u"3");
}

// What only the store holds is said: once per line after a change the
// mouse lacks, in show as the window's marker shows it (the same record),
// and for imported values outside their ranges with what apply sends.
TEST_F(CtlTest, TheToolSaysWhatOnlyTheStoreHolds) {
    const std::string note = "the mouse gets them with apply";
    const struct {
        std::vector<std::string> line;
        bool said;    // the line ends with the note
        bool pending; // show marks profile 1 afterwards
    } cases[] = {
        {{"set", "dpi", "1", "900", "bind", "4", "disabled"}, true, true},
        {{"show"}, false, true},
        {{"apply"}, false, false},
        {{"set", "dpi", "1", "1000", "apply"}, false, false},
        {{"set", "dpi", "1", "1000", "--profile", "2", "apply"}, true, false},
        {{"import-macro", MacroFile("fire")}, true, true},
        {{"read", "apply"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const CtlRunResult run = Run(c.line);
        ASSERT_EQ(run.exitCode, kCtlDone) << run.err;
        EXPECT_EQ(run.err.find(note) != std::string::npos, c.said) << run.err;
        EXPECT_EQ(run.err.find(note), run.err.rfind(note)) << "once per line";
        const CtlRunResult shown = Run({"show"});
        EXPECT_EQ(shown.out.find("pending: changes not on the mouse yet") != std::string::npos,
                  c.pending)
            << shown.out;
        EXPECT_EQ(JsonResult(Run({"--json", "show"}).out)["pending"].toBool(), c.pending);
    }

    const std::string file = root_ + "/p.xml";
    ASSERT_EQ(Run({"export-profile", file}).exitCode, kCtlDone);
    std::string text = ReadFile(file);
    for (const auto& [element, value] :
         {std::pair<std::string, std::string>{"<report_rate", "9"}, {"<DPI1", "99999"}}) {
        const size_t start = text.find("\"", text.find(element + " value=")) + 1;
        ASSERT_NE(start, 0u) << element << text;
        text.replace(start, text.find('"', start) - start, value);
    }
    WriteFile(file, text);
    const CtlRunResult imported = Run({"import-profile", file});
    EXPECT_EQ(imported.exitCode, kCtlDone) << imported.err;
    EXPECT_NE(imported.err.find("report_rate 9 (takes 1 to 4) goes as 4"), std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("dpi_group0_value 99999"), std::string::npos) << imported.err;
    EXPECT_EQ(Stored(ConfigKey::report_rate), u"9"); // kept as the file gives it
}

TEST_F(CtlTest, EachCommandHasItsOwnHelp) {
    const CtlRunResult asked = Run({"set", "--help"});
    EXPECT_EQ(asked.exitCode, kCtlDone) << asked.err;
    EXPECT_EQ(asked.out, Run({"help", "set"}).out);
    EXPECT_EQ(asked.out, Run({"set", "dpi", "--help"}).out);
    for (const char* text : {"Usage: tq2280vxctl set", "report-rate", "500Hz", "motion-sync",
                             "200 to 12800 in steps of 100", "dpi_group0_value"})
        EXPECT_NE(asked.out.find(text), std::string::npos) << text;
    const std::string bind = Run({"bind", "--help"}).out;
    for (const char* text : {"volume-up", "ctrl+shift+f5", "8 the extra button", "emoji N"})
        EXPECT_NE(bind.find(text), std::string::npos) << text;
    EXPECT_NE(Run({"show", "apply", "--help"}).out.find("Usage: tq2280vxctl apply"),
              std::string::npos);
    EXPECT_NE(Run({"--help"}).out.find("help [COMMAND]"), std::string::npos);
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
        std::filesystem::remove(trace);
        std::vector<std::string> args = {"--trace", trace};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const CtlRunResult run = Run(args);
        EXPECT_EQ(run.exitCode, kCtlIncomplete);
        EXPECT_NE(run.err.find("disk full"), std::string::npos) << run.err;
        EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"1600");
        EXPECT_EQ(Stored(ConfigKey::sleep_light), u"5");
        EXPECT_EQ(test::Scalar(path, "SELECT count(*) FROM t_key_macro_data"), "0");
        EXPECT_EQ(test::Scalar(path, "SELECT group_concat(profile) FROM t_profile_data "
                                     "WHERE status = 1"),
                  "1");
        const std::vector<Bytes> reports = WrittenReports(trace);
        EXPECT_TRUE(LastRequest(reports, 0x0F).empty()); // nothing the store did not take
        EXPECT_TRUE(LastRequest(reports, 0x09).empty());
    }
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
    mouse->Plug(SimInterface::Wired);

    // 3 as well: the program files are missing, as the window says.
    const std::string empty = root_ + "/empty/";
    std::filesystem::create_directories(empty);
    OverrideProgramFolder(FromUtf8(empty));
    run = Run({"show"});
    OverrideProgramFolder(u"");
    EXPECT_EQ(run.exitCode, kCtlMissingFiles);
    EXPECT_NE(run.err.find("config.xml"), std::string::npos) << run.err;
}

// Every failure says what went missing, a read as a read; a mouse that
// goes away in the middle of a command is no mouse (3); a value the mouse
// limits is named once and stored as the mouse holds it, so the next apply
// goes through.
TEST_F(CtlTest, FailuresNameTheirReason) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> command;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"read, a key table lost",
         [this] {
             mouse->DropRequestsTo({0x08, 1}, 3);
         },
         {"read"},
         kCtlIncomplete,
         "could not read from the mouse: the key tables of profiles 2"},
        {"apply, the mouse limits level 6",
         [this] { mouse->ClampSettingsWord(13 + 2 * 5, 8000); },
         {"apply"},
         kCtlIncomplete,
         "dpi_group5_value: sent 10000, the mouse holds 8000 (stored as the mouse holds it)"},
        {"apply again, the same mouse", [] {}, {"apply"}, kCtlDone, ""},
        {"restore, a read-back lost",
         [this] {
             mouse->ClampSettingsWord(13 + 2 * 5, 0);
             mouse->DropRequestsTo({0x0E}, 3);
         },
         {"restore"},
         kCtlIncomplete,
         "1 read-backs lost, so what the mouse kept could not be checked"},
        {"apply, the mouse goes away",
         [this] { mouse->UnplugAfterRequests(SimInterface::Wired, 4); },
         {"apply"},
         kCtlNoMouse,
         "the mouse went away during the command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse->ClearRequestFaults();
        c.arrange();
        const CtlRunResult run = Run(c.command);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        if (c.exitCode == kCtlDone) {
            EXPECT_TRUE(run.err.empty()) << run.err;
        }
    }
    // The failed restore is undone in the store; the value the mouse said it
    // keeps (the clamp above) outlasts that.
    EXPECT_EQ(Stored(ConfigKey::dpi_group_value[5]), u"8000");
}

// The window holds the lock beside the store: what writes or talks to the
// mouse waits for it, whatever the environment; what only reads runs.
TEST_F(CtlTest, BesideTheWindowOnlyReadersRun) {
    ASSERT_EQ(Run({"set", "report-rate", "500Hz"}).exitCode, kCtlDone);
    auto window = std::make_unique<SingleInstance>();
    ASSERT_EQ(window->Acquire(), SingleInstance::Role::Primary);
    const std::string file = root_ + "/p.xml";
    const std::vector<std::string> readers[] = {
        {"show"}, {"get", "report-rate"}, {"export-profile", file}};
    for (const auto& args : readers)
        EXPECT_EQ(Run(args).exitCode, kCtlDone) << testing::PrintToString(args);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));

    Set("XDG_RUNTIME_DIR", std::nullopt); // as under cron or su
    const std::vector<std::string> writers[] = {{"set", "report-rate", "1000Hz"},
                                                {"bind", "4", "disabled"},
                                                {"profile", "2"},
                                                {"apply"},
                                                {"show", "apply"},
                                                {"import-profile", file}};
    for (const auto& args : writers) {
        const CtlRunResult run = Run(args);
        EXPECT_EQ(run.exitCode, kCtlStoreInUse) << testing::PrintToString(args);
        EXPECT_NE(run.err.find("window is running"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Stored(ConfigKey::report_rate), u"3");
    EXPECT_TRUE(mouse->IoLog().empty());
    // Another tool at work is named as such, not as the window.
    window.reset();
    {
        FileLock tool(DatabaseFolder() + std::string(kCtlLockFile));
        ASSERT_EQ(tool.Take(), FileLock::State::Taken);
        const CtlRunResult run = Run({"set", "report-rate", "1000Hz"});
        EXPECT_EQ(run.exitCode, kCtlStoreInUse);
        EXPECT_NE(run.err.find("another tq2280vxctl is changing the store"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("window"), std::string::npos) << run.err;
        EXPECT_EQ(Run({"get", "report-rate"}).out, "500Hz\n");
    }
    // Once the window is gone the same environment writes: no runtime folder
    // is needed for the lock.
    EXPECT_EQ(Run({"set", "report-rate", "1000Hz"}).exitCode, kCtlDone);
    EXPECT_EQ(Stored(ConfigKey::report_rate), u"4");
}

// A store that cannot be written is read all the same (the immutable flag
// stands in for a folder, file or mount nobody may write: it holds for
// root too); a command that writes says why it cannot.
TEST_F(CtlTest, ReadersNeedNoWriteAccess) {
    const std::string exported = root_ + "/out";
    std::filesystem::create_directory(exported);
    ASSERT_EQ(Run({"set", "report-rate", "500Hz", "import-macro", MacroFile("fire")}).exitCode,
              kCtlDone);
    const std::string folder = DatabaseFolder();
    const std::string database = folder + "TQ2280VX_data_kvp.db";
    const struct {
        std::vector<std::string> locked;
        const char* refusal;
    } cases[] = {
        {{folder}, "the folder"},
        {{database}, "the file"},
        {{database, folder}, "the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.locked));
        bool locked = true;
        for (const std::string& path : c.locked)
            locked = SetImmutable(path, true) && locked;
        const CtlRunResult got = Run({"get", "report-rate"});
        const CtlRunResult shown =
            Run({"show", "export-profile", exported + "/p.xml", "export-macro", "1", exported});
        const CtlRunResult set = Run({"set", "report-rate", "1000Hz"});
        for (const std::string& path : c.locked)
            (void)SetImmutable(path, false);
        if (!locked)
            GTEST_SKIP() << "the file system keeps no immutable flag";
        EXPECT_EQ(got.exitCode, kCtlDone) << got.err;
        EXPECT_EQ(got.out, "500Hz\n");
        EXPECT_EQ(shown.exitCode, kCtlDone) << shown.err;
        EXPECT_NE(shown.out.find("report-rate: 500Hz"), std::string::npos) << shown.out;
        EXPECT_EQ(set.exitCode, kCtlIncomplete);
        EXPECT_NE(set.err.find(std::string(c.refusal) + " "), std::string::npos) << set.err;
        EXPECT_NE(set.err.find("cannot be written"), std::string::npos) << set.err;
    }
    EXPECT_EQ(Stored(ConfigKey::report_rate), u"3");
}

// The same on a read-only mount and on a full disk, where this test may
// mount (as root); skipped elsewhere.
TEST_F(CtlTest, ReadersWorkOnAReadOnlyMountAndAFullDisk) {
    ASSERT_EQ(Run({"set", "report-rate", "500Hz"}).exitCode, kCtlDone);
    const std::string folder = DatabaseFolder();
    const std::string disk = root_ + "/disk";
    std::filesystem::create_directory(disk);
    if (::mount("tq-test", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "no permission to mount";
    std::filesystem::copy(folder, disk);
    {
        std::ofstream fill(disk + "/fill", std::ios::binary);
        const std::string block(4096, '\0');
        while (fill.write(block.data(), block.size()))
            ;
    }
    const struct {
        const char* place;
        unsigned long flags;
        const char* reason;
    } cases[] = {
        {"full disk", MS_BIND, "the disk that holds it is full"},
        {"read-only mount", MS_BIND | MS_RDONLY, "the file system is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_EQ(::mount(disk.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0);
        if ((c.flags & MS_RDONLY) != 0) {
            EXPECT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | c.flags, nullptr), 0);
        }
        const CtlRunResult got = Run({"get", "report-rate"});
        const CtlRunResult set = Run({"set", "report-rate", "1000Hz"});
        EXPECT_EQ(::umount(folder.c_str()), 0);
        EXPECT_EQ(got.out, "500Hz\n") << got.err;
        EXPECT_EQ(set.exitCode, kCtlIncomplete);
        EXPECT_NE(set.err.find(c.reason), std::string::npos) << set.err;
    }
    EXPECT_EQ(::umount(disk.c_str()), 0);
}

// A store made by an earlier version (no image table, no step index, a key
// it did not know, the rollback journal) is read as it is by the commands
// that only read: the file stays byte for byte, and no file is made beside
// it. A command that writes upgrades it.
TEST_F(CtlTest, ReadingAnOldStoreLeavesItByteIdentical) {
    ASSERT_EQ(Run({"import-macro", MacroFile("fire")}).exitCode, kCtlDone);
    const std::string database = DatabaseFolder() + "TQ2280VX_data_kvp.db";
    test::Exec(database, "DROP TABLE t_macro_image; DROP INDEX macrorecordmacroindex; "
                         "DELETE FROM t_configdata WHERE key = 'button_respondtime'; "
                         "PRAGMA journal_mode = DELETE");
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DatabaseFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string before = ReadFile(database);
    const std::vector<std::string> files = listing();
    const std::string out = root_ + "/out";
    std::filesystem::create_directory(out);
    const CtlRunResult shown = Run({"show", "get", "response-time", "export-profile",
                                    out + "/p.xml", "export-macro", "1", out});
    ASSERT_EQ(shown.exitCode, kCtlDone) << shown.err;
    EXPECT_NE(shown.out.find("  response-time: 8\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\n8\n"), std::string::npos) << shown.out; // get
    EXPECT_EQ(Run({"--json", "show"}).exitCode, kCtlDone);
    EXPECT_TRUE(ReadFile(database) == before) << "the store was changed";
    EXPECT_EQ(listing(), files);

    ASSERT_EQ(Run({"set", "report-rate", "500Hz"}).exitCode, kCtlDone);
    EXPECT_EQ(test::Scalar(database, "SELECT count(*) FROM sqlite_master WHERE name IN "
                                     "('t_macro_image', 'macrorecordmacroindex')"),
              "2");
    EXPECT_EQ(test::Scalar(database, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Stored(ConfigKey::button_respondtime), u"8");
}

// Whatever the umask, what the tool makes of the store is the user's alone;
// a store an older build left open is closed at the next run, which says
// so once.
TEST_F(CtlTest, TheStoreIsClosedToOtherUsers) {
    const mode_t old = ::umask(0);
    const CtlRunResult first = Run({"set", "report-rate", "500Hz"});
    ::umask(old);
    ASSERT_EQ(first.exitCode, kCtlDone) << first.err;
    EXPECT_EQ(first.err.find("other users"), std::string::npos) << first.err;
    const std::string data = root_ + "/Documents/TQ2280VX gaming mouse MouseDbFiles";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        EXPECT_EQ(test::FileModeOf(entry.path()), entry.is_directory() ? 0700u : 0600u)
            << entry.path();

    const std::string database = DatabaseFolder() + "TQ2280VX_data_kvp.db";
    ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(database.c_str(), 0644), 0);
    const CtlRunResult shown = Run({"get", "report-rate"});
    EXPECT_EQ(shown.exitCode, kCtlDone) << shown.err;
    EXPECT_NE(shown.err.find("other users could open " + data), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find(database), std::string::npos) << shown.err;
    EXPECT_TRUE(Run({"get", "report-rate"}).err.empty()) << "said once";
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
    EXPECT_NE(run.out.find("buttons_defaulted: 1: 4"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("default function"), std::string::npos) << run.err;
}

// A line is one unit. The files it names are looked at before anything
// runs; a command that fails while the line runs stops it, and what the
// line stored is undone. What went to the mouse is said.
TEST_F(CtlTest, AFailingLineLeavesTheStoreAsItWas) {
    const std::string fifo = root_ + "/fifo.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notXml = root_ + "/notxml.xml";
    WriteFile(notXml, "dpi=1700\n");
    const std::string large = root_ + "/large.xml";
    WriteFile(large, "<profile>");
    std::filesystem::resize_file(large, 30u << 20);
    const std::string profile = root_ + "/p.xml";
    const struct {
        std::vector<std::string> line;
        const char* said;
        bool ran; // a command of the line ran before the failure
    } cases[] = {
        {{"import-profile", root_ + "/nope.xml"}, "no file named", false},
        {{"import-macro", notXml}, "is not a macro file (it is no well-formed XML)", false},
        {{"import-macro", profile}, "no <macro> element", false},
        {{"import-profile", large}, "larger than a profile file may be (16 MiB)", false},
        {{"import-profile", root_}, "is a folder", false},
        {{"export-profile", root_ + "/nowhere/x.xml"}, "no folder named", false},
        {{"export-profile", root_}, "is a folder, not a regular file", false},
        {{"export-profile", fifo}, "is a FIFO, not a regular file", false},
        {{"export-profile", "/dev/full"}, "is a device, not a regular file", false},
        {{"export-macro", "1", profile}, "is not a regular file, not a folder", false},
        // The file an earlier command writes is looked at when it is read.
        {{"export-profile", profile, "import-macro", profile},
         "the line stopped at import-macro (command 4 of 4); the store holds what it held "
         "before the line",
         true},
    };
    ASSERT_EQ(Run({"import-macro", MacroFile("fire"), "export-profile", profile}).exitCode,
              kCtlDone);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        std::vector<std::string> args = {"set", "dpi", "1", "1700", "bind", "4", "macro", "1"};
        args.insert(args.end(), c.line.begin(), c.line.end());
        const CtlRunResult run = Run(args);
        EXPECT_EQ(run.exitCode, kCtlIncomplete);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.ran ? "tq2280vxctl: " : "nothing on the line ran"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("dpi 1: 1700") != std::string::npos, c.ran) << run.out;
        EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"800");
        EXPECT_FALSE(StoredBinding(4).has_value());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // After an apply the mouse holds what it was sent; the tool says so.
    std::filesystem::remove(trace);
    const CtlRunResult run = Run({"--trace", trace, "set", "dpi", "1", "1700", "apply",
                                  "export-profile", profile, "import-macro", profile});
    EXPECT_EQ(run.exitCode, kCtlIncomplete);
    EXPECT_NE(run.err.find("the mouse keeps what apply or restore sent"), std::string::npos)
        << run.err;
    const Bytes settings = LastRequest(WrittenReports(trace), 0x0F);
    ASSERT_EQ(settings.size(), 65u);
    EXPECT_EQ(settings[14] | settings[15] << 8, 1700);
    EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"800");

    // A store that refuses a row half way undoes the whole line.
    test::Exec(DatabaseFolder() + "TQ2280VX_data_kvp.db",
               "CREATE TRIGGER refuse BEFORE INSERT ON t_key_macro_data BEGIN "
               "SELECT RAISE(ABORT, 'disk full'); END");
    const CtlRunResult refused = Run({"set", "dpi", "1", "1700", "bind", "4", "key", "a"});
    EXPECT_EQ(refused.exitCode, kCtlIncomplete);
    EXPECT_NE(refused.err.find("disk full"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("the line stopped at bind"), std::string::npos) << refused.err;
    EXPECT_EQ(Stored(ConfigKey::dpi_group0_value), u"800");
}

TEST_F(CtlTest, FilesTravelBetweenProfilesAndMacros) {
    const std::string profileFile = root_ + "/p.xml";
    ASSERT_EQ(Run({"set", "dpi_group0_value", "1600", "export-profile", profileFile,
                   "import-profile", profileFile, "--profile", "3"})
                  .exitCode,
              kCtlDone);
    EXPECT_EQ(Stored(ConfigKey::dpi_group0_value, 3), u"1600");

    const std::string macroFile = root_ + "/m.xml";
    WriteFile(macroFile, "<macro><macroinfo macro_name=\"fire\" macro_type=\"0\" play_times=\"1\" "
                         "delay_type=\"0\" delay_time=\"0\"/><macroitems>"
                         "<item desc=\"A\" index=\"1\" type=\"1\" value=\"4\" timestamp=\"0\"/>"
                         "</macroitems></macro>");
    const CtlRunResult imported = Run({"--json", "import-macro", macroFile});
    ASSERT_EQ(imported.exitCode, kCtlDone) << imported.err;
    const QJsonObject result = JsonResult(imported.out);
    const std::string id = std::to_string(result["macro"].toInt());
    EXPECT_EQ(result["name"].toString(), "fire");

    const std::string folder = root_ + "/macros";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(Run({"export-macro", id, folder}).exitCode, kCtlDone);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // The wrong kind of file is the file's fault, not the command line's.
    EXPECT_EQ(Run({"import-profile", macroFile}).exitCode, kCtlIncomplete);
    EXPECT_EQ(Run({"import-macro", profileFile}).exitCode, kCtlIncomplete);
    EXPECT_EQ(Stored(ConfigKey::dpi_group0_value, 1), u"1600");
}

// A file name that is not UTF-8 keeps its bytes as escapes: the line stays
// JSON, and the name can be told back.
TEST_F(CtlTest, JsonEscapesFileNamesThatAreNotUtf8) {
    const std::string file = root_ + "/p\xff\xc3.xml";
    const CtlRunResult run = Run({"--json", "export-profile", file});
    ASSERT_EQ(run.exitCode, kCtlDone) << run.err;
    EXPECT_NE(run.out.find("/p\\udcff\\udcc3.xml\""), std::string::npos) << run.out;
    QJsonParseError error{};
    (void)QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    const std::string kept = root_ + "/caf\xc3\xa9.xml"; // UTF-8 stays as it is
    EXPECT_NE(Run({"--json", "export-profile", kept}).out.find("caf\xc3\xa9.xml"),
              std::string::npos);
}

// Only well-formed UTF-8 passes as it is; every other byte becomes the
// escape of U+DC80..U+DCFF, and the JSON specials are escaped as ever.
TEST(CtlValueTest, JsonKeepsUtf8AndEscapesEveryOtherByte) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82\""},
        {"a\"b\\c\n\x01", "\"a\\\"b\\\\c\\n\\u0001\""},
        {"\xff", "\"\\udcff\""},
        {"\xc3", "\"\\udcc3\""},                                  // cut short
        {"\xc0\x80", "\"\\udcc0\\udc80\""},                       // overlong NUL
        {"\xe0\x80\xaf", "\"\\udce0\\udc80\\udcaf\""},            // overlong '/'
        {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},            // a surrogate
        {"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""}, // beyond U+10FFFF
        {"\xe2\x82x", "\"\\udce2\\udc82x\""},                     // cut by an ASCII byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(CtlValue(c.text).ToJson(), c.json) << testing::PrintToString(c.text);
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
