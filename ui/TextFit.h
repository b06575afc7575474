// A debug aid for tests: while recording is on, every text a control draws
// cut short (elided with "…", or a wrapped text too tall even at its
// smallest size) is remembered, so a test can fail when a caption in some
// language does not fit its control.
#pragma once
#include <string>
#include <vector>

namespace Tessel {

struct CutText {
    std::u16string window; // the title its dialog was created with
    int control = 0;
    std::u16string kind; // the control's class name
    std::u16string text; // the whole text
    bool operator==(const CutText&) const = default;
};

void SetCutTextRecording(bool on);
bool IsCutTextRecording();
// The texts cut since the last clear, each once, in the order seen.
std::vector<CutText> CutTexts();
void ClearCutTexts();

} // namespace Tessel
