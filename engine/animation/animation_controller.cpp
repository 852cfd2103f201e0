// The clip sampler with its key search, the event source and the slot filter.
#include "engine/animation/animation_controller.h"

#include <cmath>
#include <cstring>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/time_controller.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Samples a clip at one moment, delivers the events passed since the last update, and filters
// slots out of another source's output. Each source works in two steps: preprocess captures time
// and addresses into a block, then the evaluate function reads that block for one chunk of slots
// at a time. Slot numbers are those of the whole set, while output arrays start at the chunk's
// first slot. State that must last between updates, the last key per channel and the last event
// time, lives in a persistent buffer outside the controllers.
constexpr std::uint32_t kWindow[5] = {32, 32, 16, 10, 8};

// Both bounds are inclusive. Gives the last key at or before t, or 0 when t lies before the first
// key.
std::uint32_t binarySearch(const float* times, std::uint32_t lo, std::uint32_t hi, float t) {
    while (lo != hi) {
        std::uint32_t mid = (lo + hi) / 2;
        if (times[mid] > t) {
            // The test for mid > lo keeps the unsigned index from wrapping when mid is 0.
            hi = mid > lo ? mid - 1 : lo;
        } else {
            lo = mid + 1 < hi ? mid + 1 : hi;
        }
    }
    // The loop can stop one key too far. With times 0, 1, 2, 3 and t = 1.5 it ends at key 2, whose
    // time is greater than t, so key 1 is returned.
    return lo > 0 && times[lo] > t ? lo - 1 : lo;
}

// The sampler's parameters behind its two data references.
struct PSamplerParameters {
    // evaluateSampler uses only the time from here and takes both counts from the binding.
    float m_time;
    std::uint16_t m_channelCount;
    std::uint16_t m_constantChannelCount;
};
// preprocess and evaluateSampler both find the parameters by this offset, which lies past the
// header and the two references. The 8 bytes of parameters are then padded to a block of 64.
constexpr std::uint32_t kSamplerParameterOffset = 48;
constexpr std::uint32_t kSamplerBlockSize = 64;

void setElement(PAnimationSlotElement& element, const PAnimationChunkContext& chunk, std::uint32_t slot,
                std::uint16_t interp) {
    // The slot is a number of the whole set and must already be known to lie in the chunk, because
    // the subtraction is unsigned and unchecked.
    element.m_semantic = chunk.m_slots[slot - chunk.m_first].m_animKeyType;
    element.m_targetIndex = static_cast<std::int32_t>(chunk.m_slots[slot - chunk.m_first].m_targetIndex);
    element.m_interp = interp;
}

