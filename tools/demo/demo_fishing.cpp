#include "tools/demo/demo_fishing.h"

#include "tools/demo/demo_script.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

TblTool::Row row(const char* kind, const TblTool::NamedValues& values) { return TblTool::schemaRow(kind, values); }

}  // namespace

TblTool::Table fishingTable() {
    TblTool::Table table;
    table.rows = {
        row("fish_pnt", {{"id", N{kDemoFishingSpot}}, {"catchCap", N{5}}, {"fixedFish", N{-1}}, {"present0", N{1}}}),
        row("rod_base", {{"id", N{336}}, {"wheelTurnTime", 2.0}, {"needleTurnTime", 1.5}, {"distanceScale", 0.25},
                         {"reelPower", 1.0}}),
        row("rod_parts", {{"kind", N{0}}, {"value", 0.1}}),
        row("rod_parts", {{"kind", N{4}}, {"value", 0.5}}),
        row("text_lst", {{"id", N{23}}, {"text", S{"It got away."}}}),
        row("text_lst", {{"id", N{25}}, {"text", S{"Caught!"}}}),
        row("fish_voice", {{"chrId", N{kDemoLeader}}, {"situation", N{0}}}),
        row("fish_chr", {{"id", N{kDemoLeader}}, {"offset1", 1.2}, {"offset2", 2.0}, {"angle0", 20.0}}),
    };
    return table;
}

void drawBaitIcon(Picture& sheet, std::uint32_t left, std::uint32_t top) {
    // A curled worm: a ring's lower half with a round head at its right end.
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 48; ++x) {
            const std::int32_t dx = 2 * x + 1 - 48;
            const std::int32_t dy = 2 * y + 1 - 40;
            const std::int32_t d = dx * dx + dy * dy;
            const bool curl = dy >= 0 && d >= 16 * 16 && d <= 28 * 28;
            const std::int32_t hx = 2 * x + 1 - 92;
            const std::int32_t hy = 2 * y + 1 - 36;
            const bool head = hx * hx + hy * hy <= 8 * 8;
            if (curl || head) {
                sheet.set(left + static_cast<std::uint32_t>(x), top + static_cast<std::uint32_t>(y), kDemoBaitIconColour);
            }
        }
    }
}

}  // namespace DemoTool
