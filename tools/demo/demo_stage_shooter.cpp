#include "tools/demo/demo_stage_shooter.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "game/minigames/mg16/mg16_stage_effects.h"
#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_figure_clips.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_tables.h"
#include "tools/eff/eff_writer.h"
#include "tools/ops/ops_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;
using TblTool::schemaRow;

// The party: the figures stand in for the four models.
struct PartyMember {
    const char* key;
    N charaId;
    const char* model;
};
constexpr PartyMember kParty[] = {
    {"quill", 1, "chr000"}, {"ravel", 10, "chr001"}, {"orsela", 12, "chr002"}, {"nerith", 13, "chr000"}};
constexpr const char* kBossKeys[] = {"boss_10", "boss_11", "boss_20", "boss_21a",
                                     "boss_21b", "boss_30", "boss_31", "boss_32"};

// The enemies' motion script: the figure's clips and the attack loop that
// the formations start, which brings the enemy on stage ahead of the
// player's line of fire for a few seconds.
constexpr const char* kEnemyAniScript = "mg16en";

std::string enemyAniScriptSource() {
    std::string source = std::string(".script ") + kEnemyAniScript +
                         "\n.function AnimeClipTable\n.function Init\n.function AniStgAtkLoop\nAnimeClipTable:\n";
    for (const FigureClip& clip : kFigureClips) {
        source += "  .anime_clip 1 \"" + motionPackageName("chr001") + "\" \"" + clip.name + "\"\n";
    }
    return source + "  .anime_clip_end\nInit:\n  return\n"
                    "AniStgAtkLoop:\n  set_chr_pos 0xFFFE 0.0 0.5 30.0 180.0\n  chr_flags 1 0xFFFE 0x61\n"
                    "  minigame_cmd 59 0xFFFE 1\n  wait 8000\n  end\n";
}

TblTool::Row chara(const char* key, N id, const char* model, N kind, N hp, N points, const char* flags,
                   double scale, const char* aniScript = nullptr) {
    return schemaRow("MG16Chara", {{"key", S{key}}, {"modelName", S{model}},
                                   {"aniScriptName", S{aniScript != nullptr ? aniScript : model}},
                                   {"scale", scale}, {"shadowScale", 1.0}, {"height", 1.6}, {"markerHeight", 0.2},
                                   {"standHeight", 1.5}, {"standDepth", 4.0}, {"moveScale", 0.4},
                                   {"moveSpeed", N{10}}, {"knockbackRate", 1.0}, {"maxHp0", hp},
                                   {"maxHp1", hp * 3 / 2}, {"maxHp2", hp * 2}, {"points", points},
                                   {"levelValue0", N{1}}, {"levelValue1", N{2}}, {"levelValue2", N{3}},
                                   {"levelValue3", N{4}}, {"charaKind", kind}, {"charaFlags", S{flags}},
                                   {"charaId", id}});
}

TblTool::Row shot(const char* owner, N flags, N body, N damage) {
    return schemaRow("MG16Shot", {{"owner", S{owner}}, {"shotFlags", flags}, {"bodyEffectId", body},
                                  {"muzzleEffectId", body + 1}, {"hitEffectId", body + 2},
                                  {"shadowEffectId", body + 3}, {"damage", damage}, {"lifetime", 3.0},
                                  {"speed", 40.0}, {"power", 1.0}, {"muzzleEffectScale", 1.0},
                                  {"hitEffectScale", 1.0}, {"hitRadius", 0.5}, {"shadowEffectScale", 1.0},
                                  {"fireSeId", N{30101}}, {"fireSeVolume", 0.8}, {"hitSeId", N{30102}},
                                  {"hitSeVolume", 1.0}, {"vibrationStrength", 0.5}, {"vibrationTime", 0.2}});
}

TblTool::Row sphere(const char* key, double radius) {
    return schemaRow("MG16Atari", {{"key", S{key}}, {"radius", radius}, {"offset1", 0.8}});
}

