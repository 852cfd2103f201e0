// The field control command run from assembled scripts against a recording
// field and the application: every row's operands, the boxes, the thread's
// end, ride seating and its refusals, partners, the talk queries, the
// nearest object's variables (the mini-game rows: minigame_commands_test).
#include "game/app/kx3_app_save_areas.h"
#include "game/missions/field_windows.h"
#include "game/missions/item_manager.h"
#include "game/app/game_data_tables.h"
#include "game/tables/inf_rf_table.h"
#include "tools/tbl/tbl_writer.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCamera;
using ScriptTest::FakeCharacter;
using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptFixture;

// Character double for rows that pass values to a character. Plain settings land in fields that a
// check can read back, while the ground probe and the appearance change go as text into the
// inherited m_calls, where their order and arguments can be compared.
class PartnerCharacter : public FakeCharacter {
public:
    using FakeCharacter::FakeCharacter;
    // 0xFFFF stands for no partner, the same number a script passes as 65535 to undo a pair.
    std::uint16_t getGearPartner() const override { return m_gear; }
    void setGearPartner(std::uint16_t id) override { m_gear = id; }
    std::uint16_t m_gear = 0xFFFF;
    // What the value rows set and read.
    void setScriptValue(float value) override { m_valueD = value; }
    void markClipPhaseSync() override { m_phaseSync = true; }
    void setHoldByte(bool on) override { m_holdByte = on; }
    void setClipHold(bool on) override { m_clipHold = on; }
    // Mode 1 flips the sign rather than taking the size, so it yields a positive number just for a
    // negative lean: the default -0.25 comes back as 0.25.
    float getLeanValue(std::uint8_t mode) const override { return mode == 1 ? -m_lean : m_lean; }
    // Keeps the script pointer as well as the value, so a check can tell that the calling script
    // was handed over.
    void setTalkValue(std::uint16_t value, KX3Script* script) override {
        m_talkValue = value;
        m_talkScript = script;
    }
    void probeGround(bool behind) override { m_calls.push_back(behind ? "probe behind" : "probe ahead"); }
    bool getFlagH() const override { return m_flagH; }
    bool m_flagH = false;
    // Writes the refresh argument as a word, so id 12 without a refresh reads "appearance 12
    // kept".
    void setAppearance(std::uint16_t id, bool refresh) override {
        m_calls.push_back("appearance " + std::to_string(id) + (refresh ? " refresh" : " kept"));
    }
    float m_valueD = 0.0f;
    bool m_phaseSync = false;
    bool m_holdByte = false;
    bool m_clipHold = false;
    float m_lean = -0.25f;
    std::uint16_t m_talkValue = 0;
    KX3Script* m_talkScript = nullptr;
};

