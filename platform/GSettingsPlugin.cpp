// The plug-in the window loads for the desktop's pointer settings
// (PointerSettingsPlugin.h): GIO is linked here only.
#include "platform/DesktopPointerSettings.h"

extern "C" __attribute__((visibility("default"))) tq::PointerSettings*
tq_create_desktop_pointer_settings() {
    return tq::CreateDesktopPointerSettings().release();
}
