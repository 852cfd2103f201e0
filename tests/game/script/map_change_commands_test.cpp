// The map change, scripted battle, entry check and talk end commands run
// from assembled scripts against a recording field and the application:
// operand reading, the map change forms through the application's request,
// the ends of the thread, the battle's slots and fixed party, and the talk
// hand-over and restore.
#include <cstring>

#include "game/camp/team_roster.h"
#include "game/script/talk_character_table.h"
#include "game/tables/chara_viewer_table.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCamera;
using ScriptTest::FakeCharacter;
using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptFixture;

// The tests assemble a few script lines, run them on a thread and compare three things: the calls
// a recording field wrote down, the state left in the application, and script variable 63 or the
// integer result. Field calls are kept as strings in the order they came, so a comparison checks
// order and operands together. Variable 63 is the sentinel: it is zeroed before the start and set
// by the line after the command, which tells whether the thread went on, ended or is waiting. The
// ride tests further down work the same way, with the test moving the field's state between
// frames.
class MapChangeField : public FakeFieldMap {
public:
    void requestReload() override { m_calls.push_back("reload"); }
    // An empty m_lookPoint means there is no current look point, which the command sees as null.
    // Otherwise the pointer leads into the member string and holds until a test assigns a new one.
    const char* getCurrentLookPointName2() override { return m_lookPoint.empty() ? nullptr : m_lookPoint.c_str(); }
    // On a miss both out pointers are left as they were, so the caller may use them only after
    // true.
    bool getEntryBoxTarget(const char* name, const char** nextMap, const char** entry) override {
        if (m_box != name) {
            return false;
        }
        *nextMap = "m0200";
        *entry = "EN_north";
        return true;
    }
    // The answer is m_inBox whatever the name is; the name and the activeOnly switch are checked
    // through the recorded call, as in "inBox EN_box 1".
    bool isPlayerInEntryBox(const char* name, bool activeOnly) override {
        m_calls.push_back(std::string("inBox ") + name + (activeOnly ? " 1" : " 0"));
        return m_inBox;
    }
    void setBattle(std::uint32_t slot, std::int32_t battleSet, std::int32_t monsterSet) override {
        m_calls.push_back("setBattle " + std::to_string(slot) + " " + std::to_string(battleSet) + " " +
                          std::to_string(monsterSet));
    }
    void raiseExtraEncounters() override { m_calls.push_back("extra"); }
    void requestBattle(std::int32_t battleSet, std::int32_t monsterSet, std::int32_t kind) override {
        m_calls.push_back("requestBattle " + std::to_string(battleSet) + " " + std::to_string(monsterSet) + " " +
                          std::to_string(kind));
    }
    // The ids are copied, so the test can compare them after the command's own array is gone. A
    // later call replaces the list.
    void setFixedBattleParty(const std::uint16_t* ids, std::uint32_t count) override {
        m_party.assign(ids, ids + count);
    }
    // There are two talk slots, 0 and 1, and the index is used as it comes.
    std::int16_t getTalkSlotMode(std::uint32_t slot) override { return m_slotModes[slot]; }
    void setTalkSlotMode(std::uint32_t slot, std::int16_t mode) override { m_slotModes[slot] = mode; }
    bool isInTalkSlot(std::uint32_t slot, std::uint16_t id) override {
        for (const std::uint16_t member : m_slots[slot]) {
            if (member == id) {
                return true;
            }
        }
        return false;
    }
    // Only the members go. The slot's mode is separate and has to be set back to -1 by its own
    // call.
    void clearTalkSlot(std::uint32_t slot) override { m_slots[slot].clear(); }
    std::int16_t getTalkMode() override { return m_talkMode; }
    void setTalkMode(std::int16_t mode) override { m_talkMode = mode; }
    std::uint16_t getTalkPartnerId() override { return m_partner; }
    void resetHighSpeedIndicator() override { m_calls.push_back("highspeed"); }
    // The seconds are written with three decimals, so 0.4 is recorded as "hud 0.400".
    void showFieldHud(float seconds) override { m_calls.push_back("hud " + FakeCamera::num(seconds)); }
    void setTalkCameraFlag(bool on) override { m_talkCamera = on; }
    void finishTalk() override { m_calls.push_back("finishTalk"); }

