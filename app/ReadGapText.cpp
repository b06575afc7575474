/*
 * Composes one message from up to three gaps, leaving out those that do not apply. Profile numbers
 * become names through the store, the unread parts share one sentence, and the stale image text
 * stands apart from it.
 */
#include "app/ReadGapText.h"

#include "i18n/Language.h"
#include "platform/Text.h"
#include "store/DataStore.h"

namespace tq {

std::u16string ProfileNameList(const std::vector<int32_t>& profiles, DataStore& store) {
    std::vector<ProfileRecord> records;
    if (store.IsOpened())
        (void)store.ListProfiles(records);
    std::u16string names;
    for (const int32_t profile : profiles) {
        // The number stands unless a record of this profile has a text, so a closed store or an
        // empty text still yields an entry.
        std::u16string name = Format(u"%d", profile);
        for (const ProfileRecord& record : records)
            if (const std::u16string text = LookUpText(ParseDecimal(record.name));
                record.profile == profile && !text.empty())
                name = text;
        names += (names.empty() ? u"" : u", ") + name;
    }
    return names;
}

std::u16string ReadGapText(const ReadGaps& gaps, DataStore& store) {
    const std::u16string image = gaps.imageStale ? LookUpText(kTextImageStale) : u"";
    // A stale image alone needs no sentence about unread parts.
    if (gaps.keyProfiles.empty() && gaps.settingsProfile == 0)
        return image;
    std::u16string parts;
    if (!gaps.keyProfiles.empty())
        parts = Format(LookUpText(kTextKeysUnread), ProfileNameList(gaps.keyProfiles, store));
    if (gaps.settingsProfile != 0) {
        const std::u16string settings =
            Format(LookUpText(kTextSettingsUnread), ProfileNameList({gaps.settingsProfile}, store));
        parts += (parts.empty() ? u"" : u"; ") + settings;
    }
    const std::u16string unread = Format(LookUpText(kTextReadGaps), parts);
    return image.empty() ? unread : unread + u" " + image;
}

} // namespace tq
