// The system tray behind TraySurface: Qt's QSystemTrayIcon, which speaks
// StatusNotifierItem over D-Bus or XEmbed, whichever the desktop offers.
#include "app/TrayIcon.h"

#include "ui/detail/QtText.h"
#include "ui/detail/Skin.h"
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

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
    SystemTraySurface() : base_(BaseIcon()) {}

    bool IsAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void SetShown(bool shown) override {
        if (shown && icon_ == nullptr)
            Make();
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
        if (icon_ == nullptr || !icon_->isVisible() || !QSystemTrayIcon::supportsMessages())
            return false;
        icon_->showMessage(Tessel::detail::ToQString(title), Tessel::detail::ToQString(text),
                           warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
        return true;
    }

private:
    // Made on first show: a desktop without a tray never gets one.
    void Make() {
        icon_ = std::make_unique<QSystemTrayIcon>(QIcon(low_ ? WithBadge(base_) : base_));
        icon_->setToolTip(toolTip_);
        // No context menu of Qt's: the right click asks for ours, as the
        // window's message 1690 with 517 does.
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Context) {
                                 if (onMenu)
                                     onMenu();
                             } else if (reason == QSystemTrayIcon::Trigger ||
                                        reason == QSystemTrayIcon::DoubleClick) {
                                 if (onClick)
                                     onClick();
                             }
                         });
    }

    QPixmap base_;
    QString toolTip_;
    bool low_ = false;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace

std::unique_ptr<TraySurface> CreateSystemTraySurface() {
    return std::make_unique<SystemTraySurface>();
}

} // namespace tq
