// The speech bubbles and the message waits on an entered field: the
// field's six real bubbles and its message window with a font written by
// tools/itf, the real sound layer in lock step (its queued plays are the
// record read here), the application's pad actions, and characters of the
// map's list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/sound.h"
#include "game/draw/windows/free_wait_marker.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/missions/message_backlog.h"
#include "game/script/command_table.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/sound_tables.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;

constexpr float kDt = 1.0f / 60.0f;
// Pad actions of game actions 1000 (confirm) and 12 (the auto toggle).
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kAutoToggle = 5;

constexpr const char* kMap = R"(Ops version=1
  MapSetting
)";

std::vector<ItfTool::Glyph> glyphs() {
    std::vector<ItfTool::Glyph> out;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        out.push_back(FontTest::glyph(c, 20, 30, 10, 2, 24, FontTest::kHalf));
    }
    return out;
}

// The face command of the chain as a stand-in: it reads its sub-operation,
// character and strings and goes on.
int faceStandIn(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    (void)thread.readCode<std::uint16_t>(pos);
    const int strings = op == 1 ? 2 : op == 3 || op == 5 ? 5 : op == 4 ? 1 : 0;
    for (int n = 0; n < strings; ++n) {
        (void)thread.readCodeString(pos);
    }
    thread.m_codeOffset = pos;
    return 1;
}

// An event control that reports a running skip.
class SkippingControl : public ScriptEventControl {
public:
    void watch(std::uint8_t, ScriptThread*) override {}
    bool isBusy() override { return true; }
    bool skipCurrentEvent() override { return false; }
    void setLookFlags(bool) override {}
    void clearSavedFlags() override {}
    void saveFlags(ScriptCharacter*) override {}
    void restoreSavedFlags() override {}
};