// The script the game runs: the party and stage 1's enemy types, the
// course and the preload; the main loop gives the controls, runs the first
// formation to its end and a few seconds more and ends the stage with a
// result; the bomb; the result's end.
const char* stageScriptSource() {
    return ".script mg16\n"
           ".function MG16_StageInit\n"
           ".function MG16_StageMain\n"
           ".function MG16_Bomb\n"
           ".function MG16_StageResultEnd\n"
           "MG16_StageInit:\n"
           "  minigame_cmd 50 1 \"quill\"\n"
           "  minigame_cmd 50 10 \"ravel\"\n"
           "  minigame_cmd 50 12 \"orsela\"\n"
           "  minigame_cmd 50 13 \"nerith\"\n"
           "  minigame_cmd 51 1 \"\"\n"
           "  minigame_cmd 51 10 \"\"\n"
           "  minigame_cmd 51 12 \"\"\n"
           "  minigame_cmd 51 13 \"\"\n"
           "  minigame_cmd 52 0 1\n"
           "  minigame_cmd 52 5 0 \"enemy_a\"\n"
           "  minigame_cmd 52 5 1 \"enemy_b\"\n"
           "  minigame_cmd 52 5 2 \"enemy_c\"\n"
           "  minigame_cmd 52 5 3 \"enemy_d\"\n"
           "  minigame_cmd 52 5 4 \"enemy_e\"\n"
           "  minigame_cmd 52 5 5 \"enemy_f\"\n"
           "  minigame_cmd 52 4 0\n"
           "  minigame_cmd 60 0 0\n"
           "  minigame_cmd 84 1\n"
           "  end\n"
           "MG16_StageMain:\n"
           "  minigame_cmd 86 1\n"
           "  minigame_cmd 52 2 0\n"
           "  minigame_cmd 52 3 0\n"
           "  wait 3000\n"
           "  minigame_cmd 86 0\n"
           "  minigame_cmd 52 6 1\n"
           "  end\n"
           "MG16_Bomb:\n"
           "  end\n"
           "MG16_StageResultEnd:\n"
           "  minigame_cmd 85\n"
           "  end\n";
}

// The stage's own map: the orchard's ground between its walls, the course's
// gate, a boss's shadow and the console by the arrival.
std::string shooterMapSource() {
    const auto at = [](const float p[3]) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    const float console[3] = {0.0f, 0.0f, 0.8f};
    const std::string place = std::to_string(kDemoShooterPlaceId);
    return std::string("Ops version=1\n  MapSetting\n"
                       "    DefaultCamera near=0.4 far=800.0 rot=25.0,180.0,0.0 dist=7.5 fov=50.0 offset=0.0,1.2,0.0\n"
                       "    MapColor\n      Type type=\"daylight\"\n"
                       "      DefaultLight rotation=-45.0,60.0,0.0 ambient=0.35,0.35,0.42,1.0 color=1.0,0.95,0.9,1.0\n"
                       "  MapObjects\n"
                       "    AssetObject asset=\"M_DEMO02\" name=\"M_DEMO02\" flag=0x1 pos=0.0,0.0,0.0\n"
                       "    AssetObject asset=\"O_S00WALL01\" name=\"wall_back\" flag=0x3 pos=0.0,0.0,-4.25\n"
                       "    AssetObject asset=\"O_S00WALL01\" name=\"wall_front\" flag=0x3 pos=0.0,0.0,12.25\n"
                       "    AssetObject asset=\"") +
           kDemoDoorAsset + "\" name=\"gate\" flag=0x11 pos=0.0,0.0,150.0\n"
           "    AssetObject asset=\"O_S00WALL02\" name=\"chr_shadow01\" flag=0x1 pos=0.0,-20.0,0.0\n"
           "  LookPoints\n    LookPoint name=\"" + kDemoShooterConsoleLookPoint + "\" flag=0x1 pos=" + at(console) +
           " radius=1.0\n"
           "  Entrys\n    EntryBox name=\"DefaultEntry\" placeid=" + place +
           " pos=0.0,0.0,-1.5,0.0,0.0,0.0,1.0,1.0,1.0\n    EntryBox name=\"" + kDemoShooterArrival + "\" placeid=" +
           place + " pos=0.0,0.0,-1.5,0.0,0.0,0.0,1.0,1.0,1.0\n";
}

