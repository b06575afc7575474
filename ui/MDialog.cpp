/*
 * Pairs two objects for each dialog: MDialog holds the controls, the look and the modal state in
 * design units, while a Qt widget paints, receives events and hands them to its owner. Create
 * makes the widget and then runs OnCreateWindow, which builds the page; resizes are passed on once
 * that is done. ShowModal runs a nested event loop that EndDialog, or the destruction of the
 * window, stops. Lengths are multiplied by scale_ on their way to the widget and divided by it on
 * the way back. The widget can go before the dialog does, so methods check widget_ and event
 * handlers check the owner for null.
 */
#include "ui/MDialog.h"

#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/Manager.h"
#include "ui/detail/ControlAccessible.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/PngFile.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Skin.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include "ui/detail/XlibRecords.h"
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Tessel {

// ---- DialogWidget ----------------------------------------------------------

namespace detail {
namespace {

// The transient message: a rounded panel with centred text.
class MessageOverlay : public QWidget {
public:
    explicit MessageOverlay(QWidget* parent) : QWidget(parent) {
        // Clicks go through the message to the controls it covers, which stay usable while it is
        // shown.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QLatin1String(kMessageObjectName));
    }
    QString text;
    int fontSize = 16;
    std::u16string window; // the title of the dialog it is shown over

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Argb(theme::kBorderHover), 1));
        p.setBrush(QColor(0x0F, 0x16, 0x1E, 235));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.setFont(WithCjkFor(MakeFont(Manager::GetFontName(), fontSize), text));
        p.setPen(Argb(theme::kText));
        // The wrapped height is measured with the same room and flags as the drawing below, so the
        // text is recorded as cut exactly when it is taller than the panel less 6 pixels at top
        // and bottom.
        const QRect room = rect().adjusted(12, 6, -12, -6);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        if (p.fontMetrics().boundingRect(room, flags, text).height() > room.height())
            RecordCutText(window, u"message", text);
        p.drawText(room, flags, text);
    }
};

} // namespace

DialogWidget::DialogWidget(MDialog& owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner_(&owner) {
    InstallAccessibility();
    QObject::connect(&tick, &QTimer::timeout, this, [this] {
        if (owner_ != nullptr)
            owner_->DispatchTick();
    });
    messageTimer_.setSingleShot(true);
    // When a timed message runs out, the standing one takes its place again; without a standing
    // one the panel is hidden.
    QObject::connect(&messageTimer_, &QTimer::timeout, this, [this] {
        if (!standing_.text.isEmpty())
            Display(standing_);
        else if (message_ != nullptr)
            message_->hide();
    });
}

DialogWidget::~DialogWidget() = default;

// Keeps two kinds of message apart. A duration up to kMessageStays makes a standing message, kept
// in standing_ until it is replaced or cleared; a longer one makes a timed message that covers it
// for a while. If A stands and B is shown with a time, B is displayed at once, A stays in
// standing_, and the timer brings A back.
void DialogWidget::ShowMessage(const QString& text, const QRect& rect, int fontSize,
                               int durationMs) {
    // An empty text clears the message rather than showing an empty box.
    if (text.isEmpty()) {
        standing_ = {};
        if (message_ != nullptr)
            message_->hide();
        // A timer left running would make a standing message set right after this wait for the old
        // time to run out.
        messageTimer_.stop();
        return;
    }
    const Shown shown{text, rect, fontSize > 0 ? fontSize : 16};
    if (durationMs <= MDialog::kMessageStays) {
        standing_ = shown;
        // A transient message shown now keeps the place until it ends.
        if (messageTimer_.isActive())
            return;
    } else {
        // Starting a running timer begins its time anew, so a second timed message gets its full
        // duration.
        messageTimer_.start(durationMs);
    }
    Display(shown);
}

void DialogWidget::Display(const Shown& shown) {
    if (message_ == nullptr)
        message_ = new MessageOverlay(this);
    auto* overlay = static_cast<MessageOverlay*>(message_);
    if (owner_ != nullptr)
        overlay->window = owner_->GetTitle();
    // Decided before the text is replaced and the panel shown, since both would make the
    // comparison useless afterwards.
    const bool news = overlay->isHidden() || overlay->text != shown.text;
    overlay->text = shown.text;
    overlay->setAccessibleName(shown.text);
    overlay->fontSize = shown.fontSize;
    overlay->setGeometry(shown.rect);
    // Controls created after the panel lie above it in Qt's stacking order, so it is raised on
    // each display.
    overlay->raise();
    overlay->show();
    overlay->update();
    // Read out once when it appears, not again on each re-layout.
    if (news)
        AnnounceAlert(overlay);
}

// Gives the text on display, so a timed message hides the standing one here too. isHidden() asks
// about the panel itself, so a message set before the window is shown already counts.
QString DialogWidget::Message() const {
    if (message_ == nullptr || message_->isHidden())
        return {};
    return static_cast<MessageOverlay*>(message_)->text;
}

void DialogWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (owner_ == nullptr)
        return;
    const MDialog::Look& look = owner_->GetLook();
    // The radius applies in mode 1 alone; in other modes the path has square corners and the
    // cheaper fill further down is used.
    const qreal radius = look.mode == 1 ? look.radius : 0;
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    if (!background.isNull()) {
        p.setClipPath(shape);
        p.drawPixmap(rect(), background);
        return;
    }
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, Argb(0xFF000000u | look.top));
    fill.setColorAt(1, Argb(0xFF000000u | look.bottom));
    p.setPen(QPen(Argb(theme::kBorder), 1));
    if (radius > 0) {
        p.setBrush(fill);
        p.drawPath(shape);
        return;
    }
    // Square corners: a plain fill, far cheaper than an antialiased path
    // over the whole window.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), fill);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline without antialiasing covers one pixel more than the rectangle's width
    // and height. For a window 400 wide the rectangle is 399 wide, and the right edge falls on
    // pixel 399, the last one inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DialogWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_ != nullptr && owner_->GetLook().drag && event->button() == Qt::LeftButton &&
        !isMaximized()) {
        dragging_ = true;
        // The distance from the window's corner to the pointer is kept for the whole drag. With
        // the window at (100, 100) and a press at (130, 110) it is (30, 10), so a pointer at (200,
        // 150) puts the window at (170, 140).
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void DialogWidget::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
}

