#include "tools/demo/demo_coaster.h"

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/demo/demo_tables.h"
#include "tools/eff/eff_writer.h"
#include "tools/inf/inf_writer.h"
#include "tools/ops/ops_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {
namespace {

using N = std::int64_t;
using S = std::string;
using ZizuzTools::fail;

std::string coasterNumber(float value) { return std::to_string(value); }

std::string coasterPoint(const float (&at)[3]) {
    return coasterNumber(at[0]) + "," + coasterNumber(at[1]) + "," + coasterNumber(at[2]);
}

// The riders: their figures are the map character's and the puzzle host's,
// their ani scripts the ride's (they stand and sit in the car).
struct CoasterRider {
    std::uint16_t id;
    const char* name;
    const char* model;
    const char* aniScript;
    float at[3];
    float cameraHeight;
    std::int16_t voice;
};
constexpr CoasterRider kRiders[] = {
    {kDemoCoasterSeatOne, "Pell", "chr001", "mg11_ride1", {-291.0f, -38.0f, 424.5f}, 1.2f, 61},
    {kDemoCoasterSeatTwo, "Wren", "chr002", "mg11_ride2", {-291.0f, -38.0f, 425.5f}, 1.3f, 62},
};

// A small ani script over the figure's motion package: each function plays
// its clip, looping or once.
struct CoasterAniScript {
    const char* name;
    const char* model;
};
constexpr CoasterAniScript kAniScripts[] = {
    {"mg11_ride1", "chr001"}, {"mg11_ride2", "chr002"}, {"mg11_mon1", "mon001"}, {"mg11_mon2", "mon002"}};

std::string coasterAniSource(const CoasterAniScript& script) {
    struct Function {
        const char* name;
        const char* clip;
        bool loop;
    };
    static const Function kFunctions[] = {{"AniWait", "WAIT", true},
                                          {"AniSitWait", "WAIT", true},
                                          {"AniDamage", "DAMAGE", false},
                                          {"AniEvDamageMg11", "DAMAGE", false}};
    const std::string motion = motionPackageName(script.model);
    std::string source = ".script " + std::string(script.name) + "\n.function AnimeClipTable\n.function Init\n";
    for (const Function& f : kFunctions) {
        source += ".function " + std::string(f.name) + "\n";
    }
    source += "AnimeClipTable:\n  .anime_clip 1 \"" + motion + "\" \"WAIT\"\n  .anime_clip 1 \"" + motion +
              "\" \"DAMAGE\"\n  .anime_clip_end\nInit:\n  return\n";
    for (const Function& f : kFunctions) {
        source += std::string(f.name) + ":\n  play_chr_animeclip 0xFFFE \"" + f.clip + "\" " + (f.loop ? "1" : "0") +
                  " 0 0 0 0 0.0 -1 -1 -1 0 0\n  end\n";
    }
    return source;
}

// A rider called out by the host: kind 0 from the name row.
std::string riderLine(const CoasterRider& r) {
    return "  create_chr " + std::to_string(r.id) + " \"\" \"\" \"\" 0 0 0 " + coasterNumber(r.at[0]) + " " +
           coasterNumber(r.at[1]) + " " + coasterNumber(r.at[2]) + " 90.0 1.0 1.6 0.3 \"\" \"\" 0 0 0.0 0.0 0\n";
}

// One sprite node, or (a marker) a root that puts out at once one sprite
// node per hit count, named "1" to the count.
Bytes effectFile(std::uint32_t counts, float life) {
    EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
    EffTool::NodeModel& root = effect.nodes.front();
    root.life = life;
    const EffTool::NodeModel sprite = root;
    for (std::uint32_t n = 1; n <= counts; ++n) {
        // A spawn key: a node (kind 0) of the index, one fire of one at
        // time 0, placed at the root.
        EffTool::Key spawn = {};
        spawn[1] = static_cast<std::uint8_t>(n);
        spawn[2] = 1;
        spawn[3] = 1;
        effect.nodes.front().keys[14].push_back(spawn);
        EffTool::NodeModel count = sprite;
        count.name = std::to_string(n);
        count.id = n;
        effect.nodes.push_back(count);
    }
    if (counts != 0) {
        effect.nodes.front().name = "marker";
    }
    return EffTool::writeEffect(effect, {});
}

TblTool::Row timeRow(const char* kind, double at, N type, const TblTool::NamedValues& more = {}) {
    TblTool::NamedValues values = {{"time", at}, {"type", type}, {"leaveTime", -1.0}};
    values.insert(values.end(), more.begin(), more.end());
    return TblTool::schemaRow(kind, values);
}

}  // namespace

