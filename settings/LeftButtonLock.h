// The left-button lock of the settings page (switch 274): while locked, the
// key page's selector of button 1 is disabled so the left click cannot be
// reassigned. The state lives in leftbtn_lock of the current profile; the
// performance page's refresh shows it (ShowStored). No command carries the
// lock itself (the settings block has no byte for it): it only keeps a file
// from taking the left click away when the key tables are written, so a
// change of it leaves nothing for a write to send.
//
// The key page may be built after this part: the selector's state is kept
// here (SelectorEnabled) and applied whenever control 62 exists.
#pragma once
#include <cstdint>

namespace Tessel {
class MControl;
}

namespace tq {

class DataStore;
class NotifyRoutes;
class PageHost;

class LeftButtonLock {
public:
    LeftButtonLock(PageHost& host, DataStore& store);

    // Caption and switch inside the settings page's layout.
    void Build(Tessel::MControl& container);
    // Caption and switch in one row: left, top and right of the row.
    void Layout(int left, int top, int right);
    void ApplyLanguage();
    // Registers the switch's click in the page's table.
    void Route(NotifyRoutes& routes);

    // Refresh: the stored state on the switch and the selector.
    void ShowStored(bool locked);
    [[nodiscard]] bool SelectorEnabled() const { return selectorEnabled_; }
    // The selector of button 1, as SelectorEnabled says (the key page calls
    // it once its selector exists).
    void ApplySelector();
    [[nodiscard]] int LastState() const { return lastState_; }

private:
    // locked: the switch's new state.
    void OnSwitch(bool locked);
    void Relock(bool disableSelector);
    void SetSelector(bool enabled);

    PageHost& host_;
    DataStore& store_;
    int lastState_ = 1;
    bool selectorEnabled_ = false;
};

} // namespace tq
