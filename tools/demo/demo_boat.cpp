/*
 * Generates the demo's lake map and boat course as game data, from the constants at the top to
 * finished file bytes. The source functions write text for the map description and the scripts;
 * buildDemoBoat parses or assembles it and pushes the results into the file list, along with the
 * driver, the models, the ground settings, the HUD sheet and the effects. The table functions work
 * apart from it: they return a table or append rows to one the caller owns. Names and positions
 * needed on both sides come from demo_boat.h, so that map, scripts and rows keep agreeing.
 */
#include "tools/demo/demo_boat.h"

#include <cstdio>

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_hinged_model.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/eff/eff_writer.h"
#include "tools/inf/inf_writer.h"
#include "tools/ops/ops_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {
namespace {

using N = std::int64_t;
using S = std::string;
using ZizuzTools::fail;

// Prints with six decimals, so -2.58f becomes "-2.580000" and 38.4f shows its float rounding as
// "38.400002". The decimal sign follows the C locale; a locale with a decimal comma would break
// the comma-separated lists built from these numbers.
std::string lakeNumber(float value) { return std::to_string(value); }

// Takes a reference to an array of exactly three floats, so a pointer or a point of another length
// does not compile.
std::string lakePoint(const float (&at)[3]) {
    return lakeNumber(at[0]) + "," + lakeNumber(at[1]) + "," + lakeNumber(at[2]);
}

// The driver: a figure of its own under name row 5861.
constexpr DemoCharacter kBoatDriver = {
    kDemoBoatDriverRow, "C_CHR966", {0.3f, 0.3f, 0.6f}, 1.6f, 0.48f,
    {0xFFE0B898u, 0xFF303060u, 0xFF4A3A2Au, 0xFF3050A0u, 0xFF202040u, 0xFF4A3020u, 0xFFF0F0F0u, HairCut::kShort,
     FaceShape::kRound, FigureBuild::kStocky, false},
    FigureKind::kPerson};

// The course's routes: every course starts by the title boat and runs out
// across the lake along +z, a little bend each; course 0 is the demo's
// (its flags below).
struct BoatRoutePoint {
    // There is no y here: boatCoursePoint puts every point at the water's height.
    float x;
    float z;
};
constexpr BoatRoutePoint kBoatRoutes[4][5] = {
    {{26.26f, 72.0f}, {27.0f, 100.0f}, {30.0f, 130.0f}, {27.0f, 160.0f}, {26.0f, 190.0f}},
    {{26.26f, 72.0f}, {22.0f, 100.0f}, {20.0f, 130.0f}, {24.0f, 160.0f}, {26.0f, 200.0f}},
    {{26.26f, 72.0f}, {32.0f, 105.0f}, {28.0f, 140.0f}, {34.0f, 175.0f}, {30.0f, 210.0f}},
    {{26.26f, 72.0f}, {20.0f, 110.0f}, {32.0f, 150.0f}, {20.0f, 190.0f}, {26.0f, 230.0f}},
};

// Course 0's flags by distance along the route, to either side; the
// kinds 10 (normal), 11 (special) and 12 (normal, 2 points).
struct BoatFlagPlace {
    // The places are 20 apart and end at 85, which lies inside every route: even course 0 covers
    // 118 along z, from 72 to 190.
    float distance;
    float offset;
    N kind;
};
constexpr BoatFlagPlace kBoatFlags[] = {{25.0f, 1.5f, 10}, {45.0f, -1.5f, 11}, {65.0f, 1.5f, 12}, {85.0f, -1.5f, 10}};

// Cuboid models in flat colours: the boat, the wake, the float, the rope
// and the two flags.
constexpr float kBoatWhite[2] = {0.25f, 0.25f};
constexpr float kBoatRed[2] = {0.75f, 0.25f};
constexpr float kBoatYellow[2] = {0.25f, 0.75f};
constexpr float kBoatBlue[2] = {0.75f, 0.75f};

// A palette of four flat colours, one for each 2 x 2 block of texels. The kBoat colour points aim
// at the block centres: 0.25 x 4 = 1.0 is the border between texels 0 and 1, which hold the same
// colour, so filtering between neighbours mixes nothing in. Moving a block here means moving its
// colour point too.
Picture boatPicture() {
    Picture picture(4, 4);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            const bool right = x >= 2;
            const bool low = y >= 2;
            picture.set(x, y, !low ? (right ? 0xFFC83030u : 0xFFF0F0F0u) : (right ? 0xFF3060C0u : 0xFFE8D040u));
        }
    }
    return picture;
}

