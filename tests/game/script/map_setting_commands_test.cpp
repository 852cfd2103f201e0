// The camera, screen and map-setting commands from assembled scripts: the
// operands each mode reads, what reaches the field and its characters, the
// screen post-effect vectors and the VR switch's wait.
#include <cmath>

#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptFixture;

// A character that writes down what the commands ask of it instead of doing it, so a test can
// compare the operands that arrived.
class SettingCharacter : public FakeCharacter {
public:
    using FakeCharacter::FakeCharacter;
    void addSubCollision(const char* name, const char* shape, const char* motion, const char* group,
                         const float size[3]) override {
        // Keeps just the first size component, cut to an int: a size of 4 1 1 ends the entry with
        // "4".
        calls.push_back(std::string("add ") + name + " " + shape + " " + motion + " " + group + " " +
                        std::to_string(static_cast<int>(size[0])));
    }
    void removeSubCollision(const char* name) override { calls.push_back(std::string("remove ") + name); }
    // Takes the target value at once, with no easing over the seconds, so isSeeThrough() answers
    // true directly after a nonzero value is set.
    void setSeeThrough(float value, float seconds, std::int32_t curve) override {
        seeThrough = value;
        seconds_ = seconds;
        curve_ = curve;
    }
    bool isSeeThrough() override { return seeThrough != 0.0f; }
    void setMapParamByte(bool on) override { byte = on; }
    std::vector<std::string> calls;
    float seeThrough = 0.0f;
    float seconds_ = 0.0f;
    std::int32_t curve_ = 0;
    bool byte = false;
};

// A field that records calls and answers from plain members. Tests set widgetBusy and
// switchPending to hold a waiting script and clear them to let it go on.
class SettingField : public FakeFieldMap {
public:
    SettingCharacter& add(std::uint16_t id) {
        auto character = std::make_unique<SettingCharacter>(id);
        // The reference is taken before the pointer is moved, since `character` is null
        // afterwards. The object itself stays where it is on the heap, so the reference holds
        // while the field owns it.
        SettingCharacter& out = *character;
        m_characters.push_back(std::move(character));
        return out;
    }
    std::int32_t applyMapParam(const MapParam& param) override {
        params.push_back(param);
        return 0;
    }
    bool createCollisionObject(const char* name, const char*, const char*, const char*, const float size[3]) override {
        // Records the third size component where the character records the first, so between them
        // the tests see both ends of the size operands.
        objects.push_back(std::string(name) + " " + std::to_string(static_cast<int>(size[2])));
        return true;
    }
    void setFastForwardMode(std::int32_t mode) override { fastForward = mode; }
    bool isModelWidgetBusy() override { return widgetBusy; }
    bool setVrMode(bool on) override {
        vr = on;
        // Counting the calls lets a test tell one switch from a command that switches again each
        // time it is resumed.
        ++vrSwitches;
        return true;
    }
    bool isVrSwitchPending() override { return switchPending; }
    bool isVrMode() override { return vr; }
    void setVrFadeLimit(float value) override { fadeLimit = value; }
    void setFirstPersonView(ScriptCharacter* character, const float degrees[6]) override {
        // Reads the id through the pointer, so the command has to find the character before it
        // calls this.
        firstPerson = character->getId();
        firstPersonYaw = degrees[0];
    }
    void clearFirstPersonView() override { firstPerson = 0; }
    void resetCameraBy(const float offset[3]) override { cameraOffset = offset[1]; }

    std::vector<MapParam> params;
    std::vector<std::string> objects;
    // Starts at -1 so that a mode of 0 or above, once passed on, can be told from no call at all.
    std::int32_t fastForward = -1;
    bool widgetBusy = false;
    bool vr = false;
    int vrSwitches = 0;
    bool switchPending = false;
    float fadeLimit = 0.0f;
    std::uint16_t firstPerson = 0;
    float firstPersonYaw = 0.0f;
    float cameraOffset = 0.0f;
};

class MapSettingCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Replaces the fixture's field with the recording one, so the commands run in these tests
        // act on m_world.
        setFieldMap(&m_world);
        m_thread.init();
    }
    // Assembles the lines into Main and runs them. The start counts as the first run, so resumes =
    // 1 gives no update and the default 5 gives at most four.
    void run(const std::string& lines, int resumes = 5) {
        m_thread.init();
        // Set after init() so that the reset of the thread cannot overwrite it.
        m_thread.m_chrId = m_chrId;
        ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        for (int resume = 1; resume < resumes && m_thread.isRunning(); ++resume) {
            m_thread.update(1.0f / 60.0f);
        }
    }

    SettingField m_world;
    ScriptScn m_script;
    ScriptScnThread m_thread;
    std::uint16_t m_chrId = 0xFFFF;
};

