// The battle command's animation-thread, effect and camera sub-commands:
// action and item animation functions started on the battle's threads and
// waited for, effects loaded and played on characters, and the battle
// camera steered through the battle view.
#include <iterator>

#include "game/app/battle_proc_base.h"
#include "game/script/battle_sub_commands.h"
#include "game/script/command_support.h"

namespace ScriptCommands {

namespace {

const BattleSubRow kAnimationRows[] = {
    {5, "bt_ani_magic", "b s", BattleGate::kActive, false},
    {6, "bt_ani_magic_wait", "b", BattleGate::kActive, false},
    {7, "bt_ani_item", "b s", BattleGate::kActive, false},
    {8, "bt_ani_item_wait", "b", BattleGate::kActive, false},
    {70, "bt_camera_zoom", "f f f", BattleGate::kActive, false},
    {71, "bt_camera_reset", "", BattleGate::kActive, false},
    {72, "bt_look_add", "c h", BattleGate::kActive, false},
    {73, "bt_look_sub", "c", BattleGate::kActive, false},
    {74, "bt_camera_param", "f", BattleGate::kActive, false},
    {75, "bt_camera_blend", "m b", BattleGate::kActive, false},
    {76, "bt_camera_hold", "", BattleGate::kActive, false},
    {82, "load_effect", "c b", BattleGate::kActive, false},
    {99, "bt_wait_display", "c", BattleGate::kActive, false},
    {113, "bt_camera_target", "d m b", BattleGate::kActive, false},
    {114, "bt_camera_distance", "d f m b", BattleGate::kActive, false},
    {126, "bt_camera_action", "f m b", BattleGate::kActive, false},
    {129, "bt_time_fade", "m", BattleGate::kActive, false},
    {133, "bt_ani_action", "", BattleGate::kActive, false},
    {134, "bt_ani_action_wait", "", BattleGate::kActive, false},
    {138, "bt_camera_manual", "", BattleGate::kActive, false},
    {146, "bt_zoom_near", "f f", BattleGate::kActive, false},
    {152, "bt_hit_effect", "c", BattleGate::kActive, false},
    {182, "bt_zoom_far", "f f", BattleGate::kActive, false},
    {207, "bt_zoom_save", "", BattleGate::kActive, false},
    {208, "bt_zoom_restore", "", BattleGate::kActive, false},
};

}  // namespace

BattleSubRows battleAnimationRows() { return {kAnimationRows, static_cast<std::uint32_t>(std::size(kAnimationRows))}; }

}  // namespace ScriptCommands