// Taken as centre and half extents, the hull reaches from y 0 to 0.6, and the thin "locator1"
// plate starts right there, at 0.62 - 0.02. That name marks the driver's seat, so it has to
// survive any change of shape. The hull is the one part given two different colours; the other
// parts repeat theirs.
constexpr HingedPart kBoatHullParts[] = {
    {"hull", {0.0f, 0.3f, 0.0f}, {0.9f, 0.3f, 2.2f}, {kBoatWhite[0], kBoatWhite[1]}, {kBoatBlue[0], kBoatBlue[1]}, false},
    {"locator1", {0.0f, 0.62f, -0.6f}, {0.3f, 0.02f, 0.3f}, {kBoatRed[0], kBoatRed[1]}, {kBoatRed[0], kBoatRed[1]}, false},
};
// One "wait" clip with zero turn, shared by every model here except the rope, so those models have
// a clip but stay still.
constexpr HingeTurn kBoatStill[] = {{"wait", 0.0f, 0.0f, 1.0f}};
constexpr HingedModel kBoatHull = {"boat_root", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kBoatHullParts, kBoatStill, true};

constexpr HingedPart kBoatWakeParts[] = {
    {"wave", {0.0f, 0.02f, -2.8f}, {1.0f, 0.02f, 0.6f}, {kBoatWhite[0], kBoatWhite[1]}, {kBoatWhite[0], kBoatWhite[1]}, false}};
constexpr HingedModel kBoatWake = {"wave_root", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kBoatWakeParts, kBoatStill, true};

// The two Jockey points lie 0.5 before and behind the middle, at the same height, and are found by
// name like the boat's seat. Their order in this list is not what tells them apart.
constexpr HingedPart kBoatFloatParts[] = {
    {"float_body", {0.0f, 0.25f, 0.0f}, {0.35f, 0.25f, 1.4f}, {kBoatYellow[0], kBoatYellow[1]}, {kBoatYellow[0], kBoatYellow[1]}, false},
    {"Jockey1_point", {0.0f, 0.52f, 0.5f}, {0.2f, 0.02f, 0.2f}, {kBoatRed[0], kBoatRed[1]}, {kBoatRed[0], kBoatRed[1]}, false},
    {"Jockey2_point", {0.0f, 0.52f, -0.5f}, {0.2f, 0.02f, 0.2f}, {kBoatRed[0], kBoatRed[1]}, {kBoatRed[0], kBoatRed[1]}, false},
    {"NODE_CENTER", {0.0f, 0.5f, 0.0f}, {0.05f, 0.05f, 0.05f}, {kBoatYellow[0], kBoatYellow[1]}, {kBoatYellow[0], kBoatYellow[1]}, false},
};
constexpr HingedModel kBoatFloat = {"float_root", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kBoatFloatParts, kBoatStill, true};

// The rope sags by its "curve" clip, which the course plays by the rope's
// length.
constexpr HingedPart kBoatRopeParts[] = {
    {"rope", {0.0f, 0.3f, 2.0f}, {0.03f, 0.03f, 2.0f}, {kBoatWhite[0], kBoatWhite[1]}, {kBoatWhite[0], kBoatWhite[1]}, true}};
// The rope's is the only turn list with a nonzero angle, and "rope" is the only part whose last
// flag is true. The part starts at the hinge (z 2.0 - 2.0 = 0), so it swings about its end and not
// its middle.
constexpr HingeTurn kBoatRopeTurns[] = {{"curve", 0.0f, 0.3f, 1.0f}};
constexpr HingedModel kBoatRope = {"rope_hinge", {0.0f, 0.3f, 0.0f}, {1.0f, 0.0f, 0.0f}, kBoatRopeParts, kBoatRopeTurns, true};

