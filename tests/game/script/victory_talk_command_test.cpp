// Command 210 from assembled scripts against a recording victory talk: each
// step of kind 0 and what it calls, the waits for a talking character, the
// generic line entered as a call, the timed waits of 1/30-second frames and
// of milliseconds, and the operands read without the victory talk.
#include <string>
#include <vector>

#include "game/app/victory_talk_base.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptCommandFixture;

// A function static, because the talk object is created through the maker and the tests hold no
// pointer to it. It outlives each test, so SetUp has to empty it.
std::vector<std::string>& talkCalls() {
    static std::vector<std::string> calls;
    return calls;
}
bool& talking() {
    static bool value = false;
    return value;
}

class RecordingTalk : public VictoryTalkBase {
public:
    void selectPair(ScriptCharacter* first, ScriptCharacter* second) override {
        talkCalls().push_back(std::string("pair ") + (first != nullptr ? "A" : "-") + (second != nullptr ? "B" : "-"));
    }
    void setScriptValues(ScriptThread* caller, std::int32_t variant) override {
        talkCalls().push_back("values " + std::to_string(variant) + (caller != nullptr ? " caller" : ""));
    }
    void placeAtStage(ScriptThread* caller, std::int32_t variant) override {
        talkCalls().push_back("place " + std::to_string(variant) + (caller != nullptr ? " caller" : ""));
    }
    void playPairTalk(std::int32_t index) override { talkCalls().push_back("play " + std::to_string(index)); }
    bool isTalking(std::int32_t index) const override {
        // The question is logged too, so a test can see which index was asked. The log is not a
        // member, which lets this const method write to it.
        talkCalls().push_back("busy? " + std::to_string(index));
        return talking();
    }
    void playGenericTalk(ScriptThread* caller, std::uint32_t returnOffset, std::int32_t index, std::int32_t letterCode,
                         std::int32_t voice) override {
        // The suffix needs both a caller and a return offset other than zero, so a call without a
        // place to come back to would fail the comparison.
        talkCalls().push_back("generic " + std::to_string(index) + " " + std::to_string(letterCode) + " " +
                              std::to_string(voice) + (caller != nullptr && returnOffset != 0 ? " caller" : ""));
    }
};

VictoryTalkBase* makeRecordingTalk() { return new RecordingTalk(); }

