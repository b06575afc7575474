// Telling the user that the settings database cannot be used: which file,
// and why. Without this a broken store only showed as settings that did not
// stick while the window said every change was saved.
#pragma once

#include "store/DataStore.h"
#include "ui/MDialog.h"

#include <string>

namespace tq {

inline constexpr int kTextStoreProblem = 710;
inline constexpr int kTextStoreCannotOpen = 711;
inline constexpr int kTextStoreNotADatabase = 712;
inline constexpr int kTextStorePartialSchema = 713;
inline constexpr int kTextStoreReadOnly = 714;
inline constexpr int kTextStoreWriteFailed = 715;

// The lines that say so (the problem, the file, the reason with SQLite's
// own words); empty when the store works.
[[nodiscard]] std::u16string StoreProblemText(const StoreStatus& status);

// The notice's control (kStoreNotice), hidden until a problem shows.
void BuildStoreNotice(Tessel::MDialog& window);
// Across the footer, left of its button.
void PlaceStoreNotice(Tessel::MDialog& window, int right, int bottom);
// Shows the store's problem in place of the footer's saved note, or the note again
// once there is none. Call after the store was opened or written.
void UpdateStoreNotice(Tessel::MDialog& window, const DataStore& store);

} // namespace tq
