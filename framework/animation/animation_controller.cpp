// Animation slots over one engine network.
#include "framework/animation/animation_controller.h"

#include <cmath>
#include <cstring>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/animation/network_instance.h"
#include "engine/core/cluster.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/time_controller.h"
#include "framework/core/text_helpers.h"

using namespace Zizuz;
using namespace Zizuz::PAnimation;
using FDaeObjects::createOne;
using FDaeObjects::deleteOne;

namespace {

// Plays animation clips in slots, each a ring of layers that pair a clock with a clip sampler. The
// samplers feed one weighted blender, which feeds a target blender and then the network instance
// that writes the poses. Playing a clip moves its slot to the next layer and fades the others out;
// update advances the clocks, fires the end callback, moves the weights and evaluates the network,
// in that order. init has to succeed before a clip can play, and release deletes the engine
// objects through the cluster. One slot element buffer serves every controller.
constexpr float kEpsilon = 1.1920929e-7f;

// The slot element buffer of every framework network.
PArray<PAnimationSlotElement, 16> gSlotElements;

// Maps blend progress from 0 to 1 onto a curve with the same two ends. At t = 0.5 easing 1 gives
// 0.25 (slow start), easing 2 gives 0.75 (slow end) and easing 3 gives 0.5 (slow at both ends);
// other values stay linear.
float shapeBlend(std::int32_t easing, float t) {
    switch (easing) {
        case 1:
            return t * t;
        case 2:
            return (2.0f - t) * t;
        case 3:
            return (3.0f - 2.0f * t) * t * t;
        default:
            return t;
    }
}

}  // namespace

void ensureSlotElementBuffer(std::uint32_t required) {
    // Both sizes are tested, because the array and the capacity the engine was last told are
    // separate and can differ.
    if (required <= getSlotElementCapacity() && required <= gSlotElements.count()) {
        return;
    }
    // The array is already large enough and only the engine's setting falls short, so the same
    // elements are handed over again.
    if (required <= gSlotElements.count()) {
        setSlotElementBuffer(gSlotElements.begin(), gSlotElements.count());
        return;
    }
    // resize gives default-constructed elements: no key type, interpolation 3.
    if (gSlotElements.resize(required) == ZE_RESULT_NO_ERROR) {
        // The engine is given the address anew, since growing the array may move its elements. It
        // hears of the new size only once the resize has succeeded.
        setSlotElementBuffer(gSlotElements.begin(), required);
    }
}

int releaseSlotElementBuffer() {
    // The engine must not go on evaluating into the freed elements.
    if (gSlotElements.count() != 0 && getSlotElementCapacity() != 0) {
        setSlotElementBuffer(nullptr, 0);
    }
    gSlotElements.reset();
    return 0;
}

std::uint32_t getSlotElementBufferCount() { return gSlotElements.count(); }

// Only the pointer arrays go here. The clocks, samplers, blenders and network they name belong to
// the cluster and are deleted by release.
FAnimationController::~FAnimationController() {
    m_endCallback = nullptr;
    m_endCallbackArg = nullptr;
    freeSlots();
    m_timeControllers.reset();
    m_animationControllers.reset();
}

void FAnimationController::freeSlots() { m_slots.reset(); }

