// The command player over a started renderer: commands and frame runs, key,
// button and mouse presses, recorded-input files with their damaged fields,
// the replay script of "input=" and the logging mode's lines.
#include "engine/framework/input/command_player.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/d3d11/render_interface.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/input/application_script.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/input/recorded_input.h"
#include "engine/scene/input_action.h"
#include "engine/scene/input_map.h"
#include "engine/scene/input_source.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/stream.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using namespace Zizuz::PFramework;
using FrameworkTest::RecordingApplication;
using Zizuz::PResult;

// The answer of a pass after which the run goes on; runToEnd() loops while it gets this one.
constexpr PResult kGoOn = Zizuz::ZE_RESULT_NO_ERROR;
// The end of the text answers with this code, and so do an unknown command, a badly formed one and
// one without its closing parenthesis. A test that must tell these apart has to look at the log as
// well.
constexpr PResult kEnd = Zizuz::ZE_RESULT_INSUFFICIENT_DATA;

// The process id in the name keeps test processes that run side by side out of each other's files.
// Within one process the same name gives the same path again, which lets a test know a file's path
// before it writes the file.
std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "command_player_" + std::to_string(::getpid()) + "_" + name;
}

// Binary mode keeps each line feed one byte, so the text reaches the parser exactly as the test
// spells it. The stream closes on return, and the file is complete before a player opens it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A pad whose update does nothing but updateBindings(), so its hardware state is what a test
// writes into it.
class Pad : public PInputDevicePad {
public:
    void update() override { updateBindings(); }
};

// Holds an application with one keyboard and one pad in slot 0, and starts each test from reset
// options and warnings. Tests either call the command functions directly or load a script with
// play() and step it with runCommandFrame().
class CommandPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // Options and the once-only warnings live outside the fixture. Without both resets, a
        // picturesOnly or a warning already given in an earlier test would change what this one
        // sees.
        resetFrameworkOptions();
        resetRecordedInputWarnings();
        ASSERT_EQ(m_app.renderMutex.create("render"), kGoOn);
        m_app.renderMutexCreated = 1;
        m_app.resizePending = 0;
        // The fixture does not delete the two devices itself: TearDown empties the mapper's slots
        // and then calls deleteInputDevices(). A test may therefore clear a slot without losing
        // the device.
        m_keyboard = new PInputDeviceKeyboard(nullptr);
        m_pad = new Pad;
        m_app.inputMapper->m_keyboards[0] = m_keyboard;
        m_app.inputMapper->m_pads[0] = m_pad;
    }
    // Runs even when an ASSERT stopped the test or SetUp. The log stream is deleted before the
    // files are removed, so a log file is no longer open when its path goes.
    void TearDown() override {
        releaseCommandScript(m_app);
        delete m_app.logStream;
        m_app.logStream = nullptr;
        m_app.inputMapper->m_keyboards[0] = nullptr;
        m_app.inputMapper->m_pads[0] = nullptr;
        deleteInputDevices();
        m_app.renderMutex.destroy();
        resetFrameworkOptions();
        for (const std::string& path : m_files) {
            std::remove(path.c_str());
        }
    }
    // Overwrites commandScript without releasing what was there, so a test that plays a second
    // text calls releaseCommandScript() first. The ASSERT leaves this helper alone; the calling
    // test goes on after it.
    void play(const std::string& text) {
        m_app.commandScript = createCommandScript(&m_app, text.data(), text.size());
        ASSERT_NE(m_app.commandScript, nullptr);
    }
    // Writes the file at once and notes its path for TearDown to remove. Files that the tested
    // code creates itself have to be added to m_files by hand.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = tempPath(name);
        writeFile(path, text);
        m_files.push_back(path);
        return path;
    }
    // The player's answers until the first one that ends the run.
    std::vector<PResult> runToEnd(int limit = 64) {
        std::vector<PResult> answers;
        // The limit keeps a script that does not end from hanging the test: after 64 passes the
        // last answer is still kGoOn, and the caller's comparison fails. The answer that ends the
        // run is part of the result.
        for (int i = 0; i < limit; ++i) {
            answers.push_back(runCommandFrame(m_app));
            if (answers.back() != kGoOn) {
                break;
            }
        }
        return answers;
    }
    // Counts since the start of the test, because the steps are not cleared between two scripts of
    // one test.
    int count(const std::string& step) const {
        int n = 0;
        for (const std::string& s : m_app.steps) {
            n += s == step ? 1 : 0;
        }
        return n;
    }

    RecordingApplication m_app;
    // Built from m_app, so it must stay declared after it: members are constructed in this order
    // and destroyed in the reverse one.
    FrameworkTest::StartedRenderer m_renderer{m_app};
    FrameworkTest::LogCapture m_log;
    PInputDeviceKeyboard* m_keyboard = nullptr;
    Pad* m_pad = nullptr;
    std::vector<std::string> m_files;
};

TEST_F(CommandPlayer, FramesThenQuitRunsOneFramePerPassAndEndsWithNine) {
    play("Frames(3)\nQuit()\n");
    EXPECT_EQ(runCommandFrame(m_app), kGoOn);
    // The first pass resizes and only reads the frame count.
    EXPECT_EQ(m_app.steps, std::vector<std::string>{"resize"});
    // The counter goes up with this pass too, though it renders nothing. After three frames it
    // stands at 4, while the renderer's own counter stands at 3.
    EXPECT_EQ(m_app.frameCount, 1u);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(runCommandFrame(m_app), kGoOn);
    }
    EXPECT_EQ(count("render"), 3);
    EXPECT_EQ(m_app.frameCount, 4u);
    EXPECT_EQ(m_app.renderer.m_frameCounter, 3u);
    // Quit() just sets the flag and lets its own pass go on. The pass after it sees the flag and
    // ends the run without another render.
    EXPECT_EQ(runCommandFrame(m_app), kGoOn);
    EXPECT_EQ(m_app.quitRequested, 1);
    EXPECT_EQ(runCommandFrame(m_app), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(count("render"), 3);
}

