// The event, talk, turn and character-wait commands from assembled scripts,
// on recording characters and the real event control's skip.
#include <cmath>

#include "game/script/event_control.h"
#include "game/tables/text_tables.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptFixture;

constexpr float kTalkFrame = 1.0f / 60.0f;
constexpr float kTalkPi = 3.14159265f;

// A character whose threads, clip, move and turn the test sets, and which
// records the turns and talk scripts it is given.
class EventCharacter : public FakeCharacter {
public:
    using FakeCharacter::FakeCharacter;
    void stopThread(std::int32_t index) override { stopped.push_back(index); }
    bool isThreadRunning(std::int32_t index) override { return index >= 0 && index < 4 && threads[index]; }
    bool isFunctionRunning(std::int32_t index, const char* name) override {
        return isThreadRunning(index) && function == name;
    }
    bool isOneShotDone(float time, std::uint32_t) override { return clipLeft <= time; }
    bool isMoveRunning() override { return moving; }
    void endMove() override { calls.push_back("endMove"); }
    void holdMove() override { calls.push_back("holdMove"); }
    void continueMove() override { calls.push_back("continueMove"); }
    bool isTurning(float degrees) override { return turnLeft > std::min(degrees, 179.0f) || turnTarget != 0xFFFF; }
    void setTurnTargetId(std::uint16_t id) override { turnTarget = id; }
    void getFacing(float out[2]) const override {
        out[0] = std::sin(m_rotation[1]);
        out[1] = std::cos(m_rotation[1]);
    }
    void getRotationAngles(float out[3]) const override {
        for (int n = 0; n < 3; ++n) {
            out[n] = m_rotation[n];
        }
    }
    void turn(const float rotation[3], float time, std::uint32_t flags) override {
        turns.push_back({rotation[0], rotation[1], rotation[2], time, static_cast<float>(flags)});
    }
    void keepTalkFlags() override { kept = m_flags; }
    void setTalkScript(const char* text) override { talk = text; }

    bool threads[4] = {};
    std::string function;
    float clipLeft = 0.0f;
    bool moving = false;
    float turnLeft = 0.0f;
    std::uint16_t turnTarget = 0xFFFF;
    std::vector<std::int32_t> stopped;
    std::vector<std::string> calls;
    struct Turn {
        float pitch, yaw, roll, time, flags;
    };
    std::vector<Turn> turns;
    std::uint32_t kept = 0;
    std::string talk = "-";
};

class EventField : public FakeFieldMap {
public:
    EventCharacter& add(std::uint16_t id) {
        auto character = std::make_unique<EventCharacter>(id);
        EventCharacter& out = *character;
        m_characters.push_back(std::move(character));
        return out;
    }
    EventControl* getSkipControl() override { return &m_control; }
    float getLookPointAngle() override { return m_lookAngle; }
    void getCameraVectors(float eye[3], float target[3], float view[3]) override {
        for (int n = 0; n < 3; ++n) {
            eye[n] = m_eye[n];
            target[n] = m_target[n];
            view[n] = m_view[n];
        }
    }
    bool isMapObjectClipRunning(const char* name, bool* exists) override {
        *exists = m_objectName == name;
        return *exists && m_objectRunning;
    }

    EventControl m_control;
    float m_lookAngle = 0.0f;
    float m_eye[3] = {0.0f, 0.0f, -10.0f};
    float m_target[3] = {};
    float m_view[3] = {0.0f, 0.0f, 1.0f};
    std::string m_objectName = "door01";
    bool m_objectRunning = false;
};

class EventTalkCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        setFieldMap(&m_world);
        m_thread.init();
    }
    void TearDown() override {
        m_world.m_control.endSkip();
        m_app.setNameTable(nullptr);
        ScriptFixture::TearDown();
    }
    void load(const std::string& lines) {
        ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\nMain:\n" + lines + "\n  end\n"));
    }
    // Runs the lines as Main for at most the given resumes.
    void run(const std::string& lines, int resumes = 5) {
        m_thread.init();
        m_thread.m_chrId = m_chrId;
        load(lines);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        for (int resume = 1; resume < resumes && m_thread.isRunning(); ++resume) {
            m_thread.update(kTalkFrame);
        }
    }
    // The number of resumes until the thread ends (0: still running after limit).
    int resumesUntilEnd(int limit = 20) {
        for (int resume = 1; resume <= limit; ++resume) {
            if (!m_thread.isRunning()) {
                return resume;
            }
            m_thread.update(kTalkFrame);
        }
        return 0;
    }

    EventField m_world;
    ScriptScn m_script;
    ScriptScnThread m_thread;
    std::uint16_t m_chrId = 0xFFFF;
};

