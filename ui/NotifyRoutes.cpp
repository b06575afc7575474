/*
 * Maps each control id to a short list of handlers by code, so Route can tell an unknown control
 * from a known one whose code has no handler.
 */
#include "ui/NotifyRoutes.h"

#include "ui/Notify.h"

#include <algorithm>
#include <utility>

namespace tq {

void NotifyRoutes::On(int id, int code, Handler handler) {
    std::vector<Action>& actions = routes_[id];
    const auto same = std::find_if(actions.begin(), actions.end(),
                                   [code](const Action& action) { return action.code == code; });
    if (same != actions.end())
        same->handler = std::move(handler);
    else
        actions.push_back(Action{code, std::move(handler)});
}

void NotifyRoutes::OnClick(int id, std::function<void()> action) {
    On(id, Tessel::kNotifyClick, [action = std::move(action)](intptr_t) { action(); });
}

// Indexing creates an empty list for a new id and leaves handlers already registered alone.
void NotifyRoutes::Claim(int id) {
    (void)routes_[id];
}

bool NotifyRoutes::Route(int id, int code, intptr_t param) const {
    const auto found = routes_.find(id);
    if (found == routes_.end())
        return false;
    // An empty handler is skipped, yet the notification still counts as taken.
    for (const Action& action : found->second)
        if (action.code == code && action.handler) {
            action.handler(param);
            break;
        }
    return true;
}

} // namespace tq
