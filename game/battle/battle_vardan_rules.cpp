// The rules giant-robot battles add to the damage calculation and target
// choice: the break roll and the finishing link attack, borrowed targets,
// the turn-start re-check of the enemies that show target lines, and the
// battle script's reaction and break hits, heal and reset of a character.
#include <algorithm>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/script/kx3_script.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

namespace {

// The result for a blow that breaks nothing. Other results are kFinishingLink or a break code
// taken from the attacker or its craft.
constexpr std::int32_t kNoBreak = 5;
constexpr std::int32_t kFinishingLink = 6;
// The effect type that overrides the action's break chance: its first value is the rate and its
// second the result on success.
constexpr std::uint16_t kRateEffect = 290;
// The two marks are cleared together on a finishing link and at a rate of 500; hasBreakMark reads
// only the first.
constexpr std::uint32_t kBreakMarkDown = 0x1;
constexpr std::uint32_t kBreakMarkLink = 0x80;
constexpr std::uint32_t kUnbreakable = 0x100000;
constexpr std::uint32_t kHitSe = 35703;
constexpr std::uint32_t kHitEffect = 2061;
constexpr std::uint32_t kReactionEffect = 2060;
constexpr std::uint32_t kRobotHealEffect = 2019;

const char* nameOf(const BattleCharWork* c) { return c->statusRow.name.c_str(); }

// An attacker in one of these AI states, or in one of the tasks below, is turned away before the
// break check looks at its craft.
bool busyAiState(std::uint32_t state) { return state == 5 || state == 9 || state == 10; }
bool busyTask(std::uint8_t task) { return task == 8 || task == 21 || task == 22; }

void playAtCentre(BattleCharWork* target, std::uint32_t effect, float scale) {
    KX3EffectMgr* effects = getEffectMgr();
    if (effects == nullptr || target == nullptr || target->chara == nullptr) {
        return;
    }
    const Zizuz::Math::Vector3 size(scale, scale, scale);
    const Zizuz::Math::Vector3 at = target->getPosition();
    (void)effects->playEffectById(effect, target->chara, &at, nullptr, &size, nullptr, nullptr, nullptr, 0, 0.0f);
}

// The effect grows with the target's x size but never shrinks below normal: 2.5 gives 2.5, while
// 0.6 gives 1.
float hitScale(const BattleCharWork* target) {
    const Zizuz::Math::Vector3 size = target->getSizeVector();
    return std::max(1.0f, size.getX());
}

}  // namespace

// Counts the standing enemies that are their own owner entry, so parts of one enemy do not count
// separately. A null attacker, or one found in the lists, gives 0, which the callers' tests treat
// the same as one enemy left. Unlike buildEnemyOrder, it has no limit of seven.
std::uint32_t BattleProc::countRemainingEnemies(const BattleCharWork* attacker) const {
    if (attacker == nullptr || findCharInLists(attacker, false, false, false)) {
        return 0;
    }
    std::uint32_t count = 0;
    for (const BattleCharWork* c : chars) {
        if ((c->stateFlags & 0x10u) == 0 && c->isEnemy() && c->getOwnerEntry() == c && !c->isIncapacitated(false) &&
            !c->isParked()) {
            ++count;
        }
    }
    return count;
}