// Field double with two kinds of override: actions append one line of text to m_calls, and queries
// answer from fields a case sets beforehand. Cases compare the whole call list, so an extra,
// missing or reordered call fails them; changing the wording of a line here means changing the
// expected lists too.
class ControlField : public FakeFieldMap {
public:
    // Partners are searched first, by id alone and whatever the flags ask for, so a partner hides
    // a plain character of the same id. Ids not found here fall through to the base field.
    ScriptCharacter* findChara(std::uint16_t id, std::uint32_t flags) override {
        for (auto& c : m_partners) {
            if (c->m_id == id) {
                return c.get();
            }
        }
        return FakeFieldMap::findChara(id, flags);
    }
    void setTreasureBox(const char* object, const char* name, std::uint16_t flag, std::int32_t value) override {
        m_calls.push_back(std::string("box ") + object + " " + name + " " + std::to_string(flag) + " " +
                          std::to_string(value));
    }
    // A fixed 7 lets a case see that the return value reaches the script's result.
    std::int32_t openTreasureAtLookPoint(bool skip) override {
        m_calls.push_back(skip ? "open 1" : "open 0");
        return 7;
    }
    void closeTreasureAtLookPoint() override { m_calls.push_back("close"); }
    // Records the first, third and last of the six values. With 3 1 9998 10 11 1 the line ends in
    // "3 9998 1", so a shifted operand shows up.
    void setBreakObject(const char* object, const char* name, const std::int32_t* v) override {
        m_calls.push_back(std::string("break ") + object + " " + name + " " + std::to_string(v[0]) + " " +
                          std::to_string(v[2]) + " " + std::to_string(v[5]));
    }
    // Knows one object. The coordinates are exact binary fractions, so their thousandths are whole
    // numbers (1.5 gives 1500), and a miss leaves the caller's array untouched.
    bool findNearestMapObject(const char* name, float at[3]) override {
        if (std::string(name) != "lamp") {
            return false;
        }
        at[0] = 1.5f;
        at[1] = -2.25f;
        at[2] = 3.0f;
        return true;
    }
    std::int16_t getTalkMode() override { return m_talkMode; }
    // The slot indexes the two-entry array directly, so it has to be 0 or 1.
    std::int16_t getTalkSlotMode(std::uint32_t slot) override { return m_slotModes[slot]; }
    bool getEventEndFlags(std::int16_t id, std::uint16_t flags[2]) override {
        // Counted before the id is checked, so lookups of unknown events count too; the range
        // checks depend on that.
        ++m_eventLookups;
        // Events 2 and 3 of the table; 3 has no end-part flag.
        if (id != 2 && id != 3) {
            return false;
        }
        flags[0] = static_cast<std::uint16_t>(id == 2 ? 100 : 102);
        // A 0 here means the event has no second flag, and the command has to skip it rather than
        // set flag 0.
        flags[1] = static_cast<std::uint16_t>(id == 2 ? 101 : 0);
        return true;
    }
    std::uint32_t m_eventLookups = 0;
    // Two sets exist, 0 and 1. Any higher number fails and leaves the output as it was.
    bool getSavedFlagSet(std::uint32_t set, std::uint32_t* out) override {
        if (set >= 2) {
            return false;
        }
        *out = m_saved[set];
        return true;
    }
    // The gate faces a half turn, so an offset made relative to it has its x and z negated, which
    // makes the expected positions easy to work out by hand.
    bool getMapObjectPlacement(const char* name, float at[3], float* yaw) override {
        if (std::string(name) != "gate") {
            return false;
        }
        at[0] = 4.0f;
        at[1] = 1.0f;
        at[2] = -2.0f;
        *yaw = 3.14159265f;
        return true;
    }
    bool setLookPointValue(const char* name, std::uint16_t value) override {
        m_calls.push_back(std::string("look value ") + name + " " + std::to_string(value));
        return true;
    }
    bool setMapObjectSecondFlag(const char* name, std::uint16_t flag) override {
        m_calls.push_back(std::string("second flag ") + name + " " + std::to_string(flag));
        return true;
    }
    bool testGameFlag28() override { return m_flag28; }
    std::int32_t getMountKind() override { return m_mountKind; }
    void clearMountsNearPlayer() override { m_calls.push_back("clear mounts"); }
    void setBikePaint(ScriptCharacter* bike, std::uint16_t paint) override {
        m_calls.push_back("paint " + std::to_string(bike->getId()) + " " + std::to_string(paint));
    }
    // Records seat and pose last, in that order, and reports success, so a missing line means that
    // the command itself held the rider back.
    bool seatEventRider(ScriptCharacter* rider, ScriptCharacter* mount, std::int32_t seat,
                        std::uint32_t pose) override {
        m_calls.push_back("seat " + std::to_string(rider->getId()) + " on " + std::to_string(mount->getId()) + " " +
                          std::to_string(seat) + " " + std::to_string(pose));
        return true;
    }
    void unseatEventRider(ScriptCharacter* rider) override { m_calls.push_back("unseat " + std::to_string(rider->getId())); }
    void unseatEventRiders() override { m_calls.push_back("unseat all"); }
    void makeCompanion(ScriptCharacter* character) override {
        m_calls.push_back("companion " + std::to_string(character->getId()));
    }
    // A null character is a legal argument here and is written as "seated". The radius goes
    // through std::to_string, which prints six decimals, hence 0.500000 in the expected lists.
    void setFollowerSeat(std::uint32_t seat, ScriptCharacter* c, std::uint32_t flags, float radius) override {
        m_calls.push_back("follower seat " + std::to_string(seat) + " " +
                          (c != nullptr ? std::to_string(c->getId()) : std::string("seated")) + " " +
                          std::to_string(flags) + " " + std::to_string(radius));
    }
    void createFollower(std::uint32_t seat, std::uint16_t model, float radius, float height, std::uint8_t kind,
                        std::uint8_t stand, std::uint16_t options) override {
        m_calls.push_back("create follower " + std::to_string(seat) + " " + std::to_string(model) + " " +
                          std::to_string(radius) + " " + std::to_string(height) + " " + std::to_string(kind) + " " +
                          std::to_string(stand) + " " + std::to_string(options));
    }
    void removeFollower(std::uint32_t seat) override { m_calls.push_back("remove follower " + std::to_string(seat)); }
    // Id 30 is the one follower, which gives the query a yes and a no among existing characters.
    bool isFollower(ScriptCharacter* c) override { return c->getId() == 30; }
    void placeFollowers() override { m_calls.push_back("place followers"); }
    void attachRidersAuto(bool bike, bool storeBack) override {
        m_calls.push_back(std::string("riders auto ") + (bike ? "bike" : "horse") + (storeBack ? " stored" : ""));
    }
    void playRidersMotion(ScriptCharacter* mount, std::int32_t kind, float blend) override {
        m_calls.push_back("riders of " + std::to_string(mount->getId()) + " motion " + std::to_string(kind) + " " +
                          std::to_string(blend));
    }
    bool addFieldGuide(ScriptCharacter* c, const FieldGuideValues& v) override {
        m_calls.push_back("guide " + std::to_string(c->getId()) + " " + std::to_string(v.a) + " " +
                          std::to_string(v.b) + " " + std::to_string(v.c) + " " + std::to_string(v.d) + " " +
                          std::to_string(v.e));
        return true;
    }
    void removeFieldGuide(ScriptCharacter* c, std::uint16_t guide) override {
        m_calls.push_back("no guide " + std::to_string(c->getId()) + " " + std::to_string(guide));
    }
    void openCounterWindow(std::uint32_t work, const char* caption) override {
        m_calls.push_back("counter " + std::to_string(work) + " " + caption);
    }
    void closeCounterWindow() override { m_calls.push_back("counter closed"); }
    // A non-null object name wins; otherwise the character is read and must not be null. A null
    // texture name is written as "-" so that the three positions stay distinct.
    void swapTextures(const char* object, ScriptCharacter* c, std::int32_t material, const char* const names[3]) override {
        std::string call = "swap " + (object != nullptr ? std::string(object) : std::to_string(c->getId())) + " " +
                           std::to_string(material);
        for (int n = 0; n < 3; ++n) {
            call += names[n] != nullptr ? " " + std::string(names[n]) : std::string(" -");
        }
        m_calls.push_back(call);
    }
    void resetTextureSwaps(ScriptCharacter* c) override { m_calls.push_back("no swaps " + std::to_string(c->getId())); }
    CampMenu* getCampMenu() override { return &m_camp; }
    HorseMenu* getHorseMenu() override { return &m_horse; }
    FieldMinimapSettings* getMinimap() override { return &m_minimap; }
    // The returned reference stays valid when more partners are added, because the vector holds
    // pointers and growing it does not move the characters themselves.
    PartnerCharacter& addPartner(std::uint16_t id) {
        m_partners.push_back(std::make_unique<PartnerCharacter>(id));
        return *m_partners.back();
    }
    std::vector<std::unique_ptr<PartnerCharacter>> m_partners;
    // -1 until a case sets a mode, like both slot modes below.
    std::int16_t m_talkMode = -1;
    std::int16_t m_slotModes[2] = {-1, -1};
    // What getSavedFlagSet hands out for sets 0 and 1.
    std::uint32_t m_saved[2] = {0x30, 0x8001};
    bool m_flag28 = false;
    std::int32_t m_mountKind = 0;
    CampMenu m_camp;
    HorseMenu m_horse;
    FieldMinimapSettings m_minimap;
};

