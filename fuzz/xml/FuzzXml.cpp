// Feeds arbitrary bytes to XmlDocument the way a user's file reaches it:
// through a file on disk, LoadFile, Parse and a walk over the whole tree.
#include "files/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& InputPath() {
    static const std::filesystem::path path = [] {
        std::filesystem::path folder = std::filesystem::exists("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
        return folder / ("tq-fuzz-xml-" + std::to_string(getpid()) + ".xml");
    }();
    return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// Depth first, without recursion: FindChild moves on among siblings, Leave
// climbs back to the parent, whose next sibling comes next.
size_t Walk(tq::XmlDocument& doc) {
    size_t total = 0;
    while (true) {
        if (doc.FindChild()) {
            std::u16string name = doc.GetTagName();
            for (const char16_t* attribute : {u"name", u"value", u"v", u"version"}) {
                total += doc.GetAttribute(attribute).size();
            }
            total += doc.GetAttribute(name).size();
            doc.Enter();
        } else if (!doc.Leave()) {
            return total;
        }
    }
}

// A well-formed document stays well formed after our own edits, and the
// edited values read back.
void EditAndCheck(tq::XmlDocument& doc) {
    const std::u16string value = u"<&>'\" \u00e9\U0001F600";
    if (!doc.Parse() || !doc.FindChild()) {
        return;
    }
    std::u16string root = doc.GetTagName();
    if (!doc.SetAttribute(u"fz", value) || !doc.Enter() || !doc.AppendElement(u"fz") ||
        !doc.SetAttribute(u"fz", value)) {
        __builtin_trap();
    }
    if (!doc.Parse() || !doc.FindChild(root) || doc.GetAttribute(u"fz") != value) {
        __builtin_trap();
    }
    doc.Enter();
    while (doc.FindChild()) {
    }
    if (doc.GetTagName() != u"fz" || doc.GetAttribute(u"fz") != value) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteInput(data, size)) {
        return 0;
    }
    tq::XmlDocument doc;
    if (!doc.LoadFile(InputPath())) {
        return 0;
    }
    bool wellFormed = doc.Parse();
    Walk(doc);
    if (wellFormed) {
        EditAndCheck(doc);
    }
    return 0;
}
