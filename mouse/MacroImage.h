// The macro image the mouse keeps: an offset table of 32 entries followed by
// 4-byte records (delay low, delay high, kind, value), 4224 bytes at most.
// It is uploaded in 56-byte chunks (command 0x0D) and committed with 0x10.
#pragma once

#include "store/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tq {

inline constexpr size_t kMacroImageSize = 4224;
inline constexpr size_t kMacroImageSlots = 32;
inline constexpr size_t kMacroTableSize = 64; // two bytes per slot
inline constexpr size_t kMacroChunkSize = 56;
// The 4-byte records the image holds after its offset table.
inline constexpr size_t kMacroImageRecords = (kMacroImageSize - kMacroTableSize) / 4;
inline constexpr int64_t kMaxRecordDelayMs = 65535; // a record's 16-bit delay
inline constexpr int64_t kActionWaitMs = 10;        // between two actions with no pause

// One macro in store order with its steps sorted by record_index.
struct MacroImageInput {
    int32_t macro_id = 0;
    std::span<const MacroEvent> events;
};

class MacroImage {
public:
    // Builds the image from every macro in the given order (wheel steps as
    // types 6 and 7: UpgradeWheelSteps first for steps of earlier versions). A macro that would
    // not fit whole (the 33rd and later, or records past 4224 bytes) is left
    // out; one of the first 32 keeps its slot, pointing at an empty record,
    // so the slots of later macros still equal their store positions.
    void Build(std::span<const MacroImageInput> macros);

    [[nodiscard]] size_t Length() const { return length_; }
    // The whole 4224-byte buffer; bytes from Length() on are 0.
    [[nodiscard]] std::span<const uint8_t> Bytes() const { return bytes_; }
    [[nodiscard]] size_t ChunkCount() const {
        return (length_ + kMacroChunkSize - 1) / kMacroChunkSize;
    }
    // The identifiers of the macros not in the image, in store order.
    [[nodiscard]] const std::vector<int32_t>& LeftOut() const { return leftOut_; }
    [[nodiscard]] bool IsLeftOut(int32_t macro_id) const;

private:
    void PutOffset(size_t slot, size_t offset);
    void PutRecord(size_t at, uint8_t kind, uint8_t value);
    void OrDelay(size_t at, int64_t delay);
    [[nodiscard]] static int64_t ActionWait(int64_t pauses);
    void AppendMacro(std::span<const MacroEvent> events);
    void AppendSteps(std::span<const MacroEvent> events);

    std::array<uint8_t, kMacroImageSize> bytes_{};
    size_t length_ = kMacroTableSize;
    std::vector<int32_t> leftOut_;
};

// The number of 4-byte records a macro's steps take in the image (pauses
// take none, a press without its release takes the release added for it; a
// macro without actions takes the one empty record).
[[nodiscard]] size_t MacroRecordCount(std::span<const MacroEvent> events);

} // namespace tq
