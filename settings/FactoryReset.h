// The factory reset of the settings page (button 271): after a
// confirmation the database of the mouse is reopened and emptied, the factory reset task
// rebuilds the five default profiles and writes them to the mouse, and the
// next arrival of the mouse reads it again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tessel {
class MControl;
}

namespace tq {

class DataStore;
class NotifyRoutes;
class PageHost;
class UnsentChanges;

// What the reset needs of the window beyond the page host.
struct FactoryResetTarget {
    std::function<std::string()> dataFolder; // the system's bytes
    std::function<std::u16string()> deviceAttribute;
    std::function<void()> clearInitialRead;
};

class FactoryReset {
public:
    FactoryReset(PageHost& host, DataStore& store, UnsentChanges& unsent,
                 FactoryResetTarget target);

    void Build(Tessel::MControl& container);
    void Layout(int left, int top, int right);
    void ApplyLanguage();
    // Registers the button's click in the page's table.
    void Route(NotifyRoutes& routes);

private:
    void Run();

    PageHost& host_;
    DataStore& store_;
    UnsentChanges& unsent_;
    FactoryResetTarget target_;
};

} // namespace tq
