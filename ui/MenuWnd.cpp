/*
 * Keeps a menu as a plain item list and builds a fresh QMenu from it each time it is shown or
 * drawn to a file, so both look alike. Create empties the list, so it has to come before AddMenu
 * and AddSeparator. TrackPopup blocks until the menu closes, and TrackAndPost passes its result on
 * to the owner. An answer set beforehand is shared by all menus and used up by the first
 * TrackPopup.
 */
#include "ui/MenuWnd.h"

#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Theme.h"
#include <QMenu>
#include <optional>

namespace Tessel {
namespace {
// Optional, so that a preset 0 (nothing chosen) differs from no preset at all.
std::optional<int> g_nextMenuAnswer;

// The items, a separator where an item has neither command nor text.
void Fill(QMenu& menu, const auto& items) {
    menu.setStyleSheet(
        QStringLiteral("QMenu{background:#17222C;border:1px solid #3E5466;padding:4px;}"
                       "QMenu::item{color:#B8D3EF;padding:6px 22px;border-radius:4px;}"
                       "QMenu::item:selected{background:#3D9BE9;color:white;}"
                       "QMenu::item:disabled{color:#6F8499;}"
                       "QMenu::separator{height:1px;background:#2A3A48;margin:4px 6px;}"));
    QString allItems;
    // One font serves the whole menu, so WithCjkFor gets the texts of all items at once.
    for (const auto& item : items)
        allItems += detail::ToQString(item.text);
    menu.setFont(detail::WithCjkFor(detail::MakeFont(Manager::GetFontName(), 13), allItems));
    for (const auto& item : items) {
        // Command 0 with a text is still an item, but choosing it returns the same 0 as closing
        // the menu.
        if (item.command == 0 && item.text.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(detail::ToQString(item.text));
        action->setData(item.command);
        action->setEnabled(item.enabled);
    }
}

} // namespace

void MenuWnd::Create(MDialog* owner) {
    Create(owner, 0, 0);
}

void MenuWnd::Create(MDialog* owner, unsigned message, int width) {
    owner_ = owner;
    message_ = message;
    width_ = width;
    items_.clear();
}

int MenuWnd::TrackAndPost(MPoint screenPoint) {
    const int command = TrackPopup(screenPoint);
    if (command != 0 && message_ != 0 && owner_ != nullptr)
        (void)owner_->PostMessage(message_, 0, command);
    return command;
}

void MenuWnd::AddMenu(int command, std::u16string_view text, bool enabled) {
    items_.push_back({command, std::u16string(text), enabled});
}

void MenuWnd::AddSeparator() {
    items_.push_back({0, {}, false});
}

void MenuWnd::SetNextAnswer(int command) {
    g_nextMenuAnswer = command;
}

void MenuWnd::ClearNextAnswer() {
    g_nextMenuAnswer.reset();
}

int MenuWnd::TrackPopup(MPoint screenPoint) {
    if (g_nextMenuAnswer) {
        const int answer = *g_nextMenuAnswer;
        g_nextMenuAnswer.reset();
        return answer;
    }
    QMenu menu(owner_ != nullptr ? owner_->Widget() : nullptr);
    Fill(menu, items_);
    menu.setMinimumWidth(width_);
    // Counted only from here: a preset answer returns earlier and opens no loop.
    const ModalLoopScope counted;
    QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
    // The action belongs to the local menu, so its command is read before the menu is destroyed.
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

bool MenuWnd::RenderToFile(std::u16string_view path) const {
    QMenu menu(owner_ != nullptr ? owner_->Widget() : nullptr);
    Fill(menu, items_);
    menu.setMinimumWidth(width_);
    // This menu is never shown, so its style and size must be settled by hand before the grab.
    menu.ensurePolished();
    menu.adjustSize();
    return menu.grab().save(detail::ToQString(path), "PNG");
}

} // namespace Tessel
