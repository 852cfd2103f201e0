// Play sessions: the frame checksum and its dump, the world's state by value
// and not by address, and whole sessions of a test application in child
// processes: recorded with pushed SDL events and a virtual controller,
// replayed hidden without them, and a replay whose recording was changed
// failing at the changed frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/framework/engine_main.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/input/input_mapper.h"
#include "engine/framework/session/play_session.h"
#include "engine/framework/session/session_state.h"
#include "engine/framework/session/world_state.h"
#include "engine/scene/node.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/framework/framework_classes.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::PFramework::PSessionState;
using Zizuz::PFramework::PWorldStateIndex;

// Binary mode keeps the line ends as written, since the tests compare exact text. A file that
// cannot be opened gives an empty string, which the callers check for.
std::string readSessionFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SessionState, ChecksumsAreFnv1aOverTheValuesBits) {
    // Published FNV-1a test values; no input at all leaves the offset basis.
    EXPECT_EQ(PSessionState::fnv1a(PSessionState::kOffsetBasis, "", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(PSessionState::fnv1a(PSessionState::kOffsetBasis, "a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(PSessionState::fnv1a(PSessionState::kOffsetBasis, "foobar", 6), 0x85944171f73967e8ull);
    auto sumOf = [](float value) {
        PSessionState state;
        state.addFloat("x", value);
        return state.checksum();
    };
    // The two zeros compare equal as floats but differ in the sign bit, so the sum must come from
    // the bits and not from a comparison.
    EXPECT_NE(sumOf(0.0f), sumOf(-0.0f));
    EXPECT_EQ(sumOf(1.0f / 60.0f), sumOf(1.0f / 60.0f));
    EXPECT_NE(sumOf(1.0f / 60.0f), sumOf(0.016667f)) << "the bits a printed step loses";
    // Names and nesting are part of the sum: the same value elsewhere differs.
    PSessionState a;
    // Both states hold x = 1 in a part called pad; only the part's index, 0 against 1, differs.
    a.beginPart("pad", 0);
    a.addUnsigned("x", 1);
    a.endPart();
    PSessionState b;
    b.beginPart("pad", 1);
    b.addUnsigned("x", 1);
    b.endPart();
    EXPECT_NE(a.checksum(), b.checksum());
}

TEST(SessionState, TheDumpShowsEveryValueByNameAndNesting) {
    // The process id keeps test processes that run at the same time from sharing the file.
    const std::string path = ::testing::TempDir() + "session_state_dump_" + std::to_string(::getpid()) + ".txt";
    {
        Zizuz::PSerialization::PStreamWriterFile file(path.c_str());
        ASSERT_TRUE(file.isOpen());
        PSessionState dumped(&file);
        PSessionState plain;
        // Both states get the same calls, one with a stream behind it and one without, so any
        // difference in the sums could come only from the dumping.
        for (PSessionState* state : {&dumped, &plain}) {
            state->beginPart("frame", 3);
            state->addUnsigned("frameCount", 4);
            state->addInteger("deltaX", -7);
            state->addDouble("totalTime", 0.5);
            // The length is given because the middle byte is zero and would end a C string; the
            // dump shows all three bytes as 0100ff.
            state->addBytes("logical", "\x01\x00\xff", 3);
            state->addText("name", "hero");
            state->endPart();
        }
        EXPECT_EQ(dumped.checksum(), plain.checksum()) << "the dump does not change the sum";
        // Closed before the file is read back, so everything written has reached it.
        file.close();
    }
    // The hexadecimal form 0x1p-1 holds the double exactly, and the decimal in brackets is for the
    // reader. Values inside a part are indented by two spaces.
    EXPECT_EQ(readSessionFile(path), "frame #3\n"
                              "  frameCount = 4\n"
                              "  deltaX = -7\n"
                              "  totalTime = 0x1p-1 (0.5)\n"
                              "  logical = 0100ff\n"
                              "  name = \"hero\"\n");
    std::remove(path.c_str());
}

// A node and its world matrix in a cluster of a world, and a second node
// whose matrix lies outside the world.
struct NodeWorld {
    // The class entries are prepared before the cluster joins the world. The world then holds
    // three instances, one matrix and two nodes, while m_outside is a plain member that no cluster
    // contains.
    NodeWorld() {
        EXPECT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
        m_world.addCluster(&m_cluster);
        m_matrix = ZizuzTest::createObjects<Zizuz::PWorldMatrix>(m_cluster);
        m_node = ZizuzTest::createObjects<Zizuz::PScene::PNode>(m_cluster, 2);
        m_matrix->setMatrix(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(1, 2, 3)));
        m_node[0].setLocalToWorldMatrix(m_matrix);
        m_node[1].setLocalToWorldMatrix(&m_outside);
    }
    ~NodeWorld() {
        m_world.removeCluster(&m_cluster);
        m_world.releaseClassEntries();
    }
    // Indexes the world anew on each call, so the sum reflects the values at that moment. The
    // index is released before the result is returned and nothing is kept between calls.
    std::uint64_t checksum() {
        PWorldStateIndex index;
        EXPECT_EQ(index.build(m_world), Zizuz::ZE_RESULT_NO_ERROR);
        PSessionState state;
        Zizuz::PFramework::addWorldState(index, state);
        index.release();
        return state.checksum();
    }
    // Declared before the cluster, so the world outlives it during destruction.
    Zizuz::PWorld m_world;
    Zizuz::PCluster m_cluster;
    Zizuz::PWorldMatrix* m_matrix = nullptr;
    Zizuz::PScene::PNode* m_node = nullptr;
    Zizuz::PWorldMatrix m_outside;
};

TEST(WorldState, InstancesCountByValueAndPointersByWhatTheyLeadTo) {
    FrameworkTest::ensureFrameworkClassesStarted();
    // Both worlds are alive at once, so their objects must lie at different addresses; equal sums
    // then show that no address enters the state.
    NodeWorld first;
    NodeWorld second;
    ASSERT_NE(first.m_node, nullptr);
    ASSERT_NE(second.m_node, nullptr);
    // Other addresses, the same values: the same state.
    EXPECT_EQ(first.checksum(), second.checksum());
    PWorldStateIndex index;
    ASSERT_EQ(index.build(first.m_world), Zizuz::ZE_RESULT_NO_ERROR);
    // The matrix and the two nodes; the outside matrix is not counted, and looking it up below
    // gives null.
    EXPECT_EQ(index.count(), 3u);
    ASSERT_NE(index.find(first.m_matrix), nullptr);
    EXPECT_EQ(index.find(reinterpret_cast<unsigned char*>(first.m_matrix) + 4), index.find(first.m_matrix))
        << "an address inside an instance is the instance";
    EXPECT_EQ(index.find(&first.m_outside), nullptr);
    index.release();

    const std::uint64_t before = first.checksum();
    // Floats near 3 lie about 0.00000024 apart, so 3.0000005f is a distinct value, though six
    // printed digits would show both as 3.
    first.m_matrix->setMatrix(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(1, 2, 3.0000005f)));
    EXPECT_NE(first.checksum(), before) << "a float's last bit";
    first.m_matrix->setMatrix(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(1, 2, 3)));
    // Putting the value back brings the old sum back: the state depends on the present values and
    // not on the number of changes.
    EXPECT_EQ(first.checksum(), before);
    // Leading to another instance of the world changes the state.
    first.m_node[0].setLocalToWorldMatrix(nullptr);
    // A null pointer and a pointer to the world's matrix must give different sums.
    EXPECT_NE(first.checksum(), before);
    first.m_node[0].setLocalToWorldMatrix(first.m_matrix);
    // Two matrices outside the world are the same to the state.
    Zizuz::PWorldMatrix elsewhere;
    first.m_node[1].setLocalToWorldMatrix(&elsewhere);
    EXPECT_EQ(first.checksum(), before);
    // The local matrix is destroyed before the world that points to it, so the node is led back to
    // a matrix that lives as long as the world.
    first.m_node[1].setLocalToWorldMatrix(&first.m_outside);
}

// The application of the whole-session children: its world holds a world
// matrix that follows the mouse, its own state a counter of pad presses.
class SessionApplication : public FrameworkTest::RecordingApplication {
public:
    Zizuz::PResult initScene() override {
        world.addCluster(&m_cluster);
        m_matrix = ZizuzTest::createObjects<Zizuz::PWorldMatrix>(m_cluster);
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    // The cluster leaves the world before its contents are released, so the world never lists
    // freed objects.
    Zizuz::PResult exitScene() override {
        world.removeCluster(&m_cluster);
        m_cluster.releaseContents();
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    // One frame of the session: push scripted events, read the devices, let the mapper work on
    // what was read, then derive the state from the mapper. The matrix and the counter must come
    // after the mapper, or they would show the previous frame's input.
    Zizuz::PResult update() override {
        // True only in a recording; a replay has to get its input from the file.
        if (m_pushEvents) {
            pushEvents();
        }
        if (Zizuz::PFramework::updateInputDevices() != Zizuz::ZE_RESULT_NO_ERROR) {
            return Zizuz::ZE_RESULT_UNKNOWN_ERROR;
        }
        inputMapper->update();
        if (m_matrix != nullptr) {
            // The x part follows the mouse and the y part is half the frame number, 5 at frame 10,
            // so the world's state changes on every frame even without input.
            m_matrix->setMatrix(Zizuz::Math::Matrix4::translation(
                Zizuz::Math::Vector3(static_cast<float>(inputMapper->m_deltaX), 0.5f * frameCount, 0)));
        }
        // Tested on every frame, so a value that stays non-zero adds one per frame and not one per
        // press. The slot is checked for null first because a pad need not be there, as before the
        // script attaches one.
        if (inputMapper->m_pads[0] != nullptr && inputMapper->m_pads[0]->m_logical[0] != 0) {
            ++m_padPresses;
        }
        // Frames count from 0, so stopping at 40 gives the 41 frames that the replay reports.
        if (frameCount == kLastFrame) {
            quitRequested = 1;
        }
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    // Puts the application's own counter into the session's state, and so into the checksum and
    // the dump, next to the world's objects.
    void addPlaySessionState(Zizuz::PFramework::PSessionState& state) override {
        state.addUnsigned("padPresses", m_padPresses);
    }

    static constexpr std::uint32_t kLastFrame = 40;
    bool m_pushEvents = false;

private:
    // Takes the event by value so that the timestamp can be set on the copy; SDL copies it again
    // into its queue, so a local event is enough.
    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }
    // Read by the pump after this frame, so seen in the next one.
    void pushEvents() {
        // The script of the recording, keyed by frame. The tests below look for its traces in the
        // file, so moving or changing a step also changes what they must find.
        switch (frameCount) {
        case 2: {
            SDL_Event focus = {};
            focus.type = SDL_WINDOWEVENT;
            focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            // Queued before the key, so the focus change is read first.
            push(focus);
            key(SDL_SCANCODE_A, true);
            break;
        }
        case 6:
            key(SDL_SCANCODE_A, false);
            key(SDL_SCANCODE_UP, true);
            break;
        case 9: {
            SDL_Event motion = {};
            motion.type = SDL_MOUSEMOTION;
            // The 12 and -4 turn up again in the recording's mouse line, which the test searches
            // for.
            motion.motion.xrel = 12;
            motion.motion.yrel = -4;
            push(motion);
            SDL_Event button = {};
            button.type = SDL_MOUSEBUTTONDOWN;
            button.button.button = SDL_BUTTON_LEFT;
            button.button.state = SDL_PRESSED;
            push(button);
            break;
        }
        case 12: {
            SDL_VirtualJoystickDesc desc = {};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = 6;
            desc.nbuttons = 15;
            desc.vendor_id = 0x045E;
            desc.product_id = 0x028E;
            desc.name = "session pad";
            // SDL returns a device index, or -1 on failure, which is also the value m_virtual
            // starts with.
            m_virtual = SDL_JoystickAttachVirtualEx(&desc);
            break;
        }
        case 20:
        case 30:
            // Goes from device index to instance id to the joystick. SDL finds only joysticks that
            // are already open, so this gives null, and the step does nothing, unless the
            // controller attached at frame 12 has been opened by then.
            if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(m_virtual))) {
                // Frame 20 presses the button and moves the stick to 20000, about 0.61 of the full
                // 32767; frame 30 lets both go.
                SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, frameCount == 20 ? 1 : 0);
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, frameCount == 20 ? 20000 : 0);
            }
            break;
        default:
            break;
        }
    }

    Zizuz::PCluster m_cluster;
    Zizuz::PWorldMatrix* m_matrix = nullptr;
    std::uint32_t m_padPresses = 0;
    int m_virtual = -1;
};

