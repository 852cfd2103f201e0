// The battle command's controller, HUD, brave-order, assist and query
// sub-commands: the controller's flags, modes and lists, the HUD shown and
// hidden, brave orders, link attacks and assists, objectives and the
// queries of the battle's state.
#include <iterator>

#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/script/battle_sub_commands.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Query kind that has an answer without a battle; query compares the first integer operand with
// it.
constexpr std::int32_t kQueryLeader = 5;
// Result stored before the battle is asked, so a kind the battle leaves unanswered reads as -1.
constexpr std::int32_t kQueryUnset = -1;

// Without a battle controller kind 5 names the field's leading character;
// in a running battle the battle answers, -1 for what it does not know.
void query(KX3Script&, BattleScriptCall& call, BattleProcBase* battle) {
    // The controller is looked up through the application and the battle argument is left aside,
    // because this row has no gate and the choice between field and battle is made here.
    KX3App* app = getApp();
    BattleProcBase* controller = app != nullptr ? app->getBattleProc() : nullptr;
    if (controller == nullptr) {
        ScriptFieldMap* field = getFieldMap();
        if (call.integer(0) == kQueryLeader && field != nullptr) {
            call.result = field->getLeaderId();
        }
        // Without a controller, other kinds, or kind 5 with no field map, leave call.result as it
        // came in; the -1 is not written on this path.
        return;
    }
    (void)battle;
    // A controller that exists but is not active gives no answer: the result stays untouched, and
    // kind 5 does not go back to the field's leader.
    if (controller->isActive()) {
        // This must come before runScriptCall, which may overwrite it. The call's return value is
        // dropped, so a refusal shows up in the script as -1.
        call.result = kQueryUnset;
        (void)controller->runScriptCall(call);
    }
}

// The application's record of the enemy takes the level.
void monsInfo(KX3Script&, BattleScriptCall& call, BattleProcBase*) {
    // Operands are numbered per kind, so with the format "s w" the name is text 0 and the level is
    // integer 0, not integer 1. Without an application or its manager the command does nothing.
    KX3App* app = getApp();
    if (MonsDataInfoManager* info = app != nullptr ? app->getMonsDataInfoManager() : nullptr) {
        info->setValue(call.text(0), static_cast<std::uint16_t>(call.integer(0)));
    }
}

// The battle's copy of the records in a running battle, else the
// application's.
void monsFullInfo(KX3Script&, BattleScriptCall& call, BattleProcBase* battle) {
    // The tests run left to right, so the battle is asked only when it exists and is active. If it
    // returns false the call is not lost: control falls through to the application's records
    // below.
    if (battle != nullptr && battle->isActive() && battle->runScriptCall(call)) {
        return;
    }
    KX3App* app = getApp();
    if (MonsDataInfoManager* info = app != nullptr ? app->getMonsDataInfoManager() : nullptr) {
        (void)info->setFullInfo(call.text(0));
    }
}

// Row 130 takes effect neither in nor out of a battle, yet it still lists b, w and d, because the
// operands sit in the script code and have to be stepped over.
void nothing(KX3Script&, BattleScriptCall&, BattleProcBase*) {}

// The order menu's modes: 2 and 3 a byte, 4 a character, 5 a character and
// a flag, 50 a 16-bit value; read whether or not a battle runs.
bool readOrderMenu(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, BattleScriptCall& call) {
    // The mode decides how much code follows, which a fixed format string cannot express. Mode 5
    // reads a byte, a 16-bit id and another byte; mode 50 reads a byte and a 16-bit value; a mode
    // without a case reads just its own byte.
    const auto mode = thread.readCode<std::uint8_t>(pos);
    call.ints[0] = mode;
    switch (mode) {
        case 2:
        case 3: call.ints[1] = thread.readCode<std::uint8_t>(pos); break;
        case 4:
        case 5: {
            std::uint16_t id = thread.readCode<std::uint16_t>(pos);
            // 0xFFFE stands for the acting character. It is replaced before rawIds is filled, so
            // the raw id and the resolved id both refer to the real character.
            if (id == 0xFFFE) {
                id = call.acting;
            }
            call.rawIds[0] = id;
            // After a code fault the id just read means nothing, so the lookup is skipped. An id
            // that resolves to no character gives kNone in ids[0], while rawIds[0] keeps the
            // number from the script.
            const ScriptCharacter* character = thread.m_codeFault ? nullptr : resolveChara(script, thread, id);
            call.ids[0] = character != nullptr ? character->getId() : BattleScriptCall::kNone;
            if (mode == 5) {
                // The flag shares ints[1] with the byte of modes 2 and 3; ints[0] tells a reader
                // of the call which of them it holds.
                call.ints[1] = thread.readCode<std::uint8_t>(pos);
            }
            break;
        }
        // The value is read to move pos past it and is not stored in the call.
        case 50: (void)thread.readCode<std::uint16_t>(pos); break;
        default: break;
    }
    // Faults are tested once, after the reads, so on false the call may be partly filled and
    // should not be used.
    return !thread.m_codeFault;
}

