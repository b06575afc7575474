// A page's table of what each of its controls' notifications does: one
// handler per control and notification code, registered as the page builds
// the control, each taking the value the notification carries (a position,
// a colour, a typed value). A page's OnNotify looks its control up here, so
// no page keeps a switch over identifier ranges.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tq {

class NotifyRoutes {
public:
    using Handler = std::function<void(intptr_t param)>;

    // The handler of one notification code of the control id; a second
    // handler of the same pair replaces the first.
    void On(int id, int code, Handler handler);
    // The action of a click (or committed change) of the control id.
    void OnClick(int id, std::function<void()> action);
    // The control is the page's and none of its notifications acts.
    void Claim(int id);
    // Runs the handler of (id, code), if any; true when the control is in
    // the table, whether or not that code acts.
    bool Route(int id, int code, intptr_t param) const;

private:
    struct Action {
        int code = 0;
        Handler handler;
    };
    std::unordered_map<int, std::vector<Action>> routes_;
};

} // namespace tq
