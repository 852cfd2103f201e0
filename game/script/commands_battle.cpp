// Command 51, the battle command: a sub-command byte, then its operands.
// The reserved numbers do nothing; the acting fighter's damage, target,
// allowed-effect and character-list sub-commands act through the battle
// controller.
// A sub-command whose handler has not come yet ends the thread with a line,
// since the length of its operands is unknown here.
#include <algorithm>
#include <iterator>

#include "framework/core/text_helpers.h"
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

constexpr std::uint8_t kLastSubCommand = 213;
constexpr std::uint8_t kReservedSubCommands[] = {28,  41,  43,  44,  45,  54,  67,  68,  69,  77,  78,  79,
                                                 80,  87,  88,  89,  117, 124, 128, 132, 139, 140, 141, 149,
                                                 150, 155, 156, 157, 160, 161, 162, 163, 164, 165, 174, 193};
constexpr std::uint8_t kDamage = 0;
constexpr std::uint8_t kSetTargets = 18;
constexpr std::uint8_t kDamageEnable = 197;
constexpr std::uint8_t kSelectList = 211;
constexpr std::uint32_t kEnabledKinds = 5;

bool reserved(std::uint8_t sub) {
    return sub > kLastSubCommand || std::find(std::begin(kReservedSubCommands), std::end(kReservedSubCommands), sub) !=
                                        std::end(kReservedSubCommands);
}

// The running battle, null outside one.
BattleProcBase* activeBattle() {
    KX3App* app = getApp();
    return app != nullptr && battleRunning(*app) ? app->getBattleProc() : nullptr;
}

int setTargets(ScriptThread& thread, std::uint32_t pos) {
    const auto mode = thread.readCode<std::uint8_t>(pos);
    const char* letters = "";
    std::uint16_t kind = 0;
    float numbers[2] = {};
    if (mode == 0) {
        letters = thread.readCodeString(pos);
        kind = thread.readCode<std::uint16_t>(pos);
        readFloats(thread, pos, numbers, 2);
    }
    BattleProcBase* battle = activeBattle();
    if (!thread.m_codeFault && battle != nullptr) {
        battle->scriptSetTargets(thread.getChrId(), mode, letters != nullptr ? letters : "", kind, numbers[0],
                                 numbers[1]);
    }
    return next(thread, pos);
}

// The acting fighter's action on the target (0xFFF9 its targets) from the
// attacker (0xFFFE the acting fighter), with the share of its damage.
int damage(ScriptThread& thread, std::uint32_t pos) {
    const auto target = thread.readCode<std::uint16_t>(pos);
    const auto attacker = thread.readCode<std::uint16_t>(pos);
    const auto percent = thread.readCode<std::int8_t>(pos);
    const auto flag = thread.readCode<std::uint8_t>(pos);
    BattleProcBase* battle = activeBattle();
    if (!thread.m_codeFault && battle != nullptr) {
        const std::uint16_t acting = thread.getChrId();
        battle->scriptDamage(acting, target == 0xFFFE ? acting : target, attacker == 0xFFFE ? acting : attacker,
                             percent, flag != 0);
    }
    return next(thread, pos);
}

int damageEnable(ScriptThread& thread, std::uint32_t pos) {
    (void)thread.readCode<std::uint16_t>(pos);
    std::int32_t kinds[kEnabledKinds];
    for (std::int32_t& kind : kinds) {
        kind = thread.readCode<std::int32_t>(pos);
    }
    BattleProcBase* battle = activeBattle();
    if (!thread.m_codeFault && battle != nullptr) {
        battle->scriptEnableDamageEffects(thread.getChrId(), kinds, kEnabledKinds);
    }
    return next(thread, pos);
}

int selectList(KX3Script& script, ScriptThread& thread, std::uint32_t pos) {
    const auto mode = thread.readCode<std::uint8_t>(pos);
    const auto group = thread.readCode<std::int32_t>(pos);
    BattleProcBase* battle = activeBattle();
    if (!thread.m_codeFault && battle != nullptr) {
        const bool onEntry = battle->scriptSelectList(thread.getChrId(), mode, group);
        if (mode == 3) {
            script.m_intResult = onEntry ? 1 : 0;
        }
    }
    return next(thread, pos);
}

int battleSubCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    if (thread.m_codeFault || reserved(sub)) {
        return next(thread, pos);
    }
    switch (sub) {
        case kDamage: return damage(thread, pos);
        case kSetTargets: return setTargets(thread, pos);
        case kDamageEnable: return damageEnable(thread, pos);
        case kSelectList: return selectList(script, thread, pos);
        default: break;
    }
    frameworkLog(1, "%s(%d): battle sub-command %d is not available\n", thread.scriptNameForMessages(),
                 static_cast<int>(thread.m_line), static_cast<int>(sub));
    thread.finish();
    return 0;
}

}  // namespace

void registerBattleCommand(ScriptCommand* scene) { scene[51] = battleSubCommand; }

}  // namespace ScriptCommands