    std::string m_lookPoint;
    std::string m_box;
    bool m_inBox = false;
    std::vector<std::uint16_t> m_party;
    // A mode of -1 marks a slot with no talk in it; the talk end looks at the other slot's mode to
    // choose between handing over and restoring the field.
    std::int16_t m_slotModes[2] = {-1, -1};
    std::vector<std::uint16_t> m_slots[2];
    std::int16_t m_talkMode = -1;
    // 0xFFFF stands for no partner, the same value that empties an entry of the talk character
    // table.
    std::uint16_t m_partner = 0xFFFF;
    bool m_talkCamera = false;
};

// A character of a talk: what the talk end asks of it.
class TalkCharacter : public FakeCharacter {
public:
    using FakeCharacter::FakeCharacter;
    // Kind and slot are the two operands of the talk end, so "talk_end 12 1" shows up here as
    // "12/1".
    void restoreAfterTalk(std::uint8_t kind, std::uint32_t slot) override {
        m_restored.push_back(std::to_string(kind) + "/" + std::to_string(slot));
    }
    void resumeMove() override { ++m_resumed; }
    std::vector<std::string> m_restored;
    int m_resumed = 0;
};

class MapChangeCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        setFieldMap(&m_world);
    }
    // The lines become the body of Main and are started at once. The start already runs commands
    // up to the first wait or the end, so a test can look at the results without an update. A
    // failed assertion in here leaves this helper but not the test that called it.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script mapchange\n.function Main\nMain:\n" + lines + "\n  end\n"));
        // This has to come before the start, which may already reach the line that sets the
        // sentinel.
        m_script.setVar(63, 0);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // Runs the lines, then checks the sentinel did not run: the thread ended.
    void runEnding(const std::string& command) {
        run("  " + command + "\n  set_int_var 63 [ 1 ]");
        EXPECT_EQ(m_script.getVar(63), 0) << command;
        EXPECT_FALSE(m_thread.isRunning()) << command;
        // A thread that was merely waiting would go on in this frame and set the sentinel, so the
        // second check tells an ended thread from a paused one.
        m_thread.update(1.0f / 60.0f);
        EXPECT_EQ(m_script.getVar(63), 0) << command;
    }
    // Drops the pending mark so that a following command is judged by its own request.
    void takeRequest() { m_app.clearMapChangePending(); }
    // m_talkers owns the character and the world gets a plain pointer. Since each one is allocated
    // by itself, the returned reference stays good when a further talker makes the vector grow.
    TalkCharacter& addTalker(std::uint16_t id, std::uint32_t flags) {
        m_talkers.push_back(std::make_unique<TalkCharacter>(id));
        m_talkers.back()->m_flags = flags;
        m_world.m_talkers.push_back(m_talkers.back().get());
        return *m_talkers.back();
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    struct World : MapChangeField {
        // The search goes by id alone, ignores the second argument and gives null for an id that
        // was not added.
        ScriptCharacter* findChara(std::uint16_t id, std::uint32_t) override {
            for (TalkCharacter* c : m_talkers) {
                if (c->m_id == id) {
                    return c;
                }
            }
            return nullptr;
        }
        std::uint32_t getCharacterCount() override { return static_cast<std::uint32_t>(m_talkers.size()); }
        ScriptCharacter* getCharacter(std::uint32_t n) override { return m_talkers[n]; }
        std::vector<TalkCharacter*> m_talkers;
    } m_world;
    std::vector<std::unique_ptr<TalkCharacter>> m_talkers;
};

TEST_F(MapChangeCommandsTest, EveryFormConsumesItsOperands) {
    // The commands that go on (the ending ones are checked by their ends).
    const std::vector<std::string> commands = {
        "map_change \"lookpoint\" \"\" 0",
        "entry_check 0 \"EN_south\"",
        "entry_check 1 \"EN_south\" 1",
        "entry_check 7 \"EN_south\"",
        "talk_end 0 0",
        "talk_end 12 1",
        "talk_end 21 0",
    };
    // Operands have to be read even when there is nothing to act on; otherwise the thread would
    // take leftover operands for the next command.
    for (int pass = 0; pass < 3; ++pass) {
        // A field without the talk partner, the same with it, no field.
        setFieldMap(pass < 2 ? static_cast<ScriptFieldMap*>(&m_world) : nullptr);
        // The talker is added once, in the second pass, and its id matches the partner id so that
        // the talk end finds it.
        if (pass == 1) {
            addTalker(20, 0x20000);
            m_world.m_partner = 20;
        }
        for (const std::string& command : commands) {
            // The sentinel line doubles as the operand check: one value read too few or too many
            // and the thread would no longer find set_int_var where it starts.
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
            takeRequest();
        }
    }
    setFieldMap(&m_world);
    const std::string source =
        ".function Main\nMain:\n  map_change \"m0100\" svar:3 1\n  scp_battle 0 7 1 2 8 1 0 0 -1 0 9 3\n"
        "  scp_battle 1 7 1 2 5 65535 7 65535\n  scp_battle 4 7 1 2\n  entry_check 1 \"EN\" 0\n  talk_end 12 1\n  end\n";
    const ScriptTool::Bytes first = assembled(source);
    // The comparison is on the assembled bytes and not on the text, so the disassembler may lay
    // out a line differently as long as it assembles to the same script.
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
}

