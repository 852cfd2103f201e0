// Whether the mode is on and where the player stands by the current map's
// name, and the small queries of the run.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// A null name matches no prefix, so callers may pass one on.
bool beginsWith(const char* name, const char* prefix) {
    return name != nullptr && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The range 29296 to 29327 holds 32 flags, one for each bit of runFlagBits.
constexpr std::uint32_t kFirstRunFlag = 29296;
constexpr std::uint32_t kLastRunFlag = 29327;
constexpr std::uint32_t kProgressFlag = 29432;

}  // namespace

// Without a run or app this still returns a string and not null, which matters because several
// queries pass the result straight to strcmp.
const char* Infinity::mapName() const {
    return m_run != nullptr && m_run->app != nullptr ? m_run->app->getCurrentMapName() : "";
}

// Reads as not set when there is no run or app, so a true result also proves that m_run is not
// null.
bool Infinity::flag(std::uint32_t n) const {
    return m_run != nullptr && m_run->app != nullptr && m_run->app->checkFlag(static_cast<std::uint16_t>(n));
}

bool Infinity::isActive() const { return flag(kModeFlag); }
bool Infinity::isInInfinityMap() const { return isActive() && beginsWith(mapName(), "i"); }
// Needs the mode flag as well as the name; isOnFloorMap and isInFixedFloorMap below go by the name
// alone.
bool Infinity::isInRunMap() const { return isActive() && (beginsWith(mapName(), "i") || beginsWith(mapName(), "d81")); }
// A null name asks about the current map.
bool Infinity::isFloorMapName(const char* name) const { return beginsWith(name != nullptr ? name : mapName(), "i"); }
bool Infinity::isOnFloorMap() const { return beginsWith(mapName(), "i"); }
bool Infinity::isInFixedFloorMap() const { return beginsWith(mapName(), "d81"); }
bool Infinity::isEntranceMapName(const char* name) const {
    return beginsWith(name != nullptr ? name : mapName(), "d800");
}
bool Infinity::isInEntranceMap() const { return beginsWith(mapName(), "d800"); }
bool Infinity::isInDungeonArea() const {
    const char* name = mapName();
    // The prefix d8 takes in the d81 and d800 maps too.
    return beginsWith(name, "i") || beginsWith(name, "d8") || std::strcmp(name, "be0000") == 0;
}
bool Infinity::isInDungeonAreaOutsideEntrance() const { return isInDungeonArea() && !beginsWith(mapName(), "d800"); }
// An exact match, unlike the prefix tests: d8001 is the hub and also counts as an entrance map.
bool Infinity::isInHubMap() const { return std::strcmp(mapName(), "d8001") == 0; }
bool Infinity::isInOuterMap() const { return std::strcmp(mapName(), "be0000") == 0; }
bool Infinity::isSpecialMap() const { return isInHubMap() || isInOuterMap(); }

std::int32_t Infinity::getAllowedChanges() const {
    constexpr std::uint32_t kChangesBarred = 0x10;
    constexpr std::uint32_t kChangesWork = 122;
    // Mask 0x10 is bit 4, which runFlag answers for as flag 29300.
    if (m_run == nullptr || m_run->app == nullptr || (m_run->runFlagBits & kChangesBarred) != 0) {
        return 0;
    }
    return m_run->app->getWork(kChangesWork);
}

bool Infinity::startFlag(std::uint32_t index) const {
    return m_run != nullptr && index < 8 && m_run->startFlagSnapshot[index] != 0;
}

bool Infinity::runFlag(std::uint32_t n) const {
    // The range is checked before the subtraction, which would wrap for a smaller n, and keeps the
    // shift within 0 to 31.
    return m_run != nullptr && n >= kFirstRunFlag && n <= kLastRunFlag &&
           (m_run->runFlagBits >> (n - kFirstRunFlag) & 1u) != 0;
}

