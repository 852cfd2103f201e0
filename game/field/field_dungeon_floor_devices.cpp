// The devices a generated floor or a layer's hills map gets when it loads:
// the look points of the lifts, the heal object, hills, wedges and
// crystals; the breakable objects that drop items; switches and bridges
// with their event functions; the crystals' effects; the colours and wall
// pieces of the floor chips; and the point the player is returned to.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/maze_map_markers.h"
#include "game/modes/infinity/maze_ops.h"
#include "game/objects/object_work.h"
#include "game/tables/maze_make_data_table.h"

namespace {

constexpr std::uint16_t kFirstBreakFlag = 29856;
constexpr std::uint32_t kMostBreakObjects = 32;
constexpr std::uint16_t kHillsReturnFlag = 29345;
constexpr std::uint32_t kWedgeReturnOption = 2;
constexpr std::uint32_t kCrystalEffect = 1088;
constexpr std::uint32_t kCrystalEffectFlags = 4096;
constexpr std::uint16_t kHalfRewardFlag = 37616;
constexpr std::uint32_t kWedgeCell = 0x80000;
constexpr std::uint32_t kHillsCell = 0x40000;
constexpr std::uint32_t kKeepsLinkedObjects = 0x10000;
constexpr std::uint32_t kNoUpperWall = 0x2000;
constexpr std::uint8_t kSolidNode = 4;
constexpr float kDeviceTurn = 3.14159265358979323846f;

bool deviceNamed(const char* name, const char* prefix) {
    return name != nullptr && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Each layer owns 320 flags, 32 for each of its ten floors. Layer 1, floor 2, object 3 gives 29856
// + 320 + 64 + 3 = 30243. The numbers of two floors stay apart as long as k is below 32 and floor
// is 0 to 9.
std::uint16_t breakFlag(std::int32_t layer, std::int32_t floor, std::uint32_t k) {
    return static_cast<std::uint16_t>(kFirstBreakFlag + 320 * layer + 32 * floor + static_cast<std::int32_t>(k));
}

// An offset turned about Y by the angle and added to the point.
void turnedOffset(float out[3], const float at[3], float x, float z, float angle) {
    // A positive z offset runs along the facing (sin, cos): z 4 at a quarter turn moves the point
    // 4 in x and nothing in z. The height is passed through.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    out[0] = at[0] + x * c + z * s;
    out[1] = at[1];
    out[2] = at[2] - x * s + z * c;
}

}  // namespace

void FieldMap::addDungeonLookPoint(const char* name, std::uint16_t kind, const float position[3], float extent,
                                   float radius) {
    // The extent becomes a purely vertical offset above the position, and the name serves as both
    // of the look point's names.
    const float mark[3] = {0.0f, extent, 0.0f};
    (void)addLookPoint(name, kind, name, 0xFFFF, position, mark, radius, 1);
}

// Gives a generated floor its look points, breakables, switches, bridges and crystal effects; any
// other map is handed to placeHillsDevices. The map's objects must be loaded and the maker's grid
// filled before the call, since both are read here.
void FieldMap::placeFloorDevices(MazeMaker& maker, std::int32_t layer, std::int32_t floor) {
    if (layer < 0 || layer >= static_cast<std::int32_t>(MazeMaker::kLayerCount) || floor < 0 || floor > 9) {
        return;
    }
    MazeFloor& grid = maker.layers[layer].floors[floor];
    // A map name beginning with 'i' marks a generated floor. Without an app the name cannot be
    // asked and the map is treated as generated.
    if (app != nullptr && app->getCurrentMapName()[0] != 'i') {
        placeHillsDevices(maker, layer);
        return;
    }
    // Floors 0 and 5 have a heal object; its look point is added at the very end.
    const char* heal = floor == 0 || floor == 5 ? "HealObj00" : nullptr;
    if (const MazeCell* exit = grid.exitCell) {
        const float at[3] = {exit->x, exit->y, exit->z};
        addDungeonLookPoint("LP_elvUp", 14, at, 1.3f, 0.1f);
    }
    if (const MazeCell* entrance = grid.entranceCell) {
        // The entrance of layer 7, floor 0 has its look point moved 5 units along z; on other
        // floors the point lies on the cell itself.
        const float at[3] = {entrance->x, entrance->y, entrance->z + (layer == 7 && floor == 0 ? 5.0f : 0.0f)};
        addDungeonLookPoint("LP_elvDown", 15, at, 1.3f, 0.00001f);
    }
    // Counts the breakables in the order of the map's object list, and that count picks the flag.
    // A change in that order would tie the same flags to other objects.
    std::uint32_t breakables = 0;
    for (ObjectWork* object : m_mapObjects) {
        const char* name = object != nullptr ? object->getName() : nullptr;
        if (deviceNamed(name, "BreakObj")) {
            // More than the floor's flags: the rest stay whole.
            if (breakables < kMostBreakObjects) {
                set_breakobject(this, name, "FC_dropItem_inf", 0, 100, 129, breakFlag(layer, floor, breakables), 0, 0);
            }
            ++breakables;
        } else if (deviceNamed(name, "switch_000")) {
            set_breakobject(this, name, "EV_switch00", 1000, 0, 128, 0, 0, 16);
        } else if (deviceNamed(name, "bridge")) {
            // The event is named after the object: "bridge_01" calls "EV_bridge_01". The buffer
            // holds 31 characters and the terminator, so names up to 28 characters fit whole and
            // longer ones are cut.
            char event[32];
            (void)std::snprintf(event, sizeof event, "EV_%s", name);
            set_breakobject(this, name, event, 1000, 0, 128, 0, 0, 16);
        } else if (deviceNamed(name, "crystal_atari")) {
            if (KX3EffectMgr* effects = getEffectMgr()) {
                const Zizuz::Math::Vector3 at = object->getPosition();
                // The object is passed to the effect, and the resulting play work is handed back
                // to the object, which ties the two together.
                EffectPlayWork* play = effects->playEffectById(kCrystalEffect, object, &at, nullptr, nullptr, nullptr,
                                                               nullptr, nullptr, kCrystalEffectFlags, 0.0f);
                object->setEffect(play);
            }
        }
    }
    const Infinity::MazeMakeDataTable* table = maker.table;
    // Two flags for each layer, one for floors 0 to 4 and one for 5 to 9: layer 2, floor 6 reads
    // 37616 + 4 + 1 = 37621.
    const bool rewardTaken =
        app != nullptr && app->checkFlag(static_cast<std::uint16_t>(kHalfRewardFlag + 2 * layer + (floor >= 5 ? 1 : 0)));
    // The table is tested in the loop's condition, so without one the whole grid is skipped while
    // the heal object below is still served.
    for (std::int32_t row = 0; row < grid.storedRows && table != nullptr; ++row) {
        for (std::int32_t column = 0; column < grid.storedColumns; ++column) {
            const MazeCell& cell = *grid.cellAt(row, column);
            // A cell with both bits counts as a wedge, because this is asked first. Cells with
            // neither bit, or with no chip to take a layout group from, are passed over.
            const bool wedge = (cell.attributes & kWedgeCell) != 0;
            if ((!wedge && (cell.attributes & kHillsCell) == 0) || cell.chip == nullptr) {
                continue;
            }
            Zizuz::PArray<InfinityLayoutBlock> points;
            table->getLayoutEntries(cell.chip->group, 3, points);
            if (points.count() == 0) {
                continue;
            }
            // The first layout entry of the chip's group is used, and mazeLayoutPoint turns it
            // into a place and heading on this cell.
            const MazeLayoutPoint p = mazeLayoutPoint(points[0], cell);
            const float at[3] = {p.x, p.y, p.z};
            float look[3];
            if (wedge) {
                // The look point lies 4 units in front of the wedge along its heading.
                turnedOffset(look, at, 0.0f, 4.0f, p.yaw);
                addDungeonLookPoint("LP_wedge", 28, look, 2.4f, 2.5f);
                // The crystals get their look points as part of the wedge, so a floor without a
                // wedge cell gives them none, and neither does a half whose reward flag is already
                // set.
                if (!rewardTaken) {
                    for (const MazeObjectPlacement& crystal : grid.objects) {
                        // The placement is lowered by 1.25 before it becomes a look point, whose
                        // own upward offset is then 1.35.
                        const float point[3] = {crystal.x, crystal.y - 1.25f, crystal.z};
                        addDungeonLookPoint("LP_crystal", 0, point, 1.35f, 1.0f);
                    }
                }
            } else {
                // The half turn and the negative offset cancel out: the point ends up 0.3 in front
                // of the device along its yaw. At yaw 0 that is z + 0.3.
                turnedOffset(look, at, 0.0f, -0.3f, p.yaw + kDeviceTurn);
                addDungeonLookPoint("LP_hills", 27, look, 1.5f, 2.5f);
            }
        }
    }
    if (heal != nullptr) {
        (void)addObjectLookPoint(heal, "LP_healobject_inf");
    }
}

// Serves a fixed hills map: finds its heal object and goal, then draws which of its breakables
// appear. All of it hangs on the map's hills row; a missing row, a count of 0 or less or a missing
// run leaves the map as loaded, goal and heal object included.
void FieldMap::placeHillsDevices(MazeMaker& maker, std::int32_t layer) {
    const InfinityHillsData* hills =
        maker.table != nullptr && app != nullptr ? maker.table->findHills(app->getCurrentMapName()) : nullptr;
    if (hills == nullptr || hills->breakObjNum <= 0 || maker.owner == nullptr || maker.owner->getRun() == nullptr) {
        return;
    }
    const char* heal = nullptr;
    const ObjectWork* goal = nullptr;
    LotteryList<ObjectWork*> breakables;
    for (ObjectWork* object : m_mapObjects) {
        const char* name = object != nullptr ? object->getName() : nullptr;
        const bool shown = name != nullptr && (object->getFlags() & ObjectWork::kFlagHidden) == 0;
        // The first shown object of each name is taken and later ones are ignored. The prefixes
        // are compared with case, so "break" here does not match the "BreakObj" of generated
        // floors.
        if (deviceNamed(name, "HealObj") && shown && heal == nullptr) {
            heal = name;
        } else if (deviceNamed(name, "goal") && shown && goal == nullptr) {
            goal = object;
        } else if (deviceNamed(name, "break")) {
            // Collected whether shown or hidden, each with the same value 1, so none is favoured
            // over another by it.
            breakables.add(object, 1.0f);
        }
    }
    if (goal != nullptr) {
        const float at[3] = {goal->getPosition().getX(), goal->getPosition().getY(), goal->getPosition().getZ()};
        float look[3];
        turnedOffset(look, at, 0.0f, -0.3f, goal->getRotation().getY() + kDeviceTurn);
        addDungeonLookPoint("LP_hills", 27, look, 1.5f, 2.5f);
    }
    // A reference, so that the draw moves the run's own stream on; each layer has a separate one,
    // and a draw for one layer leaves the others' alone.
    RandMgr& stream = maker.owner->getRun()->streams[kFirstHillsStream + static_cast<std::uint32_t>(layer)];
    // Must come before the draw: afterwards the list is read as the drawn objects, and those left
    // out could no longer be reached through it to be hidden.
    for (ObjectWork* object : breakables.items) {
        showMapObject(object->getName(), false);
    }
    const std::uint32_t wanted = static_cast<std::uint32_t>(hills->breakObjNum);
    // Never asks for more than the map has: a row that wants 10 on a map with 6 breakables draws
    // 6.
    breakables.draw(wanted < breakables.count() ? wanted : breakables.count(), &stream);
    for (std::uint32_t k = 0; k < breakables.count(); ++k) {
        const char* name = breakables.items[k]->getName();
        showMapObject(name, true);
        // Hills maps use the flag block of floor 4 in their layer, so the first object of layer 0
        // has 29856 + 128 = 29984, the number floor 4's first breakable also has.
        set_breakobject(this, name, "FC_dropItem_inf", 0, 100, 129, breakFlag(layer, 4, k), 0, 0);
    }
    if (heal != nullptr) {
        (void)addObjectLookPoint(heal, "LP_healobject_inf");
    }
}

// Writes where the player comes back to into the run record, from the first shown object that
// suits the way of return. If none is found, the record keeps its earlier values.
void FieldMap::setFloorReturnPoint(MazeMaker& maker) {
    if (maker.runRecord == nullptr || app == nullptr) {
        return;
    }
    const bool generated = app->getCurrentMapName()[0] == 'i';
    const bool fromHills = app->checkFlag(kHillsReturnFlag);
    // The hills flag is enough by itself on either sort of map; without it the map must be
    // generated and the run must have the wedge option.
    if (!fromHills && (!generated || (maker.runOptions & kWedgeReturnOption) == 0)) {
        return;
    }
    // Three cases: back from the hills on a generated floor looks for the hills device, on a hills
    // map for the start marker, and otherwise for the wedge.
    const char* prefix = fromHills ? (generated ? "hills_000" : "start") : "wedgeb_000";
    for (const ObjectWork* object : m_mapObjects) {
        if (object == nullptr || (object->getFlags() & ObjectWork::kFlagHidden) != 0 ||
            !deviceNamed(object->getName(), prefix)) {
            continue;
        }
        const Zizuz::Math::Vector3 at = object->getPosition();
        const float yaw = object->getRotation().getY();
        // Ahead of the object along its facing; before a start marker on it.
        const float ahead = !fromHills ? 6.0f : generated ? 2.0f : 0.0f;
        float* position = maker.runRecord->savedPlayerPos;
        position[0] = at.getX() + ahead * std::sin(yaw);
        // On a hills map the point is raised 0.45 above the marker; on a generated floor it keeps
        // the object's height.
        position[1] = at.getY() + (generated ? 0.0f : 0.45f);
        position[2] = at.getZ() + ahead * std::cos(yaw);
        position[3] = 1.0f;
        float* direction = maker.runRecord->savedPlayerDir;
        direction[0] = 0.0f;
        // Beside a wedge the player is turned by half a circle, so that from 6 units ahead the
        // wedge is faced. From the hills the object's own heading is kept.
        direction[1] = fromHills ? yaw : yaw + kDeviceTurn;
        direction[2] = 0.0f;
        direction[3] = 0.0f;
        return;
    }
}

// Dresses the map objects by their name's prefix: decorations are detached or coloured, and each
// chip is matched to its maze cell, coloured, and given its wall meshes and node flags. The grid
// must be built first; an empty one ends the call.
void FieldMap::setupFloorChips(MazeMaker& maker, std::int32_t layer, std::int32_t floor) {
    if (layer < 0 || layer >= static_cast<std::int32_t>(MazeMaker::kLayerCount) || floor < 0 || floor > 9 ||
        maker.table == nullptr || static_cast<std::uint32_t>(layer) >= maker.table->layers.count()) {
        return;
    }
    MazeLayer& rows = maker.layers[layer];
    MazeFloor& grid = rows.floors[floor];
    if (grid.storedRows == 0 || grid.storedColumns == 0) {
        return;
    }
    // The table's colour counts from 0 and the animations from 1: a value of 0 plays "color1" or
    // "color1_loop".
    const std::int32_t colour = maker.table->layers[static_cast<std::uint32_t>(layer)].params[0] + 1;
    char plain[16];
    char looped[24];
    (void)std::snprintf(plain, sizeof plain, "color%d", colour);
    (void)std::snprintf(looped, sizeof looped, "color%d_loop", colour);
    const bool loop = (maker.floorStyle(layer, floor) & 0x01) != 0;
    for (ObjectWork* object : m_mapObjects) {
        const char* name = object != nullptr ? object->getName() : nullptr;
        if (name == nullptr) {
            continue;
        }
        if (deviceNamed(name, "deco_stone")) {
            object->detachAll();
            continue;
        }
        if (deviceNamed(name, "deco_ring") || deviceNamed(name, "stopper_000b")) {
            (void)object->playAnimation(plain, 0.0f, 1, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
            continue;
        }
        if (!deviceNamed(name, "chip")) {
            continue;
        }
        // Besides this floor's chips the map holds those of its neighbours: on floor 3, "chipp"
        // objects belong to floor 2 and "chipn" objects to floor 4. Both names also begin with
        // "chip", so they pass the test above.
        const std::int32_t step = deviceNamed(name, "chipp") ? -1 : deviceNamed(name, "chipn") ? 1 : 0;
        const std::int32_t at = floor + step;
        // The first floor has none before it and the last none after it, so such chips are left
        // untouched.
        if (at < 0 || at > 9) {
            continue;
        }
        MazeFloor& chips = rows.floors[at];
        const MazeCell* cell = nullptr;
        // The cell is read from the end of the object's name, against the grid of the chip's own
        // floor. The break leaves the inner loop and the outer condition ends the search once a
        // cell is found.
        for (std::int32_t row = 0; row < chips.storedRows && cell == nullptr; ++row) {
            for (std::int32_t column = 0; column < chips.storedColumns; ++column) {
                if (mazeNameEndsWithCell(name, row, column)) {
                    cell = chips.cellAt(row, column);
                    break;
                }
            }
        }
        if (cell == nullptr) {
            continue;
        }
        // Both meshes are switched off first, so that the wall stays hidden unless a branch below
        // turns it back on; "yuka" always returns.
        object->setMeshVisible("yuka", 0, 1);
        object->setMeshVisible("wall", 0, 1);
        // This floor's chips play the plain colour before the lasting one; the neighbours' chips
        // start with the lasting one.
        if (step == 0) {
            (void)object->playAnimation(plain, 0.0f, 0, 1, 10.0f, 10.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
        }
        (void)object->playAnimation(loop ? looped : plain, 0.0f, 1, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
        const std::uint32_t cellFlags = cell->chipFlagsOf();
        // Objects named by the cell's side records are detached unless the cell's flags keep them.
        // Sides without a name, and names the map does not have, are passed over.
        if ((cellFlags & kKeepsLinkedObjects) == 0) {
            for (const MazeSideRecord& side : cell->sideRecords) {
                if (side.name.empty()) {
                    continue;
                }
                if (ObjectWork* linked = findMapObject(side.name.text())) {
                    linked->detachAll();
                }
            }
        }
        object->setMeshVisible("yuka", 1, 1);
        // The style asked is that of the chip's own floor, so a neighbour's chips can lack walls
        // while this floor's have them. The looping colour above follows the current floor
        // instead.
        if ((maker.floorStyle(layer, at) & 0x10) != 0) {
            if (step != 0) {
                object->setNodeFlag("CK00", kSolidNode);
                object->setNodeFlag("CA00", kSolidNode);
            }
        } else {
            object->setMeshVisible("wall", 1, 1);
            // This floor's chip with its wall shown clears the 01 nodes' flag and leaves by the
            // continue; without that it would reach the last step, which sets the same flag again.
            if (step == 0) {
                if ((cellFlags & kNoUpperWall) == 0) {
                    object->resetNodeFlag("CK01", kSolidNode);
                    object->resetNodeFlag("CA01", kSolidNode);
                    continue;
                }
            } else {
                object->setNodeFlag("CK00", kSolidNode);
                object->setNodeFlag("CA00", kSolidNode);
            }
        }
        // Reached by neighbours' chips and by this floor's chips without a wall. A cell with the
        // no-upper-wall bit keeps its 01 nodes as they are.
        if ((cellFlags & kNoUpperWall) == 0) {
            object->setNodeFlag("CK01", kSolidNode);
            object->setNodeFlag("CA01", kSolidNode);
        }
    }
}