constexpr HingedPart kBoatFlagParts[] = {
    {"pole", {0.0f, 0.8f, 0.0f}, {0.04f, 0.8f, 0.04f}, {kBoatWhite[0], kBoatWhite[1]}, {kBoatWhite[0], kBoatWhite[1]}, false},
    {"cloth", {0.3f, 1.35f, 0.0f}, {0.3f, 0.2f, 0.01f}, {kBoatRed[0], kBoatRed[1]}, {kBoatRed[0], kBoatRed[1]}, false}};
constexpr HingedPart kBoatSpecialFlagParts[] = {
    {"pole", {0.0f, 0.8f, 0.0f}, {0.04f, 0.8f, 0.04f}, {kBoatWhite[0], kBoatWhite[1]}, {kBoatWhite[0], kBoatWhite[1]}, false},
    {"cloth", {0.3f, 1.35f, 0.0f}, {0.3f, 0.2f, 0.01f}, {kBoatBlue[0], kBoatBlue[1]}, {kBoatBlue[0], kBoatBlue[1]}, false}};
// Both flag models use the same root name and shapes; only the cloth's colour tells the special
// flag from the normal one.
constexpr HingedModel kBoatFlag = {"flag_root", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kBoatFlagParts, kBoatStill, true};
constexpr HingedModel kBoatSpecialFlag = {"flag_root", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kBoatSpecialFlagParts,
                                      kBoatStill, true};

// A sprite effect lasting the given seconds.
Bytes boatEffect(float life) {
    EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
    // The life is set on the first node only, so the sprite effect must come with at least one.
    // Empty bytes from the writer count as a failure in buildDemoBoat.
    effect.nodes.front().life = life;
    return EffTool::writeEffect(effect, {});
}

TblTool::Row boatCoursePoint(N course, const BoatRoutePoint& p) {
    return TblTool::schemaRow("CoursePoint", {{"course", course}, {"x", double{p.x}}, {"y", double{kDemoLakeWaterY}},
                                              {"z", double{p.z}}, {"keepAngle", 0.6}});
}

// The two difficulties differ only in speed and capsize time; thresholds, hit radii and steering
// are the same for both. The one speed fills all four boatSpeed fields, so the boat's speed value
// is constant across them.
TblTool::Row boatDifficultyRow(N difficulty, double speed, double capsizeTime) {
    return TblTool::schemaRow(
        "DifficultyParam",
        {{"difficulty", difficulty}, {"clearThreshold0", N{2}}, {"clearThreshold1", N{4}}, {"clearThreshold2", N{6}},
         {"normalHitRadius", 1.2}, {"specialHitRadius", 1.2}, {"steeringGain", 0.02}, {"rollCoupling", 0.02},
         {"capsizeTime", capsizeTime}, {"counterLeanRate", 0.5}, {"counterLeanMax", 0.3}, {"boatSpeed0", speed},
         {"boatSpeed1", speed}, {"boatSpeed2", speed}, {"boatSpeed3", speed}});
}

}  // namespace

// A single line, indented to sit under a LookPoints heading like the ones lakeMapSource writes,
// and closed with a newline so that more lines can follow.
std::string lakeEntryLookPoint() {
    return std::string("    LookPoint name=\"") + kDemoLakeLookPoint + "\" flag=0x1 pos=" +
           lakePoint(kDemoLakeLookPosition) + " radius=0.8\n";
}

// Gives only the labelled body, without a .function line such as lakeMapScriptSource writes for
// its own labels. The label is the look point's name, and the target entry is the EntryBox that
// lakeMapSource places, both from shared constants.
std::string lakeEntrySource() {
    return std::string(kDemoLakeLookPoint) + ":\n  map_change \"" + kDemoLakeMap + "\" \"" + kDemoLakeArrival +
           "\" 0\n  return\n";
}

