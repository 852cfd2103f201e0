// The endless dungeon under test: an application whose handle owns a run
// state, the table written from a source into the scratch game root and
// read by the data set-up.
#pragma once

#include <string>

#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "tests/game/modes/infinity/infinity_table_source.h"
#include "tests/game/tables/table_fixture.h"

namespace InfinityTest {

class InfinityFixture : public TableTest::TableFixture {
protected:
    Infinity& infinity() { return *m_app.getInfinity(); }
    InfinityRun& run() { return *infinity().getRun(); }
    MazeMaker& maker() { return run().maker; }
    // The table from the source, read as the data set-up reads it.
    void loadTable(const std::string& source = kInfinityTableSource) {
        writeSource("t_infinity", source);
        infinity().init(&m_app, nullptr);
    }
    // On a map with the mode on or off.
    void enter(const char* map, bool modeOn) {
        m_app.setCurrentMapName(map);
        modeOn ? m_app.setFlag(Infinity::kModeFlag) : m_app.resetFlag(Infinity::kModeFlag);
    }
};

}  // namespace InfinityTest
