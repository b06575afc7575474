// The statements that create the store's tables and indexes, in the order
// they run. The tab runs inside them are part of the schema text SQLite keeps.
#pragma once

#include <string>
#include <vector>

namespace tq {

// The 15 statements; the list is built once per process.
const std::vector<std::string>& SchemaStatements();

// Statements every open runs after the schema: the macro step index and the
// table of the image positions, which files made earlier lack.
const std::vector<std::string>& MacroTableUpgrades();

// The eight tables the statements create, in creation order.
const std::vector<std::string>& SchemaTables();

// The tables ClearAll empties, in order; t_customlight_data,
// t_customrgb_data and t_musiclayer_data are never created by this program
// and their deletes fail quietly.
const std::vector<std::string>& ClearStatements();

} // namespace tq