// Runs short scripts against ControlField. A case sets up the field or the application, calls run,
// then reads the script's result, its variables, the recorded calls or the log.
class FieldControlCommandTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Comes after the base set-up and makes m_world the field that the commands act on.
        setFieldMap(&m_world);
    }
    // Wraps the lines in a Main function, loads it and starts it on a fresh thread. Only script
    // and thread start over: characters, recorded calls and application state carry on from one
    // run to the next within a case. The ASSERTs leave this helper, not the calling case.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script control\n.function Main\nMain:\n" + lines + "\n  end\n"));
        // Cleared after the load, so a 1 found here later was written by the sentinel line of this
        // very script.
        m_script.setVar(63, 0);
        // Cases read their results straight after this call without an update, so their commands
        // have to finish within the start.
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    ControlField m_world;
};

// Puts a sentinel write behind each command. If a row read too few or too many operands, the
// script would go on from the wrong place and the sentinel would not run as written.
TEST_F(FieldControlCommandTest, EveryRowConsumesItsOperands) {
    // Rows 49 and 79 choose their operand list by their first operand, so several forms of each
    // appear, along with selectors that take nothing more (49 9, 79 7). Row 27 is left out because
    // it ends the thread before the sentinel. A new row belongs in this list with its full
    // operands.
    const std::vector<std::string> commands = {
        "field_ctrl 10 1", "field_ctrl 11 7", "field_ctrl 12", "field_ctrl 13 \"box01\" \"TB_a\" 100 9999",
        "field_ctrl 14 1", "field_ctrl 15", "field_ctrl 16", "field_ctrl 17", "field_ctrl 18", "field_ctrl 19",
        "field_ctrl 20 \"rock\" \"LP\" 3 1 9998 0 0 1", "field_ctrl 21 \"rock\"", "field_ctrl 22",
        "field_ctrl 23 0 100", "field_ctrl 24 7 1", "field_ctrl 25 \"door\" \"LP_door\"", "field_ctrl 26 7",
        "field_ctrl 31", "field_ctrl 32", "field_ctrl 33 65535 2.5", "field_ctrl 34 7", "field_ctrl 35 0 7 3 1.5",
        "field_ctrl 36 7", "field_ctrl 37", "field_ctrl 38 0 300 5 \"Count\"", "field_ctrl 39", "field_ctrl 40",
        "field_ctrl 41 1 7", "field_ctrl 42", "field_ctrl 43 0 \"LP\" 3", "field_ctrl 44 0 -1.0 2.0",
        "field_ctrl 45", "field_ctrl 46", "field_ctrl 47", "field_ctrl 48 0x10", "field_ctrl 49 0 1 7 1.0 2.0 1 2 3",
        "field_ctrl 49 1 1", "field_ctrl 49 2 7", "field_ctrl 49 3", "field_ctrl 49 9", "field_ctrl 52 0x10",
        "field_ctrl 53 1 7 \"obj\" 5 \"a\" \"b\" \"c\"", "field_ctrl 54 1", "field_ctrl 55 7 1 2 0",
        "field_ctrl 56 1 42", "field_ctrl 57 7", "field_ctrl 58 7 0xF000 1.0 0.0 1.0 90.0 1",
        "field_ctrl 59 0 7 1 2 3 4 0.5", "field_ctrl 62 0 \"lamp\" 4", "field_ctrl 63", "field_ctrl 64 7",
        "field_ctrl 65", "field_ctrl 66 7 2", "field_ctrl 67", "field_ctrl 68 1.0 2.0 3.0", "field_ctrl 69 4.0",
        "field_ctrl 70 5.0", "field_ctrl 71 0 7", "field_ctrl 72 7 1.5", "field_ctrl 73 7 8", "field_ctrl 74 7 2",
        "field_ctrl 75 7", "field_ctrl 76 1 2 1", "field_ctrl 77 0.5", "field_ctrl 78 1", "field_ctrl 79 0 1 7",
        "field_ctrl 79 1 2", "field_ctrl 79 2 7 8 1", "field_ctrl 79 3 7", "field_ctrl 79 4 7 8 1 2",
        "field_ctrl 79 10 7 1 5 0", "field_ctrl 79 7", "field_ctrl 80 1.0", "field_ctrl 81 7 \"Name\"",
        "field_ctrl 82 7 8 1", "field_ctrl 83 7", "field_ctrl 84 7 5", "field_ctrl 85", "field_ctrl 86 7",
        "field_ctrl 87 1", "field_ctrl 88 7 \"obj\" 1.0 0.0 1.0 90.0 0", "field_ctrl 89", "field_ctrl 90 1 3 1",
        "field_ctrl 91 1.0", "field_ctrl 92 1.0", "field_ctrl 93 7 5", "field_ctrl 95 7 0.1 0.2 0.3",
        "field_ctrl 96 7 0.5", "field_ctrl 97 1 2 1", "field_ctrl 98 \"obj\"", "field_ctrl 99 \"lamp\" 1 2 3",
        "field_ctrl 100 1", "field_ctrl 101 1 0.5 0.5 0.5 0.5 1.0 2.0 3.0", "field_ctrl 108 1 2 3",
        "field_ctrl 111 0 1 2", "field_ctrl 115 1 2", "field_ctrl 121 4", "field_ctrl 122", "field_ctrl 200",
    };
    // Operands have to be consumed whether or not character 7 exists. The pass without it comes
    // first, since once added the character stays for the rest of the case.
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_world.addCharacter(7);
        }
        for (const std::string& command : commands) {
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            // The mini-game rows wait one frame after their start.
            m_thread.update(1.0f / 60.0f);
            expectSentinelRan(m_script, m_thread, command);
        }
    }
    // These commands have operand lists of different lengths, strings and a variable operand.
    // Taking them apart and assembling the text again must give the same bytes, so the
    // disassembler has to agree with the assembler on the operands of each one.
    const ScriptTool::Bytes first = assembled(
        ".function Main\nMain:\n  field_ctrl 49 0 1 7 1.0 2.0 1 2 3\n  field_ctrl 79 10 7 1 5 0\n  field_ctrl 79 7\n"
        "  field_ctrl 13 \"box01\" \"TB_a\" 100 9999\n  field_ctrl 48 var:4\n  field_ctrl 12\n  end\n");
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    // A command whose bytes stop early must end the thread without acting on the field with
    // half-read operands.
    for (const char* cut : {"field_ctrl 13 \"box01\" \"TB_a\" 100 9999", "field_ctrl 49 0 1 7 1.0 2.0 1 2 3",
                            "field_ctrl 99 \"lamp\" 1 2 3"}) {
        // The loops above filled the list, so it has to be emptied for the check below to mean
        // anything.
        m_world.m_calls.clear();
        expectCutCommandEnds(m_script, m_thread, cut);
        EXPECT_TRUE(m_world.m_calls.empty()) << cut;
    }
}

