// Clips: channel removal, time ranges, buckets, and the binding block's
// layout, refresh and load check.
#include "engine/animation/animation_clip.h"

#include <cstring>

#include "engine/animation/array_storage.h"
#include "engine/animation/fixup_descriptor.h"
#include "engine/core/caller.h"
#include "engine/core/child_class_visitor.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Keeps a clip's channels and the binding block that the sampler reads in step with each other.
// The block is one allocation whose parts are found by arithmetic on its header counts, so
// layoutFor, the accessors and the reflection visitor must agree on the same offsets. After a
// load, fixupLoaded runs checkAgainst on a block and only then refresh, which fills in the key
// addresses from the clip's channels. Removing a channel changes the positions the block relies
// on, so a successful removal makes the clip forget its binding. Time ranges and bucket counts are
// computed from the channels on request and are not stored.
constexpr std::uint32_t roundUp(std::uint32_t value, std::uint32_t step) { return (value + step - 1) / step * step; }

// The payload as the reflection sees it: the bucket counts, the channel maps
// and the data-block entries.
void visitBindingPayload(void* basePointer, PIChildClassVisitor* visitor) {
    // The header counts must already hold their final values here, because the position and the
    // length of each part come from them.
    auto* binding = static_cast<PAnimationClipBinding*>(basePointer);
    PAnimationClipBinding::Layout layout = PAnimationClipBinding::layoutFor(
        binding->m_channelCount, binding->m_constantChannelCount, binding->m_interpCountLength);
    // The padded entry count is passed, so the unused entries that fill the last group of four are
    // visited as well.
    visitor->visit(binding->bucketCounts(), layout.m_bucketEntries, PTypeOf<std::uint16_t>::get(), 0);
    visitor->visit(binding->channelMaps(), std::uint32_t{binding->m_channelCount} + binding->m_constantChannelCount,
                   PAnimationClipBindingChannelMap::getStaticClassDescriptor(), 0);
    visitor->visit(binding->dataBlocks(), binding->m_channelCount,
                   PAnimationClipBindingDataBlockCache::getStaticClassDescriptor(), 0);
}

// One flag for the whole process: the first clip found without a range logs, later ones return the
// same result silently.
bool warnedNoAnimationData = false;

