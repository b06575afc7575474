// The window's reader where the display's input cannot be heard (offscreen):
// it hears this program's own key and button events, decoded by the same
// rules as the display reader.
#include "app/InputReaders.h"

#include "ui/QtTestApp.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tq;

namespace {

// Keeps events in order of arrival, so a test can tell press from release by index.
struct Recorder final : RawInputSink {
    void OnInput(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> events;
};

// Gives each test its own shown window, since a reader without a display name hears only events
// sent to this program's windows.
class WindowInputReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before any widget is made.
        test::EnsureApp();
        widget_ = std::make_unique<QWidget>();
        widget_->resize(100, 100);
        widget_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
        // The native window exists only once the widget has been shown. The tests send their input
        // to it rather than to the widget.
        window_ = widget_->windowHandle();
    }
    std::unique_ptr<QWidget> widget_;
    // Owned by widget_, so valid only as long as that is.
    QWindow* window_ = nullptr;
};

TEST_F(WindowInputReaderTest, OwnKeysDecodeAndHeldKeysRepeatOnce) {
    WindowInputReader reader;
    EXPECT_FALSE(reader.IsSystemWide());
    Recorder sink;
    ASSERT_TRUE(reader.Register(sink));
    // Registering succeeds here without making the reader system-wide: success alone does not mean
    // the whole display is heard.
    EXPECT_FALSE(reader.IsSystemWide());
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t code;
        std::u16string name;
    };
    // The modifier separates keys that look alike: Return without it is 13, "Enter", while Enter
    // with the keypad modifier is 108, "REnter". Control carries no side here and is reported as
    // the left one, 162.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65, u"A"},
        {Qt::Key_Return, Qt::NoModifier, 13, u"Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, 108, u"REnter"},
        {Qt::Key_0, Qt::KeypadModifier, 96, u"Num 0"},
        {Qt::Key_PageUp, Qt::NoModifier, 33, u"Page Up"},
        {Qt::Key_F1, Qt::NoModifier, 112, u"F1"},
        {Qt::Key_Space, Qt::NoModifier, 32, u"Space"},
        {Qt::Key_Control, Qt::NoModifier, 162, u"LCtrl"},
    };
    for (const Case& c : cases) {
        sink.events.clear();
        QTest::keyPress(window_, c.key, c.modifiers);
        // A second press with no release between stands for auto-repeat. It still reaches the
        // sink, but as Ignore, so the three calls give Keyboard, Ignore, Keyboard.
        QTest::keyPress(window_, c.key, c.modifiers); // held: heard once
        QTest::keyRelease(window_, c.key, c.modifiers);
        // Asserted, not expected, because the lines below index up to the third event.
        ASSERT_EQ(sink.events.size(), 3u) << c.code;
        EXPECT_EQ(sink.events[0].kind, InputKind::Keyboard) << c.code;
        EXPECT_EQ(sink.events[1].kind, InputKind::Ignore) << c.code;
        EXPECT_EQ(sink.events[2].kind, InputKind::Keyboard) << c.code;
        EXPECT_TRUE(sink.events[2].up);
        EXPECT_EQ(sink.events[0].code, c.code);
        EXPECT_EQ(sink.events[0].name, c.name);
    }
}

TEST_F(WindowInputReaderTest, OwnButtons) {
    WindowInputReader reader;
    Recorder sink;
    ASSERT_TRUE(reader.Register(sink));
    // Each button has a bit of its own, so the codes double from 1 to 16 instead of counting up.
    const std::pair<Qt::MouseButton, int32_t> buttons[] = {{Qt::LeftButton, 1},
                                                           {Qt::RightButton, 2},
                                                           {Qt::MiddleButton, 4},
                                                           {Qt::BackButton, 8},
                                                           {Qt::ForwardButton, 16}};
    for (const auto& [button, bit] : buttons) {
        sink.events.clear();
        // One click is a press and a release, hence two events; the point lies inside the 100 by
        // 100 window.
        QTest::mouseClick(window_, button, Qt::NoModifier, QPoint(10, 10));
        ASSERT_EQ(sink.events.size(), 2u) << bit;
        EXPECT_EQ(sink.events[0].kind, InputKind::Mouse);
        EXPECT_EQ(sink.events[0].code, bit);
        EXPECT_FALSE(sink.events[0].up);
        EXPECT_TRUE(sink.events[1].up);
    }
}

TEST_F(WindowInputReaderTest, OneSinkAtATimeAndNothingAfterRelease) {
    WindowInputReader reader;
    Recorder first;
    Recorder second;
    ASSERT_TRUE(reader.Register(first));
    // No Release comes between the two calls: registering again moves the input to the new sink,
    // and the first hears nothing of the key that follows.
    ASSERT_TRUE(reader.Register(second)); // replaces the first
    QTest::keyClick(window_, Qt::Key_B);
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(second.events.size(), 2u);
    reader.Release();
    EXPECT_FALSE(reader.IsRegistered());
    QTest::keyClick(window_, Qt::Key_B);
    // Still the two events of the earlier click, so the key typed after Release added none.
    EXPECT_EQ(second.events.size(), 2u);
}

} // namespace
