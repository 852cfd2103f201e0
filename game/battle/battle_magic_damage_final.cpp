// The end of the damage pass: the final damage with its floors, difficulty
// and cap, the break effects, the master quartz' rewards and drains,
// absorption or the HP and break-gauge loss with the sword-flash follow-up,
// the CP and AP gains, the AI's damage triggers, the tactical bonuses and
// monster notes, the cleanup and the target's reaction.
#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_damage_pass.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/battle_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

using DamagePass::Pass;
using DamagePass::clamp32;
using DamagePass::logInt;

constexpr std::int64_t kDamageCap = 9999999;
// Doubles as the answer when there is no link manager, so such hits get no break effect.
constexpr std::uint32_t kNoBreakKind = 5;
constexpr std::uint32_t kBreakSe = 35717;
constexpr std::uint32_t kAbsorbSe = 35770;
constexpr std::uint32_t kAbsorbEffect = 2026;
// These two bits belong to workFlags of the struck character. kBreakAnalysisBit has the same value
// as kHitByAction but is used on analyzeBits of the monster notes, so they are not
// interchangeable.
constexpr std::uint32_t kHitByAction = 0x40;
constexpr std::uint32_t kForcedHit = 0x80;
constexpr std::uint8_t kBreakAnalysisBit = 0x40;
constexpr std::uint32_t kAnalysisBonus = 17;
constexpr std::uint32_t kOverkillBonus = 10;
constexpr std::int16_t kOverkillRow = 10;
constexpr std::uint32_t kGuardBreakMission = 1;

