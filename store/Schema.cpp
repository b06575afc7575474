#include "store/Schema.h"

namespace tq {

const std::vector<std::string>& SchemaStatements() {
    // The tab runs are kept as they are: they are part of the schema text of
    // files already in use.
    // clang-format off
    static const std::vector<std::string> statements = {
        "CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  profile INTEGER, key TEXT, value TEXT)",
        "CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  name TEXT, status INTEGER, app TEXT, type INTEGER)",
        "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)",
        "CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\tprofile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, \t\t\t\t\t\t\t\tmacro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT)",
        "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)",
        "CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_desc TEXT, param TEXT, type INTEGER)",
        "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)",
        "CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   name TEXT, play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)",
        "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)",
        "CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER)",
        "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)",
        "CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t\t\t  profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, \t\t\t\t\t\t\t\t\t\tdirection INTEGER, colorful INTEGER, colorindex INTEGER, \t\t\t\t\t\t\t\t\t\tcolor_value INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)",
        "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)",
        "CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
        "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)",
    };
    // clang-format on
    return statements;
}

const std::vector<std::string>& MacroTableUpgrades() {
    // Run on every open: files made before these existed take them too.
    static const std::vector<std::string> statements = {
        // The steps of one macro without a scan of every macro's steps.
        "CREATE INDEX IF NOT EXISTS macrorecordmacroindex ON t_macrorecord(macro_id, record_index)",
        // Which macro sits at each position of the image the mouse was last
        // sent: button codes read back name macros by that position.
        "CREATE TABLE IF NOT EXISTS t_macro_image(slot INTEGER PRIMARY KEY, macro_id INTEGER)",
    };
    return statements;
}

const std::vector<std::string>& SchemaTables() {
    static const std::vector<std::string> tables = {
        "t_configdata", "t_profile_data", "t_key_macro_data", "t_key_otherdata",
        "t_macro_data", "t_macrorecord",  "t_light_data",     "t_key_light_data",
    };
    return tables;
}

const std::vector<std::string>& ClearStatements() {
    // clang-format off
    static const std::vector<std::string> statements = {
        "DELETE FROM t_configdata",       "DELETE FROM t_profile_data",
        "DELETE FROM t_key_macro_data",   "DELETE FROM t_key_otherdata",
        "DELETE FROM t_macro_data",       "DELETE FROM t_macrorecord",
        "DELETE FROM t_light_data",       "DELETE FROM t_key_light_data",
        "DELETE FROM t_customlight_data", "DELETE FROM t_customrgb_data",
        "DELETE FROM t_musiclayer_data",  "DELETE FROM t_macro_image",
        "DELETE FROM sqlite_sequence",
    };
    // clang-format on
    return statements;
}

} // namespace tq