// Decides what a blow does beyond its damage. A lethal one can become only the finishing link
// attack. Otherwise the break is certain for a critical or marked hit or a target with the
// condition, and rolled for the rest. It also changes state: marks are cleared, brave points given
// and the craft's roll stored.
std::int32_t BattleProc::checkVardanBreak(BattleCharWork* attacker, BattleCharWork* target, bool critical,
                                          bool marked, std::uint32_t damage) {
    if (attacker == nullptr || target == nullptr) {
        return kNoBreak;
    }
    BattleMagic* craft = attacker->magicWork;
    const BattleAiWork* ai = attacker->aiWork;
    if ((ai != nullptr && busyAiState(ai->state)) || busyTask(attacker->taskId) || craft == nullptr ||
        craft->breakFollowUp != 0 || attacker->isIncapacitated(false) ||
        (attacker->workFlags & 0x40000000u) != 0) {
        return kNoBreak;
    }
    const std::uint8_t type = craft->action.category;
    if (type != 1 && type != 2 && type != 30) {
        return kNoBreak;
    }
    const std::int32_t hp = target->getStatus().hp;
    Zizuz::logPrintf(0, "│ターゲットHP(%d) > ダメージ(%d)\n", hp, damage);
    // Widened to 64 bits because damage is unsigned and HP signed: in a plain comparison an HP of
    // -1 would turn into 4294967295. Damage equal to the HP is already lethal.
    if (std::int64_t{damage} >= hp) {
        // The finishing link attack: the last enemy, by a party blow.
        if ((target->stateFlags & kUnbreakable) != 0 || !target->isEnemy() || attacker->isEnemy() ||
            countRemainingEnemies(attacker) > 1) {
            return kNoBreak;
        }
        // The mark is set on the target's owner, not on the part that was hit, and the owner's
        // older break marks are cleared with it.
        BattleCharWork* owner = getOwnerChar(target);
        if (owner != nullptr) {
            owner->finishingLinkMark = 1;
            owner->clearBreakMarks(kBreakMarkDown | kBreakMarkLink);
        }
        addBravePoints(attacker, 5);
        finishingLinkFired = 1;
        Zizuz::logPrintf(0, "│■止めリンク攻撃発動 %s -> %s  HP(%d) dagame(%d)\n", nameOf(attacker), nameOf(target), hp,
                         damage);
        return kFinishingLink;
    }
    if (ai == nullptr || ai->current == nullptr) {
        return kNoBreak;
    }
    // These cases skip the rate and the roll and return the attacker's own code, so neither the
    // craft's override nor the stored roll has a say.
    if (critical || marked || target->hasKind16Condition()) {
        return attacker->breakCode;
    }
    std::int32_t rate = ai->current->breakRate;
    std::int32_t result = attacker->breakCode;
    for (const MagicEffect& effect : craft->action.effects) {
        if (effect.type != kRateEffect) {
            continue;
        }
        rate = effect.values[0];
        // The bonus is added only to rates under 200: 30 with a bonus of 20 gives 50, and 90 with
        // 20 stops at 100. A bonus of 500 or more lifts the rate to 500, while an effect rate of
        // 200 or above is used unchanged.
        if (rate < 200) {
            rate = attacker->breakBonus >= 500 ? 500 : std::clamp(rate + attacker->breakBonus, 0, 100);
        }
        result = effect.values[1];
        // The first effect of this type decides; later ones are not read.
        break;
    }
    if (rate == 500) {
        if (BattleCharWork* owner = getOwnerChar(target)) {
            owner->clearBreakMarks(kBreakMarkDown | kBreakMarkLink);
        }
    }
    // An effect rate under 200 has already been brought to 0 or above, so a negative rate here
    // comes from the action row and rules a break out.
    if (rate < 0) {
        return kNoBreak;
    }
    // A negative value means not rolled yet. The number from 0 to 99 is then kept with the craft,
    // so later checks of the same craft use the same roll until it is set back to -1.
    if (craft->storedRoll < 0) {
        craft->storedRoll = static_cast<std::int32_t>(randomUint() % 100);
    }
    const std::int32_t roll = craft->storedRoll;
    Zizuz::logPrintf(2, "│■ BattleMagic::ランダム値 %1.0f/%1.0f\n", static_cast<double>(roll), static_cast<double>(rate));
    const BattleCharWork* owner = getOwnerChar(target);
    const BattleActionRow* ownerAction = owner != nullptr && owner->aiWork != nullptr ? owner->aiWork->current : nullptr;
    // The action that the target's owner is performing can rule out the break. This is tested
    // after the roll was stored, so the roll is used up even then.
    if (ownerAction != nullptr && (ownerAction->data.flags & 0x10000u) != 0) {
        return kNoBreak;
    }
    // The comparison is strict: a rate of 30 succeeds on rolls 0 to 29, which is 30 in 100. A rate
    // of 100 beats every roll, and 0 beats none.
    if (rate > 0 && rate > roll) {
        Zizuz::logPrintf(2, "│BattleMagic::KK %s 体勢崩し発生！(%.1f<%.1f) magic%d breakStance%d\n", nameOf(attacker),
                         static_cast<double>(roll), static_cast<double>(rate), craft->action.id,
                         static_cast<int>(ai->current->breakRate));
        return result;
    }
    return kNoBreak;
}