std::string lakeMapSource() {
    // The lake's water, the jetty's host and the way back, the arrival.
    std::string source =
        "Ops version=1\n  MapSetting\n"
        "    DefaultCamera near=0.4 far=800.0 rot=25.0,180.0,0.0 dist=7.5 fov=50.0 offset=0.0,1.2,0.0\n"
        "    MapColor\n      Type type=\"daylight\"\n"
        "      DefaultLight rotation=-50.0,40.0,0.0 ambient=0.4,0.4,0.45,1.0 color=1.0,0.95,0.9,1.0\n"
        "  MapObjects\n";
    // The water model's top is at its own y 0, so placing it at the water's height puts the
    // surface exactly there.
    source += "    AssetObject asset=\"O_F42MAP00\" name=\"water\" flag=0x3 pos=25.0," + lakeNumber(kDemoLakeWaterY) +
              ",130.0\n";
    source += std::string("  LookPoints\n    LookPoint name=\"") + kDemoLakeHostLookPoint + "\" flag=0x1 pos=" +
              lakePoint(kDemoLakeHostPosition) + " radius=1.0\n    LookPoint name=\"" + kDemoLakeBackLookPoint +
              "\" flag=0x1 pos=" + lakePoint(kDemoLakeBackPosition) + " radius=1.0\n";
    // Both entry boxes share this point, so arriving through "DefaultEntry" or through the
    // walkable map's look point ends at the same spot on the jetty.
    const std::string entry = lakePoint(kDemoLakeArrivalAt) + ",0.0,0.0,0.0,1.0,1.0,1.0\n";
    source += "  Entrys\n    EntryBox name=\"DefaultEntry\" placeid=" + std::to_string(kDemoLakePlaceId) + " pos=" + entry;
    source += std::string("    EntryBox name=\"") + kDemoLakeArrival + "\" placeid=" + std::to_string(kDemoLakePlaceId) +
              " pos=" + entry;
    return source;
}

// Each look point of the lake is bound to a function of the same name; a look point renamed in
// only one of the two sources would lose its script. The five map hooks share one label that
// returns at once.
std::string lakeMapScriptSource() {
    const std::string host = kDemoLakeHostLookPoint;
    std::string source = ".script " + std::string(kDemoLakeMap) + "\n";
    for (const char* hook : {"PreInit", "Init", "Reinit", "InitEnt", "InitFieldEnd"}) {
        source += ".function \"" + std::string(hook) + "\" @hook\n";
    }
    source += ".function \"" + host + "\" @" + host + "\n.function \"" + kDemoLakeBackLookPoint + "\" @back\n";
    source += "hook:\n  return\nback:\n  map_change \"" + std::string(kDemoFieldMap) + "\" \"DefaultEntry\" 0\n  return\n";
    // Work 10 is set before field_ctrl 112 runs, so the courses are already open when the course
    // is started. The last number passed is the partner's character.
    source += host + ":\n  set_work " + std::to_string(kDemoBoatPermitWork) + " [ 1 ]\n  field_ctrl 112 " +
              std::to_string(kDemoBoatPartner) + "\n  return\n";
    return source;
}

// Expressions in brackets are postfix: with work 235 at 4, "work:235 1 +" stores 5. Seven voice
// functions share one label, so work 235 is their sum and does not tell which voice was called.
// Work 246 is one answer slot for three functions: the reward and the partner choice both leave 1
// in it at present, so its meaning depends on which function ran last.
std::string boatScriptSource() {
    // The voices count their calls in work 235; the result counts its runs
    // in 236. The reward scene and the pause answer through work 246: the
    // reward leaves the course (1), the pause goes on (0); the partner stays.
    return ".script mg12\n"
           ".function \"Mg12_Start\" @voice\n.function \"Mg12_MissVoice\" @voice\n"
           ".function \"Mg12_WarningVoice\" @voice\n.function \"Mg12_FlagGetVoice\" @voice\n"
           ".function \"Mg12_QuarterVoice1\" @voice\n.function \"Mg12_MiddleVoice\" @voice\n"
           ".function \"Mg12_QuarterVoice2\" @voice\n"
           ".function \"Mg12_Result\" @result\n.function \"MG12_ResultReward\" @reward\n"
           ".function \"Mg12_Pause\" @pause\n.function \"Mg12_Help\" @help\n"
           ".function \"Mg12_PartnerSelect\" @partner\n"
           "voice:\n  set_work 235 [ work:235 1 + ]\n  return\n"
           "result:\n  set_work 236 [ work:236 1 + ]\n  return\n"
           "reward:\n  wait 500\n  set_work 246 [ 1 ]\n  return\n"
           "pause:\n  set_work 246 [ 0 ]\n  return\n"
           "help:\n  msg_show 0xFFFF \"Lean with left and right; keep the float upright.\"\n  message_wait\n"
           "  msg_close 0\n  return\n"
           "partner:\n  set_work 246 [ " + std::to_string(kDemoBoatPartner) + " ]\n  return\n";
}

