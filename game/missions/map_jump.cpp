/*
 * Keeps three separate facts about a destination: an unlock flag held by the app, an offer in
 * offered and a bar bit in bans. init() builds the table that the group, region and map-name calls
 * search; before it, and after release(), those calls change nothing or report nothing found.
 * Unlocking has to come before offering, because addId() passes over a destination whose flag is
 * clear. Bars are only recorded here: neither addId() nor jumpNow() reads them.
 */
#include "game/missions/map_jump.h"

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/map_jump_table.h"
#include "game/title/quest_mgr.h"

namespace {

constexpr std::uint16_t kNoAutoUnlockFlag = 826;
constexpr std::uint16_t kHereMarkerGroup = 9999;
constexpr std::uint32_t kHereMarkerWork = 63;
// Episodes below this number are quests as well.
constexpr std::uint16_t kFirstNonQuestEpisode = 32;

MapJumpMaker s_mapJumpMaker = nullptr;

}  // namespace

void setMapJumpMaker(MapJumpMaker maker) { s_mapJumpMaker = maker; }

// The maker has to be installed before this call; an object that is already built stays what it
// is. The caller owns the plain object made here.
MapJump* makeMapJump(KX3App* app) { return s_mapJumpMaker != nullptr ? s_mapJumpMaker(app) : new MapJump(app); }

MapJump::MapJump(KX3App* app) : m_app(app) {}

MapJump::~MapJump() {
    delete m_table;
    delete m_naviIconTable;
}

FieldScene* MapJump::getField() const { return m_app != nullptr ? m_app->getFieldMap() : nullptr; }

// Without an app each flag reads as clear, so nothing can be offered. The cut to 16 bits loses
// nothing for the ranges of this class: the last unlock flag is 8960 + 749 = 9709, just below the
// first new-mark flag, and the last new-mark flag is 10459.
bool MapJump::flag(std::uint32_t number) const {
    return m_app != nullptr && m_app->checkFlag(static_cast<std::uint16_t>(number));
}

void MapJump::setFlag(std::uint32_t number, bool on) {
    if (m_app == nullptr) {
        return;
    }
    if (on) {
        m_app->setFlag(static_cast<std::uint16_t>(number));
    } else {
        m_app->resetFlag(static_cast<std::uint16_t>(number));
    }
}

// Can run again on a live object: the old tables are deleted first, and on a first run the
// pointers are null, which delete accepts.
void MapJump::init() {
    delete m_table;
    delete m_naviIconTable;
    m_table = new MapJumpTable();
    m_naviIconTable = new NaviIconTable();
    chosenDestination = 0;
    region = 0;
    chosenEpisode = 0;
    group = 0;
    secondListOpen = 0;
    overviewOpen = 0;
    confirmOpen = 0;
    hereMarker = {};
    regionMarkers.reset();
    for (std::uint16_t& entry : offered) {
        entry = 0;
    }
    clearNaviIcons();
    clearBans();
}

// The pointers are nulled as well as deleted, because the destructor deletes them again and the
// other methods take null to mean that there is no table. An override of closeMenus() therefore
// runs with both tables gone.
void MapJump::release() {
    delete m_table;
    m_table = nullptr;
    delete m_naviIconTable;
    m_naviIconTable = nullptr;
    closeMenus();
}

void MapJump::open(bool, bool, std::uint8_t) {}

int MapJump::close() {
    state = 0;
    return 0;
}

void MapJump::addId(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::addId invalid id\n");
        return;
    }
    // A refused id keeps whatever entry it had. The id itself is stored and 0 means not offered,
    // so isOffered(0) stays false even after addId(0).
    if (flag(kUnlockFlagFirst + id) && m_table != nullptr && m_table->findDestination(id) != nullptr) {
        offered[id] = id;
    }
}

void MapJump::subId(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::subId invalid id\n");
        return;
    }
    if (m_table != nullptr && m_table->findDestination(id) != nullptr) {
        offered[id] = 0;
    }
}

