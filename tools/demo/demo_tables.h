// The data tables of the demo: rows only in those that built code reads.
// Every other table the start-up opens is written without rows: a missing
// table file is an error line, which ends the program.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct DemoTable {
    std::string name;  // "t_text"
    Bytes bytes;       // the plain table file
};

// The usable reverb preset's parameters.
constexpr std::uint32_t kDemoReverbParams[13] = {1000, 100, 20, 0, 500, 30, 80, 100, 100, 7500, 250, 100, 0};
// The map the first start goes to and its place row.
constexpr const char* kDemoFirstMap = "tlogo";
constexpr std::int32_t kDemoFirstPlaceId = 1;
// The walkable map, its place row and the event of its event table. The two
// walkable maps' place ids lie in place groups of their own (id / 10 x 10),
// which the minimap keeps its revealed areas by.
constexpr const char* kDemoFieldMap = "demo01";
constexpr std::int32_t kDemoFieldPlaceId = 1230;
// The second walkable map (reached from the first's back-left corner) and its place row.
constexpr const char* kDemoSecondFieldMap = "demo02";
constexpr std::int32_t kDemoSecondFieldPlaceId = 1240;
constexpr const char* kDemoEventFunction = "EV_Demo";

// The item the walkable map's treasure box holds (t_item, its name text).
struct DemoItem {
    std::uint16_t id;
    const char* name;
    const char* help;
};
constexpr DemoItem kDemoBoxItem = {100, "Tonic", "Restores a little health."};
// The equipment board's covers (textures "I_3D_TEL_C000" and "001"); the
// party wears the first.
constexpr std::uint16_t kDemoCoverItems[] = {4000, 4001};

// The shops' rows: a shop of each trade kind (10, 12 and 18) with the box's
// item on sale, its trades (bait for the item and back) and an exchange
// rate; the party starts with money, medals and
// shards to spend there.
constexpr std::uint16_t kDemoShopKinds[] = {10, 12, 18};
constexpr std::uint32_t kDemoStartVuve = 1200;
// Enough medals for a few games at either casino table.
constexpr std::uint32_t kDemoStartMedals = 200;
constexpr std::uint32_t kDemoStartShards = 12;

// The party's brave orders ("magic" rows of kind 6): three of the first
// character's, one of the second's, with their figures and sort keys.
struct DemoOrder {
    std::uint16_t id;
    std::uint16_t owner;
    std::uint16_t figure;
    std::uint16_t sortKey;
    const char* name;
    const char* help;
};
constexpr DemoOrder kDemoOrders[] = {
    {9000, 0, 20, 1, "Force Gale", "#24sAll allies#0s strike harder for a while."},
    {9001, 0, 40, 2, "Iron Wall", "Allies take less damage."},
    {9002, 0, 60, 3, "Quick Step", "Allies act sooner."},
    {9003, 1, 30, 1, "Clear Mind", "Allies recover from ailments."},
};
// A recipe of the notebook cooked from the treasure box's item, with the
// cooks' aptitudes (3 best, 2 good, 0 plain).
constexpr const char* kDemoRecipeName = "Tonic Broth";
// The leader's link abilities of link levels 1 to 7.
constexpr const char* kDemoLinkAbilities[7] = {"Cover",  "Follow Up", "Guard Break", "Second Wind",
                                               "Rally",  "Counter",   "Finale"};
constexpr std::uint16_t kDemoRecipeIndex = 0;

// The tables start-up opens that the demo gives no rows.
constexpr const char* kDemoEmptyTables[] = {
    "t_itemset", "t_horse",
    "t_vctiming", "t_namechange", "t_itemhelp", "t_mons",
    "t_likelv",  "t_notechar",
    "t_notemons", "t_notecard",   "t_notebook",
    "t_visual",
    "t_active",   "t_footstep", "t_title",   "t_namevis",  "t_assetcache", "t_voicereplace",
};

