// The profile choice over the pages: its caption and the combo box of the
// five profiles, each titled by the language text its stored name numbers.
// The window owns the current profile; the bar shows the list the worker
// refreshed and says which profile the user chose.
#pragma once

#include "store/DataStore.h"
#include "ui/MDialog.h"

#include <cstdint>
#include <optional>

namespace tq {

class ProfileBar {
public:
    ProfileBar(Tessel::MDialog& window, DataStore& store) : window_(window), store_(store) {}

    void Build();
    void Layout(int right);
    // The refreshed list, with the current profile chosen.
    void Fill(const ProfileChoices& choices);
    // The items' titles again, from the current language file.
    void ApplyLanguage();
    // Chooses profile as the user would; false when the combo box takes no
    // choice now (disabled) or does not list it.
    [[nodiscard]] bool Choose(int32_t profile);
    // The profile the combo box shows now; none before it was filled.
    [[nodiscard]] std::optional<int32_t> Chosen() const;
    // Makes the chosen profile the store's active one. When the store
    // refuses, it keeps the old one active, and so does the combo box.
    [[nodiscard]] bool StoreChosen(int32_t profile);

private:
    Tessel::MDialog& window_;
    DataStore& store_;
};

} // namespace tq
