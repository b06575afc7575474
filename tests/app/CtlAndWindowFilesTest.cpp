// The command-line tool and the window write the same profile file: the
// window's key page exports through its file dialog, the tool afterwards
// (it refuses while the window runs) from the same store.
#include "MainWindowFixture.h"
#include "buttons/KeyPageIds.h"
#include "cli/CtlSession.h"
#include "platform/Text.h"
#include "ui/FileDialog.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tq::test {
namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CtlAndWindowFiles : public MainWindowTest {};

TEST_F(CtlAndWindowFiles, ProfileExportsAreIdentical) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued(); // the start's read fills the store with the mouse's bindings
    const std::string fromWindow = root + "/window.xml";
    Tessel::SetNextFileDialogAnswer(FromUtf8(fromWindow));
    window->OnMessage(KeyPageId::kExport, Tessel::kNotifyClick, 0);
    window.reset();

    const std::string fromTool = root + "/tool.xml";
    CtlEnvironment environment;
    environment.hid = mouse;
    environment.clock = clock;
    const CtlRunResult run = RunCtl(ParseCtlArguments({"export-profile", fromTool}), environment);
    ASSERT_EQ(run.exitCode, kCtlDone) << run.err;

    const std::string written = Bytes(fromWindow);
    ASSERT_NE(written.find("<keyitems>"), std::string::npos) << written;
    EXPECT_EQ(written, Bytes(fromTool));
}

} // namespace
} // namespace tq::test
