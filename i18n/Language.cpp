#include "i18n/Language.h"

#include "i18n/ProfileIni.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <set>
#include <sys/stat.h>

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

// What identifies one version of a file: a rewrite changes its size or
// modification time, a replacement its inode.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileVersion&) const = default;
};

std::optional<FileVersion> VersionOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileVersion{st.st_dev, st.st_ino, st.st_size,
                       static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The texts of the last language file read. Each lookup still asks the file
// system whether the file changed (one stat), so an edited file takes
// effect at the next text as before, without reading the file every time.
// A file written shortly before it was read may be written again within the
// same tick of the file system's clock (coarse, up to seconds on some file
// systems) without its version changing: such a read is not kept.
constexpr int64_t kRacyWindowNs = 2'000'000'000;

int64_t WallClockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct LanguageCache {
    std::mutex mutex;
    std::u16string path;
    FileVersion version;
    bool valid = false;
    ProfileSection texts;
};

LanguageCache& Cache() {
    static LanguageCache cache;
    return cache;
}

std::optional<std::u16string> CachedText(std::u16string_view languageFile, int32_t identifier) {
    const std::string path = ToUtf8(languageFile);
    LanguageCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const std::optional<FileVersion> version = VersionOf(path);
    if (!version) {
        cache.valid = false;
        return std::nullopt;
    }
    if (!cache.valid || cache.path != languageFile || !(cache.version == *version)) {
        auto text = ReadIniText(languageFile);
        if (!text) {
            cache.valid = false;
            return std::nullopt;
        }
        cache.path.assign(languageFile);
        // Taken before the read: a change while reading shows up next time.
        cache.version = *version;
        cache.texts = ReadProfileSection(*text, u"LAN");
        cache.valid = version->mtimeNs + kRacyWindowNs < WallClockNs();
    }
    auto found = cache.texts.find(Format(u"%d", identifier));
    if (found == cache.texts.end())
        return std::nullopt;
    return found->second;
}

} // namespace

int32_t CurrentLanguageId() {
    return gLanguageId.load();
}

void SetCurrentLanguageId(int32_t id) {
    gLanguageId.store(id);
}

std::u16string_view LocaleNameOf(int32_t languageId) {
    switch (languageId) {
    case 2052:
        return u"zh_CN";
    case 1028:
        return u"zh_TW";
    case 1041:
        return u"ja";
    case 1049:
        return u"ru";
    case 3082:
        return u"es";
    default:
        return {};
    }
}

std::u16string LanguageFilePath(int32_t languageId) {
    return ProgramFolder() + Format(u"language/%d.lan", languageId);
}

std::u16string LookUpText(int32_t identifier) {
    return LookUpText(identifier, LanguageFilePath(CurrentLanguageId()));
}

std::u16string WithPointerDefaultsNote(std::u16string question) {
    const std::u16string note = LookUpText(kTextPointerDefaultsToo);
    if (!note.empty())
        question += u"\n\n" + note;
    return question;
}

std::u16string LookUpText(int32_t identifier, std::u16string_view languageFile) {
    auto text = CachedText(languageFile, identifier);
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
