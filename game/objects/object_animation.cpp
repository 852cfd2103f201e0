// The object's animation slots: clips and alias rows played by name or
// index, eased slot weights, speeds, hold and pause, the queries, and the
// sound effects bound to frames of slot 0's clip.
#include <cmath>
#include <cstring>

#include "engine/core/engine_string.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"

namespace {

// Plays clips on the model's animation controller and keeps a per-slot record of the clip index
// and name that were asked for. Slot 0 is the main slot: names are looked up among the alias rows
// first, and its clip drives the frame sounds. For the other slots the index is noted and passed
// on to the controller. playAnimation turns a name into an index and playAnimationByIndex does the
// rest; an index of -1 means an idle slot, and one from kAliasBase up names an alias row by its
// position. Later calls to updateAnimationEvents compare the current frame with the last one
// handled to decide which sounds are due.
constexpr float kFramesPerSecond = 30.0f;

// Clip times come from the object files: a time past any frame number (or
// no number) stops at the range's ends (NaN at frame 0).
std::int32_t toFrame(float seconds) { return FMath::toInt32Saturated(seconds * kFramesPerSecond); }

}  // namespace

// On slot 0 the alias rows are searched before the controller's clips, so an alias hides a clip of
// the same name. The result says that the name was found, not that a clip was started: an alias
// already on slot 0 gives true without a restart unless force is set.
bool ObjectBase::playAnimation(const char* name, float blendTime, std::uint8_t loop, std::uint8_t force, float start,
                               float end, float offset, std::uint8_t reverse, std::uint8_t pingPong,
                               std::uint8_t resume, float speed, std::uint32_t slot, std::int32_t,
                               std::int32_t blendCurve) {
    if (name == nullptr || m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return false;
    }
    if (slot == 0) {
        // The name and the UV animations are set before any lookup, so they take effect even when
        // the name matches neither an alias nor a clip and the call returns false.
        setClipName(0, name);
        m_model->playUvAnimations(name);
        for (std::uint32_t n = 0; n < m_aliases.count(); ++n) {
            const AliasRow* row = m_aliases[n];
            if (std::strcmp(row->m_name, name) != 0) {
                continue;
            }
            // An alias that is already on the slot is left running, and the event update at the
            // end of playAnimationByIndex is then skipped as well.
            if (row->m_id != m_slotClipIndexes[0] || force != 0) {
                playAnimationByIndex(row->m_id, blendTime, loop, force, start, end, offset, reverse, pingPong, resume,
                                     speed, 0, blendCurve);
            }
            return true;
        }
    }
    const std::uint32_t clip = m_model->getAnimationController()->findClipIndex(name);
    if (clip == FAnimationController::kNoClip) {
        return false;
    }
    // A plain clip plays at its own speed; only alias rows take one.
    playAnimationByIndex(static_cast<std::int32_t>(clip), blendTime, loop, force, start, end, offset, reverse,
                         pingPong, resume, slot == 0 ? 1.0f : speed, slot, blendCurve);
    return true;
}