// The first count elements kept in place of a removed one: the last element
// moves into the gap. Builds the smaller array first, so a failure changes nothing.
template <class T, std::uint32_t A, class Move>
PResult removeMovingLast(PArray<T, A>& array, std::uint32_t index, Move move) {
    // With four elements and index 1 the result is old 0, old 3, old 2. For the last index no slot
    // matches, so the last element is simply left out. Order is therefore not kept, and an index
    // held elsewhere for the last element is stale afterwards.
    std::uint32_t n = array.count();
    // An empty array ends here too, which keeps n - 1 below from wrapping around.
    if (index >= n) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    PArray<T, A> smaller;
    if (smaller.resize(n - 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        move(smaller[i], array[i == index ? n - 1 : i]);
    }
    // Runs only after each kept element has been moved; until then the array still has its old
    // storage and count.
    replaceStorage(array, smaller);
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PAnimationClipBinding::Layout PAnimationClipBinding::layoutFor(std::uint32_t channels, std::uint32_t constantChannels,
                                                               std::uint32_t buckets) {
    Layout layout{};
    // With 3 channels, 2 constant channels and 5 buckets: 8 bucket entries, maps at byte 24, maps
    // end at 24 + 4 * 5 = 44, data blocks at 48, 112 extra bytes and a binding size of 48.
    layout.m_bucketEntries = roundUp(buckets, 4);
    layout.m_channelMapOffset = 8 + 2 * layout.m_bucketEntries;
    layout.m_mapsEnd = layout.m_channelMapOffset + 4 * (channels + constantChannels);
    // A data-block entry starts with two pointers, so the entries need an 8-byte boundary even
    // when the maps end at an odd multiple of 4.
    layout.m_dataBlockOffset = roundUp(layout.m_mapsEnd, 8);
    // The 8 header bytes are subtracted because this counts only what lies behind the header. In
    // the example 48 - 8 + 72 gives 112, already a multiple of 16.
    layout.m_extraBytes = roundUp(layout.m_dataBlockOffset - 8 + 24 * channels, 16);
    // Covers the header, the bucket counts and the maps, padded to 16. The data-block entries are
    // not counted as a part of it, though the padding can reach into their range.
    layout.m_bindingSize = roundUp(layout.m_mapsEnd, 16);
    return layout;
}

PAnimationClipBindingChannelMap* PAnimationClipBinding::channelMaps() {
    // Must give the same offset as m_channelMapOffset in layoutFor. Only m_interpCountLength
    // matters here. The maps of the animated channels come first, in data-block order, then those
    // of the constant channels.
    return reinterpret_cast<PAnimationClipBindingChannelMap*>(bytes() + 8 + 2 * roundUp(m_interpCountLength, 4));
}

const PAnimationClipBindingChannelMap* PAnimationClipBinding::channelMaps() const {
    // The cast only lets both overloads share one address computation; nothing is written through
    // it.
    return const_cast<PAnimationClipBinding*>(this)->channelMaps();
}

PAnimationClipBindingDataBlockCache* PAnimationClipBinding::dataBlocks() {
    // All three header counts take part, so changing one of them on a filled block moves the place
    // where the entries are looked for.
    Layout layout = layoutFor(m_channelCount, m_constantChannelCount, m_interpCountLength);
    return reinterpret_cast<PAnimationClipBindingDataBlockCache*>(bytes() + layout.m_dataBlockOffset);
}

const PAnimationClipBindingDataBlockCache* PAnimationClipBinding::dataBlocks() const {
    return const_cast<PAnimationClipBinding*>(this)->dataBlocks();
}

void PAnimationClipBinding::refresh(const PAnimationClip& clip) {
    // The size follows the clip's counts while dataBlocks uses the block's own. The two agree once
    // checkAgainst has passed, which is why the check comes first.
    Layout layout = layoutFor(clip.m_channels.count(), clip.m_constantChannels.count(), m_interpCountLength);
    m_bindingSize = static_cast<std::uint16_t>(layout.m_bindingSize);
    PAnimationClipBindingDataBlockCache* blocks = dataBlocks();
    // Taking the smaller count keeps the loop within both the block's entries and the clip's
    // channels.
    std::uint32_t channels = clip.m_channels.count() < m_channelCount ? clip.m_channels.count() : m_channelCount;
    for (std::uint32_t i = 0; i < channels; ++i) {
        PAnimationClipBindingDataBlockCache& block = blocks[i];
        // Entry i need not describe channel i: the block has its own order, and
        // m_sourceChannelIndex leads back to the clip's array.
        const PAnimationChannel* channel =
            block.m_sourceChannelIndex < clip.m_channels.count() ? clip.m_channels[block.m_sourceChannelIndex] : nullptr;
        // These addresses are borrowed from the channel's arrays and go stale if that storage is
        // replaced. A null address makes the sampler skip the entry.
        block.m_keyTimes = channel != nullptr && channel->m_times != nullptr ? channel->m_times->m_timeKeys.m_els
                                                                              : nullptr;
        block.m_keyValues = channel != nullptr ? channel->m_valueKeys.m_els : nullptr;
    }
}

bool PAnimationClipBinding::checkAgainst(const PAnimationClip& clip) const {
    const char* name = clip.m_name.c_str() != nullptr ? clip.m_name.c_str() : "";
    // Compared before anything else, since the parts read below are located by these counts.
    if (m_channelCount != clip.m_channels.count() || m_constantChannelCount != clip.m_constantChannels.count()) {
        logPrintf(3, "Animation clip '%s': its binding names %u channels and %u constant channels, the clip has %u and %u\n",
                  name, m_channelCount, m_constantChannelCount, clip.m_channels.count(),
                  clip.m_constantChannels.count());
        return false;
    }
    // Each animated channel belongs to exactly one bucket, so bucket counts of 2 and 1 fit a block
    // of 3 channels and no other number.
    std::uint32_t total = 0;
    for (std::uint32_t bucket = 0; bucket < m_interpCountLength; ++bucket) {
        total += bucketCounts()[bucket];
    }
    if (total != m_channelCount) {
        logPrintf(3, "Animation clip '%s': its binding's buckets hold %u channels, not %u\n", name, total,
                  m_channelCount);
        return false;
    }
    const PAnimationClipBindingDataBlockCache* blocks = dataBlocks();
    for (std::uint32_t i = 0; i < m_channelCount; ++i) {
        const PAnimationClipBindingDataBlockCache& block = blocks[i];
        const PAnimationChannel* channel =
            block.m_sourceChannelIndex < clip.m_channels.count() ? clip.m_channels[block.m_sourceChannelIndex] : nullptr;
        std::uint32_t keys = block.keyCount();
        // An entry without keys needs neither times nor values. Otherwise the channel may hold
        // more than the entry uses but not less: 10 keys of width 3 need at least 10 times and 30
        // floats. The width limit matches the four components of a sampled value.
        bool fits = block.m_sourceChannelIndex < clip.m_channels.count() && block.valueWidth() <= 4 &&
                    (keys == 0 || (channel != nullptr && channel->m_times != nullptr && keys <= channel->m_times->m_timeKeys.count() &&
                                   std::uint64_t{keys} * block.valueWidth() <= channel->m_valueKeys.count()));
        if (!fits) {
            logPrintf(3, "Animation clip '%s': binding entry %u names channel %u, which does not hold its %u keys\n",
                      name, i, block.m_sourceChannelIndex, keys);
            return false;
        }
    }
    return true;
}

PAnimationClip::~PAnimationClip() {
    // The binding is dropped, not deleted. Deleting it takes the cluster, which purgeBinding is
    // given and a destructor is not.
    m_binding = nullptr;
    PString::release(m_name.m_buffer);
}

void PAnimationClip::purgeBinding(PCluster* cluster) {
    if (m_binding != nullptr && cluster != nullptr) {
        // Without a cluster the block stays allocated and only the clip's pointer to it is
        // cleared.
        cluster->deleteObject(m_binding);
    }
    m_binding = nullptr;
}

float PAnimationClip::getDuration() const {
    // Zero on both ends gives a duration of 0 for a clip that has neither channels nor a constant
    // range.
    float start = 0.0f;
    float end = 0.0f;
    getTimeRange(start, end);
    return end - start;
}

const PAnimationChannel* PAnimationClip::getAnimationChannel(std::uint32_t index) const {
    return index < m_channels.count() ? m_channels[index] : nullptr;
}

const PAnimationConstantChannel* PAnimationClip::getAnimationConstantChannel(std::uint32_t index) const {
    return index < m_constantChannels.count() ? &m_constantChannels[index] : nullptr;
}

PResult PAnimationClip::removeAnimationChannel(std::uint32_t index) {
    PResult result = removeMovingLast(m_channels, index,
                                      [](PAnimationChannel*& to, PAnimationChannel*& from) { to = from; });
    if (result == ZE_RESULT_NO_ERROR) {
        // The last channel now has a new index, so the source indices in the block no longer
        // match. The block itself is not deleted here.
        m_binding = nullptr;
    }
    return result;
}

PResult PAnimationClip::removeAnimationConstantChannel(std::uint32_t index) {
    // The names move with their channels, so nothing is allocated past the array.
    PResult result = removeMovingLast(m_constantChannels, index,
                                      [](PAnimationConstantChannel& to, PAnimationConstantChannel& from) {
                                          // Taking the text out of the source first leaves the
                                          // assignment no name to duplicate, and leaves the old
                                          // element no pointer to text that now belongs to the new
                                          // one.
                                          char* name = from.m_name.m_buffer;
                                          from.m_name.m_buffer = nullptr;
                                          PString::release(to.m_name.m_buffer);
                                          to = from;
                                          // Frees whatever name the assignment left behind before
                                          // the pointer is overwritten with the moved text.
                                          PString::release(to.m_name.m_buffer);
                                          to.m_name.m_buffer = name;
                                      });
    if (result == ZE_RESULT_NO_ERROR) {
        // Maps of constant channels are matched by position, so moving the last channel into the
        // gap would pair it with the wrong slot.
        m_binding = nullptr;
    }
    return result;
}

PResult PAnimationClip::getTimeRange(float& start, float& end) const {
    bool any = false;
    for (const PAnimationChannel* channel : m_channels) {
        const PAnimationChannelTimes* times = channel != nullptr ? channel->m_times : nullptr;
        // One channel without keys fails the whole query, even when others have a range. Use start
        // and end only when the result is ZE_RESULT_NO_ERROR.
        if (times == nullptr || times->m_timeKeys.count() == 0) {
            return ZE_RESULT_INSUFFICIENT_INFORMATION;
        }
        // The first and the last key are enough because the times are ascending.
        float first = times->m_timeKeys[0];
        float last = times->m_timeKeys[times->m_timeKeys.count() - 1];
        if (!any) {
            start = first;
            end = last;
            any = true;
        } else {
            start = first < start ? first : start;
            end = last > end ? last : end;
        }
    }
    // The default range, 1 to -1, is empty and is passed over; equal ends count as a range.
    // Channels spanning 0 to 2 and 0.5 to 3 with a constant range of -1 to 1 give -1 to 3.
    if (m_constantChannelEndTime >= m_constantChannelStartTime) {
        if (any) {
            start = m_constantChannelStartTime < start ? m_constantChannelStartTime : start;
            end = m_constantChannelEndTime > end ? m_constantChannelEndTime : end;
        } else {
            start = m_constantChannelStartTime;
            end = m_constantChannelEndTime;
        }
        return ZE_RESULT_NO_ERROR;
    }
    if (!any) {
        if (!warnedNoAnimationData) {
            warnedNoAnimationData = true;
            logPrintf(1, "There was no animation data");
        }
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    return ZE_RESULT_NO_ERROR;
}

std::uint32_t PAnimationClip::getBucketCount() const {
    // One bit per possible bucket. Key type index 9 with interpolation 1 is bucket 37, which is
    // bit 5 of word 1.
    std::uint32_t seen[kMaxKeyDataTypes * 4 / 32] = {};
    std::uint32_t count = 0;
    for (const PAnimationChannel* channel : m_channels) {
        // A missing channel of damaged data counts in bucket 0, as compile files it.
        std::uint32_t bucket = channel != nullptr ? bucketOf(*channel) : 0;
        std::uint32_t bit = 1u << (bucket % 32);
        if ((seen[bucket / 32] & bit) == 0) {
            seen[bucket / 32] |= bit;
            ++count;
        }
    }
    return count;
}

PResult PAnimationClip::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    forEachLiveObject<PAnimationClip>(list, [&result](PAnimationClip& clip) {
        // The callback cannot end the walk, so after the first failure the remaining clips are
        // passed over and keep their bindings unrefreshed. A clip without a binding is no failure.
        if (result != ZE_RESULT_NO_ERROR || clip.m_binding == nullptr) {
            return;
        }
        if (!clip.m_binding->checkAgainst(clip)) {
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
            return;
        }
        clip.m_binding->refresh(clip);
    });
    return result;
}

ZIZUZ_DEFINE_CLASS(PAnimationClip, PAnimation::PClassDescriptorFixedUp, PBase, "PAnimationClip")
void PAnimationClip::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationClip, m_channels, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClip, m_constantChannels, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClip, m_constantChannelStartTime, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClip, m_constantChannelEndTime, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClip, m_binding, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClip, m_name, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClip, m_events, 0);
    // Bound to the wrapper that drops the result, so a script does not learn that a name could not
    // be copied.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setName", &PAnimationClip::setNameFromScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getName", &PAnimationClip::getName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "purgeBinding", &PAnimationClip::purgeBinding);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationChannelCount", &PAnimationClip::getAnimationChannelCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationConstantChannelCount",
                        &PAnimationClip::getAnimationConstantChannelCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getDuration", &PAnimationClip::getDuration);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getEventList", &PAnimationClip::getEventList);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationChannel", &PAnimationClip::getAnimationChannel);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationConstantChannel", &PAnimationClip::getAnimationConstantChannel);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeAnimationChannel", &PAnimationClip::removeAnimationChannel);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeAnimationConstantChannel",
                        &PAnimationClip::removeAnimationConstantChannel);
}

