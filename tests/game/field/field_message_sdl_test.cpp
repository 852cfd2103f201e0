// The message waits and choice menus under real input: SDL's keyboard and a
// virtual controller under a virtual X server feed the application's
// actions while the field's bubbles, message window and menus wait for the
// player.
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/list_menu.h"
#include "tests/framework/app/sdl_input_rig.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

class MessagesOnSdl : public FieldMessageTest::FieldMessages {
protected:
    void SetUp() override {
        FieldMessages::SetUp();
        m_input.open("messages");
        m_input.openPad(0x0003, "message pad", &m_stick);
        m_input.startDevices(m_app);
        frames(3);  // the pad settles
    }
    void TearDown() override {
        m_input.close(&m_app);
        FieldMessages::TearDown();
    }
    void readInput() override {
        m_input.latch(m_app);
        ASSERT_EQ(m_app.KX3App::handleInputs(FieldMessageTest::kDt), 0);
    }
    // A key pressed for one frame, then let go; the input reaches the
    // actions a frame after the event, and the window shows it a frame later.
    void tap(SDL_Scancode code) {
        m_input.key(code, true);
        frame();
        m_input.key(code, false);
        frame();
        frame();
    }

    FrameworkTest::SdlInputRig m_input;
    SDL_Joystick* m_stick = nullptr;
};

// Enter completes the message window's typing, then turns its page with
// the page sound; the wait ends once the text is done.
TEST_F(MessagesOnSdl, EnterCompletesTypingThenThePage) {
    TextWindow& window = m_field->m_msgWindow;
    (void)window.create(&m_app.windowLists[0]);
    window.setText("Page one\x02Page two");
    window.openPopup(0.0f);
    load("  message_wait\n  set_int_var 63 [ 1 ]");
    frames(3);
    ASSERT_LT(window.progress, TextWindow::kWholeText);
    (void)takeSounds();
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(window.progress, TextWindow::kPageShown) << "the typing completes";
    EXPECT_FALSE(played(35009));
    tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(played(35009)) << "the page turns with its sound";
    EXPECT_EQ(window.pageStart, 9);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(window.progress, TextWindow::kWholeText);
    EXPECT_EQ(m_script.getVar(63), 0);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(m_script.getVar(63), 1);
}

// Left shift (game action 12) turns auto reading on with 35006; a bubble
// then goes on without a key. Holding the pad's A (game action 1001)
// repeats the confirm.
TEST_F(MessagesOnSdl, ShiftTogglesAutoAndHeldAConfirms) {
    load("  popup 301 0 \"Auto\"\n  message_wait\n  set_int_var 63 [ 1 ]");
    frames(80);
    (void)takeSounds();
    tap(SDL_SCANCODE_LSHIFT);
    EXPECT_TRUE(m_app.getAutoMode());
    EXPECT_TRUE(played(35006));
    frames(5);
    EXPECT_EQ(m_script.getVar(63), 1) << "auto reading needs no key";
    m_app.setAutoMode(false);

    load("  popup 302 0 \"Held\"\n  message_wait\n  set_int_var 62 [ 1 ]");
    frames(80);
    EXPECT_EQ(m_script.getVar(62), 0) << "no key: the bubble waits";
    SDL_JoystickSetVirtualButton(m_stick, SDL_CONTROLLER_BUTTON_A, 1);
    frames(40);
    SDL_JoystickSetVirtualButton(m_stick, SDL_CONTROLLER_BUTTON_A, 0);
    frames(2);
    EXPECT_EQ(m_script.getVar(62), 1) << "a held A repeats the confirm";
}

// A script's list menu answered on the keyboard: Down twice and Enter
// decide the third entry into the work value; built again keeping its
// cursor it opens on that row, and Escape cancels it with -2. A button menu
// takes the same keys.
TEST_F(MessagesOnSdl, ChoiceMenusAreAnsweredOnTheKeyboard) {
    const std::string build = "  list_menu 0 1 0 42.0 0\n  list_menu 1 1 \"One\" 10\n  list_menu 1 1 \"Two\" 20\n"
                              "  list_menu 1 1 \"Three\" 30\n";
    load(build + "  list_menu 2 1 1 -1 -1 0\n  list_menu 4 1 40\n  list_menu 3 1\n  set_int_var 63 [ 1 ]");
    ListMenu& menu = m_field->m_listMenus[1];
    ASSERT_TRUE(menu.isOpen());
    frames(20);  // the opening fade
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(menu.getCursorIndex(), 2) << "one row a press";
    EXPECT_EQ(m_script.getVar(63), 0) << "the menu waits for a decision";
    tap(SDL_SCANCODE_RETURN);
    frames(2);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_app.getWork(40), 30);

    frames(20);
    load(build + "  list_menu 2 1 1 -1 -1 1\n  list_menu 4 1 41\n  list_menu 3 1\n  set_int_var 62 [ 1 ]");
    EXPECT_EQ(menu.getCursorIndex(), 2) << "the saved cursor brings back the last row";
    frames(20);
    tap(SDL_SCANCODE_ESCAPE);
    frames(2);
    EXPECT_EQ(m_app.getWork(41), -2) << "cancelled";
    EXPECT_EQ(m_script.getVar(62), 1);

    frames(20);
    load("  button_menu 0 0 0 42.0 0\n  button_menu 1 0 \"Stay\" 1\n  button_menu 1 0 \"Leave\" 2\n"
         "  button_menu 2 0 1 -1 -1 0\n  button_menu 4 0 50\n  button_menu 3 0\n  set_int_var 61 [ 1 ]");
    ASSERT_TRUE(m_field->m_buttonMenus[0].isOpen());
    frames(20);
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RETURN);
    frames(2);
    EXPECT_EQ(m_script.getVar(61), 1);
    EXPECT_EQ(m_app.getWork(50), 2) << "the second button";
}

}  // namespace
