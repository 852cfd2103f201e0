/*
 * Appends two tables for each entry of kDemoDlcs, its DLC row and its item row, to the caller's
 * files. An exception thrown on the way ends the loop and comes back as false with its text, and
 * tables appended before it stay in files.
 */
#include "tools/demo/demo_dlc.h"

#include <cstdio>
#include <exception>

#include "tools/demo/demo_icons.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

bool buildDemoDlc(std::vector<DemoFile>& files, std::string* problem) {
    using N = std::int64_t;
    using S = std::string;
    try {
        for (const DemoDlc& dlc : kDemoDlcs) {
            char folder[40];
            // The number is padded to four digits: pack 1 gives "data/dlc/text/0001/dat/".
            std::snprintf(folder, sizeof folder, "data/dlc/text/%04d/dat/", dlc.number);
            TblTool::Table rows;
            rows.rows.push_back(TblTool::schemaRow(
                "dlc", {{"number", N{dlc.number}}, {"sortKey", N{dlc.sortKey}}, {"related0", N{dlc.excludes}},
                        {"name", S{dlc.name}}, {"description", S{"A pack of the demo."}}, {"item0", N{dlc.item}},
                        {"count0", N{1}}}));
            TblTool::Table items;
            // The id repeats the DLC row's item0, which ties the pack to its item.
            items.rows.push_back(TblTool::schemaRow(
                "item", {{"id", N{dlc.item}}, {"stackMax", N{1}}, {"icon", N{kDemoItemIcon}},
                         {"name", S{dlc.itemName}}, {"help", S{"A keepsake from a pack of the demo."}}}));
            files.push_back({S(folder) + "t_dlc.tbl", TblTool::writeTable(rows)});
            files.push_back({S(folder) + "t_item.tbl", TblTool::writeTable(items)});
        }
    } catch (const std::exception& error) {
        // Callers may pass null when they don't want the text.
        if (problem != nullptr) {
            *problem = error.what();
        }
        return false;
    }
    return true;
}

}  // namespace DemoTool
