// The desktop's file dialogs. Filters are "Description (*.xml)" texts, the
// description in the user's language. A dialog opens in the folder given,
// else in the folder a file dialog of this run last chose, at first the
// user's Documents folder.
#pragma once
#include <string>
#include <string_view>

namespace Tessel {

class MWindow;

// The chosen file; empty when the user cancels.
std::u16string GetOpenFileName(MWindow* owner, std::u16string_view title,
                               std::u16string_view folder, std::u16string_view filter);
// suggestedPath: a name alone is suggested in the folder last chosen. A
// chosen name without a suffix gets the filter's ("prof1" becomes
// "prof1.xml"), and replacing a file is confirmed first.
std::u16string GetSaveFileName(MWindow* owner, std::u16string_view title,
                               std::u16string_view suggestedPath, std::u16string_view filter);
// The chosen folder; empty when the user cancels.
std::u16string GetFolderName(MWindow* owner, std::u16string_view title, std::u16string_view folder);

// Tests: the next file dialog of any kind returns this path (empty text
// stands for a cancel) without showing anything; a save dialog adds the
// suffix as it does for a typed name.
void SetNextFileDialogAnswer(std::u16string_view path);
void ClearNextFileDialogAnswer();

} // namespace Tessel
