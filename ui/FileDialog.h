// The desktop's file dialogs. Filters are "Description (*.xml)" texts.
#pragma once
#include <string>
#include <string_view>

namespace Tessel {

class MWindow;

// The chosen file; empty when the user cancels.
std::u16string GetOpenFileName(MWindow* owner, std::u16string_view title,
                               std::u16string_view folder, std::u16string_view filter);
std::u16string GetSaveFileName(MWindow* owner, std::u16string_view title,
                               std::u16string_view suggestedPath, std::u16string_view filter);
// The chosen folder; empty when the user cancels.
std::u16string GetFolderName(MWindow* owner, std::u16string_view title, std::u16string_view folder);

// Tests: the next file dialog of any kind returns this path (empty text
// stands for a cancel) without showing anything.
void SetNextFileDialogAnswer(std::u16string_view path);
void ClearNextFileDialogAnswer();

} // namespace Tessel