// The parent and its children must agree on this path, as one writes files that the others read.
std::string sessionPath() {
    return FrameworkTest::inheritedTempPath("FRAMEWORK_SESSION_PATH", "framework_session", ".txt");
}

// Ends the process at a level-3 line, so that a session that logs an error fails.
class AbortingSink : public Zizuz::PTTYCallback {
public:
    // The text is written before the process may end, so the reason for an abort can still be seen
    // in the child's output.
    void output(std::uint32_t level, const char* text) override {
        std::fputs(text, stderr);
        if (level == 3) {
            std::fflush(stderr);
            std::abort();
        }
    }
};

// Runs one whole session and ends the process with the engine's exit code, which is what
// EXPECT_EXIT checks. It must not return, since the test body would go on in the child.
[[noreturn]] void runSessionChild(bool record, const std::string& path, const char* extra = nullptr,
                                  bool abortAtErrors = false) {
    // Declared outside the condition so that the sink lives as long as the engine may write to it.
    AbortingSink aborting;
    if (abortAtErrors) {
        (void)Zizuz::setTTYCallback(&aborting);
    }
    SessionApplication app;
    app.m_pushEvents = record;
    // Kept in a variable because argv holds a pointer into it until the engine returns.
    const std::string option = (record ? "-log=" : "-input=") + path;
    std::vector<const char*> argv = {"korvane", "-hidden", "-vsync=1", "-session", option.c_str()};
    if (extra != nullptr) {
        argv.push_back(extra);
    }
    const int code = Zizuz::PFramework::engineMain(static_cast<int>(argv.size()), argv.data());
    // _Exit runs no destructors or exit handlers and need not flush streams, and the parent
    // matches its pattern against this output.
    std::fflush(stderr);
    std::_Exit(code);
}

