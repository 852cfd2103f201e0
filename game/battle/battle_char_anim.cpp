// A fighter's entry points into its character's animation script (played
// form-suffixed on a thread, called at once, tested for running), the two
// saved animation states that pause a pose and take it up again, the slot
// speeds, the collision shapes of the script's "AddCollision" data, its
// display name and the put-aside action.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/text_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_face.h"
#include "game/field/char_work.h"
#include "game/script/kx3_script.h"

namespace {

constexpr std::uint32_t kFormSuffixed = 0x4000;
constexpr std::int32_t kNamedClipAbove = 9999;
constexpr std::uint32_t kPausedMark = 0x10000;
constexpr std::uint32_t kOneShotMark = 0x20000;
constexpr std::uint32_t kSwappedMark = 0x1;
constexpr float kFinishedMargin = 1.1920929e-7f;
constexpr std::int32_t kReleasedEffectSlots[] = {0, 1, 24, 25};
constexpr std::uint32_t kNameListedMark = 0x10000000;

// Null at any step, be it character, model or controller, gives null, so callers test only the
// result.
FAnimationController* controllerOf(const CharWork* chara) {
    const FDaeController* model = chara != nullptr ? chara->getModel() : nullptr;
    return model != nullptr ? model->getAnimationController() : nullptr;
}

// Without a controller or a slot the normal speed 1 is returned, so a snapshot always has a usable
// speed.
float firstSlotSpeed(const FAnimationController* controller) {
    return controller != nullptr && controller->getSlotCount() != 0 ? controller->getSlot(0).m_speed : 1.0f;
}

void copyFaces(const CharWork& chara, BattleAnimSnapshot& snapshot) {
    for (std::uint32_t n = 0; n < BattleAnimSnapshot::kFaceSlots; ++n) {
        const FacePart& part = chara.m_faceParts[n];
        BattleFaceSlot& slot = snapshot.faces[n];
        std::snprintf(slot.pattern, sizeof slot.pattern, "%s", part.pattern);
        std::snprintf(slot.frame, sizeof slot.frame, "%s", part.savedPattern);
        slot.index = n;
        slot.speed = part.interval;
    }
}

// An empty pattern means nothing was saved for that part, and its present face stays.
void restoreFaces(CharWork& chara, const BattleAnimSnapshot& snapshot) {
    for (const BattleFaceSlot& slot : snapshot.faces) {
        if (slot.pattern[0] != '\0') {
            chara.face_chr_anime(slot.index, slot.pattern, slot.speed, 0);
        }
    }
}

// The snapshot's clip on slot 0: by name above 9999, else by index.
void playSnapshotClip(CharWork& chara, const BattleAnimSnapshot& snapshot, bool loop, float start) {
    // Clip 9999 is still played by index, 10000 by the saved name. Snapshots above the limit
    // therefore need clipName filled in.
    if (snapshot.clip > kNamedClipAbove) {
        (void)chara.playAnimation(snapshot.clipName, 0.0f, loop ? 1 : 0, 1, start, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0,
                                  0, 0);
    } else {
        chara.playAnimationByIndex(snapshot.clip, 0.0f, loop ? 1 : 0, 1, start, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0);
    }
}

// Records follow a single count byte and may be unaligned, so the value is copied out instead of
// read through a float pointer.
float readFloat(const std::uint8_t* at) {
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

}  // namespace

// Byte 0 names the number of records, which follow from byte 1. Only whole records inside size are
// read; the result is how many named ones did not fit. With 5 named and room for 3, it returns 2.
// Records skipped for their kind or lost to a failed push are not counted.
std::uint32_t readCollisionShapes(const std::uint8_t* data, std::uint32_t size,
                                  Zizuz::PArray<BattleCollisionShape>& out) {
    (void)out.reset();
    if (data == nullptr || size == 0) {
        return 0;
    }
    const std::uint32_t named = data[0];
    const std::uint32_t fit = (size - 1) / kCollisionRecordSize;
    const std::uint32_t count = named < fit ? named : fit;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint8_t* record = data + 1 + n * kCollisionRecordSize;
        std::uint16_t kind;
        std::memcpy(&kind, record, sizeof kind);
        if (kind > 1) {
            continue;
        }
        BattleCollisionShape shape;
        shape.kind = static_cast<std::uint8_t>(kind);
        for (std::uint32_t v = 0; v < 4; ++v) {
            shape.values[v] = readFloat(record + 4 + 4 * v);
        }
        // Kind 0 uses only the first and last value; the middle two are cleared so that whatever
        // the data holds there has no effect.
        if (kind == 0) {
            shape.values[1] = 0.0f;
            shape.values[2] = 0.0f;
        }
        std::memcpy(&shape.word, record + 20, sizeof shape.word);
        if (out.pushBack(shape) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
    return named - count;
}

// With the flag set, a name "wait" and a suffix "b" become "wait_b". A result too long for the
// buffer is cut off but still terminated.
void BattleCharWork::suffixedAniName(const char* name, char (&out)[kAniNameSize]) const {
    if ((stateFlags & kFormSuffixed) != 0) {
        std::snprintf(out, sizeof out, "%s_%s", name, formSuffix);
    } else {
        std::snprintf(out, sizeof out, "%s", name);
    }
}

bool BattleCharWork::playAni(std::int32_t thread, const char* name, bool runNow, bool flagA, bool flagB) {
    if (name == nullptr || chara == nullptr) {
        return false;
    }
    char function[kAniNameSize];
    suffixedAniName(name, function);
    return chara->play_ani(thread, function, runNow, flagA, flagB, -1.0f, 1.0f, 0.0f, 0);
}

// The name is passed on as it is, without the form suffix that playAni adds; isAniRunning does the
// same.
bool BattleCharWork::callAniFunction(const char* name, std::int32_t argument) {
    return chara != nullptr && chara->callAniFunction(name, argument);
}

// A null name asks whether the thread runs anything at all.
bool BattleCharWork::isAniRunning(std::int32_t thread, const char* name) const {
    if (chara == nullptr) {
        return false;
    }
    return name != nullptr ? chara->isAniFunctionRunning(thread, name) : chara->isScriptThreadRunning(thread);
}

// Saving the same clip again changes nothing, so the speed and faces of the first save are kept.
void BattleCharWork::saveAnim() {
    if (chara == nullptr) {
        return;
    }
    const std::int32_t clip = chara->getClipIndex(0);
    if (clip == savedAnim.clip) {
        return;
    }
    savedAnim.clip = clip;
    if (const char* name = chara->getClipName(0); name != nullptr && name[0] != '\0') {
        std::snprintf(savedAnim.clipName, sizeof savedAnim.clipName, "%s", name);
    }
    savedAnim.speed = firstSlotSpeed(controllerOf(chara));
    copyFaces(*chara, savedAnim);
}

// Puts the present animation into savedAnim2 and plays savedAnim in its place; restoreSecondAnim
// is the way back. The present state has to be read in full before playSnapshotClip replaces slot
// 0.
void BattleCharWork::swapToSavedAnim() {
    if (savedAnim.clip == -1 || chara == nullptr) {
        return;
    }
    FAnimationController* controller = controllerOf(chara);
    savedAnim2.clip = chara->getClipIndex(0);
    savedAnim2.speed = firstSlotSpeed(controller);
    // Both marks are cleared first, so none from an earlier swap can decide how the animation is
    // taken up again.
    workFlags &= ~(kPausedMark | kOneShotMark);
    if (controller != nullptr) {
        if (controller->m_paused) {
            workFlags |= kPausedMark;
        }
        if (controller->getIsOneShot(0)) {
            workFlags |= kOneShotMark;
        }
        savedAnimTime = controller->getCurrentTime(0);
        // When the slot has finished and holds no clip, the pending clip becomes the one to return
        // to. It is taken over, not copied, so it is not used twice.
        if (controller->isAnimationFinished(0) && savedAnim2.clip == -1 && pendingClip != -1) {
            savedAnim2.clip = pendingClip;
            pendingClip = -1;
        }
    } else {
        savedAnimTime = 0.0f;
    }
    // Only clips above 9999 are played by name; for the others the index is enough.
    if (savedAnim2.clip > kNamedClipAbove) {
        if (const char* name = chara->getClipName(0); name != nullptr) {
            std::snprintf(savedAnim2.clipName, sizeof savedAnim2.clipName, "%s", name);
        }
    }
    copyFaces(*chara, savedAnim2);
    playSnapshotClip(*chara, savedAnim, true, 0.0f);
    setAnimSpeed(savedAnim.speed, -1);
    chara->resumeAnimation();
    restoreFaces(*chara, savedAnim);
    workFlags |= kSwappedMark;
}

// Continues the animation that swapToSavedAnim put aside, at its saved time. A one-shot is played
// without looping, and a paused one is paused again. savedAnim is kept, so another swap remains
// possible.
void BattleCharWork::restoreSecondAnim() {
    if (savedAnim2.clip == -1 || chara == nullptr) {
        return;
    }
    playSnapshotClip(*chara, savedAnim2, (workFlags & kOneShotMark) == 0, savedAnimTime);
    setAnimSpeed(savedAnim2.speed, -1);
    if ((workFlags & kPausedMark) != 0) {
        chara->pauseAnimation();
    } else {
        chara->resumeAnimation();
    }
    restoreFaces(*chara, savedAnim2);
    savedAnim2.reset();
    // Cleared only now, because the loop and pause choices above still read these marks.
    workFlags &= ~(kSwappedMark | kPausedMark | kOneShotMark);
    savedAnimTime = -1.0f;
}

// Slot -1 means all slots; any other index outside the controller's range is ignored.
void BattleCharWork::setAnimSpeed(float speed, std::int32_t slot) {
    FAnimationController* controller = controllerOf(chara);
    if (controller == nullptr) {
        return;
    }
    const std::int32_t slots = static_cast<std::int32_t>(controller->getSlotCount());
    if (slot < -1 || slot >= slots) {
        return;
    }
    // A paused controller is given speed 0, yet the loop below stores the wanted speed in m_speed.
    // A snapshot taken during a pause therefore reads the wanted speed and not 0.
    controller->setSlotSpeed(controller->m_paused ? 0.0f : speed, slot);
    for (std::int32_t n = 0; n < slots; ++n) {
        if (slot == -1 || n == slot) {
            controller->m_slots[static_cast<std::uint32_t>(n)].m_speed = speed;
        }
    }
}

// Without the entry the shapes already held stay; with it they are replaced, since
// readCollisionShapes empties the list first.
void BattleCharWork::addCollision(const KX3Script* script) {
    std::uint32_t size = 0;
    const std::uint8_t* data = script != nullptr ? script->findDataEntry("AddCollision", &size) : nullptr;
    if (data == nullptr) {
        return;
    }
    const std::uint32_t dropped = readCollisionShapes(data, size, collisionShapes);
    if (dropped != 0) {
        frameworkLog(1, "AddCollision(%s): %u of %u records lie past the entry's end and are not read\n",
                     statusRow.name.text(), static_cast<unsigned>(dropped), static_cast<unsigned>(data[0]));
    }
}

const char* BattleCharWork::getDisplayName() const {
    const std::uint16_t id = getCharId();
    KX3App* app = getApp();
    // A marked fighter takes any non-null name from the app, even an empty one, while an unmarked
    // non-enemy needs a non-empty one. An unmarked enemy goes straight to its character's own
    // name.
    if ((stateFlags & kNameListedMark) != 0 && app != nullptr) {
        if (const char* name = app->getCharacterName(id, 1); name != nullptr) {
            return name;
        }
    } else if (!isEnemy() && app != nullptr) {
        if (const char* name = app->getCharacterName(id, 0); name != nullptr && name[0] != '\0') {
            return name;
        }
    }
    return chara != nullptr ? chara->getName() : "";
}

void BattleCharWork::saveAction() {
    if (aiWork != nullptr) {
        aiWork->saveAction();
    }
    if (magicWork != nullptr) {
        magicWork->saveAction();
    }
}

// The AI work comes first because its restored state decides below whether the action markers are
// shown again.
void BattleCharWork::restoreAction() {
    if (aiWork != nullptr) {
        aiWork->restoreAction();
    }
    if (magicWork != nullptr) {
        magicWork->restoreData();
    }
    if (battle != nullptr && !battle->isVardanBattle() && aiWork != nullptr &&
        aiWork->state == BattleAiWork::kStateHeld) {
        battle->showActionMarkers(this);
    }
    workFlags |= kActionBookkept;
}

// Stops only the effects in slots 0, 1, 24 and 25; a slot without an effect is passed over.
void BattleCharWork::releaseSlotEffects() {
    if (chara != nullptr) {
        for (const std::int32_t slot : kReleasedEffectSlots) {
            if (EffectPlayWork* work = chara->getEffectSlot(slot)) {
                work->stop(false);
            }
        }
    }
    // The condition look is built again from the conditions when it is
    // next needed.
    if (magicWork != nullptr) {
        magicWork->lookSet = 0;
        (void)magicWork->lookEffectPlays.reset();
        (void)magicWork->lookEffectIds.reset();
    }
}