// The console: the shooter starts on its title, which the command waits on
// until a stage and a difficulty are chosen; Leave (main choice 2, work 32)
// goes straight back ("if" goes on when its expression holds, else it
// jumps). A chosen stage is set up and played, the command waiting while it
// runs up to its result; then the game ends and the meadow comes back.
std::string shooterMapScriptSource() {
    const std::string console = kDemoShooterConsoleLookPoint;
    std::string source = ".script " + std::string(kDemoShooterMap) + "\n";
    for (const char* hook : {"PreInit", "Init", "Reinit", "InitEnt", "InitFieldEnd"}) {
        source += ".function \"" + std::string(hook) + "\" @hook\n";
    }
    source += ".function \"" + console + "\" @" + console + "\n";
    source += "hook:\n  return\n";
    source += console + ":\n  field_ctrl 116 0\n  minigame_cmd 53 2 0\n  if [ work:32 2 != ] @" + console +
              "_leave\n  minigame_cmd 53 3 500\n  minigame_cmd 53 4 0\n" + console + "_leave:\n  minigame_cmd 57\n"
              "  set_work " + std::to_string(kDemoShooterDoneWork) + " [ 1 ]\n  map_change \"" + kDemoFieldMap +
              "\" \"DefaultEntry\" 0\n  return\n";
    return source;
}

// The stage's effect files: a spark each (the shots' bodies and shadows
// lasting), with the named nodes the game and
// its HUD play: the retry's two parts, the bombs' cut-in node, the assist
// icon's character node and the assist cut-in's six parts.
Bytes stageEffectFile(std::int32_t id) {
    EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
    std::vector<const char*> parts;
    switch (id) {
        case 2329: parts = {"PAUSE", "GAMEOVER"}; break;
        case 2335: case 2336: case 2337: case 2338: parts = {"cutin"}; break;
        case 2340: parts = {"chara1"}; break;
        case 2341: parts = {"PIM", "DESSA", "INKA", "GARROW", "TOVI", "TALVO"}; break;
        default: break;
    }
    // The shots' bodies and shadows last until the shot ends them.
    constexpr std::int32_t kLasting[] = {2300, 2303, 2304, 2307, 2308, 2311, 2312, 2315, 2316,
                                         2319, 2330, 2348, 2350, 2351, 2352};
    if (std::find(std::begin(kLasting), std::end(kLasting), id) != std::end(kLasting)) {
        effect.nodes.front().life = 0.0f;
    }
    const EffTool::NodeModel sprite = effect.nodes.front();
    for (const char* part : parts) {
        EffTool::NodeModel node = sprite;
        node.name = part;
        effect.nodes.push_back(node);
    }
    return EffTool::writeEffect(effect, {});
}

}  // namespace

std::string shooterKioskLookPoint() {
    const float* at = kDemoShooterKioskPosition;
    return std::string("    LookPoint name=\"") + kDemoShooterKioskLookPoint + "\" flag=0x1 pos=" +
           std::to_string(at[0]) + "," + std::to_string(at[1]) + "," + std::to_string(at[2]) + " radius=0.8\n";
}

std::string shooterKioskSource() {
    return std::string(kDemoShooterKioskLookPoint) + ":\n  map_change \"" + kDemoShooterMap + "\" \"" +
           kDemoShooterArrival + "\" 0\n  return\n";
}

