// The controlled character's volley: every normal (or every charge) row of
// its shots fired straight ahead from its start node, grown by a partial
// charge, curving toward the lock when the reticle holds one, with the
// recoil and the pad's rumble of each row and the volley's shots grouped.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_shot_math.h"
#include "game/minigames/mg16/mg16_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// How much a full charge grows the volley, by the shooter's character id.
float chargeGain(std::int16_t charaId) {
    // The gain applies in proportion to the charge: character 12 at charge 0.5 gets 1 + 0.5 * 5.0
    // = 3.5 times, a character not listed gets 2.9 times.
    switch (charaId) {
        case 1: return 1.8f;
        case 12: return 5.0f;
        case 13: return 1.2f;
        default: return 3.8f;
    }
}

}  // namespace

// The flag picks the rows and the number scales them. A full charge comes in as true with 0, so
// its strength lies in the charge rows themselves; a partial charge uses the normal rows with a
// factor above 1.
void MG16::firePlayerShots(bool charged, float charge) {
    Mg16::Chr* p = play.player();
    if (p == nullptr) {
        return;
    }
    const float c17 = play.compositionValues[17];
    const float c18 = play.compositionValues[18];
    const float b = charge <= 0.0f ? 1.0f : 1.0f + charge * chargeGain(p->chara != nullptr ? p->chara->charaId : -1);
    const auto* member = dynamic_cast<const Mg16::ChrPlayer*>(p);
    const float chargeFullTime = member != nullptr ? member->chargeFullTime : 0.0f;
    Mg16::Shot* grouped[kShotCount];
    std::uint32_t groupCount = 0;
    for (const MG16Shot* rowPointer : p->shots) {
        Mg16::Shot* found = findFreeShot();
        // With no free shot left the remaining rows are dropped, but the shots already set up
        // still fly and are still grouped below.
        if (found == nullptr) {
            break;
        }
        Mg16::Shot& shot = *found;
        shot.reset();
        if (rowPointer == nullptr) {
            continue;
        }
        const MG16Shot& row = *rowPointer;
        // Special rows never fire from here. Of the others, only those whose charge flag equals
        // the argument pass.
        if (row.hasAny(MG16Shot::kSpecial) || charged != row.hasAny(MG16Shot::kCharge)) {
            continue;
        }
        Vector3 origin = p->position;
        if (p->charWork != nullptr && !row.startNode.empty()) {
            if (const Zizuz::PScene::PNode* node = p->charWork->findNodeByPath(row.startNode.text())) {
                origin = Mg16::nodePosition(node);
            }
        }
        // c17 scales the offset as well as the muzzle effect, so both stay in proportion to the
        // composition.
        origin = origin + Vector3(row.offset[0], row.offset[1], row.offset[2]) * c17;
        // Only collected here. The lists are filled after the loop, once the whole volley is
        // known.
        if (row.hasAny(MG16Shot::kGrouped) && groupCount < kShotCount) {
            grouped[groupCount++] = &shot;
        }
        shot.powerScale = b;
        shot.position = origin;
        shot.pathMid = Vector3(0.0f, 0.0f, 0.0f);
        shot.target = nullptr;
        if (lockOn.locked) {
            const Vector3& centre = lockOn.sweepCentre;
            // The middle point takes its x and y from the sweep's centre, but only a quarter of
            // the way in depth: from z 10 toward z 50 it lies at 20.
            shot.pathMid = Vector3(centre.getX(), centre.getY(),
                                   origin.getZ() + (centre.getZ() - origin.getZ()) * 0.25f);
            shot.pathEnd = lockOn.targetCentre;
            shot.target = lockOn.target;
            // The extra point one unit ahead makes the curve leave straight forward before it
            // bends to the target.
            const Vector3 ahead = origin + Vector3(0.0f, 0.0f, 1.0f);
            const Zizuz::Math::Vector4 points[3] = {Zizuz::Math::Vector4(origin, 0.0f), Zizuz::Math::Vector4(ahead, 0.0f),
                                                    Zizuz::Math::Vector4(shot.pathEnd, 0.0f)};
            shot.path.build(points, 3);
            // Starts the parameter just past the origin, at the depth 0.1 further on.
            shot.pathParam = shot.path.findParamAtDepth(origin.getZ() + 0.1f, 0.0f);
        }
        if (row.muzzleEffectId != 0) {
            (void)Mg16::playEffect(row.muzzleEffectId, &origin, nullptr, row.muzzleEffectScale * c17, nullptr, 0, -1);
        }
        shot.delay = 0.0f;
        // shotSize folds in the composition's size and the assist; the
        // volley's growth goes on top of it for the effects.
        const float s = shotSize(nullptr, row);
        shot.active = true;
        shot.owner = p;
        shot.row = &row;
        if (row.bodyEffectId != 0) {
            // With s 0.5 and b 2.9 the body is drawn at 1.45, and a shadowEffectScale of 0.8 makes
            // the shadow 1.16. Rows without a body effect get no shadow effect either.
            shot.bodyEffect = Mg16::makeHandle(Mg16::playEffect(row.bodyEffectId, &origin, nullptr, s * b, nullptr, 0, -1));
            shot.shadowEffect = Mg16::makeHandle(Mg16::playEffect(row.shadowEffectId, &origin, nullptr,
                                                                  s * b * row.shadowEffectScale, nullptr, 0, -1));
        }
        shot.windowStart = shot.windowEnd = shot.turnRate = 0.0f;
        // Restarts the interval that rapid fire waits for in updatePlayerControl. It is reached
        // only by rows that really fire.
        p->timeSinceShot = 0.0f;
        shot.rotation = Vector3(0.0f, 0.0f, 0.0f);
        shot.fade.set(0.0f, 0.0f, 0);
        (void)shot.group.reset();
        shot.startNode = shot.aimNode = nullptr;
        shot.velocity = Vector3(0.0f, 0.0f, shotSpeed(row, play.difficulty) * c18);
        shot.age = 0.0f;
        shot.origin = shot.previousPosition = origin;
        shot.setShadowColour(Vector4(1.0f, 1.0f, 1.0f, 0.0f));
        playFiringSound(row);
        shot.spent = false;
        // Called for each fired row. A row of power 3 pushes by 0.15 at b 1 and by 0.435 at b 2.9.
        pushPlayerBack(b * row.power / 3.0f * 0.15f, row.hasAny(MG16Shot::kCharge), charge, 1.0f);
        if (row.hasAny(MG16Shot::kCharge)) {
            Mg16::vibrate(0.65f, 0.05f, 0.45f);
            // After a charge shot the fire buttons and the next charge wait 30 percent of the
            // charging time, so 0.6 for a time of 2.0. The roll and assists are opened at once.
            inputDelay[0] = inputDelay[2] = chargeFullTime * 0.3f;
            inputDelay[1] = 0.0f;
        } else if (charge > 0.0f) {
            // Rumble grows with the charge but never starts from nothing: 0.05 gives m 0.275, 1.0
            // gives 0.75.
            const float m = charge * 0.5f + 0.25f;
            Mg16::vibrate(0.65f * m, 0.05f * m, 0.225f * m);
            frameworkLog(2, "%.2f\n", static_cast<double>(charge));
        }
    }
    for (std::uint32_t i = 0; i < groupCount; ++i) {
        // Each grouped shot receives the full list, itself included: three shots end up with three
        // entries each.
        for (std::uint32_t j = 0; j < groupCount; ++j) {
            (void)grouped[i]->group.pushBack(grouped[j]);
        }
    }
}
