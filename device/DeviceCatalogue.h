// The device catalogue: which mice the program may talk to and how to
// recognise them, read once from config.xml in the program folder.
#pragma once

#include "device/DeviceInfo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tq {

struct DeviceCatalogue {
    std::vector<DeviceInfo> mice;  // one per mouse element, document order
    std::vector<DeviceInfo> modes; // one per mode element of every mouse
    // The software element's version; stays empty when there is none, and
    // the version labels then keep their titles.
    std::u16string version;
    bool hasVersion = false;
};

// Reads <programFolder>/config.xml. A missing, unreadable or ill-formed file,
// or one without a "config" root, gives an empty catalogue; nothing is shown.
DeviceCatalogue LoadCatalogue(const std::filesystem::path& programFolder);

// Why <programFolder>/config.xml cannot serve as the catalogue, in words
// that follow the file's name ("is empty", "is not well-formed XML", ...);
// empty when it can. A start refuses such a file as it refuses a missing one.
std::string CatalogueProblem(const std::filesystem::path& programFolder);

// Reads a catalogue document from its text (what LoadCatalogue does once the
// file is read).
DeviceCatalogue ParseCatalogue(std::u16string_view text);

// The first mouse record of that device type, or nullptr (database choice).
const DeviceInfo* FindMouse(const DeviceCatalogue& catalogue, int32_t devType);

// Every mode record of that device type, in catalogue order (enumeration).
std::vector<DeviceInfo> ModesOfType(const DeviceCatalogue& catalogue, int32_t devType);

} // namespace tq