// Builds the whole chain from clocks to network and returns 0, or 9 on failure. Once the cluster
// is stored, each failure path calls release to take down what was made so far.
int FAnimationController::init(PCluster* cluster, PScene::PNode* rootNode,
                               const PArray<PRendering::PMeshInstance*>& modelInstances, PAnimationSet* animationSet,
                               std::uint32_t layersPerSlot, std::uint32_t slotCount) {
    if (cluster == nullptr || animationSet == nullptr || animationSet->getClipCount() == 0) {
        return 9;
    }
    m_cluster = cluster;
    m_animationSet = animationSet;
    // The flat arrays hold the layers slot by slot: with 3 layers and 2 slots there are 6 entries,
    // and layer 2 of slot 1 is entry 5.
    const std::uint32_t n = layersPerSlot * slotCount;
    if (m_timeControllers.resize(n) != ZE_RESULT_NO_ERROR || m_animationControllers.resize(n) != ZE_RESULT_NO_ERROR) {
        release();
        return 9;
    }
    PAnimationClip* firstClip = animationSet->clipAt(0);
    for (std::uint32_t k = 0; k < n; ++k) {
        auto* time = createOne<FTimeController>(cluster);
        if (time == nullptr) {
            release();
            return 9;
        }
        m_timeControllers[k] = time;
        auto* sampler = createOne<PAnimationController>(cluster);
        if (sampler == nullptr) {
            release();
            return 9;
        }
        m_animationControllers[k] = sampler;
        sampler->setTimeController(time);
        sampler->m_animationSet = animationSet;
        sampler->setAnimationClip(firstClip);
        float s = 0.0f;
        float e = 0.0f;
        if (firstClip != nullptr) {
            firstClip->getTimeRange(s, e);
        }
        time->m_startTime = s;
        // An inverted or empty range becomes duration 0, which update takes as a clock that does
        // not move.
        time->m_duration = e - s > 0.0f ? e - s : 0.0f;
        // A layer stands still until playInternal gives it its slot's speed.
        time->m_speed = 0.0f;
        time->m_rate = 1.0f;
        time->m_localTime = 0.0f;
        time->m_remainingTime = time->m_duration;
        time->m_playOnce = time->m_reverse = time->m_pingPong = time->m_reachedEnd = false;
        time->m_frameRate = 0;
    }
    m_weightedBlender = createOne<PAnimationWeightedBlenderController>(cluster);
    m_targetBlender = createOne<PAnimationTargetBlenderController>(cluster);
    m_networkInstance = createOne<PAnimationNetworkInstance>(cluster);
    if (m_weightedBlender == nullptr || m_targetBlender == nullptr || m_networkInstance == nullptr) {
        release();
        return 9;
    }
    // Only this controller's update evaluates the network, never the world update.
    m_networkInstance->m_ownerEvaluated = true;
    m_weightedBlender->m_animationSet = animationSet;
    // The child count is set first, so that the indices used by setSource and setWeight exist.
    m_weightedBlender->setChildCount(n);
    for (std::uint32_t k = 0; k < n; ++k) {
        m_weightedBlender->setSource(k, m_animationControllers[k]);
        // With zero weights no layer contributes before the first play.
        m_weightedBlender->setWeight(k, 0.0f);
    }
    m_targetBlender->m_animationSet = animationSet;
    m_targetBlender->setSource(m_weightedBlender);

    // The binds: a data-member bind per skinned instance, then a scene-to-
    // instance bind for each, then the scene bind on the root.
    std::uint32_t skinned = 0;
    // This count sizes the bind array, so its test must stay the same as in the two filling loops
    // below. Three skinned instances and a root give 3 * 2 + 1 = 7 binds.
    for (PRendering::PMeshInstance* instance : modelInstances) {
        if (instance != nullptr && instance->m_currentPose.count() != 0) {
            ++skinned;
        }
    }
    const std::uint32_t bindCount = skinned * 2 + (rootNode != nullptr ? 1 : 0);
    PArray<PAnimationChannelTargetBind*> binds;
    if (bindCount != 0 && binds.resize(bindCount) != ZE_RESULT_NO_ERROR) {
        release();
        return 9;
    }
    std::uint32_t made = 0;
    for (PRendering::PMeshInstance* instance : modelInstances) {
        if (instance != nullptr && instance->m_currentPose.count() != 0) {
            binds[made++] = new PAnimationChannelTargetBindDataMember(PRendering::PMeshInstance::getStaticClassDescriptor(),
                                                                     instance);
        }
    }
    for (PRendering::PMeshInstance* instance : modelInstances) {
        if (instance != nullptr && instance->m_currentPose.count() != 0) {
            binds[made++] = new PAnimationChannelTargetBindSceneToMeshInstance(instance);
        }
    }
    if (rootNode != nullptr) {
        binds[made++] = new PAnimationChannelTargetBindScene(rootNode);
    }
    m_networkInstance->build(m_targetBlender, binds.begin(), made);
    // The binds serve the build call alone and are owned here, so they are deleted as soon as it
    // returns.
    for (std::uint32_t index = 0; index < made; ++index) {
        delete binds[index];
    }

    // The number of elements needed is known only after the build.
    ensureSlotElementBuffer(m_networkInstance->m_slotArrayElementsRequired);

    if (m_slots.resize(slotCount) != ZE_RESULT_NO_ERROR) {
        release();
        return 9;
    }
    for (std::uint32_t s = 0; s < slotCount; ++s) {
        Slot& slot = m_slots[s];
        if (slot.m_timeControllers.resize(layersPerSlot) != ZE_RESULT_NO_ERROR ||
            slot.m_animationControllers.resize(layersPerSlot) != ZE_RESULT_NO_ERROR ||
            slot.m_weights.resize(layersPerSlot) != ZE_RESULT_NO_ERROR ||
            slot.m_startWeights.resize(layersPerSlot) != ZE_RESULT_NO_ERROR ||
            slot.m_played.resize(layersPerSlot) != ZE_RESULT_NO_ERROR) {
            release();
            return 9;
        }
        for (std::uint32_t j = 0; j < layersPerSlot; ++j) {
            // The slots hold copies of the pointers in the flat arrays, in the same order in which
            // the blender's children were connected; update relies on this when it numbers the
            // children.
            const std::uint32_t k = s * layersPerSlot + j;
            slot.m_timeControllers[j] = m_timeControllers[k];
            slot.m_animationControllers[j] = m_animationControllers[k];
            slot.m_weights[j] = 0.0f;
            slot.m_startWeights[j] = 0.0f;
            slot.m_played[j] = 0;
        }
    }
    return 0;
}

