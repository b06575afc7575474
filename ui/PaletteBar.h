// A row of colour swatches to choose a colour from, the last of which may
// open the desktop's colour chooser for a colour of one's own. Colours are
// colour numbers with red in the low byte (as the DPI levels keep them).
//
// Choosing reports 2 with the chosen colour number as the parameter; a
// cancelled custom choice reports nothing. From the keyboard the arrows,
// Home and End move among the swatches, Return or Space chooses, and Escape
// reports kNotifyPaletteClosed so that its owner can close it.
#pragma once
#include "ui/MControl.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tessel {

// Escape on the palette: its owner closes it.
inline constexpr int kNotifyPaletteClosed = 42;

class PaletteBar : public MControl {
public:
    static constexpr std::u16string_view kClassName = u"PaletteBar";
    PaletteBar(MDialog& dialog, int id);

    void SetColors(std::vector<uint32_t> colorNumbers);
    const std::vector<uint32_t>& GetColors() const { return colors_; }
    // Adds the custom swatch after the preset colours.
    void SetCustomSwatch(bool shown);
    // The colour drawn as chosen (the one being edited).
    void SetSelectedColor(uint32_t colorNumber);
    uint32_t GetSelectedColor() const { return selected_; }
    int SwatchCount() const;
    // What a screen reader calls each swatch, in order (the custom one last).
    void SetSwatchNames(std::vector<std::u16string> names);
    // The swatch the keyboard is on: the chosen colour's when it is shown.
    int CurrentSwatch() const { return current_; }
    // The swatch under a point of the control; -1 for none.
    int SwatchAt(MPoint point) const;

    // Acts as the user choosing swatch index; the custom swatch opens the
    // colour chooser, starting at the selected colour.
    void Choose(int index);
    // Tests: the colour the next custom choice returns without showing the
    // chooser (nullopt: the user cancels).
    static void SetNextCustomAnswer(std::optional<uint32_t> colorNumber);

    void Paint(detail::Canvas& canvas) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    bool OnKey(const KeyPress& key) override;
    AccessRole AccessibleRole() const override { return AccessRole::kList; }
    std::u16string AccessibleValue() const override;
    int AccessibleItemCount() const override { return SwatchCount(); }
    AccessibleItem AccessibleItemAt(int index) const override;
    MRect FocusRingRect() const override { return SwatchRect(current_); }

private:
    std::optional<uint32_t> AskCustomColor();
    MRect SwatchRect(int index) const;

    std::vector<uint32_t> colors_;
    bool custom_ = false;
    uint32_t selected_ = 0;
    int current_ = 0;
    std::vector<std::u16string> names_;
};

} // namespace Tessel