// Each command is followed by a sentinel that sets variable 63. If the command reads too few or
// too many operands, the thread goes on at the wrong byte and the sentinel does not run as
// written.
TEST_F(MapSettingCommandsTest, EveryCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "set_map_param 1 -1.0", "set_map_param 2 3.0", "set_map_param 3 5 1", "set_map_param 4", "set_map_param 5",
        "set_map_param 6 2.0", "set_map_param 7 2.0", "set_map_param 1000 90.0 1", "set_map_param 1001 0.5 0",
        "set_map_param 2000 1 2.5 1", "set_map_param 2001", "set_map_param 3000 1.0 2.0 -1.0 500",
        "set_map_param 4000 5 0.5 250 2", "set_map_param 4001 \"tree*\" 0.5 250 2", "set_map_param 4002 5",
        "set_map_param 5000 1.0", "set_map_param 5001 1.0", "set_map_param 5002 0.5", "set_map_param 6000 0x10",
        "set_map_param 6001 0x10", "set_map_param 7000 1", "set_map_param 7001 1", "set_map_param 8000 \"grass\" 0",
        "set_map_param 9000 -1.0", "set_map_param 10000 1 2 3 -1 0 0 0.5 -1", "set_map_param 12345",
        "vr_camera 0 1", "vr_camera 2", "vr_camera 3 0.5", "vr_camera 4 5 10 20 1 2 3 4", "vr_camera 5",
        "vr_camera 6 0 1 0", "vr_camera 9", "screen_effect_b 1 2 3 4 500 1", "screen_effect_a 90 2 3 0 0",
        "wait_model_widget", "map_object_collision 30 \"wall\" \"BOX\" \"STATIC\" \"WALL\" 1 2 3",
        "map_object_collision 0 5 \"hand\" \"SPHERE\" \"KINEMATIC\" \"CHARACTER\" 1 1 1",
        "map_object_collision 1 5 \"hand\" \"\" \"\" \"\" 0 0 0",
        "map_object_collision 7 5 \"x\" \"y\" \"z\" \"w\" 0 0 0", "set_highspeed_lock 0 2", "set_highspeed_lock 1",
    };
    // The first pass has no character 5, so commands that name it must still read past their
    // operands; the second pass has one and lets them act.
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_world.add(5);
            m_chrId = 5;
        }
        for (const std::string& command : commands) {
            // Cleared for each command, or the 1 left by the previous one would pass for this one.
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            EXPECT_EQ(m_script.getVar(63), 1) << command;
            EXPECT_FALSE(m_thread.isRunning()) << command;
            EXPECT_FALSE(logged(1, "reads past the end")) << command;
            EXPECT_FALSE(logged(1, "is not available")) << command;
        }
    }
}

TEST_F(MapSettingCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    const std::string source = R"(.script field
.function Main
Main:
  set_map_param 4001 "tree*" 0.5 250 2
  set_map_param 10000 1 2 3 -1 0 0 0.5 -1
  set_map_param 2000 1 2.5 1
  vr_camera 4 5 10 20 1 2 3 4
  map_object_collision 30 "wall" "BOX" "STATIC" "WALL" 1 2 3
  map_object_collision 0 5 "hand" "SPHERE" "KINEMATIC" "CHARACTER" 1 1 1
  screen_effect_a 90 2 3 0 0
  end
)";
    ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    EXPECT_NE(text.find(" 4001 \"tree*\" "), std::string::npos) << text;
    // Compares bytes and not text, so an operand printed as the wrong type or with lost precision
    // shows up when the text is assembled again.
    EXPECT_EQ(assembled(text), first) << text;
}

TEST_F(MapSettingCommandsTest, MapParametersReachTheFieldAndCharacters) {
    SettingCharacter& five = m_world.add(5);
    run("  set_map_param 1 -1.0\n  set_map_param 1000 90.0 1\n  set_map_param 2000 1 2.5 0\n"
        "  set_map_param 4001 \"tree*\" 0.5 250 2\n  set_map_param 6000 0x30");
    // One entry per command in script order, so index 3 below is the 4001 command with its name
    // pattern.
    ASSERT_EQ(m_world.params.size(), 5u);
    EXPECT_EQ(m_world.params[0].mode, 1);
    EXPECT_EQ(m_world.params[0].values[0], -1.0f);
    EXPECT_EQ(m_world.params[1].bytes[0], 1);
    // `2000 1 2.5 0` is split by type: 2.5 goes to values[0], and the trailing 0 goes to bytes[1].
    EXPECT_EQ(m_world.params[2].values[0], 2.5f);
    EXPECT_EQ(m_world.params[2].bytes[1], 0) << "the save byte";
    EXPECT_STREQ(m_world.params[3].name, "tree*");
    EXPECT_EQ(m_world.params[3].time, 250);
    EXPECT_EQ(m_world.params[4].bits, 0x30u);

    run("  set_map_param 4000 5 0.5 250 2\n  set_map_param 4002 5\n  set_map_param 3 5 1");
    // The script gives 250 ms and the character receives 0.25 s, whereas the field's own parameter
    // above keeps the time as 250.
    EXPECT_FLOAT_EQ(five.seconds_, 0.25f);
    EXPECT_EQ(five.curve_, 2);
    // Command 4002 answers from the see-through value 0.5 that command 4000 set just before it, so
    // the two must run in this order.
    EXPECT_EQ(m_script.m_intResult, 1) << "a stealthed character";
    EXPECT_TRUE(five.byte);
    run("  set_map_param 4002 42");
    EXPECT_EQ(m_script.m_intResult, 0) << "no character";

    run("  map_object_collision 30 \"wall\" \"BOX\" \"STATIC\" \"WALL\" 1 2 3\n"
        "  map_object_collision 0 5 \"hand\" \"SPHERE\" \"KINEMATIC\" \"CHARACTER\" 4 1 1\n"
        "  map_object_collision 1 5 \"hand\" \"\" \"\" \"\" 0 0 0");
    EXPECT_EQ(m_world.objects, (std::vector<std::string>{"wall 3"}));
    EXPECT_EQ(five.calls, (std::vector<std::string>{"add hand SPHERE KINEMATIC CHARACTER 4", "remove hand"}));

    run("  set_highspeed_lock 0 2\n  set_highspeed_lock 1");
    // Still 2 after `set_highspeed_lock 1`, so that second form leaves the mode set by the first
    // in place.
    EXPECT_EQ(m_world.fastForward, 2);
}

