// The camera command run from assembled scripts on a real camera manager:
// every row's operands, the wait for a transition, the cut timer, the
// field of view's default, the saved parameter sets and their refused
// numbers, and a recorded key animation played back.
#include <cmath>
#include <cstring>
#include <memory>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptFixture;

// A field with a real camera manager and one map object, "gate", at x = 10 and turned by a quarter
// turn. The field owns the manager and hands out a plain pointer that is valid for as long as the
// field lives.
class CameraField : public FakeFieldMap {
public:
    KX3CameraMngr* getCameraManager() override { return m_manager.get(); }
    bool getMapObjectPlacement(const char* name, float at[3], float* yaw) override {
        if (std::strcmp(name, "gate") != 0) {
            // The outputs stay untouched for an unknown name, so a caller must check the result
            // before it uses them.
            return false;
        }
        at[0] = 10.0f;
        at[1] = 0.0f;
        at[2] = 0.0f;
        *yaw = 1.5707964f;
        return true;
    }
    // The values differ from the camera's own defaults of 0.4 and 1000, so a test can tell which
    // of the two was taken.
    float getMapClip(bool far) override { return far ? 300.0f : 0.25f; }
    std::unique_ptr<KX3CameraMngr> m_manager = std::make_unique<KX3CameraMngr>();
};

class CameraCommandTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        setFieldMap(&m_world);
        camera().initialize();
    }
    // Loads the lines as a script and starts it. The script runs within start() until it waits or
    // ends, so results can be read right after this call. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script camera\n.function Main\nMain:\n" + lines + "\n  end\n"));
        // Must come before start(), which may already run the line that sets the variable to 1.
        m_script.setVar(63, 0);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    KX3CameraMngr& camera() { return *m_world.m_manager; }
    // Moves only the camera, in steps of a 60th of a second. A waiting script does not notice
    // until m_thread.update() is called, so the tests do both, in this order.
    void advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            camera().advanceAnimations(1.0f / 60.0f);
        }
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    CameraField m_world;
};

TEST_F(CameraCommandTest, EveryRowConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "camera 0", "camera 1", "camera 2 1 1.0 2.0 3.0 500", "camera 3 2 7 \"head\" 0.0 1.5 0.0 300",
        "camera 4 3 10.0 90.0 0.0 0 1", "camera 5 0 8.0 200", "camera 6 0 400 1", "camera 7 0",
        "camera 8 1 300", "camera 9 0.1 0.2 0.5", "camera 10 0.1 0.2 0.3 100 500 100 1 33 1",
        "camera 11 0 45.0 0", "camera 12 0 0.0 1.0 0.0 0", "camera 13 0 0xFE07 \"\" 0.0 0.0 1.0 0",
        "camera 14 0 0.0 0.5 0.0 100", "camera 15 7 0.0 1.0 0.0", "camera 16", "camera 17 0 0.0 30.0 0.0 0 0",
        "camera 18 4", "camera 19 7 \"ab\" 0 5.0 10.0 0.0 0 1", "camera 20 1 7 \"\" 1.0 0.0 0.0 0",
        "camera 21 0 45.0 500 1", "camera 22 0 1.5 0", "camera 23 4", "camera 24 0 \"gate\" 0.0 1.0 0.0 0",
        "camera 25 0 \"none\" 0.0 1.0 0.0 0", "camera 26 \"gate\" 0 0.0 10.0 0.0 0 1", "camera 27 -2.0 -1.0",
        "camera 28 0", "camera 29 1", "camera 30", "camera 31 0 5.0 100 0", "camera 32", "camera 33 7 \"\"",
        "camera 35", "camera 40 10.0 20.0 0.0", "camera 41 0.0 1.0 0.0", "camera 42 12.0", "camera 43 40.0",
        "camera 44 8", "camera 45 8", "camera 46 1", "camera 47 0", "camera 48", "camera 200",
    };
    for (int pass = 0; pass < 3; ++pass) {
        // A field without character 7, the same with it, no field.
        setFieldMap(pass < 2 ? static_cast<ScriptFieldMap*>(&m_world) : nullptr);
        // Character 7 is added once and stays in the world, so the pass without it has to come
        // first.
        if (pass == 1) {
            m_world.addCharacter(7);
        }
        for (const std::string& command : commands) {
            // The variable is set behind the command, so it is reached only if the command read
            // exactly its operands.
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            // One second outlasts the longest transition in the list, 500 milliseconds, so a
            // command that waits is free to go on at the update.
            advance(1.0f);
            m_thread.update(1.0f / 60.0f);
            expectSentinelRan(m_script, m_thread, command);
        }
    }
    // The last pass left no field set, and the checks below need one again.
    setFieldMap(&m_world);
    const ScriptTool::Bytes first =
        assembled(".function Main\nMain:\n  camera 10 0.1 0.2 0.3 100 500 100 1 33 1\n  camera 19 7 \"ab\" 0 5.0 10.0 0.0 0 1\n"
                  "  camera 21 0 45.0 -500 1\n  camera 99\n  end\n");
    // The bytes are compared, not the text, so the listing may be laid out differently as long as
    // it assembles to the same image.
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    for (const char* cut : {"camera 3 2 7 \"head\" 0.0 1.5 0.0 300", "camera 10 0.1 0.2 0.3 100 500 100 1 33 1"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
    }
}

