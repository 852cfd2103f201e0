// The speech bubbles and the message waits on an entered field, the
// player's keys given as the application's pad actions.
#include <cmath>

#include "game/app/battle_proc_base.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

using FieldMessageTest::FieldMessages;
using FieldMessageTest::kAutoToggle;
using FieldMessageTest::kConfirm;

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
    load("  popup 301 0 \"Hello there\\x02\"\n  popup 999 0 \"Nobody\\x02\"\n  popup 302 0 \"b\\x02\"\n"
         "  popup 303 0 \"c\\x02\"\n  popup 304 0 \"d\\x02\"\n  popup 305 0 \"e\\x02\"\n  popup 306 0 \"f\\x02\"\n"
         "  popup 307 0 \"g\\x02\"\n"
         "  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1) << "a missing speaker and a seventh one go on";
    EXPECT_TRUE(m_sink.contains(6, "popup:存在しないキャラを指定しています。chrid:[999]\r\n"));
    EXPECT_EQ(shownBubbles(), 6u);
    EXPECT_EQ(bubbleOf(307), nullptr) << "a seventh speaker gets no bubble";
    ASSERT_NE(bubbleOf(301), nullptr);
    EXPECT_EQ(shownText(*bubbleOf(301)), "Hello there\x02");
    EXPECT_FLOAT_EQ(bubbleOf(301)->secondsPerTwoUnits, 0.14f);
    const MsgLog& log = *m_field->getMessageLog();
    EXPECT_EQ(log.getCount(), 6u) << "one page a shown bubble";
    const MsgLogEntry* first = log.getEntry(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->voice, 0u);
    EXPECT_STREQ(first->name, "Rena");
    EXPECT_STREQ(first->text, "#357cHello there\x02") << "the speaker's colour as a tag";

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
    m_field->getMessageLog()->open();
    frame(kConfirm);
    EXPECT_EQ(m_script.getVar(63), 0) << "the log being read holds the wait";
    m_field->getMessageLog()->close();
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

// A battle reads by its own message mode: in mode 2 a new bubble closes as
// it opens and the message wait needs no key; in another mode the wait
// holds for the key unless the player's auto reading is on.
TEST_F(FieldMessages, ABattleReadsItsMessagesByItsOwnMode) {
    BattleProcBase* battle = m_app.getBattleProc();
    ASSERT_NE(battle, nullptr);
    battle->setupBattle(0, 0);
    ASSERT_TRUE(battle->isActive());
    battle->setMessageMode(BattleProcBase::kAutoMessages);
    load("  popup 301 0 \"Charge!\"\n  message_wait\n  set_int_var 63 [ 1 ]");
    ASSERT_NE(bubbleOf(301), nullptr);
    EXPECT_NE(bubbleOf(301)->m_flags & Window::kClosing, 0u) << "closed as it opened";
    frames(3);
    EXPECT_EQ(m_script.getVar(63), 1) << "no key needed";

    battle->setMessageMode(0);
    load("  popup 302 0 \"Hold\"\n  message_wait\n  set_int_var 62 [ 1 ]");
    ASSERT_NE(bubbleOf(302), nullptr);
    EXPECT_EQ(bubbleOf(302)->m_flags & Window::kClosing, 0u);
    frames(80);
    EXPECT_EQ(m_script.getVar(62), 0) << "mode 0 waits for the key";
    frame(kConfirm);
    frames(3);
    frame(kConfirm);
    frames(3);
    EXPECT_EQ(m_script.getVar(62), 1);

    m_app.setAutoMode(true);
    load("  popup 303 0 \"Auto\"\n  message_wait\n  set_int_var 61 [ 1 ]");
    ASSERT_NE(bubbleOf(303), nullptr);
    EXPECT_EQ(bubbleOf(303)->m_flags & Window::kClosing, 0u) << "only mode 2 closes it at once";
    frames(80);
    EXPECT_EQ(m_script.getVar(61), 1) << "the player's auto reading goes on in a battle too";
    m_app.setAutoMode(false);
    battle->finishBattle();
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
    // The field's own marker, faded in by the field's step.
    EXPECT_EQ(marker, &m_field->m_waitMarker);
    EXPECT_FLOAT_EQ(marker->alpha.current, 0.0f);
    m_field->updateUiScripts(0.1f);
    EXPECT_FLOAT_EQ(marker->alpha.current, 1.0f);
    frames(3);
    EXPECT_EQ(m_script.getVar(63), 0);
    frame(kConfirm);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_FLOAT_EQ(marker->x, -1.0f) << "the marker is reset";
    EXPECT_EQ(m_app.messageState.modeWord, 1);

    // The event's end takes a marker that is still placed away.
    load("  wait_confirm 10 20");
    ASSERT_FLOAT_EQ(marker->x, 10.0f);
    m_thread.finish();
    m_field->m_eventControl.finalizeEvent(true);
    EXPECT_FLOAT_EQ(marker->x, -1.0f);
    EXPECT_FLOAT_EQ(marker->y, -1.0f);
}

// A bubble lays its text out in the application's message font though a
// menu left a wider font current, which stays current; the bubble waits for
// the player (its page-wait marker may show).
TEST_F(FieldMessages, BubblesTakeTheMessageFontAndWaitForThePlayer) {
    std::vector<ItfTool::Glyph> wide;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        wide.push_back(FontTest::glyph(c, 40, 30, 10, 2, 44, FontTest::kHalf));
    }
    FontMgr& fonts = m_app.getFontMgr();
    ASSERT_EQ(fonts.loadFont(m_files.font("menu_48.itf", 48, wide).c_str()), 1);
    const std::string line = "A line measured in the message font";
    load("  popup 301 0 \"" + line + "\"");
    PopupMsgWindow* own = bubbleOf(301);
    ASSERT_NE(own, nullptr);
    const float width = own->m_width;
    (void)fonts.selectFont(1);
    load("  popup 302 0 \"" + line + "\"");
    PopupMsgWindow* other = bubbleOf(302);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->font, 0);
    EXPECT_FLOAT_EQ(other->m_width, width) << "sized in the message font";
    EXPECT_EQ(fonts.getCurrentFont(), 1) << "the menu's font stays current";
    frames(3);
    EXPECT_EQ(fonts.getCurrentFont(), 1) << "typing and drawing put it back too";
    EXPECT_NE(other->m_flags & Window::kActive, 0u) << "waits for the player";
    (void)fonts.selectFont(0);
}

