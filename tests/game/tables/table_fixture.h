// Tables for the table tests: a scratch game root of the running test alone
// holding "data/text/dat/*.tbl" written by tools/tbl, the application the
// tables ask for the language and flags, and a sink that keeps every log line.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/tables/item_table.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/test_folder.h"
#include "tools/tbl/tbl_writer.h"

namespace TableTest {

inline std::string dataPath(const std::string& name) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/data/" + name;
}

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("tables");
        m_root = m_scratch->path();
    }
    void TearDown() override {
        if (m_itemRows != nullptr) {
            m_app.getTables().item = nullptr;
            m_itemRows.reset();
        }
        m_scratch.reset();
    }

    // Writes bytes as data/<folder>/dat/<name>.tbl.
    void writeFile(const std::string& name, const TblTool::Bytes& bytes, const std::string& folder = "text") {
        const std::filesystem::path path = m_root / "data" / folder / "dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), bytes));
    }
    void writeTable(const std::string& name, const TblTool::Table& table, const std::string& folder = "text") {
        writeFile(name, TblTool::writeTable(table), folder);
    }
    // A table from rows named by schema field.
    void writeRows(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        writeTable(name, table);
    }
    void writeSource(const std::string& name, const std::string& source) {
        TblTool::Table table;
        std::string error;
        ASSERT_TRUE(TblTool::parseSource(source, table, &error)) << error;
        writeTable(name, table);
    }

    // Plain items of the ids, 99 to a stack, as the application's item
    // table: the inventory holds only items that have a row.
    void useItemRows(std::initializer_list<std::int64_t> ids) {
        std::vector<TblTool::Row> rows;
        for (const std::int64_t id : ids) {
            rows.push_back(TblTool::schemaRow("item", {{"id", id}, {"ownerId", std::int64_t{0xFFFF}},
                                                       {"stackMax", std::int64_t{99}}}));
        }
        writeRows("t_item", rows);
        m_itemRows = std::make_unique<ItemTable>();
        m_app.getTables().item = m_itemRows.get();
    }

    // Whether some line of the level holds text.
    bool logged(std::uint32_t level, const std::string& text) { return m_log.contains(level, text); }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    std::filesystem::path m_root;
    ZizuzTest::RecordingSink m_log;
    KX3App m_app;
    std::unique_ptr<ItemTable> m_itemRows;
};

inline TblTool::Row row(const std::string& kind, const TblTool::NamedValues& values) {
    return TblTool::schemaRow(kind, values);
}

}  // namespace TableTest
