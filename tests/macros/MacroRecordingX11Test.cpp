// Recording fed by the display-wide reader on a private Xvfb: keys and
// buttons another client sends through XTest become the page's steps, with
// the pauses taken from the page's clock.
#include "MacroPageFixture.h"

#include "mouse/MacroModel.h"
#include "platform/X11InputReader.h"

#include <QCursor>

// After everything else: the X11 headers' macros (None, Bool) clash with it.
#include "support/XServerTest.h"

#include <X11/extensions/XTest.h>

namespace tq::test {
namespace {

using namespace macro_ids;

class X11RecordingTest : public tqtest::XServerTest<MacroPageTest> {
protected:
    void SetUpOnServer() override {
        reader_ = std::make_unique<X11InputReader>(DisplayName());
        ASSERT_TRUE(reader_->Register());
        id_ = AddMacro(u"m", {});
        QCursor::setPos(QPoint(0, 0)); // away from the record button
        Click(kRecordButton);
        ASSERT_TRUE(page.IsRecording());
    }

    // Sends through XTest, then hands what the reader heard to the sink the
    // page registered, as the window's reader does.
    void Key(unsigned evdev, bool press) {
        XTestFakeKeyEvent(Client(), evdev + 8, press ? 1 : 0, 0);
        Deliver();
    }
    void Button(unsigned button, bool press) {
        XTestFakeButtonEvent(Client(), button, press ? 1 : 0, 0);
        Deliver();
    }
    void Deliver() {
        XSync(Client(), 0);
        for (const InputEvent& event : reader_->ReadAll())
            if (host.sink != nullptr)
                host.sink->OnInput(event);
    }
    std::vector<Tessel::RecordItem> Records() { return Steps().GetRecordItems(); }

    std::unique_ptr<X11InputReader> reader_;
    int32_t id_ = 0;
};

TEST_F(X11RecordingTest, PressAndRelease300MsApartHeldKeysAndButtons) {
    Key(30, true); // A
    clock.Advance(300);
    Key(30, false);
    Key(48, true); // B, held: the repeats are not recorded
    Key(48, true);
    Key(48, true);
    Key(48, false);
    Button(3, true);
    Button(3, false);
    Button(4, true); // a wheel step
    Button(4, false);
    Click(kRecordButton);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  A", u" -   300 ms", u"↑  A", u"↓  B",
                                                        u"↑  B", u"↓  RB", u"↑  RB"}));
    const auto records = Records();
    EXPECT_EQ(records[0].type, MacroStep::KeyDown);
    EXPECT_EQ(records[0].value, 65);
    EXPECT_EQ(records[1].value, 300);
    EXPECT_EQ(records[5].type, MacroStep::ButtonDown);
    EXPECT_EQ(records[5].value, 2);
    EXPECT_EQ(Stored(id_).size(), 7u);
}

TEST_F(X11RecordingTest, RightCtrlKeypadEnterAndLeftShiftByTheirNames) {
    const struct {
        unsigned evdev;
        int32_t code;
        const char16_t* text;
    } cases[] = {{97, 163, u"↓  RCtrl"}, {96, 108, u"↓  REnter"}, {42, 160, u"↓  LShift"}};
    for (const auto& c : cases) {
        Key(c.evdev, true);
        Key(c.evdev, false);
    }
    Click(kRecordButton);
    const auto records = Records();
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[2 * i].text, cases[i].text);
        EXPECT_EQ(records[2 * i].value, cases[i].code);
        EXPECT_EQ(records[2 * i + 1].type, MacroStep::KeyUp);
    }
}

} // namespace
} // namespace tq::test