TEST_F(MapChangeCommandsTest, CutCommandsEndTheThread) {
    for (const char* cut : {"map_change \"m0100\" \"EN\" 1", "scp_battle 0 7 1 2 8 1 0 0 -1 0 9 3",
                            "scp_battle 1 7 1 2 5 65535 7 65535", "entry_check 1 \"EN\" 0", "talk_end 12 1"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
        // A command cut short must leave no trace, so the operands have to be complete before the
        // field or the application is touched.
        EXPECT_TRUE(m_world.m_calls.empty()) << cut;
        EXPECT_FALSE(m_app.isMapChangeRequested()) << cut;
    }
}

TEST_F(MapChangeCommandsTest, MapChangeFormsRequestTheirMapAndEndTheThread) {
    struct Case {
        const char* command;
        const char* map;
        const char* entry;
    };
    // An empty entry becomes DefaultEntry. The word title goes to title00 and drops the given
    // entry, while Title fails the exact comparison, keeps EN_x and is stored in lower case as
    // title.
    const Case cases[] = {
        {"map_change \"m0100\" \"\" 0", "m0100", "DefaultEntry"},
        {"map_change \"m0300\" \"EN_east\" 1", "m0300", "EN_east"},
        {"map_change \"title\" \"EN_x\" 1", "title00", "DefaultEntry"},
        // Case matters: only the exact word selects the title map.
        {"map_change \"Title\" \"EN_x\" 0", "title", "EN_x"},
    };
    for (const Case& c : cases) {
        // Every case records one camera reset, so the list is emptied first to compare against
        // exactly one.
        m_world.m_camera.m_calls.clear();
        runEnding(c.command);
        EXPECT_TRUE(m_app.isMapChangeRequested()) << c.command;
        EXPECT_STREQ(m_app.getNextMapName(), c.map) << c.command;
        EXPECT_STREQ(m_app.getEntryName(), c.entry) << c.command;
        EXPECT_EQ(m_world.m_camera.m_calls, std::vector<std::string>{"reset"}) << c.command;
        // Without this the next case could pass on the request left by this one.
        takeRequest();
    }
    // The reload leaves the request to the field, and ends the thread too.
    runEnding("map_change \"reload\" \"ignored\" 0");
    EXPECT_EQ(m_world.m_calls, std::vector<std::string>{"reload"});
}

TEST_F(MapChangeCommandsTest, MapChangeResetsTheScreenTransitions) {
    // Both transitions are given long times and the depth of field override is switched on, so the
    // values checked below cannot have come about by themselves.
    setTimedVector3(m_app.getScreenEffect(0), 0.5f, 2.0f, 3.0f, 1000.0f, 0);
    setTimedVector4(m_app.getScreenColour(1), 1.0f, 0.5f, 0.25f, 1.0f, 2000.0f, 1);
    m_app.getDepthOfField().overrideSwitch = 1;
    runEnding("map_change \"m0100\" \"\" 0");
    const TimedVector& effect = m_app.getScreenEffect(0);
    // The effect vector goes to zero, not to the 0.5, 2 and 3 it was given, and a progress of 1
    // marks it as finished.
    EXPECT_EQ(effect.current[0], 0.0f);
    EXPECT_EQ(effect.current[2], 0.0f);
    EXPECT_EQ(effect.progress, 1.0f);
    // The colour is treated differently from the effect: it keeps its values, 0.5 and 0.25 here,
    // and is merely brought to its end.
    const TimedVector& colour = m_app.getScreenColour(1);
    EXPECT_EQ(colour.current[1], 0.5f);
    EXPECT_EQ(colour.from[2], 0.25f);
    EXPECT_EQ(colour.progress, 1.0f);
    EXPECT_EQ(m_app.getDepthOfField().overrideSwitch, 0);
}

TEST_F(MapChangeCommandsTest, LookPointFormGoesOnWithTheScript) {
    // No current look point: no change, but the camera still resets.
    run("  map_change \"lookpoint\" \"EN\" 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_FALSE(m_app.isMapChangeRequested());
    EXPECT_EQ(m_world.m_camera.m_calls, std::vector<std::string>{"reset"});
    // A look point whose second name is not a box: still nothing.
    m_world.m_lookPoint = "EN_gate";
    run("  map_change \"lookpoint\" \"EN\" 1\n  set_int_var 63 [ 1 ]");
    EXPECT_FALSE(m_app.isMapChangeRequested());
    // Now the look point's name matches a box, and the map and entry come from that box. The EN
    // operand of the command plays no part in the result.
    m_world.m_box = "EN_gate";
    run("  map_change \"lookpoint\" \"EN\" 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "m0200");
    EXPECT_STREQ(m_app.getEntryName(), "EN_north");
}

TEST_F(MapChangeCommandsTest, LongMapNamesAreCutAtTheirBuffer) {
    // 300 characters are more than the entry buffer takes.
    const std::string longEntry(300, 'e');
    runEnding("map_change \"m0100\" \"" + longEntry + "\" 0");
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_FALSE(logged(1, "reads past the end"));
    // strspn counts the leading e characters, so equality with the length shows that the stored
    // name is a terminated run of the given text with nothing foreign after it. The exact buffer
    // size is left open.
    EXPECT_EQ(std::strspn(m_app.getEntryName(), "e"), std::strlen(m_app.getEntryName()));
}

TEST_F(MapChangeCommandsTest, ScriptedBattleFillsSlotsAndEndsTheThread) {
    // After battle set 7, monster set 1 and kind 2 come four pairs for slots 1 to 4. The pairs are
    // 8 1, 0 0, -1 0 and 9 3, so the first and the last fill slots 1 and 4 and keep their slot
    // numbers despite the gap.
    runEnding("scp_battle 0 7 1 2 8 1 0 0 -1 0 9 3");
    EXPECT_TRUE(logged(2, "scp_battle : 7"));
    EXPECT_EQ(m_world.m_calls,
              (std::vector<std::string>{"setBattle 1 8 1", "setBattle 4 9 3", "extra", "requestBattle 7 1 2"}));
    // Extra sets of 0 or less fill no slot; the flag is raised all the same.
    m_world.m_calls.clear();
    // The first value of a pair decides: 0 1 and -3 1 are skipped although their second value is
    // 1.
    runEnding("scp_battle 0 5 0 0 0 1 -3 1 0 0 0 0");
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"extra", "requestBattle 5 0 0"}));

    m_world.m_calls.clear();
    // Form 1 takes four party ids instead of pairs. 65535 means no member and is left out, so 5,
    // 65535, 7, 65535 becomes the party 5, 7. No extra encounters are raised here.
    runEnding("scp_battle 1 7 1 2 5 65535 7 65535");
    EXPECT_EQ(m_world.m_calls, std::vector<std::string>{"requestBattle 7 1 2"});
    EXPECT_EQ(m_world.m_party, (std::vector<std::uint16_t>{5, 7}));

    m_world.m_calls.clear();
    // Form 3 has no further operands and goes straight to the battle request.
    runEnding("scp_battle 3 11 2 1");
    EXPECT_EQ(m_world.m_calls, std::vector<std::string>{"requestBattle 11 2 1"});
}

