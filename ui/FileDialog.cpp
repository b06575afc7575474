#include "ui/FileDialog.h"

#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/QtText.h"
#include <QFileDialog>
#include <mutex>
#include <optional>

namespace Tessel {
namespace {

std::mutex g_answerMutex;
std::optional<std::u16string> g_nextAnswer;

std::optional<std::u16string> TakeAnswer() {
    std::lock_guard lock(g_answerMutex);
    std::optional<std::u16string> answer = std::move(g_nextAnswer);
    g_nextAnswer.reset();
    return answer;
}

QWidget* OwnerWidget(MWindow* owner) {
    return owner != nullptr ? owner->Widget() : nullptr;
}

} // namespace

void ClearNextFileDialogAnswer() {
    std::lock_guard lock(g_answerMutex);
    g_nextAnswer.reset();
}

void SetNextFileDialogAnswer(std::u16string_view path) {
    std::lock_guard lock(g_answerMutex);
    g_nextAnswer = std::u16string(path);
}

std::u16string GetOpenFileName(MWindow* owner, std::u16string_view title,
                               std::u16string_view folder, std::u16string_view filter) {
    if (auto answer = TakeAnswer())
        return *answer;
    const ModalLoopScope counted;
    return detail::FromQString(
        QFileDialog::getOpenFileName(OwnerWidget(owner), detail::ToQString(title),
                                     detail::ToQString(folder), detail::ToQString(filter)));
}

std::u16string GetSaveFileName(MWindow* owner, std::u16string_view title,
                               std::u16string_view suggestedPath, std::u16string_view filter) {
    if (auto answer = TakeAnswer())
        return *answer;
    const ModalLoopScope counted;
    return detail::FromQString(
        QFileDialog::getSaveFileName(OwnerWidget(owner), detail::ToQString(title),
                                     detail::ToQString(suggestedPath), detail::ToQString(filter)));
}

std::u16string GetFolderName(MWindow* owner, std::u16string_view title,
                             std::u16string_view folder) {
    if (auto answer = TakeAnswer())
        return *answer;
    const ModalLoopScope counted;
    return detail::FromQString(QFileDialog::getExistingDirectory(
        OwnerWidget(owner), detail::ToQString(title), detail::ToQString(folder)));
}

} // namespace Tessel
