// The message window and choice menu commands on an entered field: the
// field's own message window and menus, the player's keys given as the
// application's pad actions a frame before the menus read them.
#include <string>

#include "game/battle/link/like_lv_mgr.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/list_menu.h"
#include "game/script/message_layout.h"
#include "game/tables/character_tables.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

using FieldMessageTest::kConfirm;
using FieldMessageTest::kDt;
using N = std::int64_t;

constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kMenuHold = 0x20000;

class WindowCommands : public FieldMessageTest::FieldMessages {
protected:
    // One frame with the pad action held as a fresh press while the windows
    // read it and the thread runs.
    void press(std::uint32_t action) {
        m_app.setActionHoldFrames(action, 1);
        updateDrawList(m_app.windowLists[0], kDt);
        if (m_thread.isRunning()) {
            m_thread.update(kDt);
        }
        m_app.setActionHoldFrames(action, 0);
    }
    ListMenu& listMenu(std::uint32_t n) { return m_field->m_listMenus[n]; }
    ButtonMenu& buttonMenu(std::uint32_t n) { return m_field->m_buttonMenus[n]; }
    static std::string entryText(const ListMenu& menu, std::int32_t n) {
        const ListMenuEntry* entry = menu.getEntry(n);
        return entry != nullptr && entry->text != nullptr ? entry->text : "<none>";
    }
};

TEST_F(WindowCommands, MsgShowOpensTheMainWindowWithItsSpeaker) {
    m_field->findChara(301)->setDisplayName("Rena");
    load("  msg_show 301 \"Hello #1Kthere\\x02\"\n  set_int_var 63 [ 1 ]");
    TextWindow& window = m_field->m_msgWindow;
    EXPECT_EQ(m_script.getVar(63), 1);
    ASSERT_TRUE(window.isOpen());
    EXPECT_STREQ(window.windowName, "wndMain");
    EXPECT_STREQ(window.name, "Rena");
    EXPECT_NE(window.m_flags & Window::kActive, 0u);
    EXPECT_FLOAT_EQ(window.progress, TextWindow::kTypingStart) << "the typing starts over";
    // Centred on both axes with the automatic layout.
    EXPECT_FLOAT_EQ(window.m_position[0], (1920.0f - window.m_width) / 2.0f);
    const MsgLog& backlog = *m_field->getMessageLog();
    ASSERT_EQ(backlog.getCount(), 1u);
    EXPECT_STREQ(backlog.getEntry(0)->name, "Rena");
    EXPECT_STREQ(backlog.getEntry(0)->text, "Hello there\x02") << "the wait tag is not logged";

    // Open already: its style stays, the text is replaced; 0xFFFE in a
    // thread that acts for no character leaves the name.
    window.style = 7;
    load("  msg_layout 5 -1 -1 -1 -1 3\n  msg_show 0xFFFE \"Second\\x02\"");
    EXPECT_EQ(window.style, 7);
    EXPECT_STREQ(window.text, "Second\x02");
    EXPECT_STREQ(window.name, "Rena");
    EXPECT_EQ(backlog.getCount(), 2u);

    // Closed, the next window takes the layout's style, place and size.
    load("  msg_close 0\n  msg_close 1\n  set_int_var 62 [ 1 ]");
    EXPECT_EQ(m_script.getVar(62), 0) << "msg_close 1 waits for the fade";
    frames(5);
    EXPECT_EQ(m_script.getVar(62), 0);
    frames(20);
    EXPECT_EQ(m_script.getVar(62), 1);
    EXPECT_FALSE(window.isShown());
    load("  msg_layout 5 100 700 900 -1 2\n  msg_show 302 \"Placed\"");
    EXPECT_EQ(window.style, 2);
    EXPECT_FLOAT_EQ(window.m_position[0], 100.0f);
    EXPECT_FLOAT_EQ(window.m_position[1], 700.0f);
    EXPECT_FLOAT_EQ(window.m_width, 900.0f);
}

