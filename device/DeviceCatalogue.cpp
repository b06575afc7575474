/*
 * Turns the XML of config.xml into flat lists of mice and modes, and answers lookups by device
 * type. LoadCatalogue, ParseCatalogue and CatalogueProblem differ in where the text comes from and
 * what they report, but share ReadCatalogue, so the check and the load judge a document alike. The
 * reading moves one cursor through the document, which makes the order of searches matter.
 */
#include "device/DeviceCatalogue.h"

#include "files/XmlDocument.h"
#include "platform/Text.h"

#include <algorithm>

namespace tq {
namespace {

DeviceInfo ReadMouse(const XmlDocument& doc) {
    DeviceInfo mouse;
    mouse.name = doc.GetAttribute(u"name");
    mouse.dev_type = ParseDecimal(doc.GetAttribute(u"device_type"));
    mouse.device_attr = doc.GetAttribute(u"device_attr");
    return mouse;
}

// Every attribute is read afresh, so a missing one gives its default and
// never the previous mode's value.
DeviceInfo ReadMode(const XmlDocument& doc, const DeviceInfo& mouse) {
    // Starting from the mouse's record gives each mode its name and dev_type, the field by which
    // ModesOfType later selects.
    DeviceInfo mode = mouse;
    mode.dev_mode = ParseDecimal(doc.GetAttribute(u"value"));
    mode.desc = doc.GetAttribute(u"desc");
    mode.vendor_id = ParseHex(doc.GetAttribute(u"vid"));
    mode.product_id = ParseHex(doc.GetAttribute(u"pid"));
    mode.hid_interface = doc.GetAttribute(u"hid_interface");
    return mode;
}

// Each Enter is paired with a Leave, so the search for the next mouse, and the caller's for
// software, goes on at the level where it began. A mouse without modes is still listed.
void ReadDevices(XmlDocument& doc, DeviceCatalogue& catalogue) {
    doc.Enter();
    while (doc.FindChild(u"mouse")) {
        DeviceInfo mouse = ReadMouse(doc);
        catalogue.mice.push_back(mouse);
        doc.Enter();
        while (doc.FindChild(u"mode")) {
            catalogue.modes.push_back(ReadMode(doc, mouse));
        }
        doc.Leave();
    }
    doc.Leave();
}

// On success the problem text is left untouched, so the caller must pass in an empty string. A
// document without a software element, or with mice but no modes, is no problem.
DeviceCatalogue ReadCatalogue(XmlDocument& doc, std::string* problem = nullptr) {
    DeviceCatalogue catalogue;
    const bool parsed = doc.Parse();
    if (!parsed || !doc.FindChild(u"config")) {
        if (problem != nullptr)
            *problem = parsed ? "has no config element" : "is not well-formed XML";
        return catalogue;
    }
    doc.Enter();
    if (doc.FindChild(u"device")) {
        ReadDevices(doc, catalogue);
    }
    // Searched after device, so a software element before it is not seen.
    if (doc.FindChild(u"software")) {
        catalogue.version = doc.GetAttribute(u"version");
        // Set by the element's presence, even if its version text is empty.
        catalogue.hasVersion = true;
    }
    if (problem != nullptr && catalogue.mice.empty())
        *problem = "lists no mouse";
    return catalogue;
}

} // namespace

DeviceCatalogue LoadCatalogue(const std::filesystem::path& programFolder) {
    XmlDocument doc;
    if (!doc.LoadFile(programFolder / "config.xml")) {
        return {};
    }
    return ReadCatalogue(doc);
}

std::string CatalogueProblem(const std::filesystem::path& programFolder) {
    const std::filesystem::path file = programFolder / "config.xml";
    std::error_code error;
    // The overload with an error code does not throw; a missing file sets the code and is reported
    // below as unreadable.
    const auto size = std::filesystem::file_size(file, error);
    XmlDocument doc;
    if (error || !doc.LoadFile(file))
        return "cannot be read";
    // Tested before parsing, so that an empty file gets its own message rather than one about its
    // XML.
    if (size == 0)
        return "is empty";
    std::string problem;
    (void)ReadCatalogue(doc, &problem);
    return problem;
}

DeviceCatalogue ParseCatalogue(std::u16string_view text) {
    XmlDocument doc;
    doc.SetText(text);
    return ReadCatalogue(doc);
}

// The pointer refers into the catalogue's own list, so it is valid only while that catalogue lives
// and its mice are not changed.
const DeviceInfo* FindMouse(const DeviceCatalogue& catalogue, int32_t devType) {
    auto found = std::find_if(catalogue.mice.begin(), catalogue.mice.end(),
                              [&](const DeviceInfo& m) { return m.dev_type == devType; });
    return found == catalogue.mice.end() ? nullptr : &*found;
}

std::vector<DeviceInfo> ModesOfType(const DeviceCatalogue& catalogue, int32_t devType) {
    std::vector<DeviceInfo> modes;
    std::copy_if(catalogue.modes.begin(), catalogue.modes.end(), std::back_inserter(modes),
                 [&](const DeviceInfo& m) { return m.dev_type == devType; });
    return modes;
}

} // namespace tq
