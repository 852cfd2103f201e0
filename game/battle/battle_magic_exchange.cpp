// Starting, ending and giving up actions on a fighter's rules work: the
// cancelled action, the end-of-action marks of the first attack and arts,
// the exchange that hands a target's hits to a free party fighter, and the
// small list queries around them.
#include <utility>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

using Zizuz::Math::Vector3;

namespace {

// Raised on the acting fighter while a substitute stands in for a target. baseDamage tests the
// same bit and counts no weak-element hit for missions while it is set, so both values must stay
// equal.
constexpr std::uint32_t kExchangedWork = 0x40000000u;
constexpr std::uint32_t kUsedAttack = 0x200u;
constexpr std::uint32_t kUsedArts = 0x1000000u;
constexpr std::uint32_t kAiStateLocked = 5;
constexpr std::uint16_t kImpede = 25;
constexpr std::uint16_t kNoExchangeEffect = 235;
constexpr std::int32_t kExchangeEffect = 46;
constexpr float kTaskWorkTime = 1.0f / 60.0f;

const char* exchangeName(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.c_str() : ""; }

bool holdsImpede(const BattleCharWork* c) {
    if (c == nullptr || c->magicWork == nullptr) {
        return false;
    }
    for (const MagicEffect& effect : c->magicWork->action.effects) {
        if (effect.type == kImpede) {
            return true;
        }
    }
    return false;
}

void stopActionEffects(CharWork* model) {
    if (model == nullptr) {
        return;
    }
    if (model->m_actionFx != nullptr) {
        // The work is stopped before the pointer is dropped, and the null keeps a second cancel
        // from stopping it again.
        model->m_actionFx->stop(true);
        model->m_actionFx = nullptr;
    }
    model->stopActionFx2();
}

// The model's own effect of the index at a character's centre.
void playOwnEffect(CharWork* model, std::int32_t index, const BattleCharWork* at) {
    KX3App* app = getApp();
    if (app == nullptr || model == nullptr || at == nullptr || at->chara == nullptr) {
        return;
    }
    KX3EffectData** file = model->getEffectFileSlot(index);
    if (file == nullptr || *file == nullptr) {
        return;
    }
    const Vector3 centre = at->chara->getCenterNode() != nullptr ? at->chara->getCenterPosition() : at->getPosition();
    const Vector3 scale(1.0f, 1.0f, 1.0f);
    (void)app->getEffectMgr().playEffect(nullptr, at->chara, &centre, nullptr, &scale, *file, -1, nullptr, nullptr,
                                         nullptr, 0, -1, 0.0f);
}

// The first fighter of the active party other than the user that is
// neither in a special list nor down: the same one for every target.
BattleCharWork* freeSubstitute(const BattleProc& battle, const BattleCharWork* user) {
    for (BattleCharWork* c : battle.activeParty) {
        if (c != user && !battle.findCharInLists(c, true, true, false) && !c->isIncapacitated(true)) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace

// Gives up the current action and returns the owner to task 0. Without an owner only the rules
// state is reset, and an AI in the locked state refuses the cancel before anything has changed.
void BattleMagic::cancelAction(bool reAim) {
    if (owner == nullptr) {
        resetAction();
        return;
    }
    BattleAiWork* ai = owner->aiWork;
    if (ai != nullptr && ai->state == kAiStateLocked) {
        return;
    }
    // The targets are saved ahead of resetAction, because the re-aim below chooses from what the
    // cancelled action was aimed at.
    BattleCharList kept;
    (void)kept.copyFrom(targets);
    BattleCharWork* keptTarget = currentTarget;
    resetAction();
    if (ai != nullptr) {
        ai->resetCurrentAction();
    }
    BattleProc* battle = owner->battle;
    if (reAim && battle != nullptr && battle->isVardanBattle()) {
        std::int32_t stance = 0;
        if (ai != nullptr) {
            (void)ai->predictStance(BattleAiWork::kStanceReAim, owner, &stance);
        }
        // Only a list that starts with a non-enemy is restored. A single target comes back
        // unchanged. Out of several, the first whose own action holds an impede effect becomes the
        // sole target, and if none does, nothing is put back.
        if (kept.count() != 0 && !kept[0]->isEnemy()) {
            if (kept.count() == 1) {
                (void)targets.copyFrom(kept);
                currentTarget = keptTarget;
            } else {
                for (BattleCharWork* c : kept) {
                    if (holdsImpede(c)) {
                        targets.clear();
                        (void)targets.append(c);
                        currentTarget = c;
                        break;
                    }
                }
            }
        }
        battle->vardanAim(0.0f, owner, 4.0f);
        owner->faceOpponent(false, false);
    }
    stopActionEffects(owner->chara);
    if (battle != nullptr && battle->markerMgr != nullptr) {
        battle->markerMgr->clear(owner, false);
    }
    if (owner->chara != nullptr) {
        owner->chara->stopScriptThread(4);
    }
    owner->endTask();
    owner->setTask(0);
    owner->workTime = kTaskWorkTime;
    (void)owner->effectList.reset();
    epCostOverride = -1;
}

// Marks the first attack and the first arts as used, but only when the matching bonus list holds a
// target, so an action that earned no bonus leaves the mark open for a later one. The lists, hit
// counts and exchange id are cleared even without an owner.
void BattleMagic::noteActionUse() {
    if (owner != nullptr) {
        if ((owner->workFlags & kUsedAttack) == 0 && firstHitBonusTargets.count() != 0) {
            Zizuz::logPrintf(2, "★★★%sは通常攻撃/クラフトを使用しました。\n", exchangeName(owner));
            owner->workFlags |= kUsedAttack;
        }
        if ((owner->workFlags & kUsedArts) == 0 && firstArtsBonusTargets.count() != 0) {
            Zizuz::logPrintf(2, "★★★%sはアーツを使用しました。\n", exchangeName(owner));
            owner->workFlags |= kUsedArts;
        }
    }
    firstHitBonusTargets.clear();
    firstArtsBonusTargets.clear();
    (void)hitCounts.reset();
    // This forgets who was exchanged, so endExchange has to run earlier if the fighter's closing
    // animation is to play.
    exchangedCharId = -1;
}

std::int32_t BattleMagic::findFirstHitBonusTarget(const BattleCharWork* character) const {
    for (std::uint32_t n = 0; n < firstHitBonusTargets.count(); ++n) {
        if (firstHitBonusTargets[n] == character) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

std::int32_t BattleMagic::findFirstArtsBonusTarget(const BattleCharWork* character) const {
    for (std::uint32_t n = 0; n < firstArtsBonusTargets.count(); ++n) {
        if (firstArtsBonusTargets[n] == character) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

bool BattleMagic::allPossessedVanished() const {
    // An empty list answers false; otherwise the loop would report a vanish with nobody possessed.
    if (possessedChars.count() == 0) {
        return false;
    }
    for (const BattleCharWork* c : possessedChars) {
        if (c->magicWork == nullptr || (c->magicWork->getConditionFlags(false) & COND_VANISH) == 0) {
            return false;
        }
    }
    return true;
}

// Works on the given character's own rules work, not on this one, and narrows its target list to
// one random entry. Target list, current target and target point are updated together so that they
// agree.
void BattleMagic::pickRandomTarget(BattleCharWork* character) {
    if (character == nullptr || character->magicWork == nullptr) {
        return;
    }
    BattleMagic& work = *character->magicWork;
    const std::uint32_t count = work.targets.count();
    // No targets: nothing to draw from (the modulo would divide by zero).
    if (count == 0) {
        return;
    }
    BattleCharWork* chosen = work.targets[randomUint() % count];
    work.targets.clear();
    (void)work.targets.append(chosen);
    work.currentTarget = chosen;
    work.setTargetPoint(chosen->getPosition());
    const std::uint32_t b = randomUint() & 1u;
    const bool otherSide = chosen->isEnemy() != character->isEnemy();
    // A target on the other side gives edge side 0 or 2, one on the same side 1 or 3, with the
    // random bit choosing within the pair.
    character->setEdgeSide(0, static_cast<std::int32_t>(otherSide ? 2 * b : 1 + 2 * b));
}

// Swaps a target under the exchange condition with a free party fighter and lets that fighter take
// its place in the target list. Effect classes above 1 and actions prepared with the no-exchange
// effect leave the list as it is.
void BattleMagic::applyExchange() {
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (battle == nullptr) {
        return;
    }
    const std::uint32_t cls = effectClass(&action, nullptr);
    if (cls > 1 || preparedHasEffect(kNoExchangeEffect)) {
        return;
    }
    for (std::uint32_t n = 0; n < targets.count(); ++n) {
        BattleCharWork* target = targets[n];
        if (target == nullptr || target->magicWork == nullptr ||
            target->magicWork->findConditionSlot(COND2_EXCHANGE, true, false) == nullptr) {
            continue;
        }
        BattleCharWork* substitute = freeSubstitute(*battle, owner);
        // With nobody free the target keeps its place and its condition is not used up.
        if (substitute == nullptr) {
            continue;
        }
        owner->workFlags |= kExchangedWork;
        if (target->chara != nullptr && substitute->chara != nullptr) {
            // The position is copied before the first move, since it would otherwise be
            // overwritten and both would end on the same spot. Facing is swapped the same way
            // below, even when a model is missing.
            const Vector3 a = target->chara->getPosition();
            target->chara->setPosition(substitute->chara->getPosition());
            substitute->chara->setPosition(a);
        }
        const float facing = target->facing;
        target->setDirection(substitute->facing, true);
        substitute->setDirection(facing, true);
        (void)target->playAni("AniBtlConditionExchange");
        playOwnEffect(target->chara, kExchangeEffect, target);
        playOwnEffect(target->chara, kExchangeEffect, substitute);
        // One count of the exchange condition is spent for the swap.
        tickConditions(target, 1, COND2_EXCHANGE, true);
        Zizuz::logPrintf(2, "エクスチェンジ（身代わり）発生 %s -> %s\n", exchangeName(target), exchangeName(substitute));
        exchangedCharId = static_cast<std::int16_t>(target->getCharId());
        // Replacing the entry in place keeps the count and the other indices valid for the running
        // loop.
        targets.set(n, substitute);
    }
}

// Closes what applyExchange opened: the exchanged fighter gets its end animation and the owner
// loses the exchanged mark. The mark is dropped even when no id is stored, and -1 means that
// nobody was exchanged.
void BattleMagic::endExchange() {
    if (exchangedCharId != -1 && owner != nullptr && owner->battle != nullptr) {
        if (BattleCharWork* taker = owner->battle->findBattleChar(static_cast<std::uint16_t>(exchangedCharId))) {
            (void)taker->callAniFunction("AniBtlConditionExchangeEnd", 0);
        }
    }
    if (owner != nullptr) {
        owner->workFlags &= ~kExchangedWork;
    }
    exchangedCharId = -1;
}