TEST_F(EventTalkCommandsTest, EveryCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "event_skip 0", "event_skip 1 0 0.5", "event_skip 2", "event_skip 3 1 1 0", "event_skip 4", "event_skip 5",
        "event_skip 9", "talk_chr 0 5", "talk_chr 1 0xFFFE", "talk_chr 2", "talk_chr 3 5 7", "talk_chr 9",
        "talk_chr 10 5 \"TK_a:tk_a\"", "keep_chr_flags 5", "stop_chr_thread 5 1", "stop_chr_thread 0xFFFF 3",
        "stop_chr_thread 0xFFF8 0", "wait_chr_thread 5 0 \"\"", "wait_chr_thread 5 1 \"AniWalk\"", "wait_thread 5 1",
        "wait_thread 0xFFFF 2", "wait_chr_anime 5 0.1 0", "wait_object_anime \"door01\"", "chr_move 5 0",
        "chr_move 5 1", "chr_move 5 2", "chr_move 5 3", "chr_move 5 4 1.0 2.0 3.0 0.5 1", "chr_move 5 9",
        "wait_chr_turn 5 10.0", "wait_all_turn", "turn_chr 5 90.0 0.5 4", "turn_chr_to_chr 5 6 0.5 0 10.0",
        "turn_chr_to 5 0xFE01 0.5 10", "turn_chr_to 5 0xFE12 0.5 0 1", "turn_chr_to 5 0xFE13 0.5 0 -30.0",
        "turn_chr_to 5 0xFE16 0.5 0", "turn_chr_to 5 6 0.5 0x18", "turn_chr_to_point 5 1.0 2.0 3.0 0.5 0",
    };
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_world.add(5);
            m_world.add(6).m_position[2] = 4.0f;
            m_chrId = 5;
        }
        for (const std::string& command : commands) {
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]", 3);
            EXPECT_EQ(m_script.getVar(63), 1) << command;
            EXPECT_FALSE(m_thread.isRunning()) << command;
            EXPECT_FALSE(logged(1, "reads past the end")) << command;
            EXPECT_FALSE(logged(1, "is not available")) << command;
            m_world.m_control.endSkip();
            m_world.m_control.setSkipThread(nullptr, 0, 1, 0);
        }
    }
}

TEST_F(EventTalkCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    const std::string source = R"(.script field
.function Main
Main:
  event_skip 3 1 1 0
  event_skip 1 1 0.5
  talk_chr 10 5 "TK_a:tk_a"
  talk_chr 3 5 7
  wait_chr_thread 5 1 "AniWalk"
  chr_move 5 4 1 2 3 0.5 1
  turn_chr_to 5 0xFE12 0.5 0 1
  turn_chr_to 5 0xFE13 0.5 0 -30
  turn_chr_to 5 6 0.5 24
  turn_chr_to_point 5 1 2 3 0.5 0
  end
)";
    ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    EXPECT_NE(text.find(" 5 65043 "), std::string::npos) << text;
    EXPECT_EQ(assembled(text), first) << text;
}