std::string coasterEntryLookPoint() {
    return std::string("    LookPoint name=\"") + kDemoCoasterLookPoint + "\" flag=0x1 pos=" +
           coasterPoint(kDemoCoasterLookPosition) + " radius=0.8\n";
}

std::string coasterEntrySource() {
    return std::string(kDemoCoasterLookPoint) + ":\n  map_change \"" + kDemoCoasterMap + "\" \"" + kDemoCoasterArrival +
           "\" 0\n  return\n";
}

std::string coasterMapSource() {
    // The platform, a few trees along the track below it, the gate on the
    // track, the host's and the way back's look points, the arrival beside
    // the car's stop.
    std::string source =
        "Ops version=1\n  MapSetting\n"
        "    DefaultCamera near=0.4 far=800.0 rot=25.0,180.0,0.0 dist=7.5 fov=50.0 offset=0.0,1.2,0.0\n"
        "    MapColor\n      Type type=\"daylight\"\n"
        "      DefaultLight rotation=-50.0,40.0,0.0 ambient=0.4,0.4,0.45,1.0 color=1.0,0.95,0.9,1.0\n"
        "  MapObjects\n";
    source += "    AssetObject asset=\"" + std::string(kDemoCoasterGround) + "\" name=\"platform\" flag=0x3 pos=" +
              coasterPoint(kDemoCoasterPlatform) + "\n";
    for (int n = 0; n < 6; ++n) {
        const float z = kDemoCoasterTrackStart[2] + 6.0f + 16.0f * static_cast<float>(n);
        source += "    AssetObject asset=\"O_S00TREE01\" name=\"tree0" + std::to_string(n) + "\" flag=0x1 pos=" +
                  coasterNumber(n % 2 == 0 ? -296.0f : -284.0f) + ",-40.0," + coasterNumber(z) + "\n";
    }
    source += "    AssetObject asset=\"" + std::string(kDemoDoorAsset) + "\" name=\"" + kDemoCoasterGate +
              "\" flag=0x11 pos=" + coasterPoint(kDemoCoasterGateAt) + "\n";
    source += std::string("  LookPoints\n    LookPoint name=\"") + kDemoCoasterHostLookPoint + "\" flag=0x1 pos=" +
              coasterPoint(kDemoCoasterHostPosition) + " radius=1.0\n    LookPoint name=\"" + kDemoCoasterBackLookPoint +
              "\" flag=0x1 pos=" + coasterPoint(kDemoCoasterBackPosition) + " radius=1.0\n";
    source += "  Entrys\n    EntryBox name=\"DefaultEntry\" placeid=" + std::to_string(kDemoCoasterPlaceId) +
              " pos=-292.5,-38.0,419.5,0.0,0.0,0.0,1.0,1.0,1.0\n";
    source += std::string("    EntryBox name=\"") + kDemoCoasterArrival + "\" placeid=" +
              std::to_string(kDemoCoasterPlaceId) + " pos=-292.5,-38.0,419.5,0.0,0.0,0.0,1.0,1.0,1.0\n";
    return source;
}

std::string coasterMapScriptSource() {
    const std::string host = kDemoCoasterHostLookPoint;
    std::string source = ".script " + std::string(kDemoCoasterMap) + "\n";
    for (const char* hook : {"PreInit", "Init", "Reinit", "InitEnt", "InitFieldEnd"}) {
        source += ".function \"" + std::string(hook) + "\" @hook\n";
    }
    source += ".function \"" + host + "\" @" + host + "\n.function \"" + kDemoCoasterBackLookPoint + "\" @back\n";
    source += "hook:\n  return\nback:\n  map_change \"" + std::string(kDemoFieldMap) + "\" \"DefaultEntry\" 0\n  return\n";
    // The riders come out, work 36 names the partner ride, and the ride
    // runs; its end leaves 1 in the done work.
    source += host + ":\n";
    for (const CoasterRider& r : kRiders) {
        source += riderLine(r);
    }
    source += "  set_work 36 [ " + std::to_string(kDemoCoasterRideWork) + " ]\n  field_ctrl 111 0 " +
              std::to_string(kDemoCoasterSeatTwo) + " 0\n  field_ctrl 111 1 1 " + std::to_string(kDemoCoasterDoneWork) +
              "\n  return\n";
    return source;
}

