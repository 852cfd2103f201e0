// The floor's special room: a hills room marked for its event, or a wedge
// room sealed around three or four items (boxes and sometimes a crystal)
// laid out about the room piece's anchor.
#include <bit>
#include <cmath>

#include "engine/core/angles.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Cell bits a special room must not carry: box kinds, bridge, hills,
// wedge, exit, entrance, switch and used.
constexpr std::uint32_t kTakenBits = 0xFC08F0;
constexpr std::int32_t kAnchorList = 3;
constexpr std::int32_t kFourItemsDefine = 162;
constexpr float kBoxHeight = 0.43f;
constexpr float kObjectLift = 1.68f;

// An item slot of the wedge room: across, along and the yaw offset.
struct WedgeSlot {
    // Offsets from the anchor before they are turned by the combined yaw of anchor and room.
    float x;
    float z;
    // In radians: 0.2268928 is 13 degrees, so the two side slots turn by equal and opposite
    // amounts.
    float yaw;
};

constexpr WedgeSlot kWedgeSlots[4] = {
    {0.0f, 1.15f, 0.0f}, {-1.3f, -0.3f, -0.2268928f}, {1.3f, -0.3f, 0.2268928f}, {0.0f, -1.4f, 0.0f}};

// -1 the extra object, otherwise a box kind.
constexpr std::int32_t kFourItems[4] = {-1, 1, 1, 3};
// Items pair with kWedgeSlots by position, so a three item room leaves the last slot, at z -1.4,
// empty.
constexpr std::int32_t kThreeItems[3] = {1, 3, 3};

// The define as the unsigned integer it is compared as.
std::uint32_t asUnsigned(float value) {
    // Values outside the signed range are caught first, because converting them would be
    // undefined. They clamp to the nearest end, and a NaN, which fails value == value, gives 0.
    if (!(value == value) || value >= 2147483647.0f || value <= -2147483648.0f) {
        return value < 0.0f ? 0x80000000u : value == value ? 0x7FFFFFFFu : 0u;
    }
    // Going through a signed integer keeps the bit pattern of a negative: -1.0 becomes 0xFFFFFFFF,
    // while 25.9 is cut to 25.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

}  // namespace

void MazeFloor::placeSpecialRoom(RandMgr* stream) {
    const bool hills = counters[wantHillsRoom] != 0;
    const bool wedge = counters[wantWedgeRoom] != 0;
    if ((!hills && !wedge) || owner == nullptr) {
        return;
    }
    // When both rooms are wanted, hills wins and no wedge room is made in this call.
    const std::uint32_t mark = hills ? MazeCellFlag::HillsRoom : MazeCellFlag::WedgeRoom;
    LotteryList<MazeCell*> candidates;
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if ((cell->chipFlagsOf() & MazeChipFlag::Room) == 0 || (cell->attributes & kTakenBits) != 0 ||
                occupiedCells.contains(cell)) {
                continue;
            }
            // The factors multiply, and a room with traps counts five times: 3 openings with
            // weights 1.0 and 0.5 give 1.5, or 7.5 with traps. A room with no openings comes to
            // zero and is left out.
            const float weight = static_cast<float>(cell->openCount()) * cell->weights[12] * cell->weights[10] *
                                 ((cell->attributes & MazeCellFlag::Traps) != 0 ? 5.0f : 1.0f);
            if (weight > 0.0f) {
                (void)candidates.add(cell, weight);
            }
        }
    }
    if (candidates.count() == 0) {
        return;
    }
    candidates.draw(1, stream);
    MazeCell& room = *candidates.items[0];
    room.attributes |= mark;
    // Traps raise a room's chance in the draw, but the chosen room gives them up.
    room.attributes &= ~MazeCellFlag::Traps;
    markOccupied(&room);
    // A hills room needs only its mark. Without a table a wedge room also stops here, already
    // marked and occupied but with no items.
    if (hills || owner->table == nullptr) {
        return;
    }
    Zizuz::PArray<InfinityLayoutBlock> anchors;
    owner->table->getLayoutEntries(room.chip->group, kAnchorList, anchors);
    if (anchors.count() == 0) {
        return;
    }
    // Only the first anchor is used. Its values are raw 32-bit words holding floats, so the bits
    // are reinterpreted, not converted.
    const std::uint32_t* v = anchors[0].values;
    const float px = std::bit_cast<float>(v[0]);
    const float pz = std::bit_cast<float>(v[2]);
    const float anchorYaw = std::bit_cast<float>(v[3]) * Zizuz::Math::kDegreesToRadians;

    // The draw runs from 0 to 99 and the comparison includes the define itself, so a define of 25
    // passes for 26 of the 100 values.
    const bool four = stream->next() % 100 <= asUnsigned(owner->define(kFourItemsDefine));
    const std::int32_t* items = four ? kFourItems : kThreeItems;
    const std::uint32_t itemCount = four ? 4 : 3;
    // Each rotation step is a quarter turn. One step gives a sine of -1, which takes an anchor at
    // (1, 0) to (0, 1) before the room's position is added.
    const float turn = static_cast<float>(room.chip->rotation) * -Zizuz::Math::kHalfPi;
    const float spin = anchorYaw + room.yaw;
    for (std::uint32_t j = 0; j < itemCount; ++j) {
        const WedgeSlot& slot = kWedgeSlots[j];
        // Two turns are summed: the anchor turns with the piece's rotation about the room's
        // centre, the slot turns by spin about the anchor.
        const float x = px * std::cos(turn) + pz * std::sin(turn) + room.x + slot.x * std::cos(spin) +
                        slot.z * std::sin(spin);
        const float z = -px * std::sin(turn) + pz * std::cos(turn) + room.z - slot.x * std::sin(spin) +
                        slot.z * std::cos(spin);
        if (items[j] < 0) {
            MazeObjectPlacement object;
            object.x = x;
            object.y = room.y + kObjectLift;
            object.z = z;
            object.yaw = slot.yaw + room.yaw + anchorYaw;
            object.cell = &room;
            (void)objects.pushBack(object);
            continue;
        }
        // Tested before createTbox, so no box is created that the full list could not take.
        if (treasures.count() >= kMostTreasures) {
            continue;
        }
        MazeTboxPlacement box;
        box.boxId = static_cast<std::int16_t>(createTbox(*owner, static_cast<std::uint8_t>(items[j]),
                                                         static_cast<std::uint8_t>(layerKey), secondHalf,
                                                         static_cast<std::uint8_t>(floorIndex)));
        box.x = x;
        box.y = kBoxHeight;
        box.z = z;
        box.yaw = anchorYaw + slot.yaw;
        box.cell = &room;
        (void)treasures.pushBack(box);
    }
}
