/*
 * Finds entries of the constant button tables by one of their members, through a shared linear
 * search. The returned pointers refer to the tables themselves and stay valid for the whole run.
 */
#include "mouse/ButtonFunction.h"

#include <algorithm>

namespace tq {

namespace {

template <typename Table, typename Key>
auto FindIn(const Table& table, Key Table::value_type::*field, Key key) {
    // The member pointer is the projection: find compares that member with key.
    const auto it = std::ranges::find(table, key, field);
    return it == table.end() ? nullptr : &*it;
}

} // namespace

const PhysicalButton* FindPhysicalButton(int32_t keyCode) {
    return FindIn(kPhysicalButtons, &PhysicalButton::keyCode, keyCode);
}

const FixedFunction* FindFixedFunction(int32_t type) {
    return FindIn(kFixedFunctions, &FixedFunction::type, type);
}

const MultimediaFunction* FindMultimediaFunction(int32_t value) {
    return FindIn(kMultimediaFunctions, &MultimediaFunction::value, value);
}

const SystemShortcut* FindSystemShortcut(int32_t value) {
    return FindIn(kSystemShortcuts, &SystemShortcut::value, value);
}

} // namespace tq
