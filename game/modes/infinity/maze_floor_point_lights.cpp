// The floor's point lights: one per point of every cell's chosen light set,
// coloured and ranged by the light definition the layer's setting 40 names.
#include <bit>
#include <cstring>

#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Looks up one light definition for the whole floor by name and stamps it at each point of the
// cells' chosen light sets. The list is emptied first, so a missing table, name or definition
// leaves the floor with no point lights. Colour and range are shared by the lights of a floor;
// their positions add the definition's offset, the cell and the point.
constexpr std::uint32_t kLightSetting = 40;

// A definition row's seven values: offset x, y, z, red, green, blue and the
// outer range, read as floats.
struct LightDefinition {
    float offset[3];
    float colour[3];
    float range;
};

// The row keeps its first four values as raw 32-bit patterns, which are reinterpreted rather than
// converted. Red is therefore the last of the raw values, while green, blue and range are stored
// as floats.
LightDefinition definitionOf(const InfinityPointLightData& row) {
    const float values[7] = {std::bit_cast<float>(row.values[0]), std::bit_cast<float>(row.values[1]),
                             std::bit_cast<float>(row.values[2]), std::bit_cast<float>(row.values[3]),
                             row.floats[0],                       row.floats[1],
                             row.floats[2]};
    return {{values[0], values[1], values[2]}, {values[3], values[4], values[5]}, values[6]};
}

}  // namespace

void MazeFloor::buildPointLights() {
    pointLights.reset();
    if (owner == nullptr || owner->table == nullptr) {
        return;
    }
    const char* name = owner->assetName(layerKey, floorIndex, kLightSetting);
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    const InfinityPointLightData* found = nullptr;
    for (const InfinityPointLightData& row : owner->table->pointLights) {
        // The first used row with the name wins, so a later duplicate has no effect.
        if (row.used && std::strcmp(row.name.text(), name) == 0) {
            found = &row;
            break;
        }
    }
    if (found == nullptr) {
        return;
    }
    const LightDefinition light = definitionOf(*found);
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            const MazeCell& cell = *cellAt(row, column);
            // lightSet counts from one, with 0 for no set: on a chip with 3 sets, 3 reads index 2
            // and 4 is skipped.
            if (cell.chip == nullptr || cell.chip->group == 0 || cell.lightSet == 0 ||
                cell.lightSet > cell.chip->crystalSets.count()) {
                continue;
            }
            const MazePointSet& set = cell.chip->crystalSets[cell.lightSet - 1];
            for (std::uint32_t n = 0; n < set.count; ++n) {
                MazePointLight added;
                added.range = light.range;
                added.x = light.offset[0] + cell.x + set.points[n].x;
                added.y = light.offset[1] + cell.y + set.points[n].y;
                added.z = light.offset[2] + cell.z + set.points[n].z;
                added.red = light.colour[0];
                added.green = light.colour[1];
                added.blue = light.colour[2];
                // A failed append ends the build but keeps the lights already added.
                if (pointLights.pushBack(added) != Zizuz::ZE_RESULT_NO_ERROR) {
                    return;
                }
            }
        }
    }
}