TEST_F(EventTalkCommandsTest, ASkipStartsOnlyForARegisteredThreadAndEndsWithAFadeIn) {
    run("  event_skip 3 0 1 0\n  event_skip 0\n  event_skip 2");
    EXPECT_TRUE(m_world.m_control.isBusy()) << "a valid function registered itself";
    EXPECT_EQ(m_script.m_intResult, 1);

    m_app.getFadeChannels().state[0] = 0;
    run("  event_skip 1 1 0.5\n  event_skip 5");
    EXPECT_FALSE(m_world.m_control.isBusy());
    EXPECT_EQ(m_script.m_intResult, 0);
    EXPECT_EQ(m_app.getFadeChannels().state[2], 2) << "the faded skip fades channel 2, which hid it, in";
    EXPECT_FLOAT_EQ(m_app.getFadeChannels().duration[2], 0.5f);
    EXPECT_EQ(m_app.getFadeChannels().state[0], 0) << "channel 0 is left alone";

    run("  event_skip 3 0 1 0\n  event_skip 4\n  event_skip 0\n  event_skip 2");
    EXPECT_FALSE(m_world.m_control.isBusy()) << "op 4 takes the skip away";
    EXPECT_EQ(m_script.m_intResult, 0);
}

TEST_F(EventTalkCommandsTest, TheSkipsEndFinalizesTheEventOnlyWhenAsked) {
    int owner = 0;
    m_app.m_eventStarted = 1;
    m_world.m_control.markEffectSlot(&owner, 7);
    ASSERT_TRUE(m_world.m_control.isEffectSlotMarked(7));
    run("  event_skip 1 0 0.5");
    EXPECT_TRUE(m_world.m_control.isEffectSlotMarked(7)) << "finalize byte 0: the event goes on being";
    run("  event_skip 1 1 0.5");
    EXPECT_FALSE(m_world.m_control.isEffectSlotMarked(7)) << "the event's effect slots are given back";
    EXPECT_EQ(m_app.m_eventStarted, 0) << "the event has ended";
}

TEST_F(EventTalkCommandsTest, TalkFlagsAndTalkScripts) {
    TblTool::Table names;
    names.rows = {TblTool::schemaRow("NameTableData", {{"id", std::int64_t{5}}, {"presenceFlag", std::int64_t{6700}}}),
                  TblTool::schemaRow("NameTableData", {{"id", std::int64_t{6}}, {"presenceFlag", std::int64_t{6701}}})};
    writeFile("data/text/dat/t_name.tbl", TblTool::writeTable(names));
    NameTable table;
    m_app.setNameTable(&table);
    EventCharacter& five = m_world.add(5);
    m_chrId = 5;
    run("  talk_chr 1 0xFFFE\n  talk_chr 1 6");
    EXPECT_TRUE(m_app.checkFlag(6700)) << "0xFFFE is the thread's own character";
    EXPECT_TRUE(m_app.checkFlag(6701));
    run("  talk_chr 3 6 5");
    EXPECT_TRUE(m_app.checkFlag(6700)) << "first above last changes nothing";
    EXPECT_TRUE(m_app.checkFlag(6701));
    run("  talk_chr 3 5 6");
    EXPECT_FALSE(m_app.checkFlag(6700));
    EXPECT_FALSE(m_app.checkFlag(6701));
    // A range that ends at the top id ends too.
    run("  talk_chr 3 65530 65535\n  set_int_var 2 [ 9 ]");
    EXPECT_EQ(m_script.getVar(2), 9);
    m_app.setFlag(6656);
    m_app.setFlag(8703);
    m_app.setFlag(8704);
    run("  talk_chr 2");
    EXPECT_FALSE(m_app.checkFlag(6656));
    EXPECT_FALSE(m_app.checkFlag(8703));
    EXPECT_TRUE(m_app.checkFlag(8704)) << "only the first-talk flags";

    five.m_flags = 0x1234;
    run("  talk_chr 10 0xFFFE \"TK_b:tk_b\"\n  keep_chr_flags 5");
    EXPECT_EQ(five.talk, "TK_b:tk_b");
    EXPECT_EQ(five.kept, 0x1234u);
}

