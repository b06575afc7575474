// The settings page's section for the mouse itself: the left-button lock
// and the factory reset, in a panel of their own under the page's other
// panels. The window hosts it as a part of tab 6 beside the settings page.
#pragma once
#include "ui/NotifyRoutes.h"
#include "ui/Page.h"

namespace tq {

class FactoryReset;
class LeftButtonLock;

class DeviceSection : public Page {
public:
    DeviceSection(PageHost& host, LeftButtonLock& lock, FactoryReset& reset);

    void Build(Tessel::MControl& container) override;
    void Layout(int right, int bottom, float scale) override;
    bool OnNotify(int id, int code, intptr_t param) override;
    void ApplyLanguage() override;
    // The lock shows its stored state with the performance page's refresh.
    void Refresh() override {}

private:
    PageHost& host_;
    LeftButtonLock& lock_;
    FactoryReset& reset_;
    NotifyRoutes routes_;
};

} // namespace tq