// Negative start, end and offset mean "not given"; on slot 0 an alias row fills them in from its
// own values. The index is recorded before the controller is asked to play, because the event
// update and the queries work from the record.
void ObjectBase::playAnimationByIndex(std::int32_t clipIndex, float blendTime, std::uint8_t loop, std::uint8_t force,
                                      float start, float end, float offset, std::uint8_t reverse,
                                      std::uint8_t pingPong, std::uint8_t resume, float speed, std::uint32_t slot,
                                      std::int32_t blendCurve) {
    if (m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return;
    }
    FAnimationController& animation = *m_model->getAnimationController();
    // The other slots do not resolve alias indexes: the index goes to the controller as it is. The
    // record is written only for slots below kSlotCount, which is the size of the per-slot fields.
    if (slot != 0) {
        if (slot < kSlotCount) {
            m_slotClipIndexes[slot] = clipIndex;
            // Only the index is known here, so an older name must not stay behind; getClipName
            // then gives empty text for this slot.
            m_slotClipNames[slot][0] = '\0';
        }
        animation.play(static_cast<std::uint32_t>(clipIndex), blendTime, blendCurve, start, end, offset, loop == 0,
                       reverse != 0, pingPong != 0, resume != 0, slot);
        return;
    }
    if (clipIndex != m_slotClipIndexes[0] || force != 0) {
        m_slotClipIndexes[0] = clipIndex;
        std::int32_t played = clipIndex;
        // An alias is a frame range of clip 0, so clip 0 is what the controller plays, while
        // m_slotClipIndexes[0] keeps the alias index. Index kAliasBase + 2 reads m_aliases[2]. A
        // position past the table still plays clip 0, with the caller's values unchanged.
        if (clipIndex >= kAliasBase) {
            const std::uint32_t position = static_cast<std::uint32_t>(clipIndex - kAliasBase);
            played = 0;
            if (position < m_aliases.count()) {
                const AliasRow& row = *m_aliases[position];
                // The row's flags can only switch looping and reversing on; a clear flag leaves
                // the caller's choice as it was.
                if ((row.m_flags & AliasRow::kFlagLoop) != 0) {
                    loop = 1;
                }
                if ((row.m_flags & AliasRow::kFlagReverse) != 0) {
                    reverse = 1;
                }
                // Rows hold frames and the controller takes seconds: an m_start of 45 becomes 1.5.
                // A caller's 0 counts as given and is kept.
                if (start < 0.0f) {
                    start = row.m_start / kFramesPerSecond;
                }
                if (end < 0.0f) {
                    end = row.m_end / kFramesPerSecond;
                }
                if (offset < 0.0f) {
                    offset = row.m_offset / kFramesPerSecond;
                }
                // A speed of exactly 1 stands for "not given", so a caller asking for normal speed
                // gets the row's timescale instead.
                if (speed == 1.0f) {
                    speed = row.m_timescale;
                }
                if (row.m_soundId != 0) {
                    getObjectWorld().playSe(static_cast<std::uint16_t>(row.m_soundId), &m_position);
                }
                // A caller that passes an index directly has set no name, so the row's name is
                // stored here and its UV animations are started.
                m_model->playUvAnimations(row.m_name);
                setClipName(0, row.m_name);
            }
        }
        animation.setSlotSpeed(speed, -1);
        animation.play(static_cast<std::uint32_t>(played), blendTime, blendCurve, start, end, offset, loop == 0,
                       reverse != 0, pingPong != 0, resume != 0, 0);
        // When a one-shot ends, the callback clears slot 0's record, so the same clip can then be
        // played again without force. The controller holds a plain pointer to this object, which
        // therefore has to stay alive as long as the callback can run.
        if (loop == 0) {
            animation.m_endCallback = &ObjectBase::onOneShotFinished;
            animation.m_endCallbackArg = this;
        }
        // A negative blend time would give a negative rate: the joints then
        // follow at once, as with no blend.
        m_model->setUniqueJointSpeed("", blendTime > 0.0f ? 1.0f / (blendTime * 60.0f) : 1.0f);
    }
    // Passing the start frame explicitly fires the sounds bound to that very frame and makes it
    // the mark from which the next update counts.
    if (m_slotClipIndexes[0] != -1) {
        updateAnimationEvents(toFrame(animation.getStartTimeOfCurrentClip(0)));
    }
}

// The record is cleared at once, even though the controller may still be fading the clip out over
// fadeTime. From here on getClipIndex gives -1 and isAnimationFinished gives true.
void ObjectBase::stopAnimation(float fadeTime, std::uint32_t slot) {
    if (m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return;
    }
    m_model->getAnimationController()->stop(fadeTime, slot);
    if (slot < kSlotCount) {
        m_slotClipIndexes[slot] = -1;
        m_slotClipNames[slot][0] = '\0';
    }
}