// Asks the same question as the finishing branch of checkVardanBreak but changes nothing, so it
// can be called ahead of the blow. It does not look at the attacker's state or craft.
bool BattleProc::isLastEnemyBlow(std::uint32_t damage, const BattleCharWork* attacker,
                                 const BattleCharWork* target) const {
    if (attacker == nullptr || target == nullptr || std::int64_t{damage} < target->getStatus().hp ||
        (target->stateFlags & kUnbreakable) != 0 || !target->isEnemy() || attacker->isEnemy()) {
        return false;
    }
    return chars.empty() || countRemainingEnemies(attacker) <= 1;
}

// Lends one character the action, target point and targets of another. restoreTargets is its
// counterpart and must follow to give the character its own action back.
void BattleProc::copyTargets(BattleCharWork* c, BattleCharWork* source) {
    if (c == nullptr || source == nullptr || c->magicWork == nullptr || source->magicWork == nullptr ||
        (c->workFlags & 0x8000000u) != 0) {
        return;
    }
    // This flag means that a loan is running. It blocks a second copy, which would save the
    // borrowed action over the character's own.
    c->workFlags |= 0x8000000u;
    if (c->aiWork != nullptr) {
        c->aiWork->savedState = c->aiWork->state;
    }
    // Must come before setTableData, which replaces the action that is being saved.
    c->magicWork->saveAction();
    c->magicWork->setTableData(source->magicWork->action, false);
    c->magicWork->setTargetPoint(source->magicWork->targetPoint);
    (void)c->magicWork->targets.copyFrom(source->magicWork->targets);
    Zizuz::logPrintf(2, "■▼copyTargets chrId:%d\n", c->getModelId());
}

void BattleProc::rebuildVardanTurnLists() { refreshVardanSlots(true, true, false); }

void BattleProc::vardanAim(float fade, BattleCharWork* c, float mode) {
    if (targetLineMgr != nullptr) {
        targetLineMgr->showTargets(fade, c, mode);
    }
}

void BattleProc::restoreTargets(BattleCharWork* c) {
    // Without a running loan nothing is saved to go back to, so an extra call does nothing.
    if (c == nullptr || (c->workFlags & 0x8000000u) == 0) {
        return;
    }
    c->workFlags &= ~0x8000000u;
    if (c->aiWork != nullptr) {
        c->aiWork->state = c->aiWork->savedState;
    }
    if (c->magicWork != nullptr) {
        c->magicWork->restoreData();
    }
    Zizuz::logPrintf(2, "■▲restoreTargets chrId:%d\n", c->getModelId());
}