TEST_F(EventTalkCommandsTest, WaitsEndWhenWhatTheyWaitForEnds) {
    EventCharacter& five = m_world.add(5);
    five.threads[1] = true;
    five.function = "AniWalk";
    run("  wait_chr_thread 5 1 \"\"", 3);
    EXPECT_TRUE(m_thread.isRunning()) << "an empty name waits on the thread alone";
    five.threads[1] = false;
    EXPECT_EQ(resumesUntilEnd(), 2);

    five.threads[1] = true;
    run("  wait_chr_thread 5 1 \"AniRun\"", 3);
    EXPECT_FALSE(m_thread.isRunning()) << "another function on the thread does not hold it";

    m_world.m_sceneThreads[2].m_flags = ScriptThread::kRunning;
    run("  wait_thread 0xFFFF 2", 3);
    EXPECT_TRUE(m_thread.isRunning());
    m_world.m_sceneThreads[2].m_flags = 0;
    EXPECT_EQ(resumesUntilEnd(), 2);

    five.clipLeft = 0.5f;
    run("  wait_chr_anime 5 0.1 0", 3);
    EXPECT_TRUE(m_thread.isRunning());
    five.clipLeft = 0.1f;
    EXPECT_EQ(resumesUntilEnd(), 2);

    m_world.m_objectRunning = true;
    run("  wait_object_anime \"door01\"", 3);
    EXPECT_TRUE(m_thread.isRunning());
    m_world.m_objectRunning = false;
    EXPECT_EQ(resumesUntilEnd(), 2);
    m_world.m_objectRunning = true;
    run("  wait_object_anime \"door02\"", 3);
    EXPECT_FALSE(m_thread.isRunning()) << "no such object: no wait";

    five.turnLeft = 30.0f;
    run("  wait_chr_turn 5 10.0", 3);
    EXPECT_TRUE(m_thread.isRunning());
    five.turnLeft = 5.0f;
    EXPECT_EQ(resumesUntilEnd(), 2);
    five.m_flags = 0x20000;
    five.turnTarget = 6;
    run("  wait_all_turn", 3);
    EXPECT_TRUE(m_thread.isRunning()) << "a turn target keeps it turning";
    five.m_flags = 0x20001;
    EXPECT_EQ(resumesUntilEnd(), 2) << "an inactive character is not waited for";

    run("  wait_chr_turn 42 10.0\n  wait_chr_anime 42 0 0\n  chr_move 42 0", 3);
    EXPECT_FALSE(m_thread.isRunning()) << "a character that is not there is not waited for";
}

TEST_F(EventTalkCommandsTest, MoveControlAndTheSkipYield) {
    EventCharacter& five = m_world.add(5);
    five.moving = true;
    run("  chr_move 5 0", 3);
    EXPECT_TRUE(m_thread.isRunning());
    five.moving = false;
    EXPECT_EQ(resumesUntilEnd(), 2) << "without the skip flag it goes on at once";

    five.moving = true;
    m_thread.init();
    load("  chr_move 5 0");
    m_script.m_skip = 1;
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    five.moving = false;
    EXPECT_EQ(resumesUntilEnd(), 3) << "under the skip flag a finished move yields once more";
    EXPECT_EQ(m_script.m_handlerWords[0], 0u);

    run("  chr_move 5 1\n  chr_move 5 2\n  chr_move 5 3");
    EXPECT_EQ(five.calls, (std::vector<std::string>{"endMove", "holdMove", "continueMove"}));

    five.moving = true;
    five.m_position[0] = 0.0f;
    five.m_position[1] = 10.0f;
    run("  chr_move 5 4 3.0 0.0 0.0 1.0 0", 3);
    EXPECT_TRUE(m_thread.isRunning()) << "still 3 away";
    five.m_position[0] = 2.5f;
    EXPECT_EQ(resumesUntilEnd(), 2) << "the height counts only with useY";
    five.m_position[0] = 2.5f;
    run("  chr_move 5 4 3.0 0.0 0.0 1.0 1", 3);
    EXPECT_TRUE(m_thread.isRunning());
}