TEST_F(FieldControlCommandTest, BoxesAndBreakableObjects) {
    run("  field_ctrl 13 \"box01\" \"TB_a\" 100 205\n  field_ctrl 14 1\n  field_ctrl 15\n"
        "  field_ctrl 20 \"rock\" \"LP_rock\" 3 1 9998 10 11 1");
    // The 7 comes from row 14. Rows 15 and 20 run after it, so this also shows that they leave the
    // result alone.
    EXPECT_EQ(m_script.m_intResult, 7);
    EXPECT_EQ(m_world.m_calls,
              (std::vector<std::string>{"box box01 TB_a 100 205", "open 1", "close", "break rock LP_rock 3 9998 1"}));
}

TEST_F(FieldControlCommandTest, RestingTheActingCharacterEndsTheThread) {
    FakeCharacter& self = m_world.addCharacter(7);
    m_thread.init();
    ASSERT_TRUE(loadSource(m_script, ".script control\n.function Main\nMain:\n  field_ctrl 27\n  set_int_var 63 [ 1 ]\n  end\n"));
    m_script.setVar(63, 0);
    // The acting character has to be set between init and start, which is why this case does not
    // use run.
    m_thread.m_chrId = 7;
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_FALSE(m_thread.isRunning());
    // One more frame shows that the thread has ended for good and is not merely waiting: the
    // sentinel still does not run.
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 0);
    (void)self;
}

TEST_F(FieldControlCommandTest, ResultsAndTuningValues) {
    struct Case {
        const char* command;
        std::int32_t result;
    };
    // The values differ from the -9 written before each command, so an answer cannot be confused
    // with the starting value.
    m_world.m_talkMode = 12;
    m_world.m_slotModes[0] = 12;
    m_world.m_slotModes[1] = 20;
    const Case cases[] = {
        {"field_ctrl 56 1 42", 42},
        {"field_ctrl 87 0", 12},
        {"field_ctrl 87 1", 20},
        {"field_ctrl 10 0", 0},
        {"field_ctrl 10 7", 0},
        // The application's string test 0, which the game never makes hold.
        {"field_ctrl 63", 0},
    };
    for (const Case& c : cases) {
        // Row 56 first writes -9, a result no case expects. A row that failed to write its answer
        // would leave the -9 and fail, even where the right answer is 0.
        run("  field_ctrl 56 1 -9\n  " + std::string(c.command));
        EXPECT_EQ(m_script.m_intResult, c.result) << c.command;
    }
    // Mode 0 of row 56 leaves the result alone.
    run("  field_ctrl 56 1 5\n  field_ctrl 56 0 42");
    EXPECT_EQ(m_script.m_intResult, 5);
    // Row 68 fills entries 0 to 2 of the tuning array, row 69 entry 3 and row 70 entry 4.
    run("  field_ctrl 68 1.0 2.0 3.0\n  field_ctrl 69 4.0\n  field_ctrl 70 5.0");
    EXPECT_EQ(m_app.m_fieldTuning[0], 1.0f);
    EXPECT_EQ(m_app.m_fieldTuning[2], 3.0f);
    EXPECT_EQ(m_app.m_fieldTuning[3], 4.0f);
    EXPECT_EQ(m_app.m_fieldTuning[4], 5.0f);
}

// The three numbers after the name are variable indices in the map script, not in the calling one.
// Positions are stored as thousandths in integers.
TEST_F(FieldControlCommandTest, NearestObjectWritesTheMapScriptsVariables) {
    ScriptScn map;
    ASSERT_TRUE(loadSource(map, ".script map\n.function Main\nMain:\n  end\n", "map"));
    // Slot 2 is where the command looks for the map script.
    m_world.m_scripts[2] = &map;
    // The run below names 64 as its third target, so variable 3 has to keep this -1.
    map.setVar(3, -1);
    run("  field_ctrl 99 \"lamp\" 1 2 64");
    EXPECT_EQ(map.getVar(1), 1500);
    // -2.25 times 1000: the sign survives the conversion.
    EXPECT_EQ(map.getVar(2), -2250);
    EXPECT_EQ(map.getVar(3), -1);
    // No such object: nothing written.
    map.setVar(1, 0);
    run("  field_ctrl 99 \"none\" 1 2 3");
    EXPECT_EQ(map.getVar(1), 0);
    // The map script is local to this case while the field outlives its body, so the pointer has
    // to go before the script is destroyed.
    m_world.m_scripts.erase(2);
}

