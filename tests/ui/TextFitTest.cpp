// The cut text recording that the fit check of every language relies on:
// each way a control shortens a text is seen, and a text that fits is not.
#include "ui/TextFit.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/QtTestApp.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>

namespace Tessel {
namespace {

const std::u16string kLong = u"Запуск вместе с рабочим столом";

class TextFitRecording : public ::testing::Test {
protected:
    void SetUp() override {
        tq::test::EnsureApp();
        ASSERT_TRUE(dialog.Create(nullptr, u"test", kStylePopup, 0, {0, 0, 600, 300}));
        ClearCutTexts();
        SetCutTextRecording(true);
    }
    void TearDown() override {
        SetCutTextRecording(false);
        ClearCutTexts();
    }
    std::vector<int> CutControls() {
        dialog.PaintNow();
        std::vector<int> ids;
        for (const CutText& cut : CutTexts())
            ids.push_back(cut.control);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    MDialog dialog;
};

TEST_F(TextFitRecording, SeesEachWayAControlShortensItsText) {
    dialog.Create<MText>(1, {10, 10, 400, 40}, kLong); // fits
    dialog.Create<MText>(2, {10, 50, 80, 80}, kLong);  // elided
    auto* wrapped = dialog.Create<MText>(3, {10, 90, 60, 110}, kLong + kLong + kLong);
    wrapped->SetMultiLine(true); // too tall even at its smallest
    auto* combo = dialog.Create<MComboBox>(4, {10, 120, 150, 150});
    combo->AddItem(u"Off", 0);
    combo->AddItem(kLong, 1); // not shown, but it can be chosen
    combo->SelectData(0);
    // The last tab's caption may take half the gap before it but not run
    // past the control's edge: a gap is chosen so that the caption fits
    // the one and not the other.
    auto* tabs = dialog.Create<MTabCtrl>(5, {10, 160, 100, 220});
    tabs->SetItemSize(40, 60);
    tabs->AddItem(0, u"A", u"");
    tabs->AddItem(1, u"Настройки", u"");
    const int width = QFontMetrics(detail::MakeFont(tabs->GetFontName(), tabs->GetFontWidth()))
                          .horizontalAdvance(QStringLiteral("Настройки"));
    ASSERT_GT(width, 44);
    const int gap = (width - 40) * 3 / 2;
    tabs->SetRect({10, 160, 10 + 80 + gap, 220});
    EXPECT_EQ(CutControls(), (std::vector<int>{2, 3, 4, 5}));
    const std::vector<CutText> cuts = CutTexts();
    const auto elided =
        std::find_if(cuts.begin(), cuts.end(), [](const CutText& cut) { return cut.control == 2; });
    ASSERT_NE(elided, cuts.end());
    EXPECT_EQ(*elided, (CutText{u"test", 2, u"MText", kLong})) << "the whole text";
    SetCutTextRecording(false);
    ClearCutTexts();
    EXPECT_TRUE(CutControls().empty()) << "only while recording";
}

// A wrapped text takes the largest size that fits, the same as trying each
// size down from its own: rooms that fit it at once, a little smaller, much
// smaller, and not even at the smallest size.
TEST(WrappedTextFit, TakesTheLargestSizeThatFits) {
    tq::test::EnsureApp();
    const QString text = QString::fromStdU16String(
        u"No mouse to set up. Connect it with its cable, or switch it on near its receiver.");
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    const QFont font = detail::MakeFont(u"Open Sans Semibold", 20);
    auto fitsAt = [&](int size, const QRect& room) {
        QFont f = font;
        f.setPixelSize(size);
        return QFontMetrics(f).boundingRect(room, flags, text).height() <= room.height();
    };
    const struct {
        QRect room;
    } cases[] = {{{0, 0, 900, 80}}, {{0, 0, 420, 60}}, {{0, 0, 420, 44}}, {{0, 0, 300, 60}},
                 {{0, 0, 160, 70}}, {{0, 0, 120, 40}}, {{0, 0, 40, 12}},  {{0, 0, 420, 0}}};
    for (const auto& c : cases) {
        int expected = 20;
        while (expected > 9 && !fitsAt(expected, c.room))
            --expected;
        const detail::WrappedSize fitted = detail::FitWrappedText(font, c.room, flags, text, 9);
        EXPECT_EQ(fitted.pixelSize, expected) << c.room.width() << "x" << c.room.height();
        EXPECT_EQ(fitted.fits, fitsAt(expected, c.room))
            << c.room.width() << "x" << c.room.height();
    }
    QFont small = font;
    small.setPixelSize(8);
    EXPECT_EQ(detail::FitWrappedText(small, {0, 0, 20, 10}, flags, text, 9).pixelSize, 8)
        << "a font below the smallest size keeps its own";
}

} // namespace
} // namespace Tessel