void evaluateSampler(PAnimationSlotElement** destination, PAnimationSlotElement** const*, std::uint32_t,
                     const void* preprocess, void* persistent, const PAnimationChunkContext& chunk) {
    const auto* bytes = static_cast<const unsigned char*>(preprocess);
    const auto* references = reinterpret_cast<const PPreprocessReference*>(bytes + sizeof(PPreprocessBlockHeader));
    const auto* binding = static_cast<const PAnimationClipBinding*>(references[0].m_address);
    // Without a binding there is no map from channels to slots, so the output is left as it was.
    if (binding == nullptr) {
        return;
    }
    const auto* constants = static_cast<const PAnimationConstantChannel*>(references[1].m_address);
    const auto* parameters = reinterpret_cast<const PSamplerParameters*>(bytes + kSamplerParameterOffset);
    const float t = parameters->m_time;
    const std::uint32_t channels = binding->m_channelCount;
    const std::uint32_t constantCount = binding->m_constantChannelCount;
    const PAnimationClipBindingChannelMap* maps = binding->channelMaps();
    const PAnimationClipBindingDataBlockCache* blocks = binding->dataBlocks();
    auto* cache = static_cast<std::uint32_t*>(persistent);
    PAnimationSlotElement* out = *destination;
    const std::uint32_t first = chunk.m_first;
    const std::uint32_t end = chunk.m_first + chunk.m_count;

    for (std::uint32_t j = 0; j < constantCount && constants != nullptr; ++j) {
        std::int32_t slot = maps[channels + j].m_destSlotArrayIndex;
        // A channel with slot -1 has no destination, and one outside the chunk is left for the
        // chunk that holds its slot. For a chunk that starts at 32 with 16 slots, slot 40 is
        // written to out[8].
        if (slot < 0 || static_cast<std::uint32_t>(slot) < first || static_cast<std::uint32_t>(slot) >= end) {
            continue;
        }
        PAnimationSlotElement& element = out[static_cast<std::uint32_t>(slot) - first];
        // All four floats are copied whatever the key type's width is.
        std::memcpy(element.m_value, constants[j].m_value, sizeof(element.m_value));
        setElement(element, chunk, static_cast<std::uint32_t>(slot), maps[channels + j].m_interp);
    }

    // Channels that share one times object have the same time address, so a neighbour with the
    // same window start can take over the key just found. The null start value never equals a
    // usable address, so the first channel always searches.
    const float* previousTimes = nullptr;
    std::uint32_t previousStart = 0xFFFFFFFF;
    std::uint32_t previousKey = 0;
    for (std::uint32_t p = 0; p < channels; ++p) {
        std::int32_t slot = maps[p].m_destSlotArrayIndex;
        if (slot < 0 || static_cast<std::uint32_t>(slot) < first || static_cast<std::uint32_t>(slot) >= end) {
            continue;
        }
        const PAnimationClipBindingDataBlockCache& block = blocks[p];
        const std::uint32_t keys = block.keyCount();
        std::uint32_t width = block.valueWidth();
        // The value array of an element has four components, so a greater width is cut down before
        // it is used as a loop bound.
        width = width > 4 ? 4 : width;
        if (keys == 0 || block.m_keyTimes == nullptr || block.m_keyValues == nullptr || width == 0) {
            continue;
        }
        const float* times = block.m_keyTimes;
        // The remembered key may come from another clip of the set, as setAnimationClip leaves the
        // cache alone. A number past this clip's keys becomes its last key.
        std::uint32_t cached = cache[p] < keys ? cache[p] : keys - 1;
        // Must be the same formula as the window start in searchKey, otherwise a reused key could
        // belong to a different window.
        std::uint32_t windowStart = cached >= 2 ? cached - 1 : 0;
        std::uint32_t c;
        if (times == previousTimes && windowStart == previousStart) {
            c = previousKey;
        } else {
            c = searchKey(times, keys, cached, t, width);
            previousTimes = times;
            previousStart = windowStart;
            previousKey = c;
        }
        // Written only when the key moves on: the cache shares its lines with
        // the state the world-update thread keeps for the network's other
        // nodes, and a line written here every frame would be a miss for it
        // every frame.
        if (cache[p] != c) {
            cache[p] = c;
        }
        PAnimationSlotElement& element = out[static_cast<std::uint32_t>(slot) - first];
        // Keys are stored one after another, so key 5 of width 3 begins at float 15.
        const float* a = block.m_keyValues + std::uint64_t{c} * width;
        // Repeated or unsorted times would divide by zero: the key stands as it is.
        if (t > times[c] && c + 1 < keys && times[c + 1] > times[c]) {
            float u = (t - times[c]) / (times[c + 1] - times[c]);
            u = u > 1.0f ? 1.0f : u;
            interpolateKeys(a, a + width, u, maps[p].m_interp, width, element.m_value);
        } else {
            // Reached before the first key, at or past the last one, and exactly on a key.
            // Components from width on keep what the output held.
            for (std::uint32_t k = 0; k < width; ++k) {
                element.m_value[k] = a[k];
            }
        }
        setElement(element, chunk, static_cast<std::uint32_t>(slot), maps[p].m_interp);
    }
}

// The event source has no slot values to offer; its work is done in preprocess.
void evaluateNothing(PAnimationSlotElement**, PAnimationSlotElement** const*, std::uint32_t, const void*, void*,
                     const PAnimationChunkContext&) {}

