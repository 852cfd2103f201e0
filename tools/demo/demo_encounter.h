// The demo's encounter (DemoOptions::encounter): a field monster standing on
// the walkable map, a model-kit figure in a colour of its own, with the
// battle set it draws its enemies from; the system script's battle fades
// (the screen and the map's music go out for the battle) and the battle
// system script's "BattleResult", which brings the map's music back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_data.h"

namespace DemoTool {

// The monster's character id (the field monsters' range), figure and
// colour: a blue wisp that flies on its wings.
constexpr DemoCharacter kDemoMonster = {
    2000, "mon001", {0.25f, 0.3f, 0.95f}, 1.2f, 0.5f,
    {0xFF4050E0u, 0xFF2A3490u, 0xFFF0E040u, 0xFF4050E0u, 0xFF6878F0u, 0xFF2A3490u, 0xFFF0E040u, HairCut::kBald,
     FaceShape::kRound, FigureBuild::kStocky, false},
    FigureKind::kFlyer};
// Its t_mons row, which names its figure and ani script.
constexpr const char* kDemoMonsterRow = "mons_demo";
// The battle's second enemy's figure (its row "mons_sprite" in
// tools/demo/demo_battle.h names the model), on four legs: a grey wolf,
// on no map yet.
constexpr DemoCharacter kDemoBeast = {
    2001, "mon002", {0.5f, 0.45f, 0.4f}, 1.0f, 0.5f,
    {0xFF6A5A4Cu, 0xFFE8E0D0u, 0xFFF0C030u, 0xFF7A6C5Eu, 0xFF564838u, 0xFF3A3028u, 0xFF9A8A78u, HairCut::kBald,
     FaceShape::kRound, FigureBuild::kStocky, false},
    FigureKind::kBeast};
// Right of the default entry and back, where the way back from the treasure
// box (S, the camera having turned with the step to the box) leads, and
// turned away along it: walking into it strikes it from behind (the
// player's advantage, encounter kind 1). More than its reach of 3 from
// where the player enters, talks and opens the box.
constexpr float kDemoMonsterPosition[3] = {3.8f, 0.0f, 0.7f};
constexpr float kDemoMonsterYaw = 120.0f;
// The battle set is the map script's function 0, so the hooks' functions
// may be added in any number after it; the battle is fought on the map
// itself (no battle map) and answers this battle id.
constexpr std::int32_t kDemoBattleSet = 0;
constexpr std::int32_t kDemoMonsterSet = 0;
constexpr std::uint16_t kDemoBattleId = 1;
// The battle area round the encounter: a circle of this diameter.
constexpr std::int32_t kDemoBattleDiameter = 16;
// "BattleResult" counts its runs in this work value.
constexpr std::uint32_t kDemoBattleResultWork = 249;
// "BattleTurn" counts the battle's turns in this one.
constexpr std::uint32_t kDemoBattleTurnWork = 248;
// "BattleRelease" and "BattleCamera" of the battle system script, and the
// brave order's cancel hooks of the battle command script count their runs
// in these.
constexpr std::uint32_t kDemoBattleReleaseWork = 247;
constexpr std::uint32_t kDemoBattleCameraWork = 246;
constexpr std::uint32_t kDemoOrderCancelWork = 245;
constexpr std::uint32_t kDemoOrderForceCancelWork = 244;
// The battle's own script ("btl_demo", named by the battle set): its hooks
// "BattleInit", "BattleSetting" and "BattleRelease" count their runs in the
// order work and each leaves its rank in its own work value.
constexpr const char* kDemoBattleScript = "btl_demo";
constexpr std::uint32_t kDemoBattleOrderWork = 239;
constexpr std::uint32_t kDemoBattleInitWork = 236;
constexpr std::uint32_t kDemoBattleSettingWork = 237;
constexpr std::uint32_t kDemoBattleScriptReleaseWork = 238;
// The battle set's flags: a scripted battle (0x200), whose "BattleAuto"
// plays the whole battle: it holds the battle this long (milliseconds) and
// counts its runs, and the battle then fades out and returns to the field.
constexpr std::int32_t kDemoBattleFlags = 0x200;
constexpr std::int32_t kDemoBattleAutoMs = 2000;
constexpr std::uint32_t kDemoBattleAutoWork = 235;
// The battle fought by command: the supply chest before the crate by the
// back wall left of the entry (no other road passes it): its look point's
// function gives the party the escape item and two salves and sends a
// second monster of the same row onto the map, on the way back to the
// entry. Its battle set is an ordinary battle (no scripted play): the
// player chooses every command. The function marks in its work value that
// the chest was opened, so that it gives once.
constexpr const char* kDemoSupplyLookPoint = "LP_supply";
constexpr float kDemoSupplyPosition[3] = {-2.0f, 0.0f, -3.2f};
constexpr std::uint32_t kDemoSupplyWork = 227;
constexpr std::uint32_t kDemoSupplySalves = 2;
constexpr std::int32_t kDemoCommandBattleSet = 2;
constexpr std::uint16_t kDemoCommandBattleId = 2;
constexpr std::uint16_t kDemoCommandMonsterId = 2002;
constexpr float kDemoCommandMonsterPosition[3] = {-2.5f, 0.0f, -1.5f};
constexpr float kDemoCommandMonsterYaw = 0.0f;
// It is made a wanted monster (its second flag word's 0x40000000): met from
// any side its battle is an ordinary one, at the ordinary escape chance,
// and it brings no other monster of the map along as a further wave.
constexpr std::uint32_t kDemoCommandMonsterFlags2 = 0x40000000;
// The battle's turn hooks ("BattleStart", "BattleTurn", "BattleCheckResult",
// "BattleViewMinMax", "BattleStartNext") and the battle system script's
// "BattleTurnPavane", "BattleRetry" and "BattleStartMasterQuartz" count their
// runs in the order work too; "BattleStart" waits a moment before it ends.
constexpr std::int32_t kDemoBattleStartMs = 500;
// How long the battle's fade-out takes (milliseconds): the screen and the
// map's music together.
constexpr std::int32_t kDemoBattleFadeMs = 300;

// The map script's battle sets (the monster's and the giant-robot battle's),
// placed before every other function.
std::string demoBattleSetSource();
// The command tutorials of the map's script (tools/demo/demo_battle.h).
std::string demoCommandTutorialSource();
// The line of the map's "Init" that puts the monster on the map.
std::string demoMonsterCreationSource();
// The supply chest's look point (a line of the map's look points) and its
// function of the map's script.
std::string demoSupplyLookPointSource();
std::string demoSupplySource();
// The system script's battle fades: their declarations and their bodies.
std::string demoBattleFadeSource();
// The battle's own script "btl_demo" with its hooks.
std::string demoBattleScriptSource();
// The battle system script ("btlsys") with "BattleResult" and the hooks
// "BattleTurn", "BattleRelease" and "BattleCamera", which do not yield.
std::string demoBattleSystemScriptSource();
// The battle command script ("btlcom") with the brave order's two cancel
// hooks, and the magic and item animation scripts with the style names
// ("StyleName0"/"StyleName1": the help text at the start, the plate's 64
// bytes in).
std::string demoBattleCommandScriptSource();
std::string demoBattleAniScriptSource(const char* name);
// A party member's AI script ("al" + its status row's key): the attack its
// commands take with the animation function that lands it, which the magic
// table's rows cannot name; the member's other actions stay the table's.
std::string demoPartyAiScriptSource(const char* rowName);

// The monsters' figures, motions, ani scripts and t_mons rows and the battle
// system script, into the files built so far (the empty t_mons and btlsys
// are replaced); false with the problem.
bool addDemoEncounter(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