// Each row gives the number, name, operand format, gate and a flag, then optionally a reader and a
// handler. The four rows with a handler of their own (81, 83, 92 and 130) are also the ones with
// no gate, so those handlers must cope with a missing battle. Row 212 supplies a reader instead,
// as its operands vary with the mode. Rows stand in rising order of number.
const BattleSubRow kControllerRows[] = {
    {25, "bt_set_battle_flags", "d", BattleGate::kActive, false},
    {26, "bt_clear_battle_flags", "d", BattleGate::kActive, false},
    {27, "bt_get_battle_flags", "", BattleGate::kActive, false},
    {40, "bt_assist", "b w f f f f", BattleGate::kActive, false},
    {42, "bt_assist_end", "w", BattleGate::kActive, false},
    {64, "bt_assist_flag", "w b", BattleGate::kActive, false},
    {81, "bt_mons_info", "s w", BattleGate::kNone, false, nullptr, monsInfo},
    {83, "bt_mons_full_info", "s", BattleGate::kNone, false, nullptr, monsFullInfo},
    {84, "bt_set_scale", "c b f f f", BattleGate::kActive, false},
    {86, "bt_result_hide", "b", BattleGate::kActive, false},
    {90, "bt_at_delay", "c d", BattleGate::kActive, false},
    {91, "bt_set_value", "b d", BattleGate::kActive, false},
    {92, "bt_query", "b", BattleGate::kNone, false, nullptr, query},
    {93, "bt_status_mark_on", "c", BattleGate::kActive, false},
    {94, "bt_status_mark_off", "c", BattleGate::kActive, false},
    {95, "bt_status_mark2_on", "c", BattleGate::kActive, false},
    {96, "bt_status_mark2_off", "c", BattleGate::kActive, false},
    {100, "bt_action_title", "s", BattleGate::kActive, false},
    {103, "bt_map_colour_restore", "", BattleGate::kActive, false},
    {104, "bt_map_colour_save", "", BattleGate::kActive, false},
    {105, "bt_field_pause", "", BattleGate::kActive, false},
    {106, "bt_field_resume", "", BattleGate::kActive, false},
    {107, "bt_store_positions", "w", BattleGate::kActive, false},
    {108, "bt_restore_positions", "w", BattleGate::kActive, false},
    {112, "bt_result_next", "", BattleGate::kActive, false},
    {115, "bt_set_selection", "w", BattleGate::kActive, false},
    {116, "bt_next_selection", "w", BattleGate::kActive, false},
    {118, "bt_start", "", BattleGate::kActive, false},
    {119, "bt_is_listed", "c", BattleGate::kActive, true},
    {121, "bt_is_owner_flagged", "c", BattleGate::kActive, false},
    {127, "bt_is_finishing", "", BattleGate::kActive, false},
    {130, "bt_nop7", "b w d", BattleGate::kNone, false, nullptr, nothing},
    {131, "bt_copy_targets", "c c", BattleGate::kActive, false},
    {135, "bt_is_robot_battle", "", BattleGate::kActive, true},
    {136, "bt_link_cutin", "", BattleGate::kActive, false},
    {137, "bt_is_current_actor", "c", BattleGate::kActive, false},
    {144, "bt_bp_add", "b", BattleGate::kActive, false},
    {147, "bt_reset_actor", "c", BattleGate::kActive, false},
    {151, "bt_hud", "b m", BattleGate::kActive, false},
    {153, "bt_single_low_hp", "b", BattleGate::kActive, false},
    {154, "bt_none", "", BattleGate::kActive, false},
    {159, "bt_is_time_mode2", "", BattleGate::kActive, false},
    {166, "bt_brave_order", "", BattleGate::kActive, false},
    {167, "bt_brave_order_end", "b", BattleGate::kActive, false},
    {168, "bt_brave_order_set", "d", BattleGate::kActive, false},
    {169, "bt_brave_order_get", "b d", BattleGate::kActive, true},
    {170, "bt_brave_order_step", "", BattleGate::kActive, false},
    {171, "bt_brave_order_apply", "", BattleGate::kActive, false},
    {172, "bt_brave_order_lock", "b", BattleGate::kActive, false},
    {173, "bt_brave_order_level", "", BattleGate::kActive, true},
    {176, "bt_link_cutin_end", "", BattleGate::kActive, false},
    {177, "bt_link_attack", "", BattleGate::kActive, false},
    {178, "bt_link_wait", "", BattleGate::kActive, false},
    {179, "bt_is_special", "", BattleGate::kActive, false},
    {181, "bt_set_turn_view", "b", BattleGate::kActive, false},
    {184, "bt_meter_blink", "c b b", BattleGate::kActive, false},
    {185, "bt_meter_hide", "c", BattleGate::kActive, false},
    {187, "bt_set_table16", "n n", BattleGate::kActive, false},
    {188, "bt_objective", "b b b s s", BattleGate::kActive, false},
    {189, "bt_objective_wait", "", BattleGate::kActive, false},
    {190, "bt_marker_clear", "", BattleGate::kActive, false},
    {191, "bt_is_battle_char", "w", BattleGate::kActive, false},
    {192, "bt_robot_part", "c b b", BattleGate::kActive, false},
    {195, "bt_get_leader", "", BattleGate::kActive, false},
    {196, "bt_set_scene", "s s", BattleGate::kActive, false},
    {198, "bt_end_actor", "w", BattleGate::kActive, false},
    {199, "bt_objective_clear", "d", BattleGate::kActive, false},
    {200, "bt_turn_counter", "d", BattleGate::kActive, false},
    {203, "bt_bp_set", "b", BattleGate::kActive, false},
    {205, "bt_robot_command", "d", BattleGate::kActive, false},
    {206, "bt_robot_reset", "", BattleGate::kActive, false},
    {212, "bt_order_menu", "", BattleGate::kActive, false, readOrderMenu},
    {213, "bt_debug_222", "b c w", BattleGate::kActive, false},
};

}  // namespace

// The returned view points at the constant table, which lives as long as the program, so a caller
// may keep it. The count comes from the array itself and follows when rows are added.
BattleSubRows battleControllerRows() { return {kControllerRows, static_cast<std::uint32_t>(std::size(kControllerRows))}; }

}  // namespace ScriptCommands
