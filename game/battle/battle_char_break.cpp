// A fighter's break gauge: subtraction, the break test, the guard break
// with its AT delay, cures, effect, filter, shake and sound, the refill
// and the full recovery.
#include <algorithm>
#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/tables/magic_table.h"

namespace {

// Upper bound for an icon's delay after a break has been added to it.
constexpr std::int32_t kAtCap = 999;
// This constant and the next are row numbers handed to getBtCalc, not the delays themselves.
constexpr std::int32_t kBreakDelayCalc = 9;
constexpr std::int32_t kVardanBreakDelayCalc = 15;
constexpr std::uint32_t kGuardBreakEffect = 2024;
constexpr std::uint32_t kGuardBreakEffectOption = 64;
constexpr std::uint16_t kGuardBreakSe = 35725;
constexpr std::uint32_t kBreakRecord = 11;
constexpr std::uint32_t kEnemyBreakBonus = 14;
constexpr std::uint16_t kEnemyBrokeFlag = 963;
// Stat changes, the buffs a guard break ends and the debuffs a recovery ends.
constexpr std::uint32_t kStatChanges = 0x1f8000;
// These conditions sit in the first list, so they go to cureCondition with false; the COND2_ mask
// below goes with true. The two lists reuse the same bits, so a mask sent with the wrong flag
// would cure unrelated conditions.
constexpr std::uint32_t kBreakCures1 =
    COND_INSIGHT | COND_HP_REGEN | COND_CP_REGEN | COND_PHYS_NULLIFY | COND_MAGIC_REFLECT | COND_PHYS_REFLECT;
constexpr std::uint32_t kBreakCures2 =
    COND2_FERVOR | COND2_SWORD_FLASH | COND2_SWORD_FLASH_B | COND2_PERFECT_GUARD | COND2_HIDDEN;
// Pins both masks at compile time: a renumbered condition stops the build here instead of quietly
// changing what a break cures. The second mask is 0x10381.
static_assert(kBreakCures1 == 0x7e00000 && kBreakCures2 == (897 | 0x10000));
constexpr std::uint32_t kAbnormal = 0x7fff;
constexpr std::uint32_t kResistibleDebuffs2 = 0x44024;
constexpr std::int32_t kRecoveryPopup = 3;

}  // namespace

// A negative amount raises the gauge, up to its maximum. With testOnly nothing is written and the
// result says whether the gauge would reach 0; otherwise the result is true whatever happened.
// With gauge 30, maximum 100 and amount 50 the value is -20, so the test gives true and the real
// call stores 0; amount -90 gives 120, stored as 100.
bool BattleCharWork::subBreakGauge(std::int32_t amount, bool testOnly) {
    CharacterStatus& s = getStatus();
    // Subtracted in 64 bits, because a large negative amount would overflow a 32-bit difference.
    const std::int64_t value = std::min<std::int64_t>(std::int64_t{s.breakGauge} - amount, s.maxBreakGauge);
    if (testOnly) {
        return value <= 0;
    }
    s.breakGauge = static_cast<std::int32_t>(std::max<std::int64_t>(value, 0));
    return true;
}

// The same sum as the test in subBreakGauge, but false for a fighter whose guard is already
// broken.
bool BattleCharWork::wouldGuardBreak(std::int32_t amount) const {
    const CharacterStatus& s = getStatus();
    const std::int64_t value = std::min<std::int64_t>(std::int64_t{s.breakGauge} - amount, s.maxBreakGauge);
    return value < 1 && !isGuardBroken();
}

// Returns true only for the hit that causes the break. Gauge 40 and amount 55 give -15, stored as
// 0, and guardBreak runs; a fighter already broken takes no gauge damage at all.
bool BattleCharWork::takeBreakDamage(std::int32_t amount, BattleCharWork* attacker) {
    if (isGuardBroken()) {
        return false;
    }
    CharacterStatus& s = getStatus();
    const std::int64_t value = std::int64_t{s.breakGauge} - amount;
    // std::clamp needs its upper bound at or above its lower one, so a negative maximum is raised
    // to 0 first.
    s.breakGauge = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::max(s.maxBreakGauge, 0)));
    // A maximum of 0 means the gauge can't be broken by damage, although it reads 0 after each
    // hit.
    if (s.breakGauge != 0 || s.maxBreakGauge == 0) {
        return false;
    }
    guardBreak(attacker);
    return true;
}

// Writes only the gauge; the guard-break condition itself is not cured here.
void BattleCharWork::refillBreakGauge() {
    CharacterStatus& s = getStatus();
    s.breakGauge = s.maxBreakGauge;
}