// Builds 55 rows: 1 base row, 2 difficulties, 4 x 5 course points and 2 x 4 x 4 flags. The points
// of a course are pushed in route order, from the title boat outwards.
TblTool::Table boatTable() {
    TblTool::Table table;
    table.rows.push_back(TblTool::schemaRow(
        "BaseParam", {{"normalFlagScale", 1.0}, {"specialFlagScale", 1.3}, {"flagFadeTime", 0.5}}));
    table.rows.push_back(boatDifficultyRow(0, 8.0, 1.5));
    table.rows.push_back(boatDifficultyRow(1, 11.0, 1.0));
    for (N course = 0; course < 4; ++course) {
        for (const BoatRoutePoint& p : kBoatRoutes[course]) {
            table.rows.push_back(boatCoursePoint(course, p));
        }
    }
    // The same four flag places are written for every course and both difficulties, so a change to
    // kBoatFlags reaches all eight combinations. A route shortened below 85 would no longer have
    // room for the last flag.
    for (N difficulty = 0; difficulty < 2; ++difficulty) {
        for (N course = 0; course < 4; ++course) {
            for (const BoatFlagPlace& f : kBoatFlags) {
                table.rows.push_back(TblTool::schemaRow(
                    "FlagData", {{"course", course}, {"difficulty", difficulty}, {"kind", f.kind},
                                 {"position", double{f.distance}}, {"offset", double{f.offset}}}));
            }
        }
    }
    return table;
}

// Rows are appended without looking for an id that is already there, so the caller's table must
// not hold these ids yet. Text 646 is a format with three integers; a translation has to keep all
// three and their order.
void addBoatTexts(TblTool::Table& texts) {
    const std::pair<N, const char*> lines[] = {
        {633, "Pick a course."},
        {634, "The boat is not running yet."},
        {635, "Hard"},
        {636, "Normal"},
        {637, "How to play"},
        {638, "Quit"},
        {639, "Lakeside run"},
        {640, "Reed channel"},
        {641, "Island loop"},
        {642, "Open water"},
        {643, "Clear the lakeside run first."},
        {644, "Clear the reed channel first."},
        {645, "Change partner"},
        {646, "%d. Flags %d: %d"},
        {1427, "Ride the float behind the boat!"}};
    for (const auto& [id, text] : lines) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", S{text}}}));
    }
}

// The id and the model come from kBoatDriver, the same constant buildDemoCharacter receives, so
// the name row and the driver's files cannot drift apart. The model's name also serves as the
// animation script's name.
void addBoatNames(TblTool::Table& names) {
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{kBoatDriver.id}}, {"name", S{"Odell"}},
                                                              {"model", S{kBoatDriver.model}},
                                                              {"animationScript", S{kBoatDriver.model}},
                                                              {"talkName", S{"Odell"}}, {"presenceFlag", N{8703}}}));
}

// The place id is the one both entry boxes of the lake carry, which ties the map to this row.
void addLakePlace(TblTool::Table& places) {
    places.rows.push_back(TblTool::schemaRow("PlaceTableData", {{"placeId", N{kDemoLakePlaceId}},
                                                                {"mapName", S{kDemoLakeMap}},
                                                                {"name", S{"Lake"}},
                                                                {"subCaption", S{""}}}));
}

void addBoatResults(TblTool::Table& results) {
    // Mode = difficulty + 2 x course: ranks by score for every mode.
    for (N mode = 0; mode < 8; ++mode) {
        // Pairs of rank and lowest score, best first: a score of 9 misses the 12 for rank 10 and
        // gets rank 8. The last pair starts at 0, so every score from 0 up has a rank. Stage 7,
        // for example, is difficulty 1 of course 3, since 1 + 2 x 3 = 7.
        const std::pair<N, N> ranks[] = {{10, 12}, {8, 8}, {7, 5}, {5, 2}, {1, 0}};
        for (const auto& [rank, minScore] : ranks) {
            results.rows.push_back(TblTool::schemaRow("MGRank", {{"gameId", N{112}}, {"stage", mode}, {"rank", rank},
                                                                 {"minScore", minScore}, {"itemSetId", N{0}}}));
        }
    }
}

