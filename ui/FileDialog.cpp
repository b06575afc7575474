/*
 * Runs the open, save and folder dialogs through Qt and returns the chosen path, empty for a
 * cancel. An answer set beforehand is taken first and returned with no dialog shown. Otherwise
 * StartFolder picks where the dialog opens, and Chosen remembers the folder of the result for the
 * next one.
 */
#include "ui/FileDialog.h"

#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/QtText.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <mutex>
#include <optional>

namespace Tessel {
namespace {

// Guards g_nextAnswer only; LastFolder has no lock and relies on staying in one thread.
std::mutex g_answerMutex;
std::optional<std::u16string> g_nextAnswer;

std::optional<std::u16string> TakeAnswer() {
    std::lock_guard lock(g_answerMutex);
    // Moving from an optional leaves it holding a moved-from value, so the reset is what makes the
    // answer serve one dialog only.
    std::optional<std::u16string> answer = std::move(g_nextAnswer);
    g_nextAnswer.reset();
    return answer;
}

QWidget* OwnerWidget(MWindow* owner) {
    return owner != nullptr ? owner->Widget() : nullptr;
}

// The folder the last dialog of this run chose; user-interface thread only.
QString& LastFolder() {
    static QString folder;
    return folder;
}

QString StartFolder(std::u16string_view folder) {
    if (!folder.empty())
        return detail::ToQString(folder);
    // The remembered folder may have been deleted or unmounted since, so it is checked on each
    // use.
    if (!LastFolder().isEmpty() && QDir(LastFolder()).exists())
        return LastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

std::u16string Chosen(const QString& path, bool folder) {
    // A cancel leaves the remembered folder as it was. A chosen file stores its parent folder, a
    // chosen folder stores itself.
    if (!path.isEmpty())
        LastFolder() = folder ? path : QFileInfo(path).absolutePath();
    return detail::FromQString(path);
}

// "xml" of "Profile (*.xml)"; empty when the filter names no suffix.
QString SuffixOf(std::u16string_view filter) {
    // Only the first pattern counts: "Images (*.png *.jpg)" yields "png", and "All (*)" yields an
    // empty text.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    return pattern.match(detail::ToQString(filter)).captured(1);
}

QString WithSuffix(const QString& path, const QString& suffix) {
    // Any suffix already there is kept: with "xml", "prof1" becomes "prof1.xml" but "prof.v2"
    // stays as it is.
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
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
    // An answer holding an empty text still counts as an answer, which is how a cancel is played.
    // LastFolder is not touched on this path.
    if (auto answer = TakeAnswer())
        return *answer;
    // Lives until the return, so it spans the event loop the dialog runs.
    const ModalLoopScope counted;
    return Chosen(QFileDialog::getOpenFileName(OwnerWidget(owner), detail::ToQString(title),
                                               StartFolder(folder), detail::ToQString(filter)),
                  false);
}

std::u16string GetSaveFileName(MWindow* owner, std::u16string_view title,
                               std::u16string_view suggestedPath, std::u16string_view filter) {
    const QString suffix = SuffixOf(filter);
    if (auto answer = TakeAnswer())
        return detail::FromQString(WithSuffix(detail::ToQString(*answer), suffix));
    const ModalLoopScope counted;
    const QFileInfo suggested(detail::ToQString(suggestedPath));
    // A bare name such as "prof1.xml" is not absolute, so the dialog opens in the default start
    // folder and only the name is suggested below.
    QFileDialog dialog(OwnerWidget(owner), detail::ToQString(title),
                       suggested.isAbsolute() ? suggested.absolutePath() : StartFolder({}),
                       detail::ToQString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds it before it asks whether to replace a file.
    dialog.setDefaultSuffix(suffix);
    if (!suggestedPath.empty())
        dialog.selectFile(suggested.fileName());
    // The list is checked too, because constFirst needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // A desktop's own dialog may return the name as typed.
    return Chosen(WithSuffix(dialog.selectedFiles().constFirst(), suffix), false);
}

std::u16string GetFolderName(MWindow* owner, std::u16string_view title,
                             std::u16string_view folder) {
    if (auto answer = TakeAnswer())
        return *answer;
    const ModalLoopScope counted;
    // The true flag makes Chosen remember the picked folder itself and not its parent.
    return Chosen(QFileDialog::getExistingDirectory(OwnerWidget(owner), detail::ToQString(title),
                                                    StartFolder(folder)),
                  true);
}

} // namespace Tessel
