// The light, fog, colour filter, screen effect and field registry commands
// run from assembled scripts against a recording field and the application:
// every row's operands, the screen effect's centre and timing, and the
// colour filter's rows and presets.
#include <cfloat>

#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptFixture;

// A field that turns each request into one line of text, so a test can compare the whole list,
// order included. Of a vector usually one component is kept, enough to show that the operands
// landed in the right place. Floats go through std::to_string and so carry six decimals. It also
// answers the two queries the commands depend on: an object's position and the character light.
class RegistryField : public FakeFieldMap {
public:
    // p[2] and v[0] are neighbours in the operand order, so a read shifted by one shows at once:
    // 1.0 2.0 3.0 0.5 1.0 0.0 must give 3.000000 and 0.500000.
    void addLookPoint(const char* name, std::uint8_t kind, std::uint16_t chrId, float reach, const float p[3],
                      const float v[3], std::uint16_t flags) override {
        m_calls.push_back(std::string("look ") + name + " " + std::to_string(kind) + " " + std::to_string(chrId) +
                          " " + std::to_string(reach) + " " + std::to_string(p[2]) + " " + std::to_string(v[0]) + " " +
                          std::to_string(flags));
    }
    void removeLookPointOf(std::uint16_t chrId) override { m_calls.push_back("unlook " + std::to_string(chrId)); }
    // A null member stands for any character. The command passes null for id 65535; an id that is
    // not in the field, such as 99, makes no call at all.
    void addRandomPhaseMember(const char* name, ScriptCharacter* member, float a, float b) override {
        m_calls.push_back(std::string("phase+ ") + name + " " + (member != nullptr ? std::to_string(member->getId()) : "any") +
                          " " + std::to_string(a) + " " + std::to_string(b));
    }
    void removeRandomPhaseMember(const char* name, ScriptCharacter* member) override {
        m_calls.push_back(std::string("phase- ") + name + " " + (member != nullptr ? std::to_string(member->getId()) : "any"));
    }
    void changeGroupBoxFlags(const char* name, std::uint16_t bits, bool set) override {
        m_calls.push_back(std::string("box ") + name + " " + std::to_string(bits) + (set ? " set" : " clear"));
    }
    void mapMarker(std::uint8_t kind, std::uint16_t marker, std::uint16_t icon, const std::uint16_t v[3],
                   std::uint16_t chrId, const float p[3], const char* name) override {
        m_calls.push_back("marker " + std::to_string(kind) + " " + std::to_string(marker) + " " + std::to_string(icon) +
                          " " + std::to_string(v[2]) + " " + std::to_string(chrId) + " " + std::to_string(p[1]) + " " +
                          name);
    }
    void addFallReturnPoint(float x, float z, float angle) override {
        m_calls.push_back("fall " + std::to_string(x) + " " + std::to_string(z) + " " + std::to_string(angle));
    }
    // The arguments are not in operand order: the script gives colour, range, time in
    // milliseconds, then the four heights. With -1 -1 -1 0 -1 -500 1 2 3 4 the range is 0 and -1,
    // the last height 4, the last colour -1 and the time -0.5 s.
    void setFog(const float range[2], const float height[4], const float colour[3], float time) override {
        m_calls.push_back("fog " + std::to_string(range[0]) + " " + std::to_string(range[1]) + " " +
                          std::to_string(height[3]) + " " + std::to_string(colour[2]) + " " + std::to_string(time));
    }
    void restoreMapFog(float time) override { m_calls.push_back("own fog " + std::to_string(time)); }
    void changeMapLight(std::uint16_t kind, const float v[3], std::int16_t ms) override {
        m_calls.push_back("light " + std::to_string(kind) + " " + std::to_string(v[1]) + " " + std::to_string(ms));
    }
    // Writes a vector of length 2 whatever the mode, and answers true for 6 and 7 only. The length
    // makes the caller's normalising visible, since y has to arrive as -1.
    bool changeCharaLight(std::uint8_t mode, const float[3], float out[3]) override {
        m_calls.push_back("chr light " + std::to_string(mode));
        out[0] = 0.0f;
        out[1] = -2.0f;
        out[2] = 0.0f;
        return mode == 6 || mode == 7;
    }
    // The name is recorded only when there is no character, so a line with an id proves that the
    // character took precedence over the object.
    void markColorFilter(const char* name, ScriptCharacter* character, std::uint8_t action) override {
        m_calls.push_back(std::string("filter mark ") + (character != nullptr ? std::to_string(character->getId()) : name) +
                          " " + std::to_string(action));
    }
    void addProximityTrigger(ScriptCharacter* character, const char* object, float radius, const std::uint16_t flags[2],
                             const char* function, float height) override {
        m_calls.push_back("trigger " + (character != nullptr ? std::to_string(character->getId()) : std::string(object)) +
                          " " + std::to_string(radius) + " " + std::to_string(flags[0]) + " " + std::to_string(flags[1]) +
                          " " + function + " " + std::to_string(height));
    }
    // Knows one object, lamp at (10, 20, 30). For another name it answers false and leaves the
    // output untouched, so the caller has to supply its own position.
    bool getMapObjectPosition(const char* name, float at[3]) override {
        if (std::string(name) != "lamp") {
            return false;
        }
        at[0] = 10.0f;
        at[1] = 20.0f;
        at[2] = 30.0f;
        return true;
    }
};

