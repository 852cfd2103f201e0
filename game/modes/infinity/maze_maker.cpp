// The generator object: its chips, the chip query, the box table and the
// reset of the scramble-raid block.
#include "game/modes/infinity/maze_maker.h"

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"

#include "framework/core/text_helpers.h"

// Sets up the generator object and serves the queries and small steps the rest of the generation
// leans on. The constructor gives empty tables, and buildChips must follow before chips are
// searched, since it supplies the table and the owner. Boxes are appended to one run-wide table
// whose index is the box's id. The floor calls at the end hand the maker itself to the field
// scene, reached through owner, run and app, and do nothing while a link of that chain is null.
MazeMaker::MazeMaker() {
    for (std::int32_t kind = 0; kind < MazeChip::kKindCount; ++kind) {
        chips[kind].kind = kind;
    }
    for (std::uint16_t& item : boxItems) {
        item = kNoItem;
    }
    for (auto& list : raidParties) {
        for (std::uint16_t& id : list) {
            id = kNoChara;
        }
    }
    textBuffer.create();
}

void MazeMaker::buildChips(const Infinity::MazeMakeDataTable* chipTable, Infinity* chipOwner) {
    // Both pointers are kept, not copied, so the table and the owner must outlive their use by the
    // maker.
    owner = chipOwner;
    table = chipTable;
    monsterTable.owner = chipOwner;
    for (std::int32_t kind = 0; kind < MazeChip::kKindCount; ++kind) {
        chips[kind].build(kind, chipTable);
    }
}

bool MazeMaker::findChips(std::int32_t openMask, std::uint32_t family, std::uint32_t exclude,
                          Zizuz::PArray<std::int32_t>& out) const {
    out.reset();
    for (const MazeChip& chip : chips) {
        // One shared bit is enough for family and for exclude, but the open mask must be equal: a
        // query for 3 does not take a chip that opens 7.
        if ((chip.flags & family) != 0 && (chip.flags & exclude) == 0 && chip.open == openMask) {
            (void)out.pushBack(chip.kind);
        }
    }
    // On a miss kind 0 is put in the list, so out holds an entry either way and the return value
    // tells a match from the fallback.
    if (out.count() > 0) {
        return true;
    }
    (void)out.pushBack(0);
    return false;
}

void MazeMaker::resetScrambleRaid(bool keepOptions) {
    if (owner != nullptr) {
        owner->resetStreams(3);
    }
    for (std::uint8_t& kind : houseKinds) {
        kind = 0;
    }
    for (auto& list : raidParties) {
        for (std::uint16_t& id : list) {
            id = kNoChara;
        }
    }
    // The mask keeps bits 4 to 19: 0x300125 becomes 0x120. Without keepOptions all options go to
    // 0.
    runOptions = keepOptions ? runOptions & 0xFFFF0u : 0u;
    frameworkLog(0, "reset scramble-raid setting\n");
}

std::uint16_t createTbox(MazeMaker& maker, std::uint8_t kind, std::uint8_t layer, std::uint8_t upperHalf,
                         std::uint8_t floor) {
    const std::uint32_t count = maker.boxes.count();
    // The capacity is also the length of boxItems and boxStates, so an index given out here has a
    // slot in both.
    if (count >= MazeMaker::kBoxCapacity) {
        frameworkLog(1, "createTbox: ippai!\n");
        return 0;
    }
    TboxRecord box;
    box.kind = kind;
    box.layerIndex = layer;
    box.upperHalf = upperHalf;
    box.floorIndex = floor;
    (void)maker.boxes.pushBack(box);
    // Taken after the append, so the third box gets 2.
    return static_cast<std::uint16_t>(maker.boxes.count() - 1);
}

namespace {

FieldScene* makerField(const MazeMaker& maker) {
    // The owner is null until buildChips has run, hence the test at the start of the chain.
    const InfinityRun* run = maker.owner != nullptr ? maker.owner->getRun() : nullptr;
    return run != nullptr && run->app != nullptr ? run->app->getFieldMap() : nullptr;
}

}  // namespace

void MazeMaker::placeFloorDevices(std::int32_t layer, std::int32_t floor) {
    if (FieldScene* field = makerField(*this)) {
        field->placeFloorDevices(*this, layer, floor);
    }
}

void MazeMaker::setReturnPoint() {
    if (FieldScene* field = makerField(*this)) {
        field->setFloorReturnPoint(*this);
    }
}

void MazeMaker::setupFloorChips(std::int32_t layer, std::int32_t floor) {
    if (FieldScene* field = makerField(*this)) {
        field->setupFloorChips(*this, layer, floor);
    }
}
