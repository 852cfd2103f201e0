// The equipment, attachment, mesh, node-override, map-object, asset, name
// and communication-event commands read from assembled scripts: every form
// consumes exactly its operands with and without a character, cut forms end
// the thread, and the text round-trips through the disassembler. One table
// of forms for each group of commands.
#include <functional>

#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// The leading space lets the text be appended straight to a command. The form tables below use it
// in their initialisers, so it must stay defined above them.
const std::string kNineFloats = " 1.0 2.0 3.0 10.0 20.0 30.0 1.0 1.0 1.0";

// Node overrides and clips on equipment.
const std::vector<std::string> kAnimationForms = {
    "chr_node_override 5 0 \"Bip01_Head\"",   "chr_node_override 5 1 \"Bip01_Head\"",
    "chr_node_override 5 100 \"Bip01_Head\"", "chr_node_override 5 101 \"Bip01_Head\"",
    "chr_node_override 5 110 \"hair_A\"",     "chr_node_override 5 111 \"hair_A\"",
    "chr_node_override 5 7 \"x\"",            "play_equip_animeclip 5 \"R_hand_point\" \"open\" 1 0 0.2 -1 -1 -1",
};

// Equipment, attachment and meshes.
const std::vector<std::string> kEquipmentForms = {
    "attach_equip 0 5 \"W_SWORD\" \"R_hand_point\"" + kNineFloats,
    "attach_equip 1 5 \"\" \"R_hand_point\"" + kNineFloats,
    "attach_equip 1 5 \"W_SWORD\" \"R_hand_point\"" + kNineFloats,
    "attach_equip 2 5 \"R_hand_point\" \"L_hand_point\"" + kNineFloats,
    "attach_equip 3 5 \"\" \"R_hand_point\"" + kNineFloats,
    "attach_equip 4 5 \"W_SWORD\" \"R_hand_point\"" + kNineFloats,
    "attach_equip 5 5 \"W_SWORD\" \"R_hand_point\"" + kNineFloats,
    "attach_equip 9 5 \"\" \"\"" + kNineFloats,
    "attach_chr 0 5 2001 \"\" \"R_hand_point\" 1",
    "attach_chr 1 5 2001",
    "attach_chr 2 5 2001",
    "attach_chr 3 5" + kNineFloats,
    "attach_chr 10 5 \"cart01\" \"\" \"seat\" 0",
    "attach_chr 11 5",
    "attach_chr 12 5 \"lamp01\" \"R_hand_point\" \"\" 0",
    "attach_chr 13 \"lamp01\"",
    "attach_chr 50 5 \"hair\"",
    "attach_chr 51 5 \"hair\"",
    "attach_chr 254 5 \"L_foot\" 0.5",
    "attach_chr 255 5 \"L_foot\" 0.0",
    "attach_chr 77",
    "chr_mesh_node 0 5 \"\" \"cape\" 0",
    "chr_mesh_node 0 0xFFFF \"__map__\" \"\" 1",
    "chr_mesh_node 0 0xFFFF \"__mmp__\" \"arrow\" 0",
    "chr_mesh_node 0 5 \"face\" \"eye\" 1",
    "chr_mesh_node 1 5 \"\" \"hand\" 3",
    "chr_mesh_node 2 0xFFFF \"__mmp__\" \"hand\" 3",
    "chr_mesh_node 3 5 \"\" \"\" 1",
    "chr_mesh_node 4 5 \"\" \"extra_node\" \"\"",
    "chr_mesh_node 5 5 \"\" \"extra_node\"",
    "chr_mesh_node 9 5 \"\"",
};

