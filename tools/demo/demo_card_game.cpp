#include "tools/demo/demo_card_game.h"

#include <cstdio>

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_effects.h"
#include "tools/eff/eff_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

using N = std::int64_t;
using S = std::string;

std::string numbered(const char* prefix, std::int32_t n) { return prefix + std::to_string(n); }

// A flat colour for a cell: its place mixed into a hue of middle brightness.
std::uint32_t cellColour(std::uint32_t key) {
    std::uint32_t h = key * 2654435761u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    const std::uint32_t r = 48 + (h & 0xAF);
    const std::uint32_t g = 48 + ((h >> 8) & 0xAF);
    const std::uint32_t b = 48 + ((h >> 16) & 0xAF);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void fillCell(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h, std::uint32_t key) {
    const std::uint32_t colour = cellColour(key);
    for (std::uint32_t y = y0; y < y0 + h && y < p.height; ++y) {
        for (std::uint32_t x = x0; x < x0 + w && x < p.width; ++x) {
            p.set(x, y, colour);
        }
    }
}

// A grid of cells of one size from (x0, y0), keyed from key.
void fillGrid(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h, std::uint32_t columns,
              std::uint32_t rows, std::uint32_t key) {
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            fillCell(p, x0 + c * w, y0 + r * h, w, h, key + r * columns + c);
        }
    }
}

// The spell of each spell card: cards 25-30 and 33 are the rows whose
// amounts spells 3, 4, 5, 6, 12, 13 and 16 read; 18, 19, 31 and 32 carry
// the other four.
N spellOf(std::int16_t id) {
    switch (id) {
        case 18: return 1;
        case 19: return 2;
        case 25: return 3;
        case 26: return 4;
        case 27: return 5;
        case 28: return 6;
        case 29: return 12;
        case 30: return 13;
        case 31: return 14;
        case 32: return 15;
        case 33: return 16;
        default: return 0;
    }
}

// Every skill of the catalogue has a card: units 0-17 and 20-23 skills 1-18
// and 21-24, leaders 34-37 skills 25, 26, 19 and 20; every passive too:
// units 0-17 passives 1-18, 20-23 passives 21, 22, 19 and 20.
TblTool::Row cardRow(std::int16_t id) {
    N kind = 0;
    N element = id % 6;
    N cost = 1 + id % 7;
    N attack = 1 + id % 5;
    N hp = 2 + id % 6;
    N startMana = 0;
    N skill = 0;
    N passive = 0;
    N spell = spellOf(id);
    if (spell != 0) {
        kind = 1;
        attack = hp = 0;
    } else if (id < 24) {
        // Card 23's aura is of element 3.
        element = id == 23 ? 3 : element;
        skill = id + 1;
        passive = id < 18 ? id + 1 : (id < 22 ? id + 1 : id - 3);
    } else if (id == 24) {
        // The power-up token.
        element = 4;
        cost = 0;
        attack = hp = 1;
    } else {
        kind = 2;
        cost = 0;
        attack = 2;
        hp = id == kDemoCardOpponentLeader ? kDemoCardOpponentLeaderHp : 20;
        startMana = 2 + id % 3;
        skill = id == 34 ? 25 : id == 35 ? 26 : id == 36 ? 19 : id == 37 ? 20 : 0;
    }
    const S name = numbered("Card ", id);
    return TblTool::schemaRow(
        "MG08Card",
        {{"id", N{id}}, {"kind", kind}, {"element", element}, {"name", name},
         {"itemId", N{kDemoCardItemFirst + id}}, {"startMana", startMana}, {"cost", cost}, {"attack", attack},
         {"hp", hp}, {"range", N{id % 4 == 1 ? 2 : 0}}, {"rangeText", S{"Reaches every cell."}},
         {"haste", N{id % 5 == 2 ? 2 : 0}}, {"hasteText", S{"Acts on the turn it enters."}}, {"skillKind", skill},
         {"skillName", skill != 0 ? numbered("Skill ", static_cast<std::int32_t>(skill)) : S{}},
         {"skillCost", N{1 + id % 3}}, {"skillPower", N{1 + id % 4}},
         {"skillText", skill != 0 ? S{"A skill of this card."} : S{}}, {"passiveKind", passive},
         {"passivePower", N{1}}, {"passiveText", passive != 0 ? S{"A passive of this card."} : S{}},
         {"spellKind", spell}, {"spellPower", N{spell != 0 ? 2 : 0}}, {"spellPower2", N{spell != 0 ? 1 : 0}},
         {"spellText", spell != 0 ? S{"A spell of this card."} : S{}}});
}