class FieldMessages : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kMap);
        TblTool::Table effects;
        for (N id : {35006, 35008, 35009}) {
            effects.rows.push_back(TblTool::schemaRow("se", {{"id", id},
                                                             {"label", S("system")},
                                                             {"fileName", S("se") + std::to_string(id)},
                                                             {"flags", N{0}},
                                                             {"volumeScale", 1.0},
                                                             {"defaultValue", 0.0},
                                                             {"value", N{0}},
                                                             {"timeValue", N{0}},
                                                             {"distance", 15.0}}));
        }
        const TblTool::Bytes bytes = TblTool::writeTable(effects);
        writeText("data/text/dat/t_se.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        GameDataTables& tables = m_app.getTables();
        delete tables.se;
        tables.se = new SeTable(0);
        m_previousSound = m_app.m_soundManager;
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        FontMgr& fonts = m_app.getFontMgr();
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 1, 4, 0));
        ASSERT_EQ(fonts.loadFont(m_files.font("popup_48.itf", 48, glyphs()).c_str()), 0);
        (void)fonts.selectFont(0);
        auto* entries = const_cast<ScriptCommand*>(sceneCommandTable().entries);
        m_face = entries[60];
        entries[60] = faceStandIn;
        enter("m0100", "DefaultEntry");
        ASSERT_NE(m_field->createMessageBacklog(), nullptr);
        for (std::uint16_t id = 301; id <= 307; ++id) {
            ASSERT_NE(m_field->addCharacter(id), nullptr);
        }
    }
    void TearDown() override {
        const_cast<ScriptCommand*>(sceneCommandTable().entries)[60] = m_face;
        m_app.releaseWindowLists();
        m_app.m_soundManager = m_previousSound;
        m_sound.terminate();
        m_app.getFontMgr().terminate(true);
        FieldOnMaps::TearDown();
    }
    void load(const std::string& lines, const char* function = "Main") {
        writeScript("scripts/scena/dat/talk.dat", ".script talk\n.function " + std::string(function) + "\n" +
                                                      function + ":\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/talk.dat", 2, true), nullptr);
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, function, true, true, false, true));
    }
    // One frame: the windows, then the thread.
    void frame(std::uint32_t press = 0xFFFFFFFF) {
        updateDrawList(m_app.windowLists[0], kDt);
        // The field's 2D layers: drawing a text is what shows its pages.
        for (PopupMsgWindow& window : m_field->m_popupWindows) {
            if (window.isShown()) {
                window.render();
            }
        }
        if (m_field->m_msgWindow.isShown()) {
            m_field->m_msgWindow.render();
        }
        if (press != 0xFFFFFFFF) {
            m_app.setActionHoldFrames(press, 1);
        }
        if (m_thread.isRunning()) {
            m_thread.update(kDt);
        }
        if (press != 0xFFFFFFFF) {
            m_app.setActionHoldFrames(press, 0);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    std::vector<int> takeSounds() {
        std::vector<int> ids;
        for (const QueuedSoundCommand& command : queuedSoundCommands(m_sound, FSoundBase::kPlaySe)) {
            const std::size_t at = command.name.rfind("/se");
            ids.push_back(at != std::string::npos ? std::stoi(command.name.substr(at + 3)) : -1);
        }
        m_sound.advanceLockStep(kDt, nullptr);
        return ids;
    }
    bool played(int id) {
        for (int sound : takeSounds()) {
            if (sound == id) {
                return true;
            }
        }
        return false;
    }
    PopupMsgWindow& bubble(std::uint32_t n) { return m_field->m_popupWindows[n]; }
    std::uint32_t shownBubbles() {
        std::uint32_t n = 0;
        for (const PopupMsgWindow& window : m_field->m_popupWindows) {
            n += window.isShown() ? 1 : 0;
        }
        return n;
    }
    PopupMsgWindow* bubbleOf(std::uint16_t id) {
        for (PopupMsgWindow& window : m_field->m_popupWindows) {
            if (window.isShown() && window.speaker != nullptr && window.speaker->getId() == id) {
                return &window;
            }
        }
        return nullptr;
    }
    std::string shownText(const PopupMsgWindow& window) { return window.getShownText(); }

    FontTest::Files m_files;
    FSound m_sound;
    FSoundBase* m_previousSound = nullptr;
    ScriptCommand m_face = nullptr;
    ScriptScn m_script;
    ScriptScnThread m_thread;
    SkippingControl m_skipping;
};

// A chain of one character's lines (message wait, face change 4, popup)
// stays in one bubble sized for its longest text; face change 3 breaks the
// chain and each line takes its own size.
TEST_F(FieldMessages, AChainKeepsOneBubbleSizedForTheLongestLine) {
    struct Case {
        int face;
        bool chained;
    };
    for (const Case& c : {Case{4, true}, Case{3, false}}) {
        const std::string face = c.face == 4 ? "  set_chr_face 4 301 \"F\"\n" : "  set_chr_face 3 301 \"a\" \"b\" \"c\" \"d\" \"e\"\n";
        load("  popup 301 1 \"Hi\"\n  message_wait\n" + face + "  popup 301 1 \"A much longer line of it\"\n"
             "  message_wait\n" + face + "  popup 301 1 \"Middle one\"\n  message_wait");
        PopupMsgWindow* first = bubbleOf(301);
        ASSERT_NE(first, nullptr);
        std::vector<float> seen = {first->m_width};
        EXPECT_EQ((first->m_flags & Window::kPopup) != 0, c.chained);
        for (int line = 1; line < 3; ++line) {
            frames(80);
            frame(kConfirm);
            PopupMsgWindow* now = bubbleOf(301);
            ASSERT_NE(now, nullptr) << line;
            EXPECT_EQ(now, first) << "the speaker's bubble is taken again";
            seen.push_back(now->m_width);
        }
        if (c.chained) {
            EXPECT_EQ(shownText(*first), "Middle one");
            EXPECT_FLOAT_EQ(seen[0], seen[1]);
            EXPECT_FLOAT_EQ(seen[1], seen[2]) << "one size for the whole chain";
            EXPECT_NE(first->m_flags & Window::kClearedByOpen, 0u) << "the last line marks the chain's end";
            EXPECT_TRUE(m_sink.contains(2, "popup inherit!!! talk("));
        } else {
            EXPECT_LT(seen[0], seen[1]);
            EXPECT_GT(seen[1], seen[2]) << "each line is sized for itself";
        }
        frames(80);
        frame(kConfirm);
        EXPECT_FALSE(m_thread.isRunning());
        frames(20);
        EXPECT_EQ(shownBubbles(), 0u);
    }
}

TEST_F(FieldMessages, BubblesTheirSpeakersAndTheBacklog) {
    CharWork* speaker = m_field->findChara(301);
    speaker->setNameColorCode(357);
    speaker->setDisplayName("Rena");
    load("  popup 301 0 \"Hello there\"\n  popup 999 0 \"Nobody\"\n  popup 302 0 \"b\"\n  popup 303 0 \"c\"\n"
         "  popup 304 0 \"d\"\n  popup 305 0 \"e\"\n  popup 306 0 \"f\"\n  popup 307 0 \"g\"\n"
         "  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1) << "a missing speaker and a seventh one go on";
    EXPECT_TRUE(m_sink.contains(6, "popup:存在しないキャラを指定しています。chrid:[999]\r\n"));
    EXPECT_EQ(shownBubbles(), 6u);
    EXPECT_EQ(bubbleOf(307), nullptr) << "a seventh speaker gets no bubble";
    ASSERT_NE(bubbleOf(301), nullptr);
    EXPECT_EQ(shownText(*bubbleOf(301)), "Hello there");
    EXPECT_FLOAT_EQ(bubbleOf(301)->secondsPerTwoUnits, 0.14f);
    const MessageBacklog& backlog = *m_field->getMessageBacklog();
    EXPECT_EQ(backlog.getCount(), 6u) << "one line a shown bubble";
    const std::uint8_t* first = backlog.findEntry(0);
    ASSERT_NE(first, nullptr);
    std::int32_t code = 0;
    std::memcpy(&code, first, sizeof code);
    EXPECT_EQ(code, 357);
    EXPECT_STREQ(reinterpret_cast<const char*>(first + MessageBacklog::kNameOffset), "Rena");
    EXPECT_STREQ(reinterpret_cast<const char*>(first + MessageBacklog::kTextOffset), "Hello there");

    // Closing: one speaker's, then the wait for all of them.
    load("  popup_close 302 0\n  popup_close 0xFFFF 1\n  set_int_var 62 [ 1 ]");
    ASSERT_NE(bubbleOf(302), nullptr);
    EXPECT_NE(bubbleOf(302)->m_flags & Window::kClosing, 0u);
    EXPECT_EQ(m_script.getVar(62), 0) << "the others are still open";
    setEventControl(&m_skipping);
    frame();
    EXPECT_EQ(m_script.getVar(62), 1) << "a busy event control ends the wait at once";
    setEventControl(&m_field->m_eventControl);
    load("  popup_close 0xFFFF 0\n  popup_close 0xFFFF 1\n  set_int_var 61 [ 1 ]");
    frames(5);
    EXPECT_EQ(m_script.getVar(61), 0);
    frames(20);
    EXPECT_EQ(m_script.getVar(61), 1) << "all six closed";
    EXPECT_EQ(shownBubbles(), 0u);
}

// A text of another bubble kind waits for the speaker's bubble to close and
// then shows in a fresh one; a talk function ("TK_") types faster.
TEST_F(FieldMessages, AnotherBubbleKindClosesTheOldOneFirst) {
    load("  popup 301 0 \"#1UFirst\"\n  popup 301 0 \"#2USecond\"\n  set_int_var 63 [ 1 ]");
    PopupMsgWindow* old = bubbleOf(301);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(shownText(*old), "#1UFirst");
    EXPECT_NE(old->m_flags & Window::kClosing, 0u);
    EXPECT_EQ(m_script.getVar(63), 0);
    frame();
    EXPECT_EQ(m_script.getVar(63), 0) << "waits for the close";
    frames(20);
    EXPECT_EQ(m_script.getVar(63), 1);
    PopupMsgWindow* fresh = bubbleOf(301);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(shownText(*fresh), "#2USecond");
    EXPECT_EQ(fresh->bubbleStyle, 12);

    m_field->setEventScriptRunning(true);
    ScriptScnThread& events = m_field->getFieldThread(0);
    writeScript("scripts/scena/dat/tk.dat", ".script tk\n.function TK_Talk\nTK_Talk:\n  popup 302 0 \"Quick\"\n"
                                            "  popup_close 302 1\n  end\n");
    ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/tk.dat", 2, true), nullptr);
    events.init();
    ASSERT_TRUE(startScriptFunction(&m_script, &events, "TK_Talk", true, true, false, true));
    ASSERT_NE(bubbleOf(302), nullptr);
    EXPECT_FLOAT_EQ(bubbleOf(302)->secondsPerTwoUnits, 0.13f);
    events.finish();
    m_field->setEventScriptRunning(false);
}

// The message window: confirm completes the typing, then turns the page
// with the page sound; the wait ends when the text is done.
TEST_F(FieldMessages, MessageWaitTypesThenTurnsThePage) {
    TextWindow& window = m_field->m_msgWindow;
    (void)window.create(&m_app.windowLists[0]);
    window.setText("Page one\x02Page two");
    window.openPopup(0.0f);
    load("  message_wait\n  set_int_var 63 [ 1 ]");
    frames(3);
    EXPECT_LT(window.progress, TextWindow::kWholeText) << "no key: still typing";
    (void)takeSounds();
    frame(kConfirm);
    frame();
    EXPECT_EQ(window.progress, TextWindow::kPageShown) << "the typing completes";
    EXPECT_FALSE(played(35009));
    frame(kConfirm);
    EXPECT_TRUE(played(35009)) << "the page turns with its sound";
    EXPECT_LT(window.progress, TextWindow::kWholeText);
    EXPECT_EQ(window.pageStart, 9) << "the second page starts after the break byte";
    EXPECT_EQ(m_script.getVar(63), 0);
    frame(kConfirm);
    frame();
    EXPECT_EQ(window.progress, TextWindow::kWholeText);
    EXPECT_EQ(m_script.getVar(63), 0);
    m_field->getMessageBacklog()->m_open = 1;
    frame(kConfirm);
    EXPECT_EQ(m_script.getVar(63), 0) << "the backlog being read holds the wait";
    m_field->getMessageBacklog()->m_open = 0;
    frame(kConfirm);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_app.messageState.modeWord, 1);

    // A break byte 3 types the next page in the window as it stands.
    window.setText("One\x02\x03Two");
    window.openPopup(0.0f);
    load("  message_wait");
    frame(kConfirm);
    frame();
    ASSERT_EQ(window.progress, TextWindow::kPageShown);
    const float width = window.m_width;
    frame(kConfirm);
    EXPECT_EQ(window.pageStart, 5) << "past the break and the byte 3";
    EXPECT_FLOAT_EQ(window.m_width, width);
    frame(kConfirm);
    frame();
    EXPECT_EQ(window.progress, TextWindow::kWholeText);
    frame(kConfirm);
    EXPECT_FALSE(m_thread.isRunning());
}

// Auto reading turns on with game action 12 (35006) and then needs no key;
// an event skip never waits for input, yet the bubbles finish.
TEST_F(FieldMessages, AutoReadingAndSkipNeedNoKey) {
    load("  popup 301 0 \"Auto\"\n  message_wait\n  set_int_var 63 [ 1 ]");
    frames(80);
    (void)takeSounds();
    frame(kAutoToggle);
    EXPECT_TRUE(m_app.getAutoMode());
    EXPECT_TRUE(played(35006));
    frames(5);
    EXPECT_EQ(m_script.getVar(63), 1) << "auto reading goes on without a key";
    EXPECT_FALSE(played(35009)) << "no page sound during auto";
    m_app.setAutoMode(false);

    load("  popup 302 0 \"Skipped\"\n  message_wait\n  set_int_var 62 [ 1 ]");
    setEventControl(&m_skipping);
    frames(80);
    EXPECT_EQ(m_script.getVar(62), 1);
    EXPECT_NE(bubbleOf(302) == nullptr ? Window::kClosing : bubbleOf(302)->m_flags & Window::kClosing, 0u);
    setEventControl(&m_field->m_eventControl);
}

TEST_F(FieldMessages, WaitConfirmShowsTheMarkerUntilConfirmed) {
    load("  wait_confirm 640 480\n  set_int_var 63 [ 1 ]");
    ScriptFieldMap* world = getFieldMap();
    ASSERT_NE(world, nullptr);
    FreeWaitMarker* marker = world->getWaitMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->x, 640.0f);
    EXPECT_FLOAT_EQ(marker->y, 480.0f);
    EXPECT_EQ(m_app.messageState.modeWord, 0);
    frames(3);
    EXPECT_EQ(m_script.getVar(63), 0);
    frame(kConfirm);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_FLOAT_EQ(marker->x, -1.0f) << "the marker is reset";
    EXPECT_EQ(m_app.messageState.modeWord, 1);
}

}  // namespace
