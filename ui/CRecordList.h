// The event list of the macro page: one record per macro step, with its
// text, step type, value and time stamp (records inserted together share a
// time stamp). Choosing a record reports code 2 with its position; a context
// request reports 9. The list holds the records and its view draws only the
// rows in view, so a macro of thousands of steps shows as fast as a short
// one; it scrolls by pixels.
#pragma once
#include "ui/MControl.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

struct RecordItem {
    std::u16string text;
    int32_t type = 0;
    int32_t value = 0;
    int32_t timestamp = 0;
    bool operator==(const RecordItem&) const = default;
};

class CRecordList : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"CRecordList";
    CRecordList(MDialog& dialog, int id);
    ~CRecordList() override;

    // index -1 (or past the end) appends; returns the record's position.
    int InsertString(int index, std::u16string_view text, int32_t type, int32_t value,
                     int32_t timestamp);
    void ResetContent();
    // All records at once, the selection cleared.
    void SetRecords(std::vector<RecordItem> items);
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    const std::vector<RecordItem>& GetRecordItems() const { return items_; }
    bool GetRecordInfo(int position, RecordItem& item) const;
    // -1 when nothing is selected.
    int GetCurSel() const;
    // No notification; -1 clears. The record is scrolled into view.
    bool SetCurSel(int position);
    void EnsureVisible(int position);

    // What screen readers call the list.
    void SetAccessibleName(std::u16string_view name);
    // What a screen reader says for a record after its number, given the
    // record and the time column (the pauses before it, in ms); the record's
    // text where none is set or it gives nothing.
    using RecordSpeech = std::function<std::u16string(const RecordItem& item, int64_t elapsedMs)>;
    void SetRecordSpeech(RecordSpeech speech);
    // Acts as the user choosing the record.
    void Choose(int position);
    MPoint LastContextPoint() const { return contextPoint_; }

    void OnAttached() override;
    void OnGeometryChanged() override;
    void Paint(detail::Canvas& canvas) override;

private:
    class Rows;
    void Changed();
    std::vector<RecordItem> items_;
    std::u16string accessibleName_;
    RecordSpeech speech_;
    std::unique_ptr<Rows> rows_;
    MPoint contextPoint_;
};

} // namespace Tessel
