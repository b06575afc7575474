// Windows and dialogs of the toolkit. A dialog builds its controls in InitUI,
// lays them out in UISize, hears their notifications in OnMessage and its
// own posted messages in OnWindowMessage; ShowModal runs it until DoOK,
// DoCancel or EndDialog ends it.
#pragma once
#include "ui/Geometry.h"
#include "ui/MControl.h"
#include "ui/Notify.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

namespace detail {
class DialogWidget;
}

class MWindow {
public:
    MWindow();
    virtual ~MWindow();
    MWindow(const MWindow&) = delete;
    MWindow& operator=(const MWindow&) = delete;

    // Builds the window (hidden until ShowModal or ShowWindow); InitUI,
    // UISize and OnInitDialog run before it returns. rect is in screen
    // coordinates; parent may be null.
    [[nodiscard]] bool Create(MWindow* parent, std::u16string_view title, unsigned style,
                              unsigned exStyle, const MRect& rect);
    // Shows the window when show is non-zero and runs it until it is ended;
    // returns the code that ended it (kDoOK, kDoCancel or EndDialog's code).
    int ShowModal(int show);
    // Centres on the reference window; without one on the owner, or the screen.
    void CenterWindow(MWindow* reference = nullptr);
    void ShowWindow(int command);
    void DestroyWindow();
    // A non-zero handle while the window exists.
    uintptr_t GetSafeHwnd() const;
    // A skin image used as the window's icon.
    void SetIcon(std::u16string_view file);
    MPoint ClientToScreen(MPoint point) const;
    MRect GetClientRect() const;
    MRect GetWindowRect() const;
    const std::u16string& GetTitle() const { return title_; }
    // What a screen reader calls the window: the title it shows, where the
    // window title is a class name.
    void SetAccessibleName(std::u16string_view name);
    bool IsWindowVisible() const;
    bool IsZoomed() const;
    bool IsIconic() const;
    // Raises the window above the others and gives it the focus.
    void BringToFront();
    void SetTopMost(bool topMost);

    // Internal: the top-level widget, for the toolkit and its tests.
    detail::DialogWidget* Widget() const { return widget_; }

protected:
    virtual void OnCreateWindow(const MRect& client) = 0;
    virtual void OnWindowDestroyed() {}

private:
    friend class MDialog;
    detail::DialogWidget* widget_ = nullptr;
    std::u16string title_;
};

class MDialog : public MWindow {
public:
    MDialog();
    ~MDialog() override;
    using MWindow::Create;

    // Hooks, in the order the toolkit knows them.
    virtual intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
    virtual bool OnInitDialog() { return true; }
    virtual void InitUI(const MRect& client) { (void)client; }
    virtual void UISize(int left, int top, int right, int bottom);
    virtual intptr_t OnMessage(int id, int code, intptr_t param);
    virtual int OnNcActivate(bool active);
    virtual void OnTimer(int timerId) { (void)timerId; }
    virtual int OnDestroy() { return 0; }
    // A key no focused control took; true when taken. By default Return
    // presses the default button and Esc the cancel button (where the dialog
    // has them), and Ctrl+Tab and Ctrl+Shift+Tab (and Ctrl+Page Down,
    // Ctrl+Page Up) choose the next or previous page of the first tab row
    // shown, the focus going to that page's first control.
    virtual bool OnKey(const KeyPress& key);
    // The buttons Return and Esc press when the focused control does not
    // take the key (0: none). Check boxes and closed combo boxes leave
    // Return to the default button; a focused button takes it itself.
    void SetDefaultButton(int id) { defaultButton_ = id; }
    // Tab order, which otherwise follows creation: the controls ids[1],
    // ids[2], ... come right after ids[0], in that order.
    void SetTabOrder(const std::vector<int>& ids);
    // These controls come last in Tab order, in the order given (the title
    // bar's buttons, after everything on the page).
    void MoveToTabEnd(const std::vector<int>& ids);
    // Gives the focus to the first control that takes it inside container
    // (in Tab order); false when there is none.
    bool FocusFirstControlOf(const MControl& container);
    // The focus goes to the first control of the page the first tab row
    // shows (when the window is shown without a focus, and after Ctrl+Tab);
    // false when there is no such page or control.
    bool FocusShownPage();
    void SetCancelButton(int id) { cancelButton_ = id; }
    [[nodiscard]] bool HasDefaultButton() const { return defaultButton_ != 0; }
    // The window's close request (the system's close, Alt+F4): ends the
    // dialog with kDoCancel unless a dialog refuses it.
    virtual void OnCloseRequest() { EndDialog(kDoCancel); }

