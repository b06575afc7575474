// The mouse picture with its callouts and the emoji grid: selection by a
// real click at the drawn place, texts by index, and the combo box's title.
#include "ui/EmojiControl.h"
#include "ui/MDialog.h"
#include "ui/MouseCtrl.h"
#include "ui/QtTestApp.h"
#include "ui/RecordingDialog.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ArtAhead.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/Skin.h"
#include "ui/detail/Theme.h"
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Tessel {
namespace {

using test::Note;
using test::RecordingDialog;

// Checks the picture-like controls by where they draw, what they select and what they report. The
// fixture's tests ask a control for the rectangle of an item, click or point there, and compare
// the selection with the notes the dialog recorded; the window is made active first because the
// key tests need the focus. The art tests at the end build their own dialogs, since they change
// the display scale and one of them destroys the window while drawing may be under way. They
// compare pixels with art drawn in place and count the drawings left over.
class PictureControls : public ::testing::Test {
protected:
    void SetUp() override {
        tq::test::EnsureApp();
        ASSERT_TRUE(dialog.Create(nullptr, u"test", kStylePopup, 0, {0, 0, 700, 700}));
        dialog.ShowWindow(kShowNormal);
        QApplication::setActiveWindow(dialog.Widget());
        ASSERT_TRUE(tq::test::WaitUntil([&] { return dialog.Widget()->isActiveWindow(); }));
    }
    // Takes a rectangle in the control's own coordinates, as CalloutRect and CellRect return it,
    // and clicks its middle.
    void ClickAt(MControl* control, const MRect& r) {
        QTest::mouseClick(control->Widget(), Qt::LeftButton, {},
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    RecordingDialog dialog;
};

TEST_F(PictureControls, CalloutsScaleAndSelectWhereDrawn) {
    auto* mouse = dialog.Create<MouseCtrl>(87, {0, 0, 320, 150}); // half the design size
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->AddItem(u"Button 1", 1, 0, {100, 50}, {240, 50}), 0);
    // The trailing 7 is the index under which this callout looks up its text; it is separate from
    // the position 1 that AddItem returns.
    EXPECT_EQ(mouse->AddItem(u"Button 8", 6, 1, {321, 190}, {490, 190}, 7), 1);
    const MRect left = mouse->CalloutRect(0);
    const MRect right = mouse->CalloutRect(1);
    EXPECT_LT(left.right, right.left) << "a side-0 callout lies left, a side-1 one right";
    EXPECT_GE(left.left, 0);
    // The label's design x of 490 lies outside a control 320 wide, so this holds only if the
    // callouts are scaled down with the control.
    EXPECT_LE(right.right, 320);
    mouse->SetItemText(7, u"Light");
    // Text 1 is stored and can be read back, but the callout at position 1 shows text 7 and keeps
    // "Light".
    mouse->SetItemText(1, u"unseen");
    EXPECT_EQ(mouse->GetCalloutText(1), u"Light");
    EXPECT_EQ(mouse->GetItemText(1), u"unseen");
    ClickAt(mouse, right);
    EXPECT_EQ(mouse->GetSelectItem(), 1);
    // The note carries the callout's position, 1, and not the 6 it was added with.
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{87, kNotifyClick, 1}}));
    EXPECT_FALSE(mouse->SetSelectItem(2));
}

// The key page's callouts at the size the page gives them: each is drawn
// whole inside the control, and a text too long for it is cut with "…",
// shown whole in the tool tip over it and read whole by a screen reader.
TEST_F(PictureControls, CalloutsAreNeverCut) {
    const int width = 601;
    const int height = 400;
    auto* mouse = dialog.Create<MouseCtrl>(87, {0, 0, width, height});
    const struct {
        int side;
        MPoint anchor, label;
    } callouts[] = {{0, {100, 50}, {240, 50}},   {1, {400, 20}, {490, 20}},
                    {1, {306, 105}, {490, 105}}, {0, {100, 210}, {180, 210}},
                    {0, {100, 265}, {180, 265}}, {1, {321, 190}, {490, 190}}};
    // No text index is passed here, so each callout uses the text at its own position; the loop
    // below relies on that when it sets text i.
    for (const auto& c : callouts)
        mouse->AddItem(u"Button", mouse->GetCount() + 1, c.side, c.anchor, c.label);
    const std::u16string shortText = u"Shift+ Ctrl + F5";
    const std::u16string longText = u"Shift+ Ctrl+ Win+ Alt + Print Screen";
    for (int i = 0; i < mouse->GetCount(); ++i) {
        const MRect r = mouse->CalloutRect(i);
        EXPECT_TRUE(r.left >= 0 && r.right <= width && r.top >= 0 && r.bottom <= height) << i;
        mouse->SetItemText(i, shortText);
        EXPECT_EQ(mouse->ShownCalloutText(i), shortText) << i;
        mouse->SetItemText(i, longText);
        const std::u16string shown = mouse->ShownCalloutText(i);
        // Calling back() on an empty string is undefined, so the test has to stop here if nothing
        // is shown.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), u'\u2026') << i;
        const MPoint middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The tip depends on the callout under the pointer, so the pointer moves there before the
        // tip is read. The text is read from the widget, with no wait for a tip to pop up.
        QTest::mouseMove(mouse->Widget(), QPoint(middle.x, middle.y));
        EXPECT_EQ(mouse->Widget()->toolTip().toStdU16String(), longText) << i;
        EXPECT_EQ(mouse->AccessibleItemAt(i).name, u"Button: " + longText) << i;
    }
}