void evaluateSlotFilter(PAnimationSlotElement** destination, PAnimationSlotElement** const* inputs,
                        std::uint32_t inputCount, const void* preprocess, void*, const PAnimationChunkContext& chunk) {
    // Only the first input is filtered, and without one the output stays untouched.
    if (inputCount == 0) {
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(preprocess);
    std::uint32_t blocked = 0;
    std::memcpy(&blocked, bytes + 16, sizeof(blocked));
    const auto* list = reinterpret_cast<const std::uint32_t*>(bytes + 20);
    std::uint32_t next = 0;
    // Skips blocked slots that belong to earlier chunks. This and the walk below move forward
    // only, so the list has to be ascending. With slots 2 and 5 blocked and a chunk of slots 4 to
    // 7, slots 4, 6 and 7 are copied.
    while (next < blocked && list[next] < chunk.m_first) {
        ++next;
    }
    const PAnimationSlotElement* in = *inputs[0];
    PAnimationSlotElement* out = *destination;
    for (std::uint32_t i = 0; i < chunk.m_count; ++i) {
        std::uint32_t slot = chunk.m_first + i;
        while (next < blocked && list[next] < slot) {
            ++next;
        }
        if (next < blocked && list[next] == slot) {
            // A blocked slot is not cleared: the output keeps whatever it held before.
            continue;
        }
        out[i] = in[i];
    }
}

void deliverEvent(const PAnimationEvent& event, void* user) {
    auto* state = static_cast<PAnimationEventControllerState*>(user);
    // An event without a network instance has no receiver and is dropped.
    if (state->m_instance != nullptr) {
        state->m_instance->processEvent(event, state->m_previousTime, state->m_currentTime);
    }
}

// Callers add 15 first to get the next multiple of 16: 44 bytes become 59 and then 48.
std::uint32_t roundDown16(std::uint32_t value) { return value & ~15u; }

}  // namespace

std::uint32_t searchKey(const float* times, std::uint32_t keyCount, std::uint32_t cached, float t,
                        std::uint32_t width) {
    if (keyCount <= 1) {
        return 0;
    }
    std::uint32_t a = cached < keyCount ? cached : keyCount - 1;
    // The window begins one key before the remembered one, so a small step backwards is still
    // found without a full search.
    std::uint32_t c = a >= 2 ? a - 1 : 0;
    std::uint32_t window = kWindow[width > 4 ? 4 : width];
    // Number of keys looked at in the window, never past the last key. With width 4, 100 keys and
    // remembered key 10, the window is keys 9 to 15. With remembered key 98 it is keys 97 to 99.
    std::uint32_t lim = window <= keyCount - c ? window - 1 : keyCount - c;
    // A time before the window needs only the keys in front of it; before key 0 the answer is 0.
    if (times[c] > t) {
        return c == 0 ? 0 : binarySearch(times, 0, c - 1, t);
    }
    // A time past the window is searched for up to the last key. A time past the whole track
    // therefore ends on the last key, which the sampler then holds.
    if (t > times[c + lim - 1]) {
        return binarySearch(times, c, keyCount - 1, t);
    }
    std::uint32_t position = a;
    while (position > c && times[position] > t) {
        --position;
    }
    // The comparison is strict, so a time exactly on the next key stays on the key before it and
    // the sampler works with u = 1. With times 0, 1, 2, remembered key 0 and t = 1 the result is
    // 0.
    while (position + 1 < c + lim && times[position + 1] < t) {
        ++position;
    }
    return position;
}

void interpolateKeys(const float* a, const float* b, float u, std::int32_t interp, std::uint32_t width, float* out) {
    if (interp == kInterpStep) {
        for (std::uint32_t k = 0; k < width; ++k) {
            out[k] = a[k];
        }
        return;
    }
    // Rotation at any width other than 4 falls through to the linear blend, as does every mode
    // that is neither step nor rotation.
    if (interp == kInterpRotation && width == 4) {
        float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
        float sign = 1.0f;
        // A quaternion and its negation are the same rotation, so flipping the sign of the first
        // key makes the blend take the shorter way.
        if (dot < 0.0f) {
            sign = -1.0f;
            dot = -dot;
        }
        float wa = (1.0f - u) * sign;
        float wb = u;
        // Keys that lie close together use the plain weights, and the result is not normalised
        // here. Further apart the weights follow the arc: a dot of -0.5 becomes 0.5 with an angle
        // of 60 degrees, so u = 0.5 gives -0.577 and 0.577. The dot is at most 0.7 here, which
        // keeps the sine well away from zero.
        if (!(dot > 0.7f)) {
            float angle = std::acos(dot > 1.0f ? 1.0f : dot);
            float s = std::sin(angle);
            wa = std::sin((1.0f - u) * angle) / s * sign;
            wb = std::sin(u * angle) / s;
        }
        for (std::uint32_t k = 0; k < 4; ++k) {
            out[k] = wa * a[k] + wb * b[k];
        }
        return;
    }
    for (std::uint32_t k = 0; k < width; ++k) {
        out[k] = a[k] + (b[k] - a[k]) * u;
    }
}

bool PAnimationController::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    return visitWithChild(this, m_timeController, context, parent);
}