// Holding goes through the controller's own pause and resume calls, whereas pauseAnimation and
// resumeAnimation set m_suspended, the flag that isAnimationPaused reads.
void ObjectBase::setAnimationHold(std::uint8_t hold) {
    if (m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return;
    }
    if (hold != 0) {
        m_model->getAnimationController()->pause();
    } else {
        m_model->getAnimationController()->resume();
    }
}

void ObjectBase::pauseAnimation() {
    if (m_model != nullptr && m_model->getAnimationController() != nullptr) {
        m_model->getAnimationController()->m_suspended = true;
    }
}

bool ObjectBase::isAnimationPaused() const {
    return m_model != nullptr && m_model->getAnimationController() != nullptr &&
           m_model->getAnimationController()->m_suspended;
}

void ObjectBase::resumeAnimation() {
    // While m_keepPaused is set a resume request is dropped, not remembered; it has to be made
    // again after the flag is cleared.
    if (m_keepPaused != 0) {
        return;
    }
    if (m_model != nullptr && m_model->getAnimationController() != nullptr) {
        m_model->getAnimationController()->m_suspended = false;
    }
}

// A time of 0 applies the weight now. Any other time only sets up the ease, which
// updateSlotBlendWeights steps on each update: from 1 to a target of 0 over 0.5 seconds it stores
// start 1, target 0 and duration 0.5.
void ObjectBase::setSlotBlendWeight(std::uint32_t slot, float target, float time, std::int32_t easing) {
    if (slot >= kSlotCount) {
        return;
    }
    LerpedValue<float>& weight = m_slotBlendWeights[slot];
    if (target == weight.current) {
        return;
    }
    if (m_model == nullptr || m_model->getAnimationController() == nullptr ||
        slot >= m_model->getAnimationController()->getSlotCount()) {
        return;
    }
    if (time == 0.0f) {
        // updateSlotBlendWeights writes the stored current weight to the controller on each
        // update, so the record has to change together with the controller or the next update
        // would bring the old weight back.
        m_model->getAnimationController()->setSlotBaseBlendWeight(slot, target);
        weight.start = weight.target = weight.current = target;
        weight.duration = 0.0f;
    } else {
        // Starting from the current value keeps a weight that is changed in the middle of an ease
        // from jumping.
        weight.start = weight.current;
        weight.target = target;
        weight.duration = time;
        weight.kind = easing;
    }
    weight.elapsed = 0.0f;
}

// Both arrays must have the same length, because setSlotSpeed counts by the factors and indexes
// the base speeds with the same number. If either resize fails, both are emptied, which turns the
// speed setters into no-ops. On success all values go back to 1, including those set earlier.
bool ObjectBase::setSlotSpeedCount(std::uint32_t count) {
    if (m_slotBaseSpeeds.resize(count) != Zizuz::ZE_RESULT_NO_ERROR ||
        m_slotSpeedFactors.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        m_slotBaseSpeeds.reset();
        m_slotSpeedFactors.reset();
        return false;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        m_slotBaseSpeeds[n] = 1.0f;
        m_slotSpeedFactors[n] = 1.0f;
    }
    return true;
}

// This only stores the value; the controller gets it with the next setSlotSpeed for the slot.
void ObjectBase::setSlotBaseSpeed(std::uint32_t slot, float speed) {
    if (slot < m_slotBaseSpeeds.count()) {
        m_slotBaseSpeeds[slot] = speed;
    }
}

// The controller receives factor times base speed: a base of 2 and a factor of 0.5 play at 1. A
// slot of -1 covers all slots counted by setSlotSpeedCount. The factor is stored even when there
// is no controller to take it.
void ObjectBase::setSlotSpeed(float factor, std::int32_t slot) {
    FAnimationController* animation = m_model != nullptr ? m_model->getAnimationController() : nullptr;
    for (std::uint32_t n = 0; n < m_slotSpeedFactors.count(); ++n) {
        if (slot != -1 && static_cast<std::uint32_t>(slot) != n) {
            continue;
        }
        m_slotSpeedFactors[n] = factor;
        if (animation != nullptr) {
            animation->setSlotSpeed(factor * m_slotBaseSpeeds[n], static_cast<std::int32_t>(n));
        }
    }
}