TEST_F(PictureControls, EmojiGridSelectsByClick) {
    auto* emoji = dialog.Create<EmojiControl>(40, {50, 50, 550, 600});
    ASSERT_NE(emoji, nullptr);
    for (int n = 1; n <= 12; ++n) {
        emoji->AddEmoji(n, n == 12 ? u"twelve" : u"x", u"\U0001F600");
    }
    std::u16string name;
    // Adding emoji selects none of them. The numbers given to AddEmoji start at 1, which keeps 0
    // free to mean no selection.
    EXPECT_EQ(emoji->GetSelectData(name), 0);
    EXPECT_TRUE(name.empty());
    // Index 11 is row 11 / 10 = 1 and column 11 % 10 = 1. Ten cells across 500 are 50 wide, so the
    // cell starts at 50, 50 within the control, wherever that sits in the dialog.
    const MRect cell = emoji->CellRect(11); // the second row: ten to a row
    EXPECT_EQ(cell.top, 50);
    EXPECT_EQ(cell.left, 50);
    ClickAt(emoji, cell);
    // The selection gives back the emoji's own number, 12, while the note below carries its index,
    // 11.
    EXPECT_EQ(emoji->GetSelectData(name), 12);
    EXPECT_EQ(name, u"twelve");
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{40, kNotifyClick, 11}}));
}

// Real key presses on the focused control: each step selects as a click
// does and reports it; a key that moves nothing reports nothing.
TEST_F(PictureControls, KeysMoveTheSelectionOfCalloutsAndEmoji) {
    auto* mouse = dialog.Create<MouseCtrl>(87, {0, 0, 640, 300});
    for (int i = 0; i < 3; ++i)
        mouse->AddItem(u"Button", i + 1, 0, {100, 50 + 80 * i}, {240, 50 + 80 * i});
    mouse->SetItemText(0, u"Left click");
    mouse->SetSelectItem(0);
    auto* emoji = dialog.Create<EmojiControl>(40, {0, 310, 500, 690});
    // Each name ends in its own letter, so a name identifies its emoji: number 1 is "ea" and
    // number 24 is "ex".
    for (int n = 1; n <= 25; ++n)
        emoji->AddEmoji(n, u"e" + std::u16string(1, static_cast<char16_t>(u'a' + n - 1)),
                        u"\U0001F600");
    EXPECT_EQ(mouse->AccessibleRole(), AccessRole::kList);
    EXPECT_EQ(mouse->AccessibleItemAt(0).name, u"Button: Left click");
    EXPECT_EQ(emoji->AccessibleItemCount(), 25);

    struct Case {
        MControl* control;
        Qt::Key key;
        int selected;
        bool reported;
    };
    // The order matters, as each case starts where the one before it left the control. The emoji
    // grid starts with no selection, so the first Right lands on 0. Down then goes 0, 10, 20 and
    // stops, since 30 is past the last index, 24; Up from 21 gives 11.
    const Case cases[] = {
        {mouse, Qt::Key_Down, 1, true},   {mouse, Qt::Key_End, 2, true},
        {mouse, Qt::Key_Right, 2, false}, {mouse, Qt::Key_Home, 0, true},
        {emoji, Qt::Key_Right, 0, true},  {emoji, Qt::Key_Down, 10, true},
        {emoji, Qt::Key_Down, 20, true},  {emoji, Qt::Key_Down, 20, false},
        {emoji, Qt::Key_Right, 21, true}, {emoji, Qt::Key_Up, 11, true},
        {emoji, Qt::Key_End, 24, true},   {emoji, Qt::Key_Left, 23, true},
    };
    for (const Case& c : cases) {
        c.control->SetFocus();
        // Cleared after the focus has moved, so that only the key's own notes are counted.
        dialog.notes.clear();
        ASSERT_TRUE(c.control->HasFocus());
        QTest::keyClick(QApplication::focusWidget(), c.key);
        const int selected = c.control == mouse ? mouse->GetSelectItem() : emoji->GetSelectItem();
        EXPECT_EQ(selected, c.selected) << c.control->GetID() << " " << c.key;
        EXPECT_EQ(dialog.notes.size(), c.reported ? 1u : 0u) << c.control->GetID() << " " << c.key;
    }
    std::u16string name;
    // The last case left index 23 selected, which is number 24.
    EXPECT_EQ(emoji->GetSelectData(name), 24);
    EXPECT_EQ(name, u"ex");
}