class PlaySession : public ::testing::Test {
protected:
    // In this style the child starts the test program anew instead of going on in a forked copy,
    // so it begins without the threads and engine state of the parent.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PlaySession, ARecordingReplaysHiddenAndAChangedAnswerFailsAtItsFrame) {
    // Each child runs this body again up to its own EXPECT_EXIT, reading the files and rewriting
    // the changed copies on the way. The steps in between must therefore give the same result when
    // repeated.
    const std::string path = sessionPath();
    EXPECT_EXIT(runSessionChild(true, path, "-dumpFrame=10"), ::testing::ExitedWithCode(0), "");
    const std::string recording = readSessionFile(path);
    ASSERT_FALSE(recording.empty());
    // The logging mode's own lines stay, the session's are comments to its reader.
    EXPECT_EQ(recording.rfind("0:Timestep:0.016660\n#session:timestep:0x1.", 0), 0u) << recording.substr(0, 80);
    EXPECT_NE(recording.find(":KB:0:0:1\n"), std::string::npos) << "A pressed";
    EXPECT_NE(recording.find("#in:s:enum:0:1\n"), std::string::npos);
    EXPECT_NE(recording.find(":kb:0:1:1e80\n"), std::string::npos);
    EXPECT_NE(recording.find(":mouse:0:1:12:-4:0:80"), std::string::npos);
    EXPECT_NE(recording.find(":devices\n"), std::string::npos) << "the controller's arrival";
    EXPECT_NE(recording.find(":dev:"), std::string::npos);
    EXPECT_NE(recording.find(":pad0:0:1:"), std::string::npos);
    // The sum of frame 40, the last one, shows that the recording reached its end.
    EXPECT_NE(recording.find("#sum:40:"), std::string::npos);
    const std::string recordedDump = readSessionFile(path + ".frame10.txt");
    // Frame 10 comes before the controller is attached at frame 12, so the counter must still be
    // 0.
    EXPECT_NE(recordedDump.find("padPresses = 0"), std::string::npos) << recordedDump.substr(0, 200);
    EXPECT_NE(recordedDump.find("PWorldMatrix #0"), std::string::npos);