std::uint32_t PAnimationController::getPersistentBufferSize() const {
    if (m_animationSet == nullptr) {
        return 0;
    }
    // The sampler needs one 4-byte entry per animated channel. Sizing for the largest clip lets
    // setAnimationClip switch clips without a new buffer: 20 slots and clips of 12 and 31 channels
    // give 124 bytes.
    std::uint32_t entries = m_animationSet->getSlotCount();
    for (std::uint32_t i = 0; i < m_animationSet->getClipCount(); ++i) {
        const PAnimationClip* clip = m_animationSet->clipAt(i);
        if (clip != nullptr && clip->m_channels.count() > entries) {
            entries = clip->m_channels.count();
        }
    }
    return 4 * entries;
}

std::uint32_t PAnimationController::getPreprocessBufferSize() const {
    // Preprocess always writes its 64 bytes, with a set or without.
    std::uint32_t largest = kSamplerBlockSize;
    if (m_animationSet == nullptr) {
        return largest;
    }
    for (std::uint32_t i = 0; i < m_animationSet->getClipCount(); ++i) {
        const PAnimationClip* clip = m_animationSet->clipAt(i);
        if (clip == nullptr) {
            continue;
        }
        std::uint32_t n = clip->m_channels.count();
        std::uint32_t k = clip->m_constantChannels.count() != 0 ? 1 : 0;
        // With 3 animated channels and at least one constant channel, a is 144 and b is 32, so 176
        // bytes are asked for.
        std::uint32_t a = roundDown16(((n * 2 + 2 + k) & ~1u) * 16 + 31);
        std::uint32_t b = roundDown16(6 * n + 17);
        largest = a + b > largest ? a + b : largest;
    }
    return largest;
}

std::uint32_t PAnimationController::preprocess(PAnimationNetworkInstance*, void* block, void*) {
    auto* bytes = static_cast<unsigned char*>(block);
    // The block must have room for at least these 64 bytes, which getPreprocessBufferSize
    // guarantees as its minimum.
    std::memset(bytes, 0, kSamplerBlockSize);
    auto* header = reinterpret_cast<PPreprocessBlockHeader*>(bytes);
    header->m_parameterOffset = kSamplerParameterOffset;
    header->m_referenceCount = 2;
    auto* references = reinterpret_cast<PPreprocessReference*>(bytes + sizeof(PPreprocessBlockHeader));
    const PAnimationClip* clip = m_animationClip;
    references[0].m_size = clip != nullptr && clip->m_binding != nullptr ? clip->m_binding->m_bindingSize : 0;
    // The block holds addresses, not copies, so the clip's binding and constant channels must stay
    // in place until evaluation is done. A null address here makes the evaluator return at once.
    references[0].m_address = clip != nullptr ? clip->m_binding : nullptr;
    // 88 bytes per constant channel, rounded up to 16: three channels give 264 and then 272.
    references[1].m_size = clip != nullptr ? roundDown16(clip->m_constantChannels.count() * 88 + 15) : 0;
    references[1].m_address = clip != nullptr ? clip->m_constantChannels.m_els : nullptr;
    auto* parameters = reinterpret_cast<PSamplerParameters*>(bytes + kSamplerParameterOffset);
    // The time is read once here, so every chunk is sampled at the same moment even if the
    // controller moves on meanwhile.
    parameters->m_time = m_timeController != nullptr ? m_timeController->getTime() : 0.0f;
    parameters->m_channelCount = clip != nullptr ? static_cast<std::uint16_t>(clip->m_channels.count()) : 0;
    parameters->m_constantChannelCount =
        clip != nullptr ? static_cast<std::uint16_t>(clip->m_constantChannels.count()) : 0;
    return kSamplerBlockSize;
}

PAnimationEvaluateFunction PAnimationController::getEvaluateFunction() const { return &evaluateSampler; }

PResult PAnimationController::setAnimationClip(PAnimationClip* clip) {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    // Buffers are sized from the clips of the set, so a clip from elsewhere is refused and the
    // current one stays.
    if (clip == nullptr || m_animationSet->containsAnimationClip(clip) == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    m_animationClip = clip;
    return ZE_RESULT_NO_ERROR;
}

bool PAnimationEventController::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    return visitWithChild(this, m_timeController, context, parent);
}