void DialogWidget::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (owner_ == nullptr)
        return;
    // The page is laid out in design units, so the pixels are divided by the scale: 400 pixels at
    // scale 0.5 are reported as 800.
    const double scale = owner_->DisplayScale();
    owner_->DispatchResize(static_cast<int>(std::lround(width() / scale)),
                           static_cast<int>(std::lround(height() / scale)));
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The window is ended through its owner, which decides what a close means.
    event->ignore();
    if (owner_ != nullptr)
        owner_->DispatchClose();
}

// Qt offers a key to the focused child first and passes it up when it is ignored, so the dialog's
// own keys come second.
void DialogWidget::keyPressEvent(QKeyEvent* event) {
    if (owner_ != nullptr && owner_->DispatchKey(ToKeyPress(*event)))
        return event->accept();
    QWidget::keyPressEvent(event);
}

// A window shown with nothing focused starts on its page, not on the first
// control made (the title bar's close button).
void DialogWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // focusWidget() is the child this window remembers as focused, even while inactive, so a
    // window hidden and shown again keeps its place.
    if (owner_ != nullptr && focusWidget() == nullptr)
        owner_->FocusShownPage();
}

void DialogWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && owner_ != nullptr)
        owner_->DispatchActivate(isActiveWindow());
    QWidget::changeEvent(event);
}

} // namespace detail

// ---- MWindow ---------------------------------------------------------------

MWindow::MWindow() = default;

// For a dialog there is nothing left to do here: its own destructor runs earlier, deletes the
// widget and sets widget_ to null.
MWindow::~MWindow() {
    if (widget_ != nullptr) {
        widget_->Detach();
        delete widget_;
    }
}

