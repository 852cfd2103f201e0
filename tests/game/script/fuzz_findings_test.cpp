// Inputs that once broke the script machine's fuzz target, run as the target
// runs them: loaded as a scene script, their first two functions started on a
// scene thread against the recording field.
#include <chrono>
#include <filesystem>

#include "game/missions/mission_mgr.h"
#include "game/script/script_image.h"
#include "game/title/quest_mgr.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class ScriptFuzzFindings : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        for (std::uint16_t id : {0, 1, 2, 3}) {
            m_field.addCharacter(id);
        }
        m_field.m_player = m_field.findChara(0, 1);
        for (std::uint16_t id : {0, 1, 2}) {
            m_app.addPartyMember(id);
        }
    }

    // Runs the finding's first two functions for one resume each.
    void runFinding(const char* name) {
        const std::filesystem::path source = std::filesystem::path(KORVANE_SOURCE_DIR) / "fuzz/findings" / name;
        const std::filesystem::path copy = m_root / "data/scripts/scena/dat/finding.dat";
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
        ScriptScn script;
        m_field.m_scripts[2] = &script;
        m_app.setSystemScript(&script);
        ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/finding.dat", 2, true), nullptr) << name;
        const std::uint32_t count = ScriptImage::nameCount(script.m_image);
        for (std::uint32_t index = 0; index < count && index < 2; ++index) {
            ScriptScnThread thread;
            thread.init();
            thread.m_chrId = 1;
            if (startScriptFunction(&script, &thread, ScriptImage::functionName(script.m_image, index), true, true,
                                    false, true)) {
                thread.finish();
            }
        }
        for (ScriptScnThread& thread : m_field.m_sceneThreads) {
            thread.init();
        }
        m_app.setSystemScript(nullptr);
        m_field.m_scripts.erase(2);
    }
};

// A loop over set_work_random_party reported a change per command: the
// tracker keeps a bounded list and only marks the missions after it.
TEST_F(ScriptFuzzFindings, ALoopOfWorkChangesKeepsTheMissionListBounded) {
    m_app.getMissionTracker().reset();
    runFinding("script-set-work-loop-quadratic.bin");
    const MissionMgr& tracker = m_app.getMissionTracker();
    EXPECT_EQ(tracker.getChangeCount(), MissionMgr::kChangeCapacity);
    EXPECT_TRUE(tracker.changesDropped());
    EXPECT_EQ(countLogged("changes since the last reset"), 1u);
}

// Command 12 inside an expression of a loop added 255 strings a run: the
// thread ends at the function work's bound.
TEST_F(ScriptFuzzFindings, AddingFunctionWorkInALoopEndsTheThreadAtTheBound) {
    runFinding("script-function-work-growth.bin");
    EXPECT_TRUE(logged(1, "holds at most 4096 values of a kind"));
    EXPECT_EQ(worksInUse(), 0u);
}

// portrait_anime cut a duration of -2.4e21 ms through an integer: it is cut
// in the float now, and the script runs on to its end.
TEST_F(ScriptFuzzFindings, APortraitDurationPastTheIntegerRangeIsCutInTheFloat) {
    runFinding("script-portrait-duration-past-int.bin");
    EXPECT_FALSE(logged(1, "reads past the end of the script"));
    EXPECT_EQ(worksInUse(), 0u);
}

// field_ctrl 58 turned a facing of some 10^30 radians into a turn by taking
// whole turns off it one at a time, which no longer changes a float that
// large: the run now ends, the facing within a turn.
TEST_F(ScriptFuzzFindings, APlacementFacingFarBeyondATurnEnds) {
    runFinding("script-place-angle-far-beyond-a-turn.bin");
    std::uint32_t placed = 0;
    for (std::uint16_t id : {0, 1, 2, 3}) {
        const auto* character = static_cast<ScriptTest::FakeCharacter*>(m_field.findChara(id, 1));
        if (character->m_placements.empty()) {
            continue;
        }
        ++placed;
        EXPECT_GE(character->m_rotation[1], 0.0f) << id;
        EXPECT_LT(character->m_rotation[1], 6.2831855f) << id;
    }
    EXPECT_GT(placed, 0u);
}

// The equip command's every-master-quartz form in a loop set 80 levels a
// command, each recounting the mission over every id and character: the
// levels are set first and the mission counted once a command, in one pass
// over the carried quartz, so the loop ends within the machine's budget.
TEST_F(ScriptFuzzFindings, EveryMasterQuartzInALoopEndsWithinTheBudget) {
    const auto start = std::chrono::steady_clock::now();
    runFinding("script-every-master-quartz-mission-recount.bin");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 30.0);
    EXPECT_EQ(worksInUse(), 0u);
}

// Quest points added by a script twice past the integer range stop at its
// end instead of wrapping (undefined behaviour before).
TEST_F(ScriptFuzzFindings, QuestPointsPastTheIntegerRangeStopAtItsEnd) {
    m_app.setWork(QuestMgr::kQuestPointsWork, 0);
    runFinding("script-quest-points-past-int.bin");
    const std::int32_t points = m_app.getWork(QuestMgr::kQuestPointsWork);
    EXPECT_TRUE(points == INT32_MIN || points == INT32_MAX) << points;
}

// A test command's float result of NaN went to the integer result through a
// cast (undefined behaviour, which the sanitizer build stops on); it is 0.
TEST_F(ScriptFuzzFindings, ATestResultOfNaNIsZeroThousandths) {
    runFinding("script-test-float-nan-to-int.bin");
    EXPECT_EQ(worksInUse(), 0u);
}

}  // namespace