// Row 55 takes a character, a place, a seat and a kind, where 0 is the horses and 1 the bikes. The
// special places 254 and 255 clear instead of seating.
TEST_F(FieldControlCommandTest, RideSeatingAndItsRefusals) {
    m_world.addCharacter(21);
    RiderSeats& seats = m_app.getSaveAreas()->riderSeats;
    seats.clear();
    run("  field_ctrl 55 21 1 2 0\n  field_ctrl 55 21 2 0 1");
    // The two tables are separate, so one character can hold a place in both at once.
    EXPECT_EQ(seats.getSeat(RiderSeats::kHorse, 1, 2), 21);
    EXPECT_EQ(seats.getSeat(RiderSeats::kBike, 2, 0), 21);
    // A refused place still takes the character out of its table first.
    run("  field_ctrl 55 21 4 0 0\n  field_ctrl 55 21 3 0 1");
    EXPECT_TRUE(logged(1, "invalid horse no: 4(max=3)"));
    // The limits differ by kind: 3 is refused as a bike number although the horses' maximum is 3.
    EXPECT_TRUE(logged(1, "invalid bike no: 3(max=2)"));
    // The refused calls named other places, yet the old seats are empty, which shows that the
    // removal comes before the range check.
    EXPECT_EQ(seats.getSeat(RiderSeats::kHorse, 1, 2), -1);
    EXPECT_EQ(seats.getSeat(RiderSeats::kBike, 2, 0), -1);
    run("  field_ctrl 55 21 1 2 0\n  field_ctrl 55 21 2 0 1");
    // 255 takes the raw id out; 254 empties the table.
    run("  field_ctrl 55 21 255 0 0");
    EXPECT_EQ(seats.getSeat(RiderSeats::kHorse, 1, 2), -1);
    // The call with 255 had kind 0, so the bike seat is untouched.
    EXPECT_EQ(seats.getSeat(RiderSeats::kBike, 2, 0), 21);
    run("  field_ctrl 55 21 254 0 1");
    EXPECT_EQ(seats.getSeat(RiderSeats::kBike, 2, 0), -1);
}

TEST_F(FieldControlCommandTest, PartnersPairBothWaysAndReportMissingOnes) {
    PartnerCharacter& a = m_world.addPartner(30);
    PartnerCharacter& b = m_world.addPartner(31);
    run("  field_ctrl 73 30 31");
    // One command naming 30 and 31 writes both characters, so neither is left pointing at a
    // partner that does not point back.
    EXPECT_EQ(a.m_gear, 31);
    EXPECT_EQ(b.m_gear, 30);
    // Unpairing also has to reach 31, which the command does not name; it can only be found from
    // 30's partner id before that is overwritten.
    run("  field_ctrl 73 30 65535");
    EXPECT_EQ(a.m_gear, 0xFFFF);
    EXPECT_EQ(b.m_gear, 0xFFFF);
    // 65535 is a request to unpair, not an unknown character, so nothing is logged.
    EXPECT_FALSE(logged(2, "set_pairgear"));
    run("  field_ctrl 73 30 44");
    EXPECT_TRUE(logged(2, "set_pairgear:: chrid(44) is not created"));
    // The missing partner is reported, but the id is still stored on the first character.
    EXPECT_EQ(a.m_gear, 44);
}

TEST_F(FieldControlCommandTest, SavedFlagSetsBeyondTheSavedOnesChangeNothing) {
    FakeCharacter& c = m_world.addCharacter(40);
    // A mix of one bit that survives a restore and two that do not.
    c.m_flags = 0x20000 | 0x8000 | 0x4;
    run("  field_ctrl 54 5");
    // The field has no set 5, so the lookup fails and the flags must stay whole rather than be
    // cleared first.
    EXPECT_EQ(c.m_flags, 0x20000u | 0x8000u | 0x4u);
    run("  field_ctrl 54 0");
    // Set 0 holds 0x30. Of the old 0x28004 only 0x8000 is kept; 0x20000 and 0x4 go, and the result
    // is 0x8030.
    EXPECT_EQ(c.m_flags, 0x8000u | 0x30u);
}

