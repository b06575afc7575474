/*
 * Reads import files and checks export targets for the command line, and reports trouble as text
 * for the user. ReadImportFile goes from opening through the checks of kind and size to
 * CheckDocument, which decodes the bytes and looks for the expected element. The export functions
 * only examine the target and return an empty string when they find no obstacle; they create
 * nothing. SameFile and InFolder compare names after Resolved has brought them to a common form.
 */
#include "cli/CtlFiles.h"

#include "files/XmlDocument.h"
#include "files/XmlEncoding.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

namespace {

// Taken from the XML reader, so that both apply the same limit.
constexpr size_t kMaxImportSize = XmlDocument::kMaxFileSize;

// Callers get the mode from stat or fstat, which follow symbolic links, so a link is described by
// what it points to.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Reads up to limit + 1 bytes, so that a larger input is told from one that
// fits; false with errno set when a read failed.
bool ReadAll(int fd, size_t limit, std::string& bytes) {
    char buffer[65536];
    // Input of exactly the limit gets one more read, which tells its end from further data. Beyond
    // the limit the loop stops, so an endless pipe cannot fill the memory.
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal that arrives before any data is no failure; the read is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

std::string SizeLimitText(std::string_view what) {
    // The shift by 20 bits divides by 1024 * 1024 and drops any fraction: 16777216 bytes would
    // read as 16 MiB.
    return "is larger than " + std::string(what) + " may be (" +
           std::to_string(kMaxImportSize >> 20) + " MiB)";
}

// The document of the bytes when its root element is root.
ImportText CheckDocument(const std::string& name, std::string_view bytes, std::u16string_view root,
                         std::string_view what) {
    ImportText result;
    result.text = xml::DecodeFileContent(bytes);
    XmlDocument document;
    if (!document.SetText(result.text))
        result.problem = name + " is not " + std::string(what) + " (it is no well-formed XML)";
    else if (!document.FindChild(root))
        result.problem = name + " is not " + std::string(what) + " (it holds no <" +
                         std::string(root.begin(), root.end()) + "> element)";
    // The caller gets either text or a problem, not both.
    if (!result.problem.empty())
        result.text.clear();
    return result;
}

// The name with its links and dot folders resolved as far as it exists.
std::filesystem::path Resolved(const std::string& name) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    if (error)
        path = std::filesystem::absolute(name, error).lexically_normal();
    // "out/" ends in an empty file name. Taking the parent makes it equal to "out", which the
    // comparisons rely on.
    if (!path.has_filename())
        path = path.parent_path();
    return path;
}

} // namespace

std::string ReasonOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the file system is read-only";
    case ENOSPC:
        return "the disk is full";
    default: {
        // The text follows a colon within a sentence, so its first letter is made small.
        std::string text = std::strerror(error);
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
            text[0] = static_cast<char>(text[0] - 'A' + 'a');
        return text;
    }
    }
}

ImportText ReadImportFile(const std::string& name, std::u16string_view root,
                          std::string_view what) {
    const bool standardInput = name == kStandardStream;
    // The descriptor is not passed on to programs started later.
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {{},
                errno == ENOENT ? "no file named " + name
                                : "cannot read " + name + ": " + ReasonOf(errno)};
    struct stat status {};
    std::string bytes;
    std::string problem;
    if (::fstat(fd, &status) != 0) {
        // The kind is checked before any read, so a terminal as standard input is refused instead
        // of waited on. FIFOs pass, which lets pipes serve as input.
        problem = "cannot read " + name + ": " + ReasonOf(errno);
    } else if (S_ISDIR(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ||
               S_ISSOCK(status.st_mode)) {
        problem = name + " is " + KindOf(status.st_mode) + ", not " + std::string(what);
    } else if (S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) > kMaxImportSize) {
        problem = name + " " + SizeLimitText(what);
    } else if (!ReadAll(fd, kMaxImportSize, bytes)) {
        // A regular file's size was checked before reading. The check after it catches pipes,
        // which have no size to ask for, and files that grew meanwhile.
        problem = "cannot read " + name + ": " + ReasonOf(errno);
    } else if (bytes.size() > kMaxImportSize) {
        problem = name + " " + SizeLimitText(what);
    }
    // The message is complete by now, so close may change errno without harm. Standard input was
    // not opened here and stays open.
    if (!standardInput)
        ::close(fd);
    if (!problem.empty())
        return {{}, problem};
    return CheckDocument(standardInput ? "the standard input" : name, bytes, root, what);
}

std::string ExportFolderProblem(const std::string& folder) {
    if (folder == kStandardStream)
        return {};
    // A bare file name has an empty parent path, which means the current folder.
    const std::string path = folder.empty() ? "." : folder;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? "no folder named " + folder
                               : "cannot use the folder " + folder + ": " + ReasonOf(errno);
    if (!S_ISDIR(status.st_mode))
        return folder + " is " + KindOf(status.st_mode) + ", not a folder";
    // Creating a file in a folder takes the right to enter it as well as the right to write.
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return "cannot write into the folder " + folder + ": " + ReasonOf(errno);
    return {};
}

std::string ExportFileProblem(const std::string& name) {
    if (name == kStandardStream)
        return {};
    std::filesystem::path target(name);
    struct stat status {};
    // An existing target must be a regular file. ENOENT is no problem, since the export creates
    // the file, but its folder is still checked below.
    if (::stat(name.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return name + " is " + KindOf(status.st_mode) + ", not a regular file (left as it was)";
        // Through a symlink the link's target is replaced, in its own folder.
        std::error_code error;
        const std::filesystem::path real = std::filesystem::canonical(target, error);
        if (!error)
            target = real;
    } else if (errno != ENOENT) {
        return "cannot write " + name + ": " + ReasonOf(errno);
    }
    const std::string problem = ExportFolderProblem(target.parent_path().string());
    return problem.empty() ? std::string() : problem;
}

bool SameFile(const std::string& a, const std::string& b) {
    return Resolved(a) == Resolved(b);
}

// Only the folder directly above the file counts: "a/b/x" is in "a/b" but not in "a".
bool InFolder(const std::string& file, const std::string& folder) {
    return Resolved(file).parent_path() == Resolved(folder);
}

} // namespace tq
