// The battle command's damage, hit-test, action-target and condition
// sub-commands: the acting character's action landed on its targets, the
// target list walked and changed, hit tests and conditions added and
// removed, the effects an action may deal.
#include <iterator>

#include "game/app/battle_proc_base.h"
#include "game/script/battle_sub_commands.h"
#include "game/script/command_support.h"

namespace ScriptCommands {

namespace {

constexpr std::uint16_t kActingTargets = 0xFFF9;
constexpr std::uint32_t kEnabledKinds = 5;

// A character operand as the battle's fighters know it: the acting
// character's targets and an id the hook does not know keep their id.
std::uint16_t fighterId(const BattleScriptCall& call, std::uint32_t n) {
    if (call.raw(n) == kActingTargets || call.id(n) == BattleScriptCall::kNone) {
        return call.raw(n);
    }
    return call.id(n);
}

void damage(KX3Script&, BattleScriptCall& call, BattleProcBase* battle) {
    if (battle != nullptr) {
        battle->scriptDamage(call.acting, fighterId(call, 0), fighterId(call, 1),
                             static_cast<std::int8_t>(call.integer(0)), call.integer(1) != 0);
    }
}

// Mode 0 names its rule: flag letters, a target kind and two numbers.
bool readSetTargets(KX3Script&, ScriptThread& thread, std::uint32_t& pos, BattleScriptCall& call) {
    call.ints[0] = thread.readCode<std::uint8_t>(pos);
    if (call.ints[0] == 0) {
        const char* letters = thread.readCodeString(pos);
        call.texts[0] = letters != nullptr ? letters : "";
        call.ints[1] = thread.readCode<std::uint16_t>(pos);
        readFloats(thread, pos, call.numbers, 2);
    }
    return !thread.m_codeFault;
}

void setTargets(KX3Script&, BattleScriptCall& call, BattleProcBase* battle) {
    if (battle != nullptr) {
        battle->scriptSetTargets(call.acting, static_cast<std::uint8_t>(call.integer(0)), call.text(0),
                                 static_cast<std::uint16_t>(call.integer(1)), call.number(0), call.number(1));
    }
}

void damageEnable(KX3Script&, BattleScriptCall& call, BattleProcBase* battle) {
    if (battle != nullptr) {
        battle->scriptEnableDamageEffects(call.acting, call.ints + 1, kEnabledKinds);
    }
}

void selectList(KX3Script&, BattleScriptCall& call, BattleProcBase* battle) {
    if (battle != nullptr) {
        const std::int32_t mode = call.integer(0);
        const bool onEntry = battle->scriptSelectList(call.acting, static_cast<std::uint8_t>(mode), call.integer(1));
        if (mode == 3) {
            call.result = onEntry ? 1 : 0;
        }
    }
}

// The number of the fighter's targets into the script variable (below 64).
void targetBegin(KX3Script& script, BattleScriptCall& call, BattleProcBase* battle) {
    if (battle != nullptr && battle->runScriptCall(call) && call.count >= 0 &&
        static_cast<std::uint32_t>(call.integer(0)) < KX3Script::kVarCount) {
        script.setVar(static_cast<std::uint32_t>(call.integer(0)), call.count);
    }
}

const BattleSubRow kDamageRows[] = {
    {0, "bt_damage", "c c b b", BattleGate::kActive, false, nullptr, damage},
    {1, "bt_damage_anime", "c x x b", BattleGate::kPresent, false},
    {2, "bt_target_begin", "b c", BattleGate::kPresent, false, nullptr, targetBegin},
    {3, "bt_target_next", "c", BattleGate::kPresent, false},
    {4, "bt_target_notify", "b", BattleGate::kPresent, false},
    {9, "bt_init_hit", "c", BattleGate::kActive, false},
    {10, "bt_check_hit", "c c", BattleGate::kPresent, true},
    {17, "bt_run_action", "c b", BattleGate::kActive, true},
    {18, "bt_set_targets", "", BattleGate::kActive, false, readSetTargets, setTargets},
    {48, "bt_check_nullify", "c c", BattleGate::kActive, true},
    {66, "bt_target_point", "c b f f f b b", BattleGate::kPresent, false},
    {85, "bt_is_human_size", "c", BattleGate::kActive, true},
    {123, "bt_hit_result", "c c", BattleGate::kActive, true},
    {175, "bt_has_cond2_bit", "c", BattleGate::kActive, true},
    {180, "bt_set_sway_point", "c x x x x", BattleGate::kPresent, false},
    {183, "bt_condition", "b c d d d b", BattleGate::kActive, true},
    {186, "bt_check_partner", "C s", BattleGate::kActive, true},
    {194, "bt_check_reflect", "c c", BattleGate::kActive, true},
    {197, "bt_damage_enable", "w d d d d d", BattleGate::kActive, false, nullptr, damageEnable},
    {202, "bt_clear_conditions", "c", BattleGate::kActive, false},
    {211, "bt_select_list", "b d", BattleGate::kActive, false, nullptr, selectList},
};

}  // namespace

BattleSubRows battleDamageRows() { return {kDamageRows, static_cast<std::uint32_t>(std::size(kDamageRows))}; }

}  // namespace ScriptCommands