void playFinalSe(std::uint32_t id) {
    if (KX3App* a = getApp()) {
        (void)a->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

void playFinalEffectAt(std::uint32_t id, const Zizuz::Math::Vector3& at) {
    if (KX3EffectMgr* effects = getEffectMgr()) {
        (void)effects->playEffectById(id, nullptr, &at, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0.0f);
    }
}

void showFinalPopup(Pass& pass, BattleCharWork* c, std::int32_t kind, std::int64_t value, bool refresh) {
    if (pass.battle == nullptr) {
        return;
    }
    pass.battle->showPopup(c, kind, logInt(value), 0);
    if (refresh) {
        pass.battle->refreshMiniMeters(c, 0);
    }
}

// The attacker's dealt total, kept within 32 bits over a long battle.
void addDealt(BattleCharWork* attacker, std::int64_t amount) {
    // The sum is formed in 64 bits before clamp32 cuts it, because adding two 32-bit values
    // directly could overflow first.
    attacker->damageDealt = static_cast<std::int32_t>(clamp32(std::int64_t{attacker->damageDealt} + amount));
}

const char* notesName(const BattleCharWork* c) { return c->statusRow.name.c_str(); }

// Prefers the notes held by the battle and falls back to those of the application. The result can
// be null when neither exists, so callers have to test it.
MonsDataInfoManager* battleNotes(Pass& pass) {
    if (pass.battle != nullptr && pass.battle->monsInfo != nullptr) {
        return pass.battle->monsInfo;
    }
    KX3App* a = getApp();
    return a != nullptr ? a->getMonsDataInfoManager() : nullptr;
}

void grantAnalysisBonus(Pass& pass) {
    if (pass.battle != nullptr && pass.battle->resultManager != nullptr) {
        pass.battle->resultManager->tacticalBonusPanel->countEvent(kAnalysisBonus, true);
    }
}

void showBreakEffect(Pass& pass, std::uint32_t kind) {
    BattleCharWork* target = pass.target;
    pass.work.breakOccurred = 1;
    pass.work.breakTarget = target;
    const float angle = static_cast<float>(randomUint() % 360) * 3.14159265f / 180.0f;
    // The effect appears three quarters up the target's height, on a circle of radius 0.25 around
    // it, at a random angle so that repeated breaks do not overlap exactly.
    const Zizuz::Math::Vector3 at = target->getPosition() +
                                    Zizuz::Math::Vector3(0.25f * std::sin(angle), 0.75f * target->getHeight(),
                                                         0.25f * std::cos(angle));
    // Kinds 0 to 3 map to effects 2078 to 2081 and shake the camera. Kind 6 has its own effect and
    // no shake. Other values show nothing here but still record the break and update the notes.
    if (kind == 6) {
        playFinalSe(kBreakSe);
        playFinalEffectAt(pass.vardan ? 2102 : 2082, at);
    } else if (kind <= 3) {
        playFinalSe(kBreakSe);
        playFinalEffectAt(2078 + kind, at);
        KX3App* a = getApp();
        if (KX3CameraMngr* camera = a != nullptr ? a->getCameraMngr() : nullptr) {
            camera->shake(Zizuz::Math::Vector4(0.05f, 0.05f, 0.05f, 0.0f), 1.0f / 30.0f, 0.2f, 0.0f, 0.0f, 0, 0);
        }
    }
    if (MonsDataInfoManager* book = battleNotes(pass)) {
        const MonsInfo* before = book->getInfo(notesName(target));
        // The bit is read before and after the call, and the bonus is granted only if it went from
        // clear to set. Further breaks on a monster already analysed therefore earn nothing more.
        const bool known = before != nullptr && (before->analyzeBits & kBreakAnalysisBit) != 0;
        (void)book->setAnalyzeBits(notesName(target), kBreakAnalysisBit, false);
        const MonsInfo* after = book->getInfo(notesName(target));
        if (!known && after != nullptr && (after->analyzeBits & kBreakAnalysisBit) != 0) {
            grantAnalysisBonus(pass);
        }
    }
}

// A guard break takes the place of these effects, hence the early return. The method must run
// before the HP loss, since the branch for ordinary battles compares the damage with the HP the
// target still has.
void breakEffects(Pass& pass) {
    if (pass.guardBroken || pass.battle == nullptr) {
        return;
    }
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* target = pass.target;
    if (pass.vardan) {
        BattleCharWork* ownerEntry = target->getOwnerEntry();
        bool prepared = false;
        // Owner flag 0x4 is spent by this hit: it is cleared and handed to the check as prepared.
        // An attacker with the actor mark bit neither uses nor clears it.
        if ((ownerEntry->ownerFlags & 0x4) != 0 && (attacker->workFlags & DamagePass::kActorMarkBit) == 0) {
            target->clearOwnerFlags(0x4);
            prepared = true;
        }
        // Reset before the check so that a result from an earlier hit does not linger.
        pass.battle->vardanBreakFlag = 0;
        Zizuz::logPrintf(0, "┌Vardan戦：「崩し」確認 ------------------------------------------------------\n");
        const std::int32_t kind = pass.battle->checkVardanBreak(
            attacker, target, pass.critical, prepared, static_cast<std::uint32_t>(std::max<std::int64_t>(pass.d, 0)));
        if (kind == static_cast<std::int32_t>(kNoBreakKind)) {
            return;
        }
        Zizuz::logPrintf(0, "│ 「崩し」発生！\n");
        BattleCharWork* targetOwner = pass.battle->getOwnerChar(target);
        if (attacker->isEnemy()) {
            // When an enemy causes the break, the records of this action that point at the
            // target's owner are marked critical, even if the hit itself was not.
            for (BattleHitRecord& record : pass.work.hitRecords) {
                if (record.target == targetOwner) {
                    record.critical = 1;
                }
            }
        }
        bool shown = (ownerEntry->ownerFlags & 0x1) == 0 && (attacker->workFlags & DamagePass::kActorMarkBit) == 0;
        // Flag 0x20 overrides both reasons for hiding the effect and is cleared at once, so it
        // works for one break only.
        if ((ownerEntry->ownerFlags & 0x20) != 0) {
            target->clearOwnerFlags(0x20);
            shown = true;
        }
        std::uint32_t shownKind = static_cast<std::uint32_t>(kind);
        // With noKnockOut set, a shown break becomes kind 6 and the protection stays. A hidden
        // break clears the protection instead.
        if (target->noKnockOut != 0) {
            if (shown) {
                shownKind = 6;
            } else {
                target->noKnockOut = 0;
            }
        }
        if (shown) {
            showBreakEffect(pass, shownKind);
        }
        return;
    }
    const std::uint32_t kind =
        pass.battle->linkMgr != nullptr ? pass.battle->linkMgr->breakKind(attacker, target, pass.critical) : kNoBreakKind;
    // The effect is kept for hits that leave the target standing: an absorbed hit, one that
    // reaches the remaining HP, or a target already incapacitated shows nothing.
    if (kind != kNoBreakKind && !pass.absorbed && pass.d < target->getStatus().hp && !target->isIncapacitated(false)) {
        showBreakEffect(pass, kind);
    }
}

void lethalRewards(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    // Runs before the target loses HP, so a kill is predicted by comparing the final damage with
    // the current HP. Called after takeHit, the test would compare against the reduced HP.
    if (pass.work.masterQuartzEnabled == 0 || pass.d < pass.target->getStatus().hp) {
        return;
    }
    for (BattleMasterQuartz& slot : attacker->masterQuartz) {
        if (const MasterQuartzEffect* e = slot.effect(1)) {
            const std::int64_t cp = DamagePass::wholePart(e->values[0]);
            // Subtracting a negative amount is how CP is added here; drains does the same with EP.
            attacker->subCP(static_cast<std::int32_t>(-cp));
            showFinalPopup(pass, attacker, 6, cp, false);
            slot.playActivation();
        }
        if (const MasterQuartzEffect* e = slot.effect(6)) {
            KX3App::CharacterStatus s;
            attacker->getBattleStatus(s);
            // The heal is a percentage of the attacker's own maximum HP, not of the damage: 8000
            // HP and a value of 10 give 800.
            const std::int64_t heal = DamagePass::wholePart(static_cast<double>(s.maxHp) * e->values[0] / 100.0);
            attacker->addHP(static_cast<std::int32_t>(std::max<std::int64_t>(heal, 0)));
            showFinalPopup(pass, attacker, 3, heal, true);
            slot.playActivation();
        }
    }
}

void drains(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    if (pass.work.masterQuartzEnabled == 0 || !pass.damagingRow()) {
        return;
    }
    const bool arts = pass.action().getActionClass(true) == 2;
    const bool physical = pass.action().isPhysicalAction();
    // The share is taken from the final damage after cap and limit: 2000 at a value of 5 gives
    // 100. It cannot go below 0, so a negative d does not hurt the attacker.
    auto share = [&](const MasterQuartzEffect* e) {
        return std::max<std::int64_t>(DamagePass::wholePart(static_cast<double>(pass.d) * e->values[0] / 100.0), 0);
    };
    for (BattleMasterQuartz& slot : attacker->masterQuartz) {
        // Several effects of one slot can fire on the same hit. The flag collects them so that the
        // slot's activation plays once.
        bool used = false;
        if (const MasterQuartzEffect* e = slot.effect(12); e != nullptr && arts) {
            attacker->subEP(static_cast<std::int32_t>(-share(e)));
            showFinalPopup(pass, attacker, 4, share(e), false);
            used = true;
        }
        if (const MasterQuartzEffect* e = slot.effect(8); e != nullptr && arts) {
            attacker->addHP(static_cast<std::int32_t>(share(e)));
            showFinalPopup(pass, attacker, 3, share(e), false);
            used = true;
        }
        if (const MasterQuartzEffect* e = slot.effect(7); e != nullptr && physical) {
            attacker->addHP(static_cast<std::int32_t>(share(e)));
            showFinalPopup(pass, attacker, 3, share(e), false);
            used = true;
        }
        if (const MasterQuartzEffect* e = slot.effect(11); e != nullptr && physical) {
            attacker->subEP(static_cast<std::int32_t>(-share(e)));
            showFinalPopup(pass, attacker, 4, share(e), true);
            used = true;
        }
        if (used) {
            slot.playActivation();
        }
    }
}

// Takes the place of takeHit for absorbed hits, so neither HP damage nor K is applied, and there
// are no CP or AP gains and no AI triggers. An absorb rate of 50 on 2000 damage heals 1000.
void absorb(Pass& pass) {
    BattleCharWork* target = pass.target;
    if (target->isIncapacitated(false)) {
        Zizuz::logPrintf(0, "BattleMagic::Not heal at dying\n");
        return;
    }
    const std::int64_t a = DamagePass::percentUnsigned(pass.absorbRate, pass.d);
    target->addHP(static_cast<std::int32_t>(a));
    Zizuz::logPrintf(2, "｜ ダメージ吸収(%d = %d * %d％)\n", logInt(a), logInt(pass.d), static_cast<int>(pass.absorbRate));
    showFinalPopup(pass, target, 3, a, true);
    playFinalSe(kAbsorbSe);
    Zizuz::Math::Vector3 at = target->getPosition();
    if (target->chara != nullptr && target->chara->getCenterNode() != nullptr) {
        at = target->chara->getCenterPosition();
    }
    playFinalEffectAt(kAbsorbEffect, at);
}

// A second, separate loss of HP after the main hit. It relies on kHitByAction, which takeHit sets
// before calling it, and leaves pass.d unchanged, so the CP and AP gains that follow count only
// the main damage.
void swordFlash(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* target = pass.target;
    const std::uint8_t category = pass.action().category;
    if (attacker->magicWork == nullptr || (target->workFlags & kHitByAction) == 0 ||
        !(category == 1 || category == 23 || category == 30 || category == 31)) {
        return;
    }
    const ConditionSlot* slot = attacker->magicWork->findConditionSlot(COND2_SWORD_FLASH, true, false);
    if (slot == nullptr) {
        slot = attacker->magicWork->findConditionSlot(COND2_SWORD_FLASH_B, true, false);
    }
    if (slot == nullptr) {
        return;
    }
    // The share comes from pass.p, not from the final damage: a condition value of 30 with p =
    // 1000 gives 300. Difficulty, cap and limitDamage are then applied afresh, as the main hit's
    // corrections do not carry over.
    const std::int64_t share = DamagePass::percentUnsigned(slot->value, pass.p);
    std::int64_t f = pass.work.difficultyCorrection(static_cast<std::uint32_t>(share), attacker, target);
    f = target->limitDamage(static_cast<std::int32_t>(std::min(f, kDamageCap)), false, &pass.action());
    target->takeDamage(static_cast<std::int32_t>(f));
    addDealt(attacker, f);
    showFinalPopup(pass, target, 2, f, true);
}

// Runs at the end of takeHit so that it sees the HP left after the sword flash. The early return
// covers both loops: if the target is down or has no AI work, the other characters are not
// triggered either.
void aiTriggers(Pass& pass) {
    BattleCharWork* target = pass.target;
    if (target->getStatus().hp <= 0 || target->aiWork == nullptr) {
        return;
    }
    KX3App::CharacterStatus s;
    target->getBattleStatus(s);
    for (const AlgoRow* row : target->aiWork->algoRows) {
        // The roll runs from 0 to 99, so a rate of 100 passes every time and 0 never does. The
        // first parameter is a percentage of maximum HP: 20 with 5000 HP asks for at least 1000
        // damage.
        if (row == nullptr || row->condition != 10 || randomUint() % 100 >= row->rate) {
            continue;
        }
        const std::int64_t check = DamagePass::percent(row->param1, s.maxHp);
        Zizuz::logPrintf(2, "自分がダメージを受けた:damage(%d) >= check(%d)\n", logInt(pass.d), logInt(check));
        if (pass.d >= check) {
            // The loop goes on after a match, so the last fitting row wins. The loop below may
            // replace it again.
            target->pendingAction = row;
        }
    }
    if (pass.battle == nullptr) {
        return;
    }
    const std::uint16_t id = target->getCharId();
    for (BattleCharWork* c : pass.battle->chars) {
        if (c->aiWork == nullptr) {
            continue;
        }
        for (const AlgoRow* row : c->aiWork->algoRows) {
            // Condition 64 lets a character respond when the one named by param1 is hit. It has
            // neither a chance roll nor a damage threshold.
            if (row != nullptr && row->condition == 64 && row->param1 == id) {
                c->pendingAction = row;
            }
        }
    }
}

void takeHit(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* target = pass.target;
    const MagicData& action = pass.action();
    target->workFlags |= kHitByAction;
    if (DamagePass::anyKind(action, {8, 4, 6, 241, 242, 243})) {
        target->workFlags |= kForcedHit;
    }
    // A negative d is treated as 0 here but stays negative in pass.d, because reactions later
    // branches on that sign.
    const auto d = static_cast<std::int32_t>(std::max<std::int64_t>(pass.d, 0));
    const std::int32_t before = target->getStatus().hp;
    target->takeDamage(d);
    addDealt(attacker, d);
    char from[16];
    char to[16];
    (void)std::snprintf(from, sizeof(from), "%d", static_cast<int>(before));
    (void)std::snprintf(to, sizeof(to), "%d", static_cast<int>(target->getStatus().hp));
    Zizuz::logPrintf(2, "｜ 最終ダメージ(%d) %s -> %s\n", static_cast<int>(d), from, to);
    if (pass.display) {
        showFinalPopup(pass, target, 1, d, true);
    }
    // Break damage goes to pass.defender while the HP loss went to pass.target. The guard-break
    // meter and the mission report sit inside this block, so they depend on K being above 0.
    if (pass.k > 0) {
        (void)pass.defender->takeBreakDamage(static_cast<std::int32_t>(pass.k), attacker);
        if (pass.display && pass.battle != nullptr) {
            pass.battle->refreshMiniMeters(pass.defender, 3);
            if (pass.guardBroken) {
                pass.battle->refreshMiniMeter(pass.defender, 2, 1, 0);
            }
        }
        if (pass.guardBroken) {
            if (KX3App* a = getApp()) {
                (void)a->getMissionTracker().reportLimitedEvent(kGuardBreakMission,
                                                                static_cast<std::int16_t>(attacker->getCharId()));
            }
        }
    }
    swordFlash(pass);
    if (action.category != 8) {
        pass.work.gainCp(attacker, target, d);
    }
    if (action.category != 33 && action.category != 8) {
        (void)pass.work.gainAp(2, target, d);
    }
    aiTriggers(pass);
}

// Counts only hits with positive damage from a non-enemy on an enemy. hpBefore has to be read
// before takeHit, since the target's HP has already changed by now.
void bonuses(Pass& pass, std::int32_t hpBefore) {
    BattleCharWork* target = pass.target;
    if (pass.attacker->isEnemy() || !target->isEnemy() || pass.d <= 0 || pass.battle == nullptr) {
        return;
    }
    const BattleUIData* row = pass.battle->battleTable != nullptr ? pass.battle->battleTable->find(kOverkillRow) : nullptr;
    if (row != nullptr && target->getStatus().hp == 0) {
        // The low byte of the table field is the multiple of the remaining HP that the killing hit
        // must reach. With a factor of 2 and 500 HP before the hit, 1000 damage earns the bonus.
        const std::int64_t factor = static_cast<std::uint8_t>(row->layout[9] & 0xFF);
        if (pass.d >= factor * hpBefore && pass.battle->resultManager != nullptr) {
            (void)pass.battle->resultManager->getTacticalPoint(kOverkillBonus);
        }
    }
    MonsDataInfoManager* book = battleNotes(pass);
    if (book == nullptr) {
        return;
    }
    if (pass.vardan) {
        book->setDefeatCount(notesName(target), 255);
    }
    if (book->countHit(notesName(target))) {
        grantAnalysisBonus(pass);
    }
}

}  // namespace

namespace DamagePass {

// Settles d first and then spends it. Break effects, rewards and drains come before the HP loss
// because they judge the hit by the HP the target still has; bonuses comes last because it needs
// the HP left afterwards.
void finalDamage(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* target = pass.target;
    const MagicData& action = pass.action();
    if (taskIn(attacker, {30, 31, 42})) {
        pass.d = std::max<std::int64_t>(pass.d, target->getStatus().hp);
        // Marks the floor so that the difficulty correction below is skipped; otherwise it could
        // pull the damage back under the target's HP.
        pass.underTaskFloor = true;
    } else if (action.category == 8) {
        KX3App::CharacterStatus s;
        target->getBattleStatus(s);
        // Category 8 discards the computed damage and takes a random 18 to 22 percent of maximum
        // HP. The next step holds it one point short of a kill: 10000 maximum HP and a roll of 20
        // give 2000, but with 1500 HP left it becomes 1499.
        pass.d = percentUnsigned(randomIntRange(18, 22), s.maxHp);
        if (s.hp <= pass.d) {
            pass.d = std::max<std::int64_t>(std::int64_t{s.hp} - 1, 0);
        }
    }
    const std::uint32_t effectClass = pass.effectClass();
    // Hits outside these classes keep their d untouched, including a negative one.
    if (pass.damagingRow() || effectClass <= 1 || action.category == 8) {
        if (!pass.forced && !pass.deathblow && !pass.underTaskFloor) {
            pass.d = pass.work.difficultyCorrection(static_cast<std::uint32_t>(std::max<std::int64_t>(pass.d, 0)),
                                                    attacker, target);
        }
        // The cap also binds forced hits and deathblows, which skipped the difficulty correction.
        // limitDamage follows and has the last word on the amount.
        pass.d = std::min(pass.d, kDamageCap);
        pass.d = target->limitDamage(static_cast<std::int32_t>(pass.d), false, &action);
    }
    breakEffects(pass);
    lethalRewards(pass);
    drains(pass);
    const std::int32_t hpBefore = target->getStatus().hp;
    if (pass.absorbed) {
        absorb(pass);
    } else {
        takeHit(pass);
    }
    target->workFlags &= ~DamagePass::kMayCounterBit;
    if (pass.battle != nullptr && pass.battle->resultManager != nullptr) {
        pass.battle->resultManager->setWinner(attacker);
    }
    bonuses(pass, hpBefore);
}

void cleanup(Pass& pass) {
    BattleCharWork* target = pass.target;
    // A deathblow condition that the target survived, for instance because a state zeroed the
    // damage, is removed here so that it does not force the next hit too.
    if (carries(pass.defender, COND_DEATHBLOW, false) && target->getStatus().hp > 0 &&
        pass.defender->magicWork != nullptr) {
        pass.defender->magicWork->cureCondition(COND_DEATHBLOW, false);
    }
    // A value of -1 means that no sound is waiting. Resetting it after playback keeps the next
    // cleanup from playing it again.
    if (target->magicWork != nullptr && target->magicWork->pendingSe >= 0) {
        playFinalSe(static_cast<std::uint32_t>(target->magicWork->pendingSe));
        target->magicWork->pendingSe = -1;
    }
    if (pass.share > 0) {
        Zizuz::logPrintf(2, "└──────────────────────────────────────────\n");
    }
}

// Splits into three outcomes: a negative d only plays a voice, a share of 0 moves the target and
// changes its task, and a positive share plays a voice on a target other than the attacker.
void reactions(Pass& pass) {
    BattleCharWork* attacker = pass.attacker;
    BattleCharWork* target = pass.target;
    BattleProc* battle = pass.battle;
    const MagicData& action = pass.action();
    const std::uint32_t effectClass = pass.effectClass();
    if (battle == nullptr) {
        return;
    }
    if (pass.vardan && effectClass <= 1 && battle->isGuarding(target)) {
        battle->playBreakHit(target, pass.share == 0, pass.share != 0);
    }
    if (pass.d < 0) {
        // A kind of -1 means silence. Flag 0x1000000 forces that; otherwise categories from 128 up
        // choose by number, as with 213 giving 2 and 211, 212 and 214 giving 1, while lower ones
        // also need a row of damage class 3.
        std::int32_t kind = -1;
        if ((action.flags & 0x1000000u) != 0) {
            kind = -1;
        } else if (action.category >= 128) {
            if (action.category >= 211 && action.category <= 214) {
                kind = action.category == 213 ? 2 : 1;
            } else if (action.category == 129 && (action.flags & 0x1u) != 0) {
                kind = 0;
            }
        } else {
            const BattleActionRow* row = pass.currentRow();
            const std::uint8_t c = action.category;
            if (row != nullptr && row->damageClass == 3 && (c == 10 || c == 20 || c == 22 || c == 30 || c == 31)) {
                kind = 0;
            }
        }
        if (kind >= 0) {
            battle->playReactionVoice(attacker, target, kind);
        }
        return;
    }
    if (pass.share == 0) {
        if (pass.pushFlag) {
            target->setPushTarget(0.2f, 0.0f, 0.75f, 0.1f);
        }
        if (pass.knockBack > 0.0f && (pass.defender->stateFlags & 0x8) == 0 && !taskIn(target, {39, 50})) {
            // angleTo is converted from degrees to radians for the push. State bit 0x8 on the
            // defender and tasks 39 and 50 on the target suppress the knock-back.
            const float angle = attacker->angleTo(target) * 3.14159265f / 180.0f;
            target->setPushVelocity(angle, pass.knockBack, 0.0f, 0.0f, pass.knockLift);
        }
        if (target != attacker) {
            const bool retreat = target->aiWork != nullptr && target->aiWork->checkRetreat();
            // Despite being incapacitated, a target that retreats or carries the vanish condition
            // is handled like a living one and does not enter task 2.
            if (retreat || !target->isIncapacitated(false) || carries(target, COND_VANISH, false)) {
                if (target->magicWork != nullptr) {
                    target->magicWork->lastAttackerId = attacker->getCharId();
                }
                // The listed tasks must not be interrupted by the hit reaction, and Vardan battles
                // skip it entirely. Task 2 in the other branch has no such exceptions.
                if (!pass.vardan && !taskIn(target, {5, 6, 8, 39, 50, 70})) {
                    target->setTask(1);
                }
            } else {
                target->setTask(2);
            }
        }
        return;
    }
    if (pass.share > 0 && target != attacker) {
        // The guard break takes precedence, so a hit that breaks the guard and also sets
        // effectsDamaged plays only the guard-break voice.
        if (pass.guardBroken) {
            (void)target->callAniFunction("AniBtlGuardBreakVoice", 0);
        } else if (pass.effectsDamaged) {
            (void)target->callAniFunction("AniBtlDamageVoice", 0);
        } else {
            battle->playReactionVoice(attacker, target, 0);
        }
    }
}

}  // namespace DamagePass
