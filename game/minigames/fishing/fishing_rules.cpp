// The fishing game's rules: which fish bites, how the rod and its parts set
// the numbers, the strike on the wheel and the reel fight.
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/draw_math.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/fishing/fishing_bytes.h"
#include "game/minigames/fishing/fishing_counts.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/missions/item_manager.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector3;
using namespace FishingBytes;

namespace {

// The fish's row parameters by name.
enum FishParam : std::uint32_t {
    // These are positions in the row's params array, so their order is the table's layout. The
    // four shares must stay at 0 to 3, because the wheel code passes its sector index straight to
    // fishParam.
    kShare0, kShare1, kShare2, kShare3, kNeedleTimeAdd, kStartDeficit, kReelFactorResting, kReelFactorPulling,
    kPull, kMaxBackSpeed, kMaxTensionBase, kRestTime, kPullTime, kStartTension, kTensionRateResting,
    kTensionRatePulling, kTensionDecay
};

// A NaN fails both comparisons and comes back unchanged, so callers must rule it out beforehand
// where it matters.
float clampRange(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// An angle kept in [0, 360) by one turn either way.
float wrapTurn(float angle) {
    // The input must lie in [-360, 720): 365 becomes 5 and -10 becomes 350, but 725 would come out
    // as 365.
    if (angle >= 360.0f) {
        angle -= 360.0f;
    } else if (angle < 0.0f) {
        angle += 360.0f;
    }
    return angle;
}

}  // namespace

// The params are stored as raw 32-bit patterns, so reading needs bitsToFloat and writing
// floatToBits. Without a fish each parameter reads 0, which lets callers skip their own null
// check.
float MiniGame01::fishParam(std::uint32_t n) const { return fishRow != nullptr ? bitsToFloat(fishRow->params[n]) : 0.0f; }

std::int32_t MiniGame01::fishClass() const { return fishRow != nullptr ? fishRow->shorts[2] : 0; }

const FishDataTable::RodParts* MiniGame01::heldPart(std::uint32_t kind) const {
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // The bound on kind is tested first because it guards the array index beside it.
    if (kind >= kRodPartKinds || rodParts[kind] == nullptr || items == nullptr) {
        return nullptr;
    }
    // A part counts only while the party holds its item, whose id is kFirstRodPart plus the kind.
    // Since this is asked anew at each call, the result can be null even for a kind that has a
    // row.
    return items->getPartyItemCount(static_cast<std::uint16_t>(kFirstRodPart + kind)) > 0 ? rodParts[kind] : nullptr;
}

float MiniGame01::strikeTimeLimit() const {
    // strike accepts a press only while more than one second is left, and this formula makes the
    // factor scale exactly that usable time. With a turn time of 10 and a factor of 1.5 the limit
    // is 15 - 0.5 = 14.5, leaving 13.5 = 1.5 * 9 seconds. A factor of 1 gives the plain turn time.
    return rod != nullptr ? strikeTimeFactor * rod->wheelTurnTime - (strikeTimeFactor - 1.0f) : 0.0f;
}

void MiniGame01::PickUpFish() {
    fishRow = nullptr;
    KX3App* app = getApp();
    NoteFishTable* notes = app != nullptr ? app->getTables().noteFish : nullptr;
    if (notes == nullptr || pointRow == nullptr || pointRecord == nullptr) {
        return;
    }
    const std::int32_t held = countOwnedRodParts(*app);
    // The weights column follows the number of owned parts: none and one both use column 0, three
    // use column 2.
    const std::uint32_t column = held > 0 ? static_cast<std::uint32_t>(held - 1) : 0;
    const std::int16_t fixedFish = pointRow->fixedFish;
    // Until something has been landed at this spot, its fixed fish bites without a draw; -1 means
    // the spot has none.
    if (readU32(pointRecord + KX3App::SaveAreas::kFishSpotLanded) == 0 && fixedFish != -1) {
        fishRow = notes->find(static_cast<std::uint16_t>(fixedFish));
        dangerCounter = 0;
        return;
    }
    NoteFishTable::FishData* candidates[kFishRecords] = {};
    std::uint32_t rates[kFishRecords] = {};
    std::uint32_t count = 0;
    // Summed in 64 bits so that a total beyond 32 bits is noticed below instead of wrapping before
    // the draw.
    std::uint64_t total = 0;
    // Flag 0 counts as met, so a row with either flag at 0 is available at once; otherwise one set
    // flag of the two is enough.
    const auto available = [app](std::uint16_t flag) { return flag == 0 || app->checkFlag(flag); };
    for (std::uint16_t k = 0; k < kFishRecords; ++k) {
        NoteFishTable::FishData* row = pointRow->fishPresent[k] != 0 ? notes->find(k) : nullptr;
        if (row == nullptr || !(available(row->availFlag1) || available(row->availFlag2))) {
            continue;
        }
        // A negative rate is no chance at all.
        const std::int32_t rate = row->weights[column];
        candidates[count] = row;
        rates[count] = rate > 0 ? static_cast<std::uint32_t>(rate) : 0;
        total += rates[count];
        ++count;
    }
    if (total > 0xFFFFFFFFull) {
        frameworkLog(1, "MiniGame01::PickUpFish: the rates of spot %d sum beyond 32 bits; the first fish bites\n",
                     static_cast<int>(pointRow->id));
        fishRow = candidates[0];
    } else if (count != 0 && total != 0) {
        // The fish is found by running sum: with rates 30, 50 and 20 and a draw of 60, the sums 30
        // and 80 make the second fish bite.
        const std::uint32_t r = randomIntRange(0, static_cast<std::uint32_t>(total));
        std::uint64_t sum = 0;
        for (std::uint32_t n = 0; n < count && fishRow == nullptr; ++n) {
            sum += rates[n];
            if (r <= sum) {
                fishRow = candidates[n];
            }
        }
        if (fishRow == nullptr) {
            fishRow = candidates[0];
        }
    } else {
        frameworkLog(1, "MiniGame01::PickUpFish 魚が登録されていません。\n");
        // With no candidate, or rates that are all 0, the spot's fixed fish steps in; if it has
        // none, fishRow stays null and the other methods fall back to their values for no fish.
        if (fixedFish != -1) {
            fishRow = notes->find(static_cast<std::uint16_t>(fixedFish));
        }
    }
    dangerCounter = 0;
}

void MiniGame01::setupFish() {
    reelSpeed = 0.0f;
    reelSoundToggle = 0;
    strikeGrade = 0;
    fishMode = 0;
    // swimOff adds to slackTime and the fight to the others, so each fish has to start them at
    // zero.
    modeTimer = holdTime = releaseTime = slackTime = 0.0f;
    tensionPartCount = progressPartCount = 0;
    tensionRatio = 0.5f;
    escapeHintTime = 2.0f;
    const float maxTensionBase = fishParam(kMaxTensionBase);
    tension = fishParam(kStartTension);
    maxTension = maxTensionBase;
    for (std::uint32_t kind : {6u, 7u}) {
        if (const FishDataTable::RodParts* part = heldPart(kind)) {
            // Each part adds its share of the base, not of the sum so far: a base of 2 with parts
            // of 0.1 and 0.2 gives 2.6.
            maxTension += maxTensionBase * part->value;
            ++tensionPartCount;
        }
    }
    // A fish with a base of 0 keeps the ratio at 0.5. updateFight makes the same test, so such a
    // fight never reaches a tension limit.
    if (maxTensionBase != 0.0f) {
        if (maxTension != 0.0f && std::isfinite(maxTension)) {
            tension = fishParam(kStartTension) / maxTension;
            tensionRatio = tension / maxTension;
        } else {
            frameworkLog(1, "MiniGame01::setupFish: fish %d has no tension maximum; the ratio stays 0.5\n",
                         static_cast<int>(fishRow != nullptr ? fishRow->id : 0));
        }
    }
    tensionRateResting = fishParam(kTensionRateResting);
    tensionRatePulling = fishParam(kTensionRatePulling);
    for (std::uint32_t kind : {8u, 9u}) {
        if (const FishDataTable::RodParts* part = heldPart(kind)) {
            // These parts multiply instead of adding: values of 0.1 and 0.2 leave 0.9 * 0.8 = 0.72
            // of the rate.
            tensionRateResting *= 1.0f - part->value;
            tensionRatePulling *= 1.0f - part->value;
        }
    }
    maxProgress = 1.0f;
    // Part 5 replaces part 4 rather than adding to it, and the count of 2 or 1 tells which one
    // applied.
    if (const FishDataTable::RodParts* part = heldPart(5)) {
        maxProgress += part->value;
        progressPartCount = 2;
    } else if (const FishDataTable::RodParts* part4 = heldPart(4)) {
        maxProgress += part4->value;
        progressPartCount = 1;
    }
    // Must follow the part bonus, because the start is measured down from the maximum: 1.2 with a
    // deficit of 0.5 starts at 0.7, and landing needs the full 1.2.
    progress = maxProgress - fishParam(kStartDeficit);
    reelPower = rod != nullptr ? rod->reelPower : 0.0f;
    for (std::uint32_t kind : {10u, 11u}) {
        if (const FishDataTable::RodParts* part = heldPart(kind)) {
            reelPower += part->value;
        }
    }
    needleTimeBonus = 0.0f;
    // The higher kind wins when both are held, here 1 over 0 and below 3 over 2; the two never add
    // up.
    if (const FishDataTable::RodParts* part = heldPart(1) != nullptr ? heldPart(1) : heldPart(0)) {
        needleTimeBonus = part->value;
    }
    strikeTimeFactor = 1.0f;
    if (const FishDataTable::RodParts* part = heldPart(3) != nullptr ? heldPart(3) : heldPart(2)) {
        strikeTimeFactor = part->value;
    }

    // The numbers above are complete before the model is made, so a missing field or model leaves
    // a fight that still runs; the drawing methods check fish for null.
    KX3App* app = getApp();
    FieldMap* field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    if (field == nullptr || fishRow == nullptr) {
        return;
    }
    const Vector3 at = fisher != nullptr ? fisher->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
    fish = field->createChara(fishRow->name.text(), fishRow->text.text(), fishRow->value1, at,
                              Vector3(0.0f, -kPi / 2.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f), 1.0f, 0.5f, 0, 1, 3, 8,
                              true, 0, false);
    if (fish == nullptr) {
        return;
    }
    const NameTable* names = app->getNameTable();
    if (const NameTableData* name = names != nullptr ? names->find(fishRow->value1) : nullptr) {
        (void)fish->loadAniScript(name->m_animationScript.text(), false, false);
    }
    (void)fish->play_ani(0, "AniSwim", true, false, true, -1.0f, 1.0f, 0.0f, 0);
    fish->setFlags(0x80, true);
    // The model waits far above the scene until placeFishInView or swimOff gives it its place.
    fish->setPosition(Vector3(0.0f, 1000.0f, 0.0f));
    if (fishRow->id == kSpecialFish) {
        fish->setScale(Vector3(2.0f, 2.0f, 2.0f));
    }
}

void MiniGame01::buildWheelSectors() {
    if (fishRow == nullptr) {
        return;
    }
    for (std::uint32_t j = 0; j < kSectors; ++j) {
        // This pass comes first because clampRange lets a NaN through and one bad share would
        // spoil the sum that the last sector is built from. The 0 is written into the row itself.
        if (!std::isfinite(fishParam(j))) {
            frameworkLog(1, "MiniGame01: share %u of fish %d is not a number; the sector is empty\n",
                         static_cast<unsigned>(j), static_cast<int>(fishRow->id));
            fishRow->params[j] = floatToBits(0.0f);
        }
    }
    for (std::uint32_t j = 0; j < kSectors; ++j) {
        if (j == 3) {
            // The fourth share is forced to fill the wheel: 0.1, 0.2 and 0.3 make it 0.4. If the
            // first three exceed 1 it turns negative, and the clamp below makes its angle 0.
            // shareSum is kept for the wheel's resting angle.
            shareSum = fishParam(kShare0) + fishParam(kShare1) + fishParam(kShare2);
            if (shareSum + fishParam(kShare3) != 1.0f) {
                fishRow->params[kShare3] = floatToBits(1.0f - shareSum);
            }
        }
        sectorAngles[j] = clampRange(fishParam(j) * 360.0f, 0.0f, 360.0f);
        buildWheelSector(sectorAngles[j], static_cast<std::uint16_t>(j), wheelSectors[j]);
    }
}

void MiniGame01::turnWheel(float dt) {
    // Once strike has stopped the wheel, both angles stay as they were at that moment.
    if (wheelStopped != 0 || rod == nullptr || fishRow == nullptr) {
        return;
    }
    if (wheelRunning == 0) {
        needleAngle = 0.0f;
        // At rest the wheel is turned by half of what the first three shares leave: a sum of 0.6
        // gives 0.4 * 180 = 72 degrees.
        wheelAngle = (1.0f - shareSum) * 180.0f;
        return;
    }
    // The fish's own time may cancel the rod's: a needle without a turn
    // time of its own stands still.
    const float needleTime = rod->needleTurnTime + fishParam(kNeedleTimeAdd) + needleTimeBonus;
    if (needleTime > 0.0f && std::isfinite(needleTime)) {
        needleAngle = wrapTurn(needleAngle + 360.0f / needleTime * dt);
    }
    // One full turn takes wheelTurnTime seconds, so 6 seconds move the wheel 60 degrees per
    // second.
    wheelAngle = wrapTurn(wheelAngle + 360.0f / rod->wheelTurnTime * dt);
}

std::int32_t MiniGame01::strike(float dt) {
    KX3App* app = getApp();
    wheelRunning = 1;
    strikeElapsed += dt;
    // Without a rod the limit is 0, so the strike runs straight into the timeout below.
    const float left = strikeTimeLimit() - strikeElapsed;
    UIItem_Sprite* banner = nullptr;
    // -1 means the strike goes on; 10 is returned for a hooked fish and 9 for a miss or a timeout.
    std::int32_t next = -1;
    if (left > 1.0f) {
        if (app == nullptr || !app->checkAction(1000, 1)) {
            return -1;
        }
        wheelStopped = 1;
        const float x = DrawMath::wrapDegrees360(wheelAngle + needleAngle);
        // Wheel and needle angles add up, and the rest of the turn becomes a fraction to compare
        // with the shares. At 270 degrees t is 0.25; with shares 0.1, 0.2 and 0.3 the sums 0.1 and
        // 0.3 give grade 2.
        const float t = (360.0f - x) / 360.0f;
        float s = 0.0f;
        strikeGrade = 0;
        // Only the first three shares can hit; landing in the fourth leaves the grade at 0, a
        // miss.
        for (std::uint16_t j = 0; j < 3; ++j) {
            s += fishParam(j);
            if (s > t) {
                strikeGrade = static_cast<std::uint16_t>(j + 1);
                break;
            }
        }
        if (strikeGrade != 0) {
            // Grade 1 gives size class 2 and grade 3 gives class 0. The class then picks the size
            // range here and the reward column in giveReward.
            sizeClass = 3 - strikeGrade;
            const float low = bitsToFloat(fishRow->groupA[sizeClass]);
            const float high = bitsToFloat(fishRow->groupB[sizeClass]);
            if (std::isfinite(low) && std::isfinite(high) && low <= high) {
                // The size is cut, not rounded, to one decimal: 23.47 becomes 23.4.
                fishSize = std::trunc(randomFloatRange(low, high) * 10.0f) * 0.1f;
            } else {
                frameworkLog(1, "MiniGame01: the sizes of class %d of fish %d are no range; the size is 0\n",
                             static_cast<int>(sizeClass), static_cast<int>(fishRow->id));
                fishSize = 0.0f;
            }
            if (strikeGrade == 1) {
                (void)app->playSe(14036, 1.0f);
                app->vibrate(0.4f, 0.4f, 0.1f);
                banner = uiSprites[kBannerGrade1];
            } else {
                app->vibrate(0.3f, 0.3f, 0.1f);
                banner = uiSprites[strikeGrade == 2 ? kBannerGrade2 : kBannerGrade3];
            }
            if (fisher != nullptr) {
                (void)fisher->play_ani(0, fishClass() >= 2 ? "AniFishHit2" : "AniFishHit", true, false, true, -1.0f,
                                       1.0f, 0.0f, 0);
            }
            (void)app->playSe(35925, 1.0f);
            wait(0.5f);
            next = 10;
        } else {
            banner = uiSprites[kBannerMiss];
            (void)app->playSe(14003, 1.0f);
            wait(0.5f);
            next = 9;
        }
    } else {
        // In the last second presses no longer count: the wheel stands still and the prompt is
        // dimmed until the time is up.
        wheelStopped = 1;
        if (UIItem_Sprite* prompt = uiSprites[kStrikePrompt]) {
            prompt->colorTo(0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0);
        }
        if (left > 0.0f) {
            return -1;
        }
        banner = uiSprites[kBannerTimeout];
        if (app != nullptr) {
            (void)app->playSe(35926, 1.0f);
        }
        wait(1.5f);
        next = 9;
    }
    if (banner != nullptr) {
        // The calls with a time of 0 set the starting place, size and transparency, so they come
        // before the two that shrink the banner and fade it in over 0.25.
        banner->moveTo(960.0f, 432.0f, 0.0f, 0);
        banner->scaleTo(2.3f, 2.3f, 0.0f, 0);
        banner->fadeTo(0.0f, 0.0f, 0);
        banner->scaleTo(1.0f, 1.0f, 0.25f, 3);
        banner->fadeTo(1.0f, 0.25f, 3);
    }
    return next;
}

std::int32_t MiniGame01::updateFight(float dt) {
    // A frame without time changes nothing, not even the sounds or the per-call steps below that
    // are not scaled by dt.
    if (dt == 0.0f) {
        return kFighting;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return kFighting;
    }
    fightTime += dt;
    const bool pulling = fishMode == 1;
    if (pulling && pullSoundPlayed == 0) {
        (void)app->playSe(12050, 1.0f);
        pullSoundPlayed = 1;
    }
    fishYawTarget = pulling ? kPi / 2.0f : -kPi / 2.0f;
    turnFish(dt);
    showFishStateCell(pulling);
    if (app->checkAction(1000, 0)) {
        holdTime += dt;
        releaseTime = 0.0f;
        const float rate = pulling ? tensionRatePulling : tensionRateResting;
        // The step grows with the time held, so a long pull tightens ever faster: at a rate of
        // 0.01, two seconds of holding add 0.01 per call. Capping at exactly maxTension matters
        // for the comparison at the end.
        tension = std::fmin(maxTension, tension + holdTime * rate * 0.5f);
        const float factor = fishParam(pulling ? kReelFactorPulling : kReelFactorResting);
        // While held, the speed is set afresh from the hold time. The last factor stays at 0.001
        // up to 0.4 seconds and reaches its top of 0.004 at 1.6.
        reelSpeed = factor * reelPower * clampRange(holdTime * 0.0025f, 0.001f, 0.004f);
        (void)app->playSe(reelSoundToggle == 1 ? 12338 : 12337, 1.0f);
        reelSoundToggle = reelSoundToggle == 1 ? 0 : 1;
        // The spray repeats about every 0.1 seconds of holding; the cooldown does not run while
        // the button is released.
        if (reelEffectCooldown < 0.0f) {
            KX3EffectData* spray = effects[pulling ? kPullSpray : kRestSpray];
            if (spray != nullptr && uiSprites[kReelButton] != nullptr) {
                const auto at = uiSprites[kReelButton]->getWorldPosition(true, true);
                (void)app->getEffectMgr().playEffect2D(nullptr, at.getX(), at.getY(), 0.0f, 0.5f, spray, 0, 0);
            }
            reelEffectCooldown = 0.1f;
        }
        reelEffectCooldown -= dt;
    } else {
        releaseTime += dt;
        holdTime = 0.0f;
        // Released, the speed falls step by step from its last value, faster while the fish pulls,
        // until the limit below holds it.
        reelSpeed -= pulling ? fishParam(kPull) * (fishParam(kReelFactorResting) + 1.0f) : fishParam(kPull);
        tension = std::fmax(0.0f, tension - releaseTime * fishParam(kTensionDecay) * 0.5f);
        if (pulling && effects[kRestSpray] != nullptr) {
            app->getEffectMgr().stopEffectsOfData(effects[kRestSpray], true);
        }
    }
    reelSpeed = std::fmin(reelSpeed, 0.1f);
    const float maxBack = fishParam(kMaxBackSpeed);
    // A pulling fish may drag the line back 1.8 times as fast: with a maximum of 0.01 the floor is
    // -0.018 instead of -0.01.
    reelSpeed = std::fmax(reelSpeed, pulling ? -1.8f * maxBack : -maxBack);
    reelAngle = wrapTurn(reelAngle + reelSpeed * 200000.0f * dt);
    if (fishParam(kMaxTensionBase) != 0.0f && maxTension != 0.0f) {
        tensionRatio = tension / maxTension;
    }
    // Progress runs from 0, escaped, to maxProgress, landed; the clamp lets the end tests below
    // meet both ends exactly.
    progress = clampRange(progress + app->getFrameTimer().getSpeedFactor() * reelSpeed, 0.0f, maxProgress);
    placeFishInView();
    // The closer the fish is to escaping, the faster the counter rises: with a maximum of 1, a
    // progress of 0.08 adds 12, 0.12 adds 8 and 0.18 adds 4. Above 0.2 it starts over.
    if (progress <= 0.1f * maxProgress) {
        dangerCounter = static_cast<std::uint16_t>(dangerCounter + 12);
    } else if (progress <= 0.15f * maxProgress) {
        dangerCounter = static_cast<std::uint16_t>(dangerCounter + 8);
    } else if (progress <= 0.2f * maxProgress) {
        dangerCounter = static_cast<std::uint16_t>(dangerCounter + 4);
    } else {
        dangerCounter = 0;
    }
    if (rod != nullptr && progress * rod->distanceScale < 5.0f) {
        app->vibratePreset(1);
    }
    vibrationTimer += dt;
    // Only reeling in is felt, since a negative speed clamps to 0; 0.02 gives 0.2 and 0.04 or more
    // gives 0.4. Higher tension shortens the pause between pulses.
    const float strength = clampRange(reelSpeed * 10.0f, 0.0f, 0.4f);
    const float period = tensionRatio > 0.6f ? 0.3f : (tensionRatio > 0.4f ? 0.6f : 1.0f);
    if (vibrationTimer > period) {
        app->vibrate(strength, strength, 0.1f);
        vibrationTimer = 0.0f;
    }
    // The nearer the fish, the more often its timer stands still.
    modeTimer += dt;
    const std::uint32_t r = randomIntRange(70, 100);
    // At 85 percent a draw of 70 to 84 takes this frame's time back; at 70 percent or less the
    // timer always runs.
    if (maxProgress > 0.0f && static_cast<float>(r) < std::trunc(progress / maxProgress * 100.0f)) {
        modeTimer -= dt;
    }
    if (fishMode == 0) {
        // A pull starts only between 10 and 90 percent of the way. Clearing holdTime makes the
        // tension build up from a gentle step again.
        if (modeTimer > fishParam(kRestTime) && 0.1f * maxProgress < progress && progress < 0.9f * maxProgress) {
            fishMode = 1;
            holdTime = 0.0f;
            modeTimer = 0.0f;
        }
    } else if ((modeTimer > fishParam(kPullTime) && fightTime < 60.0f) || progress >= 0.9f * maxProgress) {
        // Back to rest, which re-arms the pull sound. After 60 seconds of fight the pull time no
        // longer ends a pull; only reaching 90 percent does.
        fishMode = 0;
        pullSoundPlayed = 0;
        modeTimer = 0.0f;
    }
    // Landing is tested before escape and tension, so a fish brought fully in counts even if the
    // line is at its limit in the same frame.
    if (progress >= maxProgress) {
        return kLanded;
    }
    if (progress <= 0.0f) {
        return kEscaped;
    }
    if (tensionRatio > 0.97f || tensionRatio < 0.03f) {
        app->vibratePreset(1);
        tensionLimitTime += dt;
        // For the first 0.6 seconds beyond a limit the ratio is held at the limit. It is worked
        // out anew from tension next frame, so the time keeps adding up until the player eases it
        // back.
        if (tensionLimitTime < 0.6f) {
            tensionRatio = tensionRatio > 0.97f ? 0.97f : 0.03f;
            return kFighting;
        }
        // Above the limit the line breaks; below it the fish slips the hook.
        return tension == maxTension || tension == 0.0f ? kEscaped : kFighting;
    }
    // Any frame within the limits clears the time, so the 0.6 seconds must be unbroken.
    tensionLimitTime = 0.0f;
    return kFighting;
}

void MiniGame01::turnFish(float dt) {
    if (fish == nullptr) {
        return;
    }
    // The rate-limited turn faces a point on the target yaw.
    const Vector3 at = fish->getPosition();
    // Yaw 0 looks along +z and a quarter turn along +x, so a target of kPi / 2 puts the point one
    // unit to the +x side.
    const Vector3 point(at.getX() + std::sin(fishYawTarget), at.getY(), at.getZ() + std::cos(fishYawTarget));
    (void)fish->stepTurnToward(point, kPi / 180.0f, kPi / 2.0f, dt, true, false);
}

void MiniGame01::placeFishInView() {
    if (fish == nullptr) {
        return;
    }
    const std::int32_t c = fishClass();
    const float b = c == 3 ? 0.35f : (c == 2 ? 0.15f : 0.0f);
    // The fish moves along x only: with a maximum of 1 it stands at 2.48 when landed and 3.96 when
    // lost, and classes 2 and 3 stand a little further out.
    fish->setPosition(Vector3((maxProgress - progress) * 1.48f + 2.48f + b, 0.16f, 5.0f));
}

void MiniGame01::swimOff(float dt) {
    // In mode 1 updateFight has already set this yaw, so only a resting fish is turned away here.
    if (fishMode == 0) {
        fishYawTarget = kPi / 2.0f;
        turnFish(dt);
        showFishStateCell(true);
    }
    progress = std::fmax(progress - 0.8f * dt, 0.0f);
    if (progress == 0.0f) {
        slackTime += 1.5f * dt;
    }
    const std::int32_t c = fishClass();
    const float b = c == 3 ? 0.35f : (c == 2 ? 0.15f : 0.0f);
    // Uses the formula of placeFishInView, so the fish leaves without a jump. Once progress is 0,
    // slackTime carries it on from that same point at 0.4 * 1.5 = 0.6 units per second.
    const float x = progress > 0.0f ? (maxProgress - progress) * 1.48f + 2.48f
                                    : maxProgress * 1.48f + 2.48f + 0.4f * slackTime;
    if (fish != nullptr) {
        fish->setPosition(Vector3(x + b, 0.16f, 5.0f));
    }
    // Runs down from the 2 seconds set in setupFish and stops at 0.
    escapeHintTime = std::fmax(escapeHintTime - dt, 0.0f);
}
