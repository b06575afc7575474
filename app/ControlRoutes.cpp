/*
 * Looks notifications up by control identifier; an entry's page takes precedence over its handler.
 */
#include "app/ControlRoutes.h"

namespace tq {

bool ControlRoutes::Add(int id) {
    return routes_.try_emplace(id, Entry{builder_, {}}).second;
}

void ControlRoutes::Handle(int id, Handler handler) {
    // Creates a missing entry without a page; a later Add for that identifier then returns false
    // and leaves the handler in place.
    routes_[id].handler = std::move(handler);
}

bool ControlRoutes::Route(int id, int code, intptr_t param) const {
    const auto found = routes_.find(id);
    if (found == routes_.end())
        return false;
    const Entry& entry = found->second;
    if (entry.page != nullptr)
        return entry.page->OnNotify(id, code, param);
    if (!entry.handler)
        return false;
    entry.handler(code, param);
    return true;
}

Page* ControlRoutes::OwnerOf(int id) const {
    const auto found = routes_.find(id);
    return found != routes_.end() ? found->second.page : nullptr;
}

} // namespace tq
