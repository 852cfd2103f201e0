// The demo's battle data: the battle table's HUD layout rows of the AT bar
// ("BattleUIData" 10050-10070, 10309, 10331), of the aim's marks (10000-10004), of the popups' font
// (10610-10648) and its bonus weights
// ("AtBonus" row 0), the status rows of the party of three and of the
// enemies, the battle HUD image "I_BATTLE" (package "I_BATTLE") and the AT
// faces "I_BTLS" + image code (a package each), and the enemy's AI script
// with its parts, reactions, actions and algorithm rows. Every picture is
// flat colours with one-texel borders, so a test finds each piece by its
// colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The battle HUD image: one atlas in image slot 0 of the battle's UI script.
constexpr const char* kDemoBattleImage = "I_BATTLE";
constexpr std::uint32_t kDemoBattleImageSize = 512;
// The atlas is the battle UI script's image slot 1 ("I_BTL001" of the
// "I_BATTLE" package, which also holds it under its own name).
constexpr std::int32_t kDemoBattleImageSlot = 1;
// The battle HUD's other images of the package: flat squares, each its own
// colour (the target lines' texture among them).
struct DemoBattleImage {
    const char* asset;
    std::uint32_t fill;
};
constexpr DemoBattleImage kDemoBattleImages[] = {
    {"I_BTL004", 0xFF304050u},     {"I_BTL006", 0xFF305040u},     {"I_BTL007", 0xFF503040u},
    {"I_BTL008", 0xFF6080F0u},     {"I_BTL010", 0xFF404030u},     {"I_BTL030", 0xFF303060u},
    {"I_BTL032", 0xFF306030u},     {"I_BTL033", 0xFF603030u},     {"I_BTL034", 0xFF606030u},
    {"I_BTL035", 0xFF306060u},     {"I_BTL036", 0xFF603060u},     {"I_BTL037", 0xFF505050u},
    {"I_BTL038", 0xFF705030u},     {"I_BTLCIRCLE0", 0xFF80C0F0u}, {"I_BTLCIRCLE1", 0xFFF0C080u},
    {"I_BTLSQUARE0", 0xFF80F0C0u}, {"I_BTLSQUARE1", 0xFFC080F0u}, {"I_BTL039", 0xFF407070u},
    {"I_BTL040", 0xFF704070u},
};
constexpr std::uint32_t kDemoBattleImageEdge = 64;