TblTool::Table stageShooterTable() {
    TblTool::Table table;
    auto& rows = table.rows;
    for (const PartyMember& p : kParty) {
        rows.push_back(chara(p.key, p.charaId, p.model, 1, 800, 0, "", 1.0));
    }
    // One enemy of each formation type a to f.
    const char* const enemies[] = {"enemy_a", "enemy_b", "enemy_c", "enemy_d", "enemy_e", "enemy_f"};
    for (int t = 0; t < 6; ++t) {
        rows.push_back(chara(enemies[t], -1, "chr001", 2, 60 + 20 * t, 10 + t, t % 2 == 0 ? "L" : "LE", 1.0,
                             kEnemyAniScript));
    }
    rows.push_back(chara("eye", -1, "chr002", 2, 200, 20, "F", 1.5));
    N bossId = 4560;
    for (const char* key : kBossKeys) {
        rows.push_back(chara(key, bossId++, "chr002", 3, 3000, 40, "LEF", 2.0));
    }
    for (const PartyMember& p : kParty) {
        rows.push_back(sphere(p.key, 1.0));
        rows.push_back(shot(p.key, 0x1, 2300, 10));
        rows.push_back(shot(p.key, 0x02000001, 2348, 60));
    }
    for (const char* key : enemies) {
        rows.push_back(sphere(key, 0.8));
        rows.push_back(shot(key, 0x10, 2316, 20));
    }
    for (const char* key : kBossKeys) {
        rows.push_back(sphere(key, 1.2));
        rows.push_back(shot(key, 0x10, 2316, 40));
        rows.push_back(shot(key, 0x10, 2330, 60));
    }
    for (N id = 0; id < 6; ++id) {
        rows.push_back(schemaRow("MG16Assist", {{"assistId", id}, {"gaugeAmount", 30.0 + 5.0 * id},
                                                {"duration", 8.0}, {"shotPowerScale", 0.5},
                                                {"moveSpeedScale", 10.0}, {"voiceId", N{0}},
                                                {"column7", 2381 + id}}));
    }
    // Stage 1's two formations: lines of the six types across the columns,
    // one a second, then empty lines up to the 21 the preload counts its
    // enemies over.
    for (N line = 0; line < 21; ++line) {
        TblTool::NamedValues a = {{"group", N{0}}, {"interval", line < 6 ? line + 1 : N{0}}};
        TblTool::NamedValues b = {{"group", N{1}}, {"interval", line < 6 ? line + 1 : N{0}}};
        for (int c = 0; c < 9; ++c) {
            const bool filled = line < 6 && (c + line) % 3 == 0;
            a.push_back({"cell" + std::to_string(c), S{filled ? S(1, static_cast<char>('a' + line)) + "U2" : "_"}});
            b.push_back({"cell" + std::to_string(c), S{filled ? S(1, static_cast<char>('f' - line)) + "sz1" : "_"}});
        }
        rows.push_back(schemaRow("MG16Arrange", a));
        rows.push_back(schemaRow("MG16Arrange", b));
    }
    rows.push_back(schemaRow("MG16MapSet", {{"stageId", N{1}}, {"mapSetName", S{"stage1"}}, {"rowCount", N{8}},
                                            {"rowSpacing", 10.0}, {"nearDepth", -20.0}, {"farDepth", 200.0},
                                            {"swayMaxX", 2.0}, {"swayMaxY", 1.0}, {"swayMinX", -2.0},
                                            {"swayMinY", -1.0}, {"swaySpeed", 0.5}, {"swaySpeedLimit", 2.0}}));
    rows.push_back(schemaRow("MG16MapColor", {{"stageId", N{1}}, {"fogColor0", 0.5}, {"fogColor1", 0.6},
                                              {"fogColor2", 0.8}, {"fogNear", 50.0}, {"fogFar", 300.0},
                                              {"fogRate", 1.0}, {"dofRatio", 0.5}, {"dofRange", 20.0},
                                              {"lightRotation0", -45.0}, {"lightColor0", 1.0},
                                              {"lightColor1", 1.0}, {"lightColor2", 1.0}, {"glowScale", 1.2}}));
    rows.push_back(schemaRow("MG16MapFloor", {{"stageId", N{1}}, {"pieceName", S{"I_MG16_30"}}, {"blendKind", N{1}},
                                              {"color0", 1.0}, {"color1", 1.0}, {"color2", 1.0}, {"color3", 1.0},
                                              {"halfWidth", 30.0}, {"uSpan", 1.0}, {"vStep", 0.25},
                                              {"speed", 0.2}}));
    rows.push_back(schemaRow("MG16MapFloor", {{"stageId", N{1}}, {"pieceName", S{"I_MG16_31"}}, {"blendKind", N{2}},
                                              {"color0", 0.8}, {"color1", 0.9}, {"color2", 1.0}, {"color3", 0.6},
                                              {"halfWidth", 24.0}, {"uSpan", 2.0}, {"vStep", 0.5},
                                              {"speed", 0.35}}));
    rows.push_back(schemaRow("MG16MapObj", {{"stageId", N{1}}, {"pieceName", S{"gate"}}, {"offset2", 150.0},
                                            {"scale0", 2.0}, {"speed", 1.0}, {"wrapParam", -1.0}}));
    rows.push_back(schemaRow("MG16MapEff", {{"stageId", N{1}}, {"pieceEffectId", N{2390}},
                                            {"pieceName", S{"minigame/mini16_hokori.eff"}}, {"offset2", 80.0},
                                            {"scale", 1.5}, {"speed", 1.0}, {"wrapParam", -1.0}}));
    // Compositions 0 and 1: the camera following the player by 0.3, its
    // target, sway and pitch, distance and field of view (1 stands back
    // further), the course's width and the ground below the player, the
    // player's bounds and speed, shots at their own size and speed ending
    // 150 ahead, the reticle's range, size and catch.
    constexpr double kCompositions[2][24] = {
        {0.3, 0.3, 0.0, 1.5, 0.0, 0.2, 0.2, 0.0, 10.0, 10.0, 50.0, 30.0, 2.0, 0.0, 6.0, 3.0, 1.0, 1.0, 1.0, 150.0,
         120.0, 1.0, 1.0, 1.0},
        {0.3, 0.3, 0.0, 1.5, 0.0, 0.2, 0.2, 0.0, 12.0, 12.0, 45.0, 30.0, 2.0, 0.0, 6.0, 3.0, 1.0, 1.0, 1.0, 150.0,
         120.0, 1.0, 1.0, 1.0}};
    for (N id = 0; id < 2; ++id) {
        TblTool::NamedValues values = {{"compositionId", id}};
        for (int v = 0; v < 24; ++v) {
            values.push_back({"value" + std::to_string(v), kCompositions[id][v]});
        }
        rows.push_back(schemaRow("MG16Composition", values));
    }
    return table;
}