// Runs short scripts against the recording field. The recorded calls start afresh with each run,
// but the application's state carries over from one run to the next, which the colour filter and
// timing tests rely on.
class LightRegistryCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        setFieldMap(&m_world);
        // Messages of the application's own console also have to reach m_log, where logged() looks
        // for them.
        m_app.getLogConsole().forwardTo(&m_log);
    }
    void run(const std::string& lines) {
        m_thread.init();
        m_world.m_calls.clear();
        ASSERT_TRUE(loadSource(m_script, ".script light\n.function Main\nMain:\n" + lines + "\n  end\n"));
        // Variable 63 is the sentinel that a script sets to 1 after the command under test. It has
        // to be 0 before the start, or the 1 of an earlier run could pass for this one.
        m_script.setVar(63, 0);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // A reference to the live state, not a copy, so each call sees what the last command or update
    // left.
    const KX3App::ScreenEffectState& effect() const { return m_app.getScreenEffectState(); }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    RegistryField m_world;
};

TEST_F(LightRegistryCommandsTest, EveryRowConsumesItsOperands) {
    // Modes without an effect are listed too, because they still fix how many operands are read:
    // color_filter 9 takes its four floats, while screen_effect 7 and look_point 3 take nothing.
    const std::vector<std::string> commands = {
        "fog 0.5 0.5 0.5 1.0 80.0 -500 0.0 10.0 0.5 1.0",
        "map_light 4 1.0 0.5 0.25 -250",
        "map_light 9 1.0 0.5 0.25 0",
        "chr_light 6 0 0 10.0 20.0 0.0",
        "chr_light 3 0 0 10.0 20.0 0.0",
        "color_filter 0 1.0 0.5 0.5 1.0",
        "color_filter 2 2.9 0.0 0.0 0.0",
        "color_filter 3 65535 \"lamp\" 0",
        "color_filter 3 7 \"\" 2",
        "color_filter 9 1.0 1.0 1.0 1.0",
        "screen_effect 0 3 0.5 100 0 100 0.2 65535 \"\" -9000.0 -9000.0 -9000.0",
        "screen_effect 0 4 0.5 0 1000 0 0.2 7 \"head\" 0.0 1.0 0.0",
        "screen_effect 1 500",
        "screen_effect 7",
        "look_point 0 \"LP_a\" 1 7 1.5 1.0 2.0 3.0 0.0 1.0 0.0 4",
        "look_point 1 7",
        "look_point 2",
        "look_point 3",
        "group_box_flag 0 \"GB_a\" 3",
        "group_box_flag 1 \"GB_a\" 1",
        "group_box_flag 2",
        "map_marker 2 5 130 0 0 0 65535 1.0 2.0 3.0 \"\"",
        "map_marker 3 6 145 1 2 3 7 0.0 0.0 1.0 \"EN_a\"",
        "map_marker 11 0 0 0 0 0 0 0.0 0.0 0.0 \"\"",
        "random_phase 0 \"walk\" 7 0.2 0.8",
        "random_phase 1 \"walk\" 65535",
        "random_phase 4",
        "fall_return_point 0 1.0 2.0 1000.0",
        "fall_return_point 1",
        "active_voice 12 0 0.5",
        "active_voice 9999 1",
        "active_voice 0 2 7 3.0 100 0 \"TK_near\" 2.0",
        "active_voice 0 3 \"lamp\" 3.0 0 200 \"TK_lamp\" 2.0",
        "active_voice 24 4",
        "active_voice 1 9",
    };
    // The operands have to be consumed even when there is nobody to act on them, so the same list
    // runs under all three conditions. The character added in the last pass is the 7 that the
    // commands name.
    for (int pass = 0; pass < 3; ++pass) {
        // No field, a field without the character, a field with it.
        setFieldMap(pass == 0 ? nullptr : &m_world);
        if (pass == 2) {
            m_world.addCharacter(7);
        }
        for (const std::string& command : commands) {
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
            // A time of 0 ends the effect at once, so an effect started by one command does not
            // run on into the next.
            m_app.endScreenEffect(0.0f);
        }
    }
    const ScriptTool::Bytes first = assembled(
        ".function Main\nMain:\n  fog -1.0 -1.0 -1.0 -1.0 -1.0 2000 0.0 0.0 0.0 0.0\n"
        "  screen_effect 0 3 0.5 100 0 100 0.2 65535 \"x\" 1.0 2.0 3.0\n  color_filter 3 7 \"lamp\" 1\n"
        "  color_filter 1 0.1 0.2 0.3 0.4\n  look_point 0 \"LP_a\" 1 7 1.5 1.0 2.0 3.0 0.0 1.0 0.0 4\n"
        "  map_marker 3 6 145 1 2 3 7 0.0 0.0 1.0 \"EN_a\"\n  random_phase 0 \"walk\" 7 0.2 0.8\n"
        "  fall_return_point 0 1.0 2.0 3.0\n  chr_light 7 0 0 0.0 0.0 0.0\n  map_light 8 1.0 2.0 3.0 0\n"
        "  active_voice 3 2 7 3.0 100 0 \"TK_near\" 2.0\n  active_voice 3 3 \"lamp\" 3.0 0 1 \"f\" 1.0\n"
        "  active_voice 9 0 1.5\n  end\n");
    // Bytes are compared, not text: the disassembler may spell an operand differently as long as
    // it assembles to the same script.
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    for (const char* cut : {"fog 0.5 0.5 0.5 1.0 80.0 -500 0.0 10.0 0.5 1.0", "look_point 0 \"LP_a\" 1 7 1.5 1.0 2.0 3.0 0.0 1.0 0.0 4",
                            "map_marker 2 5 130 0 0 0 65535 1.0 2.0 3.0 \"\"", "random_phase 0 \"walk\" 7 0.2 0.8",
                            "screen_effect 0 3 0.5 100 0 100 0.2 65535 \"\" 1.0 1.0 1.0", "map_light 4 1.0 0.5 0.25 -250"}) {
        // The cut scripts do not go through run(), so the calls are cleared here by hand.
        m_world.m_calls.clear();
        expectCutCommandEnds(m_script, m_thread, cut);
        // A command whose operands break off must do nothing with the part it did read: no call to
        // the field and no screen effect started.
        EXPECT_TRUE(m_world.m_calls.empty()) << cut;
        EXPECT_EQ(effect().state, 0) << cut;
    }
}

