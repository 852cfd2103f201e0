/*
 * Makes what the stage of mini-game 13 needs, in two ways. buildDemoDialStage turns the melon's
 * shapes and the glasses' rig into packages and appends them to the caller's files, while the two
 * table functions and the marker line return their result for the caller to place. The parts meet
 * through shared constants: the eyewear's package and its attach rows use one model name, and the
 * partner's id stands in both tables.
 */
#include "tools/demo/demo_dial_stage.h"

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_figure_rig.h"
#include "tools/demo/demo_figures.h"
#include "tools/demo/demo_minigame_games.h"
#include "tools/demo/demo_props.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

using N = std::int64_t;
using S = std::string;

// Fixed notation with six decimals, so -2.6f becomes "-2.600000" and never an exponent.
std::string stageCoordinate(float value) { return std::to_string(value); }

// A striped melon a little under half a unit across, resting on the ground.
DemoProp melonProp() {
    DemoProp melon{kDemoDialTargetModel, "o_f42evt10", {}};
    // The centre's height equals the half height, 0.2, so the underside lies at y = 0; change both
    // together or the melon floats or sinks.
    melon.shapes.push_back({PropShape::kGem, {0.0f, 0.2f, 0.0f}, {0.22f, 0.2f, 0.22f}, 0xFF2E7A34u});
    for (const float x : {-0.1f, 0.0f, 0.1f}) {
        melon.shapes.push_back({PropShape::kBox, {x, 0.2f, 0.0f}, {0.015f, 0.17f, 0.17f}, 0xFF1E4A22u});
    }
    return melon;
}

// The glasses, model space at the wearer's point before the eyes: two
// lenses, the bridge and the temples back to the ears (a prop: no clips).
FigureRig glassesRig() {
    FigureRig rig;
    rig.kind = FigureKind::kProp;
    rig.joints.push_back({"Frame", -1, {0.0f, 0.0f, 0.0f}});
    // Takes a centre and half sizes but stores the two corners: a lens at x 0.042 with half width
    // 0.03 runs from 0.012 to 0.072. The leading 0 binds each box to "Frame", the rig's one joint.
    const auto box = [&rig](float x, float y, float z, float hx, float hy, float hz, FigureColour colour) {
        rig.boxes.push_back({0, {x - hx, y - hy, z - hz}, {x + hx, y + hy, z + hz}, colour});
    };
    for (const float side : {-1.0f, 1.0f}) {
        box(side * 0.042f, 0.0f, 0.0f, 0.03f, 0.02f, 0.004f, kFigureTrousers);
        box(side * 0.042f, 0.0f, 0.002f, 0.034f, 0.024f, 0.003f, kFigureDark);
        box(side * 0.078f, 0.006f, -0.05f, 0.003f, 0.004f, 0.05f, kFigureDark);
    }
    // Half width 0.012 reaches exactly to the inner edges of both lenses (0.042 - 0.03).
    box(0.0f, 0.006f, 0.002f, 0.012f, 0.004f, 0.003f, kFigureDark);
    rig.height = 0.05f;
    rig.centre = rig.neck = rig.head = rig.emotion = 0.0f;
    return rig;
}

// The nested loops name 24 fields, "talkMotion0" to "answerFace3", and set each to 0.
TblTool::Row linkChr(N id, const char* name) {
    TblTool::NamedValues values = {{"charId", id}, {"name", S{name}}, {"stance0", N{1}}, {"stance1", N{1}},
                                   {"stance2", N{1}}};
    for (int n = 0; n < 4; ++n) {
        const S i = std::to_string(n);
        for (const char* field : {"talkMotion", "talkVoice", "talkFace", "answerMotion", "answerVoice", "answerFace"}) {
            values.push_back({field + i, N{0}});
        }
    }
    return TblTool::schemaRow("BtlWinLinkChr", values);
}

