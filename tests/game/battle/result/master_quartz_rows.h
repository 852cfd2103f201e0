// A master quartz for the level-up screen's tests, written by tools/tbl:
// quartz 3575 over 15 levels with bonus k at level L of 10 L + k, arts taught
// at levels 2 and 5 and two at 15, effect 0 from level 1 (10, from level 5
// 15), effect 1 from level 4 and effect 2 from level 10; its item row and
// the arts' magic rows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "tools/tbl/tbl_writer.h"

namespace ResultTest {

// Builds the data of one master quartz in two ways: rows to be written into table files, and
// values put straight into tables that are already loaded. The quartz id ties the parts together,
// since the quartz rows, the item row and the record looked up for the bonuses must agree on it.
// The art ids in the level rows must likewise match the magic rows added by addQuartzArts. The
// bonuses can only be set once a table holding these rows has been loaded.
constexpr std::uint16_t kQuartz = 3575;

// Returns rows of several schemas in one list, meant for a single table file.
inline std::vector<TblTool::Row> masterQuartzRows() {
    using N = std::int64_t;
    using S = std::string;
    std::vector<TblTool::Row> rows;
    for (N level = 1; level <= 15; ++level) {
        rows.push_back(TblTool::schemaRow("MasterQuartzChrLv", {{"key", level}, {"value", 10 * level}}));
    }
    rows.push_back(TblTool::schemaRow("MasterQuartzStatus", {{"statusKind", N{0}}, {"level", N{1}}}));
    rows.push_back(TblTool::schemaRow("MasterQuartzBase", {{"id", N{kQuartz}}, {"baseA", N{7}}}));
    rows.push_back(TblTool::schemaRow(
        "MasterQuartzBase2", {{"id", N{kQuartz}}, {"ability0", N{600}}, {"ability1", N{601}}, {"ability2", N{602}}}));
    rows.push_back(TblTool::schemaRow("MasterQuartzAbilityMemo",
                                      {{"abilityId", N{1000}}, {"text0", S("* ")}, {"text1", S("* ")}, {"text2", S("* ")}}));
    // The memo texts are printf formats with one number each, and the doubled percent sign prints
    // as one. With effect 0's value at level 5 this reads "ATK +15%".
    rows.push_back(TblTool::schemaRow("MasterQuartzAbilityMemo", {{"abilityId", N{600}}, {"text0", S("ATK +%.0f%%")}}));
    rows.push_back(TblTool::schemaRow("MasterQuartzAbilityMemo", {{"abilityId", N{601}}, {"text0", S("Guard %.0f")}}));
    rows.push_back(TblTool::schemaRow("MasterQuartzAbilityMemo", {{"abilityId", N{602}}, {"text0", S("Heal %.0f")}}));
    for (N level = 1; level <= 15; ++level) {
        // A value of -1 stands for an effect the quartz does not have yet: effect 1 is -1 at level
        // 3 and 3 at level 4.
        TblTool::NamedValues values = {{"id", N{kQuartz}},
                                       {"level", level},
                                       {"effect0Value0", level < 5 ? 10.0 : 15.0},
                                       {"effect1Value0", level >= 4 ? 3.0 : -1.0},
                                       {"effect2Value0", level >= 10 ? 7.0 : -1.0},
                                       {"memo0_0", N{0}},
                                       {"memo1_0", N{0}},
                                       {"memo2_0", N{0}}};
        // Each effect uses only its first value, so the other two are marked as absent at every
        // level.
        for (const char* none :
             {"effect0Value1", "effect0Value2", "effect1Value1", "effect1Value2", "effect2Value1", "effect2Value2"}) {
            values.push_back({none, -1.0});
        }
        // 0xFFFF means no art. Level 5 gives 701 and no second art, while level 15 gives 702 here
        // and 703 in the second column.
        const N art = level == 2 ? 700 : (level == 5 ? 701 : (level == 15 ? 702 : 0xFFFF));
        values.push_back({"dataA", art});
        values.push_back({"dataB", level == 15 ? N{703} : N{0xFFFF}});
        rows.push_back(TblTool::schemaRow("MasterQuartzData", values));
    }
    return rows;
}

// The bonuses, which the table's status rows would give by kind.
inline bool setQuartzBonuses(MasterQuartzTable& table) {
    // The table only hands out const records, so the cast is needed to write the bonuses in place.
    // A null record means that the quartz was not loaded, and the caller learns of it from the
    // false result.
    auto* record = const_cast<MasterQuartzRecord*>(table.find(kQuartz));
    if (record == nullptr) {
        return false;
    }
    for (MasterQuartzLevel& level : record->levels) {
        for (std::uint16_t k = 0; k < 7; ++k) {
            // Level 5 gets 50 to 56 and level 15 gets 150 to 156, so each value tells both its
            // level and its bonus.
            level.statusValues[k] = static_cast<std::uint16_t>(10 * level.level + k);
        }
    }
    return true;
}

inline TblTool::Row quartzItemRow(const std::string& name) {
    using N = std::int64_t;
    return TblTool::schemaRow("item", {{"id", N{kQuartz}}, {"name", name}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}}});
}

// Appends the arts and returns false at the first row that does not fit, leaving the rows already
// added in place.
inline bool addQuartzArts(MagicTable& magic) {
    const std::pair<std::uint16_t, const char*> arts[] = {{700, "Fire"}, {701, "Ice"}, {702, "Wind"}, {703, "Storm"}};
    for (const auto& [id, name] : arts) {
        MagicRow row;
        row.action.id = id;
        // The row is filled in by hand instead of being loaded from a file, so it has to be marked
        // as used here.
        row.used = true;
        (void)row.action.name.assign(name);
        if (magic.magicRows.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    return true;
}

}  // namespace ResultTest