TEST_F(FieldControlCommandTest, AnEventRangeSetsTheEndFlagsOfItsRows) {
    // The first id is above the last, so no event is asked for, yet the script goes on.
    run("  field_ctrl 90 3 1 0\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_world.m_eventLookups, 0u) << "an empty range";
    run("  field_ctrl 90 1 3 0\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    // Ids 1, 2 and 3 are each asked once. Event 1 is unknown, and the range has to go on past it
    // to reach 2 and 3.
    EXPECT_EQ(m_world.m_eventLookups, 3u);
    for (const std::uint16_t flag : {100, 101, 102}) {
        EXPECT_TRUE(m_app.checkFlag(flag)) << flag;
    }
    // Event 3 reports 0 as its second flag, which must not be taken for flag number 0.
    EXPECT_FALSE(m_app.checkFlag(0));
    // The widest range asks each 16-bit id once and ends.
    m_world.m_eventLookups = 0;
    // The bounds span nearly the whole 32-bit range, but ids have 16 bits, so 65536 lookups cover
    // them all. Walking the bounds one by one would ask the same ids again and again.
    run("  field_ctrl 90 -2147483647 2147483647 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_world.m_eventLookups, 65536u);
    EXPECT_EQ(m_script.getVar(63), 1);
}

TEST_F(FieldControlCommandTest, QueriesAnswerFromTheFieldAndTheApplication) {
    struct Case {
        const char* command;
        std::int32_t result;
    };
    m_world.addPartner(30).m_lean = -0.25f;
    m_world.m_scriptValues.flagA = true;
    m_world.m_scriptValues.flagB = true;
    m_world.m_scriptValues.byteF = 9;
    m_world.m_flag28 = true;
    m_world.m_mountKind = 2;
    m_world.m_horse.open();
    RiderSeats& seats = m_app.getSaveAreas()->riderSeats;
    seats.clear();
    // Characters 30 and 31 share horse 1 in different seats and 32 sits on horse 2. 33 is seated
    // nowhere and the bike table is empty, which gives the shared-mount query its yes and its
    // kinds of no.
    seats.setRidePoint(30, 1, 0, RiderSeats::kHorse);
    seats.setRidePoint(31, 1, 2, RiderSeats::kHorse);
    seats.setRidePoint(32, 2, 0, RiderSeats::kHorse);
    const Case cases[] = {
        {"field_ctrl 10 2", 1},
        {"field_ctrl 32", 1},
        {"field_ctrl 42", 9},
        {"field_ctrl 47", 1},
        {"field_ctrl 65", 2},
        {"field_ctrl 39", 0},
        {"field_ctrl 85", 1},
        // Lean and its size in thousandths; another mode or no character answers 0.
        {"field_ctrl 71 0 30", -250},
        {"field_ctrl 71 1 30", 250},
        {"field_ctrl 71 2 30", 0},
        {"field_ctrl 71 0 99", 0},
        // One horse for both, another horse, the first not seated, the bikes.
        {"field_ctrl 82 30 31 0", 1},
        {"field_ctrl 82 31 30 0", 1},
        {"field_ctrl 82 30 32 0", 0},
        {"field_ctrl 82 33 30 0", 0},
        {"field_ctrl 82 30 31 1", 0},
    };
    for (const Case& c : cases) {
        // The -9 written first shows that an expected 0 was really answered.
        run("  field_ctrl 56 1 -9\n  " + std::string(c.command));
        EXPECT_EQ(m_script.m_intResult, c.result) << c.command;
    }
    // Opened after the loop, where the same query had to answer 0 with the menu closed.
    m_world.m_camp.open();
    run("  field_ctrl 39");
    EXPECT_EQ(m_script.m_intResult, 1);

    // Styles go by the character's id, else the raw one.
    run("  field_ctrl 74 30 3\n  field_ctrl 74 20 5\n  field_ctrl 75 30");
    EXPECT_EQ(m_script.m_intResult, 3);
    // No character 20 exists, so its style is kept under the number as given.
    EXPECT_EQ(m_app.getItemManager()->getChrStyle(20), 5);
}

TEST_F(FieldControlCommandTest, ValueRowsReachTheFieldAndItsCharacters) {
    PartnerCharacter& c = m_world.addPartner(30);
    // In row 33 the id 65535 addresses the field's own value, while a character id addresses that
    // character, so both forms are run with different numbers to tell them apart.
    run("  field_ctrl 33 65535 2.5\n  field_ctrl 33 30 4.5\n  field_ctrl 80 1.5\n  field_ctrl 91 2.0\n"
        "  field_ctrl 92 3.0\n  field_ctrl 34 30\n  field_ctrl 84 30 0x10005\n  field_ctrl 93 30 12\n"
        "  field_ctrl 77 0.5\n  field_ctrl 78 1\n  field_ctrl 66 30 4\n  field_ctrl 67\n"
        "  field_ctrl 43 0 \"LP_a\" 6\n  field_ctrl 43 1 \"chest\" 101\n  field_ctrl 43 2 \"x\" 1");
    EXPECT_EQ(m_world.m_scriptValues.valueC, 2.5f);
    EXPECT_EQ(c.m_valueD, 4.5f);
    EXPECT_EQ(m_world.m_scriptValues.valueG, 1.5f);
    EXPECT_EQ(m_world.m_scriptValues.valueI, 2.0f);
    EXPECT_EQ(m_world.m_scriptValues.valueJ, 3.0f);
    EXPECT_TRUE(c.m_phaseSync);
    // 0x10005 was passed; dropping everything above the low 16 bits leaves 5.
    EXPECT_EQ(c.m_talkValue, 5) << "the talk value keeps 16 bits";
    EXPECT_EQ(c.m_talkScript, &m_script) << "the talk runs in the calling script";
    EXPECT_EQ(m_world.m_minimap.m_scale, 0.5f);
    EXPECT_TRUE(m_world.m_minimap.m_rotationFlag);
    EXPECT_EQ(c.m_calls, (std::vector<std::string>{"appearance 12 kept"}));
    // Row 43 picks its target by its first operand: 0 the look point value, 1 an object's second
    // flag. The form with 2 adds no line, so the list ends at the chest.
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"paint 30 4", "clear mounts", "look value LP_a 6",
                                                         "second flag chest 101"}));
    run("  field_ctrl 78 2");
    EXPECT_FALSE(m_world.m_minimap.m_rotationFlag) << "only 1 turns the minimap";

    // The ground probe: id 0 does nothing.
    c.m_calls.clear();
    // The last operand chooses the side: 1 probes behind, 0 ahead. The first command adds nothing,
    // so two lines are expected from three.
    run("  field_ctrl 24 0 1\n  field_ctrl 24 30 1\n  field_ctrl 24 30 0");
    EXPECT_EQ(c.m_calls, (std::vector<std::string>{"probe behind", "probe ahead"}));
}

TEST_F(FieldControlCommandTest, HoldingKeepsTheControllerOfHiddenCharacters) {
    PartnerCharacter& c = m_world.addPartner(30);
    // For a character in its plain state, hold sets both switches and release clears both.
    run("  field_ctrl 41 1 30");
    EXPECT_TRUE(c.m_holdByte);
    EXPECT_TRUE(c.m_clipHold);
    run("  field_ctrl 41 0 30");
    EXPECT_FALSE(c.m_holdByte);
    EXPECT_FALSE(c.m_clipHold);
    // Either condition is enough on its own: flag bit 0x1 with kind 0, then no flags with kind 2.
    for (auto [flags, kind] : {std::pair<std::uint32_t, std::uint8_t>{0x1, 0}, {0, 2}}) {
        c.m_flags = flags;
        c.m_kind = kind;
        // Hold and release in one go. The hold byte is cleared as usual, but the clip hold set by
        // the first command has to remain.
        run("  field_ctrl 41 1 30\n  field_ctrl 41 0 30");
        EXPECT_FALSE(c.m_holdByte);
        EXPECT_TRUE(c.m_clipHold) << flags << " " << int(kind);
    }
}

