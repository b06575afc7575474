#include "i18n/Language.h"

#include "i18n/ProfileIni.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <atomic>
#include <mutex>
#include <set>

namespace tq {

namespace {

std::atomic<int32_t> gLanguageId{kEnglishLanguageId};
std::atomic<bool> gRecording{false};

struct MissingTexts {
    std::mutex mutex;
    std::set<int32_t> identifiers;
};

MissingTexts& Missing() {
    static MissingTexts missing;
    return missing;
}

} // namespace

int32_t CurrentLanguageId() {
    return gLanguageId.load();
}

void SetCurrentLanguageId(int32_t id) {
    gLanguageId.store(id);
}

std::u16string LanguageFilePath(int32_t languageId) {
    return ProgramFolder() + Format(u"language/%d.lan", languageId);
}

std::u16string LookUpText(int32_t identifier) {
    return LookUpText(identifier, LanguageFilePath(CurrentLanguageId()));
}

std::u16string LookUpText(int32_t identifier, std::u16string_view languageFile) {
    auto text = FindProfileString(languageFile, u"LAN", Format(u"%d", identifier));
    if (!text && gRecording.load()) {
        std::lock_guard lock(Missing().mutex);
        Missing().identifiers.insert(identifier);
    }
    return text.value_or(std::u16string());
}

void SetMissingTextRecording(bool on) {
    gRecording.store(on);
}

std::vector<int32_t> MissingTextIdentifiers() {
    std::lock_guard lock(Missing().mutex);
    return {Missing().identifiers.begin(), Missing().identifiers.end()};
}

void ClearMissingTextIdentifiers() {
    std::lock_guard lock(Missing().mutex);
    Missing().identifiers.clear();
}

} // namespace tq
