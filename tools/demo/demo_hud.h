// What the field HUD shows of the demo: the HUD's pieces of the window
// sheets ("I_WINDOW1" 1024 x 1024, "I_WINDOW2" 2048 x 1024, "I_WINDOW5"),
// each a flat colour of its own ringed by a one-texel border, and the
// button-mashing window's sheet "I_SWIM_RENDA"; the HUD's texts (the item
// explanation's category labels, the notice log's formats and texts, the
// action menu's labels); the navigation table with its to-do notes; the
// new game's calendar and party-icon works; the treasure box's notice;
// the mashing window's and the traps' effects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

struct DemoHudPiece {
    const char* image;
    const char* what;
    std::uint32_t left, top, right, bottom;
    std::uint32_t fill;
};
// Every HUD piece, in painting order.
const std::vector<DemoHudPiece>& demoHudPieces();
// Paints the HUD's pieces of a window sheet (nothing for other images);
// the sheet's own pieces are painted after them and win where they meet.
void paintHudPieces(Picture& picture, const std::string& image);

// "I_SWIM_RENDA" (1024 x 512): the two buttons, the ring, the three
// judgement labels, the gauge's frame and fill.
constexpr const char* kDemoRendaImage = "I_SWIM_RENDA";
Picture rendaSheetPicture();

struct DemoHudText {
    std::int32_t id;
    const char* text;
};
// The HUD's texts; the formats take what their sites give (1106: icon and
// name; 1107: icon, name and count; 1108-1112: the note's name; 1116: the
// mission's title).
constexpr DemoHudText kDemoHudTexts[] = {
    {335, "Consumable"},    {336, "Ingredient"},   {337, "Dish"},        {338, "Material"},
    {339, "Quartz"},        {340, "Master Quartz"}, {341, "Book"},       {342, "Key Item"},
    {343, "Weapon"},        {344, "Armour"},       {345, "Accessory"},   {346, "Fishing Rod"},
    {347, "Bait"},          {348, "Card"},         {349, "Outfit"},
    {1106, "Got #%dI%s"},   {1107, "Got #%dI%s x%d"}, {1108, "Notes on %s updated"},
    {1109, "%s: page 1 added"}, {1110, "%s: page 2 added"}, {1111, "%s: page 3 added"},
    {1112, "%s: page 4 added"}, {1114, "Notes updated"}, {1115, "A new record"},
    {1116, "Cleared: %s"},  {1118, "A master mission is open"}, {1119, "A limited mission is open"},
    {1168, "Motorbike"},    {1169, "Horse"},       {1175, "Notebook"},   {1176, "Party"},
    {1177, "Trials"},
};
void addHudTexts(TblTool::Table& table);

// The navigation table: a chapter heading and two notes of every party
// group, the first with flag bit 1 (0x2: listed first, drawn white).
constexpr std::uint16_t kDemoNaviChapter = 1;
constexpr std::uint16_t kDemoNaviFirstNote = 11;
constexpr std::uint16_t kDemoNaviSecondNote = 12;
TblTool::Table naviTable();

// The new game's calendar (dated, month, day, part of the day) and the
// party panel's first icon.
struct DemoHudWork {
    std::uint32_t work;
    std::int32_t value;
};
constexpr DemoHudWork kDemoStartHudWorks[] = {{3, 1}, {4, 4}, {5, 12}, {6, 1}, {37, 2}};
// The script lines that set them.
std::string startHudWorkLines();
// The treasure box's notice: its item, once (a type-1 notice).
std::string boxNoticeLine();

// The mashing window's two effects and the six traps' effects.
void addHudEffects(std::vector<DemoFile>& files);

}  // namespace DemoTool
