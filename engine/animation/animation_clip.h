// Animation clips: animated and constant channels with their events, and the
// binding block that a set's compile builds to map the channels onto slots.
#pragma once

#include <cstdint>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

namespace PAnimation {

class PAnimationClip;

// One block: this header, then the bucket counts (rounded up to 4 entries),
// one channel map per animated and per constant channel, and from the next
// 8-byte boundary one data-block entry per animated channel.
class PAnimationClipBinding : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    class PAnimationClipBindingChannelMap : public PBase {
        ZIZUZ_REFLECTED_CLASS();

        // Slot of the set, -1 for none.
        std::int16_t m_destSlotArrayIndex = -1;
        std::uint16_t m_interp = 0;
    };

    class PAnimationClipBindingDataBlockCache : public PBase {
        ZIZUZ_REFLECTED_CLASS();

        // Taken from the channel, never from a file.
        const float* m_keyTimes = nullptr;
        const float* m_keyValues = nullptr;
        // Value width in the top 8 bits, key count in the low 24.
        std::uint32_t m_valueWidthAndKeyCount = 0;
        std::uint16_t m_sourceChannelIndex = 0;

        std::uint32_t keyCount() const { return m_valueWidthAndKeyCount & 0xFFFFFF; }
        std::uint32_t valueWidth() const { return m_valueWidthAndKeyCount >> 24; }
    };

    // Byte offsets of the parts for C animated channels, K constant ones and
    // B buckets, and the extra bytes behind the header that the block needs.
    struct Layout {
        std::uint32_t m_bucketEntries;
        std::uint32_t m_channelMapOffset;
        std::uint32_t m_dataBlockOffset;
        // P: up to the end of the channel maps.
        std::uint32_t m_mapsEnd;
        std::uint32_t m_extraBytes;
        std::uint32_t m_bindingSize;
    };
    static Layout layoutFor(std::uint32_t channels, std::uint32_t constantChannels, std::uint32_t buckets);

    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(this); }
    std::uint16_t* bucketCounts() { return reinterpret_cast<std::uint16_t*>(bytes() + 8); }
    const std::uint16_t* bucketCounts() const { return reinterpret_cast<const std::uint16_t*>(bytes() + 8); }
    PAnimationClipBindingChannelMap* channelMaps();
    const PAnimationClipBindingChannelMap* channelMaps() const;
    PAnimationClipBindingDataBlockCache* dataBlocks();
    const PAnimationClipBindingDataBlockCache* dataBlocks() const;

    // Re-derives the size and the key addresses from the clip after a load.
    void refresh(const PAnimationClip& clip);
    // What a loaded block says agrees with its clip (the loader has checked
    // that the payload lies in its storage): counts, bucket counts and every
    // source channel with its keys. False with a log line otherwise.
    bool checkAgainst(const PAnimationClip& clip) const;

    std::uint16_t m_bindingSize = 0;
    std::uint16_t m_channelCount = 0;
    std::uint16_t m_constantChannelCount = 0;
    std::uint16_t m_interpCountLength = 0;
};
static_assert(sizeof(PAnimationClipBinding) == 8, "an 8-byte header");

using PAnimationClipBindingChannelMap = PAnimationClipBinding::PAnimationClipBindingChannelMap;
using PAnimationClipBindingDataBlockCache = PAnimationClipBinding::PAnimationClipBindingDataBlockCache;
static_assert(sizeof(PAnimationClipBindingChannelMap) == 4, "4-byte channel maps");
static_assert(sizeof(PAnimationClipBindingDataBlockCache) == 24, "24-byte data-block entries");

class PAnimationClip : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationClip() = default;
    ~PAnimationClip();
    PAnimationClip(const PAnimationClip&) = delete;
    PAnimationClip& operator=(const PAnimationClip&) = delete;

    // 13 when the copy cannot be made; the name is unchanged then.
    PResult setName(const char* name) { return PString::assign(m_name.m_buffer, name); }
    void setNameFromScript(const char* name) { setName(name); }
    const PString& getName() const { return m_name; }
    // Deletes the binding from the cluster when both are given; the clip
    // forgets it in every case.
    void purgeBinding(PCluster* cluster);
    std::uint32_t getAnimationChannelCount() const { return m_channels.count(); }
    std::uint32_t getAnimationConstantChannelCount() const { return m_constantChannels.count(); }
    // End minus start of the time range, 0 without a range.
    float getDuration() const;
    PAnimationEventList& getEventList() { return m_events; }
    // Null at or past the count.
    const PAnimationChannel* getAnimationChannel(std::uint32_t index) const;
    const PAnimationConstantChannel* getAnimationConstantChannel(std::uint32_t index) const;
    // The last channel takes the removed one's place. 3 out of range, 13 when
    // the smaller array cannot be had (nothing changed then); the binding is
    // forgotten on success.
    PResult removeAnimationChannel(std::uint32_t index);
    PResult removeAnimationConstantChannel(std::uint32_t index);

    // The span of the key times and of a non-empty constant range. 7 for a
    // channel without times or keys, and for a clip without either range
    // (logged once per process).
    PResult getTimeRange(float& start, float& end) const;
    // Distinct (key type index x 4 + interpolation) values of the animated channels.
    std::uint32_t getBucketCount() const;
    // After a load: each binding checked against its clip (6 for one that
    // does not fit) and refreshed.
    static PResult fixupLoaded(PInstanceList* list);

    PAnimationClipBinding* m_binding = nullptr;
    PArray<PAnimationChannel*> m_channels;
    PArray<PAnimationConstantChannel, 8> m_constantChannels;
    PAnimationEventList m_events;
    float m_constantChannelStartTime = 1.0f;
    float m_constantChannelEndTime = -1.0f;
    PString m_name;
};

// The bucket of a channel; interpolation values outside 0..3 of damaged data
// are folded into the four of the key type.
inline std::uint32_t bucketOf(const PAnimationChannelBase& channel) {
    return keyIndexOf(channel.m_keyType) * 4 + (static_cast<std::uint32_t>(channel.m_interp) & 3);
}

}  // namespace PAnimation
}  // namespace Zizuz
