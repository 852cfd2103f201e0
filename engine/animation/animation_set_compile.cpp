// Compiling a set: its distinct targets in target order, its slots sorted by
// key type then target, and a fresh binding block for every clip. Everything
// is built aside first, so a failure leaves the set as it was.
#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "engine/animation/animation_clip.h"
#include "engine/animation/array_storage.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// One channel met while collecting, with the order in which it was met.
struct PChannelUse {
    // Borrowed from a clip, never owned: the clips' channel lists must stay unchanged for as long
    // as the collected uses are read.
    const PAnimationChannelBase* m_channel;
    std::uint32_t m_order;
};

// What the channels of one target use: key types and the interpolation last
// recorded for each.
struct PTargetUsage {
    const PAnimationChannelBase* m_target;
    // Bit k is set when a channel of this target has the key type of index k. Key types 0 and 2
    // give binary 101, so two slots.
    std::uint32_t m_mask;
    // Indexed by key type; an entry whose mask bit is clear stays at kInterpNone and is not read
    // when slots are made.
    std::int32_t m_interp[kMaxKeyDataTypes];
};

// Visits clip by clip, the animated channels before the constant ones. This order matters to
// compile: where a target and key type occur more than once, the channel visited last sets the
// slot's interpolation, so within one clip a constant channel wins over an animated one.
template <class Visit>
void forEachChannel(const PAnimationSet& set, Visit visit) {
    for (std::uint32_t c = 0; c < set.getClipCount(); ++c) {
        const PAnimationClip* clip = set.clipAt(c);
        if (clip == nullptr) {
            continue;
        }
        for (const PAnimationChannel* channel : clip->m_channels) {
            if (channel != nullptr) {
                visit(*channel);
            }
        }
        // Constant channels are stored by value, so unlike the animated ones they need no null
        // test.
        for (const PAnimationConstantChannel& channel : clip->m_constantChannels) {
            visit(channel);
        }
    }
}

// The slot of a channel: -1 when its key type has no row or its target is absent.
std::int16_t slotOf(const PAnimationChannelBase& channel, const PAnimationSetTargetLookup& lookup,
                    const std::int32_t* rowOffset, const PArray<std::uint16_t>& rows, std::uint32_t targetCount) {
    // The position in the compiled set's targets, which is also the column in rows. The set must
    // therefore already hold the targets that rows was built for.
    std::uint32_t target = lookup.findTargetIndex(channel);
    std::uint32_t key = keyIndexOf(channel.m_keyType);
    // The range test on key has to stand before rowOffset[key], which would otherwise be read past
    // its end.
    if (target == kNoTarget || key >= kMaxKeyDataTypes || rowOffset[key] < 0) {
        return -1;
    }
    // rows is a flat table with one row per used key type and one column per target: with 5
    // targets, row 1 and target 3 give cell 8. The cast keeps the value because compile allows at
    // most 32,767 slots, so the highest index is 32,766 and -1 stays free to mean no slot.
    return static_cast<std::int16_t>(rows[static_cast<std::uint32_t>(rowOffset[key]) * targetCount + target]);
}

// Keys that the channel's arrays really hold; a channel that cannot be
// sampled safely gets no slot.
bool channelIsSound(const PAnimationChannel* channel) {
    // The key count must fit in 24 bits, because buildBinding packs it below the value width in
    // one 32-bit word.
    if (channel == nullptr || channel->m_times == nullptr || channel->m_keyCount == 0 ||
        channel->m_keyCount > 0xFFFFFF) {
        return false;
    }
    // Each key takes width values, so 10 keys of width 4 need 10 times and 40 values. The 64-bit
    // type keeps the product from wrapping.
    std::uint64_t width = keyWidthOf(channel->m_keyType);
    return channel->m_keyCount <= channel->m_times->m_timeKeys.count() &&
           width * channel->m_keyCount <= channel->m_valueKeys.count();
}

