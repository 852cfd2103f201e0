// The animation steps of a match's turns, dispatched by the step number,
// and the opponent's portrait picture drawn into its target.
#include "game/app/kx3_app.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_wave.h"

// Runs the one animation method that belongs to the current step number and reports whether there
// was one. A number outside the table returns false and changes nothing, so the caller can tell
// that the step isn't handled here. The methods keep their place in subStep and move step on
// themselves when done, which is how the spell steps 46 to 56 come to an end.
bool MiniGame08::runEffectStep() {
    switch (step) {
        case 21: stepDraw(); return true;
        case 22: stepPlaceCard(); return true;
        case 23: stepMove(); return true;
        case 24: stepMoveOntoToken(); return true;
        case 31: stepDamage(); return true;
        case 32: stepHeal(); return true;
        case 33: stepFreeze(); return true;
        case 34: stepThaw(); return true;
        case 35: stepAttackBoost(); return true;
        // Also entered from stepSpellReturn, which writes 36 into step directly with subStep at 0,
        // so the number has to match in both places.
        case 36: stepAuraDecay(); return true;
        case 37: stepSkillHeal(); return true;
        case 40: stepRemoveDead(); return true;
        case 41: stepRevive(); return true;
        case 42: stepSkillToken(); return true;
        case 43: stepDiscard(); return true;
        case 44: stepEmpower(); return true;
        case 45: stepRowDamageAndDiscard(); return true;
        case 46: stepSpellGrow(); return true;
        case 47: stepSpellHealAll(); return true;
        case 48: stepSpellFortify(); return true;
        case 49: stepSpellFreeze(); return true;
        case 50: stepSpellStrike(); return true;
        case 51: stepSpellElementWave(); return true;
        case 52: stepSpellSharpen(); return true;
        case 53: stepSpellBarrier(); return true;
        case 54: stepSpellReturn(); return true;
        case 55: stepSpellHalveCost(); return true;
        case 56: stepSpellRowStrike(); return true;
        case 57: stepLeaderAura(); return true;
        default: return false;
    }
}

void MiniGame08::render3D() {
    // The character into the portrait's target; draw shows the picture.
    if (opponentView != nullptr) {
        opponentView->render3D();
    }
}