TEST_F(CameraCommandTest, TheWaitHoldsUntilTheTransitionEnds) {
    // The move takes 500 milliseconds and the wait names mask 0x2, the same bit that isBusy()
    // reports below.
    run("  camera 2 0 4.0 0.0 0.0 500\n  camera 7 0x2\n  set_int_var 63 [ 1 ]");
    EXPECT_TRUE(camera().isBusy(0x2));
    EXPECT_EQ(m_script.getVar(63), 0);
    // Half of the move's time has passed, so an update must still find the thread waiting.
    advance(0.25f);
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 0);
    // Another mask, or the player skipping, does not wait.
    run("  camera 2 0 -4.0 0.0 0.0 500\n  camera 7 0x10\n  camera 7 0\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    run("  camera 2 0 4.0 0.0 0.0 500\n  camera 7 0x2\n  set_int_var 63 [ 1 ]");
    // The camera is not advanced here: the move is still under way, and only the skip lets the
    // thread through.
    m_events.m_busy = true;
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 1);
    // Left on, the flag would end the next wait at once and the last check would prove nothing.
    m_events.m_busy = false;
    run("  camera 2 0 8.0 0.0 0.0 500\n  camera 7 0x2\n  set_int_var 63 [ 1 ]");
    // 0.6 seconds is past the 0.5 of the move, so the target has arrived at 8 and the wait is
    // over.
    advance(0.6f);
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_NEAR(camera().getLiveTarget().getX(), 8.0f, 1e-4f);
}

TEST_F(CameraCommandTest, AMoveOfNoTimeIsACut) {
    m_app.m_cameraCutTimer = 0.0f;
    // A move that takes time leaves the timer alone. Only the same move with a time of 0 sets it.
    run("  camera 2 0 1.0 2.0 3.0 100");
    EXPECT_EQ(m_app.m_cameraCutTimer, 0.0f);
    run("  camera 2 0 1.0 2.0 3.0 0");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &m_app.m_cameraCutTimer, sizeof bits);
    // One step above the float nearest to 0.05, which is 0x3D4CCCCD. The bits are compared because
    // a comparison with a tolerance would accept both.
    EXPECT_EQ(bits, 0x3D4CCCCEu);
}

TEST_F(CameraCommandTest, FieldOfViewClipsAndObjectTargets) {
    run("  camera 11 0 45.0 0");
    advance(0.1f);
    // The script gives degrees and the camera keeps radians: 45 degrees is 0.7853982.
    EXPECT_NEAR(camera().getParam().fov, 0.7853982f, 1e-5f);
    // 9999 is not taken as an angle but selects the default, the field of view of the follow set.
    run("  camera 11 0 9999.0 0");
    advance(0.1f);
    EXPECT_NEAR(camera().getParam().fov, camera().getFollowParam().fov, 1e-6f);
    // The gate faces +x: its turned offset (0, 0, 2) points along x.
    run("  camera 25 0 \"gate\" 0.0 0.0 2.0 0");
    advance(0.1f);
    // The quarter turn takes the offset (0, 0, 2) to (2, 0, 0), and the gate's own x of 10 makes
    // 12.
    EXPECT_NEAR(camera().getLiveTarget().getX(), 12.0f, 1e-4f);
    EXPECT_NEAR(camera().getLiveTarget().getZ(), 0.0f, 1e-4f);
    run("  camera 24 0 \"missing\" 0.0 1.0 2.0 0");
    advance(0.1f);
    // With no such object the offset is used as it stands, neither moved nor turned, so z is 2.
    EXPECT_NEAR(camera().getLiveTarget().getZ(), 2.0f, 1e-4f);

    // Clip distances: -2 is the map's own (0.25 and 300 here), -1 the
    // camera's default (0.4 and 1000), any other value itself.
    struct Clip {
        const char* operands;
        float nearPlane;
        float farPlane;
    };
    // The first two cases mix the special values, which shows that the near and the far distance
    // are looked up separately.
    for (const Clip c : {Clip{"-2.0 -1.0", 0.25f, 1000.0f}, Clip{"-1.0 -2.0", 0.4f, 300.0f}, Clip{"0.5 80.0", 0.5f, 80.0f}}) {
        run("  camera 27 " + std::string(c.operands));
        EXPECT_FLOAT_EQ(camera().m_nearPlane, c.nearPlane) << c.operands;
        EXPECT_FLOAT_EQ(camera().m_farPlane, c.farPlane) << c.operands;
    }
}