TEST_F(MapChangeCommandsTest, EntryChecks) {
    // Mode 0 compares with the entry name of the last request. Taking the request clears the
    // pending mark but leaves that name in place, which the check relies on.
    ASSERT_TRUE(m_app.requestMapChange("m0100", "EN_south_gate", 0, false, false));
    takeRequest();
    struct Case {
        const char* command;
        bool inBox;
        std::int32_t result;
    };
    // The whole name has to match: EN_south is the start of EN_south_gate and still gives 0. In
    // mode 1 the last operand is handed to the field as the activeOnly switch.
    const Case cases[] = {
        {"entry_check 0 \"EN_south_gate\"", false, 1},
        {"entry_check 0 \"EN_south\"", false, 0},
        {"entry_check 1 \"EN_box\" 1", true, 1},
        {"entry_check 1 \"EN_box\" 0", false, 0},
    };
    for (const Case& c : cases) {
        m_world.m_inBox = c.inBox;
        // -5 is a value neither mode gives, so a command that wrote no result would be noticed.
        m_script.m_intResult = -5;
        run("  " + std::string(c.command));
        EXPECT_EQ(m_script.m_intResult, c.result) << c.command;
    }
    // Four checks leave two calls: mode 0 is answered from the stored entry name and does not ask
    // the field.
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"inBox EN_box 1", "inBox EN_box 0"}));
    // Another mode leaves the result alone.
    run("  entry_check 0 \"EN_south_gate\"\n  entry_check 4 \"EN_box\"");
    EXPECT_EQ(m_script.m_intResult, 1);
}

