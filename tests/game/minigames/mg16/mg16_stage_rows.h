// Stage 1 of the stage shooter as t_mg16 rows: its course, floors, an
// effect, two formations of enemies a to c, a party member and their shots
// and hit spheres. The stage test and the course fuzz target's seeds start
// from it.
#pragma once

#include <string>
#include <vector>

#include "tools/tbl/tbl_writer.h"

namespace Mg16Rows {

// The rows refer to each other by name and number: a shot's owner and a sphere's key must repeat a
// character's key, and the map and course rows share stageId 1. N and S fix each cell's type, as a
// bare 1 would be an int and a bare literal a char pointer.
inline std::vector<TblTool::Row> stageOne() {
    using N = std::int64_t;
    using S = std::string;
    using TblTool::schemaRow;
    // The same hp goes into all three maxHp columns, so a character's strength does not depend on
    // which of them the game reads.
    const auto chara = [](const char* key, N id, N kind, N hp) {
        // Each enemy is worth 10 points, which is what lets the stage test expect a score above 0
        // after a kill.
        return schemaRow("MG16Chara", {{"key", S{key}}, {"scale", 1.0}, {"height", 2.0}, {"maxHp0", hp},
                                       {"maxHp1", hp}, {"maxHp2", hp}, {"points", N{10}}, {"charaKind", kind},
                                       {"charaFlags", S{"L"}}, {"charaId", id}, {"knockbackRate", 1.0}});
    };
    // Flags and speed are the only things that vary between rows. Damage 40 against enemy_a's 60
    // hp means one plain hit does not bring it down.
    const auto shot = [](const char* owner, N flags, double speed) {
        // The lifetime of 4 s is the row's own, so these shots do not rely on the general
        // ten-second end.
        return schemaRow("MG16Shot", {{"owner", S{owner}}, {"shotFlags", flags}, {"damage", N{40}},
                                      {"speed", speed}, {"power", 1.0}, {"hitRadius", 0.6}, {"lifetime", 4.0}});
    };
    // Order and number matter to the stage test: it takes the player's first shot row as the
    // homing one, and expects two floor pieces and one effect. A row added here for stage 1 can
    // change those counts.
    std::vector<TblTool::Row> rows = {
        chara("quill", 1, 1, 800),
        shot("quill", 0x41, 40.0),
        schemaRow("MG16Atari", {{"key", S{"quill"}}, {"radius", 1.0}}),
        chara("enemy_a", 4400, 2, 60),
        shot("enemy_a", 0x10, 30.0),
        shot("enemy_a", 0x80, 20.0),
        schemaRow("MG16Atari", {{"key", S{"enemy_a"}}, {"radius", 1.5}}),
        chara("enemy_b", 4430, 2, 90),
        shot("enemy_b", 0x40, 25.0),
        schemaRow("MG16Atari", {{"key", S{"enemy_b"}}, {"radius", 1.2}}),
        chara("enemy_c", 4460, 2, 120),
        shot("enemy_c", 0x100, 25.0),
        schemaRow("MG16Atari", {{"key", S{"enemy_c"}}, {"radius", 2.0}}),
        schemaRow("MG16MapSet", {{"stageId", N{1}}, {"rowCount", N{21}}, {"rowSpacing", 50.0}, {"nearDepth", -20.0},
                                 {"farDepth", 1000.0}, {"swayHoldY", 2.0}, {"swayMinX", 10.0}, {"swayMaxX", 40.0},
                                 {"swayMinY", 5.0}, {"swayMaxY", 20.0}, {"swaySpeed", 0.3}, {"swaySpeedLimit", 8.0}}),
        schemaRow("MG16MapColor", {{"stageId", N{1}}, {"fogColor0", 0.7}, {"fogColor1", 0.8}, {"fogColor2", 0.9},
                                   {"fogNear", 100.0}, {"fogFar", 900.0}, {"fogRate", 1.0}, {"glowScale", 1.2}}),
        schemaRow("MG16MapFloor", {{"stageId", N{1}}, {"pieceName", S{"I_MG16_FLOOR0"}}, {"halfWidth", 60.0},
                                   {"uSpan", 2.0}, {"vStep", 0.25}, {"uScrollSpeed", 0.01}, {"speed", -0.5}}),
        schemaRow("MG16MapFloor", {{"stageId", N{1}}, {"pieceName", S{"I_MG16_FLOOR1"}}, {"halfWidth", 90.0},
                                   {"uSpan", 3.0}, {"vStep", 0.25}, {"speed", -0.4}}),
        schemaRow("MG16MapObj", {{"stageId", N{1}}, {"pieceName", S{"gate"}}, {"offset2", 900.0}, {"scale0", 1.0},
                                 {"scale1", 1.0}, {"scale2", 1.0}, {"speed", -1.0}}),
        schemaRow("MG16MapEff", {{"stageId", N{1}}, {"pieceEffectId", N{2380}}, {"pieceName", S{"minigame/mg16_fx0"}},
                                 {"offset2", 400.0}, {"scale", 2.0}, {"speed", -1.0}, {"wrapParam", 0.2}}),
        schemaRow("MG16Composition", {{"compositionId", N{0}}, {"value9", 12.0}, {"value10", 40.0}, {"value11", 1.0},
                                      {"value17", 1.0}, {"value18", 1.0}, {"value19", 1.0}, {"value20", 400.0},
                                      {"value21", 60.0}, {"value22", 1.0}, {"value23", 1.0}}),
        schemaRow("MG16Composition", {{"compositionId", N{1}}, {"value9", 16.0}, {"value11", 1.5}, {"value17", 1.0},
                                      {"value18", 1.0}, {"value20", 400.0}, {"value21", 60.0}}),
    };
    // Formation 0 and 1 of stage 1: enemies a to c by second.
    const char* cells[][3] = {{"a", "_", "a"}, {"b", "c", "_"}, {"aU", "_", "bD2"}, {"c", "a", "b"}};
    // The group number is the formation number handed to startFormation; both formations use the
    // same four lines.
    for (N group = 0; group < 2; ++group) {
        // The bound has to match the number of lines in cells, since nothing else guards the
        // index.
        for (N line = 0; line < 4; ++line) {
            // The interval is 2 + line * 3 + group, giving 2, 5, 8 and 11 for formation 0 and 3,
            // 6, 9 and 12 for formation 1. A ten-second run of formation 0 therefore reaches its
            // first three lines and not the fourth.
            rows.push_back(schemaRow("MG16Arrange", {{"group", group}, {"interval", N{2 + line * 3 + group}},
                                                     {"cell2", S{cells[line][0]}}, {"cell4", S{cells[line][1]}},
                                                     {"cell6", S{cells[line][2]}}}));
        }
    }
    return rows;
}

}  // namespace Mg16Rows