void addShooterPlace(TblTool::Table& places) {
    places.rows.push_back(TblTool::schemaRow("PlaceTableData", {{"placeId", N{kDemoShooterPlaceId}},
                                                                {"mapName", S{kDemoShooterMap}},
                                                                {"name", S{"Stage"}},
                                                                {"subCaption", S{""}}}));
}

bool buildDemoStageShooter(std::vector<DemoFile>& files, std::string* problem) {
    Bytes script;
    if (!ScriptTool::assemble(stageScriptSource(), script, problem)) {
        return false;
    }
    files.push_back({"data/scripts/minigame/dat/mg16.dat", std::move(script)});
    Bytes enemyScript;
    if (!ScriptTool::assemble(enemyAniScriptSource(), enemyScript, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoAniScriptFolder) + kEnemyAniScript + ".dat", std::move(enemyScript)});
    OpsTool::Element root;
    std::string error;
    if (!OpsTool::parseSource(shooterMapSource(), root, &error)) {
        return ZizuzTools::fail(problem, std::string("the map ") + kDemoShooterMap + ": " + error);
    }
    const std::string description = OpsTool::writeDocument(root);
    files.push_back({std::string(kDemoMapFolder) + kDemoShooterMap + ".ops",
                     Bytes(description.begin(), description.end())});
    Bytes mapScript;
    if (!ScriptTool::assemble(shooterMapScriptSource(), mapScript, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoMapScriptFolder) + kDemoShooterMap + ".dat", std::move(mapScript)});
    for (const Mg16::StageEffect& effect : Mg16::kStageEffects) {
        files.push_back({std::string("data/effects/") + effect.file, stageEffectFile(effect.id)});
    }
    // The title's logo and backdrop and the HUD's assist start and end.
    for (const char* file : {"mini16_titlelogo.eff", "mini16_titleback.eff", "mini16_assist_start.eff",
                             "mini16_assist_end.eff"}) {
        files.push_back({std::string("data/effects/minigame/") + file, stageEffectFile(0)});
    }
    // The HUD sheets and the two floor textures: flat pictures of their colours.
    const std::array<std::pair<const char*, std::uint32_t>, 5> sheets = {
        {{"I_MG16_00", 0xFF3060A0u}, {"I_MG16_01", 0xFFE04040u}, {"I_MG16_05", 0xFF40A040u},
         {"I_MG16_30", 0xFF806040u}, {"I_MG16_31", 0xFF4080C0u}}};
    std::vector<std::pair<const char*, Picture>> pictures;
    for (const auto& [name, colour] : sheets) {
        Picture picture(64, 64);
        picture.fill(colour);
        pictures.emplace_back(name, std::move(picture));
    }
    return addPicturePackages(files, pictures, TextureFormat::Rgba8, problem);
}

}  // namespace DemoTool
