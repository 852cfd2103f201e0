// A real field in the endless dungeon's mode: the model-kit field of
// FieldChrCommands with the dungeon's table written from a test's source and
// the mode started on it. Tests reach the run, its maze maker and the mode.
#pragma once

#include <string>

#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace FieldTest {

class DungeonField : public FieldChrCommands {
protected:
    // The rows of "data/text/dat/t_infinity.tbl" in the table tool's source form.
    virtual std::string dungeonTable() const = 0;

    void writeFiles() override {
        FieldChrCommands::writeFiles();
        TblTool::Table table;
        std::string error;
        ASSERT_TRUE(TblTool::parseSource(dungeonTable(), table, &error)) << error;
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        writeText("data/text/dat/t_infinity.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_app.getInfinity()->init(&m_app, m_field);
        m_app.setFlag(Infinity::kModeFlag);
    }

    Infinity& infinity() { return *m_app.getInfinity(); }
    InfinityRun& run() { return *infinity().getRun(); }
    MazeMaker& maker() { return run().maker; }
};

}  // namespace FieldTest