void MapJump::setBan(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::setBan invalid id\n");
        return;
    }
    // One bit per id, eight to a byte: id 749 lands in byte 93, bit 5, so 94 bytes cover the 750
    // ids. Unlike an offer, a bar needs neither a table row nor an unlock flag.
    bans[id / 8] = static_cast<std::uint8_t>(bans[id / 8] | (1u << (id % 8)));
}

void MapJump::resetBan(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::resetBan invalid id\n");
        return;
    }
    bans[id / 8] = static_cast<std::uint8_t>(bans[id / 8] & ~(1u << (id % 8)));
}

bool MapJump::isBan(std::uint16_t id) const {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::isBan invalid id\n");
        return false;
    }
    return (bans[id / 8] & (1u << (id % 8))) != 0;
}

// Shared walk behind the eight group and region calls. It hands over ids, not rows, so each id
// still passes the checks of the single-destination call: addGroup() leaves out locked members,
// for example.
template <typename Each>
void MapJump::forRowsOf(std::uint16_t key, bool byGroup, Each each) const {
    if (key == 0 || m_table == nullptr) {
        return;
    }
    for (const MapJumpData& d : m_table->destinations) {
        if (d.id != 0 && (byGroup ? d.group : d.region) == key) {
            each(d.id);
        }
    }
}

void MapJump::addGroup(std::uint16_t key) {
    forRowsOf(key, true, [this](std::uint16_t id) { addId(id); });
}
void MapJump::addRegion(std::uint16_t key) {
    forRowsOf(key, false, [this](std::uint16_t id) { addId(id); });
}
void MapJump::subGroup(std::uint16_t key) {
    forRowsOf(key, true, [this](std::uint16_t id) { subId(id); });
}
void MapJump::subRegion(std::uint16_t key) {
    forRowsOf(key, false, [this](std::uint16_t id) { subId(id); });
}
void MapJump::setBanGroup(std::uint16_t key) {
    forRowsOf(key, true, [this](std::uint16_t id) { setBan(id); });
}
void MapJump::setBanRegion(std::uint16_t key) {
    forRowsOf(key, false, [this](std::uint16_t id) { setBan(id); });
}
void MapJump::resetBanGroup(std::uint16_t key) {
    forRowsOf(key, true, [this](std::uint16_t id) { resetBan(id); });
}
void MapJump::resetBanRegion(std::uint16_t key) {
    forRowsOf(key, false, [this](std::uint16_t id) { resetBan(id); });
}

void MapJump::clearBans() {
    for (std::uint8_t& byte : bans) {
        byte = 0;
    }
}

// Bars and unlock flags stay, so a destination barred earlier is still barred when it is offered
// again.
void MapJump::clearIds() {
    region = 0;
    group = 0;
    for (std::uint16_t& entry : offered) {
        entry = 0;
    }
}

void MapJump::setGroupFromCurrentMap() {
    if (m_table == nullptr || m_app == nullptr) {
        return;
    }
    const char* current = m_app->getCurrentMapName();
    for (const MapJumpData& d : m_table->destinations) {
        // The first matching row decides alone: if its id is 750 or more, the search ends without
        // a change. With no match the previous group and region stay.
        if (wildcardMatch(d.map, current)) {
            if (d.id < kDestinationCount) {
                group = d.group;
                region = shownImage = d.region;
            }
            return;
        }
    }
}

void MapJump::setHereMarker(std::uint16_t kind, std::uint16_t markerGroup, std::uint16_t markerRegion,
                            std::uint16_t x, std::uint16_t y) {
    // Without an app the marker keeps 9999 as its group.
    if (markerGroup == kHereMarkerGroup && m_app != nullptr) {
        markerGroup = static_cast<std::uint16_t>(m_app->getWork(kHereMarkerWork));
    }
    hereMarker = {kind, markerGroup, markerRegion, x, y};
}

