// Texts by number: every caption is looked up by its text identifier in the
// language file <program folder>language/<language identifier>.lan,
// section "LAN", key = the identifier in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

inline constexpr int32_t kEnglishLanguageId = 1033;

// The process-wide current language identifier (1033 from the start).
int32_t CurrentLanguageId();
void SetCurrentLanguageId(int32_t id);

// The locale name of a language the program knows other than English
// ("zh_CN", "zh_TW", "ja", "ru", "es"), by which the toolkit's own texts
// are translated; empty for English and any other identifier.
std::u16string_view LocaleNameOf(int32_t languageId);

// <program folder>language/<id>.lan
std::u16string LanguageFilePath(int32_t languageId);

// The question of a restore that also sets the desktop's pointer speed,
// acceleration and double-click time back: its own text, then this one.
inline constexpr int32_t kTextPointerDefaultsToo = 673;
std::u16string WithPointerDefaultsNote(std::u16string question);

// The text in the current language; empty when the file or key is missing;
// at most 259 characters. The file's texts are kept between calls and read
// again when its size, modification time or inode changes, or when another
// file (another language) is asked for, so a changed file takes effect at
// the next call.
std::u16string LookUpText(int32_t identifier);
// The same for a given language file.
std::u16string LookUpText(int32_t identifier, std::u16string_view languageFile);

// A debug aid for tests: while recording is on, every identifier that a
// lookup did not find is remembered (thread-safe), so a test can fail when
// the program asks for a text that the language file lacks.
void SetMissingTextRecording(bool on);
// The identifiers not found since the last clear, sorted, each once.
std::vector<int32_t> MissingTextIdentifiers();
void ClearMissingTextIdentifiers();

} // namespace tq
