/*
 * Creates the home page's controls inside the container it is given and finds them again by
 * identifier whenever it places, words or shows them; a control that is not found is skipped.
 * ShowConnection keeps the two facts that decide the wording and then runs ApplyLanguage, so a
 * later change of language picks the same message again without a new display row.
 */
#include "app/HomePage.h"

#include "app/ControlIds.h"
#include "i18n/Language.h"
#include "ui/MDialog.h"
#include "ui/TextControls.h"

namespace tq {

using namespace Tessel;

namespace {

constexpr uint32_t kInfoColor = 0xFFB8D3EF;
constexpr int kTextNoMouse = 57;

} // namespace

void HomePage::Build(MControl& home) {
    MDialog& dialog = host_.Dialog();
    if (auto* mouse = dialog.Create<MPicture>(kMousePicture, {}, {}, &home))
        mouse->SetImage(u"device\\img_mouse.png");
    if (auto* area = dialog.Create<MPicture>(kNoDevicePicture, {}, {}, &home))
        area->SetImage(u"img_area3.png");
    for (int id : {kNoDeviceText, kInfoText})
        if (auto* text = dialog.Create<MText>(id, {}, {}, &home)) {
            text->SetFontWidth(20);
            text->SetFontName(u"Open Sans Semibold");
            text->SetAlignment(kAlignCenter);
            text->SetTextColor(kInfoColor);
            text->SetMultiLine(true);
        }
}

void HomePage::Layout(int right, int bottom, float) {
    MDialog& dialog = host_.Dialog();
    const int width = right;
    const int height = bottom;
    if (auto* mouse = dialog.GetControl<MPicture>(kMousePicture)) {
        // The picture keeps its own size and is centred: an image 400 wide on a page 1000 wide
        // runs from x = 300 to 700.
        const MSize size = mouse->GetImageSize();
        const int x = (width - size.width) / 2;
        const int y = (height - size.height) / 2;
        mouse->SetRect({x, y, x + size.width, y + size.height});
    }
    const int cx = width / 2;
    const int cy = height / 2;
    const int column = (width - 300) / 2;
    // Picture and text share one rectangle, 300 by 60, whose lower edge lies 40 above the middle
    // of the page.
    for (int id : {kNoDevicePicture, kNoDeviceText})
        if (MControl* control = dialog.GetControl(id))
            control->SetRect({cx - 150, cy - 100, cx + 150, cy - 40});
    if (MControl* info = dialog.GetControl(kInfoText))
        info->SetRect({column, bottom - 140, column + 320, bottom - 80});
}

// The no-device text stands for three rows of the display; each gets a
// wording that is true beside its connection state.
void HomePage::ApplyLanguage() {
    int textId = kTextNoMouse;
    // A mouse that could not be opened takes precedence over whatever the status text says.
    if (mouseNotOpened_)
        textId = kTextMouseNotOpened;
    else if (statusText_ == kTextReceiverNotLinked)
        textId = kTextReceiverWithoutMouse;
    else if (statusText_ == kTextBluetooth)
        textId = kTextOverBluetooth;
    if (auto* text = host_.Dialog().GetControl<MText>(kNoDeviceText))
        text->SetTitle(LookUpText(textId));
}

void HomePage::ShowConnection(const ConnectionDisplay& row, bool mouseNotOpened) {
    // Both members are set before ApplyLanguage, which reads them to choose the text.
    mouseNotOpened_ = mouseNotOpened;
    statusText_ = row.statusText;
    ApplyLanguage();
    MDialog& dialog = host_.Dialog();
    for (int id : {kNoDevicePicture, kNoDeviceText})
        if (MControl* control = dialog.GetControl(id))
            control->SetVisible(row.noDeviceShown);
}

} // namespace tq
