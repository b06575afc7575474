#include "ui/Manager.h"

#include "ui/detail/QtText.h"
#include "ui/detail/SanitizerHandOff.h"
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QObject>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace Tessel {
namespace {

struct ManagerState {
    std::mutex mutex;
    void* instance = nullptr;
    std::u16string fontName = u"Open Sans Semibold";
    std::u16string skinFolder;
    // What SkinPath found for each name in the skin folder; emptied when the
    // folder changes.
    std::unordered_map<std::u16string, std::u16string> skinPaths;
    std::function<void(int)> exitHook;
    std::function<void()> exitCleanup;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// Qt's event queue hands the posted call over to the other thread: the
// sanitizer is told, so the call's own memory is not taken for a race.
using detail::HandOver;
using detail::TakeOver;

// A call posted to the user-interface thread. The event owns the call and
// is created, run and deleted each on one side of Qt's event queue, so
// nothing of it is shared between the threads afterwards.
class PostedCall final : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    explicit PostedCall(std::function<void()> fn) : QEvent(Kind()), fn_(std::move(fn)) {}
    void Run() { fn_(); }

private:
    std::function<void()> fn_;
};

class CallReceiver final : public QObject {
public:
    bool event(QEvent* e) override {
        TakeOver(e);
        if (e->type() != PostedCall::Kind())
            return QObject::event(e);
        static_cast<PostedCall*>(e)->Run();
        return true;
    }
};

// One receiver on the application's thread for the life of the process.
QObject* Receiver(QCoreApplication& app) {
    static CallReceiver* receiver = [&app] {
        auto* r = new CallReceiver;
        r->moveToThread(app.thread());
        return r;
    }();
    return receiver;
}

} // namespace

void Manager::SetInstance(void* instance) {
    std::lock_guard lock(State().mutex);
    State().instance = instance;
}

void* Manager::GetInstance() {
    std::lock_guard lock(State().mutex);
    return State().instance;
}

void Manager::SetFontName(std::u16string_view name) {
    std::lock_guard lock(State().mutex);
    State().fontName = name;
}

std::u16string Manager::GetFontName() {
    std::lock_guard lock(State().mutex);
    return State().fontName;
}

void Manager::SetSkinFolder(std::u16string_view folder) {
    std::lock_guard lock(State().mutex);
    State().skinFolder = folder;
    if (!State().skinFolder.empty() && State().skinFolder.back() != u'/')
        State().skinFolder += u'/';
    State().skinPaths.clear();
}

std::u16string Manager::GetSkinFolder() {
    std::lock_guard lock(State().mutex);
    return State().skinFolder;
}

// The skin folder is the program's own and its files do not change while it
// runs: each name is looked up on the disk once, not on every paint (the
// art drawn in place of an absent file asks on each).
std::u16string Manager::SkinPath(std::u16string_view file) {
    if (file.empty())
        return {};
    std::lock_guard lock(State().mutex);
    const std::u16string key(file);
    if (auto known = State().skinPaths.find(key); known != State().skinPaths.end())
        return known->second;
    std::u16string path = State().skinFolder;
    if (path.empty())
        return {};
    // Callers name images with Windows separators ("icon\tab_home.png").
    for (char16_t c : file)
        path += c == u'\\' ? u'/' : c;
    if (path.find(u"/../") != std::u16string::npos)
        path.clear();
    else if (!QFileInfo(detail::ToQString(path)).isFile())
        path.clear();
    State().skinPaths.emplace(key, path);
    return path;
}

bool Manager::PostToUI(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !fn)
        return false;
    // Events posted to one receiver run in the order they were posted.
    auto* call = new PostedCall(std::move(fn));
    HandOver(call);
    QCoreApplication::postEvent(Receiver(*app), call);
    return true;
}

MPoint Manager::CursorPos() {
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
}

bool Manager::IsUIThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void Manager::ExitProcess(int code) {
    std::function<void(int)> hook;
    std::function<void()> cleanup;
    {
        std::lock_guard lock(State().mutex);
        hook = State().exitHook;
        cleanup = State().exitCleanup;
    }
    if (hook) {
        hook(code);
        return;
    }
    if (cleanup)
        cleanup();
    std::fflush(nullptr);
    std::_Exit(code);
}

namespace {
int g_modalDepth = 0; // the user-interface thread's only
} // namespace

int Manager::ModalDepth() {
    return g_modalDepth;
}

ModalLoopScope::ModalLoopScope() {
    ++g_modalDepth;
}

ModalLoopScope::~ModalLoopScope() {
    --g_modalDepth;
}

void Manager::SetExitHook(std::function<void(int)> hook) {
    std::lock_guard lock(State().mutex);
    State().exitHook = std::move(hook);
}

void Manager::SetExitCleanup(std::function<void()> cleanup) {
    std::lock_guard lock(State().mutex);
    State().exitCleanup = std::move(cleanup);
}

} // namespace Tessel