TEST_F(CameraCommandTest, SavedSetsAndTheNumbersBeyondThem) {
    // Command 47 compares the live set with a saved one: 0 when they agree, 1 when they differ. It
    // gives 0 straight after the save, 1 after the change by command 5, and 0 again once command
    // 29 has restored the set.
    run("  camera 28 0\n  camera 47 0");
    EXPECT_EQ(m_script.m_intResult, 0);
    run("  camera 5 0 25.0 0");
    advance(0.1f);
    run("  camera 47 0");
    EXPECT_EQ(m_script.m_intResult, 1);
    run("  camera 29 0\n  camera 47 0");
    EXPECT_EQ(m_script.m_intResult, 0);
    // Sets 2 and 3 are the live and follow sets: nothing saved or restored.
    const float followFov = camera().getFollowParam().fov;
    // Changed directly in the live set, so that a save into set 3 would show in the follow set's
    // field of view.
    camera().getParam().fov = 1.2f;
    run("  camera 28 3\n  camera 29 2\n  camera 47 2");
    // For a number beyond the saved sets the answer is 1, the same as for a set that differs.
    EXPECT_EQ(m_script.m_intResult, 1);
    EXPECT_EQ(camera().getFollowParam().fov, followFov);
    EXPECT_EQ(camera().getParam().fov, 1.2f);
}

TEST_F(CameraCommandTest, TheEyeHeightTakesTheLiveSetsHeightWithItsFloor) {
    struct Case {
        float height;
        int floor;
        float expected;
    };
    // The operand turns on a lower limit of 0.4: a height of 0.1 becomes 0.4 with it and stays 0.1
    // without, while 1.3 is above the limit and passes either way.
    for (const Case c : {Case{1.3f, 0, 1.3f}, Case{1.3f, 1, 1.3f}, Case{0.1f, 0, 0.1f}, Case{0.1f, 1, 0.4f}}) {
        camera().getParam().offset[1] = c.height;
        run("  camera 46 " + std::to_string(c.floor));
        EXPECT_FLOAT_EQ(camera().getEyeHeight(), c.expected) << c.height << " floor " << c.floor;
    }
}

TEST_F(CameraCommandTest, ARecordedKeyAnimationPlays) {
    // After command 32 the two moves are recorded as keys instead of being carried out: x = 0 at
    // once, then x = 6 over 1000 milliseconds.
    run("  camera 32\n  camera 2 0 0.0 0.0 0.0 0\n  camera 2 0 6.0 0.0 0.0 1000");
    EXPECT_TRUE(camera().isKeyRecording());
    EXPECT_NEAR(camera().getLiveTarget().getX(), 0.0f, 1e-4f) << "recording does not move the camera";
    // Command 33 both ends the recording and starts the playback.
    run("  camera 33 65535 \"\"");
    EXPECT_FALSE(camera().isKeyRecording());
    EXPECT_NE(camera().getKeyPlayMask(), 0u);
    // 30 steps of a 60th are half of the second that the move takes.
    for (int n = 0; n < 30; ++n) {
        camera().playKeyAnimation(1.0f / 60.0f);
    }
    const float halfway = camera().getLiveTarget().getX();
    // The limits are wide on purpose: they prove that the target is on its way from 0 to 6 without
    // fixing the shape of the curve between the keys.
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 5.0f);
}

}  // namespace