// Goes over the characters whose target lines are shown. One that has targets chooses again only
// if they no longer fit; one that has none starts with a new action and a single target.
void BattleProc::recheckLineTargets() {
    if (targetLineMgr == nullptr) {
        return;
    }
    for (BattleCharWork* s : targetLineMgr->lineSources()) {
        if (s == nullptr || s->magicWork == nullptr || s->aiWork == nullptr) {
            continue;
        }
        BattleCharList list;
        (void)list.copyFrom(s->magicWork->targets);
        if (!list.empty()) {
            bool due = false;
            const float shape = s->magicWork->action.rangeParam1;
            // Converting a float outside the range of the small integer type is undefined, so such
            // values, NaN included, become 0. A value of 51.7 is cut to 51.
            const std::uint8_t range = shape >= 0.0f && shape < 256.0f ? static_cast<std::uint8_t>(shape) : 0;
            if (range == 51 || range == 53) {
                const TargetRequest request{s, 0, 0};
                for (BattleCharWork* c : chars) {
                    // For these two ranges, one standing character who would be accepted but is
                    // not yet a target is enough to choose again.
                    if (!list.contains(c) && !c->isIncapacitated(false) && isAcceptedTarget(s, c, request)) {
                        due = true;
                        break;
                    }
                }
            }
            // Whatever the range, a single fallen target also makes a new choice due.
            for (const BattleCharWork* c : list) {
                due = due || c->isIncapacitated(false);
            }
            if (due) {
                chooseAiTargets(s, 9);
            }
            continue;
        }
        // No targets are left, so the current action is reset before the new choice. For an enemy
        // the lines are shown again with the new target.
        s->aiWork->resetCurrentAction();
        chooseAiTargets(s, 10);
        if (s->isEnemy()) {
            vardanAim(0.5f, s, 4.0f);
        }
    }
}

void BattleProc::chooseAiTargets(BattleCharWork* s, std::int32_t mode) {
    // The AI's own choice comes with the battle rules; until then the
    // targets are the action's candidates, nearest first (mode 9 keeps the
    // count it had, mode 10 takes one).
    BattleCharList candidates;
    TargetRequest request{s, 0, 0};
    collectTargets(candidates, request);
    // Read before the list is cleared below, or the old count would be lost. In mode 9 with three
    // old targets and two candidates, wanted is 3 and the loop stops at 2.
    const std::uint32_t wanted = mode == 9 && s->magicWork->targets.count() > 0 ? s->magicWork->targets.count() : 1;
    s->magicWork->targets.clear();
    for (std::uint32_t n = 0; n < candidates.count() && n < wanted; ++n) {
        (void)s->magicWork->targets.append(candidates[n]);
    }
    // With no candidate the current target becomes null, so it never points at someone from the
    // old list.
    s->magicWork->currentTarget = s->magicWork->targets.empty() ? nullptr : s->magicWork->targets[0];
}

// One party member in a break follow-up, in AI state 7 or 8, or in task 70 is enough. A member
// without AI work counts as state 0.
bool BattleProc::isPartyBusy() const {
    for (const BattleCharWork* c : partyChars) {
        const std::uint32_t state = c->aiWork != nullptr ? c->aiWork->state : 0;
        if ((c->magicWork != nullptr && c->magicWork->breakFollowUp != 0) || state == 7 || state == 8 ||
            c->taskId == 70) {
            return true;
        }
    }
    return false;
}

void BattleProc::playReactionHit(BattleCharWork* attacker, BattleCharWork* target, bool withEffect) {
    if (attacker == nullptr || target == nullptr || attacker->magicWork == nullptr) {
        return;
    }
    // A record of kind 1 is preferred, and kind 0 is used only when there is none.
    BattleMagic::ReactionRecord* record = attacker->magicWork->findReaction(target, 1);
    if (record == nullptr) {
        record = attacker->magicWork->findReaction(target, 0);
    }
    if (record == nullptr || record->shown != 0) {
        return;
    }
    // Set before the sound and popup, so a second call for the same record ends at the test above.
    // Each record is presented once.
    record->shown = 1;
    if (KX3App* app = getApp()) {
        (void)app->playSe(kHitSe, 1.0f);
    }
    if (withEffect) {
        // When third is 0 the plain hit effect plays at normal size; otherwise the reaction effect
        // plays, scaled to the target.
        const float scale = record->third == 0 ? 1.0f : std::max(1.0f, hitScale(target));
        playAtCentre(target, record->third == 0 ? kHitEffect : kReactionEffect, scale);
    }
    showPopup(target, 9, 0, 0);
}

