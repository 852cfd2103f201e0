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

}  // namespace DemoTool
