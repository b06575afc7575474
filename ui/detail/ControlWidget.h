// The Qt widget behind every control: hands painting, pointer and key events
// to the control's hooks and draws the focus ring.
#pragma once
#include "ui/Geometry.h"
#include "ui/KeyPress.h"
#include <QWidget>

class QKeyEvent;

namespace Tessel {
class MControl;
}

namespace Tessel::detail {

// Our view of a Qt key event.
KeyPress ToKeyPress(const QKeyEvent& event);

class ControlWidget : public QWidget {
public:
    ControlWidget(MControl& owner, QWidget* parent);
    MControl& Owner() const { return owner_; }
    bool IsHover() const { return hover_; }
    bool IsPressed() const { return pressed_; }
    // The focus came from the keyboard, so the ring shows where it is.
    bool ShowsFocusRing() const { return hasFocus() && ring_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A pointer position in the control's design units.
    MPoint ToPoint(const QPointF& p) const;

    MControl& owner_;
    bool hover_ = false;
    bool pressed_ = false;
    bool ring_ = false;
};

} // namespace Tessel::detail