TEST_F(FieldControlCommandTest, PlacementAtASpecialPositionOrAMapObject) {
    // The base stands at x 10, z 5 with a half turn, so a turned offset and an unturned one end up
    // in clearly different places.
    PartnerCharacter& base = m_world.addPartner(31);
    base.m_position[0] = 10.0f;
    base.m_position[2] = 5.0f;
    base.m_rotation[1] = 3.14159265f;
    PartnerCharacter& c = m_world.addPartner(30);
    // Not relative: the offset as it stands and the angle in radians unchanged.
    run("  field_ctrl 58 30 31 1.0 0.0 2.0 90.0 0");
    // 10 + 1 = 11 and, below, 5 + 2 = 7: the base's yaw has no influence on the offset here.
    EXPECT_FLOAT_EQ(c.m_position[0], 11.0f);
    EXPECT_FLOAT_EQ(c.m_position[2], 7.0f);
    // The 90.0 is stored as given and replaces the yaw, neither converted from degrees nor added
    // to the base's.
    EXPECT_FLOAT_EQ(c.m_rotation[1], 90.0f);
    EXPECT_EQ(c.m_placements.back(), "snap");
    // Relative: the offset turned by the base's half turn, degrees on its yaw.
    run("  field_ctrl 58 30 31 1.0 0.5 2.0 90.0 1");
    // A half turn makes the offset (1, 2) into (-1, -2), so x is 10 - 1 = 9 and z is 5 - 2 = 3,
    // while y just gains 0.5. The tolerance is there because the sine of a float pi is not exactly
    // 0.
    EXPECT_NEAR(c.m_position[0], 9.0f, 1e-4f);
    EXPECT_NEAR(c.m_position[1], 0.5f, 1e-4f);
    EXPECT_NEAR(c.m_position[2], 3.0f, 1e-4f);
    // The base's pi plus 90 degrees, which is pi / 2, gives 1.5 pi.
    EXPECT_NEAR(c.m_rotation[1], 3.14159265f * 1.5f, 1e-4f);
    // The same relative rule with the gate at (4, 1, -2) as the base: 4 - 1 = 3 and -2 - 2 = -4,
    // with the height taken from the gate.
    run("  field_ctrl 88 30 \"gate\" 1.0 0.0 2.0 0.0 1");
    EXPECT_NEAR(c.m_position[0], 3.0f, 1e-4f);
    EXPECT_NEAR(c.m_position[1], 1.0f, 1e-4f);
    EXPECT_NEAR(c.m_position[2], -4.0f, 1e-4f);
    // No such object: the base is the origin.
    run("  field_ctrl 88 30 \"none\" 1.0 0.0 2.0 0.5 0");
    EXPECT_FLOAT_EQ(c.m_position[0], 1.0f);
    EXPECT_FLOAT_EQ(c.m_position[2], 2.0f);
    EXPECT_FLOAT_EQ(c.m_rotation[1], 0.5f);
}

TEST_F(FieldControlCommandTest, EventRidersTakePartInTheEvent) {
    // Flag 0x20000 marks a character as part of the event. 32 is added without it, so the attempt
    // to seat 32 must leave no line.
    m_world.addPartner(30).m_flags = 0x20000;
    m_world.addPartner(31).m_flags = 0x20000;
    m_world.addPartner(32);
    // Form 2 passes its last operand as the seat with pose 0, while form 4 gives seat and pose
    // separately. Unseating 99, who does not exist, adds nothing.
    run("  field_ctrl 79 2 30 31 1\n  field_ctrl 79 2 32 31 0\n  field_ctrl 79 4 30 31 2 5\n"
        "  field_ctrl 79 3 30\n  field_ctrl 79 3 99\n  field_ctrl 79 1 0");
    EXPECT_EQ(m_world.m_calls,
              (std::vector<std::string>{"seat 30 on 31 1 0", "seat 30 on 31 2 5", "unseat 30", "unseat all"}))
        << "a rider outside the event is not seated";
    // The 5 in the message is the pose operand of form 4.
    EXPECT_TRUE(logged(2, "attach_rider2:5"));
}

TEST_F(FieldControlCommandTest, AHealRowValueGoesToAWork) {
    TblTool::Table table;
    table.rows = {TblTool::schemaRow("InfRFHeal", {{"id", std::int64_t{4}}, {"value0", std::int64_t{10}},
                                                   {"value1", std::int64_t{20}}, {"value2", std::int64_t{30}}})};
    // The file has to be in place before the table is asked for its rows.
    writeFile("data/text/dat/t_infrf.tbl", TblTool::writeTable(table));
    InfRFTable heals;
    ASSERT_NE(heals.findHeal(4), nullptr);
    // The application is lent a table local to this case, so its own pointer is kept and put back
    // at the end.
    InfRFTable* before = m_app.getTables().infRf;
    m_app.getTables().infRf = &heals;
    // Row 97 names works, not values: work 300 holds the heal id 4 and work 301 receives the
    // chosen value.
    m_app.setWork(300, 4);
    struct Case {
        std::int32_t field;
        std::int32_t value;
    };
    // Fields 0, 1 and 2 select value0 to value2; 7 lies outside them and yields value2, 30.
    for (const Case& c : {Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{7, 30}}) {
        // Reset for each field, so a value left by the previous round cannot pass for a fresh one.
        m_app.setWork(301, -1);
        run("  field_ctrl 97 300 301 " + std::to_string(c.field));
        EXPECT_EQ(m_app.getWork(301), c.value) << c.field;
    }
    // No row of that id: the work keeps its value.
    m_app.setWork(300, 5);
    run("  field_ctrl 97 300 301 0");
    // The 30 is what the last round of the loop, field 7, left behind.
    EXPECT_EQ(m_app.getWork(301), 30);
    m_app.getTables().infRf = before;
}