// Builds the clip's new binding in the cluster; false when the cluster cannot make one.
bool buildBinding(PAnimationClip& clip, PCluster& cluster, const PAnimationSetTargetLookup& lookup,
                  const std::int32_t* rowOffset, const PArray<std::uint16_t>& rows, std::uint32_t targetCount) {
    // Lays the channels out by a counting sort over buckets: count per bucket, turn the counts
    // into start positions, then place each channel. The caller must have checked the counts
    // against the 16-bit limits, since they are narrowed below without a test.
    const std::uint32_t channels = clip.m_channels.count();
    const std::uint32_t constants = clip.m_constantChannels.count();
    const std::uint32_t buckets = clip.getBucketCount();
    PAnimationClipBinding::Layout layout = PAnimationClipBinding::layoutFor(channels, constants, buckets);
    void* made = cluster.create(1, PAnimationClipBinding::getStaticClassDescriptor(), layout.m_extraBytes);
    if (made == nullptr) {
        return false;
    }
    auto* binding = static_cast<PAnimationClipBinding*>(static_cast<PBase*>(made));
    std::memset(binding->bytes() + 8, 0, layout.m_extraBytes);
    binding->m_channelCount = static_cast<std::uint16_t>(channels);
    binding->m_constantChannelCount = static_cast<std::uint16_t>(constants);
    binding->m_interpCountLength = static_cast<std::uint16_t>(buckets);
    binding->m_bindingSize = static_cast<std::uint16_t>(layout.m_bindingSize);

    std::uint32_t position[kMaxKeyDataTypes * 4] = {};
    // A null channel is counted in bucket 0 and later placed there too. Both passes must choose
    // the same bucket, or entries would overwrite each other.
    for (const PAnimationChannel* channel : clip.m_channels) {
        ++position[channel != nullptr ? bucketOf(*channel) : 0];
    }
    std::uint32_t entry = 0;
    std::uint32_t running = 0;
    // Only non-empty buckets get an entry in bucketCounts, while each counter becomes the first
    // position of its bucket. Counts of 2, 0 and 1 store 2 and 1 and leave the starts 0, 2 and 2.
    for (std::uint32_t& counter : position) {
        std::uint32_t count = counter;
        if (count != 0) {
            binding->bucketCounts()[entry++] = static_cast<std::uint16_t>(count);
        }
        counter = running;
        running += count;
    }
    PAnimationClipBindingChannelMap* maps = binding->channelMaps();
    PAnimationClipBindingDataBlockCache* blocks = binding->dataBlocks();
    for (std::uint32_t j = 0; j < channels; ++j) {
        const PAnimationChannel* channel = clip.m_channels[j];
        // Taking the position also advances it, so channels of one bucket keep the order they have
        // in the clip.
        std::uint32_t at = position[channel != nullptr ? bucketOf(*channel) : 0]++;
        bool sound = channelIsSound(channel);
        // An unsound channel still takes its place, with slot -1, null key pointers and a zero key
        // count, so the bucket counts go on matching the maps.
        maps[at].m_destSlotArrayIndex = sound ? slotOf(*channel, lookup, rowOffset, rows, targetCount) : -1;
        maps[at].m_interp = channel != nullptr ? static_cast<std::uint16_t>(channel->m_interp) : 0;
        // The block points straight into the channel's key arrays without copying them, so those
        // arrays must not be reallocated while the binding is in use.
        blocks[at].m_keyTimes = sound ? channel->m_times->m_timeKeys.m_els : nullptr;
        blocks[at].m_keyValues = sound ? channel->m_valueKeys.m_els : nullptr;
        // The width goes in the top byte and the key count in the lower 24 bits: width 3 with 10
        // keys gives 0x0300000A.
        blocks[at].m_valueWidthAndKeyCount =
            sound ? (keyWidthOf(channel->m_keyType) << 24) | channel->m_keyCount : 0;
        // The maps are in bucket order, so this is the way back to the channel's index in the
        // clip.
        blocks[at].m_sourceChannelIndex = static_cast<std::uint16_t>(j);
    }
    // Constant channels follow all animated ones in the maps, in clip order, and have no data
    // block because they have no key times.
    for (std::uint32_t j = 0; j < constants; ++j) {
        const PAnimationConstantChannel& channel = clip.m_constantChannels[j];
        maps[channels + j].m_destSlotArrayIndex = slotOf(channel, lookup, rowOffset, rows, targetCount);
        maps[channels + j].m_interp = static_cast<std::uint16_t>(channel.m_interp);
    }
    clip.m_binding = binding;
    return true;
}

}  // namespace

