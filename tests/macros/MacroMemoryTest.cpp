// The macro page's memory meter against what the simulated mouse receives
// when the macros are applied, read back from the written reports.
#include "MacroPageFixture.h"

#include "device/DeviceCommands.h"
#include "device/RecordingWindow.h"
#include "device/sim/SimulatedMouse.h"
#include "mouse/ButtonFunction.h"
#include "mouse/MacroModel.h"
#include "platform/Text.h"

#include "ui/FileDialog.h"

#include <QCursor>

#include <fstream>

namespace tq::test {
namespace {

using namespace macro_ids;
using Bytes = std::vector<uint8_t>;

class MacroMemoryTest : public MacroPageTest {
protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        mouse->Plug(SimInterface::Wired);
        link.SetActiveType(kActiveType);
        link.Refresh(MouseFilters());
        ASSERT_NE(link.ActiveHandle(), nullptr);
        mouse->ClearIoLog();
    }
    // The payloads of the requests written since the last clear.
    std::vector<Bytes> Requests() const {
        std::vector<Bytes> out;
        for (const SimIoEvent& e : mouse->IoLog())
            if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65)
                out.emplace_back(e.bytes.begin() + 1, e.bytes.end());
        return out;
    }
    // The image as the 0x0D chunks carried it: length byte 4, offset in
    // bytes 5 and 6, data from byte 8.
    Bytes UploadedImage() const {
        Bytes image;
        for (const Bytes& r : Requests()) {
            if (r[1] != 0x0D)
                continue;
            const size_t offset = r[5] | (r[6] << 8);
            image.resize(std::max(image.size(), offset + r[4]));
            std::copy(r.begin() + 8, r.begin() + 8 + r[4], image.begin() + offset);
        }
        return image;
    }
    int32_t AddKeyMacro(std::u16string name, int presses) {
        MacroDefinition macro{0, std::move(name), 0, 1, 1, 0};
        std::vector<MacroEvent> steps;
        for (int i = 0; i < presses; ++i)
            steps.push_back({0, 0, MacroStep::KeyDown, i, 65, i, u"↓  A"});
        return store.AddMacroWithEvents(macro, steps);
    }

    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{mouse, clock};
    RecordingWindow window;
    DeviceCommands commands{link, store, window};
};

TEST_F(MacroMemoryTest, TheMeterAgreesWithTheUploadAfterEveryChange) {
    Click(kNewButton);
    const size_t empty = page.Memory().bytes;
    EXPECT_EQ(empty, 68u); // the table and one empty record
    Tessel::MenuWnd::SetNextAnswer(kInsertKey);
    Click(kInsertButton);
    QCoreApplication::processEvents();
    Click(kNewButton);
    EXPECT_EQ(page.Memory().bytes, 64u + 8 + 4);
    EXPECT_EQ(page.Memory().macros, 2u);
    EXPECT_EQ(Get<Tessel::MText>(kMemoryMeter)->GetTitle(),
              u"Mouse memory: 76 of 4224 bytes, 2 of 32 macros");
    (void)commands.MacroUpload();
    EXPECT_EQ(UploadedImage().size(), page.Memory().bytes);
}

TEST_F(MacroMemoryTest, MacrosThatDoNotFitAreMarkedAsTheUploadLeavesThemOut) {
    std::vector<int32_t> ids;
    ids.push_back(AddKeyMacro(u"small", 1));
    ids.push_back(AddKeyMacro(u"huge", 1100)); // 4400 bytes of records
    for (int i = 2; i < 33; ++i)
        ids.push_back(AddKeyMacro(Format(u"m%d", i), 2));
    page.RefreshMacroList();
    const DeviceResult upload = commands.MacroUpload();
    EXPECT_EQ(page.Memory().leftOut, upload.macrosLeftOut);
    EXPECT_EQ(page.Memory().leftOut, (std::vector<int32_t>{ids[1], ids[32]}));
    EXPECT_EQ(page.Memory().macros, 31u);
    EXPECT_EQ(page.Memory().bytes, UploadedImage().size());
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(List().IsItemMarked(i), i == 1 || i == 32) << i;
    // The reason is on screen, beside the count.
    EXPECT_NE(Get<Tessel::MText>(kMemoryMeter)
                  ->GetTitle()
                  .find(u"Left out on the next apply: 2 (no room on the mouse)"),
              std::u16string::npos);
    // Deleting the huge one makes room: only the 33rd stays out.
    List().Choose(1);
    Tessel::MenuWnd::SetNextAnswer(kItemDelete);
    page.OnNotify(kMacroList, Tessel::kNotifyContextMenu, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.Memory().leftOut, std::vector<int32_t>{});
}

