/*
 * Converts macros between the data store and XML text, and builds the file names they are saved
 * under. An export reads the macro and its steps from the store, lays them out as a document and
 * writes that as UTF-8 to a checked path. Imports from a file or from text meet in one function,
 * which reads the document and stores a new macro. The writing and reading helpers share one
 * cursor in the XmlDocument, so each relies on the element its caller has entered.
 */
#include "files/MacroFile.h"

#include "files/XmlDocument.h"
#include "i18n/LocalizeName.h"
#include "mouse/MacroModel.h"
#include "platform/Clock.h"
#include "platform/FileBytes.h"
#include "platform/Text.h"
#include "store/DataStore.h"

#include <system_error>

namespace tq {

namespace {

constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::u16string Number(int32_t value) {
    return Format(u"%d", value);
}

bool IsPathSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

bool IsControl(char16_t c) {
    // Covers the controls below the blank, DEL, and the second control block from 0x80 to 0x9F.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Characters that reorder or break the text around them: a name holding
// them could show as another file ("gpj.exe" drawn as "exe.jpg").
bool IsBidiOrLineBreak(char16_t c) {
    // In order: embeddings and overrides, isolates, the left-to-right, right-to-left and Arabic
    // letter marks, then the line and paragraph separators.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C || c == 0x2028 || c == 0x2029;
}

void WriteInfo(XmlDocument& document, std::u16string_view name, const MacroDefinition& macro) {
    document.AppendElement(u"macroinfo");
    document.SetAttribute(u"macro_name", name);
    document.SetAttribute(u"macro_type", Number(macro.play_type));
    document.SetAttribute(u"play_times", Number(macro.play_times));
    document.SetAttribute(u"delay_type", Number(macro.delay_type));
    document.SetAttribute(u"delay_time", Number(macro.delay_time));
}

// Some attribute names differ from the fields: "index" carries record_index and "timestamp"
// carries delay_time. ReadItems uses the same pairs, so a change here needs the same change there.
void WriteItems(XmlDocument& document, const std::vector<MacroEvent>& events) {
    document.AppendElement(u"macroitems");
    document.Enter();
    for (const MacroEvent& event : events) {
        document.AppendElement(u"item");
        document.SetAttribute(u"desc", event.desc);
        document.SetAttribute(u"index", Number(event.record_index));
        document.SetAttribute(u"type", Number(event.type));
        document.SetAttribute(u"value", Number(event.value));
        document.SetAttribute(u"timestamp", Number(event.delay_time));
    }
    document.Leave();
}

int32_t IntAttribute(const XmlDocument& document, std::u16string_view name) {
    return ParseDecimal(document.GetAttribute(name));
}

MacroDefinition ReadInfo(XmlDocument& document) {
    MacroDefinition macro;
    // A file without macroinfo is not refused; the macro keeps its default fields and the import
    // goes on.
    if (!document.FindChild(u"macroinfo"))
        return macro;
    macro.name = document.GetAttribute(u"macro_name");
    macro.play_type = IntAttribute(document, u"macro_type");
    macro.play_times = IntAttribute(document, u"play_times");
    macro.delay_type = IntAttribute(document, u"delay_type");
    macro.delay_time = IntAttribute(document, u"delay_time");
    return macro;
}

std::vector<MacroEvent> ReadItems(XmlDocument& document) {
    std::vector<MacroEvent> events;
    // Without macroitems the macro is imported with no steps.
    if (!document.FindChild(u"macroitems") || !document.Enter())
        return events;
    // Relies on FindChild moving on to the next item at each call and failing after the last one.
    while (document.FindChild(u"item")) {
        MacroEvent event;
        event.type = IntAttribute(document, u"type");
        event.record_index = IntAttribute(document, u"index");
        event.desc = document.GetAttribute(u"desc");
        event.value = IntAttribute(document, u"value");
        event.delay_time = IntAttribute(document, u"timestamp");
        events.push_back(std::move(event));
    }
    return events;
}

// The macro of a loaded document, stored with its steps.
MacroImport ImportMacroDocument(DataStore& store, XmlDocument& document) {
    MacroImport result;
    // Set ahead so that the early return below reports a document that does not parse or has no
    // macro element.
    result.outcome = MacroImport::NotAMacroFile;
    if (!document.Parse() || !document.FindChild(u"macro") || !document.Enter())
        return result;
    MacroDefinition macro = ReadInfo(document);
    std::vector<MacroEvent> events = ReadItems(document);
    UpgradeWheelSteps(events); // files of earlier versions name the wheel in a text
    // The name is filled in before the store is asked, so the caller has it for a message even
    // when storing fails.
    result.name = macro.name;
    result.macro_id = store.AddMacroWithEvents(macro, events);
    // An id above zero marks a stored macro; zero or less is reported as a failure.
    result.outcome = result.macro_id > 0 ? MacroImport::Imported : MacroImport::StoreFailed;
    return result;
}

} // namespace

std::u16string MacroFileText(std::u16string_view name, const MacroDefinition& macro,
                             const std::vector<MacroEvent>& events) {
    XmlDocument document;
    (void)document.SetText(std::u16string(kDeclaration) + u"<macro></macro>\r\n");
    // Moves into the empty macro element set above, so that the info and the steps become its
    // children.
    document.FindChild(u"macro");
    document.Enter();
    WriteInfo(document, name, macro);
    WriteItems(document, events);
    return document.GetText();
}

std::u16string SafeMacroFileName(std::u16string_view name) {
    // Long names are cut so that the tick count and ".xml" still fit the
    // 255 bytes a file name may have (three UTF-8 bytes per character at most).
    constexpr size_t kMaxNameUnits = 72;
    // The worst case fits: 72 units give at most 216 bytes, the dash 1, a 64-bit tick 20 and
    // ".xml" 4, together 241.
    if (name.size() > kMaxNameUnits) {
        size_t cut = kMaxNameUnits;
        // If the last unit kept is the first half of a pair, its second half lies past the cut, so
        // 71 units are kept instead.
        if (name[cut - 1] >= 0xD800 && name[cut - 1] < 0xDC00)
            --cut; // never half a surrogate pair
        name = name.substr(0, cut);
    }
    std::u16string safe(name);
    // Stays true across replaced characters, so a dot behind one counts as leading too: "/.a"
    // becomes "__a", while the dot in "a.b" stays.
    bool leading = true;
    for (char16_t& c : safe) {
        if (IsPathSeparator(c) || IsControl(c) || IsBidiOrLineBreak(c) || (leading && c == u'.'))
            c = u'_';
        else
            leading = false;
    }
    // Characters are replaced one for one, so the result is empty only when the name was.
    return safe.empty() ? std::u16string(u"macro") : safe;
}

std::u16string MacroListText(std::u16string_view name) {
    std::u16string shown;
    for (char16_t c : name) {
        // This test must come first: IsBidiOrLineBreak also accepts 0x2028 and 0x2029, which would
        // then vanish and join the words around them. A "\r\n" becomes two blanks.
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x85)
            shown += u' ';
        else if (!IsBidiOrLineBreak(c))
            shown += c;
    }
    return shown;
}

std::optional<std::filesystem::path> MacroFilePath(const std::filesystem::path& folder,
                                                   std::u16string_view name, uint64_t tick) {
    const std::u16string file =
        SafeMacroFileName(name) + u"-" + Ascii(std::to_string(tick)) + u".xml";
    // Works on the path's text without asking the disk. With folder "out/", name "a/b" and tick 5,
    // base becomes "out" and the path "out/a_b-5.xml", whose parent is again "out".
    std::filesystem::path base = folder.lexically_normal();
    if (!base.has_filename())
        base = base.parent_path(); // "dir/" names the same folder as "dir"
    const std::filesystem::path path = (base / ToUtf8(file)).lexically_normal();
    // The file must sit in the folder itself, whatever the name held.
    if (base.empty() || path.parent_path() != base)
        return std::nullopt;
    return path;
}

MacroExport ExportMacroFile(DataStore& store, int32_t macro_id, std::u16string_view name,
                            const std::filesystem::path& folder, uint64_t tick,
                            std::filesystem::path* written) {
    MacroDefinition macro;
    if (!store.GetMacro(macro_id, macro))
        return MacroExport::NoMacro;
    std::vector<MacroEvent> events;
    (void)store.ListMacroEvents(macro_id, events);
    const std::optional<std::filesystem::path> path = MacroFilePath(folder, name, tick);
    if (!path)
        return MacroExport::SaveFailed;
    if (!WriteUserFile(path->string(), ToUtf8(MacroFileText(name, macro, events))))
        return MacroExport::SaveFailed;
    // Set after a successful save, so on any failure the caller's path is left as it was.
    if (written != nullptr)
        *written = *path;
    return MacroExport::Saved;
}

MacroExport ExportStoredMacro(DataStore& store, int32_t macro_id,
                              const std::filesystem::path& folder, Clock& clock,
                              std::filesystem::path* written) {
    MacroDefinition macro;
    // Read here for the name to localize; ExportMacroFile then reads the record again for the
    // other fields.
    if (!store.GetMacro(macro_id, macro))
        return MacroExport::NoMacro;
    return ExportMacroFile(store, macro_id, LocalizeName(macro.name), folder, clock.NowMs(),
                           written);
}

MacroImport ImportMacroFile(DataStore& store, const std::filesystem::path& path) {
    MacroImport result;
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as Missing,
    // the outcome a new result starts with.
    if (!std::filesystem::exists(path, error))
        return result;
    const auto size = std::filesystem::file_size(path, error);
    // Checked before loading, so an oversized file is not read. A file of exactly the limit
    // passes, and when the size cannot be found out LoadFile decides.
    if (!error && size > kMaxMacroFileSize) {
        result.outcome = MacroImport::TooLarge;
        return result;
    }
    XmlDocument document;
    result.outcome = MacroImport::NotAMacroFile;
    if (!document.LoadFile(path))
        return result;
    return ImportMacroDocument(store, document);
}

MacroImport ImportMacroText(DataStore& store, std::u16string_view text) {
    XmlDocument document;
    (void)document.SetText(text); // parsed once more below
    return ImportMacroDocument(store, document);
}

} // namespace tq