TEST_F(EventTalkCommandsTest, TurnsTowardsAnglesCharactersPointsAndTheCamera) {
    EventCharacter& five = m_world.add(5);
    EventCharacter& six = m_world.add(6);
    six.m_position[0] = 4.0f;
    six.m_position[1] = 2.0f;
    six.m_position[2] = 4.0f;
    five.m_rotation[1] = 0.5f;
    run("  turn_chr 5 90.0 0.0 0\n  turn_chr 5 90.0 0.5 4");
    ASSERT_EQ(five.turns.size(), 2u);
    EXPECT_NEAR(five.turns[0].yaw, kTalkPi / 2, 1e-5);
    EXPECT_EQ(five.turns[0].time, 0.0f);
    EXPECT_NEAR(five.turns[1].yaw, 0.5f + kTalkPi / 2, 1e-5) << "flag 0x4 adds to the current yaw";
    EXPECT_EQ(five.turns[1].flags, 4.0f);

    five.turns.clear();
    run("  turn_chr_to_chr 5 6 0.5 0 60.0\n  turn_chr_to_chr 5 6 0.5 0 10.0");
    ASSERT_EQ(five.turns.size(), 1u) << "0.29 rad away: only the 10 degree minimum turns";
    EXPECT_NEAR(five.turns[0].yaw, kTalkPi / 4, 1e-5);

    five.turns.clear();
    run("  turn_chr_to_point 5 -1.0 9.0 0.0 0.5 0\n  turn_chr_to 5 6 0.5 0x18");
    ASSERT_EQ(five.turns.size(), 2u);
    EXPECT_NEAR(five.turns[0].yaw, -kTalkPi / 2, 1e-5);
    EXPECT_NEAR(five.turns[1].yaw, kTalkPi / 4, 1e-5);
    EXPECT_NEAR(five.turns[1].pitch, -std::atan2(2.0f, 4.0f), 1e-5) << "flag 0x10 also pitches";
    EXPECT_EQ(five.turnTarget, 6) << "flag 0x8 keeps the turn reported";

    five.turns.clear();
    m_world.m_lookAngle = 80.0f;
    m_world.m_view[0] = 1.0f;
    m_world.m_view[2] = 0.0f;
    run("  turn_chr_to 5 0xFE01 0.5 10\n  turn_chr_to 5 0xFE16 0.5 0\n  turn_chr_to 5 0xFE12 0.5 0 1");
    ASSERT_EQ(five.turns.size(), 3u);
    EXPECT_NEAR(five.turns[0].yaw, 90.0f * kTalkPi / 180.0f, 1e-5) << "the look point's angle plus the flags byte";
    EXPECT_EQ(five.turns[0].flags, 0.0f);
    EXPECT_NEAR(five.turns[1].yaw, -kTalkPi / 2, 1e-5) << "against the view direction";
    EXPECT_NEAR(five.turns[2].yaw, kTalkPi, 1e-5) << "away 1: facing the camera behind it";
    EXPECT_EQ(five.turnTarget, 0xFFFF) << "every turn_chr_to clears the turn target first";

    // The camera stands at -z: a character facing it within 70 degrees stays.
    five.turns.clear();
    five.m_rotation[1] = kTalkPi - 0.5f;
    run("  turn_chr_to 5 0xFE12 0.5 0 0");
    EXPECT_TRUE(five.turns.empty());
    five.m_rotation[1] = 0.2f;
    run("  turn_chr_to 5 0xFE12 0.5 0 0");
    ASSERT_EQ(five.turns.size(), 1u);
    EXPECT_NEAR(five.turns[0].yaw, 2.443461f, 1e-5) << "140 degrees, the nearer side";
    EXPECT_EQ(five.turns[0].pitch, 0.0f);

    five.turns.clear();
    m_thread.init();
    load("  turn_chr_to 5 0xFE13 0.5 0 -30.0");
    m_script.m_skip = 1;
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    ASSERT_EQ(five.turns.size(), 1u);
    EXPECT_EQ(five.turns[0].time, 0.0f) << "at once under the skip flag";
    EXPECT_NEAR(five.turns[0].yaw, 150.0f * kTalkPi / 180.0f, 1e-5) << "from the camera target at the origin";
}

TEST_F(EventTalkCommandsTest, StoppingThreads) {
    EventCharacter& five = m_world.add(5);
    EventCharacter& six = m_world.add(6);
    m_world.m_sceneThreads[3].m_flags = ScriptThread::kRunning;
    run("  stop_chr_thread 0xFFFF 3\n  stop_chr_thread 5 2\n  stop_chr_thread 0xFFF8 0");
    EXPECT_FALSE(m_world.m_sceneThreads[3].isRunning());
    EXPECT_EQ(five.stopped, (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(six.stopped, (std::vector<std::int32_t>{4}));
}

}  // namespace
