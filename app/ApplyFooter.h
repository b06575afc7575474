// The footer line every page shows: while the current profile holds
// changes the mouse does not have, it says they are kept on this computer
// only and offers Apply beside it (the same write as the key page's write
// button); with nothing pending and a mouse ready it says the mouse holds
// the settings, unless the last read could not read some of them: then it
// names what it could not read. Nothing without a mouse. The store's problem line
// (StoreNotice) takes the footer's place while there is one.
#pragma once
#include "ui/MDialog.h"
#include <functional>
#include <string>

namespace tq {

inline constexpr int kTextFooterUnsent = 836;
inline constexpr int kTextFooterOnMouse = 837;

class ApplyFooter {
public:
    ApplyFooter(Tessel::MDialog& window, std::function<void()> apply);

    void Build();
    void Layout(int right, int bottom);
    void ApplyLanguage();
    // pending: the current profile's changes are not all on the mouse.
    // readGaps: what the last read could not read (ReadGapText), or empty.
    void Show(bool pending, bool deviceReady, bool storeProblem, std::u16string readGaps = {});
    // The page shown has an Apply of its own (the key page's write button):
    // the footer's stays hidden, so the window shows one.
    void SetPageHasApply(bool hasApply);
    // The Apply button's click; true when id is the button.
    bool OnNotify(int id, int code);

private:
    Tessel::MDialog& window_;
    std::function<void()> apply_;
    bool pending_ = false;
    bool deviceReady_ = false;
    bool storeProblem_ = false;
    std::u16string readGaps_;
    bool pageHasApply_ = false;
};

} // namespace tq
