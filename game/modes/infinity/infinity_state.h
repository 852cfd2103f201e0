// The Infinity mode's state as the application sees it: whether a map is an
// Infinity floor, the floor's name, the ids it lists for the team screens
// and its block of the save image, kept as bytes until the mode's screens
// give them their meaning.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/modes/infinity/rand_mgr.h"

class InfinityState : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kSaveBlockSize = 16168;
    static constexpr std::uint32_t kFloorNameSize = 64;
    static constexpr std::uint32_t kTeamIdCapacity = 64;

    InfinityState() { reset(); }
    void reset();

    // Mode on (scenario flag 29,256, as the caller reads it) and a map whose
    // name begins with 'i'.
    static bool isInInfinityMap(bool modeActive, const char* mapName);
    const char* getFloorName() const { return m_floorName; }
    void setFloorName(const char* name);

    void writeSaveBlock(std::uint8_t* out) const;
    void readSaveBlock(const std::uint8_t* in);

    // The ids listed for the team screens.
    std::uint32_t getTeamIdCount() const { return m_teamIdCount; }
    std::uint16_t getTeamId(std::uint32_t n) const { return n < m_teamIdCount ? m_teamIds[n] : 0xFFFF; }
    void setTeamIds(const std::uint16_t* ids, std::uint32_t count);

    // The Infinity table's values by index (0 beyond it).
    static constexpr std::uint32_t kTableValueCount = 256;
    float getTableValue(std::uint32_t index) const { return index < kTableValueCount ? m_tableValues[index] : 0.0f; }
    void setTableValue(std::uint32_t index, float value);
    // Reward item triples 0-63: whether the entry exists, and items A, B, C.
    static constexpr std::uint32_t kItemTripleCount = 64;
    bool getItemTriple(std::uint32_t entry, std::uint16_t items[3]) const;
    void setItemTriple(std::uint32_t entry, std::uint16_t a, std::uint16_t b, std::uint16_t c);
    void resetScrambleRaid() { m_scrambleRaid = 0; }
    std::uint8_t getScrambleRaid() const { return m_scrambleRaid; }
    void setScrambleRaid(std::uint8_t value) { m_scrambleRaid = value; }

    // The run's 48 random streams, by group: 0-21 the lotteries, rewards and
    // boxes, 22 the monster houses, 23-30 the hills, 31-47 the scramble raid.
    static constexpr std::uint32_t kStreamCount = 48;
    RandMgr& getStream(std::uint32_t n) { return m_streams[n < kStreamCount ? n : 0]; }
    bool hasUnseededStream() const;
    // Reseeds the streams of a reset kind (0 all, 1 the lotteries, 2 the
    // hills, 3 the scramble raid, any other the monster houses), each from
    // the play-time seed and a fresh random number, and logs the kind.
    void resetStreams(std::int32_t kind, double playTimeSeconds);
    // The seed made of the play time's hours, minutes and seconds (999:59:59
    // at most) and its ten-thousandths.
    static std::uint32_t makeTimeSeed(double playTimeSeconds);

    // The map description the maze writer made for the current floor, as
    // the map loader reads it in place of a file (not owned; null none).
    void setGeneratedDescription(const char* text, std::uint32_t length) {
        m_generatedText = text;
        m_generatedLength = text != nullptr ? length : 0;
    }
    const char* getGeneratedDescription() const { return m_generatedText; }
    std::uint32_t getGeneratedDescriptionLength() const { return m_generatedLength; }

private:
    const char* m_generatedText = nullptr;
    std::uint32_t m_generatedLength = 0;
    std::uint8_t m_block[kSaveBlockSize];
    char m_floorName[kFloorNameSize];
    std::uint16_t m_teamIds[kTeamIdCapacity];
    std::uint32_t m_teamIdCount = 0;
    float m_tableValues[kTableValueCount] = {};
    std::uint16_t m_itemTriples[kItemTripleCount][3] = {};
    bool m_itemTripleSet[kItemTripleCount] = {};
    std::uint8_t m_scrambleRaid = 0;
    RandMgr m_streams[kStreamCount];
};