// Deletes the engine objects and returns 0, or stops at the first deletion that fails and returns
// its code, with the cluster still set. The slots go first because they hold copies of the
// pointers deleted next.
int FAnimationController::release() {
    freeSlots();
    for (FTimeController*& time : m_timeControllers) {
        if (const int result = deleteOne(m_cluster, time)) {
            return result;
        }
    }
    m_timeControllers.reset();
    for (PAnimationController*& sampler : m_animationControllers) {
        if (const int result = deleteOne(m_cluster, sampler)) {
            return result;
        }
    }
    m_animationControllers.reset();
    if (const int result = deleteOne(m_cluster, m_weightedBlender)) {
        return result;
    }
    if (const int result = deleteOne(m_cluster, m_targetBlender)) {
        return result;
    }
    if (m_networkInstance != nullptr) {
        m_networkInstance->clear();
        if (const int result = deleteOne(m_cluster, m_networkInstance)) {
            return result;
        }
    }
    m_animationSet = nullptr;
    // The cluster is forgotten last, since each deletion above goes through it.
    m_cluster = nullptr;
    return 0;
}

// Guards the calls that take a slot from outside: a bad index is logged under the operation's name
// and the caller then does nothing or returns a neutral value.
bool FAnimationController::checkSlot(const char* operation, std::uint32_t slot) const {
    if (slot < m_slots.count()) {
        return true;
    }
    frameworkLog(2, "invalid anim slot index(%s): %d >= %d\n", operation, static_cast<int>(slot),
                 static_cast<int>(m_slots.count()));
    return false;
}

// Unlike checkSlot this logs nothing; a bad slot, or one without layers, gives null.
FTimeController* FAnimationController::getCurrentLayer(std::uint32_t slot) const {
    if (slot >= m_slots.count() || m_slots[slot].m_timeControllers.count() == 0) {
        return nullptr;
    }
    const Slot& record = m_slots[slot];
    return record.m_timeControllers[record.m_currentLayer];
}

// Turns a clip index into a clip for playInternal. A missing set, an index out of range or an
// empty entry leaves the current play as it is.
void FAnimationController::play(std::uint32_t clipIndex, float blendTime, std::int32_t easing, float startTime,
                                float endTime, float initialTime, bool playOnce, bool reverse, bool pingPong,
                                bool resume, std::uint32_t slot) {
    if (m_animationSet == nullptr || clipIndex >= m_animationSet->getClipCount()) {
        return;
    }
    PAnimationClip* clip = m_animationSet->clipAt(clipIndex);
    if (clip == nullptr) {
        return;
    }
    playInternal(clip, blendTime, easing, startTime, endTime, initialTime, playOnce, reverse, pingPong, resume, slot);
}