void BattleProc::playBreakHit(BattleCharWork* target, bool withEffect, bool withPopup) {
    if (target == nullptr) {
        return;
    }
    // The sound belongs to the effect: with withEffect false the hit is silent, and the popup can
    // still appear.
    if (withEffect) {
        if (KX3App* app = getApp()) {
            (void)app->playSe(kHitSe, 1.0f);
        }
        playAtCentre(target, kHitEffect, hitScale(target));
    }
    if (withPopup) {
        showPopup(target, 9, 0, 0);
    }
}

bool BattleProc::hasBreakMark(BattleCharWork* c) const {
    // A character with an owner is judged by the owner's marks, one with ownerId -1 by its own. A
    // null character or an owner that is not found gives false.
    const BattleCharWork* owner = c != nullptr && c->ownerId != -1 ? getOwnerChar(c) : c;
    return owner != nullptr && (owner->breakMarks & kBreakMarkDown) != 0;
}

// The two numbers work independently: value sets condition 64 and empties CP, amount heals HP. The
// heal effect at the end plays even when both are 0.
void BattleProc::scriptHeal(BattleCharWork* c, std::int32_t value, std::int32_t amount) {
    if (c == nullptr) {
        return;
    }
    if (value != 0 && c->magicWork != nullptr) {
        // Curing comes first, or it could remove the condition added on the next line. The mask
        // leaves the top bit out, unlike the full mask in resetCharacterForScript.
        c->magicWork->cureCondition(0x7FFFFFFFu, false);
        (void)c->magicWork->addCondition(64, false, 3, static_cast<std::int16_t>(value), 100);
        c->refillBreakGauge();
        // Subtracts the full maximum, so nothing of the present CP is meant to remain.
        c->subCP(-static_cast<std::int32_t>(c->getStatus().maxCp));
    }
    if (amount != 0) {
        KX3App* app = getApp();
        const std::int32_t values[3] = {amount, 0, 0};
        KX3App::CharacterStatus& status = c->getStatus();
        // The same status is passed twice, so the character counts as both healer and healed.
        // Without the app the amount is used unchanged.
        const std::int32_t healed = app != nullptr ? app->calcHeal(&status, &status, 103, values, c->getCharId(), 20,
                                                                   false, c->isEnemy())
                                                   : amount;
        c->addHP(healed);
        showPopup(c, 3, healed, 0);
        refreshMiniMeters(c, 0);
    }
    playAtCentre(c, kRobotHealEffect, 6.0f);
}

// Brings a character back to a neutral state for the battle script: effects, action, conditions,
// task, script variables and break marks are dealt with in turn. Each part that the character does
// not have is skipped.
void BattleProc::resetCharacterForScript(BattleCharWork* c) {
    if (c == nullptr) {
        return;
    }
    if (KX3EffectMgr* effects = getEffectMgr(); effects != nullptr && c->chara != nullptr) {
        effects->stopEffectsOfOwner(c->chara);
    }
    if (c->aiWork != nullptr) {
        c->aiWork->resetCurrentAction();
    }
    if (c->magicWork != nullptr) {
        // Back to not rolled, so the next break check draws a new number instead of using the one
        // from before the reset.
        c->magicWork->storedRoll = -1;
        // The sound its last hit left waiting is dropped unplayed.
        c->magicWork->flushPendingSe(false);
        c->magicWork->cureCondition(0xFFFFFFFFu, false);
        c->magicWork->cureConditionCond2(0xFFFFFFFFu);
    }
    c->setTask(72);
    // Its own script starts over: no name, no results, no variables; the
    // loaded image stays for its tables.
    if (c->scriptObject != nullptr) {
        c->scriptObject->resetVariables();
        c->scriptObject->m_name[0] = '\0';
    }
    // Clears the mark that checkVardanBreak sets on a finishing link, and below it every break
    // mark, not just the two which that check clears.
    c->finishingLinkMark = 0;
    c->clearBreakMarks(0xFFFFFFFFu);
}