// A negative layer asks about the current one. The answer is whether the seed in slot 4 of the
// layer's ten is nonzero.
bool Infinity::isFloorFourGenerated(std::int32_t layer) const {
    if (m_run == nullptr || m_run->maker.runRecord == nullptr) {
        return false;
    }
    if (layer < 0) {
        // The current layer's record names the layer; without a current
        // layer there is none to ask about.
        if (m_run->layer < 0 || m_run->layer >= static_cast<std::int32_t>(kLayerCount)) {
            return false;
        }
        layer = m_run->maker.layers[m_run->layer].layerIndex;
    }
    if (layer < 0 || layer >= static_cast<std::int32_t>(kLayerCount)) {
        return false;
    }
    return m_run->maker.runRecord->floorSeed[layer * 10 + 4] != 0;
}

bool Infinity::isCellVisited(std::uint32_t row, std::uint32_t column) const {
    // Also guards the pointer: the mode flag cannot read as set without a run, so m_run is used
    // freely below.
    if (!isInInfinityMap()) {
        return false;
    }
    const std::int32_t layer = m_run->layer;
    const std::int32_t floor = m_run->floor;
    if (layer < 0 || layer >= static_cast<std::int32_t>(kLayerCount) || floor < 0 || floor > 9) {
        return false;
    }
    const MazeFloor& grid = m_run->maker.layers[layer].floors[floor];
    // Cells are numbered column by column: with 8 stored rows, row 3 of column 2 is bit 19, found
    // in byte 2 at bit 3.
    const std::uint32_t bit = row + column * grid.storedRows;
    if (bit >= 8 * InfinityRun::kVisitedBytes) {
        return false;
    }
    return (m_run->visitedCells[layer * 10 + floor][bit >> 3] >> (bit & 7) & 1u) != 0;
}

std::int32_t Infinity::getDisplayLayer() const {
    if (m_run == nullptr) {
        return -1;
    }
    // At the landing of a layer's first half the layer before is shown: layer 3 gives 2 and layer
    // 0 gives -1.
    const bool firstHalfLanding = m_run->atLanding != 0 && m_run->layer >= 0 && m_run->half == 0;
    return firstHalfLanding ? m_run->layer - 1 : m_run->layer;
}

std::uint32_t Infinity::getLayerHalfBit() const {
    if (m_run == nullptr) {
        return 1u << 4;
    }
    const std::uint32_t half = m_run->half & 1u;
    const std::int32_t layer = m_run->layer;
    // Two bits a layer from bit 4 up: layer 3 in its second half gives bit 11. Layers outside 1 to
    // 7 share bits 4 and 5 with layer 0.
    return layer >= 1 && layer <= 7 ? 1u << (4 + 2 * layer + half) : 1u << (4 + half);
}

std::int32_t Infinity::getProgressLevel() const {
    // Searches from the top, so the highest flag set decides even if lower ones are not set.
    for (std::int32_t level = 7; level >= 1; --level) {
        if (flag(kProgressFlag + static_cast<std::uint32_t>(level) - 1)) {
            return level;
        }
    }
    return 0;
}

std::int32_t Infinity::getItemRank() const {
    if (m_run == nullptr || m_run->table == nullptr) {
        return 0;
    }
    // Levels use every second bit, so level 3 tests bit 6. The first used row with that bit gives
    // the rank, which makes the table's order matter.
    const std::uint32_t bit = 1u << (2 * getProgressLevel());
    for (const InfinityItemRankData& row : m_run->table->itemRanks) {
        if (row.used && (row.rankMask & bit) != 0) {
            return row.value;
        }
    }
    return 0;
}

std::int32_t Infinity::getRaidLevelWork() const {
    // Option bit 4 makes the level read as 0 whatever the work holds.
    if (m_run == nullptr || (m_run->maker.runOptions & 4u) != 0 || m_run->app == nullptr) {
        return 0;
    }
    return m_run->app->getWork(122);
}
