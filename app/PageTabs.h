// The pages of the main window's tabs, built when first shown: the page of
// the tab shown at start, the others when their tab is first chosen. Until
// then a change meant for a page (a refresh the worker asked for, a value
// the mouse reported) is kept, the latest of each kind, and made once the
// page is built, in the order the changes came; what the window shows is
// the same as if every page had been built at start.
#pragma once

#include "app/ControlRoutes.h"
#include "ui/MDialog.h"
#include "ui/Page.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tq {

class PageTabs {
public:
    PageTabs(Tessel::MDialog& window, ControlRoutes& routes) : window_(window), routes_(routes) {}

    // A page of tab, whose layout control is layout (pages of one tab are
    // built in the order they were added).
    void Add(int tab, int layout, Page& page);
    // Runs once a tab's pages are built (the window's own controls there).
    void SetBuiltHandler(std::function<void(int tab)> handler) { built_ = std::move(handler); }

    [[nodiscard]] bool IsBuilt(int tab) const;
    // Builds the tab's pages unless they are: each into the tab's layout,
    // then language, the last layout size and the changes kept for them.
    void Build(int tab);
    // A change for the tab's pages: made now when they are built, otherwise
    // kept until they are, replacing a kept change of the same kind.
    void Deliver(int tab, int kind, std::function<void()> change);

    // Lays out the built pages and remembers the size for later ones.
    void Layout(int right, int bottom, float scale);
    void ApplyLanguage();
    void Activate(int tab, bool active);
    // The tab became the shown one: its pages reload what may have changed
    // outside meanwhile.
    void Shown(int tab);
    bool OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result);

private:
    struct Tab {
        int id = 0;
        int layout = 0;
        std::vector<Page*> pages;
        bool built = false;
        std::vector<std::pair<int, std::function<void()>>> kept;
    };
    Tab* Find(int tab);
    const Tab* Find(int tab) const;

    Tessel::MDialog& window_;
    ControlRoutes& routes_;
    std::vector<Tab> tabs_;
    std::function<void(int)> built_;
    bool laidOut_ = false;
    int right_ = 0;
    int bottom_ = 0;
    float scale_ = 1.0f;
};

} // namespace tq