void ObjectBase::finishLoopAt(float time) {
    if (m_model != nullptr && m_model->getAnimationController() != nullptr) {
        m_model->getAnimationController()->finishLoop(time);
    }
}

// The end is reached with one large update step, not by setting a time. A clip from 1 to 3 seconds
// is stepped by 3 seconds: its span of 2 plus one more, so that at normal speed the step runs past
// the end. The absolute value allows for an end that lies before the start.
void ObjectBase::skipAnimationToEnd() {
    if (m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return;
    }
    FAnimationController& animation = *m_model->getAnimationController();
    if (animation.getSlotCount() == 0) {
        return;
    }
    const float span = animation.getEndTimeOfCurrentClip(0) - animation.getStartTimeOfCurrentClip(0);
    animation.update(std::fabs(span) + 1.0f);
}

float ObjectBase::getAnimationSpeed() const {
    if (m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return 0.0f;
    }
    const FAnimationController& animation = *m_model->getAnimationController();
    return animation.getSlotCount() == 0 ? 1.0f : animation.getSlot(0).m_speed;
}

// The result can be an alias index from kAliasBase up, which is not a clip number of the
// controller.
std::int32_t ObjectBase::getClipIndex(std::uint32_t slot) const {
    if (slot >= kSlotCount || m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return -1;
    }
    return m_slotClipIndexes[slot];
}

// An idle slot gives empty text, while null means a bad slot or no controller. The pointer leads
// into the object's own buffer, so the next play or stop on the slot changes the text.
const char* ObjectBase::getClipName(std::uint32_t slot) const {
    if (slot >= kSlotCount || m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return nullptr;
    }
    return m_slotClipNames[slot];
}

// Case is ignored here, while the alias lookups compare it. An empty name matches an idle slot.
bool ObjectBase::isClipNameOnSlot(const char* name, std::uint32_t slot) const {
    const char* held = getClipName(slot);
    return held != nullptr && name != nullptr && _stricmp(held, name) == 0;
}

// Only the controller's clips count; an alias has to be looked up with findAnimationAlias.
bool ObjectBase::hasAnimation(const char* name) const {
    return m_model != nullptr && m_model->getAnimationController() != nullptr &&
           m_model->getAnimationController()->findClipIndex(name) != FAnimationController::kNoClip;
}

bool ObjectBase::isSlotBlendingIn(std::uint32_t slot) const {
    if (slot >= kSlotCount || m_slotClipIndexes[slot] == -1 || m_model == nullptr ||
        m_model->getAnimationController() == nullptr) {
        return false;
    }
    return m_model->getAnimationController()->isBlendingIn(slot);
}

float ObjectBase::getCurrentTime(std::uint32_t slot, float* frame) const {
    float time = 0.0f;
    if (slot < kSlotCount && m_model != nullptr && m_model->getAnimationController() != nullptr) {
        time = m_model->getAnimationController()->getCurrentTime(slot);
    }
    // The frame is written even when the slot is bad or there is no model, as 0. It keeps its
    // fraction: 0.55 seconds gives about 16.5.
    if (frame != nullptr) {
        *frame = time * kFramesPerSecond;
    }
    return time;
}

float ObjectBase::getStartTimeOfCurrentClip(std::uint32_t slot) const {
    if (slot >= kSlotCount || m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return 0.0f;
    }
    return m_model->getAnimationController()->getStartTimeOfCurrentClip(slot);
}

float ObjectBase::getEndTimeOfCurrentClip(std::uint32_t slot) const {
    if (slot >= kSlotCount || m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return 0.0f;
    }
    return m_model->getAnimationController()->getEndTimeOfCurrentClip(slot);
}

float ObjectBase::getDurationOfCurrentClip(std::uint32_t slot) const {
    if (slot >= kSlotCount || m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return 0.0f;
    }
    return m_model->getAnimationController()->getDurationOfCurrentClip(slot);
}

