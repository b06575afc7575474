// What the window says when one of the write-everything tasks (apply, or
// restore defaults) has ended: the usual box when the mouse took every
// setting and the store kept every change, otherwise what went missing
// (settings unanswered, macros left out of the mouse's memory, buttons sent
// as their default function, fields the mouse holds otherwise than sent)
// and the store's problem.
#pragma once

#include "device/DeviceCommands.h"
#include "settings/UnsentChanges.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tq {

// Texts of our own.
inline constexpr int kTextWriteIncomplete = 701;
inline constexpr int kTextDefaultsIncomplete = 702;
inline constexpr int kTextMacrosLeftOut = 703;
inline constexpr int kTextButtonsDefaulted = 704;
inline constexpr int kTextWritesUnchecked = 900;
inline constexpr int kTextMouseValuesKept = 901;

struct WriteOutcome {
    std::u16string title;
    std::u16string message;
    bool complete = false; // the usual box: nothing went missing
};

// kind: kWriteDoneApply or kWriteDoneDefaults. storeProblem: the store's
// problem after the task (StoreProblemText), empty when it kept everything.
[[nodiscard]] WriteOutcome DescribeWriteOutcome(int32_t kind, const DeviceResult& outcome,
                                                std::u16string_view storeProblem);

// What the marker of changes not yet written says after a write: what the
// mouse answered is on it, except the fields it holds otherwise that the
// store could not take as the mouse holds them; after a write it did not
// answer whole, the profile written is marked not on it; what no
// write can send (a macro without room, a function no button code carries)
// the outcome's box explains instead. profile: the profile written, none
// for every profile (the factory reset). imageSent: the write carried the
// macro image (the apply does, the restore of defaults does not).
void MarkWhatTheMouseLacks(UnsentChanges& unsent, const DeviceResult& outcome,
                           std::optional<int32_t> profile, bool imageSent = true);

} // namespace tq
