#include "ui/detail/XlibRecords.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
// Last: Xlib's macros (KeyPress, None) would rename what Qt declares.
#include <X11/Xlib.h>
#endif

namespace Tessel::detail {

void LetXlibDropItsRecords() {
#if QT_CONFIG(xcb)
    if (qGuiApp == nullptr)
        return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* display = x11->display())
            XSync(display, False);
#endif
}

} // namespace Tessel::detail
