// Process-wide toolkit settings and services: the default font, the skin
// folder, the hand-over of work to the user-interface thread, and the end of
// the process.
#pragma once
#include "ui/Geometry.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Tessel {

class Manager {
public:
    // The instance handle of the caller; kept for callers that ask for it.
    static void SetInstance(void* instance);
    static void* GetInstance();

    // The font every text control starts with.
    static void SetFontName(std::u16string_view name);
    static std::u16string GetFontName();

    // The toolkit's own texts (the buttons and titles of its colour and file
    // dialogs) in the language of the locale name ("zh_CN", "ja"); an empty
    // name, or one without a translation, leaves them in English. Replaces
    // the translation set before. True when a translation is in use.
    // Ideographs take the forms of the language's own CJK face.
    // User-interface thread.
    static bool SetToolkitLanguage(std::u16string_view localeName);

    // The folder that holds the skin images (with a trailing '/'). Image
    // names given by callers ("icon\tab_home.png") are relative to it.
    static void SetSkinFolder(std::u16string_view folder);
    static std::u16string GetSkinFolder();
    // The full path of a skin image; empty when the file does not exist.
    static std::u16string SkinPath(std::u16string_view file);

    // Runs fn on the user-interface thread, after everything posted before
    // it. Safe from any thread; false when no application object exists.
    static bool PostToUI(std::function<void()> fn);
    static bool IsUIThread();

    // Where the pointer is, in screen coordinates.
    static MPoint CursorPos();

    // Ends the process at once with the code, without unwinding (the window's
    // close button): only the exit clean-up runs first. Tests replace the
    // action with a recorder, and then nothing runs.
    static void ExitProcess(int code);
    static void SetExitHook(std::function<void(int)> hook);
    // What must be done before the process ends (the store closed, the
    // socket file removed), on the thread that calls ExitProcess.
    static void SetExitCleanup(std::function<void()> cleanup);

    // Modal loops of the user-interface thread running now: dialogs run with
    // ShowModal, popup menus and file dialogs. A handler that would open
    // another one from inside such a loop (a request from outside, say)
    // asks this first, so loops never nest without bound.
    static int ModalDepth();
};

// Counts one modal loop for as long as it lives (user-interface thread).
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

} // namespace Tessel