// A voice code's id below 2^24 has zero bytes: the page after it is still
// the window's and the log's, and the log keeps the id to replay.
TEST_F(WindowCommands, MsgShowKeepsThePageAfterAVoiceCodeWhoseIdHasZeroBytes) {
    load("  msg_show 0xFFFF \"\\x11\\x13\\x69\\x00\\x00Mind the kite.\\x02\"");
    const TextWindow& window = m_field->m_msgWindow;
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(std::string(window.text, 5), std::string("\x11\x13\x69\x00\x00", 5));
    EXPECT_STREQ(window.text + 5, "Mind the kite.\x02") << "the page after the code";
    const MsgLog& log = *m_field->getMessageLog();
    ASSERT_EQ(log.getCount(), 1u);
    EXPECT_EQ(log.getEntry(0)->voice, 26899u);
    EXPECT_STREQ(log.getEntry(0)->text, "Mind the kite.\x02");
}

TEST_F(WindowCommands, LayoutValuesHoldUnderFlag804AndEndWithTheTalk) {
    load("  msg_layout 5 10 20 300 200 1\n  msg_layout 1 5 6 7 8\n  msg_layout 2 -9 11");
    const MessageLayout& layout = messageLayout();
    EXPECT_EQ(layout.x, 10);
    EXPECT_EQ(layout.height, 200);
    EXPECT_EQ(layout.popupD, 8);
    EXPECT_EQ(layout.popupE, -9);
    m_app.setFlag(804);
    load("  msg_layout 5 1 2 3 4 5\n  msg_layout 1 0 0 0 0\n  msg_layout 2 0 0");
    EXPECT_EQ(layout.x, 10) << "frozen under flag 804";
    EXPECT_EQ(layout.popupA, 5);
    EXPECT_EQ(layout.popupF, 11);
    m_app.resetFlag(804);

    // 35/0 sets the window itself; 35/6 stands it in the scene instead.
    load("  msg_layout 0 40 50 2 3 9");
    TextWindow& window = m_field->m_msgWindow;
    EXPECT_FLOAT_EQ(window.m_position[0], 40.0f);
    EXPECT_FLOAT_EQ(window.m_scale[1], 3.0f);
    EXPECT_EQ(window.style, 9);
    load("  msg_layout 6 1.5 2.5 -3.0");
    EXPECT_FLOAT_EQ(window.m_position[0], 0.0f) << "the screen place gives way to the scene's";
    ASSERT_NE(window.placement, nullptr) << "the window stands in the scene";
    EXPECT_FLOAT_EQ(window.placement[13], 2.5f);
    EXPECT_FLOAT_EQ(window.placement[14], -3.0f);

    load("  talk_end 0 0");
    EXPECT_EQ(layout.x, -1) << "the talk's end resets the layout";
    EXPECT_EQ(layout.popupA, 0);
}

