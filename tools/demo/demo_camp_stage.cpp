/*
 * Supplies the table rows, script text and costume figure behind the camp menu's character pages.
 * The add functions append to tables the caller owns, while the script functions return text for
 * the caller to place. Items, crafts and the costume are tied together by the ids and model name
 * in the header: the start lines hand out items that addCampStageItems describes, and the
 * costume's attachment row names the model that buildDemoCampStage packs.
 */
#include "tools/demo/demo_camp_stage.h"

#include <cstring>

#include "tools/common/problem.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_figures.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

struct StageText {
    std::int32_t id;
    const char* text;
};
// The equipment, costume and crafts pages' words; 151, 152 and 353 take
// names, and 222 the two style names.
constexpr StageText kStageTexts[] = {
    {142, "Choose something to wear."},
    {143, "The weapon in hand."},
    {144, "What protects the body."},
    {145, "What the feet wear."},
    {146, "Charms worn for their gifts."},
    {147, "Clothes worn over everything."},
    {148, "Something worn with the clothes."},
    {149, "A colour for the clothes."},
    {150, "This cannot be changed now."},
    {151, "Make %s the craft this member is known by?"},
    {152, "%s is already the craft this member is known by."},
    {191, "Equip automatically"},
    {192, "Upgrade what is worn"},
    {193, "Strength first"},
    {194, "Defence first"},
    {195, "Arts first"},
    {196, "Arts defence first"},
    {197, "Keep what is worn"},
    {198, "Balanced"},
    {199, "Take off the accessories"},
    {220, "Enter Choose   Escape Back   Z Another member"},
    {222, "%s %s"},
    {229, "Enter Choose   Escape Back   Z Another member   Arrows Turn"},
    {353, "Take it from %s? (%s)"},
    {354, "Take it"},
    {355, "Leave it"},
    {356, "It is worn already."},
    {357, "Someone else wears every one of them."},
    {374, "There is no room to carry what would come off."},
};

// Merel in her gown: her build, skin, hair and boots, violet cloth.
constexpr DemoCharacter kCostumeFigure = {
    kDemoMapCharacter.id, kDemoCostumeModel, {0.54f, 0.23f, 0.78f}, kDemoMapCharacter.height, kDemoMapCharacter.radius,
    {kDemoMapCharacter.look.skin, kDemoMapCharacter.look.hair, kDemoMapCharacter.look.eyes, kDemoCostumeGownColour,
     kDemoCostumeSkirtColour, kDemoMapCharacter.look.boots, 0xFFE8D8F0u, kDemoMapCharacter.look.cut,
     kDemoMapCharacter.look.face, kDemoMapCharacter.look.build, true},
    FigureKind::kPerson};

// The costume slot's kind in the attachment rows.
constexpr N kCostumeSlotKind = 5;

// These names are spelled out again as labels in campStageAniFunctionsSource, so a hook added or
// renamed here needs the same change there.
const char* const kHookNames[] = {"OnCampIn",       "OnCostumeIn1",   "OnCostumeIn2",
                                  "OnCostumeIn3",   "OnCostumeColor", "OnChangeAttach"};

// The result is one whole script line with its line break, so bodies can be joined without
// separators. The loop flag is the first number after the clip: play("VICTORY", false) starts with
// play_chr_animeclip 0xFFFE "VICTORY" 0.
std::string play(const char* clip, bool loop) {
    return std::string("  play_chr_animeclip 0xFFFE \"") + clip + "\" " + (loop ? "1" : "0") +
           " 0 0 0 0 0.0 -1 -1 -1 0 0\n";
}

}  // namespace

void addCampStageItems(TblTool::Table& items) {
    // Equipment rows carry the next item of their upgrade chain and the
    // automatic choice's four priorities.
    for (const DemoEquipItem* item : kDemoEquipItems) {
        // The upgrade link goes into the quartzKind column: the Bronze Sword stores 4201 there,
        // the id of the Steel Sword, while an item that ends its chain stores 9999.
        TblTool::NamedValues values = {{"id", N{item->id}},
                                       {"ownerId", N{item->owner}},
                                       {"category", N{item->category}},
                                       {"icon", N{item->icon}},
                                       {"stackMax", N{99}},
                                       {"price", N{300}},
                                       {"quartzKind", N{item->upgrade}},
                                       {"name", S(item->name)},
                                       {"help", S(item->help)}};
        // The bound 4 is the length of both arrays in DemoEquipItem, and the number becomes part
        // of the column name. For the Steel Sword, n = 0 gives quartzValue0 = 5 and stat0 = 24,
        // and n = 2 gives quartzValue2 = 2 and stat2 = 2.
        for (int n = 0; n < 4; ++n) {
            values.push_back({"quartzValue" + std::to_string(n), N{item->priorities[n]}});
            values.push_back({"stat" + std::to_string(n), N{item->stats[n]}});
        }
        items.rows.push_back(TblTool::schemaRow("item_e", values));
    }
}

// campStageCraftLessons walks the same array, so a craft added there gets both its row and its
// lesson, with the player as owner in both.
void addCampStageCrafts(TblTool::Table& magic) {
    for (const DemoCampCraft& craft : kDemoCampCrafts) {
        magic.rows.push_back(TblTool::schemaRow("magic", {{"id", N{craft.id}},
                                                          {"ownerId", N{kDemoPlayer.id}},
                                                          {"category", N{craft.category}},
                                                          {"name", S(craft.name)},
                                                          {"help", S(craft.help)}}));
    }
}