// Succeeds once per window: it returns false while a widget exists, before there is a
// QApplication, or when the object is not an MDialog. Because of that cast it cannot be called
// from MWindow's constructor, where the object is not yet an MDialog.
bool MWindow::Create(MWindow* parent, std::u16string_view title, unsigned, unsigned exStyle,
                     const MRect& rect) {
    if (widget_ != nullptr || QApplication::instance() == nullptr)
        return false;
    auto* self = dynamic_cast<MDialog*>(this);
    if (self == nullptr)
        return false;
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if ((exStyle & kStyleExToolWindow) != 0)
        flags |= Qt::Tool;
    QWidget* parentWidget = parent != nullptr ? parent->widget_ : nullptr;
    widget_ = new detail::DialogWidget(*self, parentWidget, flags);
    title_ = title;
    // Must be set before OnCreateWindow, which may measure this size against the screen. The lower
    // limit of 1 keeps an empty rectangle from giving a size of zero.
    self->design_ = {std::max(1, rect.Width()), std::max(1, rect.Height())};
    widget_->setWindowTitle(detail::ToQString(title));
    widget_->setGeometry(rect.left, rect.top, std::max(1, rect.Width()),
                         std::max(1, rect.Height()));
    OnCreateWindow({0, 0, rect.Width(), rect.Height()});
    return true;
}

// Blocks until the dialog ends and returns its code, or 0 when there is no window. Events are
// handled meanwhile, so the window may be destroyed inside the loop, but the MDialog object must
// outlive it because its members are written after exec() returns.
int MWindow::ShowModal(int show) {
    auto* self = dynamic_cast<MDialog*>(this);
    if (widget_ == nullptr || self == nullptr)
        return 0;
    // EndDialog was called before the loop began, for instance from OnInitDialog. The window is
    // not shown, and clearing the flag lets a later call run normally.
    if (self->endPending_) {
        self->endPending_ = false;
        return self->endCode_;
    }
    // Blocks the parent's window and not the whole application. Qt applies a change of modality
    // when a window is shown, so it comes before ShowWindow.
    if (widget_->parentWidget() != nullptr)
        widget_->setWindowModality(Qt::WindowModal);
    if (show != 0)
        ShowWindow(kShowNormal);
    QEventLoop loop;
    const ModalLoopScope counted;
    self->modalRunning_ = true;
    // The function refers to the local loop, so it has to be cleared before this method returns;
    // EndDialog also takes it as the sign that a loop can be stopped.
    self->quitLoop_ = [&loop](int code) { loop.exit(code); };
    const int code = loop.exec();
    self->quitLoop_ = nullptr;
    self->modalRunning_ = false;
    // widget_ is checked again since DestroyWindow may have run within the loop. A window without
    // a parent stays on screen after its loop.
    if (widget_ != nullptr && widget_->parentWidget() != nullptr)
        widget_->hide();
    detail::LetXlibDropItsRecords();
    return code;
}

// Centres on the reference, else on the parent's window, else on the primary screen's free area.
// With an area starting at 200 and 1000 wide, a frame 400 wide goes to 200 + 300 = 500.
void MWindow::CenterWindow(MWindow* reference) {
    if (widget_ == nullptr)
        return;
    QRect area;
    if (reference != nullptr && reference->widget_ != nullptr)
        area = reference->widget_->frameGeometry();
    else if (widget_->parentWidget() != nullptr)
        area = widget_->parentWidget()->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    const QRect frame = widget_->frameGeometry();
    widget_->move(area.left() + (area.width() - frame.width()) / 2,
                  area.top() + (area.height() - frame.height()) / 2);
}

void MWindow::ShowWindow(int command) {
    if (widget_ == nullptr)
        return;
    switch (command) {
    case kShowHide:
        widget_->hide();
        break;
    case kShowMaximized:
        widget_->showMaximized();
        break;
    case kShowMinimized:
        widget_->showMinimized();
        break;
    default:
        widget_->showNormal();
    }
}

void MWindow::DestroyWindow() {
    if (widget_ == nullptr)
        return;
    detail::DialogWidget* widget = widget_;
    // Cleared before the widget is hidden and deleted, so code called on the way finds no window
    // and a nested or second call returns at once. The dialog is told last, when the widget is
    // gone.
    widget_ = nullptr;
    widget->Detach();
    widget->hide();
    delete widget;
    OnWindowDestroyed();
}

uintptr_t MWindow::GetSafeHwnd() const {
    // The address of the Qt widget serves as the handle, 0 without a window; it is not the window
    // system's own identifier.
    return reinterpret_cast<uintptr_t>(widget_);
}