void MapJump::unlockMap(const char* map, bool force) {
    if (map == nullptr || m_table == nullptr) {
        return;
    }
    // Flag 826 stops the automatic unlock; a forced one (the endless
    // dungeon's landings) goes through it and through noAutoUnlock.
    const bool automaticOff = flag(kNoAutoUnlockFlag);
    // Unlocks each matching row, not just the first, as several destinations can share a map. With
    // flag 826 clear and force false, rows that set noAutoUnlock are still passed over.
    for (const MapJumpData& d : m_table->destinations) {
        if (d.id != 0 && d.id < kDestinationCount && wildcardMatch(d.map, map) &&
            (force || (!automaticOff && d.noAutoUnlock == 0))) {
            setFlag(kUnlockFlagFirst + d.id, true);
        }
    }
}

bool MapJump::isMapUnlocked(const char* map) const {
    if (map == nullptr || m_table == nullptr) {
        return false;
    }
    // The first matching row with an id below 750 gives the answer; later rows of the same map are
    // not looked at.
    for (const MapJumpData& d : m_table->destinations) {
        if (d.id < kDestinationCount && wildcardMatch(d.map, map)) {
            return flag(kUnlockFlagFirst + d.id);
        }
    }
    return false;
}

void MapJump::clearNewMarksOfMap(const char* map) {
    if (map == nullptr || m_table == nullptr) {
        return;
    }
    for (const MapJumpData& d : m_table->destinations) {
        if (d.id < kDestinationCount && wildcardMatch(d.map, map)) {
            setFlag(kNewMarkFlagFirst + d.id, false);
        }
    }
}

// The quest state is set inside the row loop, so an episode without a usable row leaves it alone.
// Episode 31 becomes known as a quest, while 32 only gets its unlock flags. Turning an episode off
// clears the flags but does not touch the quest state.
void MapJump::setEpisodeUnlocked(std::uint16_t episode, bool on) {
    if (episode == 0 || m_table == nullptr) {
        return;
    }
    Zizuz::PArray<const MapJumpData*> rows;
    m_table->collectEpisode(episode, rows);
    for (const MapJumpData* d : rows) {
        if (d->id >= kDestinationCount) {
            continue;
        }
        if (on) {
            if (episode < kFirstNonQuestEpisode && m_app != nullptr) {
                m_app->getQuestManager().setState(episode, QuestMgr::kKnown);
            }
            setFlag(kUnlockFlagFirst + d->id, true);
        } else {
            frameworkLog(3, "unused! mapjump_reset_regist_episode\n");
            setFlag(kUnlockFlagFirst + d->id, false);
        }
    }
}

// Offers and bars play no part, so the count can differ from the number of destinations offered.
std::uint32_t MapJump::countUnlockedInRegion(std::uint16_t key) const {
    std::uint32_t n = 0;
    if (m_table == nullptr) {
        return 0;
    }
    for (const MapJumpData& d : m_table->destinations) {
        if (d.id != 0 && d.id < kDestinationCount && d.region == key && flag(kUnlockFlagFirst + d.id)) {
            ++n;
        }
    }
    return n;
}

// Checks neither unlock, offer nor bar: a row in the table is enough. Null means that no map
// change was requested.
const MapJumpData* MapJump::jumpNow(std::uint16_t id) {
    const MapJumpData* d = m_table != nullptr ? m_table->findDestination(id) : nullptr;
    if (d == nullptr || m_app == nullptr) {
        return nullptr;
    }
    (void)m_app->requestMapChange(d->map, d->entry, 0, true, false);
    (void)m_app->fadeBgmVolume(1.0f, 0.5f, 0);
    m_app->fadeOut(0, 0, 0.0f, 1.0f);
    return d;
}

// On false both arrays are left as they were, so the result must be tested before they are used.
// Row angles are in degrees: 90 gives about 1.571 in rotation[1].
bool MapJump::arrivalOf(const MapJumpData& row, float position[3], float rotation[3]) {
    if (row.x == MapJumpTable::kEntryArrival) {
        return false;
    }
    position[0] = row.x;
    position[1] = row.y;
    position[2] = row.z;
    rotation[0] = 0.0f;
    rotation[1] = row.angle * Zizuz::Math::kDegreesToRadians;
    rotation[2] = 0.0f;
    return true;
}
