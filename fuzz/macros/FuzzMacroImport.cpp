// A macro file is outside input: it reaches the store as read (indexes,
// types and values unchecked) and then the macro image that the upload
// sends. Each input is imported into a store on a real file and the image is
// built from the whole store as the upload builds it.
#include "files/MacroFile.h"
#include "mouse/MacroImage.h"
#include "mouse/StoredMacros.h"
#include "store/DataStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path path = base / ("tq-fuzz-macros-" + std::to_string(getpid()));
        fs::create_directories(path / "db");
        return path;
    }();
    return folder;
}

tq::DataStore& Store() {
    static tq::DataStore* store = [] {
        auto* s = new tq::DataStore;
        if (!s->OpenStore((Folder() / "").u16string(), u"TQ2280VX"))
            std::abort();
        return s;
    }();
    return *store;
}

bool WriteInput(const fs::path& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// The offsets of the image's slots point at records inside its length.
void CheckImage(const tq::MacroImage& image, size_t macros) {
    if (image.Length() > tq::kMacroImageSize || image.Length() < tq::kMacroTableSize ||
        image.Length() % 4 != 0)
        std::abort();
    const auto bytes = image.Bytes();
    for (size_t slot = 0; slot < std::min(macros, tq::kMacroImageSlots); ++slot) {
        const size_t offset = bytes[2 * slot] | (bytes[2 * slot + 1] << 8);
        if (offset < tq::kMacroTableSize || offset + 4 > image.Length())
            std::abort();
    }
    for (size_t at = image.Length(); at < bytes.size(); ++at)
        if (bytes[at] != 0)
            std::abort();
}

// Every key or button a macro presses (kinds 0x41 to 0x43) is released by a
// later record of the same macro, so the mouse never holds one down.
void CheckPressesReleased(const tq::MacroImage& image, size_t macros) {
    const auto bytes = image.Bytes();
    for (size_t slot = 0; slot < std::min(macros, tq::kMacroImageSlots); ++slot) {
        std::vector<std::pair<uint8_t, uint8_t>> held; // kind without 0x40, value
        for (size_t at = bytes[2 * slot] | (bytes[2 * slot + 1] << 8); at + 4 <= image.Length();
             at += 4) {
            const uint8_t kind = bytes[at + 2] & 0x7F;
            const uint8_t value = bytes[at + 3];
            if (kind >= 0x41 && kind <= 0x43) {
                held.emplace_back(kind & 0x3F, value);
            } else if (kind >= 0x01 && kind <= 0x03) {
                const auto found = std::find(held.begin(), held.end(), std::pair{kind, value});
                if (found != held.end())
                    held.erase(found);
            }
            if (bytes[at + 2] & 0x80)
                break;
        }
        if (!held.empty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tq::DataStore& store = Store();
    const fs::path input = Folder() / "in.xml";
    if (!WriteInput(input, data, size))
        return 0;
    (void)tq::ImportMacroFile(store, input);
    tq::StoredMacros stored;
    tq::MacroImage image;
    stored.Load(store, image);
    CheckImage(image, stored.Macros().size());
    CheckPressesReleased(image, stored.Macros().size());
    // Keep the store small but let a few macros pile up, so full images and
    // the 32-slot limit are reached too.
    if (stored.Macros().size() > 40)
        store.ClearAll();
    return 0;
}