const char* ObjectBase::getPlayingClipName(std::uint32_t slot) const {
    if (slot >= kSlotCount || m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return nullptr;
    }
    // For an alias the controller would report the name of clip 0, so the row's name is returned
    // instead.
    const std::int32_t index = m_slotClipIndexes[slot];
    if (index >= kAliasBase && static_cast<std::uint32_t>(index - kAliasBase) < m_aliases.count()) {
        return m_aliases[static_cast<std::uint32_t>(index - kAliasBase)]->m_name;
    }
    return m_model->getAnimationController()->getCurrentClipName(slot);
}

// An idle slot or a missing controller counts as finished, so a caller waiting for the end is not
// held up. A looping clip does not finish.
bool ObjectBase::isAnimationFinished(float margin, std::uint32_t slot) const {
    if (m_model == nullptr || m_model->getAnimationController() == nullptr || slot >= kSlotCount ||
        m_slotClipIndexes[slot] == -1) {
        return true;
    }
    const FAnimationController& animation = *m_model->getAnimationController();
    if (!animation.getIsOneShot(slot)) {
        return false;
    }
    const float remaining = animation.getOneShotExpirationTime(slot);
    // The margin reports the end early: with 0.3 seconds left and a margin of 0.5 the clip counts
    // as finished. The second test accepts a tiny remainder when the margin is 0.
    return remaining - margin <= 0.0f || remaining < FMath::kEpsilon;
}

const ObjectBase::AliasRow* ObjectBase::findAnimationAlias(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const AliasRow* row : m_aliases) {
        if (std::strcmp(row->m_name, name) == 0) {
            return row;
        }
    }
    return nullptr;
}

// Longer names are cut to kClipNameLength characters, and the terminator goes after them, so each
// buffer needs one more byte than that. Null is stored as empty text.
void ObjectBase::setClipName(std::uint32_t slot, const char* name) {
    if (slot >= kSlotCount) {
        return;
    }
    const char* text = name != nullptr ? name : "";
    std::size_t length = std::strlen(text);
    if (length > kClipNameLength) {
        length = kClipNameLength;
    }
    std::memcpy(m_slotClipNames[slot], text, length);
    m_slotClipNames[slot][length] = '\0';
}

void ObjectBase::clearMainClip() {
    // The events run while the index still names the clip, so sounds between the last update and
    // the end are played. With the index already at -1 the call would return before reaching them.
    updateAnimationEvents(-1);
    m_slotClipIndexes[0] = -1;
    m_slotClipNames[0][0] = '\0';
}

void ObjectBase::onOneShotFinished(FAnimationController*, void* object) {
    static_cast<ObjectBase*>(object)->clearMainClip();
}

ObjectBase::AliasRow* ObjectBase::addAnimationAlias(const char* name) {
    auto* row = new AliasRow;
    if (row == nullptr) {
        return nullptr;
    }
    // The id is kAliasBase plus the row's position, and playAnimationByIndex turns it back into
    // that position. Rows must therefore keep their order, and none may be removed from the
    // middle.
    row->m_id = kAliasBase + static_cast<std::int32_t>(m_aliases.count());
    std::strncpy(row->m_name, name != nullptr ? name : "", sizeof row->m_name - 1);
    return FDaeObjects::appendOrDelete(m_aliases, row);
}

// A null clipName binds the sound to whatever clip is on slot 0. Otherwise the list owns a copy of
// the name, which release() frees.
bool ObjectBase::addFrameSoundEvent(std::int16_t soundId, std::int32_t frame, const char* clipName) {
    FrameSoundEvent event;
    event.m_soundId = soundId;
    event.m_frame = frame;
    if (clipName != nullptr) {
        event.m_clipName = Zizuz::stringDuplicate(clipName);
        if (event.m_clipName == nullptr) {
            return false;
        }
    }
    if (m_frameSoundEvents.pushBack(event) != Zizuz::ZE_RESULT_NO_ERROR) {
        // The event does not free its name by itself, so a copy that did not get into the list is
        // freed here.
        Zizuz::PMemoryBase::operator delete(event.m_clipName);
        return false;
    }
    return true;
}

