/*
 * Builds the demo's mission table, a header, three missions and one condition row, and the script
 * of the sign that belongs to the third mission. The flag, item and work numbers come from shared
 * constants, so the missions refer to the same things as the demo's maps.
 */
#include "tools/demo/demo_missions.h"

#include "tools/demo/demo_maps.h"

namespace DemoTool {

namespace {

using TblTool::NamedValues;

// The clear condition's code decides how the two values after it are read: a flag's number, or an
// item's id and a count.
constexpr std::int64_t kFlagSetCode = 16;
constexpr std::int64_t kItemCountCode = 48;
constexpr std::int64_t kCounterZeroCode = 512;

// Fills one mission row. The title also serves as the summary, and the sort key equals the id, so
// sorting by it gives id order.
NamedValues master(std::int64_t id, std::int64_t prerequisite, std::int64_t code, std::int64_t a, std::int64_t b,
                   std::int64_t rewardItem, std::int64_t rewardCount, const char* title, const char* description) {
    return {{"id", id},
            {"prerequisite", prerequisite},
            {"clear0", code},
            {"clear1", a},
            {"clear2", b},
            {"rewardItem0", rewardItem},
            {"rewardCount0", rewardCount},
            {"rewardItem1", std::int64_t{9999}},
            {"rewardItem2", std::int64_t{9999}},
            {"sortKey", id},
            {"title", std::string(title)},
            {"summary", std::string(title)},
            {"description", std::string(description)}};
}

}  // namespace

TblTool::Table missionTable() {
    TblTool::Table table;
    const auto add = [&](const std::string& kind, const NamedValues& values) {
        table.rows.push_back(TblTool::schemaRow(kind, values));
    };
    add("MasterMissionHeader", {{"flag", std::int64_t{0}}});
    add("MasterMission", master(0, -1, kFlagSetCode, kDemoBoxFlag, 0, kDemoBoxItem.id, kDemoFirstRewardCount,
                                "Open the chest", "Open the treasure chest by the path."));
    // Names mission 0 as its prerequisite; the other two pass -1, which is no mission's id here.
    add("MasterMission", master(1, 0, kItemCountCode, kDemoBoxItem.id, 2, kDemoBoxItem.id, kDemoSecondRewardCount,
                                "Two tonics", "Carry two tonics."));
    add("MasterMission", master(2, -1, kCounterZeroCode, 1, 0, kDemoBoxItem.id, kDemoThirdRewardCount,
                                "Read the sign", "Read the sign by the path."));
    // Ties the code used by mission 2 to a work number; both rows must use the same code.
    add("MissionCondGw", {{"code", kCounterZeroCode}, {"work", std::int64_t{kDemoMissionCounterWork}}});
    return table;
}

// Returns script text with the flag's number written in decimal; each command stands on its own
// line under the label LP_sign.
std::string missionSignSource() {
    return "LP_sign:\n  set_flag " + std::to_string(kDemoSignFlag) +
           "\n  infinity 46 0\n  infinity 47 1\n  return\n";
}

}  // namespace DemoTool
