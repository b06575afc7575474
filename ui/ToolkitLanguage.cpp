// Qt's own translations (Debian's qt6-translations-l10n) for the dialogs the
// toolkit shows as Qt draws them (the colour dialog and the file dialogs),
// and the CJK face of the language.
#include "ui/Manager.h"

#include "ui/detail/QtText.h"
#include "ui/detail/Theme.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace Tessel {

namespace {

struct ToolkitTranslation {
    QString locale;
    std::unique_ptr<QTranslator> translator; // installed while set
};

ToolkitTranslation& Current() {
    static ToolkitTranslation current;
    return current;
}

} // namespace

bool Manager::SetToolkitLanguage(std::u16string_view localeName) {
    ToolkitTranslation& current = Current();
    const QString locale = detail::ToQString(localeName);
    detail::SetCjkLanguage(locale);
    // Every language change re-titles the window; the file is read once.
    if (locale == current.locale)
        return current.translator != nullptr;
    if (current.translator != nullptr) {
        QCoreApplication::removeTranslator(current.translator.get());
        current.translator.reset();
    }
    current.locale = locale;
    if (locale.isEmpty() || QCoreApplication::instance() == nullptr)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    current.translator = std::move(translator);
    return true;
}

} // namespace Tessel