// A list menu's life: built, shown, moved and decided by keys into its work
// value; shown again on the saved row; cancelled into -2.
TEST_F(WindowCommands, ListMenuDecidesIntoItsWorkValueAndKeepsTheCursor) {
    const std::string build = "  list_menu 0 1 0 42.0 0\n  list_menu 1 1 \"One\" 10\n  list_menu 1 1 \"Two\" 20\n"
                              "  list_menu 1 1 \"Three\" 30\n";
    load(build + "  list_menu 2 1 1 -1 -1 0\n  list_menu 4 1 40\n  list_menu 3 1\n  set_int_var 63 [ 1 ]");
    ListMenu& menu = listMenu(1);
    EXPECT_NE(m_app.getStateFlags() & kMenuHold, 0u) << "the menu holds the field";
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(menu.getCount(), 3);
    frames(20);  // the opening fade
    EXPECT_EQ(m_script.getVar(63), 0) << "waits for a decision";
    press(kDown);
    press(kDown);
    frames(2);
    press(kConfirm);
    frames(2);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_app.getWork(40), 30);
    EXPECT_EQ(m_script.m_intResult, 30);
    EXPECT_NE(menu.m_flags & Window::kClosing, 0u);
    EXPECT_EQ(m_app.getStateFlags() & kMenuHold, kMenuHold) << "outside event mode the hold stays";

    frames(20);
    load(build + "  list_menu 2 1 1 -1 -1 1\n  list_menu 4 1 41\n  list_menu 3 1");
    EXPECT_EQ(menu.getCursorIndex(), 2) << "the saved cursor brings back the last row";
    frames(20);
    press(kCancel);
    frames(2);
    EXPECT_EQ(m_app.getWork(41), -2);

    // keep with nothing saved restores nothing; keep 0 forgets the cursor.
    frames(20);
    load(build + "  list_menu 10 1\n  list_menu 2 1 1 -1 -1 1");
    EXPECT_EQ(menu.getCursorIndex(), 0);
    load("  list_menu 3 1");
    frames(20);
    load("  list_menu 11 1 2\n" + build + "  list_menu 2 1 1 -1 -1 1");
    EXPECT_EQ(menu.getCursorIndex(), 2) << "41/11 saves a row";
}

TEST_F(WindowCommands, ListMenuEntryEdits) {
    load("  list_menu 0 2 0 42.0 0\n  list_menu 1 2 \"A\" 1\n  list_menu 1 2 \"B\" 2\n  list_menu 1 2 \"C\" 2\n"
         "  list_menu 5 2 0 7\n  list_menu 5 2 9 99\n  list_menu 6 2 1\n  list_menu 6 2 -1\n"
         "  list_menu 7 2 2\n  list_menu 9 2 \"+x\" 0\n  list_menu 9 2 \"+y\" 5\n  list_menu 12 2 2\n"
         "  list_menu 12 2 3\n  list_menu 17 2 \"Icon\" 12 3 4 50\n  list_menu 8 2 \"S\" 60 1 1\n"
         "  list_menu 13 2 0x800\n  list_menu 14 2 0x1\n  list_menu 1 7 \"none\" 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    ListMenu& menu = listMenu(2);
    ASSERT_EQ(menu.getCount(), 5);
    EXPECT_EQ(menu.getEntry(0)->value, 7);
    EXPECT_EQ(entryText(menu, 0), "A+x");
    EXPECT_EQ(menu.getEntry(1)->flags, 3u) << "6 disables, 7 after it marks every value 2";
    EXPECT_EQ(menu.getEntry(2)->flags, 1u) << "12 shows it again";
    EXPECT_EQ(menu.getEntry(3)->flags, ListMenuEntry::kIcon);
    EXPECT_EQ(menu.getEntry(3)->extra, (N{12} << 16) | (3 << 8) | 4);
    EXPECT_EQ(menu.getEntry(4)->value, 60);
    EXPECT_NE(menu.m_flags & 0x800u, 0u);
    EXPECT_EQ(menu.m_flags & 0x1u, 0u);

    // Shown, the entries are left alone.
    load("  list_menu 2 2 0 -1 -1 0\n  list_menu 1 2 \"late\" 1\n  list_menu 5 2 0 1\n  list_menu 9 2 \"z\" 0");
    EXPECT_EQ(menu.getCount(), 5);
    EXPECT_EQ(menu.getEntry(0)->value, 7);
    EXPECT_EQ(entryText(menu, 0), "A+x");
    load("  list_menu 15 2");
    EXPECT_EQ(m_script.m_intResult, ListMenu::kNoResult);
}

// 117 switches the mode word off while the menu is up and on once read,
// and re-places its arrow on the restored cursor.
TEST_F(WindowCommands, ButtonMenuSwitchesTheModeWord) {
    load("  button_menu 0 0 0 42.0 0\n  button_menu 1 0 \"Yes\" 1\n  button_menu 1 0 \"No\" 2\n"
         "  button_menu 15 0 1\n  button_menu 16 0 77\n"
         "  button_menu 2 0 1 -1 -1 0\n  button_menu 14 0 1\n  button_menu 4 0 50\n  button_menu 3 0\n  set_int_var 63 [ 1 ]");
    ButtonMenu& menu = buttonMenu(0);
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(m_app.messageState.modeWord, 0);
    EXPECT_TRUE(menu.buttonSwitch);
    EXPECT_EQ(menu.layoutValue, 77u);
    EXPECT_NE(menu.m_flags & Window::kVrOverlay, 0u);
    EXPECT_FLOAT_EQ(menu.m_position[0], 576.0f);
    frames(20);
    press(kDown);
    frames(2);
    press(kConfirm);
    frames(2);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_app.getWork(50), 2);
    EXPECT_EQ(m_app.messageState.modeWord, 1);
    // 117/8 waits while the menu fades out.
    load("  button_menu 8 0\n  set_int_var 62 [ 1 ]");
    EXPECT_EQ(m_script.getVar(62), 0);
    frames(20);
    EXPECT_EQ(m_script.getVar(62), 1);
}