TEST_F(MapChangeCommandsTest, TalkEndHandsOverToTheOtherSlot) {
    TalkCharacter& partner = addTalker(20, 0x20000);
    TalkCharacter& bystander = addTalker(21, 0x20000);
    m_world.m_partner = 20;
    // Both slots hold a talk. Ending slot 0 finds mode 12 in slot 1, so the talk mode passes from
    // 10 to 12 and the field is not restored.
    m_world.m_slotModes[0] = 10;
    m_world.m_slotModes[1] = 12;
    m_world.m_slots[0] = {21};
    m_world.m_slots[1] = {20};
    m_world.m_talkMode = 10;
    m_app.setStateFlags(0x4);
    run("  talk_end 10 0\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_world.m_slotModes[0], -1);
    EXPECT_EQ(m_world.m_talkMode, 12);
    EXPECT_TRUE(m_world.m_slots[0].empty());
    EXPECT_EQ(m_world.m_slots[1], std::vector<std::uint16_t>{20});
    // The characters turn back, but the partner of the other talk stays.
    EXPECT_EQ(partner.m_restored, std::vector<std::string>{"10/0"});
    EXPECT_EQ(bystander.m_restored, std::vector<std::string>{"10/0"});
    // The partner is still in slot 1, so it is turned back with the rest but must not start moving
    // again before that talk ends as well.
    EXPECT_EQ(partner.m_resumed, 0);
    // The field is left as it is.
    EXPECT_EQ(m_world.m_calls, std::vector<std::string>{"highspeed"});
    EXPECT_EQ(m_app.getStateFlags(), 0x4u);

    // The first-run mark stays: the talk end that follows on the thread
    // skips its first-run steps and restores the field.
    m_world.m_calls.clear();
    // Slot 0 gets its talk back so that the first command hands over once more; the second then
    // finds no other talk and has to finish.
    m_world.m_slotModes[0] = 10;
    m_world.m_slotModes[1] = 12;
    run("  talk_end 10 0\n  talk_end 12 1");
    // One highspeed for two commands shows the first-run steps were skipped the second time, and
    // there is no hud call either. finishTalk can only come from the second command, as a
    // hand-over does not make it.
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"highspeed", "finishTalk"}));
    EXPECT_EQ(m_world.m_talkMode, -1);
}