TEST_F(LightRegistryCommandsTest, TheFieldGetsWhatTheRowsAsk) {
    m_world.addCharacter(7);
    struct Case {
        const char* command;
        std::vector<std::string> calls;
    };
    // An empty list means that the field must not be asked at all, as for a missing character 99,
    // marker kind 7 or filter action 3. The long function name reaches the field cut to its first
    // 31 characters.
    const Case cases[] = {
        // Strictly below 0 restores; a 0 anywhere is a fog of its own.
        {"fog -1.0 -1.0 -1.0 -1.0 -1.0 2000 0.0 0.0 0.0 0.0", {"own fog 2.000000"}},
        {"fog -1.0 -1.0 -1.0 0.0 -1.0 -500 1.0 2.0 3.0 4.0",
         {"fog 0.000000 -1.000000 4.000000 -1.000000 -0.500000"}},
        {"map_light 6 -1.0 -1.0 -1.0 300", {"light 6 -1.000000 300"}},
        {"chr_light 7 0 0 0.0 0.0 0.0", {"chr light 7"}},
        {"look_point 0 \"LP_a\" 1 7 1.5 1.0 2.0 3.0 0.5 1.0 0.0 4",
         {"look LP_a 1 7 1.500000 3.000000 0.500000 4"}},
        {"look_point 1 65535", {}},
        {"look_point 2", {"unlook 7"}},
        {"random_phase 0 \"walk\" 7 0.2 0.8", {"phase+ walk 7 0.200000 0.800000"}},
        {"random_phase 1 \"walk\" 65535", {"phase- walk any"}},
        {"random_phase 0 \"walk\" 99 0.2 0.8", {}},
        {"group_box_flag 1 \"GB_a\" 3", {"box GB_a 3 clear"}},
        {"map_marker 3 6 145 1 2 3 7 0.0 2.5 1.0 \"EN_a\"", {"marker 3 6 145 3 7 2.500000 EN_a"}},
        {"map_marker 255 0 0 0 0 0 0 0.0 0.0 0.0 \"\"", {"marker 255 0 0 0 0 0.000000 "}},
        {"map_marker 7 0 0 0 0 0 0 0.0 0.0 0.0 \"\"", {}},
        {"fall_return_point 0 1.0 2.0 1000.0", {"fall 1.000000 2.000000 1000.000000"}},
        {"color_filter 3 65535 \"lamp\" 2", {"filter mark lamp 2"}},
        {"color_filter 3 7 \"lamp\" 1", {"filter mark 7 1"}},
        {"color_filter 3 99 \"lamp\" 1", {}},
        {"color_filter 3 7 \"lamp\" 3", {}},
        {"active_voice 5 2 7 3.0 100 101 \"TK_a_function_name_longer_than_31_chars\" 2.0",
         {"trigger 7 3.000000 100 101 TK_a_function_name_longer_than_ 2.000000"}},
        {"active_voice 5 2 99 3.0 100 101 \"TK_a\" 2.0", {}},
        {"active_voice 5 3 \"lamp\" 1.5 0 0 \"TK_b\" 0.5", {"trigger lamp 1.500000 0 0 TK_b 0.500000"}},
    };
    for (const Case& c : cases) {
        run(std::string("  ") + c.command);
        // The whole list is compared, so an extra call fails as surely as a missing one.
        EXPECT_EQ(m_world.m_calls, c.calls) << c.command;
    }
    // Chatter by group: started with its delay, ended, or a line of a kind.
    run("  active_voice 12 0 0.5\n  active_voice 9998 1\n  active_voice 24 4");
    // The three commands share one run because each writes its own member: ending group 9998
    // leaves group 12 queued with its delay.
    EXPECT_EQ(m_app.m_queuedActiveVoiceGroup, 12);
    EXPECT_FLOAT_EQ(m_app.m_queuedActiveVoiceDelay, 0.5f);
    EXPECT_EQ(m_app.m_endedActiveVoiceGroup, 9998);
    EXPECT_EQ(m_app.getLastActiveVoiceKind(), 24);
    // The character light the field hands back is published normalised.
    run("  chr_light 6 0 0 10.0 20.0 0.0");
    // The field answered (0, -2, 0), which has length 2, so y becomes -1. The script's 10.0 and
    // 20.0 cannot show here, since the recording field ignores the vector it is given.
    EXPECT_FLOAT_EQ(m_app.getCharacterLightDirection()[1], -1.0f);
}

