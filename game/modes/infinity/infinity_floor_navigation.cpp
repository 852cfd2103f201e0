// The party's way through the dungeon: the floor warp of the lifts and the
// scripts (a position code), the position fast travel sets from the map it
// loads, the name of the current position's map, the landings that become
// fast-travel destinations once reached and the flags of a floor's goal
// and house event.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camp/active_notice_log.h"
#include "game/missions/map_jump.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Moves the party between floors and landings and records which landings and goals it has reached.
// warpToFloor works out a target from a code, stores it in the run and requests the map, while
// setMapJump goes the other way and derives the position from the name of a map. Both write layer,
// half, floor and atLanding, which currentFloorRecord, the flag numbers and the map name depend
// on. Entries are registered once per landing through getEntryState, and goal and house flags are
// numbered as base + 10 * layer + floor.
constexpr std::uint16_t kLiftRidePending = 29258;
constexpr std::uint32_t kPositionLayerWork = 86;
constexpr std::uint16_t kFirstGoalFlag = 29456;
constexpr std::uint16_t kFirstHouseDoneFlag = 37536;
constexpr std::int32_t kEntranceCode = 10;
constexpr std::int32_t kRelativeCode = 100;
constexpr std::int32_t kEntrySound = 6093;
constexpr std::int32_t kEntryNotice = 4;
constexpr float kHalfTurn = 3.14159265358979323846f;

struct LandingEntry {
    const char* map;
    std::uint16_t flag;
};
constexpr LandingEntry kLandingEntries[] = {
    {"d8010", 29360}, {"d8011", 29361}, {"d8020", 29362}, {"d8021", 29363}, {"d8030", 29364}, {"d8031", 29365},
    {"d8040", 29366}, {"d8041", 29367}, {"d8050", 29368}, {"d8051", 29369}, {"d8060", 29370}, {"d8061", 29371},
    {"d8070", 29372}, {"d8071", 29373}, {"d8080", 29374}, {"d8081", 29375},
};

// The floors of the layer's second half; 0 without a row.
std::int32_t secondHalfFloors(const InfinityRun& run, std::int32_t layer) {
    if (run.table == nullptr || layer < 0 || static_cast<std::uint32_t>(layer) >= run.table->layers.count()) {
        return 0;
    }
    return run.table->layers[static_cast<std::uint32_t>(layer)].countB;
}

// Guards the indexing by layer and floor. Layer -1, the entrance, fails here, so it has no floor
// record.
bool validPosition(std::int32_t layer, std::int32_t floor) {
    return layer >= 0 && layer < static_cast<std::int32_t>(Infinity::kLayerCount) && floor >= 0 && floor <= 9;
}

}  // namespace

// The cache has to be cleared first, or getCurrentMapName would return the name of the position
// before the change.
const char* Infinity::makeCurrentMapName() {
    clearMapNameCache();
    return getCurrentMapName();
}