TEST_F(MapChangeCommandsTest, TalkEndRestoresTheField) {
    TalkCharacter& partner = addTalker(20, 0x20000);
    // This character has no 0x20000 bit and sits in no talk slot, so the talk end has to pass it
    // by.
    TalkCharacter& other = addTalker(22, 0);
    m_world.m_partner = 20;
    m_world.m_slotModes[1] = 10;
    m_world.m_slots[1] = {20};
    m_world.m_talkMode = 10;
    // 0x1 is a bit the talk end does not own. It is set along with the others to show that they
    // are cleared one by one and the word is not simply zeroed.
    m_app.setStateFlags(0x4 | 0x80 | 0x2000 | 0x1);
    m_app.setFlag(775);
    m_app.setFlag(827);
    m_app.getGlow().strength = 3.0f;
    m_app.getDepthOfField().suppress = 1;
    m_app.m_scriptModeWord = 4;
    m_app.m_messageWindowFlag = 1;
    m_app.m_eventExecution = 1;
    m_app.setSpeedScale(0.25f, 1, 2.0f, 0);
    m_app.m_menuCaptureHeld = 1;
    m_app.setFieldTimeMode(3);
    // This table is reached through a function and not through the fixture, so the test works on a
    // reference to the same object the command resets. Ids go into the first entry and a later one
    // to show that clearing does not stop at the first gap.
    TalkCharacterTable& talkers = getTalkCharacterTable();
    talkers.ids[0] = 20;
    talkers.ids[7] = 22;
    talkers.mode = 12;
    talkers.companions[1] = 4;
    m_script.m_eventMode = 1;
    run("  talk_end 12 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(partner.m_restored, std::vector<std::string>{"12/1"});
    EXPECT_TRUE(other.m_restored.empty());
    EXPECT_EQ(partner.m_resumed, 1);
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"highspeed", "hud 0.000", "finishTalk"}));
    // The masks are written in decimal: 1536 is 0x600 and 84 is 0x54. This kind of talk neither
    // stops a key animation nor resets the camera, as a talk end of kind 0 does.
    EXPECT_EQ(m_world.m_camera.m_calls,
              (std::vector<std::string>{"clearStateBits 1536", "requestSnap", "clearStateBits 84", "clearStateBits 4"}));
    EXPECT_FALSE(m_world.m_talkCamera);
    EXPECT_EQ(m_world.m_talkMode, -1);
    EXPECT_EQ(m_world.m_slotModes[1], -1);
    EXPECT_TRUE(m_world.m_slots[1].empty());
    EXPECT_EQ(m_script.m_eventMode, 0);
    EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u);
    // 0x4, 0x80 and 0x2000 are gone, 0x1 is kept, and 0x20000 was raised by the talk end itself.
    EXPECT_EQ(m_app.getStateFlags(), 0x20000u | 0x1u);
    EXPECT_FALSE(m_app.checkFlag(775));
    EXPECT_FALSE(m_app.checkFlag(827));
    EXPECT_FLOAT_EQ(m_app.getGlow().strength, 1.5f);
    EXPECT_EQ(m_app.getDepthOfField().suppress, 0);
    EXPECT_EQ(m_app.m_scriptModeWord, 0);
    EXPECT_EQ(m_app.m_messageWindowFlag, 0);
    EXPECT_EQ(m_app.m_eventExecution, 0);
    // The field's time scale is whole again at once and no longer applied.
    EXPECT_FLOAT_EQ(m_app.getSpeedScale().current, 1.0f);
    EXPECT_FALSE(m_app.isSpeedScaleRunning());
    EXPECT_EQ(m_app.m_menuCaptureHeld, 0) << "the camp menu captures again";
    EXPECT_EQ(m_app.getFieldTimeMode(), 1);
    for (const std::uint16_t id : talkers.ids) {
        EXPECT_EQ(id, 0xFFFF);
    }
    // The table's resting mode is 10, so the 12 set above has to be put back along with the ids.
    EXPECT_EQ(talkers.mode, 10);
    EXPECT_EQ(talkers.companions[0] | talkers.companions[1], 0);
}

// The talk's end rebuilds the current team's roster; in the Infinity mode
// the one-person list is the party for that time, and only for that time.
TEST_F(MapChangeCommandsTest, TalkEndRefreshesTheCurrentTeamsRoster) {
    struct Case {
        bool infinity;
        bool onePersonFlag;
        std::uint32_t expected;
    };
    // The two Infinity cases differ in how flag 814 stands beforehand. The roster comes out the
    // same, and the flag must end as it began, so it has to be saved and put back, not just
    // cleared.
    for (const Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 1}}) {
        TeamRoster& roster = *m_app.getTeamRoster();
        // The roster lives in the application across the cases, so it is started afresh; otherwise
        // a member found in one case would still count in the next.
        roster.initialise();
        m_app.setWork(39, 3);
        // Character 40 stands fifth in the one-person list: an extra member there only.
        CharacterList onePerson;
        // The position matters: the first four entries do not become extra members, so from this
        // list character 40 alone reaches the roster.
        for (const std::uint16_t id : {0, 1, 2, 3, 40}) {
            (void)onePerson.add(id);
        }
        m_app.setAltPartyList(onePerson);
        c.infinity ? m_app.setFlag(29256) : m_app.resetFlag(29256);
        c.onePersonFlag ? m_app.setFlag(814) : m_app.resetFlag(814);
        run("  talk_end 0 0");
        EXPECT_EQ(roster.getCount(3), c.expected) << c.infinity << c.onePersonFlag;
        EXPECT_EQ(roster.getMember(0, 3), c.expected != 0 ? 40 : TeamRoster::kNone);
        EXPECT_EQ(m_app.checkFlag(814), c.onePersonFlag) << "the flag is as it was";
    }
}

