// The pointer settings of the desktop we run on. The GNOME family, Cinnamon
// and MATE keep them in GSettings, each under its own schema; which keys a
// desktop has, their types and ranges are taken from the installed schema,
// so a key that is missing or of another shape counts as not offered.
// Other desktops (KDE Plasma, Xfce, none) offer nothing here: their own
// settings programs change them (button 276).
#pragma once

#include "platform/PointerSettings.h"
#include <memory>
#include <string_view>

namespace tq {

// Where one desktop keeps its mouse settings in GSettings; an empty key
// name: the desktop has no key of that meaning.
struct GSettingsMouseKeys {
    std::string_view desktop; // a name of XDG_CURRENT_DESKTOP
    std::string_view schema;
    std::string_view speed;       // double with a range around 0
    std::string_view profile;     // enum with "adaptive" and "flat"
    std::string_view doubleClick; // int, milliseconds
};

// The keys of the first desktop of currentDesktop (the form of
// XDG_CURRENT_DESKTOP, names separated by ':') that keeps them in GSettings;
// null when none does.
const GSettingsMouseKeys* FindGSettingsMouseKeys(std::string_view currentDesktop);

// The settings under those keys, through the default GSettings backend
// (dconf on a desktop; GSETTINGS_BACKEND chooses another). Nothing is
// offered when the schema is not installed.
std::unique_ptr<PointerSettings> CreateGSettingsPointerSettings(const GSettingsMouseKeys& keys);

// For the desktop named by $XDG_CURRENT_DESKTOP.
std::unique_ptr<PointerSettings> CreateDesktopPointerSettings();

} // namespace tq