// The texts the match, the title and the deck menu look up.
S textOf(std::int32_t id) {
    switch (id) {
        case 33: return "You";
        case 85: return "Give up this duel?";
        case 94: return "Give up";
        case 95: return "Help";
        case 97: return "About cards";
        case 98: return "Rules";
        case 99: return "The board";
        case 180: return "Confirm: add or remove a card    Menu: build, revert, clear";
        case 181: return "Choose a deck for the duel.";
        case 182: return "Build your decks from the cards you own.";
        case 183: return "Duel";
        case 184: return "Help";
        case 185: return "Decks";
        case 186: return "Quit";
        case 187: return "Who will you duel?";
        case 188: return "???";
        default: return numbered("Card text ", id);
    }
}

}  // namespace

TblTool::Table cardGameTable() {
    TblTool::Table table;
    for (std::int16_t id = 0; id < kDemoCardCount; ++id) {
        table.rows.push_back(cardRow(id));
    }
    table.rows.push_back(TblTool::schemaRow("MG08Card", {{"id", N{99}}, {"name", S{""}}}));
    for (const auto& range : {std::pair<int, int>{0, 14}, {20, 33}, {50, 56}, {80, 101}, {120, 188}}) {
        for (int id = range.first; id <= range.second; ++id) {
            table.rows.push_back(TblTool::schemaRow("MG08Text", {{"id", N{id}}, {"text", textOf(id)}}));
        }
    }
    TblTool::NamedValues preset{{"presetId", N{0}}, {"leaderId", N{kDemoPresetLeader}}};
    for (int n = 0; n < kDemoPresetDeckCards; ++n) {
        preset.push_back({numbered("card", n), N{kDemoPresetDeckFirst + n}});
    }
    table.rows.push_back(TblTool::schemaRow("MG08PresetDeck", preset));
    for (const DemoCardOpponentRow& row : kDemoCardOpponentRows) {
        table.rows.push_back(TblTool::schemaRow("MG08ChrList", {{"chrId", N{row.chrId}},
                                                                {"showFlag", N{row.listFlag}},
                                                                {"markFlag", N{row.markFlag}},
                                                                {"nameFlag", N{row.nameFlag}}}));
    }
    // Every listed opponent has a deck and a leader: Sefa hers, the others
    // the next leaders with the same cards.
    for (std::size_t n = 0; n < std::size(kDemoCardOpponentRows); ++n) {
        const std::int16_t chrId = kDemoCardOpponentRows[n].chrId;
        TblTool::NamedValues enemy{{"chrId", N{chrId}},
                                   {"variant", N{0}},
                                   {"targetMode", N{1}},
                                   {"leaderFocus", N{0}},
                                   {"swapCard1", N{25}},
                                   {"swapCard2", N{99}},
                                   {"leaderCardId", N{kDemoCardOpponentLeader + static_cast<N>(n)}}};
        for (int c = 0; c < 20; ++c) {
            enemy.push_back({numbered("deck", c), N{(c * 7 + 3) % 34 == 24 ? 23 : (c * 7 + 3) % 34}});
        }
        table.rows.push_back(TblTool::schemaRow("MG08EnemyAi", enemy));
    }
    table.rows.push_back(TblTool::schemaRow("MG08Title", {{"chrId", N{kDemoCardOpponent}}, {"heightOffset", 0.9},
                                                          {"distanceScale", 1.2}, {"motion0", S{"AniWait"}},
                                                          {"motion2", S{"Win"}}}));
    for (int situation = 0; situation <= 17; ++situation) {
        table.rows.push_back(TblTool::schemaRow(
            "MG08CharMsg", {{"chrId", N{kDemoCardOpponent}}, {"situation", N{situation}},
                            {"text", numbered("Sefa, moment ", situation)}, {"voice0", N{-1}}, {"voice1", N{-1}},
                            {"voice2", N{-1}}}));
    }
    return table;
}

