// The system tray behind TraySurface: Qt's QSystemTrayIcon, which speaks
// StatusNotifierItem over D-Bus or XEmbed, whichever the desktop offers.
#include "app/TrayHostWatch.h"
#include "app/TrayIcon.h"

#include "app/AfterFirstFrame.h"

#include "ui/detail/QtText.h"
#include "ui/detail/Skin.h"
#include "ui/detail/Theme.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <algorithm>

namespace tq {
namespace {

// The application's icon; a plain disc where the skin lacks it.
QPixmap BaseIcon() {
    QPixmap icon = Tessel::detail::LoadSkin(u"logo\\logo.png");
    if (!icon.isNull())
        return icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap disc(64, 64);
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3D, 0x9B, 0xE9));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    return disc;
}

// A red dot with a white rim in the lower right corner: seen at 16 pixels.
QPixmap WithBadge(const QPixmap& base) {
    QPixmap badged = base;
    QPainter p(&badged);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = badged.width() * 0.5;
    const QRectF dot(badged.width() - side, badged.height() - side, side, side);
    p.setPen(QPen(Qt::white, side * 0.12));
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawEllipse(dot.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06));
    return badged;
}

class SystemTraySurface : public TraySurface {
public:
    SystemTraySurface()
        : hosts_([this] {
              if (onHostChanged)
                  onHostChanged();
          }) {}

    // Only while a host is there to show the icon: Close hides the window
    // to it, and a window hidden there must come back when it goes.
    bool IsAvailable() const override { return hosts_.HostExists(); }

    // The first show makes the icon after the window's first frame.
    void SetShown(bool shown) override {
        shown_ = shown;
        if (shown && icon_ == nullptr && !making_) {
            making_ = true;
            RunAfterFirstFrame(menu_, [this] {
                Make();
                icon_->setVisible(shown_);
            });
        }
        if (icon_ != nullptr)
            icon_->setVisible(shown);
    }

    void SetToolTip(std::u16string_view text) override {
        toolTip_ = Tessel::detail::ToQString(text);
        if (icon_ != nullptr)
            icon_->setToolTip(toolTip_);
    }

    void SetBadge(bool low) override {
        low_ = low;
        if (icon_ != nullptr)
            icon_->setIcon(QIcon(low ? WithBadge(base_) : base_));
    }

    bool Notify(std::u16string_view title, std::u16string_view text, bool warning) override {
        // Only with a tray there now: without one a message would pop up
        // at no icon.
        if (icon_ == nullptr || !icon_->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable() ||
            !QSystemTrayIcon::supportsMessages())
            return false;
        icon_->showMessage(Tessel::detail::ToQString(title), Tessel::detail::ToQString(text),
                           warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
        return true;
    }

    // Rebuilt in place: Qt exports the menu object it was given, so the
    // desktop keeps the same menu and sees its entries change.
    void SetMenu(std::vector<MenuItem> items) override {
        items_ = std::move(items);
        if (icon_ == nullptr)
            return;
        menu_.clear();
        for (const MenuItem& item : items_) {
            if (item.separatorBefore)
                menu_.addSeparator();
            QAction* action = menu_.addAction(Tessel::detail::ToQString(item.text));
            action->setCheckable(item.checkable);
            action->setChecked(item.checked);
            // Queued: a choice may rebuild this menu, which deletes the
            // action whose signal is running.
            QObject::connect(action, &QAction::triggered, &menu_, [this, chosen = item.chosen] {
                if (chosen)
                    QMetaObject::invokeMethod(&menu_, chosen, Qt::QueuedConnection);
            });
        }
        icon_->setContextMenu(items_.empty() ? nullptr : &menu_);
    }

private:
    // Made on first show: a desktop without a tray never gets one.
    void Make() {
        base_ = BaseIcon();
        icon_ = std::make_unique<QSystemTrayIcon>(QIcon(low_ ? WithBadge(base_) : base_));
        icon_->setToolTip(toolTip_);
        SetMenu(items_);
        // Without a menu of the icon's own the right click asks for the
        // window's popup, as its tray callback with kTrayRightUp does.
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Context) {
                                 if (onMenu && items_.empty())
                                     onMenu();
                             } else if (reason == QSystemTrayIcon::Trigger ||
                                        reason == QSystemTrayIcon::DoubleClick) {
                                 if (onClick)
                                     onClick();
                             }
                         });
    }

    QPixmap base_; // loaded with the icon
    QString toolTip_;
    bool low_ = false;
    bool shown_ = false;
    bool making_ = false; // the icon waits for the first frame
    std::vector<MenuItem> items_;
    QMenu menu_; // before the icon, which points at it
    std::unique_ptr<QSystemTrayIcon> icon_;
    TrayHostWatch hosts_;
};

} // namespace

std::unique_ptr<TraySurface> CreateSystemTraySurface() {
    return std::make_unique<SystemTraySurface>();
}

bool RenderTrayPreview(std::u16string_view path, std::u16string_view menuImage,
                       std::u16string_view toolTip, bool low) {
    const QPixmap menu(Tessel::detail::ToQString(menuImage));
    if (menu.isNull())
        return false;
    constexpr int kStrip = 32;
    constexpr int kIcon = 22;
    const QFont font = Tessel::detail::MakeFont(u"Open Sans Semibold", 12);
    const QString tip = Tessel::detail::ToQString(toolTip);
    const QRect tipSize = QFontMetrics(font).boundingRect(QRect(0, 0, 400, 200), 0, tip);
    // Tool tip on the left, the menu under the icon on the right.
    const int width = 12 + tipSize.width() + 16 + 32 + menu.width() + 16;
    const int height = kStrip + 8 + std::max(menu.height(), tipSize.height() + 16) + 12;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x2B, 0x33, 0x3B));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(QRect(0, 0, width, kStrip), QColor(0x12, 0x16, 0x1A));
    const QPixmap base = BaseIcon();
    const int iconLeft = width - kIcon - 16;
    p.drawPixmap(QRect(iconLeft, (kStrip - kIcon) / 2, kIcon, kIcon), low ? WithBadge(base) : base);
    p.drawPixmap(iconLeft + kIcon - menu.width(), kStrip + 4, menu);
    // The tool tip at its icon's side of the panel.
    const QRect tipRect(12, kStrip + 8, tipSize.width() + 16, tipSize.height() + 12);
    p.setPen(QColor(0x3E, 0x54, 0x66));
    p.setBrush(QColor(0x17, 0x22, 0x2C));
    p.drawRoundedRect(QRectF(tipRect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(font);
    p.setPen(QColor(0xB8, 0xD3, 0xEF));
    p.drawText(tipRect.adjusted(8, 6, -8, -6), 0, tip);
    p.end();
    return image.save(Tessel::detail::ToQString(path), "PNG");
}

} // namespace tq