// Both ways out of a talk raise the character viewer's unlock bits of the
// flags the talk set.
TEST_F(MapChangeCommandsTest, TalkEndRaisesTheViewerUnlocksOnBothWaysOut) {
    auto* viewer = new CharaViewer::DataTable();
    m_app.getTables().charaViewer = viewer;  // the application deletes it
    // The records are indexed right below, so the test must stop here if the resize fails.
    ASSERT_EQ(resizeRecords(viewer->charaParams, 2), Zizuz::ZE_RESULT_NO_ERROR);
    viewer->charaParams[0].unlockFlag = 950;
    viewer->charaParams[1].unlockFlag = 951;
    // Flag 960 is never set in this test, so the records should show the unlock bit by itself,
    // 0x01.
    viewer->charaParams[0].altNameFlag = 960;
    viewer->charaParams[1].altNameFlag = 960;
    // The pointer is taken once and read after each command, so it sees the saved bytes as they
    // change. Records are four bytes apart: index 0 belongs to the first character and index 4 to
    // the second.
    const std::uint8_t* records = m_app.getSystemSaveData().viewerCharaRecord(0);
    m_world.m_slotModes[0] = 10;
    m_world.m_slotModes[1] = 12;
    m_world.m_talkMode = 10;
    m_app.setFlag(950);
    run("  talk_end 10 0");
    EXPECT_EQ(records[0], 0x01) << "the other slot's talk goes on";
    EXPECT_EQ(records[4], 0x00);
    ASSERT_EQ(m_world.m_talkMode, 12);
    // Set only after the hand-over, so this bit can come from nothing but the second talk end,
    // which takes the full way out.
    m_app.setFlag(951);
    run("  talk_end 12 1");
    EXPECT_EQ(m_world.m_talkMode, -1);
    EXPECT_EQ(records[4], 0x01) << "the talk is over";
}

TEST_F(MapChangeCommandsTest, TalkEndOfAPlainTalkSnapsTheCamera) {
    run("  talk_end 0 0");
    // Kind 0 brings the field display back over 0.4 seconds, while kind 12 shows it at once with
    // 0.
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"highspeed", "hud 0.400", "finishTalk"}));
    EXPECT_EQ(m_world.m_camera.m_calls,
              (std::vector<std::string>{"clearStateBits 1536", "requestSnap", "stopKeyAnimation", "clearStateBits 84",
                                        "reset", "clearStateBits 4"}));
}

}  // namespace

namespace {

// A ride the test moves along by hand: mounts that may fail, the state the
// field reports and the steps asked of it.
class RideField : public ScriptTest::FakeFieldMap {
public:
    // A refusal uses up one count and leaves the state alone. A success goes to 1, mount under
    // way; the test sets 2 by hand when the rider is to be up.
    bool mountForScript(std::uint16_t rider, bool noFade) override {
        m_calls.push_back("mount " + std::to_string(rider) + (noFade ? " nofade" : ""));
        if (m_mountRefusals > 0) {
            --m_mountRefusals;
            return false;
        }
        m_state = 1;
        return true;
    }
    // The state stays at 3 until the test sets 0, so a command that waits for the dismount can be
    // held for as long as needed.
    void dismountForScript(bool atOnce, bool finish) override {
        m_calls.push_back(std::string("dismount") + (atOnce ? " now" : "") + (finish ? " finish" : ""));
        m_state = 3;
    }
    std::int32_t getMountState() override { return m_state; }
    bool isDismountBusy() override { return m_busy; }
    void rideStep(std::uint8_t mode) override { m_calls.push_back("step " + std::to_string(mode)); }
    // A viewer the test finishes by hand.
    void startCharaViewer() override {
        m_calls.push_back("viewer");
        m_viewer = 1;
    }
    bool isCharaViewerRunning() override { return m_viewer == 1; }
    // A running viewer is refused and stays. A finished one goes back to 0, and none at all also
    // answers true, so asking twice does no harm.
    bool finishCharaViewer() override {
        if (m_viewer == 1) {
            return false;
        }
        m_viewer = 0;
        return true;
    }
    std::int32_t m_viewer = 0;  // 0 none, 1 running, 2 finished
    std::int32_t m_state = 0;
    std::int32_t m_mountRefusals = 0;
    bool m_busy = false;
};

class RideCommandTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        setFieldMap(&m_ride);
    }
    void run(const std::string& lines) {
        m_thread.init();
        // Calls are dropped at every run, so a test compares what the latest script asked and need
        // not clear the list itself.
        m_ride.m_calls.clear();
        ASSERT_TRUE(loadSource(m_script, ".script ride\n.function Main\nMain:\n" + lines + "\n  end\n"));
        m_script.setVar(63, 0);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    void frame() { m_thread.update(1.0f / 60.0f); }
    ScriptScn m_script;
    ScriptScnThread m_thread;
    RideField m_ride;
};

