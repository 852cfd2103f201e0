/*
 * Builds the demo's story-route data in two forms: table rows for the sections, chapters, lanes
 * and screen texts, and assembler text for the route screen's two hand-over functions. routeTable
 * returns a new table, while addRouteTexts appends to one the caller owns. The two script strings
 * belong in one script, since the declarations name labels that the source defines. Nothing is
 * kept between calls.
 */
#include "tools/demo/demo_routes.h"

#include <string>

#include "tools/demo/demo_tables.h"

namespace DemoTool {
namespace {

using N = std::int64_t;

// One SectionData row. A mask has one bit per route, so 3 (1 + 2) puts a section on routes 0 and
// 1, and 4 puts it on route 2. The order counts from 0 along a route, so sections on different
// routes may share a number.
struct DemoSection {
    N mask;
    N order;
    N needMask;
    N needOrder;
    N reveal;
    N picture;
    const char* title;
    const char* subtitle;
};

// Route 0 and 1 share the harbour; the bridge waits for route 2 past its
// first section; the tower's title is hidden until its flag is set.
constexpr DemoSection kDemoSections[] = {
    {3, 0, 0, 0, 0, 1, "The Harbour", "Where the roads part"},
    {4, 0, 0, 0, 0, 2, "The Mine", "Deep below the hills"},
    {1, 1, 4, 1, 0, 3, "The Bridge", "Across the gorge"},
    {2, 1, 0, 0, kDemoRouteRevealFlag, 4, "The Tower", "A light at night"},
    {4, 1, 0, 0, 0, 5, "The Depths", "Past the last lamp"},
};

struct DemoRouteText {
    std::int32_t id;
    const char* text;
};

constexpr DemoRouteText kDemoRouteTexts[] = {
    {491, "Enter the endless dungeon?"}, {492, "Return to %s?"}, {500, "Switch to %s: %s?"},
    {501, "Harbour road"},                {502, "Tower road"},    {503, "Mine road"},
    {504, "Deep road"},                   {505, "Another road must go on first."},
    {506, "You are on this road."},       {507, "Now"},           {508, "Unknown"},
    {509, "Done"},                        {510, "Waiting"},       {511, "???"},
    {512, "Not yet known"},               {513, "The roads cannot change now."},
    {516, "Only %s can be taken."},       {517, "Only %s is open now."},
    {518, "%s is closed."},               {1570, "Not now."},     {1571, "Return?"},
};

}  // namespace

TblTool::Table routeTable() {
    TblTool::Table table;
    for (const DemoSection& s : kDemoSections) {
        table.rows.push_back(TblTool::schemaRow("SectionData", {{"routeMask", s.mask},
                                                                {"order", s.order},
                                                                {"needMaskA", s.needMask},
                                                                {"needOrderA", s.needOrder},
                                                                {"revealFlag", s.reveal},
                                                                {"picture", s.picture},
                                                                {"title", std::string(s.title)},
                                                                {"subtitle", std::string(s.subtitle)}}));
    }
    // Chapter 1 goes with order 0 and chapter 2 with order 1, the two orders the sections above
    // use.
    table.rows.push_back(TblTool::schemaRow("SectionDefData", {{"chapter", N{1}}, {"order", N{0}}}));
    table.rows.push_back(TblTool::schemaRow("SectionDefData", {{"chapter", N{2}}, {"order", N{1}}}));
    table.rows.push_back(TblTool::schemaRow("ChapterData", {{"chapter", N{1}}, {"firstNumber", N{1}}, {"secondNumber", N{5}}}));
    table.rows.push_back(TblTool::schemaRow("ChapterData", {{"chapter", N{2}}, {"firstNumber", N{5}}, {"secondNumber", N{12}}}));
    // The bound must match the length of kDemoLaneImages, as a larger one would read past its end.
    // Route 0 gets I_ROUTE010 and I_ROUTE010_HI.
    for (N route = 0; route < 3; ++route) {
        const std::string image = kDemoLaneImages[route];
        table.rows.push_back(TblTool::schemaRow(
            "RouteChrData", {{"route", route}, {"laneImage", image}, {"highlightImage", image + "_HI"}}));
    }
    return table;
}

std::string routeJumpDeclarations() {
    return ".function \"FC_RealworldJump\" @FC_RealworldJump\n.function \"FC_InfinityGo\" @FC_InfinityGo\n";
}

// The script's if runs on when its test holds and goes to the label otherwise, so 4 leads to
// kDemoFieldMap and other values to kDemoSecondFieldMap. The 4 is route 2's mask bit, not its
// number. The return after the first map_change keeps that path from running on into the
// orchard's.
std::string routeJumpSource() {
    // Work 92 holds the route chosen: 4 (the Mine road) is the meadow's.
    return "FC_RealworldJump:\n  if [ work:92 4 == ] @FC_RealworldJump_orchard\n  map_change \"" +
           std::string(kDemoFieldMap) + "\" \"EN_from_demo02\" 0\n  return\nFC_RealworldJump_orchard:\n  map_change \"" +
           kDemoSecondFieldMap + "\" \"EN_from_demo01\" 0\n  return\nFC_InfinityGo:\n  return\n";
}

// Appends without looking for an id already present, so the ids (491 to 518, 1570 and 1571) must
// stay clear of other texts in the table, such as the shop's 249 to 458.
void addRouteTexts(TblTool::Table& texts) {
    for (const DemoRouteText& text : kDemoRouteTexts) {
        texts.rows.push_back(
            TblTool::schemaRow("TextTableData", {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}}));
    }
}

}  // namespace DemoTool
