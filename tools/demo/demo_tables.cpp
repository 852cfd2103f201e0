/*
 * Fills the demo's game tables with rows and gives them back, written out, as pairs of table name
 * and contents. buildDemoTables is the entry point: it calls a builder for each filled table, some
 * defined here and others declared by the feature headers, passes the result to
 * TblTool::writeTable and appends it to the caller's list. The builders here name their fields and
 * mostly go through addRow, which has TblTool::schemaRow turn a row kind and named values into a
 * row. Where features share a table, their add functions get the same Table before it is written.
 * Tables refer to one another by ids from shared constants, so rows that belong together must keep
 * using the same constant.
 */
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_trials.h"

#include "tools/demo/demo_shop.h"

#include <span>
#include <iterator>

#include "tools/demo/demo_missions.h"
#include "tools/demo/demo_muster.h"
#include "tools/demo/demo_notebook.h"
#include "tools/demo/demo_party.h"

#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_target_info.h"

#include <stdexcept>

#include "game/app/kx3_app.h"
#include "tools/demo/demo_casino.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_card_game.h"
#include "tools/demo/demo_dial_stage.h"
#include "tools/demo/demo_minigame_games.h"
#include "tools/demo/demo_minigame_hosts.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_quests.h"
#include "tools/demo/demo_routes.h"
#include "tools/demo/demo_hud.h"
#include "tools/demo/demo_map_jump.h"
#include "tools/demo/demo_mech_arena.h"
#include "tools/demo/demo_mech_battle.h"
#include "tools/demo/demo_stage_shooter.h"
#include "tools/demo/demo_minimap_texts.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_boat.h"
#include "tools/demo/demo_coaster.h"
#include "tools/demo/demo_inf_rf.h"
#include "tools/demo/demo_infinity.h"
#include "tools/demo/demo_option_texts.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_vardan.h"
#include "tools/demo/demo_camp_items.h"
#include "tools/demo/demo_camp_stage.h"
#include "tools/demo/demo_chara_viewer.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {
namespace {

using TblTool::NamedValues;
using TblTool::Table;

// Rows keep the order of the calls. The row is built before push_back receives it, so an exception
// from schemaRow leaves the table as it was and travels on to the caller.
void addRow(Table& table, const std::string& kind, const NamedValues& values) {
    table.rows.push_back(TblTool::schemaRow(kind, values));
}

// Both rows are filled in one pass, so they carry the same thirteen parameter fields, param0 to
// param12, behind the id.
Table reverbTable() {
    // id 0 marks the preset the game applies at start; the second is not usable.
    Table table;
    NamedValues usable{{"id", std::int64_t{0}}};
    NamedValues unused{{"id", std::int64_t{1}}};
    for (std::uint32_t n = 0; n < 13; ++n) {
        // n indexes kDemoReverbParams unchecked, so the array needs at least thirteen entries. The
        // braces after std::int64_t refuse a narrowing conversion, so parameters of a floating
        // type would not compile here.
        usable.push_back({"param" + std::to_string(n), std::int64_t{kDemoReverbParams[n]}});
        unused.push_back({"param" + std::to_string(n), std::int64_t{0}});
    }
    addRow(table, "preset", usable);
    addRow(table, "preset", unused);
    return table;
}

// The rows are all of one kind, an id with its text, gathered from generated ids, arrays and add
// functions. Nothing here looks for an id used twice: two sources with the same id give two rows,
// so a new text needs an id that no other source uses.
Table textTable() {
    Table table;
    // The ids are generated here and their words come from demoText, which has a branch for each
    // of these 32 ids. Widening the range without a matching text there would write rows with
    // empty text.
    for (std::int32_t id = 786; id <= 817; ++id) {
        addRow(table, "TextTableData", {{"id", std::int64_t{id}}, {"text", demoText(id)}});
    }
    // These two lie outside the run above; demoText answers each by an explicit test of its id.
    for (std::int32_t id : {861, 862}) {
        addRow(table, "TextTableData", {{"id", std::int64_t{id}}, {"text", demoText(id)}});
    }
    // From here on the arrays supply id and text directly, without a call to demoText. The
    // explicit std::string makes each value a string of its own.
    for (const DemoTitleText& text : kDemoPromptTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    // The calls stand between two loops, so these features' rows land after the prompt texts and
    // before the fishing texts.
    addMinigameTexts(table);
    addCoasterTexts(table);
    addBoatTexts(table);
    addMechBattleTexts(table);
    for (const DemoTitleText& text : kDemoFishingTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoTitleTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    // The battle arrays have their own element type, but id and text are read in the same way, so
    // their rows look no different from the others.
    for (const DemoBattleText& text : kDemoBraveOrderTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoBattleText& text : kDemoCommandTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoBattleText& text : kDemoResultTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTargetInfoText& text : kDemoTargetInfoTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoOptionTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoPanelTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoSaveMenuTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoCampTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoCampItemTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoMissionTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    for (const DemoTitleText& text : kDemoCasinoTexts) {
        addRow(table, "TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}});
    }
    // A feature that brings texts of its own needs its call in this run, ahead of the return, or
    // its rows do not reach t_text.
    addRouteTexts(table);
    addPartyMenuTexts(table);
    addQuestTexts(table);
    addMapJumpTexts(table);
    addMinimapTexts(table);
    addInfinityTexts(table);
    addInfRfTexts(table);
    addHudTexts(table);
    addVardanTexts(table);
    addCharaViewerTexts(table);
    addCampStageTexts(table);
    addShopTexts(table);
    addTrialTexts(table);
    return table;
}

// The carry-over list: both exclusive pairs, two plain options and the row
// that ends the choice (option flag 0).
Table hikitugiTable() {
    // The rows follow the order of kDemoCarryOverRows, so a row's place in the written list is its
    // place in that array. The member flag goes into the field state, and help into description.
    Table table;
    for (const DemoCarryOverRow& row : kDemoCarryOverRows) {
        addRow(table, "hkitugi_lst",
               {{"id", std::int64_t{row.id}}, {"state", std::int64_t{row.flag}}, {"name", std::string(row.name)},
                {"description", std::string(row.help)}});
    }
    return table;
}

// Two members are spelled out by hand and two come from their character records; the features
// append their names afterwards. The rows written here use one string for both model and animation
// script, so a new model has to be changed in both fields where it is spelled out.
Table nameTable() {
    Table table;
    addRow(table, "NameTableData", {{"id", std::int64_t{0}}, {"name", std::string("Tovin")}, {"model", std::string("chr000")},
                                    {"animationScript", std::string("chr000")},
                                    {"talkName", std::string("Tovin")}, {"presenceFlag", std::int64_t{8703}}});
    addRow(table, "NameTableData", {{"id", std::int64_t{1}}, {"name", std::string("Merel")}, {"model", std::string("chr001")},
                                    {"animationScript", std::string("chr001")},
                                    {"talkName", std::string("Merel")}, {"presenceFlag", std::int64_t{8703}}});
    // The loop walks pointers to the two constants, not copies, which is what lets the next line
    // tell them apart by address. That test has only two outcomes: a third member added to the
    // list would be named Brann unless the test is extended too.
    for (const DemoCharacter* member : {&kDemoScout, &kDemoSmith}) {
        const std::string name = member == &kDemoScout ? "Kessa" : "Brann";
        addRow(table, "NameTableData", {{"id", std::int64_t{member->id}}, {"name", name}, {"model", std::string(member->model)},
                                        {"animationScript", std::string(member->model)}, {"talkName", name},
                                        {"presenceFlag", std::int64_t{8703}}});
    }
    addPuzzleNames(table);
    addCardOpponentName(table);
    addShopKeeperName(table);
    addDealerNames(table);
    addGameCornerNames(table);
    addCoasterNames(table);
    addBoatNames(table);
    addFishNames(table);
    return table;
}

// Map names come from constants that other tables use as well: kDemoFieldMap also appears in the
// event, marker and map BGM rows, so they all follow when it changes.
Table placeTable() {
    Table table;
    addRow(table, "PlaceTableData",
           {{"placeId", std::int64_t{kDemoFirstPlaceId}}, {"mapName", std::string(kDemoFirstMap)},
            {"name", std::string("Title")}, {"subCaption", std::string("")}});
    addRow(table, "PlaceTableData",
           {{"placeId", std::int64_t{kDemoFieldPlaceId}}, {"mapName", std::string(kDemoFieldMap)},
            {"name", std::string("Meadow")}, {"subCaption", std::string("")}});
    addRow(table, "PlaceTableData",
           {{"placeId", std::int64_t{kDemoSecondFieldPlaceId}}, {"mapName", std::string(kDemoSecondFieldMap)},
            {"name", std::string("Orchard")}, {"subCaption", std::string("")}});
    addInfinityPlaces(table);
    addCoasterPlace(table);
    addLakePlace(table);
    addMechArenaPlace(table);
    addShooterPlace(table);
    addShopPlace(table);
    return table;
}

// The field's three tables: one event group and event on the walkable map,
// the fallback popup face and a cut-in for the leader, one minimap marker.
Table eventTable() {
    Table table;
    // Group and event both have the number 1, but in different row kinds and under different
    // fields; the event row itself does not name the group.
    addRow(table, "EventGroupData", {{"groupId", std::int64_t{1}}, {"name", std::string("demo")}});
    // The character id 0xFFFF goes in as 65535, a positive number. The face and marker rows give
    // -1 in their charaId instead, so the two values must not be swapped when a row is copied as a
    // pattern.
    addRow(table, "EventTableData",
           {{"id", std::int64_t{1}}, {"function", std::string(kDemoEventFunction)}, {"map", std::string(kDemoFieldMap)},
            {"type", std::int64_t{1}}, {"chrId", std::int64_t{0xFFFF}}, {"checkFunction", std::string("NONE")},
            {"timeType", std::int64_t{255}}});
    return table;
}

Table faceTable() {
    Table table;
    addRow(table, "PopupMsgFaceCharData", {{"charaId", std::int64_t{-1}}, {"faceName", std::string("face_default")}});
    // The cut-in is spread over two rows, the colour here and the kinds in the next one, tied
    // together by charaId 0. Giving another member a cut-in takes one of each.
    addRow(table, "CutinCharData",
           {{"charaId", std::int64_t{0}}, {"red", std::int64_t{255}}, {"green", std::int64_t{200}}, {"blue", std::int64_t{64}}});
    addRow(table, "CutinCharDetailData", {{"charaId", std::int64_t{0}}, {"kindA", std::int64_t{0}}, {"kindB", std::int64_t{1}}});
    return table;
}

Table markerTable() {
    Table table;
    // The map name ties the marker to its map. The coordinates are doubles while the ids are
    // 64-bit integers, so a position can be moved to a fraction such as 3.5 without loss before it
    // is handed to schemaRow.
    addRow(table, "MarkerTableData",
           {{"markerId", std::int64_t{1}}, {"mapName", std::string(kDemoFieldMap)}, {"placement", std::int64_t{1}},
            {"charaId", std::int64_t{-1}}, {"label", std::string("EN_to_tlogo")}, {"x", 3.0}, {"z", 3.0}});
    return table;
}

// The three CharData rows come first; after them each crew row yields a pilot row, followed at
// once by a partner row where there is a partner.
Table characterTable() {
    Table table;
    // The party's portraits look at the chest from 3 units (the alternate
    // view a little lower); their boards wear the plain cover.
    const char* const names[] = {"Tovin Arlen", "Merel Voss", "Rowan Thale"};
    // One number serves as id, order, portrait and index into names, so names needs an entry for
    // every id in this list: id 2 gets portrait 2 and the name Rowan Thale.
    for (std::int64_t id : {0, 1, 2}) {
        // The cover given to every member is the first of the two cover items that itemTable
        // writes, so that item has to keep its row there.
        addRow(table, "CharData",
               {{"id", id}, {"order", id}, {"portrait", id}, {"expRate", 1.0}, {"longName", std::string(names[id])},
                {"portraitHeight", 1.2}, {"portraitHeightAlt", 0.9}, {"portraitDistance", 3.0},
                {"coverItem", std::int64_t{kDemoCoverItems[0]}}});
    }
    // The giant-robot crew: who flies which unit, and the partner's crafts.
    for (const DemoCrewRow& crew : kDemoCrew) {
        addRow(table, "VardanPilotData", {{"pilotId", std::int64_t{crew.pilot}}, {"robotId", std::int64_t{crew.unit}},
                                           {"secondName", std::string(demoPilotCardName(crew.pilot))}});
        // 0xFFFF marks a crew row without a partner; its pilot row has been written all the same.
        // There is no check for repeats, so a partner named by two crew rows would get two rows.
        if (crew.partner != 0xFFFF) {
            addRow(table, "VardanPartnerData", {{"value0", std::int64_t{crew.partner}},
                                                {"value1", kDemoPartnerCrafts[0]}, {"value2", kDemoPartnerCrafts[1]}});
        }
    }
    return table;
}

// The party of three (tools/demo/demo_battle.h).
Table statusTable() {
    Table table;
    // These rows arrive ready-made, so they replace the empty list as a whole instead of passing
    // through addRow here.
    table.rows = demoPartyStatusRows();
    return table;
}

// The two BGM rows and the box's SE row.
Table bgmTable() {
    Table table;
    // Only sounds named in this list get a row, so a new tune has to be added by hand. The puzzle
    // tunes are listed by index: a fourth entry in kDemoPuzzleBgms would be left out until it is
    // named here.
    for (const DemoSound& bgm :
         {kDemoTitleBgm, kDemoFieldBgm, kDemoBattleBgm, kDemoVictoryBgm, kDemoDefeatBgm, kDemoPuzzleBgms[0],
          kDemoPuzzleBgms[1], kDemoPuzzleBgms[2], kDemoCardBgm, kDemoCasinoBgm, kDemoCoasterBgm}) {
        addRow(table, "bgm", {{"id", std::int64_t{bgm.id}}, {"fileName", std::string(bgm.file)},
                              {"unread", std::int64_t{0}}, {"volumeScale", 1.0}});
    }
    return table;
}

// A game's sound rows, each named after the game and its id.
template <class FileOf>
void addSeRows(Table& table, std::span<const std::uint16_t> ids, const char* label, FileOf fileOf) {
    // An empty span adds nothing. For each id the label is joined with the number into a new
    // string, so mg07_ with an id of 1200 would give mg07_1200. fileOf is called with that same id
    // and must be able to name a file for every id in the span.
    for (const std::uint16_t id : ids) {
        addRow(table, "se", {{"id", std::int64_t{id}}, {"label", label + std::to_string(id)},
                             {"fileName", fileOf(id)}, {"flags", std::int64_t{0}},
                             {"volumeScale", 1.0}, {"defaultValue", 1.0}, {"value", std::int64_t{0}},
                             {"timeValue", std::int64_t{0}}, {"distance", 0.0}});
    }
}

Table seTable() {
    Table table;
    // The box's sound has a label without a number, so it is written out instead of going through
    // addSeRows. Its remaining fields hold the same values as in that function, and a change to
    // those defaults has to be made in both places.
    addRow(table, "se", {{"id", std::int64_t{kDemoBoxSe.id}}, {"label", std::string("tbox")},
                         {"fileName", std::string(kDemoBoxSe.file)}, {"flags", std::int64_t{0}},
                         {"volumeScale", 1.0}, {"defaultValue", 1.0}, {"value", std::int64_t{0}},
                         {"timeValue", std::int64_t{0}}, {"distance", 0.0}});
    // Each id list is paired with the function that names its files, so the two must be changed
    // together. An id found in two lists would get two rows with different labels.
    addSeRows(table, kDemoPuzzleSes, "mg07_", demoPuzzleSeFile);
    addSeRows(table, kDemoFishingSes, "mg01_", demoFishingSeFile);
    addSeRows(table, kDemoCasinoSes, "casino_", demoCasinoSeFile);
    addSeRows(table, kDemoMenuSes, "menu_", demoMenuSeFile);
    addSeRows(table, kDemoCoasterSes, "mg11_", demoCoasterSeFile);
    return table;
}

// The leader's fishing voices.
Table voiceTable() {
    Table table;
    // A count of 0 would write no fishing rows and leave only what addQuestVoiceRows appends.
    for (std::uint16_t n = 0; n < kDemoFishingVoiceCount; ++n) {
        // The sum is formed as an int and cast back to 16 bits, so the last id must not pass 65535
        // or it would wrap round to 0. If the first voice were 500, the second pass would give id
        // 501 and the label fish_501.
        const auto id = static_cast<std::uint16_t>(kDemoFishingFirstVoice + n);
        addRow(table, "voice", {{"id", std::int64_t{id}}, {"label", "fish_" + std::to_string(id)},
                                {"fileName", demoFishingVoiceFile(id)}, {"flags", std::int64_t{0}},
                                {"volumeScale", 1.0}, {"defaultValue", 1.0}, {"value", std::int64_t{0}},
                                {"timeValue", std::int64_t{0}}, {"distance", 0.0}, {"extraText", std::string()}});
    }
    addQuestVoiceRows(table);
    return table;
}

// Other tables name items only by id, so an item they use needs its row here or from one of the
// add functions called below. The box's item, for example, is used by the shops, the trades and
// the recipe.
Table itemTable() {
    Table table;
    // A cooking ingredient the shops sell.
    addRow(table, "item", {{"id", std::int64_t{kDemoBoxItem.id}}, {"stackMax", std::int64_t{99}},
                           {"category", std::int64_t{210}}, {"price", std::int64_t{250}},
                           {"icon", std::int64_t{kDemoItemIcon}}, {"name", std::string(kDemoBoxItem.name)}, {"help", std::string(kDemoBoxItem.help)}});
    // The salve, the potion and the antidote are aimed at one member of the
    // party, the user among them (flag letters P and M, target kind 10
    // within a reach of 8, no area).
    for (const DemoBattleItem& item : {kDemoEscapeItem, kDemoBattleSalve, kDemoPotion, kDemoAntidote}) {
        // Everything in the list except the escape item counts as aimed. A further item added to
        // the list would therefore get the party target as well, unless this test is changed.
        const bool aimed = item.id != kDemoEscapeItem.id;
        // The escape item keeps the flag B alone, with area and param at 0. The values stay in a
        // variable because the effects that follow differ from item to item.
        NamedValues values = {{"id", std::int64_t{item.id}}, {"stackMax", std::int64_t{99}},
                              {"flags", std::string(aimed ? "BPM" : "B")}, {"area", std::int64_t{aimed ? 10 : 0}},
                              {"param", std::int64_t{aimed ? 8 : 0}}, {"icon", std::int64_t{kDemoItemIcon}},
                              {"name", std::string(item.name)}, {"help", std::string(item.help)}};
        // The salve and the potion share effect type 100, with kDemoSalveHeal and 100 as their
        // values. The potion adds a second effect of type 101 with 20, and the antidote has type
        // 50 without a value. The escape item matches no branch, so its row names no effect
        // fields.
        if (item.id == kDemoBattleSalve.id) {
            values.insert(values.end(), {{"effect0Type", std::int64_t{100}}, {"effect0Value0", std::int64_t{kDemoSalveHeal}}});
        } else if (item.id == kDemoPotion.id) {
            values.insert(values.end(), {{"effect0Type", std::int64_t{100}}, {"effect0Value0", std::int64_t{100}},
                                         {"effect1Type", std::int64_t{101}}, {"effect1Value0", std::int64_t{20}}});
        } else if (item.id == kDemoAntidote.id) {
            values.insert(values.end(), {{"effect0Type", std::int64_t{50}}});
        }
        addRow(table, "item", values);
    }
    // The bait has an icon of its own and no flags or effects, so it is written apart from the two
    // item loops.
    addRow(table, "item", {{"id", std::int64_t{kDemoBaitItem.id}}, {"stackMax", std::int64_t{99}},
                           {"icon", std::int64_t{kDemoBaitIcon}}, {"name", std::string(kDemoBaitItem.name)},
                           {"help", std::string(kDemoBaitItem.help)}});
    // The rods, the rod part and the fish the fishing game gives.
    for (const DemoItem& item : {kDemoRodItem, kDemoSecondRod, kDemoRodPart, kDemoFishItems[0], kDemoFishItems[1],
                                 kDemoFishItems[2]}) {
        // Only the stack limit, icon and texts are given besides the id; the fields not named are
        // left to schemaRow. A new fish has to be added to the list above by its index.
        addRow(table, "item", {{"id", std::int64_t{item.id}}, {"stackMax", std::int64_t{99}},
                               {"icon", std::int64_t{kDemoItemIcon}}, {"name", std::string(item.name)},
                               {"help", std::string(item.help)}});
    }
    addCardItems(table);
    // The leader's master quartz.
    addRow(table, "item", {{"id", std::int64_t{kDemoLeaderQuartz}}, {"stackMax", std::int64_t{1}},
                           {"category", std::int64_t{201}}, {"icon", std::int64_t{kDemoItemIcon}},
                           {"name", std::string(kDemoLeaderQuartzName)}, {"help", std::string("A master quartz.")}});
    // The equipment board's covers: category 198, the texture number the
    // first stat.
    const char* const covers[] = {"Plain cover", "Crimson cover"};
    // n picks the item id and the name together, so covers and kDemoCoverItems must keep the same
    // order. stat0 is n itself: 0 for the plain cover and 1 for the crimson one.
    for (std::uint32_t n = 0; n < 2; ++n) {
        addRow(table, "item", {{"id", std::int64_t{kDemoCoverItems[n]}}, {"category", std::int64_t{198}},
                               {"stat0", std::int64_t{n}}, {"icon", std::int64_t{kDemoItemIcon}},
                               {"name", std::string(covers[n])}, {"help", std::string("A cover for the board.")}});
    }
    addVardanItems(table);
    addCharaViewerItems(table);
    addCampStageItems(table);
    // The Shardel a pack may give: one kind, and the set of every kind;
    // counters, never listed as items.
    for (const DemoItem& shardel : kDemoShardelItems) {
        // These rows name neither stackMax nor category, unlike the box's item and the master
        // quartz.
        addRow(table, "item", {{"id", std::int64_t{shardel.id}}, {"icon", std::int64_t{kDemoItemIcon}},
                               {"name", std::string(shardel.name)}, {"help", std::string(shardel.help)}});
    }
    addInfRfItems(table);
    addShopItems(table);
    addTrialItems(table);
    return table;
}

// Every party member's board: slot types 1-7, the first line from the
// centre through slots 2, 3 and 4, the second through 8 and 7.
Table boardTable() {
    Table table;
    // Each member gets three rows, one BaseList row and two OrbLineList rows, held together by
    // chrId. The three members' boards differ in nothing else.
    for (std::int64_t id : {0, 1, 2}) {
        // lineCount is written by hand and has to agree with the number of lines defined below;
        // adding a line means changing both, and the loop bound too.
        TblTool::NamedValues base = {{"chrId", id}, {"lineCount", std::int64_t{2}}};
        // Field numbers start at 0 and slot types at 1, so slotElement0 gets 1 and slotElement6
        // gets 7.
        for (std::int64_t k = 0; k < 7; ++k) {
            base.push_back({"slotElement" + std::to_string(k), k + 1});
        }
        addRow(table, "BaseList", base);
        // Each line is filled up with -1 to the seven entries a row carries: the first has three
        // slots and four fillers, the second two slots and five fillers. The order of the entries
        // is the order along the line, so it must not be sorted.
        const std::int64_t lines[2][7] = {{2, 3, 4, -1, -1, -1, -1}, {8, 7, -1, -1, -1, -1, -1}};
        for (std::int64_t line = 0; line < 2; ++line) {
            TblTool::NamedValues values = {{"chrId", id}, {"lineNo", line}};
            for (std::int64_t k = 0; k < 7; ++k) {
                values.push_back({"slot" + std::to_string(k), lines[line][k]});
            }
            addRow(table, "OrbLineList", values);
        }
    }
    return table;
}

// What a board slot's level asks and gives, the same for every member: a
// slot's next level costs 20 shards of each kind a level (doubled, and of
// its own element only, for a slot of an element); at every place of a
// line an opened slot adds no EP and each upgrade past it 10 more (a new
// game opens every slot, so the members' EP stays what their status rows
// give until a slot is upgraded). The leader's master quartz costs 30
// shards of the first kind, 60 of the second and so on.
Table slotTable() {
    Table table;
    for (std::int64_t id : {0, 1, 2}) {
        // Three members with four levels make twelve rows. value0 and value1 name the member and
        // the level, value2 stays 0, and the seven places follow as value3 to value9.
        for (std::int64_t level = 1; level <= 4; ++level) {
            TblTool::NamedValues values = {{"value0", id}, {"value1", level}, {"value2", std::int64_t{0}}};
            for (std::int64_t place = 0; place < 7; ++place) {
                // Levels count from 1, hence the subtraction: level 1 gives 0, level 2 gives 10
                // and level 4 gives 30, the same at every place.
                values.push_back({"value" + std::to_string(3 + place), 10 * (level - 1)});
            }
            addRow(table, "SlotEp", values);
        }
    }
    // No member is named in the costs, so four rows are enough. The row for level 3 asks 60 of
    // each of the seven kinds. Both loops over the level stop at 4 and should move together, so
    // that no level has one sort of row without the other.
    for (std::int64_t level = 1; level <= 4; ++level) {
        TblTool::NamedValues values = {{"keyA", level}, {"keyB", std::int64_t{-1}}};
        for (std::int64_t kind = 0; kind < 7; ++kind) {
            values.push_back({"cost" + std::to_string(kind), 20 * level});
        }
        addRow(table, "SlotCost", values);
    }
    return table;
}

// Holds a single row, for the leader's quartz. kind counts from 0, so the factor is kind + 1:
// value0 is 30 and value6 is 210.
Table quartzCostTable() {
    Table table;
    TblTool::NamedValues values = {{"itemId", std::int64_t{kDemoLeaderQuartz}}};
    for (std::int64_t kind = 0; kind < 7; ++kind) {
        values.push_back({"value" + std::to_string(kind), 30 * (kind + 1)});
    }
    addRow(table, "QuartzCost", values);
    return table;
}

// A shop of each trade kind selling the box's item, with its exchange rates
// (a tenth of money a shard, in tenths).
Table shopTable() {
    Table table;
    // The shop keeper's shop first, then one of each trade kind.
    addShopRows(table);
    // The numbering treats kDemoShopId as taken by the shop keeper and starts at the next id. Each
    // entry in kDemoShopKinds uses up one more, so the rows from addShopRows must stay clear of
    // that run.
    std::int64_t id = kDemoShopId + 1;
    for (const std::uint16_t kind : kDemoShopKinds) {
        // The title and the item row are tied by the shop's id, which is why it is raised only
        // after both are written. convId 1 refers to the ShopConv row with id 1 written below, so
        // every trade kind shares one set of rates.
        addRow(table, "ShopTitle", {{"id", id}, {"kind", std::int64_t{kind}}, {"convId", std::int64_t{1}}});
        addRow(table, "ShopItem", {{"shopId", id}, {"itemId", std::int64_t{kDemoBoxItem.id}}, {"kind", std::int64_t{kind}}});
        ++id;
    }
    NamedValues rates{{"id", std::int64_t{1}}};
    for (std::uint32_t n = 0; n < 8; ++n) {
        // n runs from 0 to 7, so the rates rise in steps of 5 from rate0 = 10 to rate7 = 45.
        rates.push_back({"rate" + std::to_string(n), std::int64_t{10 + 5 * n}});
    }
    addRow(table, "ShopConv", rates);
    // The price of 30 belongs to this row alone and is independent of the 250 that itemTable gives
    // the same item.
    addRow(table, "FPointItem", {{"id", std::int64_t{1}}, {"itemId", std::int64_t{kDemoBoxItem.id}}, {"price", std::int64_t{30}}});
    return table;
}

// The box's item for two baits, and (kind 18, found by its product) a bait
// for the item.
Table tradeTable() {
    Table table;
    // Marks the slots from the given one up to slot 3 as empty by writing 9999 in both the
    // material and the return field. The argument must be the first slot not written by hand: a
    // lower one would name fields twice, a higher one would leave a slot without its mark. With 3,
    // only material3 and return3 are added.
    const auto empty = [](NamedValues& row, int from) {
        for (int n = from; n < 4; ++n) {
            row.push_back({"material" + std::to_string(n), std::int64_t{9999}});
            row.push_back({"return" + std::to_string(n), std::int64_t{9999}});
        }
    };
    // material0 and return0 name the same bait with the same count of 2, so a change to the
    // ingredient has to be made in both pairs of fields.
    NamedValues forItem{{"id", std::int64_t{1}},
                        {"productId", std::int64_t{kDemoBoxItem.id}},
                        {"price", std::int64_t{50}},
                        {"material0", std::int64_t{kDemoBaitItem.id}},
                        {"count0", std::int64_t{2}},
                        {"return0", std::int64_t{kDemoBaitItem.id}},
                        {"returnCount0", std::int64_t{2}}};
    empty(forItem, 1);
    addRow(table, "trade", forItem);
    // Swaps product and ingredient of the first trade, but not at the same rate: one box item
    // instead of two baits, and a price of 20 instead of 50.
    NamedValues forBait{{"id", std::int64_t{2}},
                        {"productId", std::int64_t{kDemoBaitItem.id}},
                        {"price", std::int64_t{20}},
                        {"material0", std::int64_t{kDemoBoxItem.id}},
                        {"count0", std::int64_t{1}},
                        {"return0", std::int64_t{kDemoBoxItem.id}},
                        {"returnCount0", std::int64_t{1}}};
    empty(forBait, 1);
    addRow(table, "trade", forBait);
    // Trades the shop windows show: a product of two ingredients with the
    // middle slot empty (kinds 10 and 12 find it by its id), and one found
    // by its product (kind 18) that lists what it returns.
    NamedValues twoIngredients{{"id", std::int64_t{3}},
                               {"productId", std::int64_t{kDemoRodItem.id}},
                               {"price", std::int64_t{80}},
                               {"material0", std::int64_t{kDemoBaitItem.id}},
                               {"count0", std::int64_t{3}},
                               {"return0", std::int64_t{9999}},
                               {"material1", std::int64_t{9999}},
                               {"return1", std::int64_t{9999}},
                               {"material2", std::int64_t{kDemoBoxItem.id}},
                               {"count2", std::int64_t{1}},
                               {"return2", std::int64_t{9999}}};
    // Slots 0 to 2 are already named above, the empty middle one included, which leaves only slot
    // 3 to mark.
    empty(twoIngredients, 3);
    addRow(table, "trade", twoIngredients);
    // Slot 1 has no material but does have a return, so the two fields of a slot are independent
    // and a slot counts as empty only when both hold 9999. Slots 0 and 1 are written by hand, so
    // the filling starts at 2.
    NamedValues byProduct{{"id", std::int64_t{4}},
                          {"productId", std::int64_t{kDemoRodPart.id}},
                          {"price", std::int64_t{40}},
                          {"material0", std::int64_t{kDemoRodItem.id}},
                          {"count0", std::int64_t{1}},
                          {"return0", std::int64_t{kDemoBaitItem.id}},
                          {"returnCount0", std::int64_t{5}},
                          {"material1", std::int64_t{9999}},
                          {"return1", std::int64_t{kDemoBoxItem.id}},
                          {"returnCount1", std::int64_t{1}}};
    empty(byProduct, 2);
    addRow(table, "trade", byProduct);
    // The ids 1 to 4 are used up by the trades above; the rows appended here need other ids to
    // stay distinct.
    addShopTrades(table);
    return table;
}

// The leader's link abilities, one a link level.
Table linkAbilityTable() {
    Table table;
    // Ability ids are 100 plus the level, so 101 to 107, and tie each LinkAbList row to its
    // LinkAbText row. kDemoLinkAbilities is read from index 0 and needs at least seven entries;
    // each serves as both name and text.
    for (std::int64_t level = 1; level <= 7; ++level) {
        addRow(table, "LinkAbList",
               {{"chrId", std::int64_t{kDemoLeader}}, {"linkLevel", level}, {"abilityId", 100 + level}});
        addRow(table, "LinkAbText", {{"abilityId", 100 + level},
                                     {"name", std::string(kDemoLinkAbilities[level - 1])},
                                     {"text", std::string(kDemoLinkAbilities[level - 1])}});
    }
    return table;
}

// Orders, the party's actions and the common actions all become rows of the kind magic, so their
// ids share one range and must not collide. The btcalc rows at the end are a separate kind in the
// same table.
Table magicTable() {
    Table table;
    // Orders carry magicKind 6, which the rows of the actions below do not name, and bring their
    // owner with them, so they need no search through the lessons.
    for (const DemoOrder& order : kDemoOrders) {
        addRow(table, "magic",
               {{"id", std::int64_t{order.id}}, {"ownerId", std::int64_t{order.owner}}, {"magicKind", std::int64_t{6}},
                {"magicValueA", std::int64_t{order.figure}}, {"aux1", std::int64_t{order.sortKey}},
                {"name", std::string(order.name)}, {"help", std::string(order.help)}});
    }
    // The party's craft and arts, and the actions of its commands.
    // A craft is learnt from its owner's row: a craft the muster post
    // teaches is its learner's.
    std::vector<std::pair<DemoPartyAction, std::uint16_t>> actions;
    for (const DemoPartyAction& action : kDemoPartyActions) {
        // 0xFFFF stands for no owner and remains for an action that no lesson teaches as a craft.
        std::uint16_t owner = 0xFFFF;
        for (const DemoMusterLesson& lesson : kDemoMusterLessons) {
            // Keeps the owner found so far unless this lesson matches, so of two matching lessons
            // the later one wins. Lessons of arts are passed over: an art taught to one member
            // still ends with 0xFFFF.
            owner = !lesson.arts && lesson.action == action.id ? lesson.member : owner;
        }
        actions.push_back({action, owner});
    }
    // These actions belong to no member, so the lessons are not searched. They join the same list
    // so that a single loop writes both groups with the same fields.
    for (const DemoPartyAction& action : kDemoCommonActions) {
        actions.push_back({action, 0xFFFF});
    }
    for (const auto& [action, owner] : actions) {
        // Field and member names cross here: targetKind goes to area and reach to param, as in the
        // item rows, while the action's own area goes to range. The cast drops any fraction that
        // area has. The name doubles as the help text, and rankValue2 is 0 for every action except
        // kDemoBreakCraftId.
        NamedValues values = {{"id", std::int64_t{action.id}}, {"ownerId", std::int64_t{owner}},
                              {"flags", std::string(action.flags)}, {"category", std::int64_t{action.category}},
                              {"area", std::int64_t{action.targetKind}}, {"param", std::int64_t{action.reach}},
                              {"range", static_cast<std::int64_t>(action.area)}, {"timeA", std::int64_t{action.chargeClass}},
                              {"timeB", std::int64_t{action.waitClass}}, {"epCost", std::int64_t{action.cost}},
                              {"element", std::int64_t{action.element}},
                              {"name", std::string(action.name)}, {"help", std::string(action.name)},
                              {"rankValue2", std::int64_t{action.id == kDemoBreakCraftId ? kDemoCraftBreakValue : 0}}};
        // Builds field names such as effect1Value2. Two effects with a type and three values each
        // append eight fields to every action, even to one that uses a single effect or none.
        for (int k = 0; k < 2; ++k) {
            const std::string slot = "effect" + std::to_string(k);
            values.push_back({slot + "Type", std::int64_t{action.effectKind[k]}});
            for (int v = 0; v < 3; ++v) {
                values.push_back({slot + "Value" + std::to_string(v), std::int64_t{action.effectValues[k][v]}});
            }
        }
        addRow(table, "magic", values);
    }
    addCampStageCrafts(table);
    // The serial is the position in kDemoBtCalc, so inserting a value in the middle renumbers all
    // that follow it.
    for (std::size_t serial = 0; serial < std::size(kDemoBtCalc); ++serial) {
        addRow(table, "btcalc", {{"serial", static_cast<std::int64_t>(serial)}, {"value", std::int64_t{kDemoBtCalc[serial]}}});
    }
    return table;
}

// The leader's master quartz: the level curve (master-quartz level i is
// character level 10 i), one status row per level, its effect kinds and
// their values at every level.
Table masterQuartzTable() {
    Table table;
    // The curve runs from key 1 with value 10 to key 15 with value 150. This loop and the status
    // and data loops below all end at 15 and must be changed together, or some level would lack a
    // row.
    for (std::int64_t level = 1; level <= 15; ++level) {
        addRow(table, "MasterQuartzChrLv", {{"key", level}, {"value", 10 * level}});
    }
    for (std::int64_t level = 1; level <= 15; ++level) {
        NamedValues status = {{"statusKind", std::int64_t{1}}, {"level", level}};
        for (std::int64_t k = 0; k < 14; ++k) {
            // The first seven values equal the level and the other seven are 0: at level 4, value0
            // to value6 are 4 and value7 to value13 are 0.
            status.push_back({"value" + std::to_string(k), k < 7 ? level : std::int64_t{0}});
        }
        addRow(table, "MasterQuartzStatus", status);
    }
    NamedValues base = {{"id", std::int64_t{kDemoLeaderQuartz}}, {"baseA", std::int64_t{0}}, {"baseB", std::int64_t{1}}};
    // All seven fields name kind 1, the only statusKind for which the loop above writes rows.
    for (std::int64_t k = 0; k < 7; ++k) {
        base.push_back({"statusKind" + std::to_string(k), std::int64_t{1}});
    }
    addRow(table, "MasterQuartzBase", base);
    NamedValues kinds = {{"id", std::int64_t{kDemoLeaderQuartz}}, {"unused", std::int64_t{0}}};
    // Three abilities are written whatever the size of kDemoLeaderQuartzEffects. The size test
    // keeps the index inside the array and gives the slots beyond it kind 0; a fourth effect in
    // the array would not be written.
    for (std::size_t k = 0; k < 3; ++k) {
        kinds.push_back({"ability" + std::to_string(k),
                         k < std::size(kDemoLeaderQuartzEffects) ? std::int64_t{kDemoLeaderQuartzEffects[k].kind}
                                                                 : std::int64_t{0}});
    }
    addRow(table, "MasterQuartzBase2", kinds);
    // The level does not enter the values, so the fifteen rows differ only in their level field.
    for (std::int64_t level = 1; level <= 15; ++level) {
        NamedValues data = {{"id", std::int64_t{kDemoLeaderQuartz}}, {"level", level}};
        for (std::size_t k = 0; k < 3; ++k) {
            for (int v = 0; v < 3; ++v) {
                // A slot past the end of the array gets -1.0 for its three values, alongside the
                // kind 0 written above. With two effects in the array, effect2Value0 to
                // effect2Value2 would be -1.0.
                const double value = k < std::size(kDemoLeaderQuartzEffects) ? kDemoLeaderQuartzEffects[k].values[v] : -1.0;
                data.push_back({"effect" + std::to_string(k) + "Value" + std::to_string(v), value});
            }
        }
        addRow(table, "MasterQuartzData", data);
    }
    return table;
}

Table noteCookTable() {
    Table table;
    // The box's item is the ingredient and all three dishes at once, so the recipe relies on a
    // single item row and only the dish texts tell the results apart.
    NamedValues recipe{{"name", std::string(kDemoRecipeName)}, {"recipeIndex", std::int64_t{kDemoRecipeIndex}},
                       {"ingredient0", std::int64_t{kDemoBoxItem.id}}, {"count0", std::int64_t{2}},
                       {"dish0", std::int64_t{kDemoBoxItem.id}}, {"dishText0", std::string("Plain broth")},
                       {"dish1", std::int64_t{kDemoBoxItem.id}}, {"dishText1", std::string("Fine broth")},
                       {"dish2", std::int64_t{kDemoBoxItem.id}}, {"dishText2", std::string("Grand broth")}};
    // Each reaction once: the party's three, then characters 3-5.
    const std::int64_t reactions[6] = {3, 2, 0, 1, 4, 5};
    // The array is copied in its own order, not sorted: value0 is 3, value2 is 0 and value5 is 5.
    for (std::int64_t n = 0; n < 6; ++n) {
        recipe.push_back({"value" + std::to_string(n), reactions[n]});
    }
    addRow(table, "QSCook", recipe);
    // The cooks' lines: one each, the leader's second once the stage flag
    // is set.
    for (std::uint16_t n = 0; n < 3; ++n) {
        // The lines reuse the fishing voices, the first three here and the fourth in the row
        // below. kDemoFishingVoiceCount therefore has to be at least 4 for the loop in voiceTable
        // to give each of them a row.
        addRow(table, "QSCoolVoice",
               {{"charId", std::int64_t{n}}, {"value0", std::int64_t{kDemoFishingFirstVoice + n}}});
    }
    // Only this row names value7, which holds the stage flag; the three rows before it leave that
    // field out.
    addRow(table, "QSCoolVoice", {{"charId", std::int64_t{kDemoLeader}},
                                  {"value0", std::int64_t{kDemoFishingFirstVoice + 3}},
                                  {"value7", std::int64_t{kDemoStageFlag}}});
    return table;
}

// The walkable map's BGM, found by its map number with no flag asked.
Table mapBgmTable() {
    Table table;
    // The map number is worked out from the map's name, so the row follows kDemoFieldMap without a
    // second constant. kDemoFieldBgm also has to stay in bgmTable's list, which supplies the file
    // for this id.
    addRow(table, "MapBgmTableData",
           {{"mapNumber", std::int64_t{KX3App::getMapNumber(kDemoFieldMap)}}, {"bgmId", std::int64_t{kDemoFieldBgm.id}},
            {"requiredFlag", std::int64_t{0}}, {"excludingFlag", std::int64_t{0}}});
    return table;
}

}  // namespace

// Looks a text up by its id: the fixed ids first, then five arrays in turn, and the first match
// wins. The ids 786 to 817, 861 and 862 never reach the arrays, so an array entry with one of them
// would be hidden here. Arrays outside those five, such as the battle and camp texts, are not
// searched.
std::string demoText(std::int32_t id) {
    if (id == 786) {
        return "System Data";
    }
    // Counts the records from 1: id 787 gives Record 1 and id 813 gives Record 27.
    if (id >= 787 && id <= 813) {
        return "Record " + std::to_string(id - 786);
    }
    // The four ids draw a growing row of dots: 814 gives one dot and 817 gives four. The range
    // test guards the subtraction, as an id below 813 would become a huge length once cast to
    // std::size_t.
    if (id >= 814 && id <= 817) {
        return "Saving" + std::string(static_cast<std::size_t>(id - 813), '.');
    }
    if (id == 861) {
        return "The game could not be saved. Try again?";
    }
    if (id == 862) {
        return "The system data could not be saved. Try again?";
    }
    for (const DemoTitleText& text : kDemoPromptTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    for (const DemoTitleText& text : kDemoFishingTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    for (const DemoTitleText& text : kDemoTitleTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    for (const DemoTitleText& text : kDemoOptionTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    for (const DemoTitleText& text : kDemoPanelTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    // An id found nowhere yields an empty string, not an error, so a caller cannot tell it from an
    // entry whose text is empty.
    return {};
}

// Appends to whatever the vector already holds and does not clear it. When a builder or writeTable
// throws, the result is false and the tables finished so far stay in the vector, so its contents
// count as complete only after true. An exception that does not derive from std::exception is not
// caught here.
bool buildDemoTables(std::vector<DemoTable>& tables, std::string* problem) {
    try {
        // The contents are written before push_back runs, so a table that fails leaves no entry
        // under its name, and the ones after it are not attempted.
        tables.push_back({"t_reverb", TblTool::writeTable(reverbTable())});
        tables.push_back({"t_text", TblTool::writeTable(textTable())});
        tables.push_back({"t_name", TblTool::writeTable(nameTable())});
        tables.push_back({"t_place", TblTool::writeTable(placeTable())});
        tables.push_back({"t_chrdata", TblTool::writeTable(characterTable())});
        tables.push_back({"t_status", TblTool::writeTable(statusTable())});
        tables.push_back({"t_evtable", TblTool::writeTable(eventTable())});
        tables.push_back({"t_face", TblTool::writeTable(faceTable())});
        tables.push_back({"t_marker", TblTool::writeTable(markerTable())});
        tables.push_back({"t_hikitugi", TblTool::writeTable(hikitugiTable())});
        tables.push_back({"t_bgm", TblTool::writeTable(bgmTable())});
        tables.push_back({"t_se", TblTool::writeTable(seTable())});
        tables.push_back({"t_voice", TblTool::writeTable(voiceTable())});
        // The guide is held in a variable so that the viewer can add its rows. writeTable has to
        // come last, since rows added after it would be absent from the written contents.
        TblTool::Table buttonGuide = buttonGuideTable();
        addCharaViewerButtonRows(buttonGuide);
        tables.push_back({"t_dspicon", TblTool::writeTable(buttonGuide)});
        tables.push_back({"t_charaviewer", TblTool::writeTable(charaViewerTable())});
        // One attachment table for every feature's rows: the dial game's
        // eyewear, the viewer's costume and props, Merel's gown.
        TblTool::Table attach = attachTable();
        // The rows are added to the table that attachTable began; pushing a second t_attach
        // instead would leave two entries with one name in the list.
        addCharaViewerAttachRows(attach);
        addCampStageAttachRows(attach);
        tables.push_back({"t_attach", TblTool::writeTable(attach)});
        tables.push_back({"t_mapbgm", TblTool::writeTable(mapBgmTable())});
        tables.push_back({"t_item", TblTool::writeTable(itemTable())});
        tables.push_back({"t_orb", TblTool::writeTable(boardTable())});
        tables.push_back({"t_slot", TblTool::writeTable(slotTable())});
        tables.push_back({"t_qu_cost", TblTool::writeTable(quartzCostTable())});
        tables.push_back({"t_fish", TblTool::writeTable(fishingTable())});
        tables.push_back({"t_shop", TblTool::writeTable(shopTable())});
        tables.push_back({"t_trade", TblTool::writeTable(tradeTable())});
        tables.push_back({"t_scraftlevel", TblTool::writeTable(trialTable())});
        tables.push_back({"t_notefish", TblTool::writeTable(noteFishTable())});
        tables.push_back({"t_magic", TblTool::writeTable(magicTable())});
        tables.push_back({"t_mstqrt", TblTool::writeTable(masterQuartzTable())});
        tables.push_back({"t_notecook", TblTool::writeTable(noteCookTable())});
        tables.push_back({"t_notehelp", TblTool::writeTable(noteHelpTable())});
        tables.push_back({"t_notesynp", TblTool::writeTable(noteSynopsisTable())});
        tables.push_back({"t_linkab", TblTool::writeTable(linkAbilityTable())});
        tables.push_back({"t_mg07", TblTool::writeTable(puzzleTable())});
        tables.push_back({"t_mg08", TblTool::writeTable(cardGameTable())});
        tables.push_back({"t_mgcasino", TblTool::writeTable(casinoTable())});
        // The puzzle's results start the table and three more features extend it. A further game
        // with results has to add its rows ahead of the writeTable call.
        TblTool::Table results = puzzleResultTable();
        addMinigameResultRows(results);
        addMechBattleResultRows(results);
        addBoatResults(results);
        tables.push_back({"t_mg_result", TblTool::writeTable(results)});
        tables.push_back({"t_mg11", TblTool::writeTable(coasterTable())});
        tables.push_back({"t_mg12", TblTool::writeTable(boatTable())});
        tables.push_back({"t_mg13", TblTool::writeTable(dialGameTable())});
        tables.push_back({"t_mg14", TblTool::writeTable(mechBattleTable())});
        tables.push_back({"t_mg16", TblTool::writeTable(stageShooterTable())});
        tables.push_back({"t_btlwin", TblTool::writeTable(victoryLinkTable())});
        tables.push_back({"t_mg15", TblTool::writeTable(quizTable())});
        tables.push_back({"t_mission", TblTool::writeTable(missionTable())});
        tables.push_back({"t_infinity", TblTool::writeTable(infinityTable())});
        tables.push_back({"t_infrf", TblTool::writeTable(infRfTable())});
        tables.push_back({"t_route", TblTool::writeTable(routeTable())});
        tables.push_back({"t_navi", TblTool::writeTable(naviTable())});
        tables.push_back({"t_quest", TblTool::writeTable(questTable())});
        tables.push_back({"t_jump", TblTool::writeTable(mapJumpTable())});
        tables.push_back({"t_naviicon", TblTool::writeTable(naviIconTable())});
        // Each name listed there is written as a table without rows, so it still gets an entry. A
        // table built above must not be listed as well, or the vector would hold its name twice.
        for (const char* name : kDemoEmptyTables) {
            tables.push_back({name, TblTool::writeTable(Table())});
        }
    } catch (const std::exception& error) {
        // A caller that does not want the message may pass null. Otherwise the string is
        // overwritten on failure and left untouched on success.
        if (problem != nullptr) {
            *problem = error.what();
        }
        return false;
    }
    return true;
}

}  // namespace DemoTool