void MWindow::SetIcon(std::u16string_view file) {
    if (widget_ == nullptr)
        return;
    const QPixmap icon = detail::LoadSkin(file);
    // A picture that cannot be loaded leaves the present icon in place.
    if (!icon.isNull())
        widget_->setWindowIcon(QIcon(icon));
}

void MWindow::SetAccessibleName(std::u16string_view name) {
    if (widget_ != nullptr)
        widget_->setAccessibleName(detail::ToQString(name));
}

// Takes design units and returns screen pixels. At scale 0.5 the point (100, 40) is (50, 20)
// within the window, to which its position on screen is added. Without a window the point comes
// back unchanged.
MPoint MWindow::ClientToScreen(MPoint point) const {
    if (widget_ == nullptr)
        return point;
    const double scale = widget_->Owner() != nullptr ? widget_->Owner()->DisplayScale() : 1.0;
    const QPoint p = widget_->mapToGlobal(QPoint(static_cast<int>(std::lround(point.x * scale)),
                                                 static_cast<int>(std::lround(point.y * scale))));
    return {p.x(), p.y()};
}

MRect MWindow::GetClientRect() const {
    if (widget_ == nullptr)
        return {};
    const double scale = widget_->Owner() != nullptr ? widget_->Owner()->DisplayScale() : 1.0;
    return {0, 0, static_cast<int>(std::lround(widget_->width() / scale)),
            static_cast<int>(std::lround(widget_->height() / scale))};
}