// The title's texts.
struct DemoTitleText {
    std::int32_t id;
    const char* text;
};
// The party information panels' texts: a board slot not opened yet, the
// slot levels of the quartz list (the top level, a level below it as a
// format of one number, a slot that cannot be opened yet, the footer's EP
// and the EP after the next level, a slot that can be opened), a cut
// label's end, the cook window's title, the order list's none entry, the
// order info without an order and the order's figure (a format of one
// number).
constexpr DemoTitleText kDemoPanelTexts[] = {
    {189, "Not opened"}, {402, "Top level"}, {403, "Level %d"}, {405, "Cannot be opened yet"},
    {406, "EP"},  {407, "Next"}, {409, "Can be opened"}, {521, "..."},
    {549, "Who will cook?"}, {551, "Cooking"}, {552, "."}, {553, "Done!"}, {554, "Plain"}, {555, "Fine"},
    {556, "Grand"}, {558, "x"},
    // The notebook's: a note not found yet, the protagonist switch, the
    // cooking's refusals and steps, the counter's caption, the reader's
    // refusal of a book not read to its end; the pause's load in progress.
    {520, "???"}, {522, "Switch"}, {547, "Not enough ingredients."}, {548, "No room for more dishes."},
    {550, "How many?"}, {557, "Cook it?"}, {559, "Cooked"}, {560, "Nothing to cook."},
    {561, "Read it to the end first."}, {239, "Loading..."}, {1295, "No order"}, {1296, "No order chosen"}, {1297, "CP %d"},
    // The master quartz's arts and effects of later levels, the digits the
    // raid panel spells its team number with (8 apart) and its title.
    {234, "Learnt at a higher level"}, {235, "Unlocked at a higher level"}, {1247, "zero"}, {1248, "one"},
    {1249, "two"}, {1250, "three"}, {1251, "four"}, {1252, "five"}, {1253, "six"}, {1254, "seven"},
    {1256, "nine"}, {1586, "eight"}, {1292, "Team %s"},
};
constexpr DemoTitleText kDemoTitleTexts[] = {
    {230, "Back"},          {711, "Reset the key assignment?"}, {712, "Reset these settings?"},
    {713, "Reset these settings?"}, {866, "Carry contents over into a new game?"}, {867, "New game with carry-over"},
    {868, "Continue this game"}, {869, "Choose what to carry over."}, {870, "Ticked contents are kept."},
    {871, "Some choices exclude each other."}, {872, "Confirm with the last row."},
    {873, "Give up the carry-over?"}, {895, "Scenario flags are set."}, {899, "New Game"}, {900, "Load"},
    {901, "Special"},       {902, "Prologue"},  {903, "Options"}, {904, "Normal"}, {905, "Hard"},
    {906, "Easy"},          {907, "Nightmare"}, {908, "Extreme"}, {909, "Ultimate"},
    {910, "This difficulty is very hard. Start?"}, {911, "Side Story"}, {912, "Extra"},
    {1579, "Start with these contents?"}, {1580, "Start"}, {1581, "Back to the list"}, {1588, "Quit"},
};

// The camp menu's texts: the main-menu entries' help lines, the guide's
// labels and the member row's refusals (those naming a member take its name).
constexpr DemoTitleText kDemoCampTexts[] = {
    {72, "Change equipment."},            {73, "Set quartz on the Lumicore."},
    {74, "Use and check items."},         {75, "Check arts and crafts."},
    {76, "Check the links."},             {77, "Arrange the battle tactics."},
    {78, "Change costumes."},             {79, "Save, load and settings."},
    {215, "Members"},                     {216, "Close"},
    {217, "Notebook"},                    {218, "Swap"},
    {219, "Leader"},
    {241, "Nobody in the party could fight."},
    {242, "%s cannot leave the party now."},
    {243, "Members of different teams cannot swap."},
    {244, "%s cannot lead the party now."},
    {245, "%s is not a front member."},
    {246, "%s cannot change places now."},
};

// The save menu's texts: the label and empty slot, the load progress, its
// refusals and questions, the list's headers and the DLC formats.
constexpr DemoTitleText kDemoSaveMenuTexts[] = {
    {89, "Return to the title?"},
    {236, "Close the menu?"},
    {237, "You cannot save now."},
    {238, "You cannot load now."},
    {240, "The game is being saved."},
    {785, "Empty"},
    {818, "Loading."},
    {819, "Loading.."},
    {820, "Loading..."},
    {821, "Loading...."},
    {845, "The system data could not be read. Keep playing the loaded game?"},
    {852, "This save is from a newer version and cannot be loaded."},
    {853, "The system data is from a newer version and cannot be read."},
    {854, "The settings stay as they are."},
    {855, "This save is damaged and cannot be loaded."},
    {856, "The system data is damaged and cannot be read."},
    {858, "This save needs downloadable content %d, which is not installed."},
    {863, "Save"},
    {864, "Load"},
    {865, "Delete"},
    {919, "Save"},
    {923, "Leave"},
    {924, "Rest"},
    {925, "Continue"},
    {926, "Save the clear data"},
    {927, "Not now"},
    {928, "Save the clear data"},
    {929, "Go on"},
    {1572, "This save needs downloadable content %d and more, which are not installed."},
    {1587, "Stay"},
    {1589, "Overwrite this save?"},
};

// The field's prompt texts: the talk prompt beside the confirm button.
constexpr DemoTitleText kDemoPromptTexts[] = {{1, "Talk"}};

// The carry-over table's rows.
struct DemoCarryOverRow {
    std::int16_t id;
    std::int16_t flag;
    const char* name;
    const char* help;
};
constexpr DemoCarryOverRow kDemoCarryOverRows[] = {
    {1, 1520, "Items", "Keep the items."},           {2, 1527, "Items (some)", "Keep some items."},
    {3, 1534, "Money", "Keep the money."},           {4, 1535, "Money (half)", "Keep half of the money."},
    {5, 1525, "Levels", "Keep the levels."},         {6, 1533, "Records", "Keep the records."},
    {7, 0, "Done", "Start with these contents."},
};

// The text of a text id the demo writes (786-817, 861, 862, the title's), or empty.
std::string demoText(std::int32_t id);

// False with the problem when a row cannot be made.
bool buildDemoTables(std::vector<DemoTable>& tables, std::string* problem);

}  // namespace DemoTool