// Does not test for an existing break: takeBreakDamage does that first, and a second run would add
// the delay and count the break again. It needs magicWork, while battle, the app and the attacker
// may be null and their steps are then skipped or recorded without them.
void BattleCharWork::guardBreak(BattleCharWork* attacker) {
    KX3App* app = getApp();
    const bool vardan = battle != nullptr && battle->isVardanBattle();
    (void)magicWork->addCond2(this, COND2_GUARD_BREAK, 0, -1, 100);

    // The AT delay of a break on every icon of the fighter.
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    // Without the table the delay is 0, yet the icons below still flash.
    const std::int32_t delay =
        magic != nullptr ? magic->getBtCalc(vardan ? kVardanBreakDelayCalc : kBreakDelayCalc) : 0;
    if (battle != nullptr && battle->atManager != nullptr) {
        for (const bool second : {true, false}) {
            UIBtlAtIcon* icon = battle->atManager->findIcon(this, second);
            // An icon with a negative delay is left as it is, with neither delay nor flash.
            if (icon != nullptr && icon->delay >= 0) {
                // Summed in 64 bits: the delay is a battle constant of any value.
                const std::int64_t later = std::int64_t{icon->delay} + delay;
                // An icon at 990 with a delay of 20 would reach 1010 and is held at 999.
                icon->setDelay(static_cast<std::int32_t>(std::min<std::int64_t>(later, kAtCap)));
                icon->flashHit();
            }
        }
    }

    magicWork->cureCondition(COND2_ELATION, true);
    magicWork->removeStatChanges(kStatChanges, true);
    magicWork->cureCondition(kBreakCures1, false);
    magicWork->cureCondition(kBreakCures2, true);
    magicWork->cureCondition(COND_STEALTH, false);
    // Taking off the whole maximum leaves 0. After takeBreakDamage the gauge is there already;
    // this serves a guardBreak entered directly.
    subBreakGauge(getStatus().maxBreakGauge, false);

    const BattleCharWork* shown = this;
    if (vardan && (stateFlags & kAlternateForm) != 0) {
        shown = getOwnerEntry();
    }
    if (const CharWork* c = shown->chara; c != nullptr && app != nullptr) {
        // The point above the position by the model's height is the fallback for a model without a
        // centre node.
        Zizuz::Math::Vector3 at = c->getPosition() + Zizuz::Math::Vector3(0.0f, c->getHeight(), 0.0f);
        if (c->getCenterNode() != nullptr) {
            at = c->getCenterPosition();
        }
        // The effect grows with the shown fighter: its size vector times its
        // effect scale times the size's first axis.
        const Zizuz::Math::Vector3 size = shown->getSizeVector();
        // The X size counts twice: size (2, 3, 2) with an effect scale of 1 gives a factor of 2
        // and a scale of (4, 6, 4).
        const Zizuz::Math::Vector3 scale =
            size * (shown->statusRow.paramFloat(StatusData::kEffectScale) * size.getX());
        (void)app->getEffectMgr().playEffectById(kGuardBreakEffect, nullptr, &at, nullptr, &scale, nullptr, nullptr,
                                                 nullptr, kGuardBreakEffectOption, 0.0f);
    }
    if (app != nullptr) {
        app->setFilterLerp(0.1f, true, 1.0f, 3);
        if (KX3CameraMngr* camera = app->getCameraMngr(); camera != nullptr) {
            camera->shake(Zizuz::Math::Vector4(0.1f, 0.1f, 0.1f, 2.0f), 1.0f / 30.0f, 0.3f, 0.0f, 0.0f, 0, 0);
        }
    }
    workFlags &= ~kSBreakRequested;
    reactionCraftId = kNoMagic;
    // A break without an attacker is still recorded, as id 0 with false, which keeps it apart from
    // a real attacker whose id is 0.
    if (!vardan && battle != nullptr && battle->resultManager != nullptr) {
        battle->resultManager->breaks.record(attacker != nullptr ? attacker->getCharId() : 0, attacker != nullptr,
                                             getCharId());
    }
    // Unlike the record above, these counts are also made in a Vardan battle, and the flag is set
    // even when there is no battle.
    if (isEnemy()) {
        if (battle != nullptr) {
            if (battle->resultManager != nullptr) {
                battle->resultManager->tacticalBonusPanel->countEvent(kEnemyBreakBonus, true);
            }
            battle->countBattleRecord(kBreakRecord);
        }
        if (app != nullptr) {
            app->setFlag(kEnemyBrokeFlag);
        }
    }
    if (app != nullptr) {
        (void)app->playSe(kGuardBreakSe, 1.0f);
    }
}

// Cures come first and the new condition after them, then the gauge and CP are filled. Like
// guardBreak it needs magicWork; without a battle only the popup is left out.
void BattleCharWork::recoverFully(std::int32_t turns) {
    magicWork->cureCondition(kAbnormal, false);
    magicWork->cureCondition(kResistibleDebuffs2, true);
    magicWork->removeStatChanges(kStatChanges, false);
    (void)magicWork->addCond2(this, COND2_ELATION, 0, turns, 100);
    refillBreakGauge();
    if (battle != nullptr) {
        battle->showPopup(this, kRecoveryPopup, 0, 0);
    }
    // The maximum is passed as a negative cost, which gives CP back. The cast precedes the minus
    // so that the negation is a signed one.
    subCP(-static_cast<std::int32_t>(getStatus().maxCp));
}
