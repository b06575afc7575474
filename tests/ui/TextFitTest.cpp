// The cut text recording that the fit check of every language relies on:
// each way a control shortens a text is seen, and a text that fits is not.
#include "ui/TextFit.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/QtTestApp.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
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

} // namespace
} // namespace Tessel