// Files are pushed as each step succeeds and are not taken back, so after false the list may
// already hold part of the course and should not be used as complete.
bool buildDemoBoat(std::vector<DemoFile>& files, std::string* problem) {
    OpsTool::Element root;
    std::string error;
    // The parser reports into a local string first, so that the message can name the map before it
    // reaches the caller.
    if (!OpsTool::parseSource(lakeMapSource(), root, &error)) {
        return fail(problem, std::string("the map ") + kDemoLakeMap + ": " + error);
    }
    const std::string description = OpsTool::writeDocument(root);
    files.push_back({std::string(kDemoMapFolder) + kDemoLakeMap + ".ops", Bytes(description.begin(), description.end())});
    Bytes mapScript;
    Bytes courseScript;
    // Both scripts are assembled before either is pushed, so an error in one leaves neither in the
    // list.
    if (!ScriptTool::assemble(lakeMapScriptSource(), mapScript, problem) ||
        !ScriptTool::assemble(boatScriptSource(), courseScript, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoMapScriptFolder) + kDemoLakeMap + ".dat", std::move(mapScript)});
    files.push_back({"data/scripts/minigame/dat/mg12.dat", std::move(courseScript)});
    if (!buildDemoCharacter(kBoatDriver, files, problem)) {
        return false;
    }
    // The water: a wide sheet whose top is the lake's surface.
    Picture water(2, 2);
    // One colour throughout, because each face stretches the whole picture over its size and a
    // pattern would be pulled out of shape on a sheet 80 by 220.
    water.fill(0xFF3A6AA8u);
    // The centre lies half the thickness down, so the top is at 0. Placed at x 25 and z 130 by
    // lakeMapSource, the sheet covers x -15 to 65 and z 20 to 240, which holds the jetty's points
    // and every route up to z 230. Longer routes need a larger sheet.
    const float centre[3] = {0.0f, -0.25f, 0.0f};
    const float half[3] = {40.0f, 0.25f, 110.0f};
    const Picture picture = boatPicture();
    const std::pair<const char*, Bytes> models[] = {
        {"O_F42MAP00", cuboidCluster(water, centre, half)}, {"O_V42SHP00", hingedModelCluster(kBoatHull, picture)},
        {"O_F42OBJ10", hingedModelCluster(kBoatWake, picture)}, {"C_CHR981", hingedModelCluster(kBoatFloat, picture)},
        {"C_CHR982", hingedModelCluster(kBoatRope, picture)},   {"O_F42OBJ11", hingedModelCluster(kBoatFlag, picture)},
        {"O_F42OBJ12", hingedModelCluster(kBoatSpecialFlag, picture)}};
    for (const auto& [asset, cluster] : models) {
        if (!addScenePackage(files, asset, cluster, problem)) {
            return false;
        }
    }
    InfTool::Document settings;
    // Makes the water's box solid ground, so it carries whoever walks at the lake. The settings
    // belong to the model through the file name, the asset's name in lower case.
    settings.add("BBCollision").attr("shapeType", "BOX").attr("rigidType", "STATIC").attr("collisionGroup", "GROUND");
    const std::string ground = InfTool::writeDocument(settings);
    files.push_back({"data/asset/o_f42map00.inf", Bytes(ground.begin(), ground.end())});
    if (!addPicturePackage(kDemoBoatHud, boatSheetPicture(), files, problem)) {
        return false;
    }
    // The countdown, start and goal as long as they are waited on; the
    // splash and the rest short.
    static const float kLives[11] = {3.0f, 1.0f, 2.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 600.0f, 600.0f, 0.5f};
    // The index is both the place in kLives and the number in the file name, giving mini12_00.eff
    // to mini12_10.eff. Reordering the lives therefore changes which effect lasts how long.
    for (int n = 0; n < 11; ++n) {
        Bytes bytes = boatEffect(kLives[n]);
        if (bytes.empty()) {
            return fail(problem, "the boat course's effect " + std::to_string(n));
        }
        // The longest name has 13 characters and the closing zero, so 32 bytes are ample and the
        // returned length can be ignored.
        char name[32];
        (void)std::snprintf(name, sizeof name, "mini12_%02d.eff", n);
        files.push_back({std::string("data/effects/minigame/") + name, std::move(bytes)});
    }
    return true;
}

}  // namespace DemoTool
