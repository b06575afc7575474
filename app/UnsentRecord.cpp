/*
 * Carries pending changes from one run to the next as a single number, and arms a one-time report
 * when Restore finds some pending.
 */
#include "app/UnsentRecord.h"

#include "app/ReadGapText.h"
#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/Text.h"
#include "store/DataStore.h"

namespace tq {

bool UnsentRecord::Restore(UnsentChanges& unsent) {
    const int32_t left = AppSettings().ReadValue(kUnsentChangesValue);
    // Zero or a negative number counts as nothing stored and leaves unsent untouched.
    if (left <= 0)
        return false;
    unsent.Restore(left);
    reportDue_ = unsent.AnyPending();
    return reportDue_;
}

void UnsentRecord::Save(const UnsentChanges& unsent) {
    (void)AppSettings().StoreValue(kUnsentChangesValue, unsent.Encode());
}

std::vector<int32_t> UnsentRecord::TakeReport(const std::vector<int32_t>& replaced) {
    if (!reportDue_)
        return {};
    // The first call uses the report up, even when replaced is empty.
    reportDue_ = false;
    return replaced;
}

std::u16string ReplacedAtStartText(const std::vector<int32_t>& profiles, DataStore& store) {
    return Format(LookUpText(kTextUnsentReplacedAtStart), ProfileNameList(profiles, store));
}

} // namespace tq