// Starts a clip on the slot's next layer while the old layer, frozen at its last time, fades out.
// A negative start or end time stands for the clip's own; initialTime counts from the start time,
// not from the clip's zero. The new weights take effect at the next update.
void FAnimationController::playInternal(PAnimationClip* clip, float blendTime, std::int32_t easing, float startTime,
                                        float endTime, float initialTime, bool playOnce, bool reverse, bool pingPong,
                                        bool resume, std::uint32_t slot) {
    if (!checkSlot("playInternal", slot)) {
        return;
    }
    Slot& record = m_slots[slot];
    const std::uint32_t layers = record.m_timeControllers.count();
    // Without layers there is no current one to stop, and the modulo below would divide by zero.
    if (layers == 0) {
        return;
    }
    FTimeController* outgoing = record.m_timeControllers[record.m_currentLayer];
    outgoing->m_speed = 0.0f;
    // The outgoing clip is noted before the current layer moves on, with its time taken from its
    // start, so that a later resume can pick it up there.
    m_clipHistory[m_clipHistoryNext] = {record.m_animationControllers[record.m_currentLayer]->m_animationClip,
                                        outgoing->getTime() - outgoing->m_startTime};
    m_clipHistoryNext = (m_clipHistoryNext + 1) % kClipHistorySize;

    // Three layers are used in the order 0, 1, 2, 0. A layer that is still fading when its turn
    // comes again is taken over, so the layer count limits how many clips can overlap.
    record.m_currentLayer = (record.m_currentLayer + 1) % layers;
    FTimeController* time = record.m_timeControllers[record.m_currentLayer];
    PAnimationController* sampler = record.m_animationControllers[record.m_currentLayer];
    sampler->setAnimationClip(clip);
    float s = 0.0f;
    float e = 0.0f;
    if (clip != nullptr) {
        clip->getTimeRange(s, e);
    }
    if (startTime < 0.0f) {
        startTime = s;
    }
    if (endTime < 0.0f) {
        endTime = e;
    }
    float t0 = initialTime;
    if (resume) {
        // Searches from the newest entry back: with the next write at 2, back = 1 reads entry 1.
        // The outgoing clip was stored just above, so resuming the clip that is already playing
        // goes on from its present time. Without a match initialTime stands.
        for (std::uint32_t back = 1; back <= kClipHistorySize; ++back) {
            const ClipHistoryEntry& entry = m_clipHistory[(m_clipHistoryNext + kClipHistorySize - back) % kClipHistorySize];
            if (entry.m_clip == clip) {
                t0 = entry.m_time;
                break;
            }
        }
    }
    time->m_startTime = startTime;
    time->m_duration = endTime - startTime > 0.0f ? endTime - startTime : 0.0f;
    // A play begun during a pause stays at speed 0 until resume hands out the slot's speed.
    time->m_speed = m_paused ? 0.0f : record.m_speed;
    time->m_playOnce = playOnce;
    time->m_reverse = reverse;
    time->m_pingPong = pingPong;
    time->m_rate = 1.0f;
    float local = t0 > 0.0f ? t0 : 0.0f;
    // The start is held within a single pass, so this comes before the ping-pong doubling.
    time->m_localTime = local < time->m_duration ? local : time->m_duration;
    if (pingPong) {
        // A ping-pong play lasts there and back. A range of 2 entered at 0.5 gets duration 4 and
        // remaining time 3.5.
        time->m_duration *= 2.0f;
    }
    time->m_reachedEnd = false;
    const float remaining = time->m_duration - time->m_localTime;
    time->m_remainingTime = remaining > 0.0f ? remaining : 0.0f;

    // The new layer's weight is cleared before the copy, so it rises from 0 even when the layer
    // was still fading. The other layers start from the weight they have now, so a play in the
    // middle of a blend causes no jump.
    record.m_weights[record.m_currentLayer] = 0.0f;
    for (std::uint32_t j = 0; j < layers; ++j) {
        record.m_startWeights[j] = record.m_weights[j];
    }
    record.m_played[record.m_currentLayer] = 1;
    record.m_blendDuration = blendTime;
    record.m_blendElapsed = 0.0f;
    record.m_easing = easing;
    record.m_playing = true;
    // The end callback belongs to the play on slot 0, so one for the new play has to be set after
    // this call.
    if (slot == 0) {
        m_endCallback = nullptr;
        m_endCallbackArg = nullptr;
    }
}

