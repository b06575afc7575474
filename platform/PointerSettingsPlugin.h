// The desktop's pointer settings through the GSettings plug-in, loaded when
// a setting is first asked for: GIO and the libraries it pulls in (GObject,
// GModule, libffi, libmount, libblkid, libselinux) cost the window's start
// a tenth of its time, and only the settings page needs them.
#pragma once

#include "platform/PointerSettings.h"

#include <memory>
#include <string>

namespace tq {

// The plug-in's file name, and the function it exports.
inline constexpr const char* kPointerPluginFile = "tq_gsettings_plugin.so";
inline constexpr const char* kPointerPluginEntry = "tq_create_desktop_pointer_settings";

// Settings for the desktop named by $XDG_CURRENT_DESKTOP that load the
// plug-in on first use, from the executable's folder or else the installed
// plug-in folder; a desktop without the plug-in is offered nothing.
std::unique_ptr<PointerSettings> CreatePluginPointerSettings();

// The same from the plug-in at path (tests).
std::unique_ptr<PointerSettings> CreatePluginPointerSettings(std::string path);

} // namespace tq
