// The assignment texts in the application's current language: texts from
// the current language file and the rewrite of generated macro names.
#pragma once

#include "mouse/AssignmentText.h"

namespace tq {

[[nodiscard]] AssignmentLanguage CurrentAssignmentLanguage();

} // namespace tq