// Fades the slot out. The current layer freezes, and with m_playing false update moves each weight
// from its present value to 0 over fadeTime.
void FAnimationController::stop(float fadeTime, std::uint32_t slot) {
    if (!checkSlot("stop", slot)) {
        return;
    }
    Slot& record = m_slots[slot];
    if (record.m_timeControllers.count() == 0) {
        return;
    }
    record.m_timeControllers[record.m_currentLayer]->m_speed = 0.0f;
    for (std::uint32_t j = 0; j < record.m_weights.count(); ++j) {
        record.m_startWeights[j] = record.m_weights[j];
    }
    record.m_blendDuration = fadeTime;
    record.m_blendElapsed = 0.0f;
    record.m_playing = false;
}

// Turns the loop on slot 0 into a one-shot; a layer that is one already is left alone. endTime is
// measured like m_localTime, from the start of the range, and a negative value stands for the
// whole duration.
void FAnimationController::finishLoop(float endTime) {
    FTimeController* time = getCurrentLayer(0);
    if (time == nullptr || time->m_playOnce) {
        return;
    }
    time->m_playOnce = true;
    if (endTime < 0.0f) {
        endTime = time->m_duration;
    }
    if (time->m_localTime > endTime) {
        const float rest = time->m_duration - time->m_localTime;
        time->m_remainingTime = (rest > 0.0f ? rest : 0.0f) + endTime;
    } else {
        // The time left runs from the present position to the end asked for: at 1 with an end of
        // 3, 2 remain.
        const float rest = endTime - time->m_localTime;
        time->m_remainingTime = rest > 0.0f ? rest : 0.0f;
    }
}

// Stops the clip clocks only. update goes on moving the blend weights, so a fade under way still
// completes during a pause.
void FAnimationController::pause() {
    m_paused = true;
    for (std::uint32_t s = 0; s < m_slots.count(); ++s) {
        if (m_slots[s].m_playing) {
            // playInternal sets m_playing only after its check for layers, so a playing slot has a
            // current layer to use here.
            getCurrentLayer(s)->m_speed = 0.0f;
        }
    }
}

// The speed comes from the slot, not from a value saved by pause, so a change made by setSlotSpeed
// in between takes effect now.
void FAnimationController::resume() {
    m_paused = false;
    for (std::uint32_t s = 0; s < m_slots.count(); ++s) {
        if (m_slots[s].m_playing) {
            getCurrentLayer(s)->m_speed = m_slots[s].m_speed;
        }
    }
}

// Slot -1 means every slot, and other indices out of range change nothing. The speed is kept in
// the slot for later plays and is also handed to the layers now playing.
void FAnimationController::setSlotSpeed(float speed, std::int32_t slot) {
    if (slot == -1) {
        for (Slot& record : m_slots) {
            record.m_speed = speed;
        }
    } else if (slot >= 0 && static_cast<std::uint32_t>(slot) < m_slots.count()) {
        m_slots[static_cast<std::uint32_t>(slot)].m_speed = speed;
    }
    for (std::uint32_t s = 0; s < m_slots.count(); ++s) {
        if (m_slots[s].m_playing) {
            // Only the current layer is set; one that is fading out keeps its speed of 0 and its
            // frozen pose.
            getCurrentLayer(s)->m_speed = m_paused ? 0.0f : m_slots[s].m_speed;
        }
    }
}

void FAnimationController::setSlotFrameRate(std::uint32_t frameRate, std::int32_t slot) {
    for (std::uint32_t s = 0; s < m_slots.count(); ++s) {
        if (slot != -1 && static_cast<std::uint32_t>(slot) != s) {
            continue;
        }
        // Idle layers get the rate as well, and playInternal does not reset it, so it holds for
        // later plays on the slot.
        for (FTimeController* time : m_slots[s].m_timeControllers) {
            time->m_frameRate = frameRate;
        }
    }
}

// The weight scales all layers of the slot when update passes them to the blender; the fade itself
// runs on unscaled weights.
void FAnimationController::setSlotBaseBlendWeight(std::uint32_t slot, float weight) {
    if (checkSlot("setSlotBaseBlendWeight", slot)) {
        m_slots[slot].m_baseBlendWeight = weight;
    }
}

