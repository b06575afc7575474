/*
 * Fills an AssignmentLanguage with two callbacks that ask the i18n functions at each call, storing
 * no text here.
 */
#include "mouse/CurrentLanguage.h"

#include "i18n/Language.h"
#include "i18n/LocalizeName.h"

namespace tq {

AssignmentLanguage CurrentAssignmentLanguage() {
    AssignmentLanguage language;
    language.lookUpText = [](int32_t identifier) { return LookUpText(identifier); };
    language.localizeName = [](std::u16string_view name) { return LocalizeName(name); };
    return language;
}

} // namespace tq