TEST_F(MacroMemoryTest, ARecordedMacroOnAButtonPlaysFromTheUploadedImage) {
    QCursor::setPos(0, 0);
    Click(kNewButton);
    const int32_t id = SelectedId();
    Click(kRecordButton);
    Feed(InputKind::Keyboard, false, 65, u"A");
    clock.Advance(300);
    Feed(InputKind::Keyboard, true, 65, u"A");
    Click(kRecordButton);
    ButtonBinding binding;
    binding.profile = 1;
    binding.key_code = 2; // key 1 is the locked left button
    binding.macro_type = FunctionType::Macro;
    binding.macro_value = id;
    binding.macro_desc = u"Custom 1";
    (void)store.SaveBinding(binding);

    (void)commands.MacroUpload();
    commands.WriteKeyTables();
    const Bytes image = UploadedImage();
    ASSERT_EQ(image.size(), 72u);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 2), (Bytes{0x40, 0x00}));
    // A pressed (usage 4), 300 ms (0x012C) after it, A released and last.
    EXPECT_EQ(Bytes(image.begin() + 64, image.end()),
              (Bytes{0x2C, 0x01, 0x42, 0x04, 0x00, 0x00, 0x82, 0x04}));
    const auto requests = Requests();
    const auto keys = std::find_if(requests.begin(), requests.end(),
                                   [](const Bytes& r) { return r[1] == 0x09 && r[7] == 0; });
    ASSERT_NE(keys, requests.end());
    EXPECT_EQ(Bytes(keys->begin() + 12, keys->begin() + 16), (Bytes{0x70, 0, 1, 0}));
}

// An imported macro that presses without releasing: the store keeps its
// steps as the file had them, and what reaches the mouse releases each
// press (decoded from the written chunks).
TEST_F(MacroMemoryTest, AnImportedMacroThatHoldsKeysIsReleasedOnTheWire) {
    const std::filesystem::path file = std::filesystem::path(ToUtf8(folder.Folder())) / "held.xml";
    std::ofstream(file) << "<macro><macroinfo macro_name=\"held\"/><macroitems>"
                           "<item desc=\"&#8595;  A\" type=\"2\" value=\"65\"/>"
                           "<item desc=\"&#8595;  LB\" type=\"4\" value=\"1\"/>"
                           "</macroitems></macro>";
    Tessel::SetNextFileDialogAnswer(file.u16string());
    ASSERT_TRUE(page.ImportMacro());
    ASSERT_EQ(List().GetCount(), 1);
    const auto id = static_cast<int32_t>(List().GetItemData(0));
    EXPECT_EQ(Stored(id).size(), 2u); // the store keeps the file's steps
    (void)commands.MacroUpload();
    const Bytes image = UploadedImage();
    ASSERT_GE(image.size(), 66u);
    std::vector<std::pair<uint8_t, uint8_t>> held; // kind without the press bit, value
    for (size_t at = image[0] | (image[1] << 8); at + 4 <= image.size(); at += 4) {
        const uint8_t kind = image[at + 2] & 0x7F;
        if (kind == 0x42 || kind == 0x43)
            held.emplace_back(kind & 0x3F, image[at + 3]);
        else if (const auto released =
                     std::find(held.begin(), held.end(), std::pair{kind, image[at + 3]});
                 released != held.end())
            held.erase(released);
        if (image[at + 2] & 0x80)
            break;
    }
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(page.Memory().bytes, image.size()); // the meter counts the releases too
}

} // namespace
} // namespace tq::test
