// The Infinity mode's state as the application sees it: whether a map is an
// Infinity floor, the floor's name, the ids it lists for the team screens
// and its block of the save image, kept as bytes until the mode's screens
// give them their meaning.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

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

private:
    std::uint8_t m_block[kSaveBlockSize];
    char m_floorName[kFloorNameSize];
    std::uint16_t m_teamIds[kTeamIdCapacity];
    std::uint32_t m_teamIdCount = 0;
};
