// The macro page (tab 4): the macro list with new, copy, delete, rename,
// import and export; the event list of the selected macro with its insert
// and move menus and the step editor; the recorder with its delay and play
// settings; and how much of the mouse's macro memory the stored macros take.
// Every change is written to the store at once; the mouse gets the macros
// with the next apply.
//
// User-interface thread only. The page is the window's input sink while it
// records and while the value field captures a key.
#pragma once

#include "mouse/MacroRecorder.h"
#include "mouse/StoredMacros.h"
#include "platform/RawInput.h"
#include "store/DataStore.h"
#include "store/Records.h"
#include "ui/NotifyRoutes.h"
#include "ui/Page.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessel {
class CIconButton;
class CRecordList;
class MComboBox;
class MControl;
class MEdit;
class MText;
class MacroList;
class WindowKeyBlock;
} // namespace Tessel

namespace tq {

class Clock;
class DataStore;

// The stored macros measured against the mouse's macro memory, by the image
// the upload would send.
struct MacroMemory {
    size_t bytes = 0;  // of kMacroImageSize
    size_t macros = 0; // in the image, of kMacroImageSlots
    std::vector<int32_t> leftOut;
};

class MacroPage final : public Page, public RawInputSink {
public:
    MacroPage(PageHost& host, DataStore& store, Clock& clock);
    ~MacroPage() override;

    void Build(Tessel::MControl& container) override;
    void Layout(int right, int bottom, float scale) override;
    bool OnNotify(int id, int code, intptr_t param) override;
    void ApplyLanguage() override;
    void Refresh() override { RefreshMacroList(); }
    bool OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                         intptr_t& result) override;
    void OnInput(const InputEvent& event) override;

    // The worker's refreshes.
    void RefreshMacroList();
    void HideEditing();

    void ShowMacro(int32_t macro_id);
    // Writes the shown macro's steps, each press with its release, and shows
    // them with the step at select chosen (-1: none). A refused write says
    // so and shows the steps stored. False when nothing was saved.
    bool SaveSteps(int select = -1);
    void SaveSettings();
    // The steps of the shown macro, as stored.
    [[nodiscard]] const std::vector<MacroEvent>& Steps() const { return events_; }
    void ToggleRecording();
    [[nodiscard]] bool IsRecording() const { return recorder_.IsRecording(); }
    // False when nothing was exported (no macro selected, no folder chosen).
    bool ExportSelectedMacro();
    // False when the dialog was cancelled or the file does not exist.
    bool ImportMacro();
    [[nodiscard]] const MacroMemory& Memory() const { return memory_; }

private:
    enum class Purpose { None, Recording, KeyCapture };

    // What each control's notifications do (NotifyRoutes).
    void RouteLists();
    void RouteButtons();
    void ChooseSetting(int edit, bool takesNumber);

    // Macro list.
    void NewMacro();
    void CopyMacro();
    void DeleteMacro();
    void RenameMacro(int position);
    void OpenMacroMenu();
    [[nodiscard]] int32_t SelectedMacro() const;
    [[nodiscard]] bool ListIsFull(int titleText);

    // Event list and its menus.
    void OpenEventMenu();
    void OpenInsertMenu();
    void MoveStep(int item);
    void InsertSteps(int item);
    void DeleteStep();

    // The event list shows the model; the step at select is chosen.
    void ShowSteps(int select);
    void LoadSteps(int32_t macro_id);
    void ShowRecordAvailability();
    [[nodiscard]] MacroEvent* SelectedStep();
    void RewritePair(const MacroEvent& first, const MacroEvent& second);

    // Step editor and move editor.
    void ShowStepEditor();
    void ShowEditors(bool step, bool move);
    // position: the item chosen in the list.
    void ChooseKind(int position);
    void BeginKeyCapture();
    void EndValueEdit();
    void ChooseMouseButton(int position);
    void EditMove();

    // Settings and recording.
    void EditFixedDelay();
    void EditRepeatCount();
    void StartRecording();
    void StopRecording();
    void EnableForRecording(bool enabled);
    void Record(const InputEvent& event);
    void Capture(const InputEvent& event);
    void SetCaptured(int32_t code, const std::u16string& name);
    [[nodiscard]] bool PointerOnRecordButton() const;
    [[nodiscard]] bool PointerOn(const Tessel::MControl& control) const;

    // shownMacroWritten: the last write to the store was this page's, of
    // the shown macro (its steps are events_).
    void UpdateMemory(bool shownMacroWritten = false);
    void ShowMessage(int text, int title);
    [[nodiscard]] bool IsChecked(int id) const;
    void SetEnabled(int id, bool enabled);
    void SetVisible(int id, bool visible);
    [[nodiscard]] std::u16string EditText(int id) const;
    bool LimitEdit(int id, int32_t low, int32_t high, int32_t& value);
    void SetEditText(int id, std::u16string_view text);

    PageHost& host_;
    DataStore& store_;
    Clock& clock_;
    MacroRecorder recorder_;
    // The macro whose steps the event list shows, and those steps: the list
    // only draws them; every edit changes these and is then saved.
    int32_t shownMacro_ = 0;
    std::vector<MacroEvent> events_;
    // The shown macro's steps as the store holds them: a save writes only
    // what events_ changed of them.
    std::vector<MacroEvent> storedEvents_;
    Purpose purpose_ = Purpose::None;
    int32_t capturedCode_ = 0;
    std::u16string capturedName_;
    struct HeldModifier {
        int32_t code = 0;
        std::u16string name;
    };
    HeldModifier pendingModifier_; // pressed after a capture, not yet let go
    MacroMemory memory_;
    // The stored macros the meter measured, and where the store stood then.
    StoredMacros stored_;
    MacroStamp storedStamp_;
    bool storedRead_ = false;
    std::unique_ptr<Tessel::WindowKeyBlock> keyBlock_; // while recording
    // The macro image as last measured: a change of it waits for the next
    // write (empty before the first measure).
    std::vector<uint8_t> image_;

    Tessel::MacroList* macros_ = nullptr;
    Tessel::CRecordList* steps_ = nullptr;
    Tessel::CIconButton* record_ = nullptr;
    NotifyRoutes routes_;
    Tessel::MComboBox* kinds_ = nullptr;
    Tessel::MComboBox* buttons_ = nullptr;
    Tessel::MEdit* value_ = nullptr;
    Tessel::MText* meter_ = nullptr;
    Tessel::MText* inputNote_ = nullptr;
    std::vector<Tessel::MControl*> controls_;
};

} // namespace tq
