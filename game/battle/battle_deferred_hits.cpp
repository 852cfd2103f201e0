// Hits applied after an action's presentation: the rules record them, and
// the phase machine steps them through the fade back in with the camera on
// the targets, the analysis of each analysed enemy in the target window,
// and the damage calculation of every recorded hit.
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/ui/ui_item.h"

namespace {

// An action of this category is recorded with both damage parameters at 0.
constexpr std::uint16_t kNoDamageKind = 31;
constexpr std::uint16_t kAnalyseEffect = 203;
constexpr std::uint32_t kFellSe = 35824;
// A workFlags bit of the actor. Its state is noted when a hit is recorded and put back on for the
// calculation if the actor has lost it since.
constexpr std::uint32_t kActorMark = 0x40000000u;
constexpr std::uint32_t kTargetFell = 0x40u;

bool hasEffect(const MagicData& action, std::uint16_t kind) {
    for (const MagicEffect& effect : action.effects) {
        if (effect.type == kind) {
            return true;
        }
    }
    return false;
}

// Compares the current and target alpha. A null sprite counts as finished, so a battle without a
// fade sprite does not wait for one.
bool stillFading(const UIItem* sprite) {
    return sprite != nullptr && sprite->getColorValue().current.getW() != sprite->getColorValue().target.getW();
}

}  // namespace

// Copies the action and the actor's damage list into the record, because the actor's work may hold
// another action by the time stage 4 applies the hit. The knock values and the reflected mark keep
// their zero defaults here.
void BattleProc::addDeferredHit(BattleCharWork* actor, BattleCharWork* target, std::uint8_t fixedValue,
                                const MagicData* action, std::int32_t damageParamA, std::int32_t damageParamB,
                                std::uint8_t fixedExtra, std::uint8_t clearOnly) {
    // Only the two parameters are zeroed. A non-zero fixedValue is still recorded and goes through
    // damageFixed.
    if ((action != nullptr && action->category == kNoDamageKind) || isVardan != 0) {
        damageParamA = damageParamB = 0;
    }
    // A null actor gives 0xFFFF, which lies outside the excluded models 2920 to 2964. The return
    // comes before damageFlags is touched, so an excluded actor leaves neither a hit nor a flag.
    const std::uint16_t model = actor != nullptr ? actor->getModelId() : 0xFFFF;
    if (model >= 2920 && model <= 2964) {
        return;
    }
    if (action != nullptr && hasEffect(*action, 242) && hasEffect(*action, 243)) {
        damageFlags |= 0x2;
    }
    DeferredHit hit;
    hit.actor = actor;
    hit.target = target;
    hit.fixedValue = fixedValue;
    if (action != nullptr) {
        hit.action = *action;
    }
    hit.damageParamA = damageParamA;
    hit.damageParamB = damageParamB;
    hit.actorMark = actor != nullptr && (actor->workFlags & kActorMark) != 0 ? 1 : 0;
    hit.fixedExtra = fixedExtra;
    hit.clearOnly = clearOnly;
    if (actor != nullptr && actor->magicWork != nullptr) {
        hit.actorList = actor->magicWork->damageList;
    }
    if (queuedHits.pushBack(hit) != Zizuz::ZE_RESULT_NO_ERROR) {
        Zizuz::logPrintf(1, "addDeferredHit: the hit list cannot grow\n");
    }
}

