// The style of a floor: the half's style byte of the layer's row, with the
// floor marks the run rolled at its start where the byte asks for them.
#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/maze_make_data_table.h"

// Resolves one byte per floor that the other queries here read bit by bit: 0x01 chooses the asset
// set and 0x10 is handed on as a flag. Bit 0x20 in the half's byte is only a request and is
// swapped for the run's mark, so 0x30 with mark 0x01 gives 0x11. Without that bit, floor 2 of
// layer 0 takes the second half's byte. A missing table or an index out of range gives 0, so both
// bit queries then answer no.
std::uint8_t MazeMaker::floorStyle(std::int32_t layer, std::int32_t floor) const {
    if (table == nullptr || layer < 0 || floor < 0 || floor >= 10 ||
        static_cast<std::uint32_t>(layer) >= table->layers.count()) {
        return 0;
    }
    const InfinityLayerData& row = table->layers[static_cast<std::uint32_t>(layer)];
    const std::uint8_t halfByte = floor < 5 ? row.params[3] : row.params[4];
    if ((halfByte & 0x20) != 0) {
        const std::uint8_t* marks = owner != nullptr ? owner->getFloorMarks() : nullptr;
        const auto index = static_cast<std::uint32_t>(layer * 10 + floor);
        const std::uint8_t mark = marks != nullptr && index < Infinity::kFloorCount ? marks[index] : 0;
        return static_cast<std::uint8_t>((halfByte & ~0x20) | mark);
    }
    return floor >= 5 || (layer == 0 && floor == 2) ? row.params[4] : row.params[3];
}

std::uint8_t MazeMaker::hasStyleBit4(std::int32_t layer, std::int32_t floor) const {
    return (floorStyle(layer, floor) & 0x10) != 0 ? 1 : 0;
}

bool MazeMaker::usesAltAssets(std::int32_t layer, std::int32_t floor) const {
    return (floorStyle(layer, floor) & 0x01) != 0;
}

// True as well for floor 2 of layer 0 whatever its byte holds, since floorStyle sets that floor
// apart from its half.
bool MazeMaker::styleFromMarks(std::int32_t layer, std::int32_t floor) const {
    if (table == nullptr || layer < 0 || floor < 0 || floor >= 10 ||
        static_cast<std::uint32_t>(layer) >= table->layers.count()) {
        return false;
    }
    const InfinityLayerData& row = table->layers[static_cast<std::uint32_t>(layer)];
    return ((floor < 5 ? row.params[3] : row.params[4]) & 0x20) != 0 || (layer == 0 && floor == 2);
}

const char* MazeMaker::assetName(std::int32_t layer, std::int32_t floor, std::uint32_t index) const {
    if (table == nullptr || layer < 0) {
        return "";
    }
    return table->getAsset(usesAltAssets(layer, floor) ? 1 : 0, static_cast<std::uint32_t>(layer), index);
}

// Without a table the 0 makes placeSwitch's upgrade chance nil and placeBoxRooms's share 1.
float MazeMaker::define(std::int32_t id) const {
    if (table == nullptr) {
        frameworkLog(1, "notfound MazeDefine: %d\n", id);
        return 0.0f;
    }
    return table->getDefine(id);
}
