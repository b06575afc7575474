// The pages of the main window and what reaches them: the home page, the
// key, DPI (performance), macro and settings pages, made at start without
// their controls and built into their tabs when first shown (PageTabs).
// Refreshes and the values the mouse reported go to the page they concern,
// now or once it is built.
#pragma once

#include "app/ControlRoutes.h"
#include "app/HomePage.h"
#include "app/PageTabs.h"
#include "buttons/KeyPage.h"
#include "macros/MacroPage.h"
#include "settings/DeviceSection.h"
#include "settings/FactoryReset.h"
#include "settings/LeftButtonLock.h"
#include "settings/PerformancePage.h"
#include "settings/SettingsPage.h"
#include "settings/UnsentChanges.h"

#include <functional>
#include <memory>
#include <string>

namespace tq {

class DataStore;
class PointerSettings;

// Page refreshes the worker asks for, as the window carries them out.
enum class PageRefresh {
    ProfileList,
    KeyPage,
    MacroList,
    PerformancePage,
    PointerSettings,
    MacroEditingHidden
};

// Values the mouse reported that the performance page shows.
enum class MouseValue { LightMode, DpiLevel, ReportRate };

class WindowPages {
public:
    struct Parts {
        PageHost& host;
        ControlRoutes& routes;
        DataStore& store;
        Clock& clock;
        PointerSettings& pointer;
        UnsentChanges& unsent;
        FactoryResetTarget resetTarget;
        // The settings page made another language current.
        std::function<void()> languageChanged;
        // The settings page's tray icon switch.
        std::function<void(bool shown)> trayIconWanted;
        // A page asks for a refresh of another (restore defaults).
        std::function<void(PageRefresh)> refresh;
    };
    explicit WindowPages(Parts parts);

    PageTabs& Tabs() { return tabs_; }
    [[nodiscard]] bool IsBuilt(int tab) const { return tabs_.IsBuilt(tab); }

    void Refresh(PageRefresh refresh);
    void ShowMouseValue(MouseValue value, int32_t number);
    // The firmware versions: index 0 the mouse's, 1 the receiver's.
    void ShowVersion(int index, const std::u16string& text);
    void ShowSoftwareVersion(const std::u16string& version);
    // Whether the desktop has a notification area for the icon.
    void ShowTrayHost(bool exists);
    // The performance page's marker of changes not yet written.
    void ShowUnsent();

    HomePage& Home() { return *home_; }
    MacroPage* Macros() const { return macros_.get(); }
    LeftButtonLock* LeftLock() const { return leftLock_.get(); }

private:
    DataStore& store_;
    PageHost& host_;
    PageTabs tabs_;
    std::unique_ptr<HomePage> home_;
    std::unique_ptr<KeyPage> keys_;
    std::unique_ptr<LeftButtonLock> leftLock_;
    std::unique_ptr<PerformancePage> performance_;
    std::unique_ptr<MacroPage> macros_;
    std::unique_ptr<SettingsPage> settings_;
    std::unique_ptr<FactoryReset> factoryReset_;
    std::unique_ptr<DeviceSection> deviceSection_;
};

} // namespace tq
