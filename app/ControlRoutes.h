// Who hears a control's notifications: the page that created the control,
// or the window itself for the controls it made. The table is made as the
// controls are created (MDialog::OnControlCreated), so a page hears only its
// own controls and no page claims number ranges; an identifier made twice
// keeps its first route.
#pragma once

#include "ui/Page.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace tq {

class ControlRoutes {
public:
    using Handler = std::function<void(int code, intptr_t param)>;

    // Controls created from now on belong to page; null: to the window.
    void SetBuilder(Page* page) { builder_ = page; }
    // The new control belongs to the builder. False, with the first route
    // kept, when the identifier has one already.
    bool Add(int id);
    // The window's handler of one of its own controls.
    void Handle(int id, Handler handler);
    // Hands a notification to the control's owner; false when it has none
    // (a control of the window without a handler).
    bool Route(int id, int code, intptr_t param) const;
    [[nodiscard]] Page* OwnerOf(int id) const;

private:
    struct Entry {
        Page* page = nullptr;
        Handler handler;
    };
    std::unordered_map<int, Entry> routes_;
    Page* builder_ = nullptr;
};

} // namespace tq
