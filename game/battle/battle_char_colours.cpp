/*
 * Turns the battle's phase and command stage into a tint and glow for a fighter's model and a lit
 * flag for its status window. showFighterColour drives it: it picks the model to colour,
 * multiplies the condition tint with the fighter's own, and while targets are chosen asks whether
 * the fighter is marked or targeted. Nothing is remembered between calls, so the result follows
 * from the battle, fighter and actor passed in. In phases other than 2, 3, 4 and 11 neither model
 * nor window is touched.
 */
#include "game/battle/battle_char_colours.h"

#include "framework/animation/dae_controller.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/field/char_work.h"

namespace {

constexpr std::int32_t kChoosingTargets = 23;
constexpr float kDimmed = 0.3f;
constexpr float kTargetShade = 0.8f;
constexpr float kTargetGlow = 1.0f;
constexpr float kTargetGlowUnderMarker = 0.1f;
constexpr float kColourEase = 0.125f;

// The model that shows the fighter's colour: its own, or its owner's when
// its own has no animation of its own to colour.
CharWork* colouredModel(BattleProc& battle, BattleCharWork& fighter) {
    CharWork* own = fighter.chara;
    if (own != nullptr && own->getModel() != nullptr && own->getModel()->getAnimationController() != nullptr) {
        return own;
    }
    // The owner lookup may give the fighter itself, whose model has just been ruled out, so that
    // case yields null and no model is coloured.
    BattleCharWork* owner = battle.getOwnerChar(&fighter);
    return owner != nullptr && owner != &fighter ? owner->chara : nullptr;
}

// The conditions' tint times the fighter's own.
Zizuz::Math::Vector4 rulesTint(const BattleCharWork& fighter) {
    // Without a condition tint white is used, which leaves the fighter's own tint unchanged in the
    // product. A red of 0.5 times an own red of 0.8 gives 0.4.
    const float* t = fighter.magicWork != nullptr ? fighter.magicWork->tint : nullptr;
    const Zizuz::Math::Vector4 looks =
        t != nullptr ? Zizuz::Math::Vector4(t[0], t[1], t[2], t[3]) : Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    const Zizuz::Math::Vector4& own = fighter.tint.current;
    return Zizuz::Math::Vector4(looks.getX() * own.getX(), looks.getY() * own.getY(), looks.getZ() * own.getZ(),
                                looks.getW() * own.getW());
}

// One marked part is enough to mark the whole fighter; a part is not marked through the fighter it
// belongs to.
bool isMarked(const BattleProc& battle, const BattleCharWork& fighter) {
    if (battle.markedChars.contains(&fighter)) {
        return true;
    }
    for (const BattleCharWork* part : fighter.parts) {
        if (battle.markedChars.contains(part)) {
            return true;
        }
    }
    return false;
}

bool isTargetOf(const BattleCharWork* actor, const BattleCharWork& fighter) {
    return actor != nullptr && actor->magicWork != nullptr && actor->magicWork->targets.contains(&fighter);
}

}  // namespace

void showFighterColour(BattleProc& battle, BattleCharWork& fighter, const BattleCharWork* actor) {
    const std::int32_t state = battle.phase;
    const std::int32_t stage = battle.commandStage();
    // Phase 3 counts as normal only in stages 26 to 28; its other stages go on to the eased
    // colouring below.
    const bool normal =
        state == 2 || state == 4 || state == 11 || (state == 3 && stage >= 26 && stage <= 28);
    if (!normal && state != 3) {
        return;
    }
    CharWork* model = colouredModel(battle, fighter);
    const Zizuz::Math::Vector4 tint = rulesTint(fighter);
    if (normal) {
        if (model != nullptr) {
            model->setColor(tint, 0.0f, 0);
        }
        if (battle.statusManager != nullptr) {
            battle.statusManager->updateWindow(&fighter, false);
        }
        return;
    }
    // These defaults hold for the stages of phase 3 other than target choice, so there the tint
    // eases back to full and the glow to none.
    Zizuz::Math::Vector3 factors(1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector3 glow(0.0f, 0.0f, 0.0f);
    bool lit = false;
    if (stage == kChoosingTargets) {
        const float brightness = &fighter == actor || isMarked(battle, fighter) ? 1.0f : kDimmed;
        factors = Zizuz::Math::Vector3(brightness, brightness, brightness);
        // A target overrides the dimming: unmarked, it would have 0.3 on each channel, but it gets
        // 1.0 on one and 0.8 on the others. isTargetOf has already checked actor and its magicWork
        // for null, which the use below relies on.
        if (!battle.isVardanBattle() && isTargetOf(actor, fighter)) {
            // The glow is weak while a visible marker points at the target, and full when there is
            // no marker or it is hidden.
            const float g = battle.marker == nullptr || battle.marker->isHiddenInTree() ? kTargetGlow
                                                                                        : kTargetGlowUnderMarker;
            if (!actor->magicWork->aimsAtOwnSide()) {
                factors = Zizuz::Math::Vector3(1.0f, kTargetShade, kTargetShade);
                glow = Zizuz::Math::Vector3(g, 0.0f, 0.0f);
            } else {
                factors = Zizuz::Math::Vector3(kTargetShade, kTargetShade, 1.0f);
                glow = Zizuz::Math::Vector3(0.0f, 0.0f, g);
            }
            // Only targets light the status window; the actor and marked fighters keep their
            // brightness without it.
            lit = true;
        }
    }
    if (model != nullptr) {
        model->setAddColor(glow, kColourEase, 0);
        // Alpha comes from the colour the model is already heading for, not from the tint, so that
        // a fade under way keeps its end value.
        const float alpha = model->getColor().target.getW();
        model->setColor(Zizuz::Math::Vector4(tint.getX() * factors.getX(), tint.getY() * factors.getY(),
                                             tint.getZ() * factors.getZ(), alpha),
                        kColourEase, 0);
    }
    if (battle.statusManager != nullptr) {
        battle.statusManager->updateWindow(&fighter, lit);
    }
}
