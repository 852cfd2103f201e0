// Fuzz target of a whole run's creation and its floor texts: the input gives
// the reset count (the run's seed), the layer rows (floors per half, sizes,
// style and colour bytes), the defines the generator and the writer read,
// a colour set, a light definition and a point of every position kind. The
// run is created, every floor written as map text and read back by the
// field's reader; each built floor passes the floor checks, holds at most
// 16 boxes and 32 monsters, and the same run created again writes the same
// bytes.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_ops.h"
#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace {

constexpr std::uint32_t kLayers = 4;
constexpr std::int32_t kDefineKeys[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 19, 22, 24, 143, 147, 148, 149, 150, 151, 152, 159,
                                        160, 161, 162};
constexpr std::uint32_t kDefineCount = sizeof kDefineKeys / sizeof kDefineKeys[0];

// The input, in this order; missing bytes read as 0.
struct Input {
    std::int32_t resetCount = 0;
    // Per layer: floors of the two halves (0-2 each), the colour byte, the
    // two half style bytes, then four sizes (0-9, as the creation clamps
    // them).
    std::uint8_t layers[kLayers][9] = {};
    float defines[kDefineCount] = {};
    float colours[25] = {};
    float light[7] = {};
    // A point of the crystal, break, box and monster kinds of group 1.
    float points[4][4] = {};

    Input(const std::uint8_t* data, std::size_t size) {
        FuzzSupport::FieldReader reader(data, size);
        reader.take(&resetCount, 4);
        reader.take(layers, sizeof layers);
        reader.take(defines, sizeof defines);
        reader.take(colours, sizeof colours);
        reader.take(light, sizeof light);
        reader.take(points, sizeof points);
    }
};

using FuzzSupport::fail;

InfinityPosData pointRow(std::int32_t group, const float point[4]) {
    InfinityPosData row;
    row.key = group;
    row.weight = 1;
    for (std::uint32_t slot = 0; slot < InfinityPosData::kPositions; ++slot) {
        const bool kept = slot == 0;
        row.x[slot] = kept ? point[0] : 1000.0f;
        row.y[slot] = kept ? point[1] : 1000.0f;
        row.z[slot] = kept ? point[2] : 1000.0f;
        row.w[slot] = kept ? point[3] : 1000.0f;
    }
    row.used = true;
    return row;
}

// The rig's table made the input's: rows, defines, colours, light, points.
void setTable(MazeTest::MazeRig& rig, const Input& input) {
    Infinity::MazeMakeDataTable& table = rig.table;
    table.defines.reset();
    for (std::uint32_t n = 0; n < kDefineCount; ++n) {
        InfinityDefineData define;
        define.key = kDefineKeys[n];
        define.value = input.defines[n];
        define.used = true;
        (void)table.defines.pushBack(define);
    }
    for (std::uint32_t l = 0; l < kLayers && l < table.layers.count(); ++l) {
        InfinityLayerData& row = table.layers[l];
        const std::uint8_t* bytes = input.layers[l];
        row.countA = bytes[0] % 3;
        row.countB = bytes[1] % 3;
        row.params[1] = bytes[2];
        row.params[2] = bytes[2];
        row.params[3] = bytes[3];
        row.params[4] = bytes[4];
        for (std::uint32_t n = 0; n < 10; ++n) {
            const bool used = n % 5 < (n < 5 ? row.countA : row.countB);
            row.pairA[n] = used ? static_cast<std::uint8_t>(bytes[5 + n % 2] % 10) : 0;
            row.pairB[n] = used ? static_cast<std::uint8_t>(bytes[7 + n % 2] % 10) : 0;
        }
    }
    table.colors.reset();
    InfinityColorData colours;
    colours.id = input.layers[0][2];
    for (std::uint32_t n = 0; n < 25; ++n) {
        colours.values[n] = std::bit_cast<std::uint32_t>(input.colours[n]);
    }
    colours.used = true;
    (void)table.colors.pushBack(colours);
    table.pointLights.reset();
    InfinityPointLightData light;
    (void)light.name.assign("light");
    for (std::uint32_t n = 0; n < 4; ++n) {
        light.values[n] = std::bit_cast<std::uint32_t>(input.light[n]);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        light.floats[n] = input.light[4 + n];
    }
    light.used = true;
    (void)table.pointLights.pushBack(light);
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        (void)table.assets[0][l][40].assign("light");
        (void)table.assets[1][l][40].assign("light");
    }
    // The rig's own box rows (the box rooms) stay; the input's come after.
    static const std::vector<InfinityPosData> roomBoxes(table.posTbox.begin(), table.posTbox.end());
    table.posTbox.reset();
    for (const InfinityPosData& row : roomBoxes) {
        (void)table.posTbox.pushBack(row);
    }
    table.posMons.reset();
    table.posCrystal.reset();
    table.posBreak.reset();
    (void)table.posCrystal.pushBack(pointRow(1, input.points[0]));
    (void)table.posBreak.pushBack(pointRow(1, input.points[1]));
    (void)table.posTbox.pushBack(pointRow(19, input.points[2]));
    (void)table.posMons.pushBack(pointRow(19, input.points[3]));
}

// Every floor's text of the run created from the record.
std::vector<std::string> createAndWrite(MazeMaker& maker, InfinityRunRecord& record, std::int32_t resets) {
    record.clear();
    record.resetCount = resets;
    maker.createMaze();
    std::vector<std::string> texts;
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        for (std::int32_t f = 0; f < 10; ++f) {
            const MazeFloor& floor = maker.layers[l].floors[f];
            if (floor.initialized == 0) {
                continue;
            }
            if (floor.treasures.count() > MazeFloor::kMostTreasures ||
                floor.monsters.count() > MazeFloor::kMostMonsters) {
                fail("floor " + std::to_string(l) + "-" + std::to_string(f) + " holds too many boxes or monsters");
            }
            if (floor.built != 0) {
                const std::string found = MazeChecks::checkFloor(floor);
                if (!found.empty()) {
                    fail("floor " + std::to_string(l) + "-" + std::to_string(f) + ": " + found +
                         MazeChecks::picture(floor));
                }
            }
            std::uint64_t length = 0;
            const char* text = maker.writeFloorOps((f & 1) != 0, static_cast<std::int32_t>(l), f, &length);
            if (length >= MazeTextBuffer::kCapacity || text[length] != '\0') {
                fail("a floor text ran past its buffer");
            }
            texts.emplace_back(text, length);
        }
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    static MazeTest::MazeRig rig;
    static InfinityRunRecord record;
    (void)started;
    if (rig.maker == nullptr) {
        return 0;
    }
    const Input input(data, size);
    setTable(rig, input);
    rig.maker->buildChips(&rig.table, nullptr);
    rig.maker->runRecord = &record;
    // A reset count of 0 or 1 draws a time seed: kept to the counted ones.
    const std::int32_t resets = input.resetCount == 0 || input.resetCount == 1 ? 2 : input.resetCount;
    const std::vector<std::string> first = createAndWrite(*rig.maker, record, resets);
    for (const std::string& text : first) {
        FieldMap field(0, nullptr);
        if (!field.readDescription(nullptr, text.c_str(), static_cast<std::uint32_t>(text.size()), false)) {
            fail("the field's reader refused a floor text");
        }
    }
    if (createAndWrite(*rig.maker, record, resets) != first) {
        fail("the same run wrote other texts");
    }
    return 0;
}
