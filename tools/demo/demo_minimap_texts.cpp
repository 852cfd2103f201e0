/*
 * Holds the minimap's and message log's English texts in a constant table and appends each as a
 * TextTableData row.
 */
#include "tools/demo/demo_minimap_texts.h"

#include <cstdint>
#include <string>

namespace DemoTool {
namespace {

// The text points at a string literal, so entries need no clean-up and the table can be constexpr.
struct DemoMinimapText {
    std::int64_t id;
    const char* text;
};

// The ids are the keys of the rows written, so each must be unique here and in the table being
// extended.
constexpr DemoMinimapText kDemoMinimapTexts[] = {
    {37, "Move: left stick   Turn: right stick   Zoom: Z / C   Close: Escape"},
    {38, "You are here"},       {39, "Place of interest"}, {40, "Treasure chest"},  {41, "Chasing monster"},
    {42, "Opened chest"},       {43, "Heal point"},        {44, "Quest"},           {45, "Quest report"},
    {46, "Shop"},               {47, "Inn"},               {48, "Monster"},         {49, "Rare monster"},
    {50, "Save point"},         {51, "Exit"},              {52, "Switch"},          {53, "Door"},
    {54, "Locked door"},        {55, "Fishing spot"},      {56, "Camp site"},       {57, "Delivery"},
    {58, "Gathering point"},    {59, "Party member"},      {60, "Event"},           {61, "Story"},
    {62, "Notice board"},       {63, "Mission"},           {64, "Mission cleared"}, {65, "Lift"},
    {66, "Warp point"},         {67, "Stairs"},            {68, "Wanted monster"},  {69, "Strong foe"},
    {70, "Destination"},        {71, "Footsteps"},
    {1103, "Enter: hear again   Escape: close"},
    {1104, "Q / E: switch the list"},
    {1105, "..."},
};

}  // namespace

// Adds to the end of the rows and does not look for ids already present, so a second call on the
// same table would duplicate them all. The text is wrapped in a std::string so that the row gets a
// string value and not a bare pointer.
void addMinimapTexts(TblTool::Table& texts) {
    for (const DemoMinimapText& text : kDemoMinimapTexts) {
        texts.rows.push_back(
            TblTool::schemaRow("TextTableData", {{"id", text.id}, {"text", std::string(text.text)}}));
    }
}

}  // namespace DemoTool
