#include "ui/Manager.h"

#include "ui/detail/QtText.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Tessel {
namespace {

struct ManagerState {
    std::mutex mutex;
    void* instance = nullptr;
    std::u16string fontName = u"Open Sans Semibold";
    std::u16string skinFolder;
    std::function<void(int)> exitHook;
};

ManagerState& State() {
    static ManagerState state;
    return state;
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
}

std::u16string Manager::GetSkinFolder() {
    std::lock_guard lock(State().mutex);
    return State().skinFolder;
}

std::u16string Manager::SkinPath(std::u16string_view file) {
    if (file.empty())
        return {};
    std::u16string path = GetSkinFolder();
    if (path.empty())
        return {};
    // Callers name images with Windows separators ("icon\tab_home.png").
    for (char16_t c : file)
        path += c == u'\\' ? u'/' : c;
    if (path.find(u"/../") != std::u16string::npos)
        return {};
    QFileInfo info(detail::ToQString(path));
    return info.isFile() ? path : std::u16string{};
}

bool Manager::PostToUI(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !fn)
        return false;
    // Queued calls to one receiver run in the order they were posted.
    return QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

bool Manager::IsUIThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void Manager::ExitProcess(int code) {
    std::function<void(int)> hook;
    {
        std::lock_guard lock(State().mutex);
        hook = State().exitHook;
    }
    if (hook) {
        hook(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

void Manager::SetExitHook(std::function<void(int)> hook) {
    std::lock_guard lock(State().mutex);
    State().exitHook = std::move(hook);
}

} // namespace Tessel