// Works in two stages. Up to the replaceStorage calls it fills only local arrays and may return
// early; after them it changes the set and the clips. The slot numbers written into the bindings
// are valid only for the slot list made by the same run, so a changed clip list calls for another
// compile.
PResult PAnimationSet::compile(PCluster& cluster) {
    // The channels in visiting order, then grouped by target (stable, so a
    // later channel's interpolation overwrites an earlier one's).
    std::uint32_t channelCount = 0;
    bool tooManyChannels = false;
    for (std::uint32_t c = 0; c < getClipCount(); ++c) {
        const PAnimationClip* clip = clipAt(c);
        if (clip != nullptr) {
            // Checked before anything is allocated, because buildBinding stores these counts in
            // 16-bit fields.
            tooManyChannels |= clip->m_channels.count() > kMaxClipChannels ||
                               clip->m_constantChannels.count() > kMaxClipChannels ||
                               PAnimationClipBinding::layoutFor(clip->m_channels.count(),
                                                                clip->m_constantChannels.count(),
                                                                clip->getBucketCount())
                                       .m_mapsEnd > 0xFFF0;
            channelCount += clip->m_channels.count() + clip->m_constantChannels.count();
        }
    }
    if (tooManyChannels) {
        logPrintf(3, "An animation set holds a clip with more channels than a binding can map\n");
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    PArray<PChannelUse> uses;
    if (uses.resize(channelCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t met = 0;
    forEachChannel(*this, [&](const PAnimationChannelBase& channel) {
        uses[met] = {&channel, met};
        ++met;
    });
    std::stable_sort(uses.begin(), uses.end(), [](const PChannelUse& a, const PChannelUse& b) {
        return compareTargets(*a.m_channel, *b.m_channel) < 0;
    });
    PArray<PTargetUsage> usages;
    std::uint32_t targetCount = 0;
    // Equal targets are neighbours after the sort, so each difference from the previous entry
    // starts a new target. Counting first lets usages be sized once.
    for (std::uint32_t i = 0; i < channelCount; ++i) {
        if (i == 0 || compareTargets(*uses[i - 1].m_channel, *uses[i].m_channel) != 0) {
            ++targetCount;
        }
    }
    if (usages.resize(targetCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t t = 0;
    for (std::uint32_t i = 0; i < channelCount; ++i) {
        bool firstOfTarget = i == 0 || compareTargets(*uses[i - 1].m_channel, *uses[i].m_channel) != 0;
        if (firstOfTarget) {
            t = i == 0 ? 0 : t + 1;
            PTargetUsage& fresh = usages[t];
            fresh.m_target = uses[i].m_channel;
            fresh.m_mask = 0;
            std::fill(std::begin(fresh.m_interp), std::end(fresh.m_interp), kInterpNone);
        }
        PTargetUsage& usage = usages[t];
        std::uint32_t key = keyIndexOf(uses[i].m_channel->m_keyType);
        usage.m_mask |= 1u << key;
        // Channels of the same target and key type share one slot, whichever clips they come from;
        // the last one written here decides its interpolation.
        usage.m_interp[key] = uses[i].m_channel->m_interp;
    }

    // Targets and slots, built aside.
    PArray<PAnimationChannelTarget, 8> targets;
    if (targets.resize(targetCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PArray<std::uint32_t> start;
    if (start.resize(targetCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t slotCount = 0;
    std::uint32_t usedKeys = 0;
    for (std::uint32_t i = 0; i < targetCount; ++i) {
        const PAnimationChannelTarget& source = *usages[i].m_target;
        targets[i] = source;
        // The assignment reports no result, so a name that is missing from the copy is the sign
        // that its memory could not be had.
        if (source.m_name.c_str() != nullptr && targets[i].m_name.c_str() == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // The first slot of target i while the slots are in target order: targets with 2, 1 and 3
        // key types start at 0, 2 and 3.
        start[i] = slotCount;
        slotCount += static_cast<std::uint32_t>(std::popcount(usages[i].m_mask));
        usedKeys |= usages[i].m_mask;
    }
    if (slotCount > kMaxSetSlots) {
        logPrintf(3, "An animation set of %u slots cannot be compiled; at most %u are allowed\n", slotCount,
                  kMaxSetSlots);
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    PArray<PAnimationSlotListIndex, 8> slots;
    PArray<std::uint16_t> rows;
    if (slots.resize(slotCount) != ZE_RESULT_NO_ERROR ||
        rows.resize(static_cast<std::uint32_t>(std::popcount(usedKeys)) * targetCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t next = 0;
    // Slots are first written in target order, the same order that start was computed for.
    for (std::uint32_t i = 0; i < targetCount; ++i) {
        for (std::uint32_t key = 0; key < kMaxKeyDataTypes; ++key) {
            if ((usages[i].m_mask & (1u << key)) != 0) {
                PAnimationSlotListIndex& slot = slots[next++];
                slot.m_animKeyType = getKeyDataType(key);
                slot.m_interp = usages[i].m_interp[key];
                slot.m_targetIndex = i;
                slot.m_nodeCentricReIndex = 0;
            }
        }
    }
    // Key type ranks above target: key 1 with target 5 gives 0x1000005 and sorts after key 0 with
    // target 9. The slot limit keeps target indexes well below 24 bits, and no pair occurs twice,
    // so the order is fully determined although the sort is not stable.
    std::sort(slots.begin(), slots.end(), [](const PAnimationSlotListIndex& a, const PAnimationSlotListIndex& b) {
        std::uint64_t left = std::uint64_t{keyIndexOf(a.m_animKeyType)} << 24 | a.m_targetIndex;
        std::uint64_t right = std::uint64_t{keyIndexOf(b.m_animKeyType)} << 24 | b.m_targetIndex;
        return left < right;
    });
    std::int32_t rowOffset[kMaxKeyDataTypes];
    std::fill(std::begin(rowOffset), std::end(rowOffset), -1);
    std::int32_t nextRow = 0;
    for (std::uint32_t i = 0; i < slotCount; ++i) {
        std::uint32_t target = slots[i].m_targetIndex;
        // Fills the target-ordered view. If target 0 has keys 0 and 1 and target 1 has key 0, the
        // sorted slots are (0,0), (0,1), (1,0) as key and target, and positions 0, 1, 2 receive 0,
        // 2, 1. Each start entry is used up as it advances.
        slots[start[target]++].m_nodeCentricReIndex = i;
        std::uint32_t key = keyIndexOf(slots[i].m_animKeyType);
        // Rows are handed out at the first slot of each key type; unused key types keep -1, which
        // slotOf tests for.
        if (rowOffset[key] < 0) {
            rowOffset[key] = nextRow++;
        }
        rows[static_cast<std::uint32_t>(rowOffset[key]) * targetCount + target] = static_cast<std::uint16_t>(i);
    }

    // Commit, then one fresh binding per clip.
    replaceStorage(m_targets, targets);
    replaceStorage(m_slotArrayIndices, slots);
    PAnimationSetTargetLookup lookup;
    // The lookup searches the set's own targets, so it has to come after the new ones are in
    // place; its results then match the columns of rows.
    lookup.build(*this);
    for (std::uint32_t c = 0; c < getClipCount(); ++c) {
        PAnimationClip* clip = clipAt(c);
        if (clip == nullptr) {
            continue;
        }
        // A binding of another cluster (a loaded one) is only forgotten.
        if (clip->m_binding != nullptr) {
            cluster.deleteObject(clip->m_binding);
            clip->m_binding = nullptr;
        }
        buildBinding(*clip, cluster, lookup, rowOffset, rows, targetCount);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PAnimation
}  // namespace Zizuz