void addCardOpponentName(TblTool::Table& names) {
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{kDemoCardOpponent}}, {"name", S{"Sefa"}},
                                                              {"model", S{"chr002"}}, {"animationScript", S{"chr002"}},
                                                              {"talkName", S{kDemoCardTalkName}},
                                                              {"presenceFlag", N{8703}}}));
}

std::string cardOpponentStageSource() {
    return stageCharacterLine(kDemoCardOpponent);
}

std::string cardOpponentSettingSource() {
    // Tinted so that she does not pass for the puzzle's host.
    constexpr float kTint[3] = {0.7f, 0.85f, 1.0f};
    // Her card-game talk is offered (the card-game button starts it).
    return settingFunctionSource(kDemoCardTalkName, kDemoCardOpponentPosition, kDemoCardOpponentYaw, kTint,
                                 "  minigame_cmd 17 0xFFFE 1\n");
}

std::string cardOpponentTalkSource() {
    const std::string name = std::string("TK_") + kDemoCardTalkName;
    const auto flag = [](std::uint16_t n) { return "  set_flag " + std::to_string(n) + "\n"; };
    std::string source = ".script tk_" + std::string(kDemoCardTalkName) + "\n.function " + name + "\n.function " +
                         name + "_CardGame\n" + name +
                         ":\n  talk_begin 10 0 0 0 -1.0f 0\n  msg_show 0xFFFE \"Fancy a duel? Ask me for a game of cards.\"\n"
                         "  message_wait\n  talk_end 10 0\n  end\n";
    // The title's outcome in work 0 (0: quit), the select screen's in work
    // 32 (1: a deck confirmed); the normal match (work 34 = 0) against the
    // chosen opponent, whom the match's start takes as a number.
    source += name + "_CardGame:\n  talk_begin 10 0 0 0 -1.0f 0\n" + flag(kDemoCardListFlag) +
              flag(kDemoCardNameFlag) + flag(kDemoCardMarkFlag) +
              "  set_work 34 [ 0 ]\n  field_ctrl 121 0\n  if [ work:0 0 != ] @card_done\n"
              "  minigame_cmd 15 1\n  minigame_cmd 16\n  if [ work:32 1 == ] @card_done\n";
    for (const DemoCardOpponentRow& row : kDemoCardOpponentRows) {
        const std::string id = std::to_string(row.chrId);
        source += "  if [ work:0 " + id + " == ] @card_not_" + id + "\n  field_ctrl 108 " + id +
                  " 0 0\n  jump @card_done\ncard_not_" + id + ":\n";
    }
    return source + "card_done:\n  talk_end 10 0\n  end\n";
}

std::string startingCardLines() {
    std::string lines;
    for (std::int16_t n = 0; n <= kDemoPresetDeckCards; ++n) {
        const std::int16_t card = n < kDemoPresetDeckCards ? kDemoPresetDeckFirst + n : kDemoPresetLeader;
        lines += "\n  item 0 " + std::to_string(kDemoCardItemFirst + card) + " 1";
    }
    return lines;
}

void addCardItems(TblTool::Table& items) {
    for (std::int16_t id = 0; id < kDemoCardCount; ++id) {
        items.rows.push_back(TblTool::schemaRow(
            "item", {{"id", N{kDemoCardItemFirst + id}}, {"category", N{134}}, {"aux2", N{id}}, {"stackMax", N{3}},
                     {"name", numbered("Card ", id)}, {"help", S{"A card of the card game."}}}));
    }
}

