// The demo's people: the party's one member and the walkable map's
// character, each a skinned figure of their look (tools/demo/demo_figures.h)
// with their clips, settings and an ani script that binds every clip and
// starts each from the functions the field calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/demo/demo_figure_rig.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_looks.h"

namespace DemoTool {

struct DemoCharacter {
    std::uint16_t id;   // the t_name row
    const char* model;  // the model package and the ani script's name
    float colour[3];    // what its figure draws in
    // The collision the game gives it (a party member stands 1.6 tall on a
    // circle of 0.48; the others take their table's): its figure fills
    // that cylinder across and in height, half as deep.
    float height;
    float radius;
    // How the person looks: the figure's colours and build, the menus'
    // pictures (tools/demo/demo_portraits.h).
    DemoLook look;
    FigureKind figure = FigureKind::kPerson;
};
// Tovin, the party's hero: short dark hair, a red tunic, of the standard
// build; Merel, the meadow's keeper: a fair ponytail, a teal dress (neither
// the grass's nor the monster's colour), slender and tall.
constexpr DemoCharacter kDemoPlayer = {
    0, "chr000", {0.9f, 0.2f, 0.2f}, 1.6f, 0.48f,
    {0xFFF0C8A8u, 0xFF3A2A24u, 0xFF3A6AB0u, 0xFFC83232u, 0xFF4A4058u, 0xFF5A3A24u, 0xFFE8C050u, HairCut::kShort,
     FaceShape::kSquare, FigureBuild::kStandard, false},
    FigureKind::kPerson};
constexpr DemoCharacter kDemoMapCharacter = {
    1, "chr001", {0.16f, 0.66f, 0.72f}, 1.6f, 0.48f,
    {0xFFF8DCC4u, 0xFFE8C878u, 0xFF3A8A4Au, 0xFF2AA8B8u, 0xFF1E8A9Au, 0xFF6A4A30u, 0xFFF8F0E0u, HairCut::kPonytail,
     FaceShape::kOval, FigureBuild::kTall, true},
    FigureKind::kPerson};
// Ardin, who hosts the block puzzle: grey short hair, a mustard coat, stocky.
constexpr DemoCharacter kDemoPuzzleHost = {
    2, "chr002", {0.8f, 0.62f, 0.2f}, 1.6f, 0.48f,
    {0xFFE0B898u, 0xFF909090u, 0xFF4A3A2Au, 0xFFC89A30u, 0xFF3A3A4Au, 0xFF4A3020u, 0xFF7A2A2Au, HairCut::kShort,
     FaceShape::kRound, FigureBuild::kStocky, false},
    FigureKind::kPerson};
// Kessa, a scout in a russet jerkin with long black hair, and Brann, a
// broad smith in a slate apron, bald: the two who wait at the muster post.
constexpr DemoCharacter kDemoScout = {
    8, "chr008", {0.75f, 0.4f, 0.2f}, 1.6f, 0.48f,
    {0xFFD8A888u, 0xFF181818u, 0xFF305030u, 0xFFB05A28u, 0xFF3A4A2Au, 0xFF2A1E14u, 0xFFD0B070u, HairCut::kLong,
     FaceShape::kOval, FigureBuild::kStandard, false},
    FigureKind::kPerson};
constexpr DemoCharacter kDemoSmith = {
    9, "chr009", {0.35f, 0.4f, 0.5f}, 1.6f, 0.48f,
    {0xFFC89070u, 0xFF2A2A2Au, 0xFF4A3A2Au, 0xFF506070u, 0xFF2A2A34u, 0xFF1A1410u, 0xFFA08060u, HairCut::kBald,
     FaceShape::kSquare, FigureBuild::kStocky, false},
    FigureKind::kPerson};
constexpr const DemoCharacter* kDemoCharacters[] = {&kDemoPlayer, &kDemoMapCharacter, &kDemoPuzzleHost, &kDemoScout,
                                                    &kDemoSmith};

// Each character's motion package is its model's name and "_MOT"; it holds
// every clip of tools/demo/demo_figure_clips.h. The ani script's functions,
// the clip each plays and whether it loops: the stances and the walk do, an
// attack (on the field or in battle, as the enemies' action rows name it), a
// hurt, a fall and a cheer play once and keep their last pose. A fisher casts
// and strikes with the attack, waits in the stance and shows the catch with
// the cheer; its rod's functions are tools/demo/demo_fishing.h's.
// A battle function holds its clip for a fixed time (milliseconds; at the
// demo's 30 frames a second a fixed count of frames) before it ends, and may
// go on to a second clip held in turn: the attack runs up, then strikes and
// waits out its strike frames.
// The field's attack takes the player's control away when it starts; the
// function that plays it gives control back once its clip has played out.
struct DemoAniFunction {
    const char* function;
    const char* clip;
    bool loop;
    std::uint16_t holdMs = 0;
    const char* nextClip = nullptr;
    std::uint16_t nextHoldMs = 0;
    // Whether the second clip lands the action: the battle command's whole
    // hit on the acting fighter's targets as it starts.
    bool lands = false;
    bool givesControlBack = false;
};
// The attack's run-up and its strike frames.
constexpr std::uint16_t kDemoRunUpMs = 330;
constexpr std::uint16_t kDemoStrikeMs = 660;
// The field attack's swing: the whole attack clip.
constexpr std::uint16_t kDemoFieldSwingMs = 800;
constexpr DemoAniFunction kDemoAniFunctions[] = {
    {"AniWait", "WAIT", true},          {"AniIdle", "WAIT", true},          {"AniWalk", "WALK", true},
    {"AniTurn", "WALK", true},          {"AniRun", "RUN", true},            {"AniDash", "RUN", true},
    {"AniTalk", "TALK", true},
    {"AniFieldAttack", "ATTACK", false, kDemoFieldSwingMs, nullptr, 0, false, true},
    {"AniDamage", "DAMAGE", false},
    {"AniTrapDamage", "DAMAGE", false}, {"AniDown", "DOWN", false},         {"AniVictory", "VICTORY", false},
    {"AniBtlAttack", "RUN", true, kDemoRunUpMs, "ATTACK", kDemoStrikeMs, true},
    {"AniBtlInit", "WAIT", true},       {"AniBtlRelease", "WAIT", true},
    // On the boat course's float: seated, leaning to either side.
    {"Ani_MG12_Load", "WAIT", true},    {"AniMG12Wait", "WAIT", true},
    {"AniMG12LeanLeft", "TALK", true},  {"AniMG12LeanRight", "TALK", true},
    {"AniBtlWait", "WAIT", true},       {"AniBtlStart", "VICTORY", false},  {"AniBtlChain", "RUN", false},
    {"AniBtlWeak", "DAMAGE", false},    {"AniBtlRespiration", "WAIT", true},
    {"AniBtlDamage", "DAMAGE", false, 500},  {"AniBtlDying", "DOWN", false},
    {"AniBtlDead", "DOWN", false, 800},      {"AniBtlMove", "RUN", true, 600},
    {"AniBtlArts", "VICTORY", false, 600, "VICTORY", 400, true},  {"AniBtlItem", "TALK", false, 400, "TALK", 300, true},
    {"AniBtlCharge", "WAIT", true, 500},     {"AniBtlAria", "VICTORY", false, 500},
    {"AniBtlStepIn", "WALK", true, 400},     {"AniBtlStepOut", "WALK", true, 400},
    {"AniBtlTurn", "WALK", true, 300},       {"AniBtlChangeStyle", "VICTORY", false, 500},
    {"AniBtlRecoveryGuardBreak", "WAIT", true, 500}, {"AniBtlPossesionEnd", "WAIT", true, 300},
    {"AniBtlEnemySBreak", "ATTACK", false, 800},
    {"AniFishStart", "ATTACK", false},  {"AniFishWait", "WAIT", true},      {"AniFishHit", "ATTACK", false},
    {"AniFishHit2", "ATTACK", false},   {"AniFishEnd", "WAIT", true},       {"AniFishResult", "VICTORY", false},
};
// The counter only the party's hero knows.
constexpr DemoAniFunction kDemoCounterFunction = {"AniBtlCounter", "ATTACK", false, 600};
constexpr const char* kDemoIdleClip = "WAIT";
constexpr const char* kDemoWalkClip = "WALK";

// Where the walkable map's character stands and faces (degrees about y):
// a few steps ahead of the default entry and a little aside, facing it, so
// that the player walking straight up to her does not hide her from the
// follow camera behind him.
constexpr float kDemoMapCharacterPosition[3] = {0.9f, 0.0f, 6.2f};
constexpr float kDemoMapCharacterYaw = 180.0f;
// The story's first stage, which the new game sets: from it on the map's
// stage table places the character (its one stage), and her setting
// function ("Merel_setting" of the map's script) puts her in her place.
constexpr std::uint16_t kDemoStageFlag = 1200;
// Her size in the stage table: scale, height and collision radius.
constexpr float kDemoMapCharacterSize[3] = {1.0f, kDemoMapCharacter.height, kDemoMapCharacter.radius};

constexpr const char* kDemoAniScriptFolder = "data/scripts/ani/dat/";
constexpr const char* kDemoTalkScriptFolder = "data/scripts/talk/dat/";

// What the map character says when talked to ("TK_" and its talk name in
// "tk_" and its talk name): two pages under its name plate.
constexpr const char* kDemoTalkName = "Merel";
constexpr const char* kDemoTalkPages[] = {"Good day, traveller.", "The meadow is quiet today."};

// Her two questions after the pages: a list of ways and a pair of buttons,
// each answer's value kept in its work value and answered by a reply of
// its own (entry n's value is n + 1).
struct DemoTalkChoice {
    const char* question;
    const char* entries[2];
    const char* replies[2];
    std::uint8_t work;
};
constexpr DemoTalkChoice kDemoTalkWays = {
    "Where are you headed?", {"To the hills", "To the river"},
    {"The hills are windy today.", "The river runs cold and clear."}, 246};
constexpr DemoTalkChoice kDemoTalkRest = {
    "Will you rest a while?", {"Rest", "Go on"}, {"Rest well, then.", "Safe travels!"}, 247};
// Where the menus stand: centred across, below her window.
constexpr std::int16_t kDemoTalkMenuTop = 700;

// The map script's lines that place the character through the stage table
// (for its "Init") and its setting function.
std::string demoStageCharacterSource();
std::string demoSettingFunctionSource();
// What every map character's lines share: the stage table's line that stands
// character id in the one stage (mode 1, its other 49 values 0) and the
// setting function "<talk name>_setting" putting her in her place, facing
// yaw (degrees about y), in her figure's colour scaled by tint.
std::string stageCharacterLine(std::uint16_t id);
// more: further commands of hers before the function returns.
std::string settingFunctionSource(const std::string& talkName, const float at[3], float yaw, const float tint[3],
                                  const std::string& more = "");
constexpr float kUntinted[3] = {1.0f, 1.0f, 1.0f};

// The ani script's source of a character.
std::string demoAniScriptSource(const DemoCharacter& character);
std::string demoMotionPackage(const DemoCharacter& character);
// The motion package of a model: its name in capitals and "_MOT".
std::string motionPackageName(const std::string& model);
// A model's ani script: every clip of its motion package bound, a function
// for each entry playing its clip, then the extra functions (their names
// and their source).
std::string aniScriptSource(const std::string& model, std::span<const DemoAniFunction> functions,
                            std::span<const char* const> extraNames, const std::string& extraSource);

// The talk script's source.
std::string demoTalkScriptSource();

// The character's figure: its skeleton and body, of its collision height.
FigureRig demoFigureRig(const DemoCharacter& character);

// One character's figure, motion package and ani script; false with the
// problem when one cannot be made.
bool buildDemoCharacter(const DemoCharacter& character, std::vector<DemoFile>& files, std::string* problem);

// The figures, the motion package, the ani scripts and the talk script; false with the
// problem when one cannot be made.
bool buildDemoCharacters(std::vector<DemoFile>& files, std::string* problem);

// A package of the name holding the picture as its one texture.
bool addPicturePackage(const std::string& name, const Picture& picture, std::vector<DemoFile>& files,
                       std::string* problem);

}  // namespace DemoTool
