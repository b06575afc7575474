// The main window: title bar, battery and connection state, the tab control
// with its pages, the home page and the settings page's own controls. It
// routes control notifications and answers the private window messages.
//
// The device state, the worker and the pages of the other subsystems attach
// here later: they fill the device fields below and add their controls to
// the page layouts.
#pragma once
#include "app/WaitDlg.h"
#include "ui/MDialog.h"
#include <cstdint>
#include <string>

namespace tq {

// Private window messages.
inline constexpr unsigned kMsgCommand = 0x0111; // WM_COMMAND
inline constexpr unsigned kMsgTrayCallback = 1690;
inline constexpr unsigned kMsgExternalExit = 1691;
inline constexpr unsigned kMsgTaskDone = 1714;
inline constexpr unsigned kMsgApplyLanguage = 2022;

// Pages by tab item identifier, and the layout that holds each.
inline constexpr int kPageHome = 1;
inline constexpr int kPageKeys = 2;
inline constexpr int kPageDpi = 3;
inline constexpr int kPageMacros = 4;
inline constexpr int kPageSettings = 6;

class DeviceMainDlg : public Tessel::MDialog {
public:
    static constexpr int kWidth = 1121;
    static constexpr int kHeight = 780;

    DeviceMainDlg();
    ~DeviceMainDlg() override;

    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    bool OnInitDialog() override;
    void InitUI(const Tessel::MRect& client) override;
    void UISize(int left, int top, int right, int bottom) override;
    intptr_t OnMessage(int id, int code, intptr_t param) override;
    int OnNcActivate(bool active) override;
    void OnTimer(int) override {}

    // Re-titles every control from the current language file.
    void ApplyLanguage();
    // Shown normally, raised and focused (a second start, the tray icon).
    void ComeForward();

    int CurrentPage() const { return currentPage_; }
    float WindowScale() const { return windowScale_; }
    const Tessel::MRect& MessageRect() const { return messageRect_; }

    // Device state as the connection display sets it; -1: no connection,
    // otherwise the connection mode (0 wired, 1/3 receiver, 2 Bluetooth).
    bool IsDeviceReady() const { return deviceReady_; }
    int ConnectionMode() const { return connectionMode_; }
    void SetDeviceState(bool ready, int connectionMode);

    // The busy dialog over this window; ended from any thread.
    int ShowWaitDialog() { return wait_.Show(*this); }
    void EndWaitDialog() { wait_.End(); }
    WaitDlg* HeldWaitDialog() const { return wait_.Held(); }

private:
    void BuildMainFrame(const Tessel::MRect& client);
    void BuildHomePage();
    void BuildSettingsPage();
    void LayoutSettingsPage(int right, int bottom);
    void ShowNoDeviceDisplay();
    void OnTabChange(int position);
    void OnMaximizeButton();
    void OnAutostartSwitch();
    void OnLanguageChange();
    void ShowTrayMenu();
    Tessel::MControl* PageLayout(int page) const;

    int currentPage_ = kPageHome;
    float windowScale_ = 1.0f;
    Tessel::MRect messageRect_;
    bool deviceReady_ = false;
    int connectionMode_ = -1;
    int statusTextId_ = 50;
    std::u16string fontName_;
    std::u16string fontName2_;
    WaitDialogHolder wait_;
};

// The one main window of the process, once it exists.
DeviceMainDlg* MainWindow();
void PublishMainWindow(DeviceMainDlg* window);

} // namespace tq