    // Creates a control by class name ("MText", "MComboBox", ...); parent is
    // a container (MTabLayout, CArea) or null for the dialog itself. Null
    // for an unknown class or a parent of another dialog. An identifier
    // another control has already is a fault in the program, never a
    // control quietly missing: it is refused with a line on the standard
    // error naming it, and OnDuplicateControl hears of it.
    MControl* CreateControl(std::u16string_view className, int id, const MRect& rect,
                            std::u16string_view title, MControl* parent = nullptr);
    // Areas, pictures and texts: the same as CreateControl.
    MControl* CreateArea(std::u16string_view className, int id, const MRect& rect,
                         std::u16string_view title, MControl* parent = nullptr);
    template <class T>
    T* Create(int id, const MRect& rect, std::u16string_view title = {},
              MControl* parent = nullptr) {
        return dynamic_cast<T*>(CreateControl(T::kClassName, id, rect, title, parent));
    }
    MControl* GetControl(int id) const;
    template <class T> T* GetControl(int id) const { return dynamic_cast<T*>(GetControl(id)); }
    // Every control, in creation order.
    std::vector<MControl*> Controls() const;

    // End the modal loop; safe from any thread (marshalled to the UI thread).
    void DoOK() { EndDialog(kDoOK); }
    void DoCancel() { EndDialog(kDoCancel); }
    void EndDialog(int code);
    bool IsModalRunning() const { return modalRunning_; }
    // A modal loop other than this dialog's own runs now (a message box, a
    // popup menu, a file dialog, another dialog).
    bool OtherModalLoopRunning() const;

    // Posts a message to OnWindowMessage on the UI thread; safe from any
    // thread. False when the window is gone.
    bool PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam);

    // Starts the animation tick every intervalMs; OnTimer(0) runs on each.
    void SetMTimer(int intervalMs);
    void LoadBKImage(std::u16string_view file);
    // mode 1: the background is drawn with corners of the given radius.
    void SetBackMode(int mode, int radius);
    // A vertical gradient from top to bottom colour (0xRRGGBB) where no
    // background image is drawn.
    void SetBackColor(uint32_t top, uint32_t bottom);
    // Transparent outside the background's rounded shape.
    void SetLayeredWindow(bool layered);
    // Frameless windows are moved by dragging their background.
    void EnableWndDrag(bool enable);
    bool IsWndDragEnabled() const;
    // A transient message over the dialog in rect, font size in pixels.
    // With kMessageStays it stands until the next standing message or a
    // clear, and a transient one shown over it gives way to it again when
    // it ends. An empty text clears both.
    static constexpr int kMessageStays = 0;
    void SetMessage(std::u16string_view text, const MRect& rect, int fontSize,
                    int durationMs = 3000);
    // The message shown now; empty when none.
    std::u16string CurrentMessage() const;
    void OnMinimize();
    void OnMaximize();

    // The factor the whole dialog is drawn at: its controls' rectangles,
    // fonts and pointer positions stay in design units (GetClientRect,
    // UISize), the window on the screen is that much smaller or larger.
    void SetDisplayScale(double scale);
    double DisplayScale() const { return scale_; }
    // Keeps the whole window inside its screen's available area: the
    // display scale shrinks below 1 where the design size does not fit and
    // grows back to 1 where it does, now and whenever the window changes
    // screens or the area changes (not while maximised). Centred at start.
    void FitToScreen();
    // Asked before Create: the controls are made at the scale FitToScreen
    // will choose, placed and drawn once rather than again after it.
    void FitToScreenFromTheStart() { fitFromStart_ = true; }
    // The factor FitToScreen chooses for an available area.
    static double FitScale(const MSize& design, const MSize& available);

    // Draws the window into a PNG file; false on a write failure.
    [[nodiscard]] bool RenderToFile(std::u16string_view path);
    // Draws the whole window once, at once (what its first frame costs).
    void PaintNow();

    // How the background is drawn; set before or after Create.
    struct Look {
        std::u16string image;
        int mode = 0;
        int radius = 0;
        uint32_t top = 0x111A23;
        uint32_t bottom = 0x0A1016;
        bool layered = false;
        bool drag = false;
    };
    const Look& GetLook() const { return look_; }

    // Internal, for the toolkit's widgets.
    void DispatchNotify(int id, int code, intptr_t param);
    void DispatchTick();
    void DispatchResize(int width, int height);
    void DispatchClose();
    void DispatchActivate(bool active);
    bool DispatchKey(const KeyPress& key);

protected:
    void OnCreateWindow(const MRect& client) override;
    void OnWindowDestroyed() override;
    // A control was created; the window routes its notifications from here.
    virtual void OnControlCreated(MControl& control) { (void)control; }
    // CreateControl refused an identifier a control has already.
    virtual void OnDuplicateControl(int id) { (void)id; }

private:
    MControl* MakeControl(std::u16string_view className, int id);
    void ApplyLook();
    // Sets the scale that fits the window's screen; that screen's available
    // area, or nothing without a screen.
    std::optional<MRect> ScaleToScreen();
    Look look_;
    std::vector<std::unique_ptr<MControl>> controls_;
    std::vector<MControl*> tickers_;
    double scale_ = 1.0;
    MSize design_;            // the client size in design units
    bool fitsScreen_ = false; // FitToScreen follows screen changes
    bool fitFromStart_ = false;
    void WatchScreen();
    bool built_ = false;
    bool modalRunning_ = false;
    bool endPending_ = false;
    int defaultButton_ = 0;
    int cancelButton_ = 0;
    int endCode_ = 0;
    std::function<void(int)> quitLoop_;
    friend class MControl;
    friend class MWindow;
};

} // namespace Tessel
