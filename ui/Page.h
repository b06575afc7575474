// The shape every page of the main window has, and what a page may ask of
// the window that hosts it. Pages live in their own folders (buttons/,
// settings/, macros/) and reach controls only through the toolkit's headers;
// the window builds them into their tab layouts, lays them out, offers them
// every notification and re-titles them on a language change.
#pragma once
#include "platform/DeviceTask.h"
#include "platform/RawInput.h"
#include <cstdint>
#include <string_view>

namespace Tessel {
class MControl;
class MDialog;
} // namespace Tessel

namespace tq {

// The main window as a page sees it. Every operation runs on the
// user-interface thread.
class PageHost {
public:
    virtual ~PageHost() = default;

    // The dialog the page's controls are created in (Create, GetControl).
    virtual Tessel::MDialog& Dialog() = 0;
    // The profile (1 to 5) the page shows and edits.
    [[nodiscard]] virtual int32_t CurrentProfile() const = 0;
    // The connection display as last applied: device ready, and the
    // connection mode (-1 none, 0 wired, 1 or 3 receiver, 2 Bluetooth).
    [[nodiscard]] virtual bool IsDeviceReady() const = 0;
    [[nodiscard]] virtual int32_t ConnectionMode() const = 0;
    // Client height / 780, as the last layout computed it.
    [[nodiscard]] virtual float WindowScale() const = 0;
    // Appends a task to the worker's queue.
    virtual void QueueTask(DeviceTask task) = 0;
    // Queues the task and runs the wait dialog until the worker ends it.
    virtual void RunTaskWithWait(DeviceTask task) = 0;
    // The application's message box over the window: kind 0 one button
    // (result 1), kind 4 two buttons (1 or 2).
    virtual int ShowMessageBox(std::u16string_view message, std::u16string_view title,
                               int kind) = 0;
    // A transient message over the window (the message rectangle).
    virtual void ShowTransientMessage(std::u16string_view text) = 0;
    // The window's one input reader: registering for a sink first releases
    // the reader of any earlier sink; events arrive decoded on this thread
    // until ReleaseInput. False when no input can be heard at all.
    [[nodiscard]] virtual bool RegisterInput(RawInputSink& sink) = 0;
    virtual void ReleaseInput() = 0;
    // True when the reader hears input meant for other programs too (X11),
    // false when only this window's own key and button events reach it.
    [[nodiscard]] virtual bool InputIsSystemWide() const = 0;
    // A macro was deleted with the button assignments that played it: the
    // pages that show assignments show the store again.
    virtual void MacroBindingsChanged() {}
    // A stored change the mouse gets only with the next write: of the
    // profile's settings block, of a button assignment (every write carries
    // the key tables of all profiles), of the macro image (shared by all).
    virtual void MarkUnsent(int32_t profile) { (void)profile; }
    virtual void MarkUnsentKeys() {}
    virtual void MarkUnsentImage() {}
};

class Page {
public:
    virtual ~Page() = default;

    // Creates the page's controls inside its tab layout.
    virtual void Build(Tessel::MControl& container) = 0;
    // Places the controls; right and bottom of the client area, scale as
    // PageHost::WindowScale.
    virtual void Layout(int right, int bottom, float scale) = 0;
    // A control notification; true when the control is the page's.
    virtual bool OnNotify(int id, int code, intptr_t param) = 0;
    // Re-titles every control from the current language file.
    virtual void ApplyLanguage() = 0;
    // Shows the store's state of the current profile.
    virtual void Refresh() = 0;
    // A private window message (1709 to 1711 for the macro page); true and
    // result set when the page took it.
    virtual bool OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                                 intptr_t& result) {
        (void)message, (void)wParam, (void)lParam, (void)result;
        return false;
    }
    // The window became active or inactive while this page is shown.
    virtual void OnActivate(bool active) { (void)active; }
    // The page's tab became the shown one.
    virtual void OnShown() {}
};

} // namespace tq