// Only the four header counts are registered as members. The parts behind the header reach the
// reflection through visitBindingPayload, which depends on those counts.
ZIZUZ_DEFINE_CLASS(PAnimationClipBinding, PClassDescriptorHeader, PBase, "PAnimationClipBinding", &visitBindingPayload)
void PAnimationClipBinding::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationClipBinding, m_bindingSize, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClipBinding, m_channelCount, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClipBinding, m_constantChannelCount, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClipBinding, m_interpCountLength, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationClipBinding::PAnimationClipBindingChannelMap, PClassDescriptorConcrete, PBase,
                   "PAnimationClipBinding::PAnimationClipBindingChannelMap")
void PAnimationClipBinding::PAnimationClipBindingChannelMap::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationClipBindingChannelMap, m_destSlotArrayIndex, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClipBindingChannelMap, m_interp, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationClipBinding::PAnimationClipBindingDataBlockCache, PClassDescriptorConcrete, PBase,
                   "PAnimationClipBinding::PAnimationClipBindingDataBlockCache")
void PAnimationClipBinding::PAnimationClipBindingDataBlockCache::describeClass(PClassDescriptor* descriptor) {
    // The two key addresses are left out of the registration; refresh derives them from the
    // channel named by m_sourceChannelIndex.
    ZIZUZ_DATA_MEMBER(PAnimationClipBindingDataBlockCache, m_sourceChannelIndex, 0);
    ZIZUZ_DATA_MEMBER(PAnimationClipBindingDataBlockCache, m_valueWidthAndKeyCount, 0);
}

}  // namespace PAnimation
}  // namespace Zizuz
