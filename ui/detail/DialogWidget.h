// The Qt top-level widget behind every toolkit window: background, dragging,
// resizing, activation, the animation tick and the transient message.
#pragma once
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>

namespace Tessel {
class MDialog;
}

namespace Tessel::detail {

// The object name of the transient message, so the screen reader reads it.
inline constexpr char kMessageObjectName[] = "tq_message";

class DialogWidget : public QWidget {
public:
    DialogWidget(MDialog& owner, QWidget* parent, Qt::WindowFlags flags);
    ~DialogWidget() override;
    MDialog* Owner() const { return owner_; }
    void Detach() { owner_ = nullptr; }

    QPixmap background;
    QTimer tick;

    void ShowMessage(const QString& text, const QRect& rect, int fontSize, int durationMs);
    QString Message() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MDialog* owner_;
    QPoint dragOffset_;
    bool dragging_ = false;
    struct Shown {
        QString text;
        QRect rect;
        int fontSize = 16;
    };
    void Display(const Shown& shown);

    QWidget* message_ = nullptr;
    QTimer messageTimer_;
    Shown standing_; // empty text: none
};

} // namespace Tessel::detail