Picture cardAtlasPicture() {
    Picture p(4096, 4096);
    p.fill(0xFF202020u);
    fillGrid(p, 0, 0, 340, 514, 12, 4, 0);              // the art of cards 0-47
    fillGrid(p, 0, 2056, 340, 514, 1, 1, 100);          // the special frame
    fillGrid(p, 2040, 2056, 340, 514, 6, 1, 110);       // the frames by element
    fillGrid(p, 0, 2576, 300, 160, 6, 8, 200);          // the large card's pictures
    fillGrid(p, 1808, 2576, 210, 76, 4, 12, 300);       // the name plates
    fillCell(p, 1376, 2170, 438, 400, 400);             // the text panel
    fillGrid(p, 2656, 2576, 280, 76, 3, 1, 410);        // the kind labels
    fillGrid(p, 1808, 3568, 210, 76, 4, 2, 420);        // the element labels
    fillGrid(p, 1808, 3728, 274, 76, 4, 2, 430);        // the element plates
    fillGrid(p, 2656, 2660, 76, 76, 1, 1, 440);         // the cost badge
    fillGrid(p, 2731, 2659, 76, 76, 2, 1, 450);         // the haste and reach icons
    fillGrid(p, 2884, 2660, 76, 76, 4, 1, 460);         // the element icons
    fillGrid(p, 3188, 2660, 92, 92, 2, 1, 470);         // the attack and hp badges
    fillGrid(p, 3402, 2704, 134, 36, 1, 1, 480);        // the owned count's plates
    fillGrid(p, 3664, 2704, 134, 36, 1, 1, 481);
    fillCell(p, 3613, 2572, 34, 46, 490);               // the skill icon
    fillGrid(p, 2656, 2762, 28, 36, 16, 1, 500);        // the digit strip
    fillGrid(p, 0, 3883, 212, 212, 14, 1, 600);         // the leader portraits, to 4095
    fillCell(p, 4091, 4091, 5, 5, 700);                 // the last texels
    // The deck menu's pieces.
    fillGrid(p, 2656, 3349, 144, 90, 3, 1, 710);        // the deck tabs
    fillCell(p, 3095, 3351, 272, 80, 713);              // the edit screen's title
    fillCell(p, 3368, 3349, 152, 90, 714);              // the deck tab's highlight
    fillCell(p, 3520, 3349, 144, 90, 715);              // the filter tab's highlight
    fillGrid(p, 2656, 3440, 144, 90, 7, 1, 720);        // the filter tabs
    fillCell(p, 2655, 3536, 242, 58, 730);              // the confirm label
    fillCell(p, 2911, 3536, 960, 60, 731);              // the filter tabs' bar
    fillCell(p, 2911, 3624, 960, 60, 732);              // the deck tabs' bar
    fillCell(p, 3672, 3374, 84, 138, 733);              // a slot's frame
    fillCell(p, 3544, 2704, 116, 36, 734);              // the leader label
    fillCell(p, 2658, 2916, 1270, 264, 735);            // the select screen's header
    fillCell(p, 3899, 2579, 192, 192, 736);             // the edit screen's emblem
    return p;
}

Picture gameAtlasPicture() {
    Picture p(2048, 2048);
    p.fill(0xFF181818u);
    fillCell(p, 200, 1576, 138, 206, 800);   // the card back
    fillCell(p, 888, 1488, 346, 520, 801);   // the highlight
    fillCell(p, 1240, 1488, 360, 520, 802);  // the selection frame
    fillCell(p, 432, 1096, 192, 220, 803);   // the barrier
    fillCell(p, 432, 1319, 192, 158, 804);   // the frozen badge
    fillCell(p, 1617, 1503, 230, 220, 805);  // the guard
    // The deck menu's pieces.
    fillCell(p, 0, 0, 1924, 1084, 806);      // its background
    fillCell(p, 1853, 1396, 80, 80, 807);    // the cursor's glow
    fillCell(p, 1617, 1730, 300, 300, 808);  // the select screen's ornament
    fillCell(p, 1853, 1566, 156, 76, 809);   // the select screen's extra panel
    return p;
}