MRect MWindow::GetWindowRect() const {
    if (widget_ == nullptr)
        return {};
    const QRect g = widget_->frameGeometry();
    // Screen pixels, not design units as in GetClientRect. Right and bottom lie one past the last
    // pixel: left 10 and width 100 give 110, where QRect::right() would say 109.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

bool MWindow::IsWindowVisible() const {
    return widget_ != nullptr && widget_->isVisible();
}

bool MWindow::IsZoomed() const {
    return widget_ != nullptr && widget_->isMaximized();
}

bool MWindow::IsIconic() const {
    return widget_ != nullptr && widget_->isMinimized();
}

void MWindow::BringToFront() {
    if (widget_ == nullptr)
        return;
    // Brings a minimized window back before it is raised; a maximized one returns to its normal
    // size as well.
    widget_->showNormal();
    widget_->raise();
    widget_->activateWindow();
}

void MWindow::SetTopMost(bool topMost) {
    if (widget_ == nullptr)
        return;
    // Qt hides a window when its flags change, so whether it was shown is read first and it is
    // shown again afterwards.
    const bool shown = widget_->isVisible();
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (shown)
        widget_->show();
}

// ---- MDialog ---------------------------------------------------------------

MDialog::MDialog() = default;

MDialog::~MDialog() {
    // Widgets first: they point at the controls, never the other way round.
    if (widget_ != nullptr) {
        widget_->Detach();
        delete widget_;
        widget_ = nullptr;
    }
    controls_.clear();
}

// The order matters: the scale is settled before InitUI so that controls are placed at it from the
// start, and built_ is set after InitUI because UISize may rely on the controls made there.
// Resizes that arrive earlier are dropped, which is why UISize is called once here by hand, with
// the size in design units.
void MDialog::OnCreateWindow(const MRect& client) {
    ApplyLook();
    if (fitFromStart_)
        (void)ScaleToScreen();
    InitUI(client);
    built_ = true;
    UISize(client.left, client.top, client.right, client.bottom);
    OnInitDialog();
}

void MDialog::OnWindowDestroyed() {
    built_ = false;
    tickers_.clear();
    OnDestroy();
    // A dialog destroyed while modal still has ShowModal waiting; this ends its loop, and the
    // caller gets 0.
    if (modalRunning_ && quitLoop_)
        quitLoop_(0);
}

intptr_t MDialog::OnWindowMessage(unsigned, uintptr_t, intptr_t) {
    return 0;
}

void MDialog::UISize(int, int, int, int) {}

intptr_t MDialog::OnMessage(int, int, intptr_t) {
    return 0;
}

int MDialog::OnNcActivate(bool) {
    return 0;
}

// Returns null without a window, for an identifier in use, for a parent from another dialog and
// when MakeControl gives none. The widget is attached before title and rectangle are set, and
// OnControlCreated comes last, so it sees the control with both.
MControl* MDialog::CreateControl(std::u16string_view className, int id, const MRect& rect,
                                 std::u16string_view title, MControl* parent) {
    if (widget_ == nullptr)
        return nullptr;
    // Identifiers are unique within a dialog, as GetControl returns the first match and a second
    // control would be out of its reach.
    if (GetControl(id) != nullptr) {
        std::fprintf(stderr,
                     "tq2280vx: control identifier %d is taken; a second %s was not created\n", id,
                     QString::fromStdU16String(std::u16string(className)).toUtf8().constData());
        OnDuplicateControl(id);
        return nullptr;
    }
    if (parent != nullptr && &parent->GetDialog() != this)
        return nullptr;
    MControl* control = MakeControl(className, id);
    if (control == nullptr)
        return nullptr;
    QWidget* parentWidget = parent != nullptr ? static_cast<QWidget*>(parent->Widget())
                                              : static_cast<QWidget*>(widget_);
    control->Attach(parent, new detail::ControlWidget(*control, parentWidget));
    if (auto* text = dynamic_cast<MControlFont*>(control))
        text->SetTitle(title);
    control->SetRect(rect);
    OnControlCreated(*control);
    return control;
}

MControl* MDialog::CreateArea(std::u16string_view className, int id, const MRect& rect,
                              std::u16string_view title, MControl* parent) {
    return CreateControl(className, id, rect, title, parent);
}

MControl* MDialog::GetControl(int id) const {
    for (const auto& control : controls_)
        if (control->GetID() == id)
            return control.get();
    return nullptr;
}

// A snapshot of the pointers, so a caller can go through it while controls are being added. The
// dialog keeps ownership.
std::vector<MControl*> MDialog::Controls() const {
    std::vector<MControl*> all;
    all.reserve(controls_.size());
    for (const auto& control : controls_)
        all.push_back(control.get());
    return all;
}

bool MDialog::OtherModalLoopRunning() const {
    // This dialog's own loop does not count. While it runs, a depth of 1 gives false and 2 gives
    // true; while it does not, a depth of 1 already belongs to another.
    return Manager::ModalDepth() > (modalRunning_ ? 1 : 0);
}

void MDialog::EndDialog(int code) {
    if (!Manager::IsUIThread()) {
        // The worker ends dialogs; the loop belongs to the UI thread.
        QPointer<detail::DialogWidget> guard(widget_);
        // The checks run on the UI thread, when the call is carried out: if the window has been
        // deleted by then, the request is dropped. Otherwise the second call takes the path below.
        Manager::PostToUI([guard, code] {
            if (guard != nullptr && guard->Owner() != nullptr)
                guard->Owner()->EndDialog(code);
        });
        return;
    }
    if (modalRunning_ && quitLoop_) {
        quitLoop_(code);
        return;
    }
    // No loop is running yet, so the code is kept for the next ShowModal; a further call before
    // that replaces it.
    endPending_ = true;
    endCode_ = code;
}

// The message is handled later on the UI thread, and dropped if the window has gone by then, so
// true does not mean it was handled. The parameters travel as bare numbers: a pointer passed in
// them must stay valid until then.
bool MDialog::PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    QPointer<detail::DialogWidget> guard(widget_);
    if (guard == nullptr)
        return false;
    return Manager::PostToUI([guard, message, wParam, lParam] {
        if (guard != nullptr && guard->Owner() != nullptr)
            guard->Owner()->OnWindowMessage(message, wParam, lParam);
    });
}

void MDialog::SetMTimer(int intervalMs) {
    if (widget_ == nullptr)
        return;
    // Starting again replaces the interval. At least 1 ms, because a QTimer with 0 fires on every
    // pass of the event loop.
    widget_->tick.start(std::max(1, intervalMs));
}

void MDialog::LoadBKImage(std::u16string_view file) {
    look_.image = file;
    ApplyLook();
}

void MDialog::SetBackMode(int mode, int radius) {
    look_.mode = mode;
    look_.radius = std::max(0, radius);
    ApplyLook();
}

void MDialog::SetBackColor(uint32_t top, uint32_t bottom) {
    // The top byte is dropped, so 0x80102030 is kept as 0x102030; painting puts 0xFF there and the
    // gradient is opaque.
    look_.top = top & 0xFFFFFFu;
    look_.bottom = bottom & 0xFFFFFFu;
    ApplyLook();
}

