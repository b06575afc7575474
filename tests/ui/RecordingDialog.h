// A dialog that records the notifications its controls report and the
// private window messages posted to it (message, wParam, lParam).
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
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override {
        posted.push_back({static_cast<int>(message), static_cast<int>(wParam), lParam});
        return 0;
    }
    void OnDuplicateControl(int id) override { duplicates.push_back(id); }
    std::vector<Note> notes;
    std::vector<Note> posted;
    std::vector<int> duplicates; // identifiers CreateControl refused as taken
};

} // namespace Tessel::test
