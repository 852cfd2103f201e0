// The camp menu's character pages in the demo: what the party wears and
// holds (two swords of Tovin's on one upgrade chain, armour, shoes, an
// accessory and a costume of Merel's that puts her in a figure of another
// colour), the hooks the camp models run on the stage, and the texts of the
// equipment, costume and crafts pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

struct DemoCharacter;

// An equipment row: its category (150 weapon, 190 armour, 191 shoes, 192
// accessory, 193 costume), owner (0xFFFF anyone), icon, the next item of
// its upgrade chain (9999 none), the four priorities of the automatic
// choice and the stats it adds (strength, defence, arts, arts defence).
struct DemoEquipItem {
    std::uint16_t id;
    std::uint8_t category;
    std::uint16_t owner;
    std::uint16_t icon;
    std::uint16_t upgrade;
    std::uint16_t priorities[4];
    std::int32_t stats[4];
    const char* name;
    const char* help;
};
constexpr DemoEquipItem kDemoFirstSword = {
    4200, 150, 0, 0, 4201, {2, 1, 1, 1}, {12, 0, 0, 0}, "Bronze Sword", "A plain sword of bronze."};
constexpr DemoEquipItem kDemoSecondSword = {
    4201, 150, 0, 0, 9999, {5, 3, 2, 2}, {24, 0, 2, 0}, "Steel Sword", "A keen sword of steel."};
constexpr DemoEquipItem kDemoArmour = {
    4202, 190, 0xFFFF, 4, 9999, {3, 3, 1, 1}, {0, 10, 0, 4}, "Leather Vest", "Light armour of hardened leather."};
constexpr DemoEquipItem kDemoShoes = {
    4203, 191, 0xFFFF, 3, 9999, {2, 2, 2, 4}, {0, 3, 0, 0}, "Trail Boots", "Boots for long roads."};
constexpr DemoEquipItem kDemoAccessory = {
    4204, 192, 0xFFFF, 6, 9999, {1, 2, 4, 1}, {0, 0, 5, 5}, "Moon Charm", "A charm that steadies the mind."};
constexpr DemoEquipItem kDemoCostume = {
    4205, 193, 1, 12, 9999, {0, 0, 0, 0}, {0, 0, 0, 0}, "Dusk Gown", "Merel's gown for the evening."};
constexpr const DemoEquipItem* kDemoEquipItems[] = {&kDemoFirstSword, &kDemoSecondSword, &kDemoArmour,
                                                    &kDemoShoes,      &kDemoAccessory,   &kDemoCostume};

// The costume's figure: Merel's build in a violet gown.
constexpr const char* kDemoCostumeModel = "chr001c";
constexpr std::uint32_t kDemoCostumeGownColour = 0xFF8A3AC8u;
constexpr std::uint32_t kDemoCostumeSkirtColour = 0xFF5A2A8Au;

// Tovin's crafts the crafts page lists once the muster post has taught
// them, after its own lessons: a special craft (kind 31) he may be known by
// and a craft of kind 23. His battle script has no rows of them.
struct DemoCampCraft {
    std::uint16_t id;
    std::uint8_t category;
    const char* name;
    const char* help;
};
constexpr DemoCampCraft kDemoCampCrafts[] = {
    {450, 31, "Crimson Arc", "A sweeping arc of flame through every foe in reach."},
    {460, 23, "Rallying Cry", "A shout that steadies the party."},
};

// Rows of "t_item", "t_attach" (the costume's figure for Merel),
// "t_magic" (Tovin's page crafts) and "t_text" (the character pages'
// texts).
void addCampStageItems(TblTool::Table& items);
void addCampStageCrafts(TblTool::Table& magic);
void addCampStageAttachRows(TblTool::Table& attach);
void addCampStageTexts(TblTool::Table& texts);
// The text of one of the character pages' ids, or empty.
std::string campStageText(std::int32_t id);

// The new game's lines of the system script: Tovin wears the first sword
// and the armour; the party holds the second sword, the shoes, the
// accessory and the costume.
std::string campStageStartLines();
// The muster post's lines that teach Tovin his page crafts.
std::string campStageCraftLessons();

// The camp hooks a party member's ani script adds: their names and their
// source (the stage's arrival and the costume page's three poses, the
// costume colour settled, the attachments put on).
std::vector<const char*> campStageAniFunctionNames();
std::string campStageAniFunctionsSource();
// Whether the character is a party member whose ani script has them.
bool hasCampStageHooks(const DemoCharacter& character);

// The costume's figure and its settings.
bool buildDemoCampStage(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
