#include "app/UnsentRecord.h"

#include "platform/AppSettings.h"

namespace tq {

namespace {

constexpr const char* kValueName = "UnsentChanges";

} // namespace

bool UnsentRecord::Restore(UnsentChanges& unsent) {
    const int32_t left = AppSettings().ReadValue(kValueName);
    if (left <= 0)
        return false;
    unsent.Restore(left);
    reportDue_ = unsent.AnyPending();
    return reportDue_;
}

void UnsentRecord::Save(const UnsentChanges& unsent) {
    (void)AppSettings().StoreValue(kValueName, unsent.Encode());
}

std::vector<int32_t> UnsentRecord::TakeReport(const std::vector<int32_t>& replaced) {
    if (!reportDue_)
        return {};
    reportDue_ = false;
    return replaced;
}

} // namespace tq