// Code 0 goes one step down. From 11 to 99 the code is 10 * (layer + 1) + floor, so 33 means layer
// 2, floor 3. Codes from 100 up are replaced by the code of the current position. The first part
// picks a starting point, which is kept as the previous position, and the second part makes the
// actual step from there.
void Infinity::warpToFloor(std::uint8_t positionCode) {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    InfinityRun& run = *m_run;
    KX3App& app = *run.app;
    std::int32_t layer = run.layer;
    std::int32_t half = run.half;
    std::int32_t floor = run.floor;
    // The entrance is treated as a landing before layer 0, whatever position the run still holds.
    if (std::strcmp(mapName(), "d8000") == 0) {
        run.atLanding = 1;
        layer = -1;
        half = 0;
        floor = 0;
    }
    std::int32_t code = positionCode;
    const bool relative = code >= kRelativeCode;
    if (relative) {
        run.runRecord.restorePlayerPending = 1;
        code = 10 * (layer + 1) + floor;
    }
    FieldScene* field = app.getFieldMap();
    if (field != nullptr) {
        FieldCharacterState player;
        if (field->findCharacterState(field->getPlayerChrId(), player)) {
            // The player is turned around for the way down and faces angle 0 otherwise. This uses
            // the code after a relative one has been replaced.
            player.rotation[1] = code == 0 ? kHalfTurn : 0.0f;
            (void)field->placeCharacter(player.id, player.position, player.rotation);
        }
    }
    if (code == kEntranceCode) {
        layer = 0;
        half = 0;
        floor = 0;
        run.atLanding = 0;
    } else if (code > kEntranceCode) {
        layer = (code - 10) / 10;
        floor = code % 10;
        half = floor >= 5 ? 1 : 0;
        const std::int32_t inHalf = floor >= 5 ? floor - 5 : floor;
        if (relative) {
            if (inHalf == 0) {
                run.atLanding = 1;
            } else {
                run.atLanding = 0;
                (void)stepFloor(false, half, layer, floor);
            }
        } else {
            run.atLanding = 1;
            // An odd place in the half means the landing after that half. With 4 floors in the
            // first half, code 31 moves to half 1, floor 5, steps back to floor 3, and the common
            // step up crosses into the landing at floor 5. An even place leads to the floor
            // itself, so 32 arrives at floor 2.
            if ((inHalf & 1) != 0) {
                if (half == 0) {
                    half = 1;
                    floor = 5;
                } else {
                    layer += 1;
                    half = 0;
                    floor = 0;
                }
                (void)stepFloor(false, half, layer, floor);
                // Cleared only after stepFloor, which needs atLanding set to go back to the last
                // floor of the half.
                run.atLanding = 0;
            } else if (layer == 0 && floor == 0) {
                layer = -1;
            }
        }
    }
    // Saved before the common step, so these hold the place the party comes from rather than its
    // target.
    run.prevLayer = static_cast<std::int8_t>(layer);
    run.prevHalf = static_cast<std::uint8_t>(half);
    run.prevFloor = static_cast<std::uint8_t>(floor);
    run.arrivedByLift = code != 0 ? 1 : 0;
    if (run.atLanding != 0) {
        // Going up from a landing enters the floor with the landing's own numbers, so there is
        // nothing to add except from the entrance, which leads to floor 0 of layer 0.
        if (code != 0 && layer < 0) {
            layer = 0;
            half = 0;
            floor = 0;
        } else if (code == 0) {
            (void)stepFloor(false, half, layer, floor);
        }
        app.setWork(kPositionLayerWork, layer);
        // The first floor of a layer on the way down is left to the last branch. There the party
        // reaches the landing in front of it, which has the same numbers, whereas stepFloor would
        // go on to the layer before.
        run.atLanding = 0;
    } else if (code != 0 || half != 0 || floor != 0) {
        const bool crossed = stepFloor(code != 0, half, layer, floor);
        app.setWork(kPositionLayerWork, layer);
        if (crossed) {
            run.atLanding = 1;
        }
    } else {
        run.atLanding = 1;
    }
    run.layer = static_cast<std::int8_t>(layer);
    run.half = static_cast<std::uint8_t>(half);
    run.floor = static_cast<std::int8_t>(floor);
    // Only landings get a fixed arrival point. Outside layer 0 it depends on the direction: the
    // origin with a half turn when going up, and z -96 without a turn when going down.
    if (run.atLanding != 0 && field != nullptr) {
        if (layer == 0) {
            const float position[3] = {0.0f, 0.0f, 54.59f};
            const float rotation[3] = {0.0f, 0.0f, 0.0f};
            field->setArrivalTransform(position, rotation);
            run.maker.resetScrambleRaid(true);
        } else if (code != 0) {
            const float position[3] = {0.0f, 0.0f, 0.0f};
            const float rotation[3] = {0.0f, kHalfTurn, 0.0f};
            field->setArrivalTransform(position, rotation);
        } else {
            const float position[3] = {0.0f, 8.0f, -96.0f};
            const float rotation[3] = {0.0f, 0.0f, 0.0f};
            field->setArrivalTransform(position, rotation);
        }
    }
    if (!relative) {
        app.setFlag(kLiftRidePending);
    }
    char name[InfinityRun::kNameLength];
    (void)snprintf_s(name, sizeof name, "%s", makeCurrentMapName());
    updateSoloMode(name);
    (void)app.requestMapChange(name, nullptr, 0, false, false);
}