    // Hidden, without events: the recorded answers alone.
    EXPECT_EXIT(runSessionChild(false, path, "-dumpFrame=10"), ::testing::ExitedWithCode(0),
                "replayed all 41 frames as recorded");
    // The replay writes its dump under a name of its own, so the two can be compared byte for
    // byte.
    EXPECT_EQ(readSessionFile(path + ".replay.frame10.txt"), recordedDump);

    // The Up key pressed one frame later than recorded.
    std::string changed = recording;
    // Finds the keyboard line by its ending, then goes back to the start of that line. The
    // searched text, newline included, is five characters long, so adding 5 lands on the frame
    // number, and stoul stops at the colon after it.
    const std::size_t line = changed.find(",c880\n");
    ASSERT_NE(line, std::string::npos);
    const std::size_t start = changed.rfind("\n#in:", line) + 5;
    const std::uint32_t frame = static_cast<std::uint32_t>(std::stoul(changed.substr(start)));
    const std::string key = std::to_string(frame) + ":kb:";
    // Makes sure that the line found is a keyboard line of that frame before it is edited.
    ASSERT_EQ(changed.compare(start, key.size(), key), 0);
    // Only the frame prefix is replaced, 7:kb: becoming 8:kb: for example. The string may grow, so
    // a step from 9 to 10 works too.
    changed.replace(start, key.size(), std::to_string(frame + 1) + ":kb:");
    const std::string changedPath = path + ".changed.txt";
    std::ofstream(changedPath, std::ios::binary) << changed;
    // Code 2 stands for a replay that differs. It must stop at the frame that lost its key press,
    // not at the later one that gained it.
    EXPECT_EXIT(runSessionChild(false, changedPath), ::testing::ExitedWithCode(2),
                "differs at frame " + std::to_string(frame) + ": recorded frame " + std::to_string(frame));
    // No dump was asked for on the command line here; the difference alone must produce it.
    EXPECT_FALSE(readSessionFile(changedPath + ".replay.frame" + std::to_string(frame) + ".txt").empty());
    // Under a console that ends the process at an error, as the game's does,
    // the replay still answers 2 after writing the dump.
    std::remove((changedPath + ".replay.frame" + std::to_string(frame) + ".txt").c_str());
    // An abort ends the process by a signal, which ExitedWithCode does not accept. The old dump
    // was removed just before, so the one found afterwards comes from this run.
    EXPECT_EXIT(runSessionChild(false, changedPath, nullptr, true), ::testing::ExitedWithCode(2),
                "differs at frame " + std::to_string(frame));
    EXPECT_FALSE(readSessionFile(changedPath + ".replay.frame" + std::to_string(frame) + ".txt").empty());

    // A damaged session line ends the start-up.
    std::string damaged = recording;
    // Both texts are seven characters long; only the frame number turns into a letter.
    damaged.replace(damaged.find("#sum:5:"), 7, "#sum:x:");
    std::ofstream(changedPath, std::ios::binary) << damaged;
    // Code 1 keeps a file that cannot be read apart from a replay that differs, which gives 2.
    EXPECT_EXIT(runSessionChild(false, changedPath), ::testing::ExitedWithCode(1), "Damaged play-session line");

    for (const std::string& file : {path, path + ".frame10.txt", path + ".replay.frame10.txt", changedPath,
                                    changedPath + ".replay.frame" + std::to_string(frame) + ".txt"}) {
        std::remove(file.c_str());
    }
}

}  // namespace
