// Dense numbers for the characters of the AT bar's icons, found by a hash of
// the character's address: a pass over the strip looks a character up at
// once instead of scanning the strip again for each icon. A pass starts with
// clear(), which costs nothing; the numbers run from 0 in the order the
// characters were first asked for.
#pragma once

#include <cstdint>
#include <cstring>

class BattleCharWork;

class AtActorSlots {
public:
    // One more than the strip holds icons: the pending icon's character.
    static constexpr std::uint32_t kCapacity = 257;
    static constexpr std::uint32_t kFull = kCapacity;

    void clear() {
        if (++m_generation == 0) {
            std::memset(m_buckets, 0, sizeof m_buckets);
            m_generation = 1;
        }
        m_count = 0;
    }

    // The character's number (null is a character like any other); made
    // when new, which `made` tells; kFull when every number is taken.
    std::uint32_t slotOf(const BattleCharWork* character, bool& made) {
        made = false;
        const auto address = reinterpret_cast<std::uintptr_t>(character);
        std::uint32_t at = static_cast<std::uint32_t>((address >> 4) ^ (address >> 12)) & (kBuckets - 1);
        while (m_buckets[at].generation == m_generation) {
            if (m_buckets[at].character == character) {
                return m_buckets[at].slot;
            }
            at = (at + 1) & (kBuckets - 1);
        }
        if (m_count == kCapacity) {
            return kFull;
        }
        m_buckets[at] = {character, m_generation, m_count};
        made = true;
        return m_count++;
    }

    std::uint32_t count() const { return m_count; }

private:
    // At most a quarter full: probes stay short.
    static constexpr std::uint32_t kBuckets = 1024;
    struct Bucket {
        const BattleCharWork* character;
        std::uint32_t generation;
        std::uint32_t slot;
    };
    Bucket m_buckets[kBuckets] = {};
    std::uint32_t m_generation = 0;
    std::uint32_t m_count = 0;
};