// A piece of the atlas: its texel rectangle, fill and border colours
// (0xAARRGGBB), and for a grid of cells the cell count and columns.
struct DemoBattlePiece {
    std::int32_t left, top, right, bottom;
    std::uint32_t fill;
    std::uint32_t border;
    std::uint32_t cells = 1;
    std::uint32_t columns = 1;
};
constexpr DemoBattlePiece kDemoBarBase = {0, 64, 38, 156, 0xFF203048u, 0xFF5070A0u};
constexpr DemoBattlePiece kDemoBarCover = {40, 64, 78, 68, 0xFF90A0C0u, 0xFF90A0C0u};
constexpr DemoBattlePiece kDemoFacePlaceholder = {0, 0, 80, 56, 0xFF808080u, 0xFF404040u};
constexpr DemoBattlePiece kDemoPartyFrame = {96, 0, 192, 72, 0xFF30A040u, 0xFFB0F0B0u};
constexpr DemoBattlePiece kDemoEnemyFrame = {96, 80, 192, 152, 0xFFA03030u, 0xFFF0B0B0u};
constexpr DemoBattlePiece kDemoPartnerFrame = {96, 160, 192, 232, 0xFFA09030u, 0xFFF0E0A0u};
// Four marker cells: held action, art held, S-break, kind-16 condition.
constexpr DemoBattlePiece kDemoMarker = {200, 0, 224, 24, 0xFFE0E040u, 0xFF000000u, 4, 4};
constexpr DemoBattlePiece kDemoArrowA = {200, 32, 216, 48, 0xFFFFFFFFu, 0xFF606060u};
constexpr DemoBattlePiece kDemoArrowB = {224, 32, 240, 48, 0xFFD0D0FFu, 0xFF606060u};
constexpr DemoBattlePiece kDemoLabelPlate = {248, 32, 288, 56, 0xFF403010u, 0xFFC09040u};
constexpr DemoBattlePiece kDemoDelayPlate = {296, 32, 356, 60, 0xFF102030u, 0xFF6090C0u};
// Thirteen digit cells (0-9, then 10, the plus and minus signs).
constexpr DemoBattlePiece kDemoDigits = {0, 160, 16, 184, 0xFFF0F0F0u, 0xFF202020u, 13, 13};
// Twenty-four small bonus icons (kinds 1-24) in eight columns.
constexpr DemoBattlePiece kDemoBonusIcons = {0, 192, 32, 224, 0xFF2080E0u, 0xFF102040u, 24, 8};
// Fourteen bonus labels in two columns.
constexpr DemoBattlePiece kDemoBonusLabels = {256, 192, 352, 216, 0xFFE0A020u, 0xFF402000u, 14, 2};
constexpr DemoBattlePiece kDemoAnnounceBack = {0, 300, 60, 312, 0xFF300818u, 0xFFA03060u};
constexpr DemoBattlePiece kDemoAnnounceBand = {64, 300, 96, 304, 0xFF801020u, 0xFF801020u};
// The brave-order banners (party, enemy side) and the automatic-mode mark.
constexpr DemoBattlePiece kDemoOrderPlate = {0, 320, 320, 384, 0xFF2060C0u, 0xFF2060C0u};
constexpr DemoBattlePiece kDemoEnemyOrderPlate = {0, 392, 320, 456, 0xFFC03020u, 0xFFC03020u};
constexpr DemoBattlePiece kDemoAutoMark = {328, 320, 392, 352, 0xFF40C0C0u, 0xFF206060u};
// The marking icon over a marked fighter (row 10004): white, tinted by the
// fighter's side when drawn, standing above the fighter's centre.
constexpr DemoBattlePiece kDemoMarkingIcon = {400, 320, 432, 352, 0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr std::int32_t kDemoMarkingOffset[2] = {0, -60};
// The popups' glyph font (rows 10610-10648): 37 white cells of 12 x 12
// texels in rows of 12 ("A" to "Z", "0" to "9", "-"), drawn 32 x 24, each
// character advancing 24 + 2 x 2; the popup's colour tints them.
constexpr DemoBattlePiece kDemoPopupFont = {364, 70, 376, 82, 0xFFFFFFFFu, 0xFFFFFFFFu, 37, 12};
constexpr std::int32_t kDemoPopupCell[4] = {0, 0, 32, 24};
constexpr std::int32_t kDemoPopupAdvance[4] = {0, 0, 24, 24};
constexpr std::int32_t kDemoPopupPad = 2;

// The places of the bar's pieces on the virtual screen (rectangle corners
// relative to the sprite's position).
constexpr std::int32_t kDemoBarRect[4] = {0, 48, 380, 968};
constexpr std::int32_t kDemoCoverRect[4] = {0, 48, 380, 88};
constexpr std::int32_t kDemoFrameRect[4] = {-48, -36, 48, 36};
constexpr std::int32_t kDemoFaceRect[4] = {-40, -28, 40, 28};
constexpr std::int32_t kDemoMarkerPosition[2] = {36, -24};
// Where a bonus icon stands from its place: row 10058 at place 0, 10059 beyond.
constexpr std::int32_t kDemoNearBonusOffset[2] = {-84, 0};
constexpr std::int32_t kDemoBonusOffset[2] = {-74, 0};
// Rows 10800 and 10805: where the party's and the enemy side's brave-order
// banners stand; the title, lines and turn counter sit on them (their first
// value the text size), 10804 and 10809 the order effect's place on them.
constexpr std::int32_t kDemoOrderBanner[2] = {1580, 200};
constexpr std::int32_t kDemoEnemyOrderBanner[2] = {20, 200};
// Row 10402: the battle menu's width and y; row 10820 the automatic-mode mark.
constexpr std::int32_t kDemoBattleMenu[2] = {600, 640};
constexpr std::int32_t kDemoAutoMarkPoint[2] = {1800, 40};
// Row 10309: the screen point of the brave-point effect.
constexpr std::int32_t kDemoBravePointsPoint[2] = {1720, 960};

// The AT faces: 80 x 56 texels, a flat fill ringed by a one-texel border.
struct DemoFace {
    const char* code;  // the image code ("I_BTLS" + code)
    std::uint32_t fill;
    std::uint32_t border;
};
constexpr DemoFace kDemoFaces[] = {
    {"C000", 0xFFE04040u, 0xFF401010u}, {"C001", 0xFF40C060u, 0xFF104018u}, {"C002", 0xFF4060E0u, 0xFF101840u},
    {"001", 0xFF8040C0u, 0xFF201030u},  {"002", 0xFFE0C040u, 0xFF403010u}, {"C008", 0xFFE08040u, 0xFF402010u},
    {"C009", 0xFF40C0C0u, 0xFF104040u},
};
constexpr std::uint32_t kDemoFaceWidth = 80;
constexpr std::uint32_t kDemoFaceHeight = 56;

// The party of three and the enemies, by their status rows.
struct DemoFighter {
    std::int64_t id;    // party character id, or -1 for an enemy row
    const char* name;   // the row's key
    const char* model;  // the model name the image code comes from
    std::int64_t hp;
    std::int64_t speed;
    double scaleMin, scaleMax;
    // The strength its blows are dealt with (the row's base STR; 0 none).
    std::int64_t str = 0;
    // Its defence, its aim (DEX) against the other's evasion (AGL), the
    // cells it walks in a turn and its break rate (0: none of them).
    std::int64_t def = 0;
    std::int64_t dex = 0;
    std::int64_t agl = 0;
    std::int64_t mov = 0;
    std::int64_t breakRate = 0;
    // Its arts' strength (ATS) and defence against them (ADF), and how
    // readily conditions take hold of it (every condition's rate, %).
    std::int64_t ats = 0;
    std::int64_t adf = 0;
    std::int64_t conditionRate = 0;
};
// The party strikes hard enough that two attacks fell the monster (300 HP)
// and one its arm, whatever the damage's spread; it never misses a foe
// without evasion, and takes a blow with some defence. Kessa and Brann
// join at the muster post: five members, the fifth in the reserve.
constexpr DemoFighter kDemoParty[] = {
    {0, "tovin", "C_CHR000", 420, 24, 1.0, 1.0, 70, 20, 20, 6, 4, 0, 50, 14, 100},
    {1, "merel", "C_CHR001", 360, 30, 1.0, 1.0, 70, 14, 20, 10, 4, 0, 90, 24, 100},
    {2, "rowan", "C_CHR002", 480, 20, 1.0, 1.0, 70, 26, 20, 4, 4, 0, 40, 12, 100},
    {8, "kessa", "C_CHR008", 380, 26, 1.0, 1.0, 66, 16, 20, 8, 4, 0, 70, 20, 100},
    {9, "brann", "C_CHR009", 520, 18, 1.0, 1.0, 76, 28, 20, 4, 4, 0, 80, 16, 100},
};
constexpr DemoFighter kDemoEnemies[] = {
    {-1, "mons_demo", "mon001", 300, 18, 1.0, 1.0},
    // Drawn between 0.8 and 1.2 of its size at every creation.
    {-1, "mons_sprite", "mon002", 180, 26, 0.8, 1.2},
    // The first enemy's body part (its AI script's "PartTable").
    {-1, "mons_demo_arm", "mon001", 120, 18, 1.0, 1.0},
    // The muster post's wolf: it walks up to the party in a turn, aims
    // well enough to miss now and then, and its guard breaks.
    {-1, "mons_fang", "mon002", 900, 22, 1.0, 1.0, 95, 10, 14, 0, 10, 60, 40, 10, 100},
};
constexpr std::int64_t kDemoEnemyLevel = 3;
// The party's crafts and arts (magic rows the party's lists hold): a craft
// that strikes round its target anywhere in the battle's circle, delaying
// whom it hits, a
// craft that always strikes a critical, an arts of the monsters' weak
// element aimed at one foe anywhere in the battle's circle, and a heal.
struct DemoPartyAction {
    std::uint16_t id;
    std::uint8_t category;
    std::uint8_t targetKind;
    const char* flags;
    std::uint32_t reach;
    float area;
    std::uint16_t cost;
    std::uint8_t chargeClass;
    std::uint8_t waitClass;
    // Two effect slots: kind and three values.
    std::uint16_t effectKind[2];
    std::int32_t effectValues[2][3];
    const char* name;
    std::uint8_t element = 0;
};
// The element of the party's arts that the monsters are weak to (efficacy 150).
constexpr std::uint8_t kDemoWeakElement = 3;
constexpr std::int64_t kDemoWeakEfficacy = 150;
// The craft whose break value (50 % more break damage than HP damage)
// breaks the monster's guard.
constexpr std::uint16_t kDemoBreakCraftId = 410;
constexpr std::int64_t kDemoCraftBreakValue = 50;
// The craft that never fails to strike true (kind 206: +100 % critical
// chance), at no CP, so that a fresh party's first turn may take it.
constexpr std::uint16_t kDemoCriticalCraftId = 440;
constexpr DemoPartyAction kDemoPartyActions[] = {
    {410, 30, 12, "E", 16, 2.0f, 20, 0, 20, {1, 22}, {{120, 0, 0}, {0, 3, 0}}, "Ring Cleave"},
    {kDemoCriticalCraftId, 30, 10, "E", 16, 0.0f, 0, 0, 20, {1, 206}, {{110, 0, 0}, {100, 0, 0}}, "Keen Edge"},
    {420, 20, 10, "E", 16, 0.0f, 10, 10, 15, {2, 0}, {{100, 0, 0}, {0, 0, 0}}, "Frost Lance", kDemoWeakElement},
    // A healing arts aimed at one member of the party, the caster among them.
    {430, 20, 10, "PM", 8, 0.0f, 12, 10, 15, {100, 0}, {{120, 0, 0}, {0, 0, 0}}, "Mending Dew"},
};
// The battle's calculation constants (the magic table's "btcalc" rows, by
// serial from 0): the critical (1), S-craft (2, 3) and elation (4, 5)
// bonuses, the broken guard's (6), the weak element's (7) and an ally's (8)
// break damage, the break's delay (9), the giant-robot forms of those
// (10-15), the rush's push back (16), the fixed link and boost multipliers
// (17-29, percent of the damage), elation's break damage (30), the
// reflection uses (31), the item rates (32-36), the status changes' small,
// medium and large steps and caps (40-57: STR, ATS, DEF, ADF, SPD, MOV), the
// strong enemies' delay share (58) and the AP a turn, a party hit and an
// enemy hit give (59-61).
constexpr std::int32_t kDemoBtCalc[] = {
    0,   25,  20,  50,  10,  80,  30,  50,  0,   20,  25,  10,  80,  30,  30,  20,  20,  100, 100, 100, 150,
    150, 150, 150, 120, 120, 100, 100, 100, 100, 20,  1,   20,  40,  60,  80,  100, 0,   0,   0,   10,  25,
    50,  10,  25,  50,  10,  25,  50,  10,  25,  50,  10,  25,  50,  1,   2,   4,   50,  1,   2,   1,
};
// The common actions every party member's commands take, magic rows of no
// owner: the attack at a reach that spans the battle's circle, the move
// (category 3, the walk), the use of an item (an item category: its task
// plays the item function), the wait a lost turn costs and the escape pose.
constexpr DemoPartyAction kDemoCommonActions[] = {
    {0, 1, 10, "E", 16, 0.0f, 0, 0, 20, {1, 0}, {{100, 0, 0}, {0, 0, 0}}, "Attack"},
    {1, 3, 14, "", 3, 0.0f, 0, 0, 10, {0, 0}, {{0, 0, 0}, {0, 0, 0}}, "Move"},
    {3, 128, 10, "PM", 8, 0.0f, 0, 0, 15, {0, 0}, {{0, 0, 0}, {0, 0, 0}}, "Use Item"},
    {4, 0, 0, "", 0, 0.0f, 0, 0, 30, {0, 0}, {{0, 0, 0}, {0, 0, 0}}, "Wait"},
    {6, 0, 0, "", 0, 0.0f, 0, 0, 20, {0, 0}, {{0, 0, 0}, {0, 0, 0}}, "Escape"},
};
// The leader's main master quartz: STR up for three turns at 10 % when the
// battle starts (kind 51) and a delay of 2 on its normal attacks and
// crafts (kind 22), at its level.
struct DemoMasterQuartzEffect {
    std::int32_t kind;
    float values[3];
};
constexpr std::uint16_t kDemoLeaderQuartz = 3570;
constexpr std::uint8_t kDemoLeaderQuartzLevel = 1;
constexpr const char* kDemoLeaderQuartzName = "Gale Core";
constexpr DemoMasterQuartzEffect kDemoLeaderQuartzEffects[] = {{51, {3.0f, 10.0f, -1.0f}}, {22, {2.0f, -1.0f, -1.0f}}};

// The giant-robot battle's two units (status rows of t_status, the wolf's
// figure), flown by the first two party members; the third backs the first
// unit as its partner. The crew rows the new game joins, and the battle set
// of the walkable map whose battle id makes the battle a giant-robot one.
constexpr DemoFighter kDemoRobotUnits[] = {
    {2600, "vardan_arc", "mon002", 1200, 20, 1.0, 1.0},
    {2601, "vardan_bolt", "mon002", 1000, 22, 1.0, 1.0},
};
struct DemoCrewRow {
    std::uint16_t pilot;
    std::uint16_t unit;
    std::uint16_t partner;  // 0xFFFF none
};
constexpr DemoCrewRow kDemoCrew[] = {{0, 2600, 2}, {1, 2601, 0xFFFF}};
constexpr std::int32_t kDemoRobotBattleSet = 1;
constexpr std::uint16_t kDemoRobotBattleId = 1000;
// The partner's two special crafts (its partner row).
constexpr std::int64_t kDemoPartnerCrafts[2] = {1000, -1};
// The enemy's AI script ("al" + its row name).
constexpr const char* kDemoEnemyAiScript = "data/scripts/battle/dat/almons_demo.dat";

// The brave-order banner's texts (1042 to 1056), each taking the value its
// effect gives it.
struct DemoBattleText {
    std::int32_t id;
    const char* text;
};
constexpr DemoBattleText kDemoBraveOrderTexts[] = {
    {1042, "Damage dealt +%d%%"},   {1043, "Damage taken x%.2f"},  {1044, "Delay x%.2f"},
    {1045, "Charge x%.2f"},         {1046, "Charge instant"},      {1047, "Break damage +%d%%"},
    {1048, "Critical %d%%"},        {1049, "Evade %d%%"},          {1050, "Absorb %d%%"},
    {1051, "Guard %d%%"},           {1052, "Cost %s"},             {1053, "No cost"},
    {1054, "Enemy damage x%.2f"},   {1055, "Heal %d%% per turn"},  {1056, "Time x%.2f"},
};

// The command phase's texts: the escape question and its choices (987 to
// 992), the confirmation and the lists' titles (1000 to 1005), the refusals
// (1075 to 1078, 1576; each takes a name) and the blocked arts' line of the
// party's arts (938 + its id).
constexpr DemoBattleText kDemoCommandTexts[] = {
    {987, "Run away? (%d%%)"},         {988, "Back to the commands."},
    {989, "Could not get away!"},      {990, "Run (%d%%)"},
    {991, "Smoke Bomb (%d left)"},     {992, "Back"},
    {1000, "Use it all the same?"},    {1001, "Crafts"},
    {1002, "Arts"},                    {1003, "Items"},
    {1004, "Unit Arts"},               {1005, "Brave Orders"},
    {1075, "%s is sealed."},           {1076, "%s is not ready yet."},
    {1077, "%s cannot be used now."},  {1078, "%s cannot come into the battle now."},
    {1576, "%s cannot be used this turn."}, {938 + 420, "Frost Lance is blocked."}, {938 + 430, "Mending Dew is blocked."},
};
// The result screen's texts: its two hints, the gains, the level-up and
// craft announcements, the defeat's messages, its menu and question, and
// the yes and no of the application's question.
constexpr DemoBattleText kDemoResultTexts[] = {
    {984, "Next"},
    {985, "%s learned #%dI%s."},
    {986, "#%dI%s is set as the S-craft."},
    {1006, "The party has fallen..."},
    {1007, "The battle is lost."},
    {1009, "Retry"},
    {1010, "Retry with weaker enemies"},
    {1011, "Give up"},
    {1012, "Give up the battle"},
    {1013, "To the title"},
    {1014, "The units have fallen..."},
    {1015, "Weaken the enemies and retry?"},
    {1037, "+%d"},
    {1038, "merged"},
    {1039, "%s reached level %d -> %d!"},
    {1090, "Skip"},
    {32, "Yes"},
    {33, "No"},
};
// The battle's items: the escape item (38, always escapes) and a salve the
// party may use in battle (flag letter B).
struct DemoBattleItem {
    std::uint16_t id;
    const char* name;
    const char* help;
};
constexpr DemoBattleItem kDemoEscapeItem = {38, "Smoke Bomb", "Always gets the party away."};
constexpr DemoBattleItem kDemoBattleSalve = {101, "Herb Salve", "Heals one fighter in battle."};
// The salve's heal (kind 100), a potion's HP and EP (kinds 100 and 101) and
// an antidote's cure of poison (kind 50).
constexpr std::int32_t kDemoSalveHeal = 150;
constexpr DemoBattleItem kDemoPotion = {111, "Vital Potion", "Restores HP and EP in battle."};
constexpr DemoBattleItem kDemoAntidote = {112, "Antidote", "Cures poison in battle."};
// The command tutorials of the walkable map's script; each counts its runs
// in its work value (they start only while scenario flag 768 is set, the
// escape tutorial also without it).
struct DemoTutorial {
    const char* name;
    std::uint32_t work;
};
constexpr DemoTutorial kDemoCommandTutorials[] = {
    {"BattleTutorial01", 228}, {"BattleTutorial02", 229}, {"BattleTutorial04", 230}, {"BattleTutorial05", 231},
    {"BattleTutorial10", 232}, {"BattleTutorial13", 233}, {"BattleTutorial17", 234},
};

// The pictures.
Picture demoBattleImagePicture();
Picture demoFacePicture(const DemoFace& face);
// The status window's face ("I_BTLF" + code): four expressions side by
// side, the first the face's fill halfway to white, each next one darker.
Picture demoStatusFacePicture(const DemoFace& face);
// The AI script's source (here, so that the fuzz seeds take it without the
// demo's writers) and the tables.
inline std::string demoEnemyAiScriptSource() {
    // One arm on its centre node, two reactions (one short), a basic attack
    // and a poisoning craft at arm's reach, the attack's break value, and the
    // algorithm rows: the craft at 60 % on the weakest while the monster's HP
    // is at half or below, else the attack on the nearest, walking up to
    // its target when it stands beyond reach; a summon row that makes the sprite ready; its
    // collision: a circle about its body and an upright capsule for its wings.
    return ".script almons_demo\n"
           ".function \"PartTable\" @parts\n.function \"ReactionTable\" @reactions\n"
           ".function \"ActionTable\" @actions\n.function \"BreakTable\" @breaks\n"
           ".function \"AlgoTable\" @algo\n.function \"SummonTable\" @summons\n"
           ".function \"AddCollision\" @collision\n"
           "parts:\n  .part_row 1 \"mons_demo_arm\" \"NODE_CENTER\"\n  .part_end\n"
           "reactions:\n  .reaction_row 10 5 1\n  .reaction_row 11 0 0\n  .reaction_end\n"
           "actions:\n  .action_row 2 1 0 20 0 \"E\" \"AniBtlAttack\" \"Strike\" 1 100 0 0 target=10 reach=1\n"
           "  .action_row 40 30 4 8 20 \"E\" \"AniBtlAttack\" \"Venom Fang\" 1 80 0 0 10 50 3 0 target=10 reach=1\n"
           "  .action_end\n"
           "breaks:\n  .break_row 2 20\n  .break_end\n"
           // A hit of 30 % of its HP or more makes Venom Fang its reply.
           // The craft poisons the weakest (rule 23: lowest HP share first).
           "algo:\n  .algo_row 40 5 60 255 23 50 0 fallback=1\n  .algo_row 40 10 100 255 23 30 0 fallback=1\n"
           "  .algo_row 2 0 100 255 1 0 0 fallback=1\n  .algo_end\n"
           // One sprite made ready for its summoning (group 1); it falls
           // with the monster, so that a sprite never called keeps no
           // battle going.
           "summons:\n  .summon_row 1 1 1 \"mons_sprite\"\n  .summon_end\n"
           "collision:\n  .collision_count 2\n  .collision 0 0.5 0 0 1.2 0\n  .collision 1 0.35 0.4 0.9 0.8 1\n";
}

// The second enemy's AI script ("al" + its row name): a bite, and a flight
// out of the battle once its HP falls to 20 % (its roll at 100 %); its
// "CheckAlgoUse" lets every row be tried and counts its runs in a work value.
constexpr const char* kDemoSpriteAiScript = "data/scripts/battle/dat/almons_sprite.dat";
constexpr std::uint32_t kDemoSpriteCheckWork = 243;
inline std::string demoSpriteAiScriptSource() {
    return ".script almons_sprite\n"
           ".function \"ActionTable\" @actions\n.function \"AlgoTable\" @algo\n"
           ".function \"CheckAlgoUse\" @check\n"
           "actions:\n  .action_row 2 1 0 20 0 \"E\" \"AniBtlAttack\" \"Bite\" 1 100 0 0 target=10 reach=1\n"
           "  .action_row 1001 0 0 10 0 \"M\" \"AniBtlEscape\" \"Flee\" 216 1 0 0 target=17\n"
           "  .action_end\n"
           "algo:\n  .algo_row 1001 100 100 255 7 20 0\n  .algo_row 2 0 100 255 1 0 0 fallback=1\n  .algo_end\n"
           "check:\n  set_work " + std::to_string(kDemoSpriteCheckWork) + " [ work:" +
           std::to_string(kDemoSpriteCheckWork) + " 1 + ]\n  set_int_var 1 [ 1 ]\n  return\n";
}

Bytes demoBattleLayoutTable();
Bytes demoBattleBonusTable();
// The status rows of t_status (the party and the giant-robot units) and
// t_mons (the enemies).
std::vector<TblTool::Row> demoPartyStatusRows();
std::vector<TblTool::Row> demoEnemyStatusRows();

// Adds the battle's tables, images, faces and AI script to the files.
bool buildDemoBattle(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
