// The battle command's movement, stand-place and facing sub-commands: actors
// walked, moved, jumped and pulled to places relative to characters (several
// step the motion and wait until it ends), stand places and safety points
// found on the battle map, and actors turned.
#include <iterator>

#include "game/app/battle_proc_base.h"
#include "game/script/battle_sub_commands.h"
#include "game/script/command_support.h"

namespace ScriptCommands {

namespace {

const BattleSubRow kMovementRows[] = {
    {19, "bt_place_check", "c w c d d d", BattleGate::kPresent, false},
    {29, "bt_set_area", "w f f", BattleGate::kActive, false},
    {53, "bt_route_point", "b c f f f s", BattleGate::kActive, false},
    {55, "bt_move_wait", "c c f f f f b b", BattleGate::kActive, false},
    {56, "bt_walk_route", "", BattleGate::kActive, false},
    {57, "bt_route_count", "", BattleGate::kActive, false},
    {58, "bt_store_place", "c d", BattleGate::kActive, false},
    {59, "bt_knock_back", "c f f f f", BattleGate::kActive, false},
    {60, "bt_pull", "c c f m", BattleGate::kActive, false},
    {61, "bt_jump", "c c f f f f f b", BattleGate::kActive, false},
    {62, "bt_move", "c c f f f f b b", BattleGate::kActive, false},
    {63, "bt_wait_move", "c", BattleGate::kActive, false},
    {65, "bt_turn", "c c f f", BattleGate::kActive, false},
    {109, "bt_on_walkable", "w", BattleGate::kActive, true},
    {110, "bt_set_safetypoint", "c c f f f d", BattleGate::kActive, false},
};

}  // namespace

BattleSubRows battleMovementRows() { return {kMovementRows, static_cast<std::uint32_t>(std::size(kMovementRows))}; }

}  // namespace ScriptCommands
