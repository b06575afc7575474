// The key page's buttons that act on the mouse (write, read, restore
// defaults, import, export) as the window shows them: only while a mouse is
// connected by cable or receiver, and with the window's own marker above
// the write button while the current profile holds changes the mouse does
// not have. The key page makes the buttons; the marker is the window's.
#pragma once

#include "ui/MDialog.h"

namespace tq {

class WriteButtons {
public:
    explicit WriteButtons(Tessel::MDialog& window) : window_(window) {}

    // The marker inside the key page's layout, once the page is built.
    void BuildMarker(Tessel::MControl& keysLayout);
    // Just above the write button, ending where it ends.
    void Layout(float scale);
    // Whether the connection lets the buttons show.
    void Show(bool shown);
    // The marker, shown with the buttons while pending.
    void ShowPending(bool pending);
    // Shows again what Show and ShowPending last said (a page built late).
    void Apply();

private:
    Tessel::MDialog& window_;
    bool shown_ = false;
    bool pending_ = false;
};

} // namespace tq
