/*
 * Turns the key and mouse-button events Qt delivers to this program's windows into
 * WindowInputEvent values and passes them to a handler. Hooks and key blocks each put an event
 * filter on the application object in their constructor, so that object must exist first. Two
 * plain counters, which only the user-interface thread should touch, settle who stops a key: the
 * hook's filter while a hook lives, otherwise the block's own. FdWatch stands apart from this and
 * ties a descriptor to the event loop through a socket notifier.
 */
#include "ui/WindowInput.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QSocketNotifier>
#include <QWindow>

#include <utility>

namespace Tessel {
namespace {

// X11 and Wayland keycodes are the evdev codes moved up by 8.
constexpr quint32 kEvdevOffset = 8;

// 0 means the key has no code of its own here, and the caller then tries the main table. With Num
// Lock on, keypad 7 is Key_7 and gives 96 + 7 = 103; with it off, it arrives as Key_Home and falls
// through to 36.
int32_t KeypadVirtualKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return 96 + (key - Qt::Key_0);
    }
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Enter:
        return 108;
    case Qt::Key_Minus:
        return 109;
    // One physical key: the layout and Num Lock decide which of the three Qt reports.
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Delete:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

int32_t MainVirtualKey(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return key; // Qt's codes are the ASCII capitals and digits, as Windows'
    }
    // Relies on Qt numbering its function keys in sequence: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return 112 + (key - Qt::Key_F1);
    }
    static const std::pair<int, int32_t> table[] = {
        {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},
        {Qt::Key_Return, 13},        {Qt::Key_Enter, 108},       {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},      {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},
        {Qt::Key_Home, 36},          {Qt::Key_Left, 37},         {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},         {Qt::Key_Down, 40},         {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},        {Qt::Key_Delete, 46},       {Qt::Key_Meta, 91},
        {Qt::Key_Super_L, 91},       {Qt::Key_Super_R, 92},      {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144},      {Qt::Key_ScrollLock, 145},  {Qt::Key_Shift, 160},
        {Qt::Key_Control, 162},      {Qt::Key_Alt, 164},         {Qt::Key_AltGr, 165},
        {Qt::Key_Semicolon, 186},    {Qt::Key_Equal, 187},       {Qt::Key_Comma, 188},
        {Qt::Key_Minus, 189},        {Qt::Key_Period, 190},      {Qt::Key_Slash, 191},
        {Qt::Key_QuoteLeft, 192},    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
    };
    for (const auto& [qtKey, virtualKey] : table) {
        if (qtKey == key) {
            return virtualKey;
        }
    }
    return 0;
}

int32_t ButtonBit(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    case Qt::BackButton:
        return 8;
    case Qt::ForwardButton:
        return 16;
    default:
        return 0;
    }
}

bool HasHardwareKeycodes() {
    const QString platform = QGuiApplication::platformName();
    // A prefix match, since Wayland platform plugins go by several names, such as wayland-egl.
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// How many hooks and key blocks live: a hook that sees a key while a block
// lives takes it, so the block's own filter need not run before or after it.
int g_hooks = 0;
int g_keyBlocks = 0;

bool IsKeyEvent(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease ||
           event.type() == QEvent::ShortcutOverride;
}

} // namespace

// Sees each event once, at the window it is delivered to first; the widgets
// it is passed on to afterwards are not looked at.
struct WindowInputHook::Filter final : QObject {
    explicit Filter(std::function<void(const WindowInputEvent&)> h) : handler(std::move(h)) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        // An application filter sees an event again for each object it is passed on to; without
        // this check one key press would be reported several times.
        if (!receiver->isWindowType()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            handler(FromKey(*static_cast<QKeyEvent*>(event)));
            // Read after the handler has run, so a block the handler creates or ends already
            // counts for this key.
            return g_keyBlocks > 0;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            WindowInputEvent input;
            input.isKey = false;
            input.up = event->type() == QEvent::MouseButtonRelease;
            input.buttonBit = ButtonBit(mouse->button());
            handler(input);
            break;
        }
        default:
            break;
        }
        return false;
    }

    static WindowInputEvent FromKey(const QKeyEvent& key) {
        WindowInputEvent input;
        input.up = key.type() == QEvent::KeyRelease;
        // The codes are unsigned, so a scan code of 0 would wrap to a huge number without the
        // comparison. On X11 the A key arrives as 38 and becomes 30.
        if (HasHardwareKeycodes() && key.nativeScanCode() > kEvdevOffset) {
            input.evdevCode = key.nativeScanCode() - kEvdevOffset;
        }
        const int32_t keypad =
            key.modifiers().testFlag(Qt::KeypadModifier) ? KeypadVirtualKey(key.key()) : 0;
        input.virtualKey = keypad != 0 ? keypad : MainVirtualKey(key.key());
        return input;
    }

    std::function<void(const WindowInputEvent&)> handler;
};

WindowInputHook::WindowInputHook(std::function<void(const WindowInputEvent&)> handler)
    : filter_(std::make_unique<Filter>(std::move(handler))) {
    ++g_hooks;
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(filter_.get());
    }
}

WindowInputHook::~WindowInputHook() {
    --g_hooks; // the filter leaves with its object
}

struct WindowKeyBlock::Filter final : QObject {
    // Shortcut checks are stopped at whatever object receives them, hook or no hook, because the
    // hook's filter lets them pass. Qt then sends the key as an ordinary press, which is stopped
    // at the window. Qt runs the newest filter first, so a block made after a hook would swallow
    // the key unheard if it did not stand back.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Accepted, a key's shortcut check starts no shortcut of a control.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // At the window, before any control; a hook takes the key itself.
        return receiver->isWindowType() && IsKeyEvent(*event) && g_hooks == 0;
    }
};

WindowKeyBlock::WindowKeyBlock() : filter_(std::make_unique<Filter>()) {
    // Also makes a living hook's filter hold keys back once its handler has heard them.
    ++g_keyBlocks;
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(filter_.get());
    }
}

WindowKeyBlock::~WindowKeyBlock() {
    --g_keyBlocks;
}

// The connection captures this, so the object must stay at one address; FdWatch keeps it on the
// heap. The signal comes only from the event loop, by which time callback is set although it is
// declared after notifier.
struct FdWatch::Notifier {
    Notifier(int fd, std::function<void()> onReadable)
        : notifier(fd, QSocketNotifier::Read), callback(std::move(onReadable)) {
        QObject::connect(&notifier, &QSocketNotifier::activated, [this] { callback(); });
    }
    QSocketNotifier notifier;
    std::function<void()> callback;
};

// Watching starts at once. The descriptor is not closed here: its owner must keep it open while
// the watch lives. The callback has to read what is waiting, or it is called again on the next
// turn of the event loop.
FdWatch::FdWatch(int fd, std::function<void()> onReadable)
    : notifier_(std::make_unique<Notifier>(fd, std::move(onReadable))) {}

FdWatch::~FdWatch() = default;

// Data that arrives while disabled stays in the descriptor and is reported after enabling.
void FdWatch::SetEnabled(bool enabled) {
    notifier_->notifier.setEnabled(enabled);
}

bool IsX11Session() {
    // The name comes from the platform plugin in use, so ask only once the application object
    // exists.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace Tessel