Picture cardTitlePicture(int n) {
    Picture p(2048, 2048);
    p.fill(0xFF141414u);
    if (n == 0) {
        fillCell(p, 0, 0, 1920, 1080, 1000);       // the background
        fillCell(p, 0, 1090, 1212, 296, 1001);     // the logo
        fillCell(p, 0, 1450, 640, 54, 1002);       // the highlight
        fillGrid(p, 0, 1505, 320, 54, 1, 4, 1010);  // the bars
        fillGrid(p, 320, 1505, 320, 54, 1, 4, 1020);  // the lit bars
        return p;
    }
    const std::uint32_t key = n == 1 ? 1100 : 1200;
    fillCell(p, 0, 0, 1200, 1100, key);
    fillCell(p, 1262, 1108, 786, 940, key + 1);
    fillCell(p, 0, 1108, 1200, 940, key + 2);
    return p;
}

Picture systemAtlasPicture() {
    Picture p(2048, 2048);
    p.fill(0xFF101010u);
    fillGrid(p, 0, 0, 220, 220, 8, 4, 900);        // the board art
    fillGrid(p, 0, 1760, 600, 110, 1, 2, 950);     // the turn titles
    fillGrid(p, 1000, 1760, 600, 120, 1, 1, 960);  // the result strip
    fillCell(p, 0, 1980, 400, 80, 970);            // the prompt
    fillCell(p, 1620, 1760, 400, 120, 980);        // the opening's exchange panel
    fillCell(p, 1620, 1890, 280, 60, 981);         // its confirm sign
    fillCell(p, 1910, 1890, 120, 120, 982);        // the exchange mark
    return p;
}

std::string cardScriptSource() {
    // The tutorial and help pages (the select screen's among them): a
    // message each, closed by the player.
    std::string source = ".script mg08\n";
    const std::pair<const char*, const char*> pages[] = {
        {"Mg08_Tutorial_Vs00", "A coin decides who plays first."},
        {"Mg08_Tutorial_Select00", "A deck needs its leader and twenty cards; Space takes it into the duel."},
        {"Mg08_Help_Hex01", "Each side has seven cells: four in front, three behind."},
        {"Mg08_Help_Card01", "Units fight on the cells; spells act once."},
        {"Mg08_Help_Rule", "Bring the other leader's hit points to zero to win."},
    };
    for (std::size_t n = 0; n < std::size(pages); ++n) {
        source += std::string(".function \"") + pages[n].first + "\" @page" + std::to_string(n) + "\n";
    }
    for (std::size_t n = 0; n < std::size(pages); ++n) {
        source += "page" + std::to_string(n) + ":\n  msg_show 0xFFFE \"" + pages[n].second +
                  "\"\n  message_wait\n  return\n";
    }
    return source;
}

bool buildDemoCardGame(std::vector<DemoFile>& files, std::string* problem) {
    const std::pair<const char*, Picture> atlases[] = {
        {"I_MG08_CARD", cardAtlasPicture()},     {"I_MG08_GAME", gameAtlasPicture()},
        {"I_MG08_SYSTEM", systemAtlasPicture()}, {"I_MG08_TITLE00", cardTitlePicture(0)},
        {"I_MG08_TITLE01", cardTitlePicture(1)}, {"I_MG08_TITLE02", cardTitlePicture(2)}};
    if (!addPicturePackages(files, atlases, TextureFormat::Dxt1, problem)) {
        return false;
    }
    const Bytes sprite = EffTool::writeEffect(EffTool::spriteEffect(kDemoEffectTexture), {});
    for (const int n : {0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 30, 31, 32, 33,
                        34, 35, 36}) {
        char name[32];
        std::snprintf(name, sizeof name, "mini08_%02d", n);
        files.push_back({std::string("data/effects/minigame/") + name + ".eff", sprite});
    }
    files.push_back({"data/effects/minigame/mini08_titleback.eff", sprite});
    Bytes script;
    if (!ScriptTool::assemble(cardScriptSource(), script, problem)) {
        return false;
    }
    files.push_back({"data/scripts/minigame/dat/mg08.dat", std::move(script)});
    Bytes talk;
    if (!ScriptTool::assemble(cardOpponentTalkSource(), talk, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoTalkScriptFolder) + "tk_" + kDemoCardTalkName + ".dat", std::move(talk)});
    return true;
}

}  // namespace DemoTool
