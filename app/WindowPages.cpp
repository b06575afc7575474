/*
 * Makes the window's pages, files them under their tabs and passes refreshes and values on to
 * them. Nearly every change goes through tabs_.Deliver as a closure with a change kind, so it can
 * wait for a page that is not built. Two go round that: restoring the pointer settings acts at
 * once, and the left button lock is also updated directly while the performance tab is unbuilt.
 * The pages exist as objects from the constructor on, so closures may refer to them before they
 * have controls.
 */
#include "app/WindowPages.h"

#include "app/ControlIds.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <utility>

namespace tq {

namespace {

// Change kinds a page not built yet keeps until it is (PageTabs::Deliver).
enum ChangeKind {
    kChangeRefresh,
    kChangeLightMode,
    kChangeDpiLevel,
    kChangeReportRate,
    kChangeUnsent,
    kChangeMacroEditing,
    kChangeSoftwareVersion,
    kChangeVersion0,
    kChangeVersion1,
    kChangeTrayHost,
};

} // namespace

WindowPages::WindowPages(Parts parts)
    : store_(parts.store), host_(parts.host), tabs_(parts.host.Dialog(), parts.routes) {
    PageHost& host = parts.host;
    home_ = std::make_unique<HomePage>(host);
    keys_ = std::make_unique<KeyPage>(host, store_);
    // Restore defaults changed the performance settings too.
    keys_->SetDefaultsRestoredHandler(
        [refresh = parts.refresh] { refresh(PageRefresh::PerformancePage); });
    // Made before the performance page and the device section, which both take it by reference;
    // factoryReset_ likewise has to precede deviceSection_.
    leftLock_ = std::make_unique<LeftButtonLock>(host, store_);
    performance_ = std::make_unique<PerformancePage>(host, store_, *leftLock_, parts.unsent);
    macros_ = std::make_unique<MacroPage>(host, store_, parts.clock);
    settings_ =
        std::make_unique<SettingsPage>(host, parts.pointer, std::move(parts.languageChanged));
    settings_->SetTrayIconHandler(std::move(parts.trayIconWanted));
    factoryReset_ =
        std::make_unique<FactoryReset>(host, store_, parts.unsent, std::move(parts.resetTarget));
    deviceSection_ = std::make_unique<DeviceSection>(host, *leftLock_, *factoryReset_);

    // The settings tab gets two pages, settings_ and then deviceSection_. The tabs receive plain
    // references; the unique_ptr members keep ownership.
    const std::pair<int, Page*> order[] = {
        {kPageHome, home_.get()},         {kPageKeys, keys_.get()},
        {kPageDpi, performance_.get()},   {kPageMacros, macros_.get()},
        {kPageSettings, settings_.get()}, {kPageSettings, deviceSection_.get()}};
    for (const auto& [tab, page] : order)
        tabs_.Add(tab, LayoutOfPage(tab), *page);
}

void WindowPages::Refresh(PageRefresh refresh) {
    switch (refresh) {
    // The profile list is on none of these pages, so there is nothing to deliver.
    case PageRefresh::ProfileList:
        break;
    case PageRefresh::KeyPage:
        tabs_.Deliver(kPageKeys, kChangeRefresh, [this] { keys_->Refresh(); });
        break;
    case PageRefresh::MacroList:
        tabs_.Deliver(kPageMacros, kChangeRefresh, [this] { macros_->RefreshMacroList(); });
        break;
    case PageRefresh::PerformancePage:
        tabs_.Deliver(kPageDpi, kChangeRefresh, [this] { performance_->Refresh(); });
        // The lock over the key page's selector of button 1 follows the
        // stored state even while the performance page is not built.
        if (!tabs_.IsBuilt(kPageDpi)) {
            // A stored 1 passes true; any other number passes false.
            leftLock_->ShowStored(store_.Config(host_.CurrentProfile(), ConfigKey::leftbtn_lock) ==
                                  1);
        }
        break;
    case PageRefresh::PointerSettings:
        // The desktop's settings go back now, whether or not the page was
        // built: it reads them when it is (a change kept for later would
        // leave the desktop as it was until the user opened the page).
        settings_->RestorePointerDefaults();
        break;
    case PageRefresh::MacroEditingHidden:
        tabs_.Deliver(kPageMacros, kChangeMacroEditing, [this] { macros_->HideEditing(); });
        break;
    }
}

void WindowPages::ShowMouseValue(MouseValue value, int32_t number) {
    // The closures below may run after this call has returned. They can hold this reference
    // because performance_ is not replaced after the constructor, and they take number by copy.
    PerformancePage& page = *performance_;
    switch (value) {
    case MouseValue::LightMode:
        tabs_.Deliver(kPageDpi, kChangeLightMode,
                      [&page, number] { page.SelectLightMode(number); });
        break;
    case MouseValue::DpiLevel:
        tabs_.Deliver(kPageDpi, kChangeDpiLevel, [&page, number] { page.SelectDpiLevel(number); });
        break;
    case MouseValue::ReportRate:
        tabs_.Deliver(kPageDpi, kChangeReportRate,
                      [&page, number] { page.CheckReportRate(number); });
        break;
    }
}

void WindowPages::ShowVersion(int index, const std::u16string& text) {
    // Index 0 picks kChangeVersion0 and any other index kChangeVersion1, so the two labels do not
    // share a kind. The text is copied into the closure, as the caller's string may be gone when
    // it runs.
    tabs_.Deliver(kPageSettings, index == 0 ? kChangeVersion0 : kChangeVersion1,
                  [this, index, text] { settings_->SetVersionLabel(index, text); });
}

void WindowPages::ShowSoftwareVersion(const std::u16string& version) {
    tabs_.Deliver(kPageSettings, kChangeSoftwareVersion,
                  [this, version] { settings_->SetSoftwareVersion(version); });
}

void WindowPages::ShowTrayHost(bool exists) {
    tabs_.Deliver(kPageSettings, kChangeTrayHost,
                  [this, exists] { settings_->ShowTrayHost(exists); });
}

void WindowPages::ShowUnsent() {
    // This change carries no value, unlike the mouse values above: the page settles what to show
    // when the closure runs.
    tabs_.Deliver(kPageDpi, kChangeUnsent, [this] { performance_->ShowUnsent(); });
}

} // namespace tq
