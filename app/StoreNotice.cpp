/*
 * Puts a store problem into words and shows it in the footer. ReasonLine builds the reason from
 * ReasonText's choice, and both the standalone text and the footer notice use it, each with its
 * own line order. The notice must be built first: until its control exists, placing and updating
 * do nothing.
 */
#include "app/StoreNotice.h"

#include "app/ControlIds.h"

#include "i18n/Language.h"
#include "platform/Text.h"
#include "ui/TextControls.h"

namespace tq {

namespace {

constexpr uint32_t kNoticeColor = 0xFFE5484D;

int32_t ReasonText(StoreProblem problem) {
    switch (problem) {
    case StoreProblem::CannotOpen:
        return kTextStoreCannotOpen;
    case StoreProblem::NotADatabase:
        return kTextStoreNotADatabase;
    case StoreProblem::PartialSchema:
        return kTextStorePartialSchema;
    case StoreProblem::ReadOnly:
        return kTextStoreReadOnly;
    case StoreProblem::WriteFailed:
    case StoreProblem::None:
        break;
    }
    // None would land here too, but both users of ReasonLine rule it out before they call it.
    return kTextStoreWriteFailed;
}

std::u16string ReasonLine(const StoreStatus& status) {
    const std::u16string detail = FromUtf8(status.detail);
    // This text takes the detail inside itself, so it returns before the brackets below would add
    // it a second time. Other reasons become "reason (detail)", or the bare reason when the detail
    // is empty.
    if (status.problem == StoreProblem::PartialSchema)
        return FormatText(LookUpText(kTextStorePartialSchema), {detail});
    std::u16string reason = LookUpText(ReasonText(status.problem));
    if (!detail.empty())
        reason += u" (" + detail + u")";
    return reason;
}

} // namespace

std::u16string StoreProblemText(const StoreStatus& status) {
    if (status.problem == StoreProblem::None)
        return {};
    return LookUpText(kTextStoreProblem) + u"\n" + FromUtf8(status.path) + u"\n" +
           ReasonLine(status);
}

void BuildStoreNotice(Tessel::MDialog& window) {
    auto* text = window.Create<Tessel::MText>(kStoreNotice, {}, {});
    if (text == nullptr)
        return;
    text->SetFontWidth(11);
    text->SetTextColor(kNoticeColor);
    text->SetMultiLine(true);
    text->SetVisible(false);
}

void PlaceStoreNotice(Tessel::MDialog& window, int right, int bottom) {
    // With right 900 and bottom 600 this gives {20, 552, 670, 598}: the 230 kept free on the right
    // leaves room for the button.
    if (Tessel::MControl* text = window.GetControl(kStoreNotice))
        text->SetRect({20, bottom - 48, right - 230, bottom - 2});
}

void UpdateStoreNotice(Tessel::MDialog& window, const DataStore& store) {
    auto* text = window.GetControl<Tessel::MText>(kStoreNotice);
    if (text == nullptr)
        return;
    // Copied once, so the text and what is shown or hidden below follow from the same state.
    const StoreStatus status = store.Status();
    const bool problem = status.problem != StoreProblem::None;
    // The problem and its reason on one line, the file on the next: the
    // footer has room for two.
    const std::u16string notice = problem ? LookUpText(kTextStoreProblem) + u" " +
                                                ReasonLine(status) + u"\n" + FromUtf8(status.path)
                                          : std::u16string();
    // Without a problem the notice is empty, which also clears the title and tooltip of an earlier
    // one.
    text->SetTitle(notice);
    text->SetTooltip(notice); // the whole text where the footer cuts it
    text->SetVisible(problem);
    if (Tessel::MControl* saved = window.GetControl(kFooter))
        saved->SetVisible(!problem);
    // Shown again by the footer's own update, which knows what is pending.
    if (Tessel::MControl* apply = window.GetControl(kFooterApply); apply != nullptr && problem)
        apply->SetVisible(false);
}

} // namespace tq
