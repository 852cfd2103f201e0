// Sets: the clip list, lookups and the after-load check.
#include "engine/animation/animation_set.h"

#include <cstring>

#include "engine/animation/animation_clip.h"
#include "engine/animation/fixup_descriptor.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/log.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Replaces the clip list by count pointers (one in place, more in owned storage).
PResult setClips(PSharray<PAnimationClip*>& clips, PAnimationClip* const* source, std::uint32_t count) {
    // Everything that can fail or that reads source happens before the reset, so a failed
    // allocation leaves the old list untouched and source may even point into it.
    PAnimationClip** storage = nullptr;
    if (count > 1) {
        storage = static_cast<PAnimationClip**>(PArrayBlock::allocate(std::uint64_t{count} * sizeof(void*), 8));
        if (storage == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        std::memcpy(static_cast<void*>(storage), source, std::uint64_t{count} * sizeof(void*));
    }
    PAnimationClip* single = count == 1 ? source[0] : nullptr;
    clips.reset();
    clips.m_count = count;
    if (count == 1) {
        // The count decides which union member is valid: exactly one clip sits in m_single, while
        // an empty list gets a null m_els.
        clips.m_u.m_single = single;
    } else {
        clips.m_u.m_els = storage;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PResult PAnimationSet::assign(const PAnimationSet& other) {
    if (&other == this) {
        return ZE_RESULT_NO_ERROR;
    }
    // Copies in sequence and stops at the first failure; whatever the cause, the caller sees out
    // of memory. The clips are copied as pointers, so both sets then refer to the same clip
    // objects if the copy is shallow.
    if (PEngineArrayStorage::copySharray(&m_animationClips, &other.m_animationClips, false) != ZE_RESULT_NO_ERROR ||
        m_targets.assign(other.m_targets) != ZE_RESULT_NO_ERROR ||
        m_slotArrayIndices.assign(other.m_slotArrayIndices) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationSet::appendAnimation(PAnimationClip* clip) {
    std::uint32_t n = getClipCount();
    // Keeps n + 1 within the bits the array has for its count.
    if (n >= PSharray<PAnimationClip*>::kCountMask) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Builds the longer list in a temporary, because going from one clip to two also changes where
    // the list is stored; setClips then copies it over.
    PArray<PAnimationClip*> grown;
    if (grown.resize(n + 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        grown[i] = clipAt(i);
    }
    grown[n] = clip;
    if (setClips(m_animationClips, grown.m_els, n + 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // A null clip is reported only after it has been stored, so the list can hold null entries and
    // code that walks it has to expect them.
    return clip == nullptr ? ZE_RESULT_NULL_POINTER_ARGUMENT : ZE_RESULT_NO_ERROR;
}

PAnimationClip* PAnimationSet::getAnimationClip(std::uint32_t index) const {
    return index < getClipCount() ? clipAt(index) : nullptr;
}

PAnimationClip* PAnimationSet::findAnimationClip(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < getClipCount(); ++i) {
        PAnimationClip* clip = clipAt(i);
        const char* clipName = clip != nullptr ? clip->m_name.c_str() : nullptr;
        // Unnamed clips never match, so searching for an empty name returns null. When several
        // clips share a name, the lowest index wins.
        if (clipName != nullptr && clipName[0] != '\0' && std::strcmp(clipName, name) == 0) {
            return clip;
        }
    }
    return nullptr;
}

// Compares by identity, not by name, and hands back the set's own non-const pointer. Null means
// the clip is not in the set.
PAnimationClip* PAnimationSet::containsAnimationClip(const PAnimationClip* clip) const {
    for (std::uint32_t i = 0; i < getClipCount(); ++i) {
        if (clipAt(i) == clip) {
            return clipAt(i);
        }
    }
    return nullptr;
}

// Removes only the first entry equal to clip; a clip that was appended twice stays in once.
PResult PAnimationSet::removeAnimationClip(PAnimationClip* clip) {
    std::uint32_t n = getClipCount();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (clipAt(i) != clip) {
            continue;
        }
        PArray<PAnimationClip*> kept;
        if (kept.resize(n - 1) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (std::uint32_t j = 0; j + 1 < n; ++j) {
            // The last clip moves into the gap, so the order is not kept: removing B from A, B, C,
            // D gives A, D, C. Indices held for the last clip become stale. If the removed clip is
            // itself last, j never reaches i and the rest is copied unchanged.
            kept[j] = clipAt(j == i ? n - 1 : j);
        }
        return setClips(m_animationClips, kept.m_els, n - 1);
    }
    return ZE_RESULT_OBJECT_NOT_FOUND;
}

// Binary search over the half-open range lo to hi. With five targets and a match at 3, mid goes 2,
// 4, 3. The sort must use the same compareTargets order, otherwise existing targets are missed.
std::uint32_t PAnimationSetTargetLookup::findTargetIndex(const PAnimationChannelTarget& channel) const {
    if (m_set == nullptr) {
        return kNoTarget;
    }
    // The targets are distinct and in target order.
    std::uint32_t lo = 0;
    std::uint32_t hi = m_set->m_targets.count();
    while (lo < hi) {
        std::uint32_t mid = lo + (hi - lo) / 2;
        int order = compareTargets(m_set->m_targets[mid], channel);
        if (order == 0) {
            return mid;
        }
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return kNoTarget;
}

// Checks each live set from the list and changes none of them. The indices are read from loaded
// data, so they are compared with the array sizes here before other code uses them as subscripts.
PResult PAnimationSet::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    forEachLiveObject<PAnimationSet>(list, [&result](PAnimationSet& set) {
        std::uint32_t slots = set.getSlotCount();
        // The walk itself is not cut short; after the first error the remaining sets are just
        // skipped, which keeps that error as the result.
        if (result != ZE_RESULT_NO_ERROR) {
            return;
        }
        if (slots > kMaxSetSlots) {
            logPrintf(3, "A loaded animation set has %u slots; at most %u are allowed\n", slots, kMaxSetSlots);
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
            return;
        }
        for (std::uint32_t i = 0; i < slots; ++i) {
            const PAnimationSlotListIndex& slot = set.m_slotArrayIndices[i];
            // Both values are indices: one into the targets, the other back into the slots of the
            // same set. With 4 slots, 3 is the highest m_nodeCentricReIndex accepted.
            if (slot.m_targetIndex >= set.m_targets.count() || slot.m_nodeCentricReIndex >= slots) {
                logPrintf(3, "Slot %u of a loaded animation set names target %u and slot %u of %u targets and %u slots\n",
                          i, slot.m_targetIndex, slot.m_nodeCentricReIndex, set.m_targets.count(), slots);
                result = ZE_RESULT_CORRUPT_DATA_SOURCE;
                return;
            }
        }
    });
    return result;
}

ZIZUZ_DEFINE_CLASS(PAnimationSlotListIndex, PClassDescriptorConcrete, PBase, "PAnimationSlotListIndex")
void PAnimationSlotListIndex::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationSlotListIndex, m_animKeyType, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlotListIndex, m_interp, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlotListIndex, m_targetIndex, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlotListIndex, m_nodeCentricReIndex, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationSet, PAnimation::PClassDescriptorFixedUp, PBase, "PAnimationSet")
void PAnimationSet::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationSet, m_animationClips, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSet, m_targets, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSet, m_slotArrayIndices, 0);
    // Scripts get these three methods; finding by name, the membership test and removal are not
    // registered here.
    ZIZUZ_SCRIPT_METHOD(descriptor, "appendAnimation", &PAnimationSet::appendAnimation);
    ZIZUZ_SCRIPT_METHOD(descriptor, "compile", &PAnimationSet::compile);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationClip", &PAnimationSet::getAnimationClip);
}

}  // namespace PAnimation
}  // namespace Zizuz