// Runs one step of dt. The callback comes after the clocks, so it sees the times reached, and
// before the weights, so a play it starts begins blending in the same step. While suspended
// nothing moves, the weights included.
void FAnimationController::update(float dt) {
    if (m_suspended) {
        return;
    }
    for (Slot& record : m_slots) {
        for (FTimeController* time : record.m_timeControllers) {
            // A clock without length has nothing to advance, and fmod by 0 would give NaN. Its
            // remaining time stays 0, so such a clip counts as finished at once.
            if (time->m_duration == 0.0f) {
                continue;
            }
            const float a = dt * time->m_speed * time->m_rate;
            time->m_localTime += a;
            if (time->m_playOnce) {
                // A one-shot holds its last pose: past the end the time is set back to the
                // duration.
                if (time->m_localTime > time->m_duration) {
                    time->m_localTime = time->m_duration;
                    time->m_reachedEnd = true;
                }
            } else if (time->m_localTime < 0.0f || time->m_localTime >= time->m_duration) {
                // A loop keeps the overshoot so that its pace stays even: 2.5 in a duration of 2
                // becomes 0.5.
                time->m_localTime = std::fmod(time->m_localTime, time->m_duration);
                time->m_reachedEnd = true;
            }
            // This counts down to the end of the first pass and is not refilled when a loop wraps,
            // so a loop too is reported as finished from then on.
            time->m_remainingTime -= a;
            if (time->m_remainingTime < 0.0f) {
                time->m_remainingTime = 0.0f;
            }
        }
    }
    // Only slot 0 has an end callback.
    if (FTimeController* first = getCurrentLayer(0)) {
        if (std::fabs(first->m_remainingTime) < kEpsilon && m_endCallback != nullptr) {
            // The pointer is copied because the callback may call play, which clears or replaces
            // the member during the call.
            EndCallback callback = m_endCallback;
            callback(this, m_endCallbackArg);
            // The callback may have started a new play that set its own.
            if (m_endCallback == callback) {
                m_endCallback = nullptr;
            }
        }
    }
    for (Slot& record : m_slots) {
        // The elapsed time stops at the blend duration, so progress does not pass 1 and finished
        // weights stay on their targets.
        record.m_blendElapsed =
            record.m_blendElapsed + dt < record.m_blendDuration ? record.m_blendElapsed + dt : record.m_blendDuration;
        // A blend time of 0 counts as complete, which switches the weights at once and avoids
        // dividing 0 by 0.
        float t = std::fabs(record.m_blendDuration) < kEpsilon ? 1.0f : record.m_blendElapsed / record.m_blendDuration;
        t = shapeBlend(record.m_easing, t);
        for (std::uint32_t j = 0; j < record.m_weights.count(); ++j) {
            const float target = (j == record.m_currentLayer && record.m_playing) ? 1.0f : 0.0f;
            // Each weight moves from its value at the last play or stop: from 0.6 towards 0,
            // halfway gives 0.3.
            record.m_weights[j] = record.m_startWeights[j] + (target - record.m_startWeights[j]) * t;
        }
    }
    if (m_weightedBlender != nullptr) {
        // The counter runs through slots and layers in the order init used, so child 5 is again
        // layer 2 of slot 1 with 3 layers per slot.
        std::uint32_t child = 0;
        for (Slot& record : m_slots) {
            const bool currentSilent =
                record.m_weights.count() != 0 && record.m_weights[record.m_currentLayer] == 0.0f;
            for (std::uint32_t j = 0; j < record.m_weights.count(); ++j) {
                float w = record.m_weights[j] * record.m_baseBlendWeight;
                // The test is written as not greater than zero so that it catches NaN as well as
                // negative weights.
                if ((currentSilent || record.m_played[j] == 1) && !(w > 0.0f)) {
                    w = 0.0f;
                }
                m_weightedBlender->setWeight(child++, w);
            }
        }
    }
    if (m_networkInstance != nullptr) {
        PAnimationNetworkBatch batch(16);
        // The network comes last, so the pose is made from this step's times and weights.
        batch.add(m_networkInstance);
        batch.finish();
    }
}

float FAnimationController::getCurrentTime(std::uint32_t slot) const {
    return checkSlot("getCurrentTime", slot) ? getCurrentLayer(slot)->getTime() : 0.0f;
}

float FAnimationController::getStartTimeOfCurrentClip(std::uint32_t slot) const {
    return checkSlot("getStartTimeOfCurrentClip", slot) ? getCurrentLayer(slot)->m_startTime : 0.0f;
}