std::uint32_t PAnimationEventController::preprocess(PAnimationNetworkInstance* instance, void*, void* persistent) {
    if (m_timeController == nullptr || persistent == nullptr) {
        return 0;
    }
    float t = m_timeController->getTime();
    bool forward = m_timeController->isTimeIncreasing();
    if (m_animationEventList == nullptr) {
        return 0;
    }
    auto* state = static_cast<PAnimationEventControllerState*>(persistent);
    float previous = state->m_previousTime;
    // The current time and the instance are stored before the walk because deliverEvent reads them
    // from this state.
    state->m_currentTime = t;
    state->m_instance = instance;
    m_animationEventList->forEachEvent(previous, t, forward, &deliverEvent, state);
    // Moved on only after delivery, since the callback still reports the old time as the start of
    // the interval.
    state->m_previousTime = t;
    // Nothing is written to the block, so its used size is 0.
    return 0;
}

PAnimationEvaluateFunction PAnimationEventController::getEvaluateFunction() const { return &evaluateNothing; }

void PAnimationEventController::resetEventTime(PAnimationNetworkInstance* instance) {
    if (instance == nullptr) {
        return;
    }
    PAnimationEventControllerState* state = instance->findEventState(this);
    if (state == nullptr) {
        return;
    }
    // Setting both times to the present makes the next update start its interval here, so events
    // between the old and the new time are not delivered. Without a time controller the global
    // time is used.
    float t = m_timeController != nullptr ? m_timeController->getTime() : PTimeController::getGlobalTime();
    state->m_previousTime = t;
    state->m_currentTime = t;
}

bool PAnimationSlotFilter::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    return visitWithChild(this, m_animDataSource, context, parent);
}

std::uint32_t PAnimationSlotFilter::getPreprocessBufferSize() const {
    std::uint32_t slots = m_animationSet != nullptr ? m_animationSet->getSlotCount() : 0;
    // A 16-byte header, then a 4-byte count and one index per slot, rounded up to 16. Ten slots
    // need 44 bytes, which become 48 and with the header 64.
    return roundDown16(4 * slots + 19) + 16;
}

std::uint32_t PAnimationSlotFilter::preprocess(PAnimationNetworkInstance*, void* block, void*) {
    auto* bytes = static_cast<unsigned char*>(block);
    std::uint32_t slots = m_animationSet != nullptr ? m_animationSet->getSlotCount() : 0;
    auto* header = reinterpret_cast<PPreprocessBlockHeader*>(bytes);
    *header = {16, 0, 0, 0};
    auto* list = reinterpret_cast<std::uint32_t*>(bytes + 20);
    std::uint32_t written = 0;
    // Indices past the set's slots are dropped, and the bound on written keeps the list inside the
    // buffer even if the source list repeats some. Order is kept, so m_slotBlockList must be
    // ascending for evaluateSlotFilter.
    for (std::uint32_t i = 0; i < m_slotBlockList.count() && written < slots; ++i) {
        if (m_slotBlockList[i] < slots) {
            list[written++] = m_slotBlockList[i];
        }
    }
    std::memcpy(bytes + 16, &written, sizeof(written));
    // Reports the part in use rather than the full buffer: three blocked slots give 16 + 16 = 32
    // bytes.
    return roundDown16(4 * written + 19) + 16;
}

PAnimationEvaluateFunction PAnimationSlotFilter::getEvaluateFunction() const { return &evaluateSlotFilter; }

ZIZUZ_DEFINE_CLASS(PAnimationController, PClassDescriptorConcrete, PAnimationDataSource, "PAnimationController")
void PAnimationController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationController, m_animationClip, 0);
    ZIZUZ_DATA_MEMBER(PAnimationController, m_timeController, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationEventController, PClassDescriptorConcrete, PAnimationDataSource,
                   "PAnimationEventController")
void PAnimationEventController::describeClass(PClassDescriptor* descriptor) {
    // Only the list and the time controller are registered; the previous and current times belong
    // to each network instance's persistent state.
    ZIZUZ_DATA_MEMBER(PAnimationEventController, m_animationEventList, 0);
    ZIZUZ_DATA_MEMBER(PAnimationEventController, m_timeController, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationSlotFilterDeferredLoad, PClassDescriptorConcrete, PBase,
                   "PAnimationSlotFilterDeferredLoad")
void PAnimationSlotFilterDeferredLoad::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationSlotFilterDeferredLoad, m_keyType, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlotFilterDeferredLoad, m_nodeName, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationSlotFilter, PClassDescriptorConcrete, PAnimationDataSource, "PAnimationSlotFilter")
void PAnimationSlotFilter::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationSlotFilter, m_slotBlockList, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlotFilter, m_animDataSource, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlotFilter, m_deferredLoad, 0);
}

}  // namespace PAnimation
}  // namespace Zizuz
