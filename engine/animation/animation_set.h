// Animation sets: the clips played together on one object and what compile
// derives from them: the distinct targets and the slots, one per target and
// key data type.
#pragma once

#include <cstdint>

#include "engine/animation/animation_channel.h"
#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

namespace PAnimation {

class PAnimationClip;
class PAnimationKeyDataType;

class PAnimationSlotListIndex : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationKeyDataType* m_animKeyType = nullptr;
    std::int32_t m_interp = kInterpNone;
    std::uint32_t m_targetIndex = 0;
    // The sorted position of the slot that stands at this position when the
    // slots are ordered by target.
    std::uint32_t m_nodeCentricReIndex = 0;
};

// Slots are addressed by 16-bit indexes in bindings.
inline constexpr std::uint32_t kMaxSetSlots = 32767;
// Channel counts of a clip are 16-bit in its binding.
inline constexpr std::uint32_t kMaxClipChannels = 65535;

class PAnimationSet : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationSet() = default;
    ~PAnimationSet() = default;
    PAnimationSet(const PAnimationSet&) = delete;
    PAnimationSet& operator=(const PAnimationSet&) = delete;
    // Script copies: clip list, targets and slot list. 13 when memory runs short.
    PResult assign(const PAnimationSet& other);

    std::uint32_t getClipCount() const { return m_animationClips.count(); }
    PAnimationClip* clipAt(std::uint32_t index) const {
        return const_cast<PSharray<PAnimationClip*>&>(m_animationClips)[index];
    }
    std::uint32_t getSlotCount() const { return m_slotArrayIndices.count(); }

    // Grows the list by one (13 when it cannot, nothing changed); 1 for a
    // null clip, which stays as the new last element.
    PResult appendAnimation(PAnimationClip* clip);
    // Null past the end.
    PAnimationClip* getAnimationClip(std::uint32_t index) const;
    // The first clip named exactly name; null clips and unnamed ones are skipped.
    PAnimationClip* findAnimationClip(const char* name) const;
    PAnimationClip* containsAnimationClip(const PAnimationClip* clip) const;
    // The last clip takes its place; 19 when the clip is not in the set.
    PResult removeAnimationClip(PAnimationClip* clip);

    // Rebuilds targets, slots and every clip's binding (made in cluster).
    // 13 when memory runs short and 3 for more than 32,767 slots or a clip of
    // more than 65,535 channels; the set is then as before.
    PResult compile(PCluster& cluster);

    // After a load: every slot names a target and a slot of the set (6 otherwise).
    static PResult fixupLoaded(PInstanceList* list);

    PSharray<PAnimationClip*> m_animationClips;
    PArray<PAnimationChannelTarget, 8> m_targets;
    PArray<PAnimationSlotListIndex, 8> m_slotArrayIndices;
};

// Finds the index of a channel's target in a compiled set's targets.
class PAnimationSetTargetLookup {
public:
    void build(const PAnimationSet& set) { m_set = &set; }
    // 0xFFFFFFFF when the set holds no such target.
    std::uint32_t findTargetIndex(const PAnimationChannelTarget& channel) const;

    const PAnimationSet* m_set = nullptr;
};

inline constexpr std::uint32_t kNoTarget = 0xFFFFFFFF;

}  // namespace PAnimation
}  // namespace Zizuz