// Restarts each slot that has a remembered name, looking the name up afresh. Loop, range and speed
// are not remembered, so the clip comes back looping, without a blend and over its default range.
void ObjectBase::replayAnimations() {
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (m_slotClipNames[slot][0] == '\0') {
            continue;
        }
        // playAnimation rewrites the remembered name of slot 0 from its argument.
        char name[32];
        // Handing over the slot's own buffer would make setClipName copy it onto itself, and
        // memcpy must not be given overlapping ranges.
        std::memcpy(name, m_slotClipNames[slot], sizeof name);
        playAnimation(name, 0.0f, 1, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, slot, 0, 0);
    }
}

// The caller owns the copies added to the list. A name that cannot be copied or added is left out
// without notice.
void ObjectBase::collectAnimationNames(Zizuz::PArray<char*>& names) {
    for (const AliasRow* row : m_aliases) {
        char* copy = Zizuz::stringDuplicate(row->m_name);
        if (copy != nullptr && names.pushBack(copy) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::PMemoryBase::operator delete(copy);
        }
    }
}

// A frame of -1 means "take the current time", as the per-object update does; another value is
// handled as that exact frame. Only the first form also catches up on frames skipped since the
// last call.
void ObjectBase::updateAnimationEvents(std::int32_t frame) {
    if (m_model == nullptr || m_model->getAnimationController() == nullptr) {
        return;
    }
    const FAnimationController& animation = *m_model->getAnimationController();
    if (animation.m_paused) {
        return;
    }
    if (m_slotClipIndexes[0] == -1) {
        // Clearing the mark makes the next clip start counting afresh instead of from a frame of
        // the previous one.
        m_lastEventFrame = -1;
        return;
    }
    const bool automatic = frame == -1;
    if (automatic) {
        frame = toFrame(animation.getSlotCount() != 0 ? animation.getCurrentTime(0) : 0.0f);
    }
    // Several updates can fall within one clip frame, and its sounds must be played only once.
    if (frame == m_lastEventFrame) {
        return;
    }
    const std::int32_t previous = m_lastEventFrame;
    m_lastEventFrame = frame;
    // Without an earlier mark there is no range to catch up on, so the first automatic call only
    // sets the mark.
    if ((automatic && previous < 0) || m_frameSoundEvents.count() == 0) {
        return;
    }
    const std::int32_t index = m_slotClipIndexes[0];
    const char* clipName = animation.getSlotCount() != 0 ? animation.getCurrentClipName(0) : nullptr;
    for (const FrameSoundEvent& event : m_frameSoundEvents) {
        // From frame 10 to 13 the events at 11, 12 and 13 fire. When the frame jumps back, as at
        // the start of a new loop, only events on exactly the new frame do.
        const bool hit = event.m_frame == frame ||
                         (automatic && frame - previous > 1 && previous < event.m_frame && event.m_frame <= frame);
        if (!hit) {
            continue;
        }
        if (event.m_clipName != nullptr) {
            // Aliases all play clip 0, so the controller's clip name cannot tell them apart; the
            // row's name is compared instead, with case. Plain clips are compared without case,
            // and an empty event name matches none of them.
            if (index >= kAliasBase) {
                const std::uint32_t position = static_cast<std::uint32_t>(index - kAliasBase);
                if (position < m_aliases.count() && std::strcmp(m_aliases[position]->m_name, event.m_clipName) != 0) {
                    continue;
                }
            } else if (event.m_clipName[0] == '\0' || clipName == nullptr || _stricmp(clipName, event.m_clipName) != 0) {
                continue;
            }
        }
        getObjectWorld().playSe(static_cast<std::uint16_t>(event.m_soundId), nullptr);
    }
}
