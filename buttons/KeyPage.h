// The key page of the main window: for the current profile, the function of
// each physical button in a selector and on the mouse picture; simple
// functions are chosen in the selector, keys, macros, multimedia, shortcuts
// and emoji in the assignment dialog. Every choice is stored at once; the
// write button sends the key tables to the mouse. The page also reads from
// the mouse, restores the profile's defaults, and imports and exports
// profile files.
#pragma once

#include "ui/NotifyRoutes.h"
#include "ui/Page.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tq {

class DataStore;

class KeyPage final : public Page {
public:
    KeyPage(PageHost& host, DataStore& store);

    void Build(Tessel::MControl& container) override;
    void Layout(int right, int bottom, float scale) override;
    bool OnNotify(int id, int code, intptr_t param) override;
    void ApplyLanguage() override;
    // Fill selectors, then ShowBindings and the response time.
    void Refresh() override;

    // Every selector gets the function list and its default item.
    void FillSelectors();
    // Selectors and callouts show the stored bindings of the current profile.
    void ShowBindings();
    // Called after restore defaults changed the profile's settings (the
    // performance page shows them).
    void SetDefaultsRestoredHandler(std::function<void()> handler);

    // key_code of the selector last changed; 0 after restore defaults.
    [[nodiscard]] int32_t SelectedKey() const { return selectedKey_; }

private:
    void BuildSelectors(Tessel::MControl& container);
    void BuildButtons(Tessel::MControl& container);
    void BuildCallouts(Tessel::MControl& container);
    void SelectDefaults();
    void RouteControls();
    // position: the item chosen in the selector.
    void OnSelectorChanged(int selector, int32_t keyCode, int position);
    void OpenDialog(int32_t keyCode, int32_t category);
    void RestoreDefaults();
    void ImportFile();
    void ExportFile();
    std::u16string SuggestedFileName() const;
    void OnResponseTime(int code);

    PageHost& host_;
    DataStore& store_;
    NotifyRoutes routes_;
    int32_t selectedKey_ = 0;
    std::function<void()> defaultsRestored_;
};

} // namespace tq