// A speaker that is no real character (an object flag, kind 3 or an id of
// 1000 and more) hangs its bubble over the player; a real one over itself.
TEST_F(FieldMessages, ABubbleOfASpeakerThatIsNoCharacterHangsOverThePlayer) {
    CharWork* player = m_field->findChara(301);
    m_field->setPlayer(player);
    player->setPosition(Zizuz::Math::Vector3(-2.0f, 0.0f, 0.0f));
    ASSERT_NE(m_field->addCharacter(1001), nullptr);
    m_field->findChara(303)->setKind(3);
    m_field->findChara(304)->setFlags(0x1, false);
    const TextSpeaker& speakers = m_app.getTextSpeaker();
    float overPlayer[2] = {};
    (void)speakers.projectHead(*player, 0.15f, overPlayer);
    const struct {
        std::uint16_t id;
        bool standIn;
    } cases[] = {{1001, true}, {303, true}, {304, true}, {305, false}};
    float x = 3.0f;
    for (const auto& c : cases) {
        CharWork* speaker = m_field->findChara(c.id);
        ASSERT_NE(speaker, nullptr) << c.id;
        speaker->setPosition(Zizuz::Math::Vector3(x, 0.0f, 0.0f));
        x += 1.0f;
        float overSelf[2] = {};
        (void)speakers.projectHead(*speaker, 0.15f, overSelf);
        ASSERT_NE(overSelf[0], overPlayer[0]) << c.id << ": the two stand apart on screen";
        load("  popup " + std::to_string(c.id) + " 0 \"Hm\"");
        PopupMsgWindow* bubble = bubbleOf(c.id);
        ASSERT_NE(bubble, nullptr) << c.id;
        const float* expected = c.standIn ? overPlayer : overSelf;
        EXPECT_FLOAT_EQ(bubble->textAnchor[0], expected[0]) << c.id;
        EXPECT_FLOAT_EQ(bubble->textAnchor[1], expected[1]) << c.id;
    }
    EXPECT_FALSE(m_sink.contains(6, "Popup::calcPos:: chr is NULL"));
    m_field->setPlayer(nullptr);
}

// The k tag's automatic side: a speaker in front of the camera takes its F
// side; one that is no real character is judged by the player, who stands
// 90 degrees off the view, so its bubble drops the side and takes the
// automatic face instead.
TEST_F(FieldMessages, TheAutomaticSideOfAnObjectsBubbleIsJudgedByThePlayer) {
    ScriptFieldMap* world = getFieldMap();
    ASSERT_NE(world, nullptr);
    float eye[3];
    float target[3];
    float view[3];
    world->getCameraVectors(eye, target, view);
    const float flat = std::sqrt(view[0] * view[0] + view[2] * view[2]);
    ASSERT_GT(flat, 0.1f) << "the camera looks across the ground";
    const float vx = view[0] / flat;
    const float vz = view[2] / flat;
    CharWork* player = m_field->findChara(301);
    m_field->setPlayer(player);
    player->setPosition(Zizuz::Math::Vector3(eye[0] + vz * 6.0f, eye[1], eye[2] - vx * 6.0f));
    ASSERT_NE(m_field->addCharacter(1001), nullptr);
    for (const std::uint16_t id : {std::uint16_t{302}, std::uint16_t{1001}}) {
        m_field->findChara(id)->setPosition(Zizuz::Math::Vector3(eye[0] + vx * 6.0f, eye[1], eye[2] + vz * 6.0f));
        load("  popup " + std::to_string(id) + " 0 \"#2F#kWhere?\"");
        PopupMsgWindow* bubble = bubbleOf(id);
        ASSERT_NE(bubble, nullptr) << id;
        if (id == 302) {
            EXPECT_EQ(bubble->tailDirection, 5) << "its own side 2";
            EXPECT_EQ(bubble->faceShown, 0);
        } else {
            EXPECT_EQ(bubble->faceShown, PopupMsgWindow::kFaceAuto) << "style and side 0 by the player's angle";
        }
    }
    m_field->setPlayer(nullptr);
}

}  // namespace