// Accepts names of exactly five characters, so the digits read below exist. Names that are neither
// landings nor floors leave the position alone and just update solo mode.
void Infinity::setMapJump(const char* name) {
    if (m_run == nullptr || m_run->app == nullptr || name == nullptr || std::strlen(name) != 5) {
        return;
    }
    InfinityRun& run = *m_run;
    KX3App& app = *run.app;
    if (validPosition(run.layer, run.floor)) {
        const std::uint32_t index = static_cast<std::uint32_t>(run.layer) * 10 + static_cast<std::uint32_t>(run.floor);
        const auto done = static_cast<std::uint16_t>(kFirstHouseDoneFlag + index);
        // Must run before the position is replaced, as it closes the house of the floor being
        // left. decideMonsterHouse will not open that house afterwards.
        if (run.maker.houseKinds[index] != 0 && !app.checkFlag(done)) {
            app.setFlag(done);
        }
    }
    bool landing = false;
    std::int32_t layer = 0;
    std::int32_t half = 0;
    std::int32_t floor = 0;
    if (name[0] == 'd' && name[1] == '8') {
        landing = true;
        // "d8031" gives layer 2, half 1, and "d8000" gives layer -1, which the range check allows
        // as the entrance.
        layer = name[3] - '1';
        half = name[4] != '0' ? 1 : 0;
        floor = layer >= 0 && name[4] == '0' && secondHalfFloors(run, layer) >= 1 ? 5 : 0;
    } else if (name[0] == 'i') {
        // Reverses positionName: "i3107" gives layer 2, half 1, floor 7. Only the last digit of
        // the floor is read.
        layer = name[1] - '1';
        half = name[2] != '0' ? 1 : 0;
        floor = name[4] - '0';
    } else {
        updateSoloMode(name);
        return;
    }
    if (layer + 1 < 0 || layer + 1 > 8 || floor < 0 || floor > 9) {
        frameworkLog(1, "hen! maze::setMapJump\n");
        updateSoloMode(name);
        return;
    }
    run.atLanding = landing ? 1 : 0;
    if (landing && layer >= 0) {
        // A landing leads into the half after it.
        if (half == 0 && secondHalfFloors(run, layer) != 0) {
            half = 1;
            floor = 5;
        } else {
            layer += 1;
            half = 0;
            floor = 0;
        }
    }
    run.layer = static_cast<std::int8_t>(layer);
    run.half = static_cast<std::uint8_t>(half);
    run.floor = static_cast<std::int8_t>(floor);
    run.prevLayer = run.layer;
    run.prevHalf = run.half;
    run.prevFloor = run.floor;
    app.setWork(kPositionLayerWork, layer);
    if (landing) {
        if (std::strncmp(name, "d800", 4) == 0) {
            run.maker.resetScrambleRaid(true);
        }
    } else {
        const MazeFloor* grid = validPosition(layer, floor) ? &run.maker.layers[layer].floors[floor] : nullptr;
        // A floor without cells or an entrance leaves the saved player position and direction
        // untouched.
        if (grid == nullptr || grid->storedRows == 0 || grid->storedColumns == 0 || grid->entranceCell == nullptr) {
            return;
        }
        // In front of the entrance lift, facing away from it.
        const MazeCell& entrance = *grid->entranceCell;
        // The chip's rotation counts quarter turns. Rotation 0 puts the player 9 units toward
        // negative z; rotation 1 gives an angle of minus a quarter turn, whose sine of -1 moves
        // the player 9 units toward positive x.
        const float angle = static_cast<float>(entrance.chip != nullptr ? entrance.chip->rotation : 0) * (-kHalfTurn / 2.0f);
        InfinityRunRecord& record = run.runRecord;
        record.savedPlayerPos[0] = entrance.x + -9.0f * std::sin(angle);
        record.savedPlayerPos[1] = entrance.y;
        record.savedPlayerPos[2] = entrance.z + -9.0f * std::cos(angle);
        record.savedPlayerPos[3] = 1.0f;
        record.savedPlayerDir[0] = 0.0f;
        record.savedPlayerDir[1] = entrance.yaw + kHalfTurn;
        record.savedPlayerDir[2] = 0.0f;
        record.savedPlayerDir[3] = 0.0f;
        record.restorePlayerPending = 1;
    }
    updateSoloMode(name);
}