TEST_F(PictureControls, ComboShowsTheChosenItemUntilAPageRetitlesIt) {
    auto* combo = dialog.Create<MComboBox>(10, {0, 0, 100, 30});
    combo->AddItem(u"one", 1);
    combo->AddItem(u"two", 2);
    combo->SetCurSel(1);
    EXPECT_EQ(combo->GetTitle(), u"two");
    combo->SetTitle(u"Shift + A");
    // A new title changes only what is shown; the chosen item and its data stay.
    EXPECT_EQ(combo->GetCurData(), 2);
    combo->RemoveAll();
    // Emptying the list also drops a title that a page had set.
    EXPECT_EQ(combo->GetTitle(), u"");
}

// Large art is drawn ahead on a thread of its own; what the window shows is
// what drawing it in place shows, at the design scale and others, and the
// picture follows a change of scale.
TEST(PictureArt, DrawnAheadItLooksAsDrawnInPlace) {
    tq::test::EnsureApp();
    // Two pictures at three scales, each in a fresh dialog. At 0.714 the picture's 220 units
    // become 157.08 pixels, so edges that miss whole pixels are covered too.
    for (const char16_t* art : {u"img_mouse", u"background"})
        for (double scale : {1.0, 0.714, 1.5}) {
            MDialog dialog;
            ASSERT_TRUE(dialog.Create(nullptr, u"test", kStylePopup, 0, {0, 0, 300, 400}));
            auto* picture = dialog.Create<MPicture>(1, {30, 20, 250, 360});
            ASSERT_NE(picture, nullptr);
            picture->SetImage(std::u16string(art) + u".png");
            dialog.SetDisplayScale(scale);
            // Grabbed straight after the change of scale, with no wait, so art still being drawn
            // for the old scale must not show up here.
            const QImage shown = dialog.Widget()->grab().toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied);

            // With the picture hidden, the second grab holds just what lies behind it, and the art
            // is then painted over that by hand.
            picture->SetVisible(false);
            QImage expected = dialog.Widget()->grab().toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied);
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // A widget's paint reaches no further than the widget.
                painter.setClipRect(picture->Widget()->geometry());
                // The geometry is already in scaled pixels, so the move comes before the scaling;
                // the other way round the offset would be scaled twice.
                painter.translate(picture->Widget()->geometry().topLeft());
                painter.scale(scale, scale);
                // The size is the picture's unscaled one: 250 - 30 = 220 by 360 - 20 = 340. The
                // painter supplies the scale.
                ASSERT_TRUE(detail::DrawArt(painter, QRectF(0, 0, 220, 340), art,
                                            detail::Argb(detail::theme::kText)));
            }
            // Both images are read at the same coordinates below, so a difference in size has to
            // end the test first.
            ASSERT_EQ(shown.size(), expected.size()) << scale;
            int worst = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb a = shown.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    worst =
                        std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                }
            // A difference of up to 2 in 255 per colour channel is allowed for rounding; one pixel
            // beyond that anywhere in the window fails the test.
            EXPECT_LE(worst, 2) << "at scale " << scale << " of "
                                << QString::fromUtf16(art).toStdString();
        }
}

// A window closed while its art is still being drawn waits for the drawing:
// Qt's painting must not outlive the application object.
TEST(PictureArt, AClosedWindowLeavesNoDrawingBehind) {
    tq::test::EnsureApp();
    for (int i = 0; i < 3; ++i) {
        // Held by pointer so that the window can be destroyed at a chosen moment, right after its
        // drawings were asked for.
        auto dialog = std::make_unique<MDialog>();
        ASSERT_TRUE(dialog->Create(nullptr, u"test", kStylePopup, 0, {0, 0, 1121, 780}));
        auto* picture = dialog->Create<MPicture>(1, {0, 0, 1121, 780});
        picture->SetImage(u"background.png");
        dialog->SetDisplayScale(1.5); // another drawing, the first one stale
        dialog.reset();
        // Checked at once, without waiting: the count can be relied on to be 0 only if destroying
        // the window waits for both the stale drawing and the new one.
        EXPECT_EQ(detail::ArtAhead::DrawingsUnderWay(), 0) << i;
    }
}

} // namespace
} // namespace Tessel
