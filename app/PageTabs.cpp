/*
 * Holds a list of tabs whose built flag decides whether a call reaches their pages. Add must come
 * before the tab's Build, which creates the pages and brings them up to date; later calls go
 * straight through. Pages are held by pointer and not owned, so they must outlive their use here.
 */
#include "app/PageTabs.h"

#include <algorithm>

namespace tq {

void PageTabs::Add(int tab, int layout, Page& page) {
    Tab* found = Find(tab);
    if (found == nullptr) {
        // Growing the vector may move the tabs, so the pointer is taken anew. A further Add for
        // this tab keeps the first layout.
        tabs_.push_back({tab, layout, {}, false, {}});
        found = &tabs_.back();
    }
    found->pages.push_back(&page);
}

PageTabs::Tab* PageTabs::Find(int tab) {
    for (Tab& t : tabs_)
        if (t.id == tab)
            return &t;
    return nullptr;
}

const PageTabs::Tab* PageTabs::Find(int tab) const {
    return const_cast<PageTabs*>(this)->Find(tab);
}

bool PageTabs::IsBuilt(int tab) const {
    const Tab* found = Find(tab);
    return found != nullptr && found->built;
}

void PageTabs::Build(int tab) {
    Tab* found = Find(tab);
    Tessel::MControl* layout = found != nullptr ? window_.GetControl(found->layout) : nullptr;
    // Leaving before built is set keeps the waiting changes when the layout control is missing, so
    // a later call can still build the tab.
    if (found == nullptr || found->built || layout == nullptr)
        return;
    found->built = true;
    for (Page* page : found->pages) {
        routes_.SetBuilder(page);
        page->Build(*layout);
    }
    routes_.SetBuilder(nullptr);
    // A second pass, so all pages of the tab are built before one of them gets its language or
    // size.
    for (Page* page : found->pages) {
        page->ApplyLanguage();
        if (laidOut_)
            page->Layout(right_, bottom_, scale_);
    }
    if (built_)
        built_(tab);
    // Kept changes may add more for this tab; those run at once now.
    const auto kept = std::exchange(found->kept, {});
    for (const auto& change : kept)
        change.second();
}

void PageTabs::Deliver(int tab, int kind, std::function<void()> change) {
    Tab* found = Find(tab);
    if (found == nullptr)
        return;
    if (found->built) {
        change();
        return;
    }
    auto& kept = found->kept;
    // Erasing and then appending moves a renewed kind to the end: kinds 1, 2, 1 leave 2, then the
    // newer 1.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [kind](const auto& entry) { return entry.first == kind; }),
               kept.end());
    kept.emplace_back(kind, std::move(change));
}

void PageTabs::Layout(int right, int bottom, float scale) {
    laidOut_ = true;
    right_ = right;
    bottom_ = bottom;
    scale_ = scale;
    for (const Tab& tab : tabs_)
        if (tab.built)
            for (Page* page : tab.pages)
                page->Layout(right, bottom, scale);
}

void PageTabs::ApplyLanguage() {
    for (const Tab& tab : tabs_)
        if (tab.built)
            for (Page* page : tab.pages)
                page->ApplyLanguage();
}

void PageTabs::Activate(int tab, bool active) {
    const Tab* found = Find(tab);
    if (found != nullptr && found->built)
        for (Page* page : found->pages)
            page->OnActivate(active);
}

void PageTabs::Shown(int tab) {
    const Tab* found = Find(tab);
    if (found != nullptr && found->built)
        for (Page* page : found->pages)
            page->OnShown();
}

bool PageTabs::OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                               intptr_t& result) {
    // Tabs are asked in the order they were first added, and the first page to return true ends
    // the search.
    for (const Tab& tab : tabs_)
        if (tab.built)
            for (Page* page : tab.pages)
                if (page->OnWindowMessage(message, wParam, lParam, result))
                    return true;
    return false;
}

} // namespace tq
