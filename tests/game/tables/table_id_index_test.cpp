/*
 * Checks that id lookups in TextTable and StatusTable give the record a plain walk in file order
 * would give. Each test writes its .tbl files through the fixture before it builds the table that
 * reads them. One test compares every 16-bit id with the scan, one edits the records behind the
 * table's back, and one mixes two status files.
 */
#include "game/tables/table_id_index.h"

#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;

// The lookup as it was before the index: the first used record of the id.
const TextTableData* scanned(const TextTable& table, std::int32_t id) {
    // Narrowing keeps the low 16 bits, the width of the ids in the records.
    const auto key = static_cast<std::int16_t>(id);
    for (const TextTableData& record : table.m_records) {
        if (record.m_used && record.m_id == key) {
            return &record;
        }
    }
    return nullptr;
}

// Ids over the whole 16-bit range with repeats, clustered runs and rows of
// another kind between them, so that probes collide and wrap.
TEST_F(TableFixture, IndexedLookupsAnswerAsTheScanForEveryId) {
    std::vector<TblTool::Row> rows;
    for (int n = 0; n < 3000; ++n) {
        // Every seventh row lands in the run -499 to 0, for example n = 7 gives -7. The others are
        // spread by the multiplier: n = 1 gives 31153 - 32768 = -1615. The arithmetic is unsigned,
        // and storing it in an int brings the negative ids back.
        const int id = n % 7 == 0 ? -(n % 500) : (n * 2654435761u) % 65536 - 32768;
        rows.push_back(row("TextTableData", {{"id", std::int64_t{id}}, {"text", std::to_string(n)}}));
        if (n % 97 == 0) {
            rows.push_back(row("NameVis", {{"name", std::string("other kind")}}));
        }
    }
    writeRows("t_text", rows);
    TextTable table;
    // Rows of the other kind take a record too, so the counts must agree. An empty table would
    // otherwise pass the loop below, with null on both sides.
    ASSERT_EQ(table.m_records.count(), rows.size());
    // The counter is wider than 16 bits so that it can reach 32768 and end the loop.
    for (std::int32_t id = -32768; id < 32768; ++id) {
        const TextTableData* expected = scanned(table, id);
        const char* found = table.find(id);
        // This compares pointers, not text: for a repeated id the lookup must return the text of
        // the very record the scan stops at.
        ASSERT_EQ(found, expected != nullptr ? expected->m_text.text() : nullptr) << id;
    }
}

TEST_F(TableFixture, ARecordChangedAfterLoadIsLookedUpByTheScan) {
    writeRows("t_text", {row("TextTableData", {{"id", std::int64_t{5}}, {"text", std::string("first")}}),
                         row("TextTableData", {{"id", std::int64_t{6}}, {"text", std::string("other")}}),
                         row("TextTableData", {{"id", std::int64_t{5}}, {"text", std::string("second")}})});
    TextTable table;
    EXPECT_STREQ(table.find(5), "first");
    // With record 0 out of use, id 5 has to fall through to record 2. Once that one is renumbered
    // to 9, no record of id 5 is left and the answer is null.
    table.m_records[0].m_used = false;
    EXPECT_STREQ(table.find(5), "second");
    table.m_records[2].m_id = 9;
    EXPECT_EQ(table.find(5), nullptr);
    // Records added after load are found too.
    TextTableData added;
    added.m_id = 12;
    added.m_used = true;
    ASSERT_EQ(added.m_text.assign("added"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(table.m_records.pushBack(added), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(table.find(12), "added");
}

TEST_F(TableFixture, StatusLookupsPassOverEnemyRecordsOfTheSameId) {
    auto player = [](int id, const char* name) {
        return row("status_p", {{"chrId", std::int64_t{id}}, {"name", std::string(name)}});
    };
    writeRows("t_status", {player(3, "First"), player(3, "Second"), player(4, "Four")});
    // The row flagged "M" comes first and shares id 12 with the plain one, so taking the first
    // record of the id would give "Enemy" instead of "Later".
    writeRows("t_mons", {row("status", {{"name", std::string("Enemy")}, {"flags", std::string("M")},
                                        {"chrId", std::int64_t{12}}}),
                         row("status", {{"name", std::string("Later")}, {"chrId", std::int64_t{12}}})});
    StatusTable table;
    ASSERT_NE(table.find(3), nullptr);
    EXPECT_STREQ(table.find(3)->name.c_str(), "First");
    EXPECT_STREQ(table.find(4)->name.c_str(), "Four");
    // The second file's records join the index once it is read.
    ASSERT_NE(table.find(12), nullptr);
    EXPECT_STREQ(table.find(12)->name.c_str(), "Later");
    EXPECT_EQ(table.find(13), nullptr);
}

}  // namespace
