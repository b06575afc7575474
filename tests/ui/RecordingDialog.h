// A dialog that records the notifications its controls report.
#pragma once
#include "ui/MDialog.h"
#include <cstdint>
#include <vector>

namespace Tessel::test {

struct Note {
    int id;
    int code;
    intptr_t param;
    bool operator==(const Note&) const = default;
};

class RecordingDialog : public MDialog {
public:
    intptr_t OnMessage(int id, int code, intptr_t param) override {
        notes.push_back({id, code, param});
        return 0;
    }
    void OnDuplicateControl(int id) override { duplicates.push_back(id); }
    std::vector<Note> notes;
    std::vector<int> duplicates; // identifiers CreateControl refused as taken
};

} // namespace Tessel::test