void MDialog::SetLayeredWindow(bool layered) {
    look_.layered = layered;
    ApplyLook();
}

void MDialog::EnableWndDrag(bool enable) {
    look_.drag = enable;
}

bool MDialog::IsWndDragEnabled() const {
    return look_.drag;
}

// Settings made before the window exists are kept in look_ and take effect when OnCreateWindow
// calls this.
void MDialog::ApplyLook() {
    if (widget_ == nullptr)
        return;
    widget_->background = detail::LoadSkin(look_.image);
    widget_->setAttribute(Qt::WA_TranslucentBackground, look_.layered);
    widget_->update();
}

void MDialog::SetMessage(std::u16string_view text, const MRect& rect, int fontSize,
                         int durationMs) {
    if (widget_ == nullptr)
        return;
    // Edges are scaled and rounded one by one and the size is their difference, so rectangles that
    // touch in design units still touch in pixels. At scale 0.5, left 3 and right 10 become 2 and
    // 5, a width of 3, where rounding the width 7 by itself would give 4.
    const auto px = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    const QRect shown(px(rect.left), px(rect.top), px(rect.right) - px(rect.left),
                      px(rect.bottom) - px(rect.top));
    widget_->ShowMessage(detail::ToQString(text), shown, std::max(1, px(fontSize)), durationMs);
}

std::u16string MDialog::CurrentMessage() const {
    return widget_ != nullptr ? detail::FromQString(widget_->Message()) : std::u16string{};
}

void MDialog::OnMinimize() {
    ShowWindow(kShowMinimized);
}

void MDialog::OnMaximize() {
    ShowWindow(IsZoomed() ? kShowNormal : kShowMaximized);
}

// Keeps the design size and changes the pixels: a client 800 wide at scale 1 is read as 800, and
// at 0.5 the widget becomes 400 wide. The size must be read before scale_ changes, and scale_ must
// change before the controls are placed again, as they convert with it.
void MDialog::SetDisplayScale(double scale) {
    // Written as a negation so that a NaN is refused along with zero and negative values.
    if (!(scale > 0.0) || widget_ == nullptr)
        return;
    if (std::abs(scale - scale_) < 1e-6)
        return;
    const MRect client = GetClientRect(); // in design units, at the old scale
    scale_ = scale;
    for (const auto& control : controls_)
        if (control->GetParent() == nullptr)
            control->Reposition(); // its children follow
    widget_->resize(std::max(1, static_cast<int>(std::lround(client.Width() * scale_))),
                    std::max(1, static_cast<int>(std::lround(client.Height() * scale_))));
    widget_->update();
}

double MDialog::FitScale(const MSize& design, const MSize& available) {
    if (design.width <= 0 || design.height <= 0 || available.width <= 0 || available.height <= 0)
        return 1.0;
    // The tighter direction decides, and 1.0 caps it, so a dialog shrinks but is not enlarged. A
    // design of 1600 by 900 on 1280 by 800 gives 0.8 and about 0.89, hence 0.8.
    return std::min({1.0, static_cast<double>(available.width) / design.width,
                     static_cast<double>(available.height) / design.height});
}

std::optional<MRect> MDialog::ScaleToScreen() {
    QScreen* screen = widget_ != nullptr ? widget_->screen() : nullptr;
    if (screen == nullptr)
        return std::nullopt;
    const QRect area = screen->availableGeometry();
    SetDisplayScale(FitScale(design_, {area.width(), area.height()}));
    // QRect's right and bottom name the last pixel inside, MRect's lie one past it, hence the 1:
    // an area 1920 wide from 0 ends at 1919 in the one and 1920 in the other.
    return MRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}