// Returns 0 for a map without an entry flag, which includes the entrance maps; getEntryState then
// goes by the unlocked map alone.
std::uint16_t Infinity::getEntryFlag(const char* name) const {
    if (name == nullptr) {
        return 0;
    }
    for (const LandingEntry& entry : kLandingEntries) {
        if (std::strcmp(entry.map, name) == 0) {
            return entry.flag;
        }
    }
    return 0;
}

// Returns -1 where nothing can be registered, 0 for a destination not yet registered and 1 for a
// registered one. Besides the "d8" maps, positions with floor 0 or 5 qualify. Both the entry flag,
// if there is one, and the unlocked map are needed for 1.
std::int32_t Infinity::getEntryState(const MapJump* jumps) const {
    if (m_run == nullptr || m_run->app == nullptr) {
        return -1;
    }
    const char* map = mapName();
    if (std::strncmp(map, "d8", 2) != 0) {
        if (m_run->floor != 0 && m_run->floor != 5) {
            return -1;
        }
    }
    const std::uint16_t entryFlag = getEntryFlag(map);
    const bool flagged = entryFlag == 0 || m_run->app->checkFlag(entryFlag);
    return flagged && jumps != nullptr && jumps->isMapUnlocked(map) ? 1 : 0;
}

void Infinity::registerEntry(MapJump* jumps, UIItem_ActiveNoticeLog* notices) {
    // Only state 0 goes on, so a destination that is already registered does not repeat the sound
    // and the notice.
    if (m_run == nullptr || m_run->app == nullptr || getEntryState(jumps) != 0) {
        return;
    }
    KX3App& app = *m_run->app;
    const char* map = mapName();
    (void)app.playSe(static_cast<std::uint16_t>(kEntrySound), 1.0f);
    if (jumps != nullptr) {
        jumps->unlockMap(map, true);
    }
    if (notices != nullptr) {
        (void)notices->addNotice(kEntryNotice, 0, 0);
    }
    if (const std::uint16_t entryFlag = getEntryFlag(map); entryFlag != 0) {
        app.setFlag(entryFlag);
    }
}

// Returns -1 when the floor has no switchState and so no goal to reach. Layer 2, floor 3 uses flag
// 29456 + 20 + 3 = 29479.
std::int32_t Infinity::isFloorGoalReached() const {
    const MazeFloor* grid = currentFloorRecord();
    if (grid == nullptr || grid->switchState == 0) {
        return -1;
    }
    return flag(static_cast<std::uint16_t>(kFirstGoalFlag + 10 * m_run->layer + m_run->floor)) ? 1 : 0;
}

void Infinity::setFloorGoalReached() {
    const MazeFloor* grid = currentFloorRecord();
    if (grid != nullptr && grid->switchState != 0 && m_run->app != nullptr) {
        m_run->app->setFlag(static_cast<std::uint16_t>(kFirstGoalFlag + 10 * m_run->layer + m_run->floor));
    }
}

// Reads the flag that decideMonsterHouse sets on opening a house and setMapJump sets on leaving
// its floor. A position out of range counts as not done.
std::int32_t Infinity::isFloorEventDone() const {
    if (m_run == nullptr || !validPosition(m_run->layer, m_run->floor)) {
        return 0;
    }
    return flag(static_cast<std::uint16_t>(kFirstHouseDoneFlag + 10 * m_run->layer + m_run->floor)) ? 1 : 0;
}

// Does not look at atLanding, so at a landing it returns the record of the floor ahead. Callers
// that need the party to be on the floor itself must test isOnFloorMap as well. The pointer leads
// into the run's own data.
MazeFloor* Infinity::currentFloorRecord() const {
    if (m_run == nullptr || !validPosition(m_run->layer, m_run->floor)) {
        return nullptr;
    }
    return &m_run->maker.layers[m_run->layer].floors[m_run->floor];
}
