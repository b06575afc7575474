// A popup menu: items with command numbers, shown at a screen point.
#pragma once
#include "ui/Geometry.h"
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

class MDialog;

class MenuWnd {
public:
    // owner may be null.
    void Create(MDialog* owner);
    // A menu that posts message to its owner with the chosen command as
    // lParam once it closes; width is the menu's least width in pixels.
    void Create(MDialog* owner, unsigned message, int width);
    void AddMenu(int command, std::u16string_view text, bool enabled = true);
    void AddSeparator();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Shows the menu and waits; the chosen command, 0 when none was chosen.
    int TrackPopup(MPoint screenPoint);
    // Draws the menu as TrackPopup shows it into a PNG file (screenshots);
    // false on a write failure.
    [[nodiscard]] bool RenderToFile(std::u16string_view path) const;
    // TrackPopup, then the owner's message when a command was chosen.
    int TrackAndPost(MPoint screenPoint);
    // Tests: the command the next TrackPopup returns without showing.
    static void SetNextAnswer(int command);
    static void ClearNextAnswer();

private:
    struct Item {
        int command;
        std::u16string text;
        bool enabled;
    };
    MDialog* owner_ = nullptr;
    unsigned message_ = 0;
    int width_ = 0;
    std::vector<Item> items_;
};

} // namespace Tessel
