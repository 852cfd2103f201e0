// The battle command's actor-state sub-commands: the flag words, work values
// and status values of battle characters (the HUD's meters follow a status
// change), their id lists, temporary and follow characters, and afterimages.
#include <iterator>

#include "game/app/battle_proc_base.h"
#include "game/script/battle_sub_commands.h"
#include "game/script/command_support.h"

namespace ScriptCommands {

namespace {

// Describes one group of battle sub-commands as data: number, name, operand letters, the battle
// state needed, and whether the result is zeroed first. The rows name no read or act function, so
// readOperands decodes them and the running battle's runScriptCall does the work; without a battle
// even the kNone rows have no effect. The letters must match the script's bytes exactly, as they
// decide where the next command starts: "c w w" in row 148 takes six bytes after the sub-command
// byte. Rows are found by number, so their order here does not matter.
const BattleSubRow kActorStateRows[] = {
    {11, "bt_set_flags", "c d", BattleGate::kActive, false},
    {12, "bt_clear_flags", "c d", BattleGate::kActive, false},
    {13, "bt_get_flags", "c", BattleGate::kPresent, true},
    {14, "bt_set_work", "c w d", BattleGate::kActive, false},
    {15, "bt_get_work", "c w", BattleGate::kPresent, true},
    {16, "bt_get_state_byte", "c", BattleGate::kPresent, true},
    {20, "bt_knock_out", "c", BattleGate::kActive, false},
    {21, "set_afterimage_on", "c f f f f f", BattleGate::kNone, false},
    {22, "bt_afterimage_stop", "b", BattleGate::kNone, false},
    {23, "set_afterimage_create", "c d", BattleGate::kActive, false},
    {24, "bt_afterimage_clear", "", BattleGate::kNone, false},
    {30, "bt_create_temp", "w w s s", BattleGate::kActive, false},
    {31, "bt_delete_temp", "w", BattleGate::kActive, false},
    {32, "bt_create_follow", "w f f", BattleGate::kActive, false},
    {33, "bt_follow_show", "", BattleGate::kActive, false},
    {34, "bt_follow_hide", "", BattleGate::kActive, false},
    {35, "bt_follow_place", "", BattleGate::kActive, false},
    {36, "bt_follow_appear", "", BattleGate::kActive, false},
    {37, "bt_follow_erase", "", BattleGate::kActive, false},
    {38, "bt_follow_flag", "b", BattleGate::kActive, false},
    {39, "bt_follow_offset", "f f", BattleGate::kActive, false},
    {46, "bt_set_record_flag", "c", BattleGate::kActive, false},
    {47, "bt_clear_record_flag", "c", BattleGate::kActive, false},
    {49, "bt_afterimage_pair", "c", BattleGate::kNone, false},
    {50, "bt_afterimage_remove", "", BattleGate::kNone, false},
    {51, "set_afterimage_anime", "c s s", BattleGate::kNone, false},
    {52, "bt_target_follow_flag", "b", BattleGate::kActive, false},
    {97, "bt_set_status", "c b n", BattleGate::kActive, false},
    {98, "bt_get_status", "c b", BattleGate::kActive, true},
    {101, "bt_save_anime", "c", BattleGate::kActive, false},
    {102, "bt_restore_anime", "c", BattleGate::kActive, false},
    {111, "bt_get_state_byte2", "", BattleGate::kActive, true},
    {120, "bt_set_work32", "c w", BattleGate::kActive, false},
    {122, "bt_set_record_bit10", "c b", BattleGate::kActive, false},
    {125, "bt_get_owner_bit", "b", BattleGate::kActive, false},
    {142, "bt_add_id", "c w", BattleGate::kActive, false},
    {143, "bt_clear_ids", "c", BattleGate::kActive, false},
    {145, "bt_set_work16a", "c w", BattleGate::kActive, false},
    {148, "bt_set_work16b", "c w w", BattleGate::kActive, false},
    {158, "bt_is_model", "c s", BattleGate::kActive, true},
    {201, "bt_set_robot_values", "c n n n", BattleGate::kActive, false},
    {204, "bt_has_id", "c w", BattleGate::kActive, true},
    {209, "bt_add_id2", "b c w", BattleGate::kActive, false},
    {210, "bt_remove_id2", "b c w", BattleGate::kActive, false},
};

}  // namespace

// Hands out a pointer to the array, not a copy. The array has static storage, which the lookup
// table relies on because it keeps the row addresses. The count follows the array's size, so a new
// row is picked up without a change here. Its number must be unused in the other four groups too,
// since a later group's row replaces an earlier one.
BattleSubRows battleActorStateRows() { return {kActorStateRows, static_cast<std::uint32_t>(std::size(kActorStateRows))}; }

}  // namespace ScriptCommands