TEST_F(LightRegistryCommandsTest, ColourFilterRowsAndPresets) {
    // The start values of row A, each the nearest single-precision float.
    EXPECT_EQ(m_app.m_colorMatrixA[0], 240.0f / 255.0f);
    EXPECT_EQ(m_app.m_colorMatrixA[2], 140.0f / 255.0f);
    EXPECT_EQ(m_app.m_colorMatrixA[3], 0.0f);
    run("  color_filter 0 0.1 0.2 0.3 0.4\n  color_filter 1 0.5 0.6 0.7 0.8");
    EXPECT_FLOAT_EQ(m_app.m_colorMatrixA[3], 0.4f);
    EXPECT_FLOAT_EQ(m_app.m_colorMatrixB[2], 0.7f);
    // The 0.8 is still read as an operand; it just never reaches the row.
    EXPECT_EQ(m_app.m_colorMatrixB[3], 0.0f) << "B's fourth is always 0";
    struct Case {
        float a;
        float rowA[4];
        float rowB[4];
    };
    // The preset number is the operand cut toward zero: 2.9 picks 2, 4.5 picks 4, and -0.5 picks
    // 0, where rounding down would give -1 and no preset. The order matters, because the last
    // three cases expect the rows that preset 1 set just before them. FLT_MAX is far beyond the
    // range of an integer and must also change nothing.
    const Case cases[] = {
        {2.9f, {1.0f, 0.91f, 0.62f, 0.65f}, {0.08f, 0.025f, 0.105f, 0.0f}},
        {3.0f, {-1.0f, -1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
        {4.5f, {-1.0f, -1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
        {5.0f, {1.0f, 0.95f, 0.88f, 0.4f}, {0.08f, 0.025f, 0.105f, 0.0f}},
        {-0.5f, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        // Not a preset: the rows stay as preset 1 left them.
        {6.0f, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {-1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {FLT_MAX, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The three zeros are read along with the number, as the command has four floats in this
        // mode too.
        run("  color_filter 2 " + std::to_string(c.a) + " 0.0 0.0 0.0");
        for (int n = 0; n < 4; ++n) {
            EXPECT_FLOAT_EQ(m_app.m_colorMatrixA[n], c.rowA[n]) << c.a << " A" << n;
            EXPECT_FLOAT_EQ(m_app.m_colorMatrixB[n], c.rowB[n]) << c.a << " B" << n;
        }
    }
    // The 9.0s would be seen in row A if mode 4 were taken for one of the row modes; the 1.0 is
    // still the one from preset 1.
    run("  color_filter 4 9.0 9.0 9.0 9.0");
    EXPECT_FLOAT_EQ(m_app.m_colorMatrixA[0], 1.0f) << "mode 4 changes nothing";
}

TEST_F(LightRegistryCommandsTest, ScreenEffectCentres) {
    // The height of 5 must not turn up in the result: for a character that is present the point
    // stays an offset, so the case with 0.0 1.0 expects y 1 and not 6.
    m_world.addCharacter(7).m_position[1] = 5.0f;
    struct Case {
        const char* target;
        const char* xyz;
        std::uint16_t id;
        float at[3];
    };
    // -9000 marks a coordinate as left out. Its replacement depends on the others: x becomes 960
    // when all three are left out, but 0 when y and z are given. With 0xFE05 the name is looked up
    // as a map object and the offset added, so 1 on lamp's 10 gives 11; if the object is not
    // found, the offset alone remains.
    const Case cases[] = {
        {"65535 \"\"", "-9000.0 -9000.0 -9000.0", 0xFFFF, {960.0f, 540.0f, 0.0f}},
        {"65535 \"\"", "100.0 -9000.0 -9000.0", 0xFFFF, {100.0f, 540.0f, 0.0f}},
        {"65535 \"\"", "-9000.0 50.0 2.0", 0xFFFF, {0.0f, 50.0f, 2.0f}},
        {"0xFE05 \"lamp\"", "1.0 -9000.0 -9000.0", 0xFE05, {11.0f, 20.0f, 30.0f}},
        {"0xFE05 \"none\"", "1.0 -9000.0 2.0", 0xFE05, {1.0f, 0.0f, 2.0f}},
        {"7 \"head\"", "0.0 1.0 -9000.0", 7, {0.0f, 1.0f, 0.0f}},
        // A character that is not there: the offset stands as a position.
        {"77 \"\"", "1.0 2.0 3.0", 77, {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        run(std::string("  screen_effect 0 3 0.5 0 0 0 0.25 ") + c.target + " " + c.xyz);
        // The id is kept as the script gave it, even when the character or object it names was not
        // found.
        EXPECT_EQ(effect().targetId, c.id) << c.target << " " << c.xyz;
        for (int n = 0; n < 3; ++n) {
            EXPECT_FLOAT_EQ(effect().point[n], c.at[n]) << c.target << " " << c.xyz << " " << n;
        }
        EXPECT_FLOAT_EQ(effect().radialStrength, 0.25f);
    }
    // The last case gave an empty name, so the head set by the case before it must be gone: a new
    // effect replaces the node name as well.
    EXPECT_STREQ(effect().nodeName, "");
    run("  screen_effect 0 4 0.5 0 0 0 0.25 7 \"head\" 0.0 0.0 0.0");
    EXPECT_STREQ(effect().nodeName, "head");
    EXPECT_EQ(effect().kind, 4);
}

TEST_F(LightRegistryCommandsTest, ScreenEffectTiming) {
    // Duration 0 runs until mode 1 ends it.
    run("  screen_effect 0 0 0.5 0 0 0 0.0 65535 \"\" -9000.0 -9000.0 -9000.0");
    EXPECT_EQ(effect().state, 1);
    EXPECT_FLOAT_EQ(effect().level.current, 1.0f) << "no fade-in: full at once";
    // 600 steps of 1/60 s make the 10 s.
    for (int n = 0; n < 600; ++n) {
        m_app.updateScreenFades(1.0f / 60.0f);
    }
    EXPECT_TRUE(m_app.isScreenEffectRunning()) << "endless after 10 s";
    run("  screen_effect 1 500");
    // The effect stops counting as running as soon as its fade-out begins, before the level has
    // reached the bottom.
    EXPECT_FALSE(m_app.isScreenEffectRunning()) << "fading out";
    // 40 frames are about 0.67 s, enough for the 500 ms fade to finish.
    for (int n = 0; n < 40; ++n) {
        m_app.updateScreenFades(1.0f / 60.0f);
    }
    EXPECT_EQ(effect().state, 0) << "off once the level is down";

    // A fade-out of 0 takes the fade-in's 2 s; 1 s of effect between.
    run("  screen_effect 0 0 0.5 2000 1000 0 0.0 65535 \"\" -9000.0 -9000.0 -9000.0");
    EXPECT_FLOAT_EQ(effect().fadeOutTime, 2.0f);
    EXPECT_FLOAT_EQ(effect().remaining, 3.0f) << "duration and fade-in; the fade-out given was 0";
    int frames = 0;
    // The level's target drops to 0 when the fade-out starts, which makes it the sign to wait for.
    // Of the 3 s, 2 s are left after 60 frames. The limit of 600 keeps a fade that never starts
    // from hanging the test.
    while (effect().level.target > 0.0f && frames < 600) {
        m_app.updateScreenFades(1.0f / 60.0f);
        ++frames;
    }
    // The fade-out starts once no more than its 2 s remain: 1 s in, half-way up.
    EXPECT_NEAR(frames, 60, 1);
    // The fade-in climbs from 0 to 1 in 2 s, so it is cut off at 0.5 after its first second.
    EXPECT_NEAR(effect().level.current, 0.5f, 0.02f);
    frames = 0;
    while (effect().state != 0 && frames < 600) {
        m_app.updateScreenFades(1.0f / 60.0f);
        ++frames;
    }
    // The fade-out takes its 2 s from whatever level it starts at: 0.5 over 2 s is 0.25 a second,
    // and the 0.49 down to 0.01 takes 1.96 s, or about 118 frames. At the speed of a full fade it
    // would be about 59.
    EXPECT_NEAR(frames, 118, 3) << "from 0.5 down to 0.01 over a 2 s fade";

    // Stronger than 1.0: refused with the message and the strongest kept.
    m_log.clear();
    run("  screen_effect 0 0 1.5 0 0 0 0.0 65535 \"\" -9000.0 -9000.0 -9000.0");
    EXPECT_TRUE(logged(1, "blurのαに1.0より大きい値をいれることは出来ません。0.8以下推奨。"));
    // The cap is 255/256, which a float holds exactly, so the comparison needs no tolerance. The
    // 0.8 in the message is only a recommendation.
    EXPECT_EQ(effect().strength, 0.99609375f);
    // Ending at once.
    m_app.endScreenEffect(0.0f);
    // With a time of 0 the state is already off here, without a call to updateScreenFades, and the
    // target id is back at 0xFFFF, the value for no target.
    EXPECT_EQ(effect().state, 0);
    EXPECT_EQ(effect().targetId, 0xFFFF);
}

}  // namespace