// The order of the members matters: member1 also becomes the talker and member2 the answerer.
TblTool::Row linkPair(N pairId, N member1, N member2) {
    return TblTool::schemaRow(
        "BtlWinLinkPair",
        {{"pairId", pairId}, {"reserved", N{0}}, {"member1", member1}, {"member2", member2}, {"talkerId", member1},
         {"answererId", member2}, {"layoutAngle", 0.0}, {"scriptValue0", N{0}}, {"scriptValue1", N{0}},
         {"talkerStance", N{0}}, {"answererStance", N{0}}, {"scriptValue4", N{0}}, {"scriptValue5", N{0}},
         {"sideOffset", 0.6}, {"depthOffset", 0.0}, {"talkerAngle", 0.0}, {"answererAngle", -2000.0},
         {"secondScriptValue", N{0}}, {"talkMode", N{255}}, {"answerLetter", N{0}}, {"suffix", S{"-"}},
         {"condition", S{"-"}}});
}

}  // namespace

// The four leading spaces are the depth of an object below "MapObjects" in the map source, and the
// closing newline lets further lines follow.
std::string dialStageObjectLine() {
    const float* at = kDemoDialStageAt;
    return std::string("    AssetObject asset=\"\" name=\"MG13_STAGE\" flag=0x0 pos=") + stageCoordinate(at[0]) + "," +
           stageCoordinate(at[1]) + "," + stageCoordinate(at[2]) + "\n";
}

TblTool::Table victoryLinkTable() {
    TblTool::Table table;
    table.rows.push_back(linkChr(kDemoPlayer.id, "Tovin"));
    table.rows.push_back(linkChr(kDemoDialPartner, "Aren"));
    table.rows.push_back(linkPair(1, kDemoPlayer.id, kDemoDialPartner));
    // The boat course's pair: the player and the map character.
    table.rows.push_back(linkChr(kDemoMapCharacter.id, "Merel"));
    table.rows.push_back(linkPair(2, kDemoPlayer.id, kDemoMapCharacter.id));
    // The fallback: id 0, with -1 for both members and so for talker and answerer too.
    table.rows.push_back(linkPair(0, -1, -1));
    return table;
}

TblTool::Table attachTable() {
    TblTool::Table table;
    for (const N id : {N{kDemoPlayer.id}, N{kDemoMapCharacter.id}, N{kDemoDialPartner}}) {
        // The lenses reach back to z = -0.004, so the shift of 0.004 brings their rear face to the
        // attach point.
        table.rows.push_back(TblTool::schemaRow("AttachTransformData", {{"id", id},
                                                                        {"modelName", S{"-"}},
                                                                        {"pointName", S{kDemoEyewearModel}},
                                                                        {"translation", S{"0.0,0.0,0.004"}},
                                                                        {"rotation", S{"0.0,0.0,0.0"}},
                                                                        {"scale", S{"1.0,1.0,1.0"}}}));
    }
    return table;
}

// The melon's package is appended before the glasses are made, so files keeps it even when the
// glasses fail and the result is false.
bool buildDemoDialStage(std::vector<DemoFile>& files, std::string* problem) {
    const DemoProp melon = melonProp();
    Bytes cluster = propCluster(melon);
    if (cluster.empty()) {
        return fail(problem, std::string("the target ") + melon.asset);
    }
    DemoPackage package;
    package.add(melon.asset, std::string(melon.file) + ".scene.clu", "p_scene", std::move(cluster),
                PkgTool::Method::Zstd);
    files.push_back({std::string(kDemoAssetFolder) + melon.asset + ".pkg", package.write()});
    std::uint32_t palette[kFigureColourCount];
    for (std::uint32_t& colour : palette) {
        colour = 0xFF202020u;
    }
    // The glasses use just two colour slots: the dark one keeps the grey filled in above, and the
    // trousers' slot is borrowed for the pale lenses.
    palette[kFigureTrousers] = 0xFFB8D8F0u;
    std::vector<std::string> problems;
    Bytes glasses = figureModelPackage(kDemoEyewearModel, glassesRig(), palette, &problems);
    // A reported problem fails the build even if bytes came back. The message quotes the first
    // one, and the empty check guards front(), which needs an element.
    if (glasses.empty() || !problems.empty()) {
        return fail(problem, std::string("the eyewear ") + kDemoEyewearModel +
                                 (problems.empty() ? std::string() : ": " + problems.front()));
    }
    files.push_back({std::string(kDemoAssetFolder) + kDemoEyewearModel + ".pkg", std::move(glasses)});
    return true;
}

}  // namespace DemoTool