// Scales first and reads the frame afterwards, so the position is worked out from the new size.
// The first call also starts the screen watch, which calls this again on each change; fitsScreen_
// keeps that from being set up twice.
void MDialog::FitToScreen() {
    if (widget_ == nullptr || widget_->isMaximized() || widget_->isFullScreen())
        return;
    const std::optional<MRect> fitted = ScaleToScreen();
    if (!fitted)
        return;
    const QRect area(fitted->left, fitted->top, fitted->Width(), fitted->Height());
    const bool first = !fitsScreen_;
    fitsScreen_ = true;
    // Whole inside the area: centred at start, pulled in afterwards.
    const QRect frame = widget_->frameGeometry();
    QPoint at = frame.topLeft();
    if (first) {
        at = {area.left() + (area.width() - frame.width()) / 2,
              area.top() + (area.height() - frame.height()) / 2};
    } else {
        // With an area from 0 to 1920 and a frame 800 wide, x may be 0 to 1120, so 1500 becomes
        // 1120. std::clamp needs its upper limit not below the lower; the inner max ensures that
        // for a frame wider than the area, which then starts at the left edge.
        at.setX(std::clamp(at.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - frame.width())));
        at.setY(std::clamp(at.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - frame.height())));
    }
    widget_->move(at);
    if (first)
        WatchScreen();
}

// The window's screen can change (moved to another monitor) and so can the
// available area of the one it is on (a panel added, a resolution change).
void MDialog::WatchScreen() {
    QWidget* widget = widget_;
    widget->winId(); // the native window, whose screen is watched
    QWindow* window = widget->windowHandle();
    if (window == nullptr)
        return;
    // The lambda is copied into the screenChanged connection below. The copies share this one
    // handle, so each can disconnect what another connected; a handle held by value would be
    // separate in each.
    auto watched = std::make_shared<QMetaObject::Connection>();
    auto follow = [this, widget, watched](QScreen* screen) {
        // On the first run the handle is still empty and this does nothing. Later it drops the
        // former screen, whose changes no longer matter to this window.
        QObject::disconnect(*watched);
        if (screen != nullptr)
            *watched = QObject::connect(screen, &QScreen::availableGeometryChanged, widget,
                                        [this] { FitToScreen(); });
    };
    follow(window->screen());
    // The widget is the context object, so Qt drops these connections when it is deleted, and the
    // captured pointers are not used after that.
    QObject::connect(window, &QWindow::screenChanged, widget, [this, follow](QScreen* screen) {
        follow(screen);
        FitToScreen();
    });
}