TEST_F(CommandPlayer, CommandsAreParsedBetweenCommentsAndMalformedOnesEndTheRun) {
    // One answer per pass, the ending one included, and a piece of the log as "level:text". A null
    // text means that no line is looked for.
    struct Case {
        const char* text;
        std::vector<PResult> answers;
        const char* logged;
    };
    // Text after a closing parenthesis is skipped up to the next command, so "Echo(x)junk Echo(y)"
    // runs two commands. The last command needs no line feed, and the case of a command's name
    // does not matter.
    const Case cases[] = {
        {"# a comment\n\n   Echo(a b)  # and another\nEcho(c)", {kGoOn, kGoOn, kEnd}, "2:a b\n"},
        {"Echo(x)junk Echo(y)\n", {kGoOn, kGoOn, kEnd}, "2:y\n"},
        {"MinFramerate(30)\nExpect(anything)\n", {kGoOn, kGoOn, kEnd}, nullptr},
        // A blank before the parenthesis names a command that does not exist.
        {"Frames (3)\n", {kEnd}, "1:Unrecognised command Frames (3)\n"},
        {"Jump(high)\n", {kEnd}, "1:Unrecognised command Jump(high)\n"},
        {")Echo(x\n", {kEnd}, "1:Badly formed command )Echo(x"},
        {"(x)\n", {kEnd}, "1:Badly formed command (x)"},
        {"Echo(no end\n", {kEnd}, nullptr},
        {"", {kEnd}, nullptr},
        {"echo(lower case)\n", {kGoOn, kEnd}, "2:lower case\n"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        // Each case starts from the same counter, however many passes the case before it took.
        m_app.frameCount = 1;
        releaseCommandScript(m_app);
        play(c.text);
        EXPECT_EQ(runToEnd(), c.answers) << c.text;
        if (c.logged != nullptr) {
            EXPECT_TRUE(m_log.contains(c.logged)) << c.text;
        }
    }
    // A missing parenthesis ends the run without a line.
    EXPECT_FALSE(m_log.contains("Badly formed command Echo(no end"));
}

TEST_F(CommandPlayer, KeyAndButtonNamesFollowTheTables) {
    // Index -1 stands for a name without an entry. The button table below uses the same struct.
    struct Key {
        const char* name;
        std::int32_t index;
    };
    // Letters take 0 to 25 and the digits 1 to 9 follow from 26, so "9" is 26 + 8 = 34 and "0"
    // comes after it at 35. Case is ignored. A word that names no key counts by its first letter,
    // as "Zebra" gives 25 for Z, so whole names must be tried before single characters.
    const Key keys[] = {
        {"a", 0},      {"A", 0},       {"z", 25},      {"Zebra", 25},  {"1", 26},      {"9", 34},
        {"0", 35},     {"Escape", 36}, {"f1", 37},     {"F12", 48},    {"Enter", 49},  {"enter", 49},
        {"Backspace", 50}, {"Tab", 51}, {" ", 52},     {"-", 53},      {"=", 54},      {"[", 55},
        {"]", 56},     {"\\", 57},     {";", 58},      {",", 60},      {".", 61},      {"/", 62},
        {"Left", 63},  {"Right", 64},  {"UP", 65},     {"down", 66},   {"Home", 67},   {"End", 68},
        {"PageUp", 69}, {"pagedown", 70}, {"Insert", 71}, {"Delete", 72}, {"\x08", 50}, {"\x09", 51},
        {"\x0d", 49},  {"\x1b", 36},   {"\x1c", 64},   {"\x1d", 63},   {"\x1e", 65},   {"\x1f", 66},
        // The named punctuation keys: a name is not read by its first letter
        // ("Space" is not S, "Slash" not S, "Period" not P).
        {"Space", 52}, {"SPACE", 52},  {"space", 52},  {"Minus", 53},  {"Equals", 54}, {"LeftBracket", 55},
        {"RightBracket", 56}, {"Backslash", 57}, {"Semicolon", 58}, {"Apostrophe", 59}, {"Comma", 60},
        {"Period", 61}, {"Slash", 62},
        // No entry: the apostrophe, the dollar sign, control bytes, bytes above 127.
        {"'", -1},     {"$", -1},      {"", -1},       {"\x01", -1},   {"\xc3\xa9", -1}, {"\x7f", -1},
    };
    for (const Key& key : keys) {
        EXPECT_EQ(findScriptKeyIndex(key.name), key.index) << "key " << key.name;
    }
    // A command file's Space holds the space bar, not S.
    EXPECT_EQ(runKeyDownCommand(m_app, "Space"), kGoOn);
    EXPECT_EQ(m_keyboard->m_logical[52], 1);
    // 18 is the index of S, counted from A = 0: the key that a lookup by first letter would have
    // pressed.
    EXPECT_EQ(m_keyboard->m_logical[18], 0);
    // Button names have to match as a whole: "R" finds nothing, where a key name would fall back
    // to its first letter. "Home" is a key but no button, which a later test relies on.
    const Key buttons[] = {
        {"Square", 0}, {"cross", 1}, {"CIRCLE", 2}, {"Triangle", 3}, {"Select", 8}, {"Start", 9},
        {"Up", 12},    {"Right", 13}, {"Down", 14}, {"left", 15},    {"Home", -1},  {"L1", 4},
        {"r1", 5},     {"L2", 6},     {"R2", 7},    {"L3", -1},      {"R", -1},
    };
    for (const Key& button : buttons) {
        EXPECT_EQ(findScriptButtonIndex(button.name), button.index) << "button " << button.name;
    }
}

TEST_F(CommandPlayer, PressesHoldTheirStateAroundOneUpdate) {
    // Static, so the lambda can reach it without a capture. It outlives the test body and is
    // cleared first, in case the test is repeated in one process.
    static std::vector<std::string> seen;
    seen.clear();
    m_app.onUpdate = [](RecordingApplication& app) {
        const PInputMapper& mapper = *app.inputMapper;
        seen.push_back("A=" + std::to_string(mapper.m_keyboards[0]->m_logical[0]) +
                       " Cross=" + std::to_string(mapper.m_pads[0]->m_logical[1]) + " left=" +
                       std::to_string(mapper.m_left) + " at " + std::to_string(mapper.m_mouseX) + "," +
                       std::to_string(mapper.m_mouseY));
    };
    // Eight commands but four updates: the two Keypress, the Buttonpress and the Mousepress each
    // run one, while the Down and Up commands just write state. Buttonpress releases Cross
    // afterwards although ButtonDown had set it, so the Mousepress update sees Cross=0 and the
    // final ButtonUp finds it already released.
    play("Keypress(a)\nKeypress(A)\nKeyDown(Enter)\nKeyUp(enter)\nButtonDown(Cross)\nButtonpress(cross)\n"
         "Mousepress(10,20)\nButtonUp(Cross)\n");
    EXPECT_EQ(runToEnd(), (std::vector<PResult>{kGoOn, kGoOn, kGoOn, kGoOn, kGoOn, kGoOn, kGoOn, kGoOn, kEnd}));
    EXPECT_EQ(seen, (std::vector<std::string>{"A=1 Cross=0 left=0 at 0,0", "A=1 Cross=0 left=0 at 0,0",
                                              "A=0 Cross=1 left=0 at 0,0", "A=0 Cross=0 left=1 at 10,20"}));
    EXPECT_EQ(m_keyboard->m_logical[0], 0);
    EXPECT_EQ(m_keyboard->m_logical[49], 0);
    EXPECT_EQ(m_pad->m_logical[1], 0);
    EXPECT_EQ(m_app.inputMapper->m_left, 0);
    EXPECT_EQ(m_app.inputMapper->m_inputActive, 1);

    // A failing update keeps the key down.
    m_app.updateResult = Zizuz::ZE_RESULT_OBJECT_NOT_FOUND;
    // The error of the update is handed back as the command's answer, and the release that would
    // follow is skipped. Key 1 is B.
    EXPECT_EQ(runKeypressCommand(m_app, "b"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_keyboard->m_logical[1], 1);
}

TEST_F(CommandPlayer, UnknownButtonsAndKeysEndTheRunWithFive) {
    // The middle command fails on its name before it runs an update, and its error, unlike kEnd,
    // tells the caller that an argument was wrong.
    play("KeyDown(Enter)\nButtonpress(Home)\nEcho(never)\n");
    EXPECT_EQ(runToEnd(), (std::vector<PResult>{kGoOn, Zizuz::ZE_RESULT_INVALID_ARGUMENT}));
    EXPECT_TRUE(m_log.contains("1:Unrecognised argument 'Home' passed to Buttonpress()\n"));
    EXPECT_EQ(count("update"), 0);
    EXPECT_FALSE(m_log.contains("never"));
    // Key names without a key write nothing (a byte above 127 included).
    std::memset(m_keyboard->m_logical, 0, sizeof(m_keyboard->m_logical));
    // Bytes such as 0xe9 are negative where char is signed, so they test that the lookup treats
    // them as no key just like "$" and the empty name.
    for (const char* name : {"$", "\xe9", "\xff", ""}) {
        m_log.clear();
        EXPECT_EQ(runKeyDownCommand(m_app, name), Zizuz::ZE_RESULT_INVALID_ARGUMENT) << name;
        EXPECT_TRUE(m_log.contains("passed to KeyDown()")) << name;
        EXPECT_EQ(runKeypressCommand(m_app, name), Zizuz::ZE_RESULT_INVALID_ARGUMENT) << name;
    }
    const std::uint8_t none[96] = {};
    EXPECT_EQ(std::memcmp(m_keyboard->m_logical, none, sizeof(none)), 0);
    EXPECT_EQ(count("update"), 0);
    // Without a pad the down and up commands do nothing; a press still updates.
    m_app.inputMapper->m_pads[0] = nullptr;
    EXPECT_EQ(runButtonDownCommand(m_app, "Cross"), kGoOn);
    EXPECT_EQ(runButtonpressCommand(m_app, "Start"), kGoOn);
    // The one update comes from Buttonpress; the refused Keypress calls above returned before
    // theirs.
    EXPECT_EQ(count("update"), 1);
}

TEST_F(CommandPlayer, TimestepFramerateRenderFrameAndQuit) {
    // Two steps of 0.5 make exactly 1.0, since 0.5 has an exact binary form; a step such as 0.1
    // would need a tolerance here.
    EXPECT_EQ(runTimestepCommand(m_app, "0.5"), kGoOn);
    EXPECT_EQ(m_app.fixedTimestep, 0.5f);
    advanceClock(m_app);
    advanceClock(m_app);
    EXPECT_DOUBLE_EQ(m_app.totalTime, 1.0);
    // Back to the wall clock, the total time carries on from 1 s.
    EXPECT_EQ(runTimestepCommand(m_app, "-1"), kGoOn);
    advanceClock(m_app);
    // The wall clock adds whatever real time has passed, so the upper bound is loose. The lower
    // bound is strict: a switch of clocks must not move the total time back.
    EXPECT_NEAR(m_app.totalTime, 1.0, 0.25);
    EXPECT_GE(m_app.totalTime, 1.0);

    m_app.frameCount = 12;
    // The title ends at the comma, and the 12 at the end of the logged line is the frame counter
    // set above.
    EXPECT_EQ(runFramerateCommand(m_app, "title,ignored"), kGoOn);
    EXPECT_TRUE(m_log.contains("2:Framerate:title: 0.000000 12\n"));

    m_app.failIn = "render";
    // The render step is recorded even though it fails, so the count below is 1, and its failure
    // becomes the command's answer.
    EXPECT_EQ(runRenderFrameCommand(m_app, "never.bmp"), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(count("render"), 1);

    EXPECT_EQ(runQuitCommand(m_app, ""), kGoOn);
    EXPECT_EQ(m_app.quitRequested, 1);
}

TEST_F(CommandPlayer, RenderFrameRendersThenWritesTheBackBufferAsABitmap) {
    const std::string path = ::testing::TempDir() + "render_frame_" + std::to_string(::getpid()) + ".bmp";
    // The text after a comma is no part of the name.
    EXPECT_EQ(runRenderFrameCommand(m_app, (path + ",second").c_str()), kGoOn);
    EXPECT_EQ(count("render"), 1);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bitmap((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file has 54 bytes of headers (14 for the file, 40 for the image) and 1280 x 720 pixels
    // of three bytes, 2764854 in all. A row of 3840 bytes is a multiple of four, so the format
    // adds no padding to it.
    ASSERT_EQ(bitmap.size(), 54u + 1280u * 3u * 720u);
    EXPECT_EQ(bitmap.compare(0, 2, "BM"), 0);
    std::remove(path.c_str());
}

TEST_F(CommandPlayer, APictureFollowsWhenTheNextCommandToRunAFrameIsRenderFrame) {
    struct Case {
        const char* text;
        bool follows;
    };
    // The look-ahead stops at the first command that would run a frame, end the run or fail to
    // parse. Frames(0) runs none and is passed over, while "Frames( 1)" still counts as one frame
    // in spite of its blank. A misspelt RenderFrame does not count as a picture.
    const Case cases[] = {
        {"RenderFrame(a.bmp)\n", true},
        {"  # a comment\n\n renderframe(a.bmp)", true},
        // Commands that run no frame of their own, presses among them, are passed over.
        {"KeyDown(S)\nEcho(x)junk Keypress(A)\nMousepress(1,2)\nFrames(0)\nRenderFrame(a.bmp)\n", true},
        {"Frames(3)\nRenderFrame(a.bmp)\n", false},
        {"Frames( 1)\nRenderFrame(a.bmp)\n", false},
        {"Quit()\n", false},
        {"", false},
        {"RenderFrame (a.bmp)\n", false},
        {"Echo(no end\nRenderFrame(a.bmp)", false},
    };
    for (const Case& c : cases) {
        releaseCommandScript(m_app);
        play(c.text);
        PApplicationScript& script = *m_app.commandScript;
        const char* cursor = script.m_cursor;
        // A copy of the unread text is kept because an unmoved cursor would not show a byte
        // overwritten in place, and the player still has to parse these commands.
        const std::string text(script.m_cursor, script.m_end);
        EXPECT_EQ(pictureFollows(script), c.follows) << c.text;
        EXPECT_EQ(script.m_cursor, cursor) << c.text;
        EXPECT_EQ(std::string(script.m_cursor, script.m_end), text) << c.text << ": the text is left as it was";
    }
}

TEST_F(CommandPlayer, PicturesOnlyDrawsTheLastTwoFramesBeforeEachPictureAndThePicture) {
    static std::vector<int> drawn;
    drawn.clear();
    m_app.onRender = [](RecordingApplication&) {
        // Notes 1 for a frame that draws and 0 for one whose draws are skipped. The render step
        // itself takes place in both cases.
        drawn.push_back(Zizuz::PRendering::getRenderInterface().m_drawsSkipped ? 0 : 1);
    };
    // Created empty so that TearDown removes the bitmap which RenderFrame later writes to the same
    // path.
    const std::string first = file("first.bmp", "");
    const std::string second = file("second.bmp", "");
    const std::string text = "Frames(6)\nRenderFrame(" + first + ")\nFrames(3)\nKeyDown(A)\nRenderFrame(" + second +
                             ")\nFrames(3)\nQuit()\n";
    play(text);
    runToEnd();
    // 6 + 1 + 3 + 1 + 3 = 14 frames, as each RenderFrame runs one of its own.
    EXPECT_EQ(drawn, std::vector<int>(14, 1)) << "without the option every frame draws";

    drawn.clear();
    releaseCommandScript(m_app);
    // The Quit() of the first run left this flag set, and it would end the second run before its
    // frames.
    m_app.quitRequested = 0;
    getFrameworkOptions().picturesOnly = 1;
    play(text);
    runToEnd();
    // Six frames, the last two drawn; the picture; three frames, the last two
    // drawn (a key command before the picture runs no frame); the picture;
    // three frames that no picture shows.
    EXPECT_EQ(drawn, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0}));
    // Two runs of 14: the option leaves draws out but still goes through render for every frame,
    // so the frame numbering is the same with and without it.
    EXPECT_EQ(count("render"), 28);
}

// Events read from one text, with the keyboard of slot 0 only.
std::vector<PRecordedInputEvent> readEvents(RecordingApplication& app, const std::string& text) {
    // The parser takes a pointer to writable text, so it works on a copy and the caller's string
    // stays as it was.
    std::string copy = text;
    PApplicationScriptProxy* script = createCommandScript(&app, "", 0);
    PRecordedInputEvent* events = nullptr;
    std::uint32_t count = 0;
    EXPECT_TRUE(parseRecordedInput(app, script, copy.data(), copy.size(), events, count));
    // The events are copied out by value, so the array can be released right after. With no events
    // the range is empty and the result too.
    std::vector<PRecordedInputEvent> result(events, events + count);
    // The parser hands the array over to its caller, who gives it back through the engine's own
    // operator delete, not through delete[]. The script was not stored in the application either,
    // so it is deleted here and not by TearDown.
    Zizuz::PMemoryBase::operator delete(events);
    delete script;
    return result;
}

TEST_F(CommandPlayer, RecordedLinesBecomeEventsAndDamagedFieldsAreRefused) {
    // Kind 0 is an unusable line, 1 a key, 2 an action and 3 an embedded command. The name column
    // holds the action's name for kind 2 and the command's parameters for kind 3.
    struct Case {
        const char* line;
        std::uint32_t kind;
        std::uint32_t frame;
        int keyboard, key, state;
        const char* name;
        std::uint32_t sign;
        int value;
        const char* logged;
    };
    // The frame number of a line that has nothing before its first colon. Missing key, state and
    // value fields read 0xEF instead.
    const std::uint32_t missing = 0xDEADBEEFu;
    // Embedded parameters lose their last character: "0.016660" arrives as "0.01666" and "hello!"
    // as "hello". An action's sign is 1 for "+" and 2 for "-" or for no sign at all, but with an
    // empty name sign and value both stay 0.
    const Case cases[] = {
        {"5:KB:0:3:1", 1, 5, 0, 3, 1, "", 0, 0, nullptr},
        {"13:KB:0:4", 1, 13, 0, 4, 0xEF, "", 0, 0, nullptr},
        {":KB:0:2:1", 1, missing, 0, 2, 1, "", 0, 0, nullptr},
        {"7:KB:9:1:1", 0, 7, 9, 1, 1, "", 0, 0, "1:Invalid keyboard index found for input stream (9 0x00000009)"},
        {"8:KB", 0, 8, 0xEF, 0xEF, 0xEF, "", 0, 0, nullptr},
        {"7:KB:1:1:1", 0, 7, 1, 1, 1, "", 0, 0, "1:No Keyboard found for input stream (no more warnings).\n"},
        // A key index past the 96 keys, and a missing one (0xEF), are unusable.
        {"6:KB:0:200:1", 0, 6, 0, 200, 1, "", 0, 0, "1:Invalid key index found for input stream (200)"},
        {"6:KB:0", 0, 6, 0, 0xEF, 0xEF, "", 0, 0, nullptr},
        {"9:IK:Jump:+:1", 2, 9, 0, 0, 0, "Jump", 1, 1, nullptr},
        {"9:IK:Jump:-:0", 2, 9, 0, 0, 0, "Jump", 2, 0, nullptr},
        {"9:IK::+:1", 2, 9, 0, 0, 0, "", 0, 0, nullptr},
        {"10:IK:Jump", 2, 10, 0, 0, 0, "Jump", 2, 0xEF, nullptr},
        {"10:IK:Jump:+", 2, 10, 0, 0, 0, "Jump", 1, 0xEF, nullptr},
        {"0:Timestep:0.016660", 3, 0, 0, 0, 0, "0.01666", 0, 0,
         "0:Found embedded script command: <Timestep> params: <0.01666> @ frame 0\n"},
        {"4:echo:hello!", 3, 4, 0, 0, 0, "hello", 0, 0, nullptr},
        {"4:Quit", 3, 4, 0, 0, 0, "", 0, 0, nullptr},
        {"11:Bogus:1", 0, 11, 0, 0, 0, "", 0, 0, "1:Unknown input identifier: <Bogus> (no more warnings).\n"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        // These warnings come once until they are reset, so without this a later case would find
        // its line missing from the log.
        resetRecordedInputWarnings();
        const std::vector<PRecordedInputEvent> events = readEvents(m_app, std::string(c.line) + "\n");
        ASSERT_EQ(events.size(), 1u) << c.line;
        const PRecordedInputEvent& e = events[0];
        EXPECT_EQ(e.m_kind, c.kind) << c.line;
        EXPECT_EQ(e.m_frame, c.frame) << c.line;
        // Skips the frame number to look at the identifier: in "7:KB:9:1:1" the first colon is at
        // 1, so the comparison starts at 2. Key lines are checked even when refused with kind 0,
        // because the event keeps the fields that were read.
        if (std::strncmp(c.line + std::strcspn(c.line, ":") + 1, "KB", 2) == 0) {
            EXPECT_EQ(e.m_keyboardIndex, c.keyboard) << c.line;
            EXPECT_EQ(e.m_keyIndex, c.key) << c.line;
            EXPECT_EQ(e.m_state, c.state) << c.line;
        } else if (c.kind == 2) {
            EXPECT_STREQ(e.m_actionName, c.name) << c.line;
            EXPECT_EQ(e.m_sign, c.sign) << c.line;
            EXPECT_EQ(e.m_value, c.value) << c.line;
        } else if (c.kind == 3) {
            EXPECT_STREQ(e.m_parameters, c.name) << c.line;
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(m_log.contains(c.logged)) << c.line;
        }
    }
    // Comments, lines without a field after the colon, lines without a colon
    // and a last line without a line feed are no events.
    EXPECT_TRUE(readEvents(m_app, "#5:KB:0:1:1\nabc\n12:\n\n5:KB:0:1:1").empty());
    // Overlong names and parameters are cut to their fields.
    const std::string longName(300, 'n');
    std::vector<PRecordedInputEvent> events =
        readEvents(m_app, "1:IK:" + longName + ":+:1\n2:Echo:" + std::string(300, 'p') + "\n");
    ASSERT_EQ(events.size(), 2u);
    // The 300 characters are cut to 127 and still end in a terminator. The sign after the long
    // name is read from its own field, so the cut does not shift the fields behind it.
    EXPECT_EQ(std::string(events[0].m_actionName), longName.substr(0, 127));
    EXPECT_EQ(events[0].m_sign, 1u);
    EXPECT_EQ(std::string(events[1].m_parameters), std::string(119, 'p'));
}

TEST_F(CommandPlayer, WarningsOfAFileAreGivenOncePerRun) {
    m_log.clear();
    // Two bad keyboards and two unknown identifiers, of which the first of each pair is logged.
    readEvents(m_app, "1:KB:9:1:1\n2:KB:8:1:1\n3:Bogus:x\n4:Other:y\n");
    int invalid = 0;
    int unknown = 0;
    for (const std::string& line : m_log.lines()) {
        invalid += line.find("Invalid keyboard index") != std::string::npos ? 1 : 0;
        unknown += line.find("Unknown input identifier") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(unknown, 1);
    // An event left as constructed is of no usable kind, so applying it is refused each time while
    // its warning comes once.
    PRecordedInputEvent unusable;
    EXPECT_FALSE(applyInputEvent(m_app, unusable, 0));
    EXPECT_FALSE(applyInputEvent(m_app, unusable, 1));
    unknown = 0;
    for (const std::string& line : m_log.lines()) {
        // Matches the wording used when an event is applied, which has no identifier in brackets.
        // The parser's line about Bogus is not counted, and its warning has not used up this one.
        unknown += line.find("Unknown input identifier found (no more warnings).\n") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(unknown, 1);
}

TEST_F(CommandPlayer, ActionKeyEventsWriteTheKeysOfTheirSources) {
    Zizuz::PInputs::PInputSourceKey source;
    // Key channels start at 30 here, so channel 33 writes logical key 3.
    source.m_firstChannel = 30 + 3;   // D
    source.m_secondChannel = 30 + 4;  // E
    Zizuz::PInputs::PInputAction action;
    ASSERT_EQ(Zizuz::PString::assign(action.m_name.m_buffer, "Jump"), kGoOn);
    ASSERT_EQ(action.m_inputSources.pushBack(&source), kGoOn);
    Zizuz::PInputs::PInputMap map;
    ASSERT_EQ(map.m_inputActions.pushBack(&action), kGoOn);
    m_app.inputMapper->m_inputMap = &map;

    std::vector<PRecordedInputEvent> events = readEvents(m_app, "3:IK:Jump:+:1\n3:IK:Jump:-:1\n3:IK:Run:+:1\n");
    ASSERT_EQ(events.size(), 3u);
    // "+" writes the source's first channel and "-" its second, so the two events press D and E.
    // The action is found by its name in the map, and "Run", which is not there, is refused below
    // with a warning.
    EXPECT_TRUE(applyInputEvent(m_app, events[0], 3));
    EXPECT_TRUE(applyInputEvent(m_app, events[1], 3));
    EXPECT_EQ(m_keyboard->m_logical[3], 1);
    EXPECT_EQ(m_keyboard->m_logical[4], 1);
    EXPECT_TRUE(m_log.contains("0:INPUT:3:IK:Jump:+:1 @ frame=3\n"));
    EXPECT_FALSE(applyInputEvent(m_app, events[2], 3));
    EXPECT_TRUE(m_log.contains("1:Couldn't map input action (Run) to input device.\n"));

    // Source, action and map are locals of this test. The mapper has to let go of the map here,
    // because it outlives them and is still used in TearDown.
    m_app.inputMapper->m_inputMap = nullptr;
    action.m_inputSources.reset();
    map.m_inputActions.reset();
}

TEST_F(CommandPlayer, EventsOfAFrameAreAppliedBeforeItRunsWithOneExtraUpdate) {
    static std::vector<std::string> keysAtUpdate;
    keysAtUpdate.clear();
    m_app.onUpdate = [](RecordingApplication& app) {
        const PInputDeviceKeyboard& keyboard = *app.inputMapper->m_keyboards[0];
        // One entry per update: the frame counter, then the states of keys 0, 1 and 2, so "5:111"
        // means all three are down at counter 5.
        keysAtUpdate.push_back(std::to_string(app.frameCount) + ":" + std::to_string(keyboard.m_logical[0]) +
                               std::to_string(keyboard.m_logical[1]) + std::to_string(keyboard.m_logical[2]));
    };
    const std::string path = file("frame5.txt", "0:Timestep:0.016660\n2:KB:0:0:1\n5:KB:0:1:1\n5:KB:0:2:1\n");
    // The passes of InputSource and Frames take counters 1 and 2, so the five frames run at 3 to
    // 7. With the extra updates at 3 and 5 that makes seven entries.
    play("InputSource(" + path + ")\nFrames(5)\n");
    const std::vector<PResult> answers = runToEnd();
    EXPECT_EQ(answers.back(), kEnd);
    EXPECT_EQ(m_app.fixedTimestep, 0.01666f);
    // Frame runs begin at counter 3: the events of frames 0 and 2 come late,
    // in one extra update; both of frame 5 are applied before its frame.
    EXPECT_EQ(keysAtUpdate, (std::vector<std::string>{"3:100", "3:100", "4:100", "5:111", "5:111", "6:111", "7:111"}));
    EXPECT_TRUE(m_log.contains("0:INPUT:2:KB:0:0:1 @ frame=2\n"));
    EXPECT_TRUE(m_log.contains("0:INPUT:5:KB:0:2:1 @ frame=5\n"));
    // The event array is gone once the run is over; nothing of it is left for a later script.
    EXPECT_EQ(getRecordedInput().m_events, nullptr);
}

TEST_F(CommandPlayer, AnEmbeddedInputSourceReplacesTheEventsSafely) {
    const std::string second = file("second.txt", "0:KB:0:2:1\n9:KB:0:3:1\n");
    // The parameters lose their last character, so the path gets one more.
    // An embedded frame run only runs its frame.
    const std::string first = file("first.txt", "4:Frames:\n4:InputSource:" + second + "x\n4:KB:0:1:1\n");
    play("InputSource(" + first + ")\nFrames(10)\n");
    EXPECT_EQ(runToEnd().back(), kEnd);
    // Ten frames of the script and the one that the embedded Frames command runs, whatever count
    // it is given.
    EXPECT_EQ(count("render"), 11);
    // The rest of the first file was dropped with it; the second file's
    // events all came.
    EXPECT_EQ(m_keyboard->m_logical[1], 0);
    EXPECT_EQ(m_keyboard->m_logical[2], 1);
    EXPECT_EQ(m_keyboard->m_logical[3], 1);
}

TEST_F(CommandPlayer, AFileThatLoadsItselfStillLetsTheFramesRun) {
    // The path must be known before the text is written, because the file names itself. file()
    // arrives at the same path from the same name.
    const std::string path = tempPath("itself.txt");
    file("itself.txt", "0:KB:0:1:1\n4:InputSource:" + path + "x\n");
    // Each load brings back the very event of frame 4 that caused it, so this checks that the
    // loading comes to an end and the ten frames are neither lost nor repeated.
    play("InputSource(" + path + ")\nFrames(10)\n");
    EXPECT_EQ(runToEnd().back(), kEnd);
    EXPECT_EQ(count("render"), 10);
    EXPECT_EQ(m_keyboard->m_logical[1], 1);
}

TEST_F(CommandPlayer, ReplayBuildsItsScriptFromTheLastFrame) {
    std::string lines = "0:Timestep:0.016660\n";
    // Steps through 1, 8, 15 and on to 120, with the key down on odd frames and up on even ones.
    for (int frame = 1; frame <= 120; frame += 7) {
        lines += std::to_string(frame) + ":KB:0:1:" + std::to_string(frame % 2) + "\n";
    }
    // The comment line carries a higher number than any event, so it would show in the frame count
    // below if comments were searched for the last frame.
    lines += "120:KB:0:1:0\n# 999:comment\n";
    const std::string path = file("replay.txt", lines);
    getFrameworkOptions().inputFilePath = path.c_str();
    ASSERT_EQ(setUpInputRecording(m_app), kGoOn);
    ASSERT_NE(m_app.commandScript, nullptr);
    // The last event is at frame 120, and one more frame makes 121, written with six digits.
    EXPECT_EQ(std::string(m_app.commandScript->m_cursor, m_app.commandScript->m_end),
              "InputSource(" + path + ")\nFrames(000121)\n");
    EXPECT_EQ(m_app.frameCallback, &runCommandFrame);
    releaseCommandScript(m_app);

    // A file that cannot be opened still gives the script, which then ends.
    const std::string absent = tempPath("absent.txt");
    getFrameworkOptions().inputFilePath = absent.c_str();
    ASSERT_EQ(setUpInputRecording(m_app), kGoOn);
    EXPECT_TRUE(m_log.contains("3:Error opening : " + absent));
    // Without a file there is no last frame to read, and the count falls back to 20. The first
    // pass then fails in InputSource, so none of these frames run.
    EXPECT_EQ(std::string(m_app.commandScript->m_cursor, m_app.commandScript->m_end),
              "InputSource(" + absent + ")\nFrames(000020)\n");
    EXPECT_EQ(runToEnd(), std::vector<PResult>{Zizuz::ZE_RESULT_OBJECT_NOT_FOUND});
    releaseCommandScript(m_app);

    // With "script=" the replay is not set up.
    getFrameworkOptions().commandFilePath = "commands.txt";
    ASSERT_EQ(setUpInputRecording(m_app), kGoOn);
    EXPECT_EQ(m_app.commandScript, nullptr);
}

TEST_F(CommandPlayer, ACommandFileThatCannotBeOpenedKeepsTheFrameStep) {
    const std::string absent = tempPath("no_commands.txt");
    getFrameworkOptions().commandFilePath = absent.c_str();
    // Set beforehand so that the check below can tell an untouched callback from a replaced one.
    // The script object exists even after the failed open, so its presence does not mean that the
    // player is running.
    m_app.frameCallback = &frameUpdate;
    ASSERT_EQ(setUpCommandScript(m_app), kGoOn);
    EXPECT_TRUE(m_log.contains("0:Trying to run " + absent + "\n"));
    EXPECT_TRUE(m_log.contains("1:Unable to get open reader stream to file '" + absent + "'"));
    ASSERT_NE(m_app.commandScript, nullptr);
    EXPECT_EQ(m_app.frameCallback, &frameUpdate);

    releaseCommandScript(m_app);
    const std::string commands = file("commands.txt", "Echo(hi)\n");
    getFrameworkOptions().commandFilePath = commands.c_str();
    ASSERT_EQ(setUpCommandScript(m_app), kGoOn);
    EXPECT_EQ(m_app.frameCallback, &runCommandFrame);
}

TEST_F(CommandPlayer, TheLoggingModeWritesKeyboardChangesOnly) {
    const std::string path = tempPath("log.txt");
    // The logging mode creates this file itself, so the path is registered by hand for TearDown.
    m_files.push_back(path);
    getFrameworkOptions().logFilePath = path.c_str();
    ASSERT_EQ(setUpInputRecording(m_app), kGoOn);
    EXPECT_EQ(m_app.fixedTimestep, 0.01666f);
    EXPECT_TRUE(m_log.contains("0:INFO: Set fixed timestep to 0.016660 in logging mode\n"));

    Zizuz::PInputs::PInputSourceKey source;
    source.m_firstChannel = 30 + 5;   // F
    source.m_secondChannel = 30 + 6;  // G
    Zizuz::PInputs::PInputAction action;
    ASSERT_EQ(Zizuz::PString::assign(action.m_name.m_buffer, "Fly"), kGoOn);
    ASSERT_EQ(action.m_inputSources.pushBack(&source), kGoOn);
    Zizuz::PInputs::PInputMap map;
    ASSERT_EQ(map.m_inputActions.pushBack(&action), kGoOn);

    m_app.frameCount = 3;
    m_keyboard->m_hardware[0] = 1;
    m_keyboard->m_hardware[5] = 1;
    m_keyboard->m_hardware[6] = 1;
    // The pad and the mouse are not recorded.
    m_pad->m_hardware[1] = 1;
    // No map is set yet, so each changed key is written as a plain key line: frame, KB, keyboard,
    // key, state.
    EXPECT_EQ(recordInputChanges(m_app), kGoOn);
    // Makes the present state the one that the next call compares with. Keys 0 and 6 stay down,
    // and without this step they would be written again at frame 4.
    m_app.inputMapper->latchChanges();
    m_app.inputMapper->m_inputMap = &map;
    m_app.frameCount = 4;
    m_keyboard->m_hardware[5] = 0;
    // With the map in place, the release of key 5 is written through its action: F is the first
    // channel of "Fly", hence "+", and the state is 0.
    EXPECT_EQ(recordInputChanges(m_app), kGoOn);
    m_app.inputMapper->latchChanges();
    m_app.inputMapper->m_inputMap = nullptr;
    action.m_inputSources.reset();
    map.m_inputActions.reset();

    // 20 bytes for the Timestep line, three key lines of 11 and 13 for the action line: 20 + 33 +
    // 13 = 66.
    EXPECT_EQ(m_app.logStream->m_position, 66u);
    // Closed before the file is read back, so that everything written is in it. The stream object
    // stays, and recording to it now answers with an error.
    m_app.logStream->close();
    EXPECT_EQ(readFile(path), "0:Timestep:0.016660\n3:KB:0:0:1\n3:KB:0:5:1\n3:KB:0:6:1\n4:IK:Fly:+:0\n");
    EXPECT_EQ(recordInputChanges(m_app), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
}

// Stands outside the fixture, since terminate() is called on an application of its own without the
// started renderer. The test has to remove its file and reset the options itself.
TEST(CommandPlayerShutdown, TerminateReportsAndClosesTheLogFile) {
    // Declared before the application, so the capture is still there when the application is
    // destroyed.
    FrameworkTest::LogCapture log;
    RecordingApplication app;
    const std::string path = tempPath("terminate_log.txt");
    getFrameworkOptions().logFilePath = path.c_str();
    app.logStream = new Zizuz::PSerialization::PStreamWriterFile(path.c_str());
    ASSERT_TRUE(app.logStream->isOpen());
    ASSERT_EQ(Zizuz::PSerialization::writeExact(*app.logStream, "0:KB:0:1:1\n", 11), Zizuz::ZE_RESULT_NO_ERROR);
    // Reports the bytes written, closes the file and clears the pointer, which is why the file can
    // be read back whole right after.
    app.terminate();
    EXPECT_TRUE(log.contains("0:INFO: Wrote 11 bytes to log file: " + path + "\n"));
    EXPECT_EQ(app.logStream, nullptr);
    EXPECT_EQ(readFile(path), "0:KB:0:1:1\n");
    std::remove(path.c_str());
    resetFrameworkOptions();
}

}  // namespace