TEST_F(MapSettingCommandsTest, ScreenEffectVectorsEaseToTheirTargets) {
    run("  screen_effect_b 1 2 3 4 500 1\n  screen_effect_a 90 2 3 0 7");
    TimedVector& b = m_app.getScreenEffect(1);
    // 500 ms at 60 steps a second is 0.5 * 60 = 30 steps, so progress grows by 1/30 = 0.0333 a
    // step.
    EXPECT_NEAR(b.step, 0.0333333f, 1e-6) << "500 ms are 30 steps of 1/60 s";
    EXPECT_EQ(b.progress, 0.0f);
    EXPECT_EQ(b.curve, 1);
    TimedVector& a = m_app.getScreenEffect(0);
    // A time of 0 puts the target in place with progress already 1. The first operand, 90 degrees,
    // is stored as pi/2.
    EXPECT_NEAR(a.current[0], 1.5707963f, 1e-6) << "at once, the angle in radians";
    EXPECT_EQ(a.current[3], 0.0f);
    EXPECT_EQ(a.progress, 1.0f);
    // Running the script does not move the vectors; the field timers do. Thirty steps of 1/30
    // bring progress to 1 and the fourth component to its target 4.
    for (int n = 0; n < 30; ++n) {
        m_app.updateFieldTimers(1.0f / 60.0f, 1.0f / 60.0f);
    }
    EXPECT_NEAR(b.current[3], 4.0f, 1e-4);
    EXPECT_EQ(b.progress, 1.0f);
}

TEST_F(MapSettingCommandsTest, TheVrSwitchYieldsAtLeastOnceAndWaitsForTheDevice) {
    // With one run there is no update after the start, so this sees the state right after the
    // command first executes.
    run("  vr_camera 0 1", 1);
    EXPECT_TRUE(m_thread.isRunning()) << "the first run always yields";
    EXPECT_TRUE(m_world.vr);
    m_world.switchPending = true;
    m_thread.update(1.0f / 60.0f);
    m_thread.update(1.0f / 60.0f);
    EXPECT_TRUE(m_thread.isRunning()) << "while the device switches";
    m_world.switchPending = false;
    m_thread.update(1.0f / 60.0f);
    EXPECT_FALSE(m_thread.isRunning());
    // The command is entered again on each resume while it waits, but the switch itself must
    // happen on the first entry alone.
    EXPECT_EQ(m_world.vrSwitches, 1) << "switched once";
    EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u);

    // vr_camera 4 names character 5, so it has to exist before the script runs.
    m_world.add(5);
    run("  vr_camera 2\n  vr_camera 3 0.5\n  vr_camera 4 5 10 20 1 2 3 4\n  vr_camera 6 0 1.5 0");
    // vr_camera 2 answers whether VR is on, which it still is from the switch at the top of this
    // test.
    EXPECT_EQ(m_script.m_intResult, 1);
    EXPECT_EQ(m_world.fadeLimit, 0.5f);
    EXPECT_EQ(m_world.firstPerson, 5);
    // The six numbers after the character id reach the field in degrees, unconverted; the first of
    // them is the yaw.
    EXPECT_EQ(m_world.firstPersonYaw, 10.0f);
    EXPECT_EQ(m_world.cameraOffset, 1.5f);
    run("  vr_camera 5");
    EXPECT_EQ(m_world.firstPerson, 0);

    m_world.widgetBusy = true;
    // Start plus two updates, all spent in the wait because the widget stays busy.
    run("  wait_model_widget", 3);
    EXPECT_TRUE(m_thread.isRunning());
    m_world.widgetBusy = false;
    m_thread.update(1.0f / 60.0f);
    EXPECT_FALSE(m_thread.isRunning());
}

}  // namespace
