// The Qt widget behind every control: hands painting and pointer events to
// the control's hooks.
#pragma once
#include <QWidget>

namespace Tessel {
class MControl;
}

namespace Tessel::detail {

class ControlWidget : public QWidget {
public:
    ControlWidget(MControl& owner, QWidget* parent);
    MControl& Owner() const { return owner_; }
    bool IsHover() const { return hover_; }
    bool IsPressed() const { return pressed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    MControl& owner_;
    bool hover_ = false;
    bool pressed_ = false;
};

} // namespace Tessel::detail
