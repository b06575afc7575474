// The home page (tab 1): the mouse picture, and the no-device picture and
// text with the info line below them, as the connection display sets them.
#pragma once
#include "app/ConnectionDisplay.h"
#include "ui/Page.h"

namespace tq {

// Ours: the mouse was found but cannot be opened (no access right).
inline constexpr int kTextMouseNotOpened = 700;
// What the no-device text says for a receiver without its mouse and for a
// mouse over Bluetooth (text 57 says it for no mouse at all).
inline constexpr int kTextReceiverWithoutMouse = 742;
inline constexpr int kTextOverBluetooth = 743;

class HomePage : public Page {
public:
    explicit HomePage(PageHost& host) : host_(host) {}

    void Build(Tessel::MControl& container) override;
    void Layout(int right, int bottom, float scale) override;
    bool OnNotify(int, int, intptr_t) override { return false; }
    void ApplyLanguage() override;
    void Refresh() override {}

    // The home page's share of a refresh's display row.
    void ShowConnection(const ConnectionDisplay& row, bool mouseNotOpened);

private:
    PageHost& host_;
    bool mouseNotOpened_ = false;
    int32_t statusText_ = kTextNoDevice;
};

} // namespace tq