// Affinity entries: icons 353/354 at the second stage, 351/352 near the
// highest level, plain when far from it or without a row.
TEST_F(WindowCommands, AffinityEntriesTakeTheirIcons) {
    TblTool::Table table;
    auto chara = [](N slot, N id, N unlock, N second, N event) {
        return TblTool::schemaRow("LikeChara", {{"slot", slot}, {"chrId", id}, {"unlockFlag", unlock},
                                                {"secondStageFlag", second}, {"eventFlag", event},
                                                {"partnerFlag", N{0}}, {"maxLevel", N{2}}});
    };
    table.rows = {chara(0, 3, 900, 901, 910), chara(1, 4, 902, 903, 911), chara(2, 5, 0, 0, 912),
                  chara(3, 6, 0, 0, 913),
                  TblTool::schemaRow("LikeLevelExp", {{"level", N{1}}, {"points", N{100}}}),
                  TblTool::schemaRow("LikeLevelExp", {{"level", N{2}}, {"points", N{200}}})};
    const TblTool::Bytes bytes = TblTool::writeTable(table);
    writeText("data/text/dat/t_likelv.tbl", std::string(bytes.begin(), bytes.end()));
    delete m_app.getTables().likeLv;
    m_app.getTables().likeLv = new LikeLvTable();
    for (std::uint16_t flag : {900, 901, 902, 903, 910, 912}) {
        m_app.setFlag(flag);
    }
    m_app.getLikeLvMgr()->setSlotPoints(2, 250);  // 50 short of 300
    m_app.getLikeLvMgr()->setSlotPoints(3, 100);  // 200 short
    load("  list_menu 0 3 0 42.0 0\n  list_menu 18 3 \"a\" 3 1\n  list_menu 18 3 \"b\" 4 2\n"
         "  list_menu 18 3 \"c\" 5 3\n  list_menu 18 3 \"d\" 6 4\n  list_menu 18 3 \"e\" 9 5\n"
         "  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    const ListMenu& menu = listMenu(3);
    ASSERT_EQ(menu.getCount(), 5);
    struct Expected {
        N icon;
        bool plain;
    };
    const Expected expected[] = {{353, false}, {354, false}, {351, false}, {0, true}, {0, true}};
    for (std::int32_t n = 0; n < 5; ++n) {
        const ListMenuEntry& entry = *menu.getEntry(n);
        EXPECT_EQ(entry.value, n + 1);
        if (expected[n].plain) {
            EXPECT_EQ(entry.flags, 0u) << n;
        } else {
            EXPECT_EQ(entry.flags, ListMenuEntry::kIcon) << n;
            EXPECT_EQ(entry.extra, (expected[n].icon << 16) | (214 << 8) | 251) << n;
        }
    }
}

}  // namespace
