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

constexpr std::uint16_t kNoDamageKind = 31;
constexpr std::uint16_t kAnalyseEffect = 203;
constexpr std::uint32_t kFellSe = 35824;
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

bool stillFading(const UIItem* sprite) {
    return sprite != nullptr && sprite->getColorValue().current.getW() != sprite->getColorValue().target.getW();
}

}  // namespace

void BattleProc::addDeferredHit(BattleCharWork* actor, BattleCharWork* target, std::uint8_t fixedValue,
                                const MagicData* action, std::int32_t damageParamA, std::int32_t damageParamB,
                                std::uint8_t fixedExtra, std::uint8_t clearOnly) {
    if ((action != nullptr && action->category == kNoDamageKind) || isVardan != 0) {
        damageParamA = damageParamB = 0;
    }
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
    if (deferredHits.pushBack(hit) != Zizuz::ZE_RESULT_NO_ERROR) {
        Zizuz::logPrintf(1, "addDeferredHit: the hit list cannot grow\n");
    }
}

bool BattleProc::stepDeferredHits(BattleCharWork* actor, bool focus) {
    if (phase == 7 || actor == nullptr || actor != deferActor) {
        return false;
    }
    KX3App* app = getApp();
    if (stillFading(fadeSprite) || (app != nullptr && app->getFadeBusy() != 0)) {
        return true;
    }
    switch (deferStep) {
    case 3:
        deferStep = 5;
        analyseIndex = 0;
        if (fadeSprite != nullptr) {
            fadeSprite->show();
        }
        if (phaseHold == 0) {
            if (fadeSprite != nullptr) {
                fadeSprite->fadeTo(0.0f, 0.25f, 0);
            }
            if (focus && view != nullptr) {
                view->setMode(12);
                view->resetLookTargets();
                for (const DeferredHit& hit : deferredHits) {
                    (void)view->addLookTarget(hit.target, 1.0f);
                }
                if (deferredHits.count() == 0) {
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
        if (isVardan == 0 && autoMode != 0) {
            deferStep = 4;
            analyseIndex = 0;
            return true;
        }
        const std::int32_t first = analyseIndex;
        for (std::uint32_t n = static_cast<std::uint32_t>(analyseIndex < 0 ? 0 : analyseIndex); n < deferredHits.count();
             ++n) {
            const DeferredHit& hit = deferredHits[n];
            if (!hasEffect(hit.action, kAnalyseEffect) || hit.target == nullptr) {
                continue;
            }
            analyseIndex = static_cast<std::int32_t>(n);
            if (targetInfo != nullptr && !targetInfo->isShowing() && targetInfo->done != hit.target) {
                if (!hit.target->isEnemy()) {
                    analyseIndex = first + 1;
                    return true;
                }
                MonsDataInfoManager* notes = app != nullptr ? app->getMonsDataInfoManager() : nullptr;
                if (notes != nullptr && notes->setFullInfo(hit.target->statusRow.name.c_str()) &&
                    resultManager != nullptr) {
                    resultManager->countTacticalBonus(17, true);
                }
            }
            if (targetInfo != nullptr && targetInfo->show(hit.target)) {
                return true;
            }
            analyseIndex = static_cast<std::int32_t>(n) + 1;
            return true;
        }
        deferStep = 4;
        analyseIndex = 0;
        return true;
    }
    case 4: {
        bool fell = false;
        for (DeferredHit& hit : deferredHits) {
            BattleCharWork* from = hit.actor;
            if (from == nullptr || from->magicWork == nullptr) {
                continue;
            }
            BattleMagic& work = *from->magicWork;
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
            const bool markedHere = hit.actorMark != 0 && (from->workFlags & kActorMark) == 0;
            if (markedHere) {
                from->workFlags |= kActorMark;
            }
            work.damageList = hit.actorList;
            const MagicData saved = work.action;
            work.action = hit.action;
            if (hit.fixedValue != 0) {
                (void)work.damageFixed(hit.target, hit.fixedValue, hit.fixedExtra);
            } else {
                (void)work.damage(hit.target, hit.damageParamA, hit.damageParamB, 0);
            }
            work.action = saved;
            if (markedHere) {
                from->workFlags &= ~kActorMark;
            }
            work.damageList = TableList<std::int32_t>();
            if (hit.target->isIncapacitated(false)) {
                hit.target->workFlags |= kTargetFell;
            }
            if ((hit.target->workFlags & kTargetFell) != 0 && !hadMark) {
                fell = true;
            } else if (hadMark) {
                hit.target->workFlags |= kTargetFell;
            }
        }
        if (fell && app != nullptr) {
            (void)app->playSe(kFellSe, 1.0f);
        } else if (view != nullptr) {
            view->resetLookTargets();
        }
        (void)deferredHits.reset();
        deferActor = nullptr;
        deferSecond = nullptr;
        deferStep = 0;
        analyseIndex = 0;
        deferTimer = -1.0f;
        return false;
    }
    default:
        return false;
    }
}

void BattleProc::resetDeferState() {
    deferTimer = -1.0f;
    deferStep = 0;
    deferActor = nullptr;
    deferSecond = nullptr;
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (isVardan != 0 || autoMode == 0) {
        app->setAutoMode(false);
        app->vibratePreset(0);
    }
    app->setSpeedScale(1.0f, 0, 0.0f, 0);
    app->endScreenEffect(0.0f);
}