float FAnimationController::getEndTimeOfCurrentClip(std::uint32_t slot) const {
    if (!checkSlot("getEndTimeOfCurrentClip", slot)) {
        return 0.0f;
    }
    // m_duration covers both passes of a ping-pong play, so the sum is the end of the clock's run
    // and not of the clip's range.
    const FTimeController* time = getCurrentLayer(slot);
    return time->m_startTime + time->m_duration;
}

float FAnimationController::getDurationOfCurrentClip(std::uint32_t slot) const {
    return checkSlot("getDurationOfCurrentClip", slot) ? getCurrentLayer(slot)->m_duration : 0.0f;
}

bool FAnimationController::getIsReverse(std::uint32_t slot) const {
    return checkSlot("getIsReverse", slot) && getCurrentLayer(slot)->m_reverse;
}

bool FAnimationController::getIsOneShot(std::uint32_t slot) const {
    return checkSlot("getIsOneShot", slot) && getCurrentLayer(slot)->m_playOnce;
}

// Counted in clip time: at speed 2 a value of 1 is used up in half a unit of dt.
float FAnimationController::getOneShotExpirationTime(std::uint32_t slot) const {
    return checkSlot("getOneShotExpirationTime", slot) ? getCurrentLayer(slot)->m_remainingTime : 0.0f;
}

// True for a one-shot at its end, for a loop after its first pass and for a clip without length; a
// bad slot gives false.
bool FAnimationController::isAnimationFinished(std::uint32_t slot) const {
    return checkSlot("isAnimationFinished", slot) && std::fabs(getCurrentLayer(slot)->m_remainingTime) < kEpsilon;
}

const char* FAnimationController::getCurrentClipName(std::uint32_t slot) const {
    // A stopped slot has no current clip here, even while its last one is still fading out.
    if (!checkSlot("getCurrentClipName", slot) || !m_slots[slot].m_playing) {
        return nullptr;
    }
    const Slot& record = m_slots[slot];
    const PAnimationClip* clip = record.m_animationControllers[record.m_currentLayer]->m_animationClip;
    return clip != nullptr ? clip->getName().c_str() : nullptr;
}

bool FAnimationController::isBlendingIn(std::uint32_t slot) const {
    if (m_suspended || slot >= m_slots.count() || !m_slots[slot].m_playing) {
        return false;
    }
    const FTimeController* time = getCurrentLayer(slot);
    // Once a loop has wrapped its local time is small again; without this test it would seem to be
    // blending in anew.
    if (time == nullptr || time->m_reachedEnd) {
        return false;
    }
    // The measure is the clip's local time and not m_blendElapsed, so a play entered at 2 with a
    // blend of 0.5 is not reported as blending in.
    return m_slots[slot].m_blendDuration >= time->m_localTime;
}

// Gives the index that play expects. The set looks names up as clips, so the clip found is then
// searched for by address; a null or unknown name gives kNoClip.
std::uint32_t FAnimationController::findClipIndex(const char* name) const {
    if (name == nullptr || m_animationSet == nullptr) {
        return kNoClip;
    }
    const PAnimationClip* clip = m_animationSet->findAnimationClip(name);
    if (clip == nullptr) {
        return kNoClip;
    }
    for (std::uint32_t index = 0; index < m_animationSet->getClipCount(); ++index) {
        if (m_animationSet->clipAt(index) == clip) {
            return index;
        }
    }
    return kNoClip;
}

// Gives the clip's own range, whatever range a slot is playing. On false start and end are left as
// they were.
bool FAnimationController::getClipTimeExtents(std::uint32_t clipIndex, float& start, float& end) const {
    if (m_animationSet == nullptr || clipIndex >= m_animationSet->getClipCount()) {
        return false;
    }
    const PAnimationClip* clip = m_animationSet->clipAt(clipIndex);
    if (clip == nullptr) {
        return false;
    }
    clip->getTimeRange(start, end);
    return true;
}

bool FAnimationController::getClipTimeExtents(const char* name, float& start, float& end) const {
    const std::uint32_t index = findClipIndex(name);
    // kNoClip is tested first, so an unknown name does not reach the lookup by index.
    return index != kNoClip && getClipTimeExtents(index, start, end);
}