// The row joins three things: the owner (1), the costume item (4205) and, in textB, the model
// chr001c. That model name must stay the one buildDemoCampStage uses for its files, or the row
// would point to a figure that is not packed here.
void addCampStageAttachRows(TblTool::Table& attach) {
    attach.rows.push_back(TblTool::schemaRow("AttachTableData", {{"chrId", N{kDemoCostume.owner}},
                                                                 {"slotKind", kCostumeSlotKind},
                                                                 {"itemId", N{kDemoCostume.id}},
                                                                 {"condFlag", N{0}},
                                                                 {"flags", N{0}},
                                                                 {"wornFlag", N{0}},
                                                                 {"attachParam", N{0}},
                                                                 {"textA", S("")},
                                                                 {"textB", S(kDemoCostumeModel)},
                                                                 {"textC", S("")}}));
}

void addCampStageTexts(TblTool::Table& texts) {
    for (const StageText& text : kStageTexts) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{text.id}}, {"text", S(text.text)}}));
    }
}

// The text comes back as stored, with any %s still to be filled in by the caller. An id between
// the listed ones, such as 153, gives an empty string.
std::string campStageText(std::int32_t id) {
    for (const StageText& text : kStageTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    return {};
}

// Each line begins with its line break and the last one has none after it, so the result continues
// an unfinished line, and text that follows must bring its own break. A worn piece is given first
// and then equipped: the armour yields "item 0 4202 1", then "equip 0 0 4202 1 0", where the 1
// before the last 0 is the slot.
std::string campStageStartLines() {
    const auto give = [](const DemoEquipItem& item) { return "\n  item 0 " + std::to_string(item.id) + " 1"; };
    const auto wear = [](const DemoEquipItem& item, int slot) {
        return "\n  equip 0 0 " + std::to_string(item.id) + " " + std::to_string(slot) + " 0";
    };
    return give(kDemoFirstSword) + wear(kDemoFirstSword, 0) + give(kDemoArmour) + wear(kDemoArmour, 1) +
           give(kDemoSecondSword) + give(kDemoShoes) + give(kDemoAccessory) + give(kDemoCostume);
}

// Unlike the start lines, these end with their line break, so the text before them must already
// have ended its own line.
std::string campStageCraftLessons() {
    std::string lessons;
    for (const DemoCampCraft& craft : kDemoCampCrafts) {
        lessons += "  craft 0 " + std::to_string(kDemoPlayer.id) + " " + std::to_string(craft.id) + "\n";
    }
    return lessons;
}

// The vector is the caller's own, but its pointers lead to string literals, which last as long as
// the program.
std::vector<const char*> campStageAniFunctionNames() { return {std::begin(kHookNames), std::end(kHookNames)}; }

std::string campStageAniFunctionsSource() {
    // The stage's arrival stands easy; the costume page's poses are the
    // stance, a word and a cheer; the colour is the figure's own; the
    // attachments are put on from what the slots hold.
    return "OnCampIn:\n" + play("WAIT", true) + "  end\nOnCostumeIn1:\n" + play("WAIT", true) +
           "  end\nOnCostumeIn2:\n" + play("TALK", true) + "  end\nOnCostumeIn3:\n" + play("VICTORY", false) +
           "  end\nOnCostumeColor:\n  set_chr_color 0xFFFE 1.000 1.000 1.000 1.0 0 0\n  end\n"
           "OnChangeAttach:\n  field_ctrl 11 0xFFFE\n  end\n";
}

// The model names are compared by their text, not by address or by character id, so another
// character using one of the two models would count as well.
bool hasCampStageHooks(const DemoCharacter& character) {
    return std::strcmp(character.model, kDemoPlayer.model) == 0 ||
           std::strcmp(character.model, kDemoMapCharacter.model) == 0;
}

bool buildDemoCampStage(std::vector<DemoFile>& files, std::string* problem) {
    std::vector<std::string> problems;
    const FigureRig rig = demoFigureRig(kCostumeFigure);
    std::uint32_t palette[kFigureColourCount];
    // The palette array starts out uninitialised, so it has to be filled from the look before the
    // package is made from it.
    lookPalette(kCostumeFigure.look, palette);
    Bytes figure = figureModelPackage(kCostumeFigure.model, rig, palette, &problems);
    // Either an empty package or a reported problem counts as failure. The check comes before the
    // first push_back, so files is left as it was when this returns false.
    if (figure.empty() || !problems.empty()) {
        return ZizuzTools::fail(problem, std::string("the figure ") + kCostumeFigure.model);
    }
    files.push_back({std::string(kDemoAssetFolder) + kCostumeFigure.model + ".pkg", std::move(figure)});
    // The settings come from the same rig as the package, which keeps the two files in step when
    // the figure's build changes.
    const std::string settings = figureSettings(rig);
    files.push_back({figureSettingsPath(kCostumeFigure.model), Bytes(settings.begin(), settings.end())});
    return true;
}

}  // namespace DemoTool