// Called again and again while the caller waits: true means call again, false means nothing is
// left to wait for. The stages run 3 (fade in and camera), 5 (analysis), 4 (damage) and then 0, so
// their numbers do not give their order.
bool BattleProc::hasQuickDisplayWork(BattleCharWork* actor, bool focus) {
    // Only the requester's caller waits (null: a battle-wide display).
    if (phase == 7 || actor != quickRequester || quickStage < 3) {
        return false;
    }
    KX3App* app = getApp();
    // No stage advances during a fade, so the fade started in stage 3 ends before stage 5 opens
    // the target window.
    if (stillFading(fadeSprite) || (app != nullptr && app->getFadeBusy() != 0)) {
        return true;
    }
    switch (quickStage) {
    case 3:
        quickStage = 5;
        quickIndex = 0;
        if (fadeSprite != nullptr) {
            fadeSprite->show();
        }
        // With phaseHold set the stage has still moved on to 5, but the fade and the camera set-up
        // are left out.
        if (phaseHold == 0) {
            if (fadeSprite != nullptr) {
                fadeSprite->fadeTo(0.0f, 0.25f, 0);
            }
            if (focus && view != nullptr) {
                view->setMode(12);
                view->resetLookTargets();
                for (const DeferredHit& hit : queuedHits) {
                    (void)view->addLookTarget(hit.target, 1.0f);
                }
                // With no recorded hit the camera looks at the actor instead, or at whatever
                // resolvePartnerToUnit puts in its place. The look targets have to be in place
                // before the zoom limits are computed below.
                if (queuedHits.count() == 0) {
                    BattleCharWork* shown = actor;
                    resolvePartnerToUnit(shown);
                    (void)view->addLookTarget(shown, 1.0f);
                }
                float nearest = 0.0f;
                float farthest = 0.0f;
                view->computeZoomLimits(nearest, farthest);
                view->setZoomRange(nearest, farthest);
            }
        }
        return true;
    case 5: {
        // Auto mode skips the analysis windows and goes straight to the damage, except in a Vardan
        // battle.
        if (isVardan == 0 && autoMode != 0) {
            quickStage = 4;
            quickIndex = 0;
            return true;
        }
        const std::uint32_t first = quickIndex;
        // Handles at most one analysing hit per call and resumes at quickIndex. With three hits of
        // which only hit 1 analyses, the index stays at 1 while show returns true, then becomes 2;
        // the next call finds no more and moves to stage 4.
        for (std::uint32_t n = quickIndex; n < queuedHits.count(); ++n) {
            const DeferredHit& hit = queuedHits[n];
            if (!hasEffect(hit.action, kAnalyseEffect) || hit.target == nullptr) {
                continue;
            }
            quickIndex = n;
            if (targetInfo != nullptr && !targetInfo->isShowing() && targetInfo->done != hit.target) {
                if (!hit.target->isEnemy()) {
                    quickIndex = first + 1;
                    return true;
                }
                MonsDataInfoManager* notes = app != nullptr ? app->getMonsDataInfoManager() : nullptr;
                // The bonus event is counted only when setFullInfo returns true for this enemy's
                // name.
                if (notes != nullptr && notes->setFullInfo(hit.target->statusRow.name.c_str()) &&
                    resultManager != nullptr) {
                    resultManager->tacticalBonusPanel->countEvent(17, true);
                }
            }
            if (targetInfo != nullptr && targetInfo->show(hit.target)) {
                return true;
            }
            quickIndex = n + 1;
            return true;
        }
        quickStage = 4;
        quickIndex = 0;
        return true;
    }
    // Applies the whole queue in a single call, then empties it and ends the display.
    case 4: {
        bool fell = false;
        for (DeferredHit& hit : queuedHits) {
            BattleCharWork* from = hit.actor;
            if (from == nullptr || from->magicWork == nullptr) {
                continue;
            }
            BattleMagic& work = *from->magicWork;
            // Such a record does no damage and needs no target, so it is handled before the target
            // check.
            if (hit.clearOnly != 0) {
                work.resetPrepared();
                work.damageList = TableList<std::int32_t>();
                continue;
            }
            if (hit.target == nullptr) {
                continue;
            }
            const bool hadMark = (hit.target->workFlags & kTargetFell) != 0;
            hit.target->workFlags &= ~kTargetFell;
            // The mark is lent only to an actor that lacks it now. Otherwise taking it off after
            // the calculation would strip a mark the actor holds in its own right.
            const bool markedHere = hit.actorMark != 0 && (from->workFlags & kActorMark) == 0;
            if (markedHere) {
                from->workFlags |= kActorMark;
            }
            work.damageList = hit.actorList;
            // The actor's current action is put back after the hit, while its damage list is left
            // empty.
            const MagicData saved = work.action;
            work.action = hit.action;
            if (hit.fixedValue != 0) {
                (void)work.damageFixed(hit.target, hit.fixedValue, hit.fixedExtra);
            } else {
                // damageParamA is narrowed to a signed byte, so only values from -128 to 127
                // arrive unchanged.
                work.damage(hit.target, static_cast<std::int8_t>(hit.damageParamA), hit.knockBack, hit.knockLift, true,
                            hit.reflected != 0);
            }
            work.action = saved;
            if (markedHere) {
                from->workFlags &= ~kActorMark;
            }
            work.damageList = TableList<std::int32_t>();
            if (hit.target->isIncapacitated(false)) {
                hit.target->workFlags |= kTargetFell;
            }
            // The mark was cleared for the calculation: set now, this hit
            // landed, whatever earlier hits left.
            if ((hit.target->workFlags & kTargetFell) != 0) {
                fell = true;
            } else if (hadMark) {
                hit.target->workFlags |= kTargetFell;
            }
        }
        // When a target fell the sound plays and the camera keeps its look targets; otherwise they
        // are released.
        if (fell && app != nullptr) {
            (void)app->playSe(kFellSe, 1.0f);
        } else if (view != nullptr) {
            view->resetLookTargets();
        }
        (void)queuedHits.reset();
        // Stage 0 makes the check at the top return false even for a null actor, which equals the
        // cleared requester.
        quickRequester = nullptr;
        deferSecond = nullptr;
        quickStage = 0;
        quickIndex = 0;
        quickDelay = -1.0f;
        return false;
    }
    default:
        return false;
    }
}

// Puts the display state back without applying or dropping the queued hits; endBattle empties that
// queue itself. The controller's own fields are cleared first, so this works without an app too.
void BattleProc::resetQuickDisplay() {
    quickDelay = -1.0f;
    quickStage = 0;
    quickIndex = 0;
    quickRequester = nullptr;
    deferSecond = nullptr;
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    app->setStateFlags(app->getStateFlags() & ~kQuickDisplayBit);
    // Auto mode stays on only in an ordinary battle that has autoMode set, so endBattle must call
    // this before it clears isVardan and autoMode.
    if (isVardan != 0 || autoMode == 0) {
        app->setAutoMode(false);
        app->vibratePreset(0);
    }
    app->getEffectMgr().setDrawEnabled(true);
    app->setFilterLerp(1.0f, false, 0.0f, 0);
    app->endScreenEffect(0.0f);
}