std::string coasterScriptSource() {
    // The set-up and result hooks count their runs; the help page says a
    // line until it is paged. The gargoyle's discovery counts its runs and
    // calls out for two seconds while the ride goes on (the shots wait).
    const std::string gargoyleWork = std::to_string(kDemoCoasterGargoyleWork);
    return ".script mg11\n.function \"Mg11_Init_char_function\" @init\n.function \"Mg11_Game_Help\" @help\n"
           ".function \"Mg11_Result_Action\" @result\n.function \"Mg11_Disvovery_Gargoyle\" @gargoyle\n"
           "init:\n  set_work 232 [ work:232 1 + ]\n  return\n"
           "help:\n  msg_show 0xFFFF \"Aim with the stick, fire with the confirm button.\"\n  message_wait\n"
           "  msg_close 0\n  return\n"
           "result:\n  set_work 233 [ work:233 1 + ]\n  return\n"
           "gargoyle:\n  set_work " + gargoyleWork + " [ work:" + gargoyleWork + " 1 + ]\n"
           "  msg_show 0xFFFF \"" + std::string(kDemoCoasterGargoyleLine) + "\"\n  wait 2000\n  msg_close 0\n"
           "  return\n";
}

TblTool::Table coasterTable() {
    TblTool::Table table;
    for (const DemoCoasterTarget& t : kDemoCoasterTargets) {
        table.rows.push_back(TblTool::schemaRow(
            "MG11MonsData",
            {{"modelName", S{t.model}}, {"charaId", N{t.charaId}}, {"aniScript", S{t.aniScript}},
             {"startPos0", double{t.start[0]}}, {"startPos1", double{t.start[1]}}, {"startPos2", double{t.start[2]}},
             {"rotation0", 0.0}, {"rotation1", 180.0}, {"rotation2", 0.0}, {"motionKind", N{t.motion}},
             {"speed", double{t.speed}}, {"targetPos0", double{t.end[0]}}, {"targetPos1", double{t.end[1]}},
             {"targetPos2", double{t.end[2]}}, {"scale", double{t.scale}}, {"hitPoints", N{t.hitPoints}},
             {"points", N{t.points}}}));
    }
    // The main timeline: a voice, each target in turn by its place in the
    // list, the gate, a sound, the car slowing and speeding up again, a
    // stop the ride skips without bit 29, the finish last.
    table.rows.push_back(timeRow("MG11Time", 0.5, 0));
    for (std::size_t n = 0; n < std::size(kDemoCoasterTargets); ++n) {
        const DemoCoasterTarget& t = kDemoCoasterTargets[n];
        table.rows.push_back(timeRow("MG11Time", t.comes, 1,
                                     {{"targetCharaId", N{4103 + static_cast<N>(n)}},
                                      {"appearTime", double{t.shows}},
                                      {"leaveTime", double{t.leaves}}}));
    }
    table.rows.push_back(timeRow("MG11Time", 6.0, 2, {{"objectName", S{kDemoCoasterGate}}, {"animSpeed", 1.0}}));
    table.rows.push_back(timeRow("MG11Time", 12.0, 5, {{"soundId", N{35514}}}));
    table.rows.push_back(timeRow("MG11Time", 14.0, 4, {{"playSpeed", 0.8}, {"speedTime", 0.5}}));
    table.rows.push_back(timeRow("MG11Time", 16.0, 4, {{"playSpeed", 1.0}, {"speedTime", 0.5}}));
    table.rows.push_back(timeRow("MG11Time", 17.0, 6));
    table.rows.push_back(
        timeRow("MG11Time", kDemoCoasterFinishTime, 3, {{"passScore", N{kDemoCoasterPassScore}}}));
    // The event timeline, which runs only while a stop holds the main one.
    table.rows.push_back(timeRow("MG11EVTime", 0.5, 5, {{"soundId", N{35514}}}));
    table.rows.push_back(timeRow("MG11EVTime", 1.0, 3));
    for (const CoasterRider& r : kRiders) {
        table.rows.push_back(TblTool::schemaRow(
            "MG11Chara", {{"charaId", N{r.id}}, {"cameraHeight", double{r.cameraHeight}}, {"voiceId", N{r.voice}}}));
    }
    table.rows.push_back(TblTool::schemaRow("MG11Text", {{"id", N{0}}, {"text", S{"Coaster"}}}));
    return table;
}

