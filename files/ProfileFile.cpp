/*
 * Moves a whole profile between the data store and XML: button bindings, light settings and the
 * two groups of mouse settings. Import checks the document's frame first and then replaces the
 * stored data inside one transaction, section by section. Export builds the same sections in the
 * same order from the store and writes them as UTF-8. Both directions take the mouse settings from
 * one sorted view of kConfigSettings, which keeps the layouts alike. The helpers share the
 * document's cursor, so an Enter needs its Leave before the next section is looked for.
 */
#include "files/ProfileFile.h"

#include "files/XmlDocument.h"
#include "i18n/Language.h"
#include "platform/FileBytes.h"
#include "platform/Text.h"
#include "store/ConfigTable.h"
#include "store/DataStore.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

namespace tq {
namespace {

// The settings of a section of the file, in the order they are written
// and looked for: the section element's own attributes first, then its
// child elements, a child's attributes together.
std::vector<const ConfigSetting*> SectionSettings(FileSection section) {
    std::vector<const ConfigSetting*> settings;
    for (const ConfigSetting& setting : kConfigSettings)
        if (setting.file.section == section)
            settings.push_back(&setting);
    // Readers and writers count on this order: settings with an empty element come first, and
    // those of one child stand side by side. If the run of a child were split, the writer would
    // append that element twice.
    std::sort(settings.begin(), settings.end(),
              [](const auto* a, const auto* b) { return a->file.order < b->file.order; });
    return settings;
}

std::u16string_view SectionElement(FileSection section) {
    return section == FileSection::MouseDpi ? u"Mouse_DPI" : u"Mouse";
}

int32_t IntAttribute(const XmlDocument& doc, std::u16string_view name) {
    return ParseDecimal(doc.GetAttribute(name));
}

std::u16string Decimal(int32_t value) {
    return Format(u"%d", value);
}

// Each Read* runs inside the import's transaction; false stops it there.
bool ReadKeyItems(XmlDocument& doc, DataStore& store, int32_t profile) {
    // A file without this section is accepted. The old bindings were deleted before this call, so
    // the profile then ends up with none.
    if (!doc.FindChild(u"keyitems")) {
        return true;
    }
    doc.Enter();
    bool ok = true;
    while (ok && doc.FindChild(u"item")) {
        ButtonBinding binding;
        binding.profile = profile;
        binding.key_code = IntAttribute(doc, u"key_code");
        binding.macro_type = IntAttribute(doc, u"macro_type");
        binding.macro_value = IntAttribute(doc, u"macro_value");
        binding.macro_value2 = IntAttribute(doc, u"macro_value2");
        binding.macro_value3 = IntAttribute(doc, u"macro_value3");
        binding.macro_desc = doc.GetAttribute(u"macro_desc");
        // SaveBinding returning 0 counts as a failure only when there was something to store. With
        // macro_value and macro_value2 both 0 the result is ignored and the import goes on,
        // whatever macro_value3 holds.
        const bool stores = binding.macro_value != 0 || binding.macro_value2 != 0;
        ok = store.SaveBinding(binding) != 0 || !stores;
    }
    doc.Leave();
    return ok;
}

bool ReadLightItems(XmlDocument& doc, DataStore& store, int32_t profile) {
    if (!doc.FindChild(u"Lightitems")) {
        return true;
    }
    // Here light_mode is the active mode, an attribute of Lightitems itself. It must be read
    // before Enter, because inside the loop the same name gives the mode of an item.
    bool ok = store.SetActiveLightMode(profile, IntAttribute(doc, u"light_mode"));
    doc.Enter();
    while (ok && doc.FindChild(u"item")) {
        LightSetting light;
        // Loads the stored row first, so the update below starts from it and replaces just the
        // fields that the file carries.
        if (!store.GetLight(profile, IntAttribute(doc, u"light_mode"), light)) {
            continue; // the program never adds light rows
        }
        light.brightness = IntAttribute(doc, u"brightness");
        light.speed = IntAttribute(doc, u"speed");
        light.direction = IntAttribute(doc, u"direction");
        light.colorful = IntAttribute(doc, u"colorful");
        light.colorindex = IntAttribute(doc, u"colorindex");
        light.color_value = IntAttribute(doc, u"color_value");
        ok = store.UpdateLight(profile, light.mode, light);
    }
    doc.Leave();
    return ok;
}

// The settings of one section, stored as the file has them. A missing
// attribute stores the empty text; a missing child changes nothing.
bool ReadSettingsSection(XmlDocument& doc, DataStore& store, int32_t profile, FileSection section) {
    if (!doc.FindChild(SectionElement(section))) {
        return true;
    }
    // Must yield the same order as in WriteSettingsSection, since both walk the list with one
    // index.
    const std::vector<const ConfigSetting*> settings = SectionSettings(section);
    bool ok = true;
    size_t i = 0;
    // Settings without a child element are attributes of the section, so they are read before
    // Enter. The index is kept and the loop over the children goes on from there.
    for (; i < settings.size() && settings[i]->file.element.empty(); ++i) {
        ok = ok && store.SetConfigText(profile, settings[i]->key,
                                       doc.GetAttribute(settings[i]->file.attribute));
    }
    doc.Enter();
    // Each round handles one child element with all the settings that share it, so the child is
    // looked up once and not once per attribute.
    while (ok && i < settings.size()) {
        const std::u16string_view element = settings[i]->file.element;
        const bool found = doc.FindChild(element);
        // The index moves on even when the child was not found; otherwise the outer loop would
        // look for the same missing child without end.
        for (; i < settings.size() && settings[i]->file.element == element; ++i) {
            ok = ok &&
                 (!found || store.SetConfigText(profile, settings[i]->key,
                                                doc.GetAttribute(settings[i]->file.attribute)));
        }
    }
    doc.Leave();
    return ok;
}

ProfileImport ImportDocument(XmlDocument& doc, DataStore& store, int32_t profile) {
    // Refused before the transaction starts, so a document that is not a profile leaves the store
    // unchanged.
    if (!doc.Parse() || !doc.FindChild(u"profile")) {
        return ProfileImport::NotAProfile;
    }
    doc.Enter();
    // The sections are children of profileinfo. If that element is missing, they are looked for
    // directly under profile.
    if (doc.FindChild(u"profileinfo")) {
        (void)doc.GetAttribute(u"name"); // the name is the importing profile's own
        doc.Enter();
    }
    const bool stored = store.RunInTransaction([&] {
        // Deleting comes first, so that buttons bound before but absent from the file do not keep
        // their old binding, and so that the new ones are not removed. The chain stops at the
        // first step that fails and hands false to RunInTransaction.
        return store.DeleteProfileBindings(profile) && ReadKeyItems(doc, store, profile) &&
               ReadLightItems(doc, store, profile) &&
               ReadSettingsSection(doc, store, profile, FileSection::MouseDpi) &&
               ReadSettingsSection(doc, store, profile, FileSection::Mouse);
    });
    return stored ? ProfileImport::Imported : ProfileImport::StoreFailed;
}

// Leaves the new element current, so a caller can Enter it and add children, as is done for
// Lightitems.
void AppendValue(XmlDocument& doc, std::u16string_view element, std::u16string_view attribute,
                 std::u16string_view value) {
    doc.AppendElement(element);
    doc.SetAttribute(attribute, value);
}

std::u16string Config(DataStore& store, int32_t profile, std::u16string_view key) {
    std::u16string value;
    (void)store.ConfigText(profile, key, value); // missing: the empty text
    return value;
}

// The counterpart of ReadSettingsSection. A setting the store lacks is written as an empty
// attribute, which an import then stores as the empty text.
void WriteSettingsSection(XmlDocument& doc, DataStore& store, int32_t profile,
                          FileSection section) {
    const std::vector<const ConfigSetting*> settings = SectionSettings(section);
    doc.AppendElement(SectionElement(section));
    size_t i = 0;
    for (; i < settings.size() && settings[i]->file.element.empty(); ++i) {
        doc.SetAttribute(settings[i]->file.attribute, Config(store, profile, settings[i]->key));
    }
    doc.Enter();
    while (i < settings.size()) {
        const std::u16string_view element = settings[i]->file.element;
        // Appended once for a run of settings with the same element; the inner loop then adds one
        // attribute for each of them.
        doc.AppendElement(element);
        for (; i < settings.size() && settings[i]->file.element == element; ++i) {
            doc.SetAttribute(settings[i]->file.attribute, Config(store, profile, settings[i]->key));
        }
    }
    doc.Leave();
}

} // namespace

ProfileImport ImportProfile(DataStore& store, int32_t profile, const std::filesystem::path& path) {
    std::error_code error;
    // An error while looking also counts as Missing, since this overload reports through error and
    // does not throw.
    if (!std::filesystem::exists(path, error)) {
        return ProfileImport::Missing;
    }
    XmlDocument doc;
    if (!doc.LoadFile(path)) {
        return ProfileImport::NotAProfile;
    }
    return ImportDocument(doc, store, profile);
}

ProfileImport ImportProfileText(DataStore& store, int32_t profile, std::u16string_view text) {
    XmlDocument doc;
    doc.SetText(text);
    return ImportDocument(doc, store, profile);
}

std::u16string ProfileDocumentText(DataStore& store, int32_t profile, std::u16string_view name) {
    XmlDocument doc;
    doc.SetText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    doc.AppendElement(u"profile");
    doc.Enter();
    doc.AppendElement(u"profileinfo");
    doc.SetAttribute(u"name", name);
    // Neither profileinfo nor profile is left again: all that follows belongs inside profileinfo,
    // where ImportDocument looks for it.
    doc.Enter();

    doc.AppendElement(u"keyitems");
    doc.Enter();
    std::vector<ButtonBinding> bindings;
    (void)store.ListBindings(profile, bindings);
    for (const ButtonBinding& b : bindings) {
        doc.AppendElement(u"item");
        doc.SetAttribute(u"key_code", Decimal(b.key_code));
        doc.SetAttribute(u"macro_type", Decimal(b.macro_type));
        doc.SetAttribute(u"macro_value", Decimal(b.macro_value));
        doc.SetAttribute(u"macro_value2", Decimal(b.macro_value2));
        doc.SetAttribute(u"macro_value3", Decimal(b.macro_value3));
        doc.SetAttribute(u"macro_desc", b.macro_desc);
    }
    // Back to profileinfo, so that Lightitems becomes a sibling of keyitems and not its child.
    doc.Leave();

    // The active mode goes on the Lightitems element; the items below carry their own mode under
    // the same attribute name.
    AppendValue(doc, u"Lightitems", u"light_mode", Decimal(store.GetActiveLightMode(profile)));
    doc.Enter();
    std::vector<LightSetting> lights;
    (void)store.ListLights(profile, lights);
    for (const LightSetting& l : lights) {
        doc.AppendElement(u"item");
        doc.SetAttribute(u"light_mode", Decimal(l.mode));
        doc.SetAttribute(u"brightness", Decimal(l.brightness));
        doc.SetAttribute(u"speed", Decimal(l.speed));
        doc.SetAttribute(u"direction", Decimal(l.direction));
        doc.SetAttribute(u"colorful", Decimal(l.colorful));
        doc.SetAttribute(u"colorindex", Decimal(l.colorindex));
        doc.SetAttribute(u"color_value", Decimal(l.color_value));
    }
    doc.Leave();

    WriteSettingsSection(doc, store, profile, FileSection::MouseDpi);
    WriteSettingsSection(doc, store, profile, FileSection::Mouse);
    return doc.GetText();
}

FileWritten ExportProfile(DataStore& store, int32_t profile, std::u16string_view name,
                          const std::filesystem::path& path) {
    // The text is converted to UTF-8 to agree with the encoding its declaration names.
    return WriteUserFile(path.string(), ToUtf8(ProfileDocumentText(store, profile, name)));
}

FileWritten ExportProfile(DataStore& store, int32_t profile, const std::filesystem::path& path) {
    return ExportProfile(store, profile, ProfileDisplayName(store, profile), path);
}

std::u16string ProfileDisplayName(DataStore& store, int32_t profile) {
    std::vector<ProfileRecord> profiles;
    (void)store.ListProfiles(profiles);
    for (const ProfileRecord& record : profiles) {
        if (record.profile == profile) {
            // The stored name is a number in text form, which selects the text to show; it is not
            // itself the name.
            return LookUpText(ParseDecimal(record.name));
        }
    }
    // No record has this profile number: the name is empty, and an export still goes ahead with
    // it.
    return {};
}

} // namespace tq
