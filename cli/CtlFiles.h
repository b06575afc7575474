// The files a command line names, looked at before anything runs: an
// import's file is read whole, its size, encoding and root element checked;
// an export's target and its folder are looked at without writing. "-"
// stands for standard input (imports) and standard output (exports).
#pragma once

#include <string>
#include <string_view>

namespace tq {

inline constexpr std::string_view kStandardStream = "-";

// An import file's document text, or why it cannot be imported (one phrase
// that names the file: "no file named x.xml", "cannot read x.xml: permission
// denied", "x.xml is larger than a profile file may be (16 MiB)" ...).
struct ImportText {
    std::u16string text;
    std::string problem; // empty when text holds the document
};

// root is the element the file must hold ("profile", "macro"); what is the
// file's kind as the user names it ("a profile file").
[[nodiscard]] ImportText ReadImportFile(const std::string& name, std::u16string_view root,
                                        std::string_view what);

// Why an export cannot write the file name (a folder, a FIFO or device, a
// folder that is missing or cannot be written); empty when it can try.
[[nodiscard]] std::string ExportFileProblem(const std::string& name);
// The same for the folder an export writes its file into.
[[nodiscard]] std::string ExportFolderProblem(const std::string& folder);

// True when the two names reach the same file (neither needs to exist).
[[nodiscard]] bool SameFile(const std::string& a, const std::string& b);
// True when file would lie directly in folder.
[[nodiscard]] bool InFolder(const std::string& file, const std::string& folder);

// The reason of an errno in the words of the tool's messages.
[[nodiscard]] std::string ReasonOf(int error);

} // namespace tq