// Map objects, assets and names.
const std::vector<std::string> kMapObjectForms = {
    "obj_cmd 0 \"lamp*\" 0x10",
    "obj_cmd 1 \"lamp*\" 0x10",
    "obj_cmd 2 \"door01\" 1.0 2.0 3.0",
    "obj_cmd 3 \"door01\" 0.0 90.0 0.0",
    "obj_cmd 4 \"door01\" 1.0 1.0 1.0",
    "obj_cmd 5 \"lamp*\"",
    "obj_cmd 6 \"lamp*\"",
    "obj_cmd 7 \"door01\" 1.0 0.5 0.5 1.0 300 1",
    "obj_cmd 8 \"door01\" 0.2 0.2 0.2 0.0 0 0",
    "obj_cmd 9 \"night_only_object_with_a_name_over_thirty_one\"",
    "obj_cmd 10 \"door01\"",
    "obj_cmd 11 \"door01\" 5",
    "obj_cmd 12 \"door01\" 0.0 1.0 0.0",
    "obj_cmd 13 \"door01\" 0.0 10.0 0.0",
    "obj_cmd 14 \"door01\" 0.5 0.5 0.5",
    "obj_cmd 15 \"\" 5",
    "obj_cmd 15 \"\" 0xFE05",
    "obj_cmd 16 \"\" 5 4 \"Lamp\" 0.5 0.0 0.0 0.0 1.0 0.0",
    "obj_cmd 24 \"door01\" 0x4",
    "obj_cmd 25 \"door01\"",
    "obj_cmd 99 \"door01\"",
    "chr_asset 0 \"CH_PKG\"",
    "chr_asset 1 \"CH_PKG\"",
    "chr_asset 2 \"CH_PKG\"",
    "chr_asset 3 \"CH_PKG\"",
    "chr_asset 4",
    "check_name 0 \"m01*\"",
    "check_name 1 5 \"CH_KIT\"",
    "check_name 2 5 \"aniwait\"",
    "check_name 3 \"t*\"",
    "check_name 4",
};

// Communication events: every sub but 0 before the scene exists, then 0
// and 1.
const std::vector<std::string> kCommuForms = {
    "commu_event 2 1 5 5.0 0.5 1.0 3 20",
    "commu_event 3 5 5.0 0.5 1.0",
    "commu_event 4",
    "commu_event 5 1",
    "commu_event 6 \"prop01\"",
    "commu_event 7",
    "commu_event 8",
    "commu_event 0",
    "commu_event 1",
    "commu_event 9",
};

