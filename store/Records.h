// The in-memory rows of the store's tables. Field names are the column names;
// what the codes mean belongs to the button and macro models, the store keeps
// them unchanged. A new record has every integer 0 and every text empty.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

// One row of t_profile_data.
struct ProfileRecord {
    int32_t profile = 0; // 1 to 5, assigned by SQLite
    std::u16string name; // number of a language text, in decimal ("800")
    int32_t status = 0;  // 1 = the active profile
    std::u16string app;  // always empty
    int32_t type = 0;    // always 0
};

// One button assignment, a row of t_key_macro_data. At most one row exists per
// (profile, fn_layer, key_code); a button without a row has its default.
struct ButtonBinding {
    int32_t key_id = 0;
    int32_t profile = 0;
    int32_t fn_layer = 0; // always 0 in this program
    int32_t key_code = 0; // button number
    int32_t layout_value = 0;
    std::u16string layout_desc;
    int32_t macro_type = 0; // function type code
    int32_t macro_value = 0;
    int32_t macro_value2 = 0;
    int32_t macro_value3 = 0;
    std::u16string macro_desc; // text shown for the assignment
};

// One macro, a row of t_macro_data. Macros are global, not per profile.
struct MacroDefinition {
    int32_t macro_id = 0;
    std::u16string name;
    int32_t play_type = 0;
    int32_t play_times = 0;
    int32_t delay_type = 0;
    int32_t delay_time = 0;
};

// A macro as the listings show it: its row and how many steps it holds.
struct MacroSummary {
    MacroDefinition macro;
    int steps = 0;
};

// One recorded macro step, a row of t_macrorecord. The table holds desc
// between record_index and value; in memory the text comes last.
struct MacroEvent {
    int32_t record_id = 0;
    int32_t macro_id = 0;
    int32_t type = 0;
    int32_t record_index = 0; // steps read back in ascending order of this
    int32_t value = 0;
    // Not a delay: the step's time stamp (the column keeps its old name),
    // which steps inserted together share; a pause's length is its value.
    int32_t delay_time = 0;
    std::u16string desc;
};

// One light mode of one profile, a row of t_light_data.
struct LightSetting {
    int32_t light_id = 0;
    int32_t profile = 0;
    std::u16string name;
    int32_t mode = 0;
    int32_t brightness = 0;
    int32_t speed = 0;
    int32_t direction = 0;
    int32_t colorful = 0;
    int32_t colorindex = 0;
    int32_t color_value = 0;
    int32_t config_func = 0;
    int32_t reserved = 0;
    int32_t status = 0; // 1 = the profile's active light mode
};

} // namespace tq
