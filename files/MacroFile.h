// Macro XML files: one macro with its steps per file, every value an
// attribute, numbers in decimal.
//
//   <macro>
//     <macroinfo macro_name macro_type play_times delay_type delay_time/>
//     <macroitems><item desc index type value timestamp/>...</macroitems>
//   </macro>
//
// A file is written to a temporary file and renamed into place, so a failed
// save never leaves a part of a file; an import always makes a new macro and
// stores it with its steps in one transaction.
#pragma once

#include "files/XmlDocument.h"
#include "store/Records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class Clock;
class DataStore;

// The document text of a macro file: name is the macro as shown (it may be
// localized), the other fields come from the stored records.
[[nodiscard]] std::u16string MacroFileText(std::u16string_view name, const MacroDefinition& macro,
                                           const std::vector<MacroEvent>& events);

// The name as a file name: path separators, control characters and the
// characters that reorder or break text become '_', leading dots too, so it can name no other
// folder and no hidden file; an empty result is "macro".
[[nodiscard]] std::u16string SafeMacroFileName(std::u16string_view name);

// The name as a list draws it: on one line (line breaks become blanks) and
// without the controls that reorder text; the stored name keeps them.
[[nodiscard]] std::u16string MacroListText(std::u16string_view name);

// <folder>/<safe name>-<tick>.xml; nullopt when the result would not lie
// directly inside folder.
[[nodiscard]] std::optional<std::filesystem::path>
MacroFilePath(const std::filesystem::path& folder, std::u16string_view name, uint64_t tick);

enum class MacroExport { Saved, NoMacro, SaveFailed };

// Writes the stored macro macro_id, shown as name, into folder. The written
// path goes to *written when it is not null.
[[nodiscard]] MacroExport ExportMacroFile(DataStore& store, int32_t macro_id,
                                          std::u16string_view name,
                                          const std::filesystem::path& folder, uint64_t tick,
                                          std::filesystem::path* written = nullptr);

// The export of the window's export button and of the command-line tool,
// so that both write the same bytes: the stored macro macro_id, under the
// name the macro list shows for it (its stored name localized into the
// current language), into folder, with clock's millisecond count in the
// file name.
[[nodiscard]] MacroExport ExportStoredMacro(DataStore& store, int32_t macro_id,
                                            const std::filesystem::path& folder, Clock& clock,
                                            std::filesystem::path* written = nullptr);

struct MacroImport {
    enum Outcome { Imported, Missing, TooLarge, NotAMacroFile, StoreFailed };
    Outcome outcome = Missing;
    int32_t macro_id = 0;
    std::u16string name;
};

// The largest macro file an import reads (the XML facility's limit).
inline constexpr size_t kMaxMacroFileSize = XmlDocument::kMaxFileSize;

// Reads the file into the store as a new macro (TooLarge past
// kMaxMacroFileSize, whatever it holds). Steps are stored as read:
// their indexes are not renumbered, gaps and duplicates are kept.
[[nodiscard]] MacroImport ImportMacroFile(DataStore& store, const std::filesystem::path& path);
// The same from a document text already read (the command-line tool reads
// its files before it changes anything).
[[nodiscard]] MacroImport ImportMacroText(DataStore& store, std::u16string_view text);

} // namespace tq