// Holds the checks that each table of forms goes through. The commands run against the characters
// in the base fixture's m_field, and one script and one thread are reused for all forms.
class ChrEquipmentCommandsTest : public ScriptFixture {
protected:
    // The lines become the body of Main, and end closes it. Starting runs them at once; no update
    // of the thread follows here.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script equip\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // Runs each form alone, followed by a write to variable 63. The write is reached as written
    // only if the form consumed exactly its own operands. The first pass is meant to find no one,
    // so a test calls this before it adds characters.
    void expectEveryFormConsumesItsOperands(const std::vector<std::string>& forms) {
        for (bool withCharacter : {false, true}) {
            // The forms name 5 and 2001, so both are added for the second pass. The check for an
            // empty field keeps a repeated call from adding them twice.
            if (withCharacter && m_field.m_characters.empty()) {
                m_field.addCharacter(5);
                m_field.addCharacter(2001);
                m_thread.m_chrId = 5;
            }
            for (const std::string& command : forms) {
                // A 1 from the form before must not count for this one.
                m_script.setVar(63, 0);
                run("  " + command + "\n  set_int_var 63 [ 1 ]");
                expectSentinelRan(m_script, m_thread, command);
            }
        }
    }
    // All forms go into one script, so a form that the disassembler reads with the wrong length
    // also upsets everything behind it. The bytes are compared because the text may differ in
    // notation.
    void expectRoundTrip(const std::vector<std::string>& forms) {
        std::string source = ".script equip\n.function Main\nMain:\n";
        for (const std::string& command : forms) {
            source += "  " + command + "\n";
        }
        source += "  end\n";
        const ScriptTool::Bytes first = assembled(source);
        const std::string text = ScriptTool::disassemble(first);
        EXPECT_EQ(assembled(text), first) << text;
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(ChrEquipmentCommandsTest, NodeOverrideAndEquipmentClipForms) {
    expectEveryFormConsumesItsOperands(kAnimationForms);
    expectRoundTrip(kAnimationForms);
}

TEST_F(ChrEquipmentCommandsTest, EquipmentAttachmentAndMeshForms) {
    expectEveryFormConsumesItsOperands(kEquipmentForms);
    expectRoundTrip(kEquipmentForms);
}

TEST_F(ChrEquipmentCommandsTest, MapObjectAssetAndNameForms) {
    expectEveryFormConsumesItsOperands(kMapObjectForms);
    expectRoundTrip(kMapObjectForms);
}

// Without the scene the waiting subs go straight on.
TEST_F(ChrEquipmentCommandsTest, CommuEventFormsBeforeTheSceneNeverWait) {
    // A sub that waited would hold back the sentinel write, so this check also covers the waiting.
    // The order inside the table counts: sub 0 starts the scene, so the subs that could wait stand
    // before it.
    expectEveryFormConsumesItsOperands(kCommuForms);
    expectRoundTrip(kCommuForms);
}

TEST_F(ChrEquipmentCommandsTest, CutFormsEndTheThread) {
    m_field.addCharacter(5);
    // Several forms are picked by position: entries 7, 17 and 27 of the map object table are
    // obj_cmd 7, obj_cmd 16 and check_name 1. A row inserted above one of them silently changes
    // which form is cut here.
    for (const std::string& cut :
         {kAnimationForms[0], kAnimationForms.back(), kEquipmentForms[0], std::string("attach_chr 3 5") + kNineFloats,
          std::string("attach_chr 254 5 \"L_foot\" 0.5"), std::string("chr_mesh_node 4 5 \"\" \"extra_node\" \"\""),
          kMapObjectForms[7], kMapObjectForms[17], std::string("chr_asset 3 \"CH_PKG\""), kMapObjectForms[27],
          kCommuForms[0], kCommuForms[4]}) {
        expectCutCommandEnds(m_script, m_thread, cut);
    }
}

}  // namespace

namespace {

// A scene that answers what the test sets and records what it is asked.
struct RecordingCommuScene : ScriptCommuEvent {
    // Records the kind, whether a character was found, the time limit and the parts; the two
    // unnamed floats are dropped. std::to_string writes floats with six decimals, so 5.0 appears
    // as 5.000000 in the expected text.
    void startChoice(std::uint8_t kind, ScriptCharacter* character, float timeLimit, float, float,
                     std::uint8_t parts) override {
        calls.push_back("choice " + std::to_string(kind) + " " + (character != nullptr ? "chr" : "none") + " " +
                        std::to_string(timeLimit) + " " + std::to_string(parts));
    }
    // A result of 0 means that the choice is still open, and the command keeps waiting on it.
    std::int32_t getChoiceResult() override { return choice; }
    void startLook(ScriptCharacter*, float, float, float) override { calls.push_back("look"); }
    void restartLook() override { calls.push_back("restart"); }
    // As with the choice, 0 stands for a look that has not ended.
    std::int32_t getLookResult() override { return look; }
    void finishLook() override { calls.push_back("finish"); }
    void setLookObject(ObjectBase*) override {}
    void openHelp() override { calls.push_back("help"); }
    bool isHelpOpen() override { return help; }
    std::vector<std::string> calls;
    std::int32_t choice = 0;
    std::int32_t look = 0;
    bool help = false;
};

// Starting and ending the event only switch a flag. The scene is one member that is never rebuilt,
// so its recorded calls and set answers outlast the end of an event and carry over to the next
// script.
struct CommuField : ScriptTest::FakeFieldMap {
    ScriptCommuEvent* startCommuEvent() override {
        made = true;
        return &scene;
    }
    void endCommuEvent() override { made = false; }
    // Null until an event has been started, which is how the commands see that there is no scene.
    ScriptCommuEvent* getCommuEvent() override { return made ? &scene : nullptr; }
    RecordingCommuScene scene;
    bool made = false;
};

class CommuEventCommandTest : public ChrEquipmentCommandsTest {
protected:
    void SetUp() override {
        // The base sets up its own field first, and the next call then replaces it. From here on
        // the commands work on m_commu, so character 5 has to be added there and not to m_field.
        ChrEquipmentCommandsTest::SetUp();
        setFieldMap(&m_commu);
        m_commu.addCharacter(5);
    }
    // Starts the lines and resumes the thread until it ends (at most 10).
    int resumesToEnd(const std::string& lines, const std::function<void(int)>& each) {
        // The first pass over the commands happens in start, before the callback is called at all.
        // The callback then runs ahead of each update with its number from 0, so an answer set at
        // n is seen by update n + 1.
        m_thread.init();
        // The function returns a value, so the fatal assertions, which return nothing, cannot be
        // used here.
        EXPECT_TRUE(loadSource(m_script, ".script commu\n.function Main\nMain:\n" + lines + "\n  end\n"));
        EXPECT_TRUE(start(m_script, m_thread, "Main"));
        int resumes = 0;
        // The limit turns a wait that never ends into a count of 10 instead of a hanging test.
        while (m_thread.isRunning() && resumes < 10) {
            each(resumes);
            m_thread.update(1.0f / 30.0f);
            ++resumes;
        }
        return resumes;
    }
    CommuField m_commu;
};

// The look's end codes become the scripts' numbers in work 246.
TEST_F(CommuEventCommandTest, TheLookWaitMapsItsEndIntoWork246) {
    struct Case {
        std::int32_t look;
        std::int32_t work;
    };
    for (const Case& c : {Case{1, 6}, Case{2, 5}, Case{3, 2}, Case{4, 3}, Case{5, 4}}) {
        m_commu.scene.calls.clear();
        m_commu.scene.look = 0;
        // A value that no case expects, so the clearing to 0 can be seen.
        m_app.setWork(246, 99);
        // The look stays at 0 for the first two updates and ends just before the third, hence
        // three resumes. The callback finds work 246 at 0 already at n = 0, because the pass in
        // start has cleared it.
        const int resumes = resumesToEnd("  commu_event 0\n  commu_event 4", [&](int n) {
            EXPECT_EQ(m_app.getWork(246), 0) << "cleared on every run";
            if (n == 2) {
                m_commu.scene.look = c.look;
            }
        });
        EXPECT_EQ(resumes, 3) << c.look;
        EXPECT_EQ(m_app.getWork(246), c.work) << c.look;
        // The command is run again on each resume, yet the look is restarted once and finished
        // once.
        EXPECT_EQ(m_commu.scene.calls, (std::vector<std::string>{"restart", "finish"}));
        EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u);
    }
}

TEST_F(CommuEventCommandTest, TheChoiceWaitsForItsResultAndStoresIt) {
    // The answer stays 0 before the first update and becomes 2 before the second, so the thread
    // ends after two resumes. The last operand, 20, names the work that receives the result.
    const int resumes = resumesToEnd("  commu_event 0\n  commu_event 2 1 5 5.0 0.5 1.0 3 20", [&](int n) {
        m_commu.scene.choice = n == 1 ? 2 : 0;
    });
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(m_app.getWork(20), 2);
    ASSERT_EQ(m_commu.scene.calls.size(), 1u) << "started once";
    // The 3 from the command arrives as 19, which is 3 with bit 0x10 added.
    EXPECT_EQ(m_commu.scene.calls[0], "choice 1 chr 5.000000 19") << "the look flags with the selection bit";
    m_commu.scene.calls.clear();
    (void)resumesToEnd("  commu_event 2 2 5 3.0 0.5 1.0 0 21", [&](int) { m_commu.scene.choice = -1; });
    EXPECT_EQ(m_commu.scene.calls[0], "choice 2 chr 3.000000 0") << "no flags: the parts do not answer";
    EXPECT_EQ(m_app.getWork(21), -1);
}

TEST_F(CommuEventCommandTest, TheHelpWaitAndTheOverlay) {
    m_commu.scene.help = true;
    // The help is open for the first two updates and closed before the third, so the script ends
    // after three resumes.
    const int resumes = resumesToEnd("  commu_event 0\n  commu_event 7\n  commu_event 5 1\n  commu_event 8",
                                     [&](int n) { m_commu.scene.help = n < 2; });
    EXPECT_EQ(resumes, 3);
    EXPECT_TRUE(m_app.isHintOverlayOn());
    EXPECT_FLOAT_EQ(m_app.m_hintOverlayFade, 0.2f);
    (void)resumesToEnd("  commu_event 1", [](int) {});
    // Ending the event also takes down the overlay that sub 5 had turned on in the script before.
    EXPECT_FALSE(m_app.isHintOverlayOn());
    EXPECT_FALSE(m_commu.made);
}

}  // namespace
