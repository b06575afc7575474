#include "app/UnsentRecord.h"

#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/Text.h"
#include "store/DataStore.h"

namespace tq {

bool UnsentRecord::Restore(UnsentChanges& unsent) {
    const int32_t left = AppSettings().ReadValue(kUnsentChangesValue);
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
    reportDue_ = false;
    return replaced;
}

std::u16string ReplacedAtStartText(const std::vector<int32_t>& profiles, DataStore& store) {
    std::vector<ProfileRecord> records;
    if (store.IsOpened())
        (void)store.ListProfiles(records);
    std::u16string names;
    for (const int32_t profile : profiles) {
        std::u16string name = Format(u"%d", profile);
        for (const ProfileRecord& record : records)
            if (const std::u16string text = LookUpText(ParseDecimal(record.name));
                record.profile == profile && !text.empty())
                name = text;
        names += (names.empty() ? u"" : u", ") + name;
    }
    return Format(LookUpText(kTextUnsentReplacedAtStart), names);
}

} // namespace tq
