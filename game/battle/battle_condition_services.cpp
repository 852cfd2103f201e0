/*
 * Shows a battle condition on a fighter and takes it off again: effects are placed from the
 * model's position and height, slots are emptied together with their icon marks, and HP is settled
 * before the meters redraw. The functions keep no state of their own; they work on the
 * BattleCharWork passed in and return early, or fall back to a default, when it or its model is
 * null. The condition writer calls them as a condition starts, and the ticking as one ends.
 */
#include "game/battle/battle_condition_services.h"

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

using Zizuz::Math::Vector3;

EffectPlayWork* playConditionEffect(BattleCharWork* fighter, std::uint32_t id, const char* node, std::uint32_t flags,
                                    const Vector3& scale) {
    KX3App* app = getApp();
    CharWork* model = fighter != nullptr ? fighter->chara : nullptr;
    if (app == nullptr || model == nullptr) {
        return nullptr;
    }
    Vector3 at = model->getPosition();
    if (node != nullptr && std::strcmp(node, "NODE_CENTER") == 0) {
        // Without a centre node the middle is estimated from the height: a model 1.8 high gets the
        // effect 0.9 above its position.
        at = model->getCenterNode() != nullptr ? model->getCenterPosition()
                                               : at + Vector3(0.0f, model->getHeight() * 0.5f, 0.0f);
    } else if (node != nullptr && std::strcmp(node, "NODE_HEAD") == 0) {
        at = at + Vector3(0.0f, model->getHeight(), 0.0f);
    }
    return app->getEffectMgr().playEffectById(id, model, &at, nullptr, &scale, nullptr, nullptr, nullptr, flags,
                                              0.0f);
}

Vector3 conditionEffectScale(const BattleCharWork* fighter) {
    // With no model the radius of 0.5 gives a scale of 1.0, so the effect keeps its own size.
    const float radius = fighter != nullptr && fighter->chara != nullptr ? fighter->chara->m_effectScale : 0.5f;
    return Vector3(2.0f * radius, 2.0f * radius, 2.0f * radius);
}

void endConditionSlots(BattleCharWork* fighter, std::uint32_t kind, bool secondList) {
    BattleMagic* work = fighter != nullptr ? fighter->magicWork : nullptr;
    if (work == nullptr) {
        return;
    }
    ConditionList& list = secondList ? work->cond2 : work->conditions;
    for (int n = 0; n < 3; ++n) {
        ConditionSlot* slot = work->findConditionSlot(kind, secondList, false);
        if (slot == nullptr) {
            return;
        }
        // The icon mark is looked up by the slot, so it goes before the slot is reset.
        fighter->iconMarks.removeIconMark(slot);
        if (slot->locked != 0) {
            slot->pendingRemoval = 1;
        } else {
            *slot = ConditionSlot();
            // The assignment above resets the whole slot, so its list membership has to be written
            // back.
            slot->isCond2 = secondList ? 1 : 0;
        }
        (void)list.slots();
    }
}

void refreshHpMeters(BattleCharWork* fighter) {
    if (fighter == nullptr) {
        return;
    }
    // Taking 0 HP changes nothing but the clamping, and it comes first so that both meters read
    // the settled HP.
    fighter->subHP(0);
    BattleProc* battle = fighter->battle;
    if (battle == nullptr) {
        return;
    }
    if (battle->statusManager != nullptr) {
        battle->statusManager->updateWindow(fighter, false);
    }
    if (battle->miniMeters != nullptr) {
        battle->miniMeters->refreshGauge(fighter, 0, 0);
    }
}