class VictoryTalkCommand : public ScriptCommandFixture {
protected:
    VictoryTalkCommand() : ScriptCommandFixture("btlwin") {}
    // The field and the maker are in place before a script runs, on top of the base fixture.
    // TearDown takes the maker away again so that later tests do not get this recorder.
    void SetUp() override {
        ScriptCommandFixture::SetUp();
        setFieldMap(&m_field);
        setVictoryTalkMaker(&makeRecordingTalk);
        talkCalls().clear();
        talking() = false;
    }
    void TearDown() override {
        setVictoryTalkMaker(nullptr);
        ScriptCommandFixture::TearDown();
    }
    // Main of the lines and the sentinel on the thread, left where it waits.
    void startLines(const std::string& lines) {
        // Variable 63 is cleared first and set to 1 by the instruction after the lines, so done()
        // turns true once the thread has got past them. start() already runs the thread up to its
        // first wait.
        m_thread.init();
        m_script.setVar(63, 0);
        ASSERT_TRUE(loadSource(m_script, ".script btlwin\n.function Main\nMain:\n" + lines +
                                             "\n  set_int_var 63 [ 1 ]\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // Resumes the thread once with the frame time.
    void step(float frameTime) {
        m_script.m_frameTime = frameTime;
        m_thread.update(frameTime);
    }
    bool done() const { return m_script.getVar(63) == 1; }
};

TEST_F(VictoryTalkCommand, EachStepOfKindZeroCallsTheVictoryTalk) {
    struct Case {
        int step;
        const char* call;
    };
    const Case cases[] = {{0, "pair --"},         {1, "values 1 caller"}, {2, "values 2 caller"},
                          {3, "place 1 caller"},  {4, "place 2 caller"},  {5, "play 0"},
                          {6, "play 1"},          {7, "busy? 0"},         {8, "busy? 1"},
                          {9, nullptr},           {255, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        talkCalls().clear();
        (void)run("  btl_win_link 0 " + std::to_string(c.step));
        // The whole list is compared, so a second call from one step would fail too. Steps 1 to 4
        // pass variants counted from 1, steps 5 to 8 indices counted from 0.
        if (c.call != nullptr) {
            EXPECT_EQ(talkCalls(), std::vector<std::string>{c.call});
        } else {
            EXPECT_TRUE(talkCalls().empty());
        }
    }
    expectRoundTrip("  btl_win_link 0 3\n  btl_win_link 0xFFFD 1 4 -1\n  btl_win_link 0xFFFE 5\n");
}

TEST_F(VictoryTalkCommand, TheWaitForALineHoldsTheThreadWhileTheCharacterTalks) {
    talking() = true;
    startLines("  btl_win_link 0 8");
    for (int n = 0; n < 3; ++n) {
        step(1.0f / 30.0f);
        EXPECT_FALSE(done()) << "still talking";
    }
    // One update after the talking stops is enough: the wait ends and the sentinel runs in the
    // same frame.
    talking() = false;
    step(1.0f / 30.0f);
    EXPECT_TRUE(done());
    EXPECT_EQ(talkCalls().back(), "busy? 1");
}

TEST_F(VictoryTalkCommand, AGenericLineIsCalledFromTheCallerWithItsIndexLetterAndVoice) {
    (void)run("  btl_win_link 0xFFFD 1 4 -2");
    EXPECT_EQ(talkCalls(), std::vector<std::string>{"generic 1 4 -2 caller"});
}

TEST_F(VictoryTalkCommand, TimedWaitsCountFramesOfAThirtiethAndMilliseconds) {
    // Zero goes on in the same frame.
    for (const char* kind : {"0xFFFE", "0xFFFF"}) {
        SCOPED_TRACE(kind);
        startLines(std::string("  btl_win_link ") + kind + " 0");
        // Nothing has been stepped yet: start() alone got past the wait of zero.
        EXPECT_TRUE(done());
    }
    // 1000 milliseconds: after a second of frame time, not a frame before.
    startLines("  btl_win_link 0xFFFF 1000");
    EXPECT_FALSE(done());
    int frames = 0;
    while (!done() && frames < 200) {
        // 1/32 is exact in binary, so 32 steps add up to 1 s without rounding and the count can be
        // checked exactly.
        step(1.0f / 32.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 32) << "1 s in steps of 1/32 s";
    // 3 frames of 1/30 s, 0.1 s: three steps of 1/32 s fall short.
    startLines("  btl_win_link 0xFFFE 3");
    frames = 0;
    while (!done() && frames < 200) {
        step(1.0f / 32.0f);
        ++frames;
    }
    // Three steps give 3/32 = 0.09375 s, short of 0.1 s; the fourth brings 0.125 s and ends the
    // wait.
    EXPECT_EQ(frames, 4);
}

TEST_F(VictoryTalkCommand, WithoutTheVictoryTalkTheOperandsAreReadAndNothingHappens) {
    // Takes away the maker that SetUp installed. Among the rows, step 8 is the wait for a talking
    // character, and kinds 1, 2 and 77 are written with no further operand.
    setVictoryTalkMaker(nullptr);
    for (const char* line : {"  btl_win_link 0 0", "  btl_win_link 0 8", "  btl_win_link 0xFFFD 0 2 7",
                             "  btl_win_link 1", "  btl_win_link 2", "  btl_win_link 77"}) {
        (void)run(line);
    }
    EXPECT_TRUE(talkCalls().empty());
    expectCutCommandEnds(m_script, m_thread, "btl_win_link 0xFFFD 0 2 7");
}

}  // namespace
