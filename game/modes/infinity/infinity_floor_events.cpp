// What the scripts and the field drive on a generated floor: the cells the
// party has stood on, the bridges the switches raise, the floor's goal, the
// monster house and the floor's announcements.
#include <cstdio>
#include <cstring>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"

namespace {

// Keeps the changing state of a generated floor as app flags numbered from layer and floor, and as
// bits in the run for the cells stood on. Code that needs the floor's cells takes them from
// currentFloorRecord, which gives null outside the dungeon's range, and then does nothing or
// returns a neutral value. Visits, goals and monster houses meet in the placed objects: a visit to
// a house cell or a reached goal raises flags of the objects there, and decideMonsterHouse reads
// object flags to open a house. It also fills in a house kind that is still 0, while
// hideHouseMonsters passes the stored kind on as it is.
constexpr std::uint16_t kFirstBridgeFlag = 29536;
// One flag per floor, at layer * 10 + floor. The navigation code sets and reads the same range
// through kFirstHouseDoneFlag, so the two numbers must stay equal.
constexpr std::uint16_t kFirstHouseFlag = 37536;
constexpr std::uint16_t kMixedHousesFlag = 29293;
constexpr std::uint32_t kHouseWork = 88;
constexpr std::uint32_t kHouseStream = 22;
constexpr std::int32_t kHouseChipShape = 19;
constexpr std::uint32_t kGoalMark = 0x80000;
constexpr std::uint32_t kSwitchCross = 0x800;
constexpr std::uint32_t kBridgesPerFloor = 4;

// Layer 2, floor 3, bridge 1 gives 29536 + 80 + 12 + 1 = 29629. setBridgeFlag computes the same
// number on its own, so a change of layout has to be made in both places.
std::uint16_t bridgeFlag(std::int32_t layer, std::int32_t floor, std::uint32_t bridge) {
    return static_cast<std::uint16_t>(kFirstBridgeFlag + 40 * layer + 4 * floor + static_cast<std::int32_t>(bridge));
}

bool onHouseChip(const MazeCell* cell) {
    return cell != nullptr && cell->chip != nullptr && cell->chip->group == kHouseChipShape;
}

// The floor's placed objects as its events see them, boxes first: a box's
// event flag is its opened flag (given at map load), so opening a box in a
// monster house may open the house, and a visit raises its found flag.
struct PlacedObject {
    const char* name;
    const MazeCell* cell;
    std::uint16_t eventFlag;
};
// Stops at the first object for which the visitor returns true and reports that. A visitor that
// returns false throughout therefore sees the whole floor, which markCellVisited relies on to wake
// several objects at once.
template <class Visit>
bool findPlacedObject(const MazeFloor& grid, Visit&& visit) {
    for (const MazeTboxPlacement& box : grid.treasures) {
        if (visit(PlacedObject{box.name.text(), box.cell, box.openedFlag})) {
            return true;
        }
    }
    for (const MazeObjectPlacement& object : grid.objects) {
        if (visit(PlacedObject{object.name.text(), object.cell, object.eventFlag})) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Gives the floor's slot (layer 1, floor 3 is 13) and the cell's bit in that slot. Cells count
// down the rows first: with 20 stored rows, row 3 of column 2 is bit 3 + 2 * 20 = 43. The outputs
// may be used only when this returns true, since a large floor can have cells past its
// kVisitedBytes.
bool Infinity::visitedBit(std::int32_t row, std::int32_t column, std::uint32_t& index, std::uint32_t& bit) const {
    const MazeFloor* grid = currentFloorRecord();
    if (grid == nullptr || row < 0 || column < 0 || row >= grid->storedRows || column >= grid->storedColumns) {
        return false;
    }
    bit = static_cast<std::uint32_t>(row) + static_cast<std::uint32_t>(column) * grid->storedRows;
    index = static_cast<std::uint32_t>(m_run->layer) * 10 + static_cast<std::uint32_t>(m_run->floor);
    return bit < 8 * InfinityRun::kVisitedBytes;
}

// Sets or clears the cell's bit; bit 43 lies in byte 5 under mask 8. Setting it on a house chip
// also raises the found flags of the objects there, while clearing returns early and leaves flags
// that were already raised.
void Infinity::markCellVisited(std::int32_t row, std::int32_t column, bool on) {
    std::uint32_t index = 0;
    std::uint32_t bit = 0;
    // A cell outside the floor or past the floor's bits changes nothing.
    if (!isOnFloorMap() || !visitedBit(row, column, index, bit)) {
        return;
    }
    std::uint8_t& byte = m_run->visitedCells[index][bit >> 3];
    const auto mask = static_cast<std::uint8_t>(1u << (bit & 7));
    if (!on) {
        byte = static_cast<std::uint8_t>(byte & ~mask);
        return;
    }
    byte = static_cast<std::uint8_t>(byte | mask);
    MazeFloor& grid = *currentFloorRecord();
    const MazeCell* cell = grid.cellAt(row, column);
    if (cell == nullptr || cell->chip == nullptr || cell->chip->group != kHouseChipShape) {
        return;
    }
    // Only what stands on the visited house cell is woken by the visit.
    const MazeCell* owner = cell->groupOwner != nullptr ? cell->groupOwner : cell;
    (void)findPlacedObject(grid, [&](const PlacedObject& object) {
        // A chip can span several cells that share one owner, so both sides are reduced to the
        // owner before comparing. An object on another cell of the same chip is then woken too.
        const MazeCell* on = object.cell != nullptr && object.cell->groupOwner != nullptr ? object.cell->groupOwner
                                                                                         : object.cell;
        // Event flag 0 means the object has none; without this test flag 1 would be raised for it.
        // The found flag is the number right after the event flag.
        if (object.eventFlag != 0 && on == owner && m_run->app != nullptr) {
            m_run->app->setFlag(static_cast<std::uint16_t>(object.eventFlag + 1));
        }
        return false;
    });
}

// Looks the cell up by x and z, so height does not matter. Off the floor map or outside its cells
// the answer is false.
bool Infinity::isPointInVisitedCell(const float position[3]) const {
    MazeFloor* grid = isOnFloorMap() ? currentFloorRecord() : nullptr;
    const MazeCell* cell = grid != nullptr ? grid->findCellAt(position[0], position[2]) : nullptr;
    return cell != nullptr && isCellVisited(cell->row, cell->column);
}

// Sorts a map piece by its asset name: asset 21 matches as a prefix and takes slot 4, asset 41
// must match exactly and takes the first free slot of 0 to 3. Bridge numbers thus follow the order
// of the calls, and further matches are dropped once the four slots are full.
void Infinity::registerMinimapPiece(const char* piece, std::int32_t index) {
    if (m_run == nullptr || piece == nullptr || m_run->layer < 0 || m_run->floor < 0) {
        return;
    }
    const char* anchor = m_run->maker.assetName(m_run->layer, m_run->floor, 21);
    const char* bridge = m_run->maker.assetName(m_run->layer, m_run->floor, 41);
    // An empty asset name must be ruled out first, because a prefix compare of length 0 matches
    // any piece.
    if (anchor[0] != '\0' && std::strncmp(piece, anchor, std::strlen(anchor)) == 0) {
        m_run->stopperIds[4] = index;
        return;
    }
    if (bridge[0] != '\0' && std::strcmp(piece, bridge) == 0) {
        for (std::uint32_t n = 0; n < kBridgesPerFloor; ++n) {
            // A negative id marks a free slot, so the slots have to be negative before a new
            // floor's pieces are registered.
            if (m_run->stopperIds[n] < 0) {
                m_run->stopperIds[n] = index;
                return;
            }
        }
    }
}

bool Infinity::isBridgeUp(std::int32_t layer, std::int32_t floor, std::uint32_t bridge) const {
    return layer >= 0 && floor >= 0 && bridge < kBridgesPerFloor && flag(bridgeFlag(layer, floor, bridge));
}

// Returns 1 for up, 0 for down and -1 when there is no field or the loaded map has fewer bridges
// than asked for. The count comes from the map objects whose names start with "bridge", while the
// state comes from the run's flag.
std::int32_t Infinity::getBridgeState(std::uint32_t bridge) const {
    FieldScene* field = m_run != nullptr && m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
    if (field == nullptr) {
        return -1;
    }
    std::uint32_t bridges = 0;
    for (std::uint32_t n = 0; n < field->getMapObjectCount(); ++n) {
        FieldScene::MapObjectPlace place;
        if (field->getMapObjectPlace(n, place) && std::strncmp(place.name, "bridge", 6) == 0) {
            ++bridges;
        }
    }
    if (bridges == 0 || bridge >= bridges) {
        return -1;
    }
    return isBridgeUp(m_run->layer, m_run->floor, bridge) ? 1 : 0;
}

void Infinity::setBridge(std::uint32_t bridge, bool on) {
    if (m_run == nullptr || bridge >= kBridgesPerFloor) {
        return;
    }
    // The flag is stored before the field is looked up, so the bridge's state is kept even when
    // there is no map to show it on.
    setBridgeFlag(m_run->layer, m_run->floor, bridge, on);
    FieldScene* field = m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
    if (field == nullptr) {
        return;
    }
    char name[32];
    (void)std::snprintf(name, sizeof name, "%s_%03d", "bridge_fl", bridge);
    // Bridge 2 is the map object "bridge_fl_002". Its CK0 mesh is hidden in both directions; only
    // the flag on node CK00 follows the new state.
    field->setMapObjectMeshShown(name, "CK0", false);
    field->setMapObjectNodeFlag(name, "CK00", 4, on);
}

// The goal depends on the floor's switchState: 1 uses the exit cell, 2 the first cell carrying the
// goal mark, and other values have no goal here. With announce set it just plays a voice and
// changes nothing; otherwise it marks the goal cell as visited.
void Infinity::reachFloorGoal(bool announce) {
    MazeFloor* grid = currentFloorRecord();
    if (grid == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    if (grid->switchState == 1) {
        if (grid->exitCell == nullptr) {
            return;
        }
        if (announce) {
            (void)app.triggerActiveVoice(20);
        } else {
            markCellVisited(grid->exitCell->row, grid->exitCell->column, true);
        }
        return;
    }
    if (grid->switchState != 2) {
        return;
    }
    const MazeCell* goal = nullptr;
    // The outer condition is needed because the break leaves only the column loop; together they
    // keep the first marked cell in row order.
    for (std::int32_t row = 0; row < grid->rows && goal == nullptr; ++row) {
        for (std::int32_t column = 0; column < grid->columns; ++column) {
            const MazeCell* cell = grid->cellAt(row, column);
            if (cell != nullptr && (cell->attributes & kGoalMark) != 0) {
                goal = cell;
                break;
            }
        }
    }
    if (goal == nullptr) {
        return;
    }
    if (announce) {
        (void)app.triggerActiveVoice(19);
        return;
    }
    markCellVisited(goal->row, goal->column, true);
    FieldScene* field = app.getFieldMap();
    (void)findPlacedObject(*grid, [&](const PlacedObject& object) {
        // Compares the exact cell, not the chip's owner as markCellVisited does. The search ends
        // at the first object on the goal, and boxes come before other objects.
        if (object.cell != goal) {
            return false;
        }
        if (field != nullptr) {
            field->raiseMapObjectEventFlags(object.name);
        }
        return true;
    });
}

void Infinity::announceFloor(bool voice) {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    if (!voice) {
        return;
    }
    KX3App& app = *m_run->app;
    const std::int32_t kind = m_run->atLanding != 0                     ? 5
                              : m_run->floor == 0 || m_run->floor == 5 ? 3
                                                                       : 4;
    (void)app.triggerActiveVoice(kind);
}

// Opens the current floor's monster house when the trigger suits its kind. Kind 1 answers to
// triggers 0 and 1; other kinds answer to trigger 2, and then only if an object on a house chip
// has its event flag set. The done flag lets a house open once.
void Infinity::decideMonsterHouse(std::uint32_t trigger) {
    MazeFloor* grid = currentFloorRecord();
    if (grid == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    // Cleared before any decision, so the work value is nonzero only when this very call opened
    // the house.
    app.setWork(kHouseWork, 0);
    const std::uint32_t index = static_cast<std::uint32_t>(m_run->layer) * 10 + static_cast<std::uint32_t>(m_run->floor);
    std::uint8_t& kind = m_run->maker.houseKinds[index];
    if (kind == 0) {
        RandMgr& stream = m_run->streams[kHouseStream];
        // Kind 0 means not yet drawn. With mixed houses the remainder 0 to 2 becomes kind 1 to 3,
        // otherwise the kind is 1. As kind is a reference into the run, the result stays and later
        // calls do not draw again.
        kind = app.checkFlag(kMixedHousesFlag) ? static_cast<std::uint8_t>(stream.next() % 3 + 1) : 1;
        stream.advance(0);
    }
    const auto done = static_cast<std::uint16_t>(kFirstHouseFlag + index);
    if (app.checkFlag(done)) {
        return;
    }
    bool triggered = false;
    if (kind == 1) {
        triggered = trigger <= 1;
    } else if (trigger == 2) {
        triggered = findPlacedObject(*grid, [&](const PlacedObject& object) {
            return onHouseChip(object.cell) && object.eventFlag != 0 && app.checkFlag(object.eventFlag);
        });
    }
    if (!triggered) {
        return;
    }
    if (FieldScene* field = app.getFieldMap()) {
        field->revealHouseMonsters(kind);
    }
    app.setFlag(done);
    app.setWork(kHouseWork, kind);
}

// Hands the field the house kind and whether the done flag is set. That flag is also raised by
// setMapJump when the party leaves a floor, so it does not prove that the monsters were revealed.
void Infinity::hideHouseMonsters() {
    MazeFloor* grid = currentFloorRecord();
    FieldScene* field = grid != nullptr && m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
    if (field == nullptr) {
        return;
    }
    const std::uint32_t index = static_cast<std::uint32_t>(m_run->layer) * 10 + static_cast<std::uint32_t>(m_run->floor);
    const bool over = flag(static_cast<std::uint16_t>(kFirstHouseFlag + index));
    field->hideHouseMonsters(m_run->maker.houseKinds[index], over);
}

// Returns the id of the first character with bit 0x8000000 in flags2, or 0xFFFF when there is no
// field or no such character.
std::uint16_t Infinity::findSpecialMonster() const {
    FieldScene* field = m_run != nullptr && m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
    for (std::uint32_t n = 0; field != nullptr && n < field->getCharacterCount(); ++n) {
        FieldCharacterState chara;
        if (field->getCharacterState(n, chara) && (chara.flags2 & 0x8000000u) != 0) {
            return chara.id;
        }
    }
    return 0xFFFF;
}

// Returns 1 or 0 from the flag of the first special monster that has a flag number. Those with
// number 0 are passed over, and -1 means that no flag could be read.
std::int32_t Infinity::isSpecialMonsterFlagSet() const {
    FieldScene* field = m_run != nullptr && m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
    if (field == nullptr) {
        return -1;
    }
    bool found = false;
    for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
        FieldCharacterState chara;
        if (!field->getCharacterState(n, chara) || (chara.flags2 & 0x8000000u) == 0) {
            continue;
        }
        found = true;
        if (const std::uint16_t defeat = field->getCharacterFlagNumber(chara.id); defeat != 0) {
            return flag(defeat) ? 1 : 0;
        }
    }
    (void)found;
    return -1;
}

// Finds the first cell, row by row, whose chip has the switch cross flag. Returns 1 if its
// bridgeLevel is 1, 2 for other levels, and 0 when the floor has no such cell.
std::int32_t Infinity::getMarkedCellValue() const {
    MazeFloor* grid = currentFloorRecord();
    if (grid == nullptr) {
        return 0;
    }
    for (std::int32_t row = 0; row < grid->storedRows; ++row) {
        for (std::int32_t column = 0; column < grid->storedColumns; ++column) {
            const MazeCell* cell = grid->cellAt(row, column);
            if (cell != nullptr && (cell->chipFlagsOf() & kSwitchCross) != 0) {
                return cell->bridgeLevel == 1 ? 1 : 2;
            }
        }
    }
    return 0;
}