bool MDialog::RenderToFile(std::u16string_view path) {
    if (widget_ == nullptr)
        return false;
    widget_->ensurePolished();
    // Only a layered window has see-through parts; without an alpha channel
    // the picture is a quarter smaller to encode.
    const bool layered = widget_->testAttribute(Qt::WA_TranslucentBackground);
    QImage image(widget_->size(),
                 layered ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Parts the window leaves unpainted, such as the outside of rounded corners, come out white
    // unless it is layered.
    image.fill(layered ? Qt::transparent : Qt::white);
    widget_->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return detail::SavePng(image, detail::ToQString(path));
}

void MDialog::PaintNow() {
    // The picture is thrown away; grab() is called because it runs the paint code of the window
    // and its children at once, even while they are hidden.
    if (widget_ != nullptr)
        (void)widget_->grab();
}

void MDialog::DispatchNotify(int id, int code, intptr_t param) {
    OnMessage(id, code, param);
}

void MDialog::DispatchTick() {
    // A copy: a tick may create or remove animated controls.
    const std::vector<MControl*> tickers = tickers_;
    for (MControl* control : tickers)
        control->OnTick();
    // Comes after the controls, so the dialog's handler sees them as this tick left them.
    OnTimer(0);
}

void MDialog::DispatchResize(int width, int height) {
    if (built_)
        UISize(0, 0, width, height);
}

void MDialog::DispatchClose() {
    OnCloseRequest();
}

bool MDialog::DispatchKey(const KeyPress& key) {
    return OnKey(key);
}

// Return and Escape press the default and cancel buttons, and Ctrl with Tab or a page key turns
// the tab pages. False means the key was not taken and goes on to Qt, as it does when the button
// is missing, disabled or hidden. Both members hold control identifiers, with 0 for no button.
bool MDialog::OnKey(const KeyPress& key) {
    const int pressed = key.Plain(Key::kReturn)   ? defaultButton_
                        : key.Plain(Key::kEscape) ? cancelButton_
                                                  : 0;
    if (pressed != 0) {
        auto* button = GetControl<MButton>(pressed);
        if (button == nullptr || !button->IsEnabled() || !button->IsVisible())
            return false;
        // A held key clicks once; its repeats are still taken, so nothing else acts on them.
        if (!key.repeat)
            button->Click();
        return true;
    }
    if (!key.ctrl || key.alt)
        return false;
    int step = 0;
    if (key.key == Key::kTab || key.key == Key::kPageDown)
        step = key.shift ? -1 : 1;
    else if (key.key == Key::kBacktab || key.key == Key::kPageUp)
        step = -1;
    if (step == 0)
        return false;
    for (MControl* control : Controls()) {
        auto* tabs = dynamic_cast<MTabCtrl*>(control);
        // The widget's isVisible() is false inside a hidden container, unlike the control's
        // IsVisible(), so a tab row on a page that is not showing is passed over. The first usable
        // row takes the key.
        if (tabs == nullptr || tabs->GetCount() == 0 || !tabs->IsEnabled() ||
            tabs->Widget() == nullptr || !tabs->Widget()->isVisible())
            continue;
        const int count = tabs->GetCount();
        // Choosing a page may delete the focused widget; QPointer then reads as null instead of
        // dangling.
        const QPointer<QWidget> before = QApplication::focusWidget();
        // Adding count keeps the remainder from going negative: with 3 pages, going back from page
        // 0 gives (0 - 1 + 3) % 3 = 2, the last one.
        tabs->Choose((tabs->GetSelectItem() + step + count) % count);
        // The focus stays on the pages: the new page's first control, or
        // the tab row when the page has none and the focus was on the page
        // left behind (Qt has moved it on to anywhere by now).
        if (!FocusShownPage() && (before == nullptr || !before->isVisible()))
            tabs->SetFocus();
        return true;
    }
    return false;
}

namespace {

QWidget* WidgetOf(const MDialog& dialog, int id) {
    MControl* control = dialog.GetControl(id);
    return control != nullptr ? control->Widget() : nullptr;
}

} // namespace

// Links neighbours in pairs, so an identifier without a control breaks the run: for 1, 2, 3 with
// no control 2, neither pair is linked and 3 stays where it was.
void MDialog::SetTabOrder(const std::vector<int>& ids) {
    for (size_t i = 1; i < ids.size(); ++i) {
        QWidget* before = WidgetOf(*this, ids[i - 1]);
        QWidget* after = WidgetOf(*this, ids[i]);
        if (before != nullptr && after != nullptr)
            QWidget::setTabOrder(before, after);
    }
}

// Each control goes behind the one that is last at that moment, so the list ends up in the order
// given. From A, B, C, moving A and B gives B, C, A and then C, A, B.
void MDialog::MoveToTabEnd(const std::vector<int>& ids) {
    if (widget_ == nullptr)
        return;
    for (int id : ids) {
        QWidget* moved = WidgetOf(*this, id);
        if (moved == nullptr)
            continue;
        // The chain is a ring through the window: the widget before it is
        // the last.
        QWidget* last = widget_->previousInFocusChain();
        if (last != moved && last != widget_)
            QWidget::setTabOrder(last, moved);
    }
}

bool MDialog::FocusFirstControlOf(const MControl& container) {
    QWidget* page = container.Widget();
    if (page == nullptr || widget_ == nullptr)
        return false;
    // Follows the Tab order, not the order of creation, and stops on coming round to the page or
    // the window.
    for (QWidget* w = page->nextInFocusChain(); w != page && w != widget_;
         w = w->nextInFocusChain()) {
        // isVisibleTo(widget_) ignores whether the window itself is on screen yet but still
        // refuses what lies in a hidden container, so focus can be set before the window appears.
        if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(widget_))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// The first shown tab row that has pages settles the answer; later rows are not tried even when
// its page has nothing to focus. The result lets OnKey fall back to the tab row.
bool MDialog::FocusShownPage() {
    for (MControl* control : Controls()) {
        auto* tabs = dynamic_cast<MTabCtrl*>(control);
        if (tabs == nullptr || tabs->GetCount() == 0 || !tabs->IsVisible())
            continue;
        MControl* page = tabs->GetItemPage(tabs->GetSelectItem());
        return page != nullptr && FocusFirstControlOf(*page);
    }
    return false;
}

void MDialog::DispatchActivate(bool active) {
    OnNcActivate(active);
}

} // namespace Tessel