void addCoasterTexts(TblTool::Table& texts) {
    const std::pair<N, const char*> lines[] = {
        {623, "Rapid fire"},        {624, "How to play"},       {625, "Single shot"},
        {626, "Rapid fire"},        {627, "How to play"},       {628, "Ride again?"},
        {629, "The ride was cut short."}, {630, "Ride again"}, {631, "Coaster"},
        {632, "Stop riding"}};
    for (const auto& [id, text] : lines) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", S{text}}}));
    }
}

void addCoasterNames(TblTool::Table& names) {
    for (const CoasterRider& r : kRiders) {
        names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{r.id}}, {"name", S{r.name}},
                                                                  {"model", S{r.model}},
                                                                  {"animationScript", S{r.aniScript}},
                                                                  {"talkName", S{r.name}},
                                                                  {"presenceFlag", N{8703}}}));
    }
}

void addCoasterPlace(TblTool::Table& places) {
    places.rows.push_back(TblTool::schemaRow("PlaceTableData", {{"placeId", N{kDemoCoasterPlaceId}},
                                                                {"mapName", S{kDemoCoasterMap}},
                                                                {"name", S{"Coaster"}},
                                                                {"subCaption", S{""}}}));
}

bool buildDemoCoaster(std::vector<DemoFile>& files, std::string* problem) {
    // The map.
    OpsTool::Element root;
    std::string error;
    if (!OpsTool::parseSource(coasterMapSource(), root, &error)) {
        return fail(problem, std::string("the map ") + kDemoCoasterMap + ": " + error);
    }
    const std::string description = OpsTool::writeDocument(root);
    files.push_back({std::string(kDemoMapFolder) + kDemoCoasterMap + ".ops",
                     Bytes(description.begin(), description.end())});
    Bytes mapScript;
    Bytes rideScript;
    if (!ScriptTool::assemble(coasterMapScriptSource(), mapScript, problem) ||
        !ScriptTool::assemble(coasterScriptSource(), rideScript, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoMapScriptFolder) + kDemoCoasterMap + ".dat", std::move(mapScript)});
    files.push_back({"data/scripts/minigame/dat/mg11.dat", std::move(rideScript)});
    for (const CoasterAniScript& script : kAniScripts) {
        Bytes bytes;
        if (!ScriptTool::assemble(coasterAniSource(script), bytes, problem)) {
            return false;
        }
        files.push_back({std::string(kDemoAniScriptFolder) + script.name + ".dat", std::move(bytes)});
    }
    // The models and the scene, a package each under the asset's name.
    const std::pair<const char*, Bytes> models[] = {{kDemoCoasterCar, coasterCarCluster()},
                                                    {kDemoCoasterScene, coasterSceneCluster()},
                                                    {kDemoCoasterGround, coasterGroundCluster()}};
    for (const auto& [asset, cluster] : models) {
        if (!addScenePackage(files, asset, cluster, problem)) {
            return false;
        }
    }
    // The platform is ground to stand on.
    InfTool::Document settings;
    settings.add("BBCollision").attr("shapeType", "BOX").attr("rigidType", "STATIC").attr("collisionGroup", "GROUND");
    const std::string ground = InfTool::writeDocument(settings);
    files.push_back({"data/asset/o_f44map00.inf", Bytes(ground.begin(), ground.end())});
    if (!addPicturePackage(kDemoCoasterHud, coasterSheetPicture(), files, problem)) {
        return false;
    }
    // The effects: the markers put out a node per hit count (the big one's
    // up to nine), the crosshair and the markers last the ride, the screen
    // effects as long as they are waited on.
    struct Effect {
        const char* name;
        std::uint32_t nodes;
        float life;
    };
    static const Effect kEffects[] = {
        {"mini11_00", 0, 600.0f}, {"mini11_01", 9, 600.0f}, {"mini11_01a", 3, 600.0f}, {"mini11_01b", 3, 600.0f},
        {"mini11_01c", 3, 600.0f}, {"mini11_02", 0, 0.4f},  {"mini11_03", 0, 0.6f},    {"mini11_04", 0, 1.5f},
        {"mini11_05", 0, 0.5f},   {"mini11_06", 0, 1.0f},  {"mini11_07", 0, 1.0f},    {"mini11_08", 0, 0.3f},
        {"mini11_09", 0, 3.0f}};
    for (const Effect& e : kEffects) {
        Bytes bytes = effectFile(e.nodes, e.life);
        if (bytes.empty()) {
            return fail(problem, std::string("the effect ") + e.name);
        }
        files.push_back({std::string("data/effects/minigame/") + e.name + ".eff", std::move(bytes)});
    }
    return true;
}

}  // namespace DemoTool