TEST_F(FieldControlCommandTest, TheCompanionIdGoesThroughTheActingCharactersMap) {
    // The acting character's own map turns 3020 into 31.
    m_world.addPartner(40).m_idMap[3020] = 31;
    m_world.addPartner(31);
    // A character with the unmapped id exists as well, so the expected "companion 31" proves that
    // the mapping goes before the plain id.
    m_world.addPartner(3020);
    m_thread.init();
    ASSERT_TRUE(loadSource(m_script, ".script control\n.function Main\nMain:\n  field_ctrl 26 3020\n  field_ctrl 26 32\n"
                                     "  field_ctrl 26 3021\n  end\n"));
    // The map is taken from this character, so it has to be named before the thread starts.
    m_thread.m_chrId = 40;
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"companion 31"}))
        << "3021 has no mapping and no character; 32 does not exist";
}

TEST_F(FieldControlCommandTest, FollowersRidersAndGuidesReachTheField) {
    m_world.addPartner(30);
    m_world.addPartner(31);
    // The follower's model id goes through the script's id map: 0xFD00 is
    // the first party slot.
    m_app.clearParty(true);
    // Fills the first party slot with 5, which is the model number expected in the "create
    // follower" line.
    ASSERT_TRUE(m_app.addPartyMember(5));
    // With 65535, row 35 passes no character and a radius of -1 in place of the written 9.0. The
    // motion row gives its blend in thousandths, so 250 becomes 0.25. Row 59 adds a guide with 0;
    // with 1 it removes the one named by its second value, here 8. The commands naming 99 leave no
    // line.
    run("  field_ctrl 35 1 30 3 0.5\n  field_ctrl 35 2 65535 1 9.0\n  field_ctrl 35 0 99 1 1.0\n"
        "  field_ctrl 49 0 2 0xFD00 0.4 1.2 3 1 2\n  field_ctrl 49 1 2\n  field_ctrl 49 3\n  field_ctrl 49 9\n"
        "  field_ctrl 79 0 1 0\n  field_ctrl 79 0 0 30\n  field_ctrl 79 10 31 2 250 0\n  field_ctrl 79 10 99 2 0 0\n"
        "  field_ctrl 59 0 30 7 8 9 10 0.5\n  field_ctrl 59 1 30 0 8 0 0 0.0\n  field_ctrl 59 0 99 1 1 1 1 1.0");
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{
                                   "follower seat 1 30 3 0.500000", "follower seat 2 seated 1 -1.000000",
                                   "create follower 2 5 0.400000 1.200000 3 1 2", "remove follower 2",
                                   "place followers", "riders auto bike", "riders auto horse",
                                   "riders of 31 motion 2 0.250000", "guide 30 7 8 9 10 0.500000", "no guide 30 8"}))
        << "a character that does not exist is neither a follower nor a guide";
    struct Case {
        const char* command;
        std::int32_t result;
    };
    // 31 exists but is no follower and 99 does not exist; both have to answer 0 instead of leaving
    // the result as it was.
    for (const Case& c : {Case{"field_ctrl 49 2 30", 1}, Case{"field_ctrl 49 2 31", 0}, Case{"field_ctrl 49 2 99", 0}}) {
        run("  field_ctrl 56 1 -9\n  " + std::string(c.command));
        EXPECT_EQ(m_script.m_intResult, c.result) << c.command;
    }
}

TEST_F(FieldControlCommandTest, TexturesCounterWindowMenuAndFlagH) {
    PartnerCharacter& c = m_world.addPartner(30);
    c.m_flagH = true;
    // Longer than the row keeps: the name is cut to its first 25 characters, as the expected list
    // shows.
    const std::string longName(40, 'T');
    // Row 53 with 0 goes by character and ignores the object name, so with 99 it does nothing.
    // With 1 it goes by the object, and the same missing 99 does no harm.
    run("  field_ctrl 53 0 30 \"ignored\" 4 \"I_A\" \"\" \"" + longName + "\"\n"
        "  field_ctrl 53 1 99 \"door\" 2 \"I_B\" \"I_C\" \"\"\n  field_ctrl 53 0 99 \"door\" 2 \"I_B\" \"\" \"\"\n"
        "  field_ctrl 86 30\n  field_ctrl 86 99\n"
        "  field_ctrl 38 0 300 12 \"Caught fish\"\n  field_ctrl 38 1 0 0 \"\"\n"
        "  field_ctrl 76 3 4 1\n  field_ctrl 76 5 6 2");
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"swap 30 4 I_A - " + longName.substr(0, 25),
                                                         "swap door 2 I_B I_C -", "no swaps 30", "counter 300 Caught fish",
                                                         "counter closed"}));
    // Opening the counter also stores its starting value, 12, in the work that the window is to
    // show.
    EXPECT_EQ(m_app.getWork(300), 12);
    // An ASSERT, because the lines below read both entries and must not run if one is absent.
    ASSERT_EQ(m_world.m_horse.m_assignmentCount, 2u);
    EXPECT_EQ(m_world.m_horse.m_assignments[0].a, 3);
    EXPECT_EQ(m_world.m_horse.m_assignments[0].b, 4);
    EXPECT_TRUE(m_world.m_horse.m_assignments[0].flag);
    EXPECT_FALSE(m_world.m_horse.m_assignments[1].flag) << "only 1 sets the flag";
    struct Case {
        const char* command;
        std::int32_t result;
    };
    for (const Case& q : {Case{"field_ctrl 83 30", 1}, Case{"field_ctrl 83 99", 0}}) {
        run("  field_ctrl 56 1 -9\n  " + std::string(q.command));
        EXPECT_EQ(m_script.m_intResult, q.result) << q.command;
    }
    // With the character still there and just the flag turned off, the answer has to change, so
    // the earlier 1 came from the flag and not from the character's existence.
    c.m_flagH = false;
    run("  field_ctrl 83 30");
    EXPECT_EQ(m_script.m_intResult, 0);
}

}  // namespace