TEST_F(RideCommandTest, EveryModeConsumesItsOperands) {
    for (bool withField : {true, false}) {
        setFieldMap(withField ? static_cast<ScriptFieldMap*>(&m_ride) : nullptr);
        // 12 and 13 are left out because they wait for the field, and a waiting thread would not
        // reach the sentinel within the run. The round trip below covers their operands.
        for (int mode : {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14, 15, 16, 17, 18, 19, 255}) {
            const std::string command = "ride " + std::to_string(mode) + " 1";
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
    const ScriptTool::Bytes first = assembled(".function Main\nMain:\n  ride 12 1\n  ride 13 0\n  end\n");
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    expectCutCommandEnds(m_script, m_thread, "ride 1 0");
}

TEST_F(RideCommandTest, AMountWaitsAndAFailedOneIsTriedAgain) {
    m_ride.m_mountRefusals = 1;
    m_thread.m_chrId = 3900;
    run("  ride 12 0\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_ride.m_calls, std::vector<std::string>{"mount 65535 nofade"});
    // With the mark clear the command counts as not yet started, so the next frame runs it again
    // from the beginning instead of waiting for a mount that never began.
    EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u) << "the mark cleared for the retry";
    frame();
    EXPECT_EQ(m_ride.m_calls.size(), 2u) << "tried again";
    EXPECT_NE(m_thread.m_flags & ScriptThread::kWaiting, 0u);
    frame();
    // The state is still 1 here. The waiting mark keeps the command from mounting a second time on
    // every frame until the state becomes 2.
    EXPECT_EQ(m_ride.m_calls.size(), 2u) << "started once: it waits";
    EXPECT_EQ(m_script.getVar(63), 0);
    m_ride.m_state = 2;
    frame();
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u);
}

TEST_F(RideCommandTest, ADismountWaitsForTheStateAndTheBusyByte) {
    m_ride.m_state = 2;
    run("  ride 13 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_ride.m_calls, std::vector<std::string>{"dismount now finish"});
    m_ride.m_state = 0;
    // The state alone would let the script go on, so the busy byte is raised at the same moment to
    // show that both have to be clear.
    m_ride.m_busy = true;
    frame();
    EXPECT_EQ(m_script.getVar(63), 0);
    m_ride.m_busy = false;
    frame();
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_ride.m_calls.size(), 1u);
    // 17 and 11 are handed to the field as steps with their own number, while 6 asks nothing of
    // it.
    run("  ride 17 0\n  ride 11 0\n  ride 6 0");
    EXPECT_EQ(m_ride.m_calls, (std::vector<std::string>{"step 17", "step 11"}));
}

// The character viewer: started, waited for while it runs, and asked
// whether it has finished (none counts as finished).
TEST_F(RideCommandTest, TheCharacterViewerIsStartedWaitedForAndAsked) {
    for (bool withField : {true, false}) {
        setFieldMap(withField ? static_cast<ScriptFieldMap*>(&m_ride) : nullptr);
        // Mode 0 is left out: it would set the viewer running, and mode 1 would then wait and not
        // reach the sentinel.
        for (int mode : {1, 2, 3, 255}) {
            const std::string command = "chara_viewer " + std::to_string(mode);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
    setFieldMap(&m_ride);
    const ScriptTool::Bytes first = assembled(".function Main\nMain:\n  chara_viewer 0\n  chara_viewer 2\n  end\n");
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    expectCutCommandEnds(m_script, m_thread, "chara_viewer 1");

    run("  set_int_var 63 [ 0 ]\n  chara_viewer 0\n  chara_viewer 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_ride.m_calls, std::vector<std::string>{"viewer"});
    frame();
    EXPECT_EQ(m_script.getVar(63), 0) << "waits while the viewer runs";
    // The command lets the script go on for any state but running, so 2 is enough to end the wait;
    // the viewer is not let go by mode 1 but by asking with mode 2.
    m_ride.m_viewer = 2;
    frame();
    EXPECT_EQ(m_script.getVar(63), 1);
    struct Case {
        std::int32_t viewer;
        std::int32_t result;
        std::int32_t after;
    };
    // The three states in turn: 1 gives 0 and keeps running, 2 gives 1 and drops to 0, and 0 gives
    // 1 and stays 0.
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 0}, Case{0, 1, 0}}) {
        m_ride.m_viewer = c.viewer;
        run("  chara_viewer 2");
        EXPECT_EQ(m_script.m_intResult, c.result) << c.viewer;
        EXPECT_EQ(m_ride.m_viewer, c.after) << "a finished viewer is let go";
    }
}

}  // namespace
