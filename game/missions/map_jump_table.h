// The fast-travel tables: "t_jump" with the destinations, their groups and
// the region records, and "t_naviicon" with the pins laid over the region
// pictures. Both are read once when the field scene starts; the row texts
// point into the file image the table keeps.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

struct MapJumpData {
    std::uint16_t id = 0;
    std::uint16_t region = 0;
    std::uint16_t mapImage = 0;
    std::uint16_t group = 0;
    std::uint8_t isGroupHeader = 0;
    std::uint8_t noAutoUnlock = 0;
    const char* name = "";
    const char* map = "";
    const char* entry = "";
    std::uint16_t episode = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;
    std::uint16_t mapX = 0;
    std::uint16_t mapY = 0;
    std::uint16_t picture = 0;
    std::uint16_t order = 0;
};

struct MapJumpRegionData {
    std::uint16_t id = 0;
    float viewX = 0.0f;
    float viewZ = 0.0f;
    std::uint8_t detailMap = 0;
    std::uint16_t group = 0;
    std::uint16_t order = 0;
};

class MapJumpTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // x of a destination that arrives at its map's entry point.
    static constexpr float kEntryArrival = 99999.0f;
    // viewX / viewZ of a region without a place on the overview map.
    static constexpr float kNoViewPosition = 9999.0f;
    // mapX / mapY of a destination without a point on the region picture.
    static constexpr std::uint16_t kNoMapPoint = 9999;
    // Preview pictures from this number on do not exist.
    static constexpr std::uint16_t kNoPicture = 1000;
    // The header of a group of this episode is itself a destination.
    static constexpr std::uint16_t kSelfDestinationEpisode = 99;

    // Never fails: a missing or damaged file leaves fewer rows.
    MapJumpTable();

    const MapJumpData* findDestination(std::uint16_t id) const;
    const MapJumpData* findGroupHeader(std::uint16_t group) const;
    const MapJumpRegionData* findRegion(std::uint16_t id) const;
    const MapJumpRegionData* findRegionByGroup(std::uint16_t group) const;
    std::uint16_t getEpisodeOfDestination(std::uint16_t id) const;
    std::uint16_t getEpisodeOfGroup(std::uint16_t group) const;
    // Empties the list, then every row of the episode in table order
    // (headers and id-0 rows too).
    void collectEpisode(std::uint16_t episode, Zizuz::PArray<const MapJumpData*>& list) const;
    bool hasOverviewPosition(std::uint16_t region) const;

    // File order.
    Zizuz::PArray<MapJumpData> destinations;
    Zizuz::PArray<MapJumpRegionData> regions;
};

struct NaviIconTableData {
    std::uint16_t kind = 0;
    std::uint16_t destination = 0;
    std::uint16_t needFlag = 0;
    std::uint16_t clearFlag = 0;
    std::uint16_t needFlag2 = 0;
    std::uint16_t hideFlag = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t stateFlagA = 0;
    std::uint16_t stateFlagB = 0;
    std::uint16_t options = 0;
};

class NaviIconTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    NaviIconTable();

    // One entry per row of the file; rows of another kind stay all zero.
    Zizuz::PArray<NaviIconTableData> icons;
};
