/*
 * Turns a constant table of script commands into searchable schemas: a command's name, its opcode
 * and the kinds of its operands, some of which depend on a mode number. The first call of
 * commandSchemas builds the list through makeSchemas, which also adds generated modes for one
 * command. After that the list stays unchanged, and the lookups hand out pointers and references
 * into it. A schema is found by name or by opcode, its operand string is split with operandKinds,
 * and where the operands depend on a mode, modeSchema gives the further string, which is split the
 * same way.
 */
#include "tools/script/script_schema.h"

#include <iterator>
#include <sstream>

namespace ScriptTool {
namespace {

// The table is constant data of plain rows: written as strings and vectors
// directly, its hundreds of temporaries took the compiler over a minute
// under the sanitizers. The schemas are made from it once, on first use.
struct ModeRow {
    // Either a plain value, such as 4 or 0xFE15, or a sub-command and its selector joined as
    // sub-command * 1000 + selector: 212050 is selector 50 of sub-command 212. Joined numbers go
    // past 65535, so the field needs more than 16 bits. Selectors have to stay below 1000, as
    // selector 1000 of 18 would land on 19000, which is selector 0 of 19. Rows without a submode
    // entry, such as set_map_param, use numbers like 4001 as plain values.
    int mode;
    // A word list in the form operandKinds splits. An empty string is a mode that is listed but
    // has no further operands, such as mode 7 of bgm. The word submode stands for a list that
    // hangs on a second number: mode 49 of field_ctrl has it, and the lists themselves are under
    // 49000 to 49003.
    const char* operands;
};

// One row of the table, filled by position, so a new member or a changed order has to be followed
// in the rows as well. makeSchemas copies a row member by member, and a new member reaches the
// schemas once it is copied there too.
struct CommandRow {
    // The key of findSchemaByName, matched letter for letter. It has to be unique: a second row of
    // the same name would be built but not found by name, since the search stops at the first.
    // Three names are also spelled out in the code below the table, minigame_cmd in makeSchemas,
    // and nop_25 and temp_flag in findSchemaByOpcode, so renaming one of those rows means a change
    // there too.
    const char* name;
    // One byte, so 0 to 255 are possible; the rows reach 230. Number 25 stands in two rows,
    // temp_flag and nop_25, and findSchemaByOpcode picks between them by the kind of script.
    // Another shared number would need a choice of its own there, or the later row could be
    // reached by name alone.
    std::uint8_t opcode;
    // Passed on to the schema unchanged. The two rows of opcode 25 differ here as well as in their
    // operands, true for temp_flag and false for nop_25, so taking the wrong one changes both. An
    // empty operand list does not imply false: message_wait has no operands and is true, while
    // jump_function has two and is false.
    bool lineWord;
    // The kinds in operand order, separated by spaces, with kind*N for N of them in a row: "u16
    // f32*5" is six operands. In a row with modes, the word mode, mode16 or tail stands in this
    // list too. It need not come first: set_quest has a u16 before it.
    const char* operands;
    // Operand lists picked by number through modeSchema. The numbers need no order, as fade shows
    // by starting with 255, but a repeated number would hide its later entry. An initializer_list
    // just refers to its elements. These live as long as the table because the table is a constant
    // at namespace scope; a row built inside a function and returned would refer to elements that
    // are gone.
    std::initializer_list<ModeRow> modes;
    // The list for a number that modes does not hold. For color_filter, mode 3 gives "u16 str u8"
    // and mode 0 falls back to "f32*4". With an empty string here, an absent number gives the same
    // answer as a listed one without operands. chr_node_override lists no modes, so whatever the
    // number, the answer is its "str".
    const char* otherModes;
};

// The rows are grouped by subject and not sorted by opcode, so a binary search would not work on
// them. Their order matters where two rows share a key, because the first one wins. A new command
// needs an unused name and opcode. The operand strings are not checked while the schemas are
// built, so a slip in one shows when operandKinds splits it or when its kinds are used.
const CommandRow kCommandRows[] = {
    {"end", 0, false, "", {}, ""},
    {"return", 1, false, "", {}, ""},
    {"call", 2, true, "sel str typedlist", {}, ""},
    {"jump", 3, true, "label", {}, ""},
    {"jump_function", 4, false, "sel str", {}, ""},
    {"if", 5, true, "expr label", {}, ""},
    {"switch", 6, true, "expr cases label", {}, ""},
    {"test", 7, true, "mode", {{0, "typed"}, {1, "typed"}, {2, "typed"}, {3, "typed"}}, ""},
    {"set_field_param", 8, true, "u8 expr", {}, ""},
    {"line", 9, true, "", {}, ""},
    {"set_int_var", 10, true, "u8 expr", {}, ""},
    {"set_str_var", 11, true, "u8 sexpr", {}, ""},
    {"add_function_work", 12, true, "u8 u8", {}, ""},
    {"set_func_work", 13, true, "mode", {{0, "u8 expr"}, {1, "u8 sexpr"}}, ""},
    {"get_call_arg", 14, true, "u8 u8 u8", {}, ""},
    {"line_15", 15, true, "", {}, ""},
    {"set_flag", 16, true, "u16", {}, ""},
    {"reset_flag", 17, true, "u16", {}, ""},
    {"toggle_flag", 18, true, "u16", {}, ""},
    {"set_system_bits", 19, true, "u32", {}, ""},
    {"clear_system_bits", 20, true, "u32", {}, ""},
    {"toggle_system_bits", 21, true, "u32", {}, ""},
    {"wait", 22, true, "u16", {}, ""},
    {"wait_random", 23, true, "u16 u16", {}, ""},
    {"set_work", 24, true, "u8 expr", {}, ""},
    {"temp_flag", 25, true, "u8 u16", {}, ""},
    {"nop_25", 25, false, "", {}, ""},
    {"get_argument", 26, true, "u8 u8", {}, ""},
    {"nop", 27, false, "", {}, ""},
    {"nop_28", 28, false, "", {}, ""},
    {"execute", 30, true, "u16 u8 str sel typedlist", {}, ""},
    {"set_chr_name", 39, true, "str u16", {}, ""},
    {"party_cmd", 73, true, "mode",
     {{0, "u16"},        {1, "u16"},  {2, "u8"},      {4, "u16"},  {5, "u16"},     {6, "u16"},
      {8, "u16 f32 f32 u8"}, {9, "u16"}, {10, "u16"},  {11, "u16"}, {12, "u16 u16"}, {13, "u16*24"},
      {14, "u8"},        {15, "u8"},  {17, "u16"},    {18, "u8"},  {20, "u16*30"}, {21, "u16"},
      {22, "u16 u16"},   {23, "u16"}, {27, "u8"},     {28, "u8"},  {29, "u8"},     {30, "u16"},
      {31, "u32"}},
     ""},
    {"line_95", 95, true, "", {}, ""},
    {"head_look_cmd", 100, true, "mode", {{0, "f32"}, {1, "f32"}}, ""},
    {"line_109", 109, true, "", {}, ""},
    {"skip_byte", 127, true, "u8", {}, ""},
    {"add_work_pair", 137, true, "i16", {}, ""},
    {"line_139", 139, true, "", {}, ""},
    {"retired_cmd", 140, true, "mode",
     {{0, "u16"}, {3, "u8"}, {20, "u8"}, {4, "u32"}, {8, "u32"}, {10, "str str"}, {12, "str u32"}, {13, "u32 u32"},
      {15, "u32"}, {16, "u32 u8"}, {17, "str"}},
     ""},
    {"set_work_random_party", 146, true, "u8 u16", {}, ""},
    {"game_data_cmd", 157, true, "u8 u8", {}, ""},
    {"line_159", 159, true, "", {}, ""},
    {"clear_work_pair", 160, true, "", {}, ""},
    {"line_164", 164, true, "", {}, ""},
    {"chr_in_range", 165, true, "mode", {{0, "u16 u16 f32 u8"}}, "u16"},
    {"get_saved_counter", 167, true, "u8", {}, ""},
    {"test_status", 168, true, "u32", {}, ""},
    {"event_cmd", 172, true, "mode",
     {{0, "u8"},    {1, "typed"}, {2, "u32"},   {3, "typed"},  {4, "typed"},  {5, "typed"},
      {7, "u16"},   {9, "u16"},   {11, "u16"},  {13, "typed"}, {15, "u16"},   {18, "typed"},
      {19, "u16"},  {20, "typed"}, {21, "u16"}, {22, "typed"}, {23, "u16"}},
     ""},
    {"scp_menu_chr_flag_cmd", 177, true, "u8 u16 u32", {}, ""},
    {"get_thread_value", 180, true, "", {}, ""},
    {"get_chr_name_value", 182, true, "u16 u8", {}, ""},
    {"chr_pair_list", 189, true, "mode", {{3, "i32"}, {4, "u16"}, {5, "u16 u16 u16"}}, ""},
    {"set_app_mode", 212, true, "mode", {{0, "u8"}}, ""},
    {"random_chr_pick", 213, true, "mode", {{1, "u16"}}, ""},
    {"apply_patch", 230, true, "i16", {}, ""},
    // The field commands: flags and work values, quests and status.
    {"flag_range", 113, true, "u8 u16 u16", {}, ""},
    {"set_quest", 114, true, "u16 mode",
     {{1, "u16 u8"}, {2, "u16 u8"}, {3, "u8 u8"}, {4, "u8 u8"}, {6, "u16"}, {8, "typed"}, {10, "typed"},
      {11, "typed u8 u8"}},
     ""},
    {"quest_manager_screen", 124, true, "mode", {{0, "u8 u16*7"}}, ""},
    {"set_default_blend_time", 128, true, "f32", {}, ""},
    {"set_work_10_11", 136, true, "i16", {}, ""},
    {"help_flag", 153, true, "u16 u16", {}, ""},
    {"quest_report_screen", 156, true, "mode", {{0, "u8 u16 u16 i32"}, {2, "u16"}}, ""},
    {"set_endhook_function", 174, true, "str u16", {}, ""},
    {"save_battle_bp", 203, true, "u8", {}, ""},
    {"restore_battle_bp", 204, true, "u8", {}, ""},
    {"chr_status", 72, true, "mode", {{0, "u16 u16 u16"}}, "u16 u16"},
    {"set_horidasi_item", 131, true, "i16 u16 u16 u16", {}, ""},
    {"cook_note", 151, true, "u8 u16 u32", {}, ""},
    {"set_chr_lumicore_item", 163, true, "u16 u16", {}, ""},
    {"guest_member", 183, true, "u8 u16", {}, ""},
    {"vardan_equip", 184, true, "u8 typed typed", {}, ""},
    {"team_roster", 229, true, "mode", {{0, "u8"}, {1, "u8 u8"}}, ""},
    // The character commands.
    {"chr_flags", 53, true, "u8 u16 u32", {}, ""},
    {"set_chr_pos", 55, true, "u16 f32 f32 f32 f32", {}, ""},
    {"set_chr_color", 75, true, "u16 f32 f32 f32 f32 u16 u8", {}, ""},
    {"set_chr_add_color", 76, true, "u16 f32 f32 f32 u16 u8", {}, ""},
    {"set_chara_value", 91, true, "u16 u8 expr", {}, ""},
    {"set_node_matrix", 93, true, "u16 str f32*9 i16 u8 u8", {}, ""},
    {"set_chr_anime_speed", 108, true, "u16 f32 u32", {}, ""},
    {"release_chr", 119, true, "u16", {}, ""},
    {"set_chr_move_ease", 141, true, "u16 f32 f32 f32 f32", {}, ""},
    {"set_chr_rot", 166, true, "u16 f32 f32 f32", {}, ""},
    {"set_chr_name_color", 178, true, "mode", {{0, "u8 u16"}, {1, "u8 u8 u8 u16"}}, ""},
    {"set_chr_offset", 181, true, "u16 u8 f32 f32 f32 u16 u16", {}, ""},
    {"set_chr_stand_type", 190, true, "u16 u8 f32 f32", {}, ""},
    {"chr_look", 200, true, "mode", {{2, "u16 i32 u16"}, {3, "u16 i32 f32 f32 i32"}}, "u16 i32"},
    {"set_chr_pos_expr", 214, true, "u16 typed typed typed typed", {}, ""},
    // The portrait commands.
    {"portrait_create", 85, true, "u8 i16*6 u16*4 f32*4 u8 u8 str str", {}, ""},
    {"portrait_anime", 86, true, "u8 u8 u8 f32*5", {}, ""},
    {"portrait_wait", 87, true, "u8 u8", {}, ""},
    {"portrait_release", 88, true, "u8", {}, ""},
    // The field, screen and menu commands.
    {"entry_box_flags", 71, true, "u8 str u16", {}, ""},
    {"set_map_color", 74, true, "u8 f32 f32 f32 f32 i32 u8", {}, ""},
    {"set_slow_motion", 78, true, "f32 f32 u8 u8", {}, ""},
    {"set_lookpoint_flag", 101, true, "mode", {{0, "str u16"}, {1, "str u16"}, {2, "str f32"}, {3, "str f32"}},
     "str"},
    {"set_place", 144, true, "str u32", {}, ""},
    {"set_clock", 170, true, "u8 u8", {}, ""},
    {"player_control", 173, true, "mode", {{0, "u8"}, {1, "u8"}, {2, "f32"}, {3, "u8"}}, ""},
    {"screen_filter", 211, true, "mode", {{0, "f32 f32 f32 f32 u16 u8 u8 u8"}}, ""},
    {"script_save", 147, true, "mode", {{0, "u8"}, {210, "u16"}}, ""},
    {"mash_window", 155, true, "mode", {{0, "u16"}}, ""},
    {"hold_menu_capture", 175, true, "u8", {}, ""},
    // The victory link talk: kind 0 a step, 0xFFFD a generic line, 0xFFFE
    // and 0xFFFF timed waits.
    {"btl_win_link", 210, true, "mode16", {{0, "u8"}, {0xFFFD, "u8 u8 i32"}, {0xFFFE, "typed"}, {0xFFFF, "typed"}},
     ""},
    {"infinity", 176, true, "mode",
     {{4, "u8"}, {10, "u8"}, {11, "u8 u8"}, {12, "u8"}, {16, "typed"}, {18, "u8"}, {25, "u8"}, {29, "u8"},
      {30, "u8"}, {33, "u8"}, {37, "u8"}, {40, "u8"}, {46, "u8"}, {47, "u8"}, {49, "u32"}, {54, "u32 u8"},
      {60, "u8 u16 u8"}, {61, "u32"}, {62, "u32"}},
     ""},
    {"route_select", 218, true, "mode", {{0, "u8"}}, ""},
    // The popup and face commands a bubble chain is made of.
    {"popup", 36, true, "u16 u32 text", {}, ""},
    {"popup_close", 99, true, "u16 u8", {}, ""},
    {"message_wait", 38, true, "", {}, ""},
    {"set_chr_face", 60, true, "mode", {{1, "u16 str str"}, {3, "u16 str*5"}, {4, "u16 str"}, {5, "u16 str*5"}},
     "u16"},
    // The event commands.
    {"script_menu_mark", 133, true, "u8 u8", {}, ""},
    {"break_object_drop", 199, true, "mode", {{1, "u16 i32"}}, ""},
    {"wait_button", 223, true, "u8 u32", {}, ""},
    {"team", 196, true, "mode",
     {{0, "u8"}, {1, "u8"}, {2, "typed u16"}, {3, "u16"}, {4, "u8 typed f32*4"}, {5, "u8 u8"}, {6, "typed u8"},
      {8, "u8"}, {9, "typed"}, {10, "u8"}, {11, "u8 u8"}, {12, "u8 u16"}, {13, "u8 u16"}, {14, "u8 u8 u8*8"},
      {15, "u8 u8*8"}, {16, "typed u16"}},
     ""},
    {"link", 105, true, "mode",
     {{0, "u16 u16 u8 u8 u8"}, {1, "u16"}, {2, "u16 u16 u16"}, {3, "u16 u16 u16"}, {4, "u16"},
      {5, "u16 u16 u16"}, {6, "u16 u16 u16 i32"}, {7, "u16"}, {10, "u16 u16 u8"}, {11, "u16"}, {12, "u16 u16"},
      {13, "u16 u16"}, {18, "u16 u16"}, {20, "u8 u8"}, {21, "u16"}, {23, "u16"}, {24, "u16 u16 u16 u8 u8 u8"},
      {25, "u8"}, {26, "typed u16"}, {27, "u16"}, {28, "i32"}, {29, "u16"}},
     ""},
    {"set_wanted_monster", 130, true, "u16 f32 f32 u16 f32 f32 f32 f32 u16", {}, ""},
    {"event_skip", 222, true, "mode", {{1, "u8 f32"}, {3, "u8 u8 u8"}}, ""},
    {"talk_chr", 201, true, "mode", {{0, "u16"}, {1, "u16"}, {3, "u16 u16"}, {10, "u16 str"}}, ""},
    {"keep_chr_flags", 187, true, "u16", {}, ""},
    {"stop_chr_thread", 31, true, "u16 u8", {}, ""},
    {"wait_chr_thread", 96, true, "u16 u8 str", {}, ""},
    {"wait_thread", 77, true, "u16 u8", {}, ""},
    {"wait_chr_anime", 45, true, "u16 f32 u8", {}, ""},
    {"wait_object_anime", 228, true, "typed", {}, ""},
    {"chr_move", 65, true, "u16 mode", {{4, "f32 f32 f32 f32 u8"}}, ""},
    {"wait_chr_turn", 63, true, "u16 f32", {}, ""},
    {"wait_all_turn", 193, true, "", {}, ""},
    {"turn_chr", 61, true, "u16 f32 f32 u8", {}, ""},
    {"turn_chr_to_chr", 191, true, "u16 u16 f32 u8 f32", {}, ""},
    {"turn_chr_to", 62, true, "u16 key16 f32 u8 tail", {{0xFE12, "u8"}, {0xFE13, "f32"}}, ""},
    {"turn_chr_to_point", 110, true, "u16 f32 f32 f32 f32 u8", {}, ""},
    {"set_map_param", 152, true, "mode16",
     {{1, "f32"}, {2, "f32"}, {3, "u16 u8"}, {6, "f32"}, {7, "f32"}, {1000, "f32 u8"}, {1001, "f32 u8"},
      {2000, "u8 f32 u8"}, {3000, "f32 f32 f32 i16"}, {4000, "u16 f32 i16 u8"}, {4001, "str f32 i16 u8"},
      {4002, "u16"}, {5000, "f32"}, {5001, "f32"}, {5002, "f32"}, {6000, "u32"}, {6001, "u32"}, {7000, "u8"},
      {7001, "u8"}, {8000, "str u8"}, {9000, "f32"}, {10000, "f32*8"}},
     ""},
    {"vr_camera", 217, true, "mode", {{0, "u8"}, {3, "f32"}, {4, "u16 f32*6"}, {6, "f32*3"}}, ""},
    {"screen_effect_b", 179, true, "f32 f32 f32 f32 u16 u16", {}, ""},
    {"screen_effect_a", 161, true, "f32 f32 f32 u16 u16", {}, ""},
    {"wait_model_widget", 143, true, "", {}, ""},
    {"map_object_collision", 208, true, "mode", {{30, "str str str str f32 f32 f32"}},
     "u16 str str str str f32 f32 f32"},
    {"set_highspeed_lock", 221, true, "mode", {{0, "u8"}}, ""},
    // The message waits, the menus and the shop.
    {"wait_confirm", 98, true, "u16 u16", {}, ""},
    {"shop", 125, true, "u16 i32 f32", {}, ""},
    {"extra_menu", 186, true, "mode", {{20, "u8 u8"}}, ""},
    {"party_select_menu", 197, true, "mode",
     {{0, "u8 u8"}, {4, "u8"}, {6, "u8"}, {7, "u32"}, {9, "u8*8"}, {10, "u8*8"}, {12, "u8 u8*4"}}, ""},
    {"scraft_level", 207, true, "u8", {}, ""},
    // The character commands: creation and placement.
    {"create_chr", 29, true, "u16 str str str u8 u32 u32 f32*3 f32 f32*3 str str i32 u8 f32 f32 u16", {}, ""},
    {"field_monster", 82, true, "u8 u16", {}, ""},
    {"stage_npc", 171, true, "mode", {{0, "u16 u8 u8*50"}, {1, ""}, {2, "u8 u16*50"}, {3, "f32 f32 f32"}}, ""},
    {"set_chr_appearance", 220, true, "mode", {{0, "u16 i16 u8"}}, ""},
    // The character commands: talk start.
    {"talk_begin", 32, true, "u8 typed typed typed typed u8", {}, ""},
    {"set_dof", 126, true, "mode", {{2, "u16"}, {3, "f32*3"}, {4, "u16"}, {5, "u32"}, {6, "u16"}, {7, "f32 u8"}}, ""},
    // The character commands: movement.
    {"move_", 64, true, "u16 key16 tail",
     {{0xFE15, "typed*4 u8 u16 f32 f32 u8"}, {0xFE02, "f32*5 u8 u16 f32 f32 u8"}, {0xFE03, "f32*5 u8 u16 f32 f32 u8"}, {0xFE04, "f32*5 u8 u16 f32 f32 u8"},
      {0xFE05, "f32*4 u8 u16 f32 f32 u8 str"}},
     "f32*4 u8 u16 f32 f32 u8"},
    {"chr_wander", 66, true, "u8 u16 f32*5 u8 u16", {}, ""},
    {"curve_", 106, true, "u16 mode",
     {{0, "f32 u8 u16"}, {1, ""}, {2, "f32*6 i32"}, {3, "f32 u8 u16"}, {4, "f32*5 u8 u16"}, {5, "i32 f32*6"},
      {6, "typed*6 i32"}, {7, "typed u8 u16"}},
     ""},
    {"constrain_move", 162, true, "u16 str i32 i32", {}, ""},
    // The character commands: looks.
    {"look_chr", 70, true, "mode", {{1, "u16 u16 i16 f32*3"}, {3, "u16 u16 i16 f32 i8"}}, "u16 u16 i16"},
    {"look_chr_dir", 69, true, "u16 f32 f32 f32 i16 i16", {}, ""},
    {"chr_balloon", 68, true, "u16 u8 f32 u16 f32", {}, ""},
    // The character commands: animation.
    {"play_chr_animeclip", 44, true, "u16 str u8*5 f32*4 u8 u8", {}, ""},
    {"chr_anime_slot", 46, true, "mode",
     {{1, "u16 u8 f32 f32 i8"}, {2, "u16 u8 u8"}, {3, "u16 u8 u8"}, {4, "u16 u8 u32"}, {5, "u16 u8 u32"}},
     "u16 u8"},
    {"add_chr_animeclip", 47, true, "mode",
     {{0, "u16 str str"}, {1, "u16 str str"}, {2, "u16 str str"}, {4, "u16 str str"}, {5, "u16 str str"},
      {6, "u16 i32"}, {7, "u16 i32"}, {8, "u16 u8 str*16"}, {9, "u16 u8"}, {10, "u16 str str"},
      {11, "u16 str str"}, {12, "u16 str str"}, {14, "u16 i32 str str"}, {15, "u16 u8"}, {16, "u16 str"}},
     "u16"},
    {"play_chr_ani", 56, true, "u16 u8 u8 str", {}, ""},
    {"play_chr_ani_ex", 57, true, "u16 u8 str f32 f32 i32", {}, ""},
    {"play_obj_animeclip", 80, true, "typed str f32 u8", {}, ""},
    {"chr_node_override", 92, true, "u16 mode", {}, "str"},
    {"play_equip_animeclip", 118, true, "u16 str str u8 u8 f32*4", {}, ""},
    // The character commands: equipment, attachment and meshes.
    {"attach_equip", 48, true, "u8 u16 str str f32*9", {}, ""},
    {"attach_chr", 138, true, "mode",
     {{0, "u16 u16 str str u8"}, {1, "u16 u16"}, {2, "u16 u16"}, {3, "u16 f32*9"}, {10, "u16 str str str u8"},
      {11, "u16"}, {12, "u16 str str str u8"}, {13, "str"}, {50, "u16 str"}, {51, "u16 str"},
      {254, "u16 str f32"}, {255, "u16 str f32"}},
     ""},
    {"chr_mesh_node", 42, true, "mode",
     {{0, "u16 str str u8"}, {1, "u16 str str u8"}, {2, "u16 str str u8"}, {3, "u16 str str u8"},
      {4, "u16 str str str"}, {5, "u16 str str"}},
     "u16 str"},
    // The character commands: map objects, assets and names.
    {"obj_cmd", 104, true, "mode",
     {{0, "str u32"}, {1, "str u32"}, {2, "str f32*3"}, {3, "str f32*3"}, {4, "str f32*3"}, {5, "str"},
      {6, "str"}, {7, "str f32*4 i16 u8"}, {8, "str f32*4 i16 u8"}, {9, "str"}, {10, "str"}, {11, "str u16"},
      {12, "str f32*3"}, {13, "str f32*3"}, {14, "str f32*3"}, {15, "str u16"},
      {16, "str u16 u8 str f32*6"}, {24, "str u32"}, {25, "str"}},
     "str"},
    {"chr_asset", 49, true, "mode", {{0, "str"}, {1, "str"}, {2, "str"}, {3, "str"}}, ""},
    {"check_name", 122, true, "mode", {{0, "str"}, {1, "u16 str"}, {2, "u16 str"}, {3, "str"}}, ""},
    // The character commands: communication events.
    {"commu_event", 224, true, "mode", {{2, "u8 u16 f32*3 u8 u8"}, {3, "u16 f32*3"}, {5, "u8"}, {6, "str"}}, ""},
    // The field commands of the first table.
    {"talk_end", 33, true, "u8 u8", {}, ""},
    {"map_change", 40, true, "typed typed u8", {}, ""},
    {"scp_battle", 43, true, "mode", {{0, "i32 u8 u8 i32 u8 i32 u8 i32 u8 i32 u8"}, {1, "i32 u8 u8 u16*4"}},
     "i32 u8 u8"},
    {"entry_check", 120, true, "mode", {{1, "str u8"}}, "str"},
    {"ride", 83, true, "u8 u8", {}, ""},
    {"chara_viewer", 219, true, "u8", {}, ""},
    {"active_voice", 116, true, "u16 mode", {{0, "f32"}, {2, "u16 f32 u16 u16 str f32"}, {3, "str f32 u16 u16 str f32"}}, ""},
    {"se_voice", 59, true, "mode",
     {{0, "typed typed typed f32 typed u16 u16 f32 f32 f32 typed str typed typed i16 i16 u16 u16 i16 u16 u32"},
      {50, "typed typed typed f32 typed u16 u16 f32 f32 f32 typed str typed typed i16 i16 u16 u16 i16 u16 u32"},
      {1, "typed typed u16"}, {51, "typed typed u16"}, {2, "typed"}, {52, "typed"}, {3, "typed f32 i16"},
      {53, "typed f32 i16"}, {4, "typed f32 i16 u8"}, {54, "typed f32 i16 u8"}, {5, "u32"}, {55, "u32"},
      {57, "u16"}, {58, "u16 typed typed typed typed"}, {59, "u32"}, {60, "u32"}, {62, "u16"}, {63, "u16"},
      {100, "u32 f32 f32"}, {101, "f32*15"}, {150, "u16"}, {250, "u8"}, {251, "u8"}, {253, "u8"}, {254, "u16"},
      {255, "f32 f32 f32"}},
     ""},
    {"bgm", 58, true, "mode",
     {{0, "u16 f32 i16 i32 u8"}, {1, "i16 u8"}, {2, "u8"}, {3, "f32 i16 u8"}, {4, "u16 f32 i16 f32 u8"},
      {5, "u16 u16"}, {6, "u16"}, {7, ""}, {8, "i16 u8"}, {9, "u8"}},
     ""},
    {"camera", 54, true, "mode",
     {{2, "u8 f32 f32 f32 i16"}, {3, "u8 u16 str f32 f32 f32 i16"}, {4, "u8 f32 f32 f32 i16 u8"},
      {5, "u8 f32 i16"}, {6, "u8 i16 u8"}, {7, "u16"}, {8, "u8 i16"}, {9, "f32 f32 f32"},
      {10, "f32 f32 f32 i16 i16 i16 u16 i16 u8"}, {11, "u8 f32 i16"}, {12, "u8 f32 f32 f32 i16"},
      {13, "u8 u16 str f32 f32 f32 i16"}, {14, "u8 f32 f32 f32 i16"}, {15, "u16 f32 f32 f32"},
      {17, "u8 f32 f32 f32 i16 u8"}, {18, "u16"}, {19, "u16 str u8 f32 f32 f32 i16 u8"},
      {20, "u8 u16 str f32 f32 f32 i16"}, {21, "u8 f32 i32 u8"}, {22, "u8 f32 i16"}, {23, "u16"},
      {24, "u8 str f32 f32 f32 i16"}, {25, "u8 str f32 f32 f32 i16"}, {26, "str u8 f32 f32 f32 i16 u8"},
      {27, "f32 f32"}, {28, "u8"}, {29, "u8"}, {31, "u8 f32 i32 u8"}, {33, "u16 str"}, {40, "f32 f32 f32"},
      {41, "f32 f32 f32"}, {42, "f32"}, {43, "f32"}, {44, "u16"}, {45, "u16"}, {46, "u8"}, {47, "u8"}},
     ""},
    {"field_ctrl", 84, true, "mode",
     {{10, "u8"}, {11, "u16"}, {13, "str str u16 u16"}, {14, "u8"}, {15, ""}, {16, ""}, {17, ""}, {18, ""},
      {19, ""}, {20, "str str u16 u16 u16 u16 u16 u16"}, {21, "str"}, {22, ""}, {23, "u8 u32"}, {24, "u16 u8"},
      {25, "str str"}, {26, "u16"}, {27, ""}, {31, ""}, {32, ""}, {33, "u16 f32"}, {34, "u16"},
      {35, "u16 u16 u16 f32"}, {36, "u16"}, {37, ""}, {38, "u8 u32 i32 str"}, {39, ""}, {41, "u8 u16"},
      {42, ""}, {43, "u8 str u16"}, {44, "u8 f32 f32"}, {45, ""}, {46, ""}, {47, ""}, {48, "typed"},
      {52, "u32"}, {53, "u8 u16 str u32 str str str"}, {54, "u8"}, {55, "u16 u8 u8 u8"}, {56, "u8 u32"},
      {57, "u16"}, {58, "u16 u16 f32 f32 f32 f32 u8"}, {59, "u8 u16 u16 u16 u8 u32 f32"}, {62, "u8 str u32"},
      {63, ""}, {64, "u16"}, {65, ""}, {66, "u16 u16"}, {67, ""}, {68, "f32 f32 f32"}, {69, "f32"},
      {70, "f32"}, {71, "u8 u16"}, {72, "u16 f32"}, {73, "u16 u16"}, {74, "u16 u16"}, {75, "u16"},
      {76, "u16 u16 u8"}, {77, "f32"}, {78, "u8"}, {80, "f32"}, {81, "u16 str"}, {82, "u16 u16 u8"},
      {83, "u16"}, {84, "u16 u32"}, {85, ""}, {86, "u16"}, {87, "u8"}, {88, "u16 str f32 f32 f32 f32 u8"},
      {89, ""}, {90, "typed typed u8"}, {91, "f32"}, {92, "f32"}, {93, "u16 u16"}, {95, "u16 f32 f32 f32"},
      {96, "u16 f32"}, {97, "u16 u16 u16"}, {98, "str"}, {99, "str u32 u32 u32"}, {100, "u32"},
      {101, "u32 f32 f32 f32 f32 f32 f32 f32"}, {107, "u32"}, {108, "u32 u32 u32"}, {109, "u32"}, {110, "u32"},
      {111, "u32 u32 u32"}, {112, "u32"}, {113, "u32"}, {114, "u32"}, {115, "u32 u32"}, {116, "u32"},
      {121, "u32"}, {49, "submode"}, {79, "submode"}, {49000, "u16 u16 f32 f32 u8 u8 u16"}, {49001, "u16"},
      {49002, "u16"}, {49003, ""}, {79000, "u8 u16"}, {79001, "u8"}, {79002, "u16 u16 u8"}, {79003, "u16"},
      {79004, "u16 u16 u8 u8"}, {79010, "u16 u8 u32 u16"}},
     ""},
    // The window, menu, item and mission commands: the message window
    // and the choice menus.
    {"msg_show", 34, true, "u16 text", {}, ""},
    {"msg_layout", 35, true, "mode",
     {{0, "u16*4 u8"}, {1, "i16 i16 u8 u8"}, {2, "i16 i16"}, {5, "i16*4 u8"}, {6, "f32*3"}, {7, "f32*3"},
      {8, "f32*3"}, {10, "u16 f32*3"}, {11, "u16 f32*3"}, {12, "u16 f32*3"}, {13, "f32*4 u8"}},
     ""},
    {"msg_close", 37, true, "u8", {}, ""},
    {"list_menu", 41, true, "mode",
     {{0, "u8 u16 f32 u32"}, {1, "u8 str u32"}, {2, "u8 u8 i16 i16 u8"}, {3, "u8"}, {4, "u8 u8"},
      {5, "u8 i16 u32"}, {6, "u8 i16"}, {7, "u8 i16"}, {8, "u8 str u32 typed typed"}, {9, "u8 str typed"},
      {10, "u8"}, {11, "u8 typed"}, {12, "u8 i16"}, {13, "u8 u32"}, {14, "u8 u32"}, {15, "u8"}, {16, "u8"},
      {17, "u8 str u16 u8 u8 u32"}, {18, "u8 str u16 u32"}, {19, "u8 f32*3"}, {20, "u8 f32*3"},
      {21, "u8 f32*3"}, {22, "u8 f32*4 u8"}},
     "u8"},
    {"button_menu", 117, true, "mode",
     {{0, "u8 u16 f32 u32"}, {1, "u8 str u32"}, {2, "u8 u8 i16 i16 u8"}, {3, "u8"}, {4, "u8 u8"},
      {5, "u8 i16 u32"}, {6, "u8 i16"}, {7, "u8 i16"}, {8, "u8"}, {9, "u8 f32*3"}, {10, "u8 f32*3"},
      {11, "u8 f32*3"}, {12, "u8 typed*5 u8"}, {13, "u8 typed*4"}, {14, "u8 u8"}, {15, "u8 u8"},
      {16, "u8 u32"}},
     "u8"},
    // The field menus, the HUD and the screen.
    {"screen_tint", 52, true, "u8 f32*4 i16", {}, ""},
    {"fade", 67, true, "mode",
     {{255, "i16 u16"}, {254, "i16"}, {5, "i16"}, {105, "i16"}, {6, "i16"}, {106, "i16"}, {107, "i16"},
      {10, "i16"}, {11, "i16"}, {12, "i16"}, {13, "i16 i16"}, {14, "i16 i16"}, {15, "i16 u8"}},
     "i16 f32 i16"},
    {"place_name", 89, true, "u8", {}, ""},
    {"name_visual", 90, true, "mode", {{0, "u16 u16 str i16"}}, ""},
    {"camp_menu", 148, true, "mode", {{0, "u32"}}, ""},
    {"note_book", 149, true, "mode", {{0, "str str u8 u16"}}, ""},
    {"horse_menu", 150, true, "mode", {{0, "u32"}}, ""},
    {"field_value", 192, true, "mode16",
     {{1, "f32"}, {3, "str f32*6"}, {4, "str u8"}, {1000, "u16 u16"}, {1001, "u16 u16"}, {1003, "u16 u16"}},
     ""},
    {"help_menu", 194, true, "u8", {}, ""},
    {"notice_log", 195, true, "mode", {{0, "u8 u32*3"}, {1, "u8"}}, ""},
    {"minimap", 202, true, "mode", {{0, "u32"}}, ""},
    {"trial_info", 225, true, "mode", {{0, "u16 f32 f32"}}, ""},
    // The items, equipment, arts and crafts.
    {"item", 111, true, "mode",
     {{0, "u16 u32"}, {1, "u16 u32"}, {2, "u16 u32"}, {3, "u16 u32"}, {4, "u16 u32"}, {5, "u16 u32"},
      {6, "u16 u32"}, {7, "u16 u32"}, {8, "u16 u32"}, {9, "u16 u32"}, {10, "u16 u32"}, {11, "u16 u32"},
      {12, "u16 u32"}, {13, "u16 u32"}, {14, "u16 u32"}, {15, "u16 u32"}, {16, "u16 u32"}, {17, "u16 u32"},
      {18, "u16 u32"}, {19, "u16 u32"}, {20, "u16 u32"}, {21, "u16 u32"}, {22, "u16 u32"}, {23, "u16 u32"},
      {24, "u16 u32"}, {25, "u16 u32"}, {26, "u16 u32"}, {27, "u16"}, {28, "u32 u32 u8 u8"}, {29, "typed"},
      {30, "typed typed u8 u8"}, {31, "u16 u32"}, {32, "u16 u8"}, {33, "u16 u32"}},
     ""},
    {"equip", 112, true, "mode",
     {{0, "u16 u16 u8 u8"}, {1, "u16 u8"}, {2, "u16 u16"}, {3, "u16 u16 u8 u8 u8"}, {4, "u16 u8 u8"},
      {5, "u16 u16 u8 u8"}, {6, "u16 u8 u8 u8 u8"}, {7, "u16 u8"}, {8, "u16 u16 u16"}, {9, "u16 u8 u8"},
      {10, "u16 u32 u32"}, {11, "u16 u8"}, {12, "u16 u8 u8"}, {13, "u16"}, {14, "u16 u16 u16"},
      {15, "u16 u16 u16"}},
     ""},
    // The battle command's 182 sub-commands (18 and 212 with modes of their
    // own); the reserved numbers read nothing after the sub-command byte.
    {"bt_command", 51, true, "mode",
     {{0, "u16 u16 i8 u8"}, {1, "u16 typed*2 u8"}, {2, "u8 u16"}, {3, "u16"}, {4, "u8"}, {5, "u8 str"}, {6, "u8"},
      {7, "u8 str"}, {8, "u8"}, {9, "u16"}, {10, "u16*2"}, {11, "u16 u32"}, {12, "u16 u32"}, {13, "u16"},
      {14, "u16*2 u32"}, {15, "u16*2"}, {16, "u16"}, {17, "u16 u8"}, {18, "submode"}, {19, "u16*3 u32*3"},
      {20, "u16"}, {21, "u16 f32*5"}, {22, "u8"}, {23, "u16 u32"}, {24, ""}, {25, "u32"}, {26, "u32"}, {27, ""},
      {29, "u16 f32*2"}, {30, "u16*2 str*2"}, {31, "u16"}, {32, "u16 f32*2"}, {33, ""}, {34, ""}, {35, ""}, {36, ""},
      {37, ""}, {38, "u8"}, {39, "f32*2"}, {40, "u8 u16 f32*4"}, {42, "u16"}, {46, "u16"}, {47, "u16"},
      {48, "u16*2"}, {49, "u16"}, {50, ""}, {51, "u16 str*2"}, {52, "u8"}, {53, "u8 u16 f32*3 str"},
      {55, "u16*2 f32*4 u8*2"}, {56, ""}, {57, ""}, {58, "u16 u32"}, {59, "u16 f32*4"}, {60, "u16*2 f32 i16"},
      {61, "u16*2 f32*5 u8"}, {62, "u16*2 f32*4 u8*2"}, {63, "u16"}, {64, "u16 u8"}, {65, "u16*2 f32*2"},
      {66, "u16 u8 f32*3 u8*2"}, {70, "f32*3"}, {71, ""}, {72, "u16 i16"}, {73, "u16"}, {74, "f32"}, {75, "i16 u8"},
      {76, ""}, {81, "str u16"}, {82, "u16 u8"}, {83, "str"}, {84, "u16 u8 f32*3"}, {85, "u16"}, {86, "u8"},
      {90, "u16 u32"}, {91, "u8 u32"}, {92, "u8"}, {93, "u16"}, {94, "u16"}, {95, "u16"}, {96, "u16"},
      {97, "u16 u8 typed"}, {98, "u16 u8"}, {99, "u16"}, {100, "str"}, {101, "u16"}, {102, "u16"}, {103, ""},
      {104, ""}, {105, ""}, {106, ""}, {107, "u16"}, {108, "u16"}, {109, "u16"}, {110, "u16*2 f32*3 u32"}, {111, ""},
      {112, ""}, {113, "u32 i16 u8"}, {114, "u32 f32 i16 u8"}, {115, "u16"}, {116, "u16"}, {118, ""}, {119, "u16"},
      {120, "u16*2"}, {121, "u16"}, {122, "u16 u8"}, {123, "u16*2"}, {125, "u8"}, {126, "f32 i16 u8"}, {127, ""},
      {129, "i16"}, {130, "u8 u16 u32"}, {131, "u16*2"}, {133, ""}, {134, ""}, {135, ""}, {136, ""}, {137, "u16"},
      {138, ""}, {142, "u16*2"}, {143, "u16"}, {144, "u8"}, {145, "u16*2"}, {146, "f32*2"}, {147, "u16"},
      {148, "u16*3"}, {151, "u8 i16"}, {152, "u16"}, {153, "u8"}, {154, ""}, {158, "u16 str"}, {159, ""}, {166, ""},
      {167, "u8"}, {168, "u32"}, {169, "u8 u32"}, {170, ""}, {171, ""}, {172, "u8"}, {173, ""}, {175, "u16"},
      {176, ""}, {177, ""}, {178, ""}, {179, ""}, {180, "u16 typed*4"}, {181, "u8"}, {182, "f32*2"},
      {183, "u8 u16 u32*3 u8"}, {184, "u16 u8*2"}, {185, "u16"}, {186, "typed str"}, {187, "typed*2"},
      {188, "u8*3 str*2"}, {189, ""}, {190, ""}, {191, "u16"}, {192, "u16 u8*2"}, {194, "u16*2"}, {195, ""},
      {196, "str*2"}, {197, "u16 i32 i32 i32 i32 i32"}, {198, "u16"}, {199, "u32"}, {200, "u32"},
      {201, "u16 typed*3"}, {202, "u16"}, {203, "u8"}, {204, "u16*2"}, {205, "u32"}, {206, ""}, {207, ""}, {208, ""},
      {209, "u8 u16*2"}, {210, "u8 u16*2"}, {211, "u8 u32"}, {212, "submode"}, {213, "u8 u16*2"},
      {18000, "str u16 f32 f32"}, {18001, ""}, {18002, ""}, {212000, ""}, {212001, ""}, {212002, "u8"},
      {212003, "u8"}, {212004, "u16"}, {212005, "u16 u8"}, {212050, "u16"}},
     ""},
    // The like levels and the battle-record counters.
    {"like_level", 198, true, "mode",
     {{0, "u8"}, {1, ""}, {2, "u16 u8"}, {3, "u16 u8"}, {4, "u16 u32"}, {5, "u16 u32"}, {6, "u16"}, {7, "u16"},
      {8, "u16 u8 u8 u8"}, {9, "u16"}},
     ""},
    {"add_battle_count", 215, true, "u8 i32", {}, ""},
    {"arts", 103, true, "mode", {{0, "u16 u16"}, {1, "u16 u16"}}, "u16"},
    {"craft", 102, true, "mode",
     {{0, "u16 u16"}, {1, "u16 u16"}, {2, "u16 u32"}, {4, "u16 u16"}, {6, "u16 u16"}, {8, "u16 u16 u8"},
      {9, "u16 u16"}, {10, "u16 u16"}, {11, "u16 u32"}, {13, "u16 u16 u16"}, {15, "u16 u16"}, {16, "u16 u16"},
      {17, "u16 u16"}, {18, "u16 u16 u16"}},
     "u16"},
    // The roster of teams.
    {"team_edit", 226, true, "mode",
     {{0, "u8 u8"}, {1, "u8"}, {2, "u8 u16"}, {3, "u8 u16"}, {4, "u8"}, {5, "u8 u8"}},
     ""},
    // Fast travel and the animated scenes.
    {"map_jump", 121, true, "mode", {{7, "u16 u8 u8"}}, "u16"},
    {"map_jump_mark", 205, true, "mode", {{1, "u16*4"}, {2, "u16 u16"}, {6, "u16*4"}}, ""},
    {"maya_scene", 206, true, "mode16",
     {{0, "str str u8"}, {1, "u32 u8"}, {2, "str f32*3 u32 u8"}, {3, "u8"}, {4, "u16 f32*4 u8"},
      {5, "u16 str u8"}, {6, "u8"}, {7, "u8"}, {8, "u8"}, {9, "f32 f32 u8 u8"}, {10, "str u8"},
      {11, "u32 u8"}, {20, "u16 str u8"}, {21, "u16 u32 u8"}, {30, "str str u8"}, {31, "str u32 u8"},
      {40, "str u8"}, {50, "str u32 u8"}, {51, "str u32 u8"}},
     ""},
    // The quests, the notebook and the school grade.
    {"quest_query", 115, true, "u16 mode",
     {{0, "u8 u8"}, {1, "u16 u8"}, {2, "typed u8 u8"}, {4, "typed"}}, ""},
    {"school_grade", 135, true, "u8 u32", {}, ""},
    {"chara_note", 145, true, "mode",
     {{0, "u16 u32"}, {1, "u16 u32"}, {2, "str u8"}, {5, "u16 u32"}, {6, "u16"}, {10, "u16 u32"},
      {11, "u16 u32"}},
     ""},
    {"note_count", 169, true, "u8", {}, ""},
    {"limited_mission", 227, true, "mode", {{2, "u16 u8 u16 u16"}, {3, "u16 u8 u16"}}, ""},
    // The face windows, movies and the event calendar.
    {"face_window", 79, true, "mode",
     {{0, "u16 u32 u16 u16 u32 u32"}, {2, "u16 u16 u16 i16 u8"}, {3, "u16 u32*4 i16 u8"}, {6, "u16 u8 u32"}},
     "u16"},
    {"movie", 123, true, "mode", {{1, "str u8 u8 u8"}}, ""},
    {"event_calendar", 142, true, "i16*8", {}, ""},
    {"monitor", 185, true, "mode", {{0, "u32 u16 str str u32"}, {1, "u32 f32*7"}, {2, "u32 f32*3"}}, "u32"},
    {"chara_clone", 188, true, "mode",
     {{0, "u16 typed u32 f32*14 i16 u16"}, {1, "u16 typed u32 f32*14 i16 u16"}, {2, "u16 typed u8"},
      {4, "u16 typed i16 u16"}, {5, "u16 typed i16 u16"}, {7, "u16 typed f32 f32 i16 u16"},
      {8, "u16 typed u32"}, {9, "u16 typed f32*6 i16 u16"}, {10, "u16 typed f32 f32"}, {11, "u16 typed u32"},
      {12, "u16 typed str f32 f32"}, {13, "u16 typed u32"}, {14, "u16 typed typed i16 u16"},
      {15, "u16 typed u16 u32 str"}, {16, "u16 typed u32 u32 i16"}, {17, "u16 typed str f32 f32"},
      {18, "u16 typed str f32 f32"}, {19, "u16 typed str f32 f32"}, {20, "u16 typed u32"},
      {21, "u16 typed u32"}, {22, "u16 typed u32"}, {23, "u16 typed f32 f32"}, {24, "u16 typed f32"},
      {25, "u16 typed str"}},
     "u16 typed"},
    // The light, fog, filter and screen effect commands.
    {"fog", 81, true, "f32*5 i16 f32*4", {}, ""},
    {"screen_effect", 94, true, "mode", {{0, "u16 f32 u16 u16 u16 f32 u16 str f32 f32 f32"}, {1, "u16"}}, ""},
    {"chr_light", 107, true, "u8 u16 u16 f32 f32 f32", {}, ""},
    {"color_filter", 132, true, "mode", {{3, "u16 str u8"}}, "f32*4"},
    {"map_light", 154, true, "u16 f32 f32 f32 i16", {}, ""},
    {"effect_ctrl", 50, true, "mode",
     {{10, "u16 u8 str u32"}, {11, "u16 u8"}, {12, "u16 typed u16 u32 typed typed typed typed f32*3 typed typed typed u8"},
      {13, "u16 u8 u8"}, {14, "u16 u8 u8"}, {15, "u16 u16 u8"}, {16, "u16 u16 u8"}, {17, "u16 u8"},
      {18, "u16 u16"}, {19, "u16 u8 u16"}, {20, "u16 u8 f32*4 u16 u8"}, {21, "u16 u8 f32*4 u16 u8"},
      {22, "str"}, {23, "u16 u8 f32"}, {24, "u16 u8 u16"}, {25, "u16 u8 f32 f32"}, {26, "str"}, {27, "u16"},
      {28, "u32 str u32"}, {29, "u32"}, {30, "u16 u8 f32"}, {31, "u16 u16"}, {33, "u16 u16 u8"},
      {34, "u16 u32 str"}, {36, "u16 typed u16 u32 typed typed typed typed f32*3 typed typed typed u8 i32"}},
     ""},
    // The mini-game command: the fishing spots, the deck and help menus, the
    // mech battle's selectors (sub-command 20; 21-49 are made the same in
    // makeSchemas), the stage shooter's sub-commands and mini-game 13's.
    {"minigame_cmd", 158, true, "mode",
     {{0, ""}, {1, ""}, {2, ""}, {15, "u8"}, {16, ""}, {17, "u16 u8"}, {18, "u8 u8"}, {19, ""}, {20, "submode"},
      {20001, "u16 str"}, {20002, "u16"}, {20003, "u8"}, {20004, "i32"}, {20005, "u16 f32 f32 f32 f32"},
      {20006, "u16 u16 u32 f32 u32"}, {20007, "u16"}, {20009, "u8 u16"}, {20010, "u16 u16 u32 u32 u32"},
      {20011, "u16 u16"}, {20013, "u8 u32"}, {20014, "u8 u16"}, {20015, "u8"}, {20016, "u16"}, {20017, "u16 u8"},
      {20018, "u8 u32"}, {20019, "u8 u32"}, {20020, "u8"}, {20021, "u16 u8 str"}, {20022, "u16 u32"}, {20024, "u16"},
      {20025, "u16 str typed"}, {20026, "u16"}, {20027, "u16"},
      {50, "u16 str"}, {51, "u16 str"}, {52, "submode"}, {53, "u8 u16"}, {54, "u8 u32"}, {55, "u8"},
      {56, "u16 u8 str"}, {57, ""}, {58, "u16 u16 u32*8"}, {59, "u16 u8"}, {60, "u32 u16"}, {61, "u32 u16"},
      {62, "u16"}, {63, "u16"}, {64, ""}, {65, "u16 u16 f32 u16"}, {66, "u16 u32"}, {67, "u16 u32"},
      {68, "u16 u16"}, {69, "u16 u16"}, {70, "u16 i32 u16"}, {71, ""}, {72, "u8"}, {73, "u8"},
      {74, "u16 f32 f32 f32"}, {75, "u16"}, {76, "u16 u8"}, {77, ""}, {78, ""}, {79, ""}, {80, "u16"},
      {81, "u16 i32 u8"}, {82, ""}, {83, "f32 f32"}, {84, "u8"}, {85, ""}, {86, "u8"}, {87, ""}, {88, ""},
      {89, "i32"}},
     ""},
    // The field registry commands.
    {"look_point", 97, true, "mode", {{0, "str u8 u16 f32 f32*3 f32*3 u16"}, {1, "u16"}}, ""},
    {"group_box_flag", 129, true, "mode", {{0, "str u16"}, {1, "str u16"}}, ""},
    {"map_marker", 134, true, "u8 u16 u16 u16 u16 u16 u16 f32 f32 f32 str", {}, ""},
    {"random_phase", 209, true, "mode", {{0, "str u16 f32 f32"}, {1, "str u16"}}, ""},
    {"fall_return_point", 216, true, "mode", {{0, "f32 f32 f32"}}, ""},
};

// The mini-game command's block 20-49 acts alike whatever its number, and
// sub-command 52 reads a value after every query byte (a text too after 5).
void completeMinigameModes(CommandSchema& schema) {
    // Holds the selectors of sub-command 20 with the 20000 taken off: 20005 with "u16 f32 f32 f32
    // f32" becomes 5 with the same list. They are set aside as copies because the loops further
    // down append to schema.modes, and appending to a list while walking it would invalidate the
    // iterators and the references taken from it.
    std::vector<std::pair<int, std::string>> block;
    for (const auto& [mode, operands] : schema.modes) {
        // The range takes the joined numbers of sub-command 20 and leaves out the plain 20, as
        // well as plain sub-commands such as 50 to 89, which lie far below 20000. With the table
        // as it stands 24 entries match, selectors 1 to 27 with gaps at 8, 12 and 23.
        if (mode >= 20000 && mode < 21000) {
            block.emplace_back(mode - 20000, operands);
        }
    }
    // The row has no entries of its own for 21 to 49, so nothing is entered twice; 20 is left out
    // because its entries are in the table. The 29 rounds add 29 * (1 + 24) = 725 entries. A
    // selector added to sub-command 20 in the table is repeated here without further change.
    for (int sub = 21; sub <= 49; ++sub) {
        // The plain number needs an entry, as 20 has one in the table. Without it modeSchema would
        // answer 21 with otherModes, which is empty for this command, and nothing would show that
        // a selector follows.
        schema.modes.emplace_back(sub, "submode");
        for (const auto& [selector, operands] : block) {
            // For sub-command 21 and selector 6 the number is 21006, with the list of 20006, "u16
            // u16 u32 f32 u32". The highest number made here is 49027, which keeps clear of the
            // block at 52000. A selector that sub-command 20 lacks is absent here too, so
            // modeSchema answers 21008 with otherModes.
            schema.modes.emplace_back(sub * 1000 + selector, operands);
        }
    }
    // The query is a byte, so its 256 values are entered in full, 52000 to 52255, and modeSchema
    // finds an entry for whichever one is read. The plain 52 is already marked submode in the
    // table. With the 725 entries above this makes 981 generated ones.
    for (int query = 0; query < 256; ++query) {
        // 52005 gets "u32 str", while its neighbours 52004 and 52006 get "u32".
        schema.modes.emplace_back(52000 + query, query == 5 ? "u32 str" : "u32");
    }
}

// Builds the schemas in table order, which the lookups depend on where they take the first match.
// A call makes a new list, so pointers into the results of two calls would differ for the same
// command. Code that needs schemas should go through commandSchemas, which keeps a single list.
std::vector<CommandSchema> makeSchemas() {
    std::vector<CommandSchema> schemas;
    // std::size takes the row count from the array itself, so it follows the table. One schema is
    // added per row, and with the space reserved up front the vector does not have to move
    // finished schemas, with their strings and mode lists, as it grows.
    schemas.reserve(std::size(kCommandRows));
    for (const CommandRow& row : kCommandRows) {
        // The reference points into the vector and is used until the end of this round, before the
        // next emplace_back. Adding another schema inside the round could leave it dangling if the
        // vector had to reallocate.
        CommandSchema& schema = schemas.emplace_back();
        schema.name = row.name;
        schema.opcode = row.opcode;
        schema.lineWord = row.lineWord;
        schema.operands = row.operands;
        // Mode entries keep the order of the row, so the first of two equal numbers would win in
        // modeSchema. The operand lists go over as whole strings, counts such as f32*3 included,
        // and are split on request by operandKinds.
        for (const ModeRow& mode : row.modes) {
            schema.modes.emplace_back(mode.mode, mode.operands);
        }
        schema.otherModes = row.otherModes;
        // Has to come after the row's modes are copied, since completeMinigameModes builds
        // sub-commands 21 to 49 from the entries of 20 it finds in schema.modes. Run earlier, it
        // would find none and add just the submode markers and the block of 52. The row is
        // recognised by its name, so under another name it would be left without the generated
        // modes.
        if (schema.name == "minigame_cmd") {
            completeMinigameModes(schema);
        }
    }
    return schemas;
}

}  // namespace

// Gives the same list at each call, and the lookups below search it. It is const and is not
// rebuilt, so pointers and references into it stay valid until the statics are destroyed at
// program exit, and a caller may keep them instead of searching again.
const std::vector<CommandSchema>& commandSchemas() {
    // A static inside a function is built when control first passes here, and other threads that
    // arrive meanwhile wait until it is done. If makeSchemas throws, the static counts as not
    // built and the next call tries again.
    static const std::vector<CommandSchema> schemas = makeSchemas();
    return schemas;
}

// Goes through the schemas from the top, so the cost grows with the position in the table. The
// match is exact and minds case: "wait" finds opcode 22, while "Wait" finds nothing. The pointer
// refers to an element of the shared list, so the caller must not delete it.
const CommandSchema* findSchemaByName(const std::string& name) {
    // The loop variable has to be a reference. With a copy, the address returned below would be
    // that of a local variable that ends with the round.
    for (const CommandSchema& schema : commandSchemas()) {
        if (schema.name == name) {
            return &schema;
        }
    }
    // An unknown name, the empty one included, gives a null pointer and no message, so the caller
    // has to test the result before using it and report the error itself.
    return nullptr;
}

// Searches by first match like findSchemaByName, with the kind of script as a second key for the
// number two commands share. For the other opcodes baseScript changes nothing: 22 is wait either
// way.
const CommandSchema* findSchemaByOpcode(std::uint8_t opcode, bool baseScript) {
    // Must be settled before the loop. The loop would stop at temp_flag, which stands above nop_25
    // in the table, and a base script's 25 would be taken to have the operands "u8 u16", where
    // nop_25 has none. Bytes of the next command would then be read as operands.
    if (opcode == 25) {
        // Goes by name because the opcode cannot tell the two rows apart. Both names have to stay
        // in the table; if one is missing, its kind of script gets a null pointer for 25.
        return findSchemaByName(baseScript ? "nop_25" : "temp_flag");
    }
    for (const CommandSchema& schema : commandSchemas()) {
        if (schema.opcode == opcode) {
            return &schema;
        }
    }
    // Reached for numbers without a row, such as 240, as the table ends at 230. Without a schema
    // the operands are unknown and so is their length, which means a reader cannot use this result
    // to step over the command.
    return nullptr;
}

// Expands an operand string to one entry per operand, so that a caller can go through kinds and
// values side by side. The parameter is such a string, taken from operands, modes or otherModes,
// and not a CommandSchema. "u8 u16*7" gives eight entries, one u8 and then seven u16; an empty
// string gives none. Kinds are not compared with a list of known ones, so a misspelt kind comes
// out as it is written.
std::vector<std::string> operandKinds(const std::string& schema) {
    std::vector<std::string> kinds;
    std::istringstream in(schema);
    std::string word;
    // Extraction skips white space of any length and fails at the end of the string, so doubled or
    // trailing spaces add no empty kinds. Commas do not separate: "u8,u16" would be a single kind.
    while (in >> word) {
        const std::size_t star = word.find('*');
        // A word without a star is one operand. Words such as mode, submode and tail also take
        // this path and come out unchanged; replacing them with the list for the number that was
        // read is up to the caller, by way of modeSchema.
        if (star == std::string::npos) {
            kinds.push_back(word);
            continue;
        }
        // For "f32*14" star is 3, the text after it is "14" and n becomes 14. std::stoi throws
        // std::invalid_argument when no number follows, so a row with "f32*" raises the exception
        // when its string is split, not when the schemas are built. The star must touch its kind:
        // "f32 *3" would give f32 and then three empty kinds.
        const int n = std::stoi(word.substr(star + 1));
        // A count of 0 adds nothing, so "u8*0" would drop the operand from the result without any
        // message.
        for (int i = 0; i < n; ++i) {
            kinds.push_back(word.substr(0, star));
        }
    }
    // The length is the number of operands after expansion: "u8 i16*6 u16*4 f32*4 u8 u8 str str"
    // of portrait_create gives 1 + 6 + 4 + 4 + 2 + 2 = 19 entries.
    return kinds;
}

// Gives the operand string that belongs to a mode, for operandKinds to split. When the answer is
// "submode", a second call with mode * 1000 + selector gets the real list: field_ctrl gives
// "submode" for 49 and "u16 u16 f32 f32 u8 u8 u16" for 49000. The result is a reference into
// schema, which therefore has to outlive it; schemas from the lookups above do so, being part of
// the static list.
const std::string& modeSchema(const CommandSchema& schema, int mode) {
    // Binding by reference matters for the return below, since a copied entry would end with the
    // loop and leave the caller a dangling reference. The search is linear, and for minigame_cmd
    // it may pass over more than a thousand entries, so a caller should look a mode up once and
    // keep the result.
    for (const auto& [value, operands] : schema.modes) {
        if (value == mode) {
            return operands;
        }
    }
    // An absent number is not reported as an error. For chr_look, mode 2 gives "u16 i32 u16", and
    // mode 0, which is not listed, gives "u16 i32". Where otherModes is empty, a caller that must
    // tell an unknown mode from one without operands has to look through schema.modes itself.
    return schema.otherModes;
}

}  // namespace ScriptTool
