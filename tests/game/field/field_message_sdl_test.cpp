// The message waits under real input: SDL's keyboard and a virtual
// controller under a virtual X server feed the application's actions while
// the field's bubbles and message window wait for the player.
#include <SDL.h>

#include "engine/framework/input/input_device.h"
#include "framework/app/action_table.h"
#include "platform/window/window.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

using namespace Zizuz::PFramework;

class MessagesOnSdl : public FieldMessageTest::FieldMessages {
protected:
    void SetUp() override {
        FieldMessages::SetUp();
        resetActionTable();
        ASSERT_TRUE(Platform::initializeWindowSystem());
        Platform::WindowCreateInfo info;
        info.title = "messages";
        info.width = 320;
        info.height = 240;
        info.procedure = &Platform::defaultWindowProcedure;
        m_window = Platform::createWindow(info);
        ASSERT_NE(m_window, nullptr);
        setInputMainWindow(m_window);
        getInputDiscoveryState() = PInputDiscoveryState();
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.vendor_id = 0x5555;
        desc.product_id = 0x0003;
        desc.name = "message pad";
        m_virtual = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(m_virtual, 0);
        m_stick = SDL_JoystickOpen(m_virtual);
        ASSERT_NE(m_stick, nullptr);
        ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.inputMapper->attachDevices();
        m_app.m_firstPad = findInputDevice(PInputDevice::kPad, 0);
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        push(event);
        frames(3);  // the pad settles
    }
    void TearDown() override {
        m_app.inputMapper->detachDevices();
        deleteInputDevices();
        releaseInputSystem();
        SDL_JoystickClose(m_stick);
        SDL_JoystickDetachVirtual(m_virtual);
        Platform::destroyWindow(m_window);
        Platform::terminateWindowSystem();
        resetActionTable();
        FieldMessages::TearDown();
    }
    void readInput() override {
        Platform::WindowMessage message;
        while (Platform::peekMessage(message, true)) {
            if (message.message == Platform::kMessageDeviceChange) {
                getInputDiscoveryState().devicesChanged = 1;
            }
        }
        m_app.inputMapper->latchChanges();
        ASSERT_EQ(m_app.KX3App::handleInputs(FieldMessageTest::kDt), 0);
    }
    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // A key pressed for one frame, then let go; the input reaches the
    // actions a frame after the event, and the window shows it a frame later.
    void tap(SDL_Scancode code) {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        event.key.state = SDL_PRESSED;
        push(event);
        frame();
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        push(event);
        frame();
        frame();
    }

    Platform::WindowHandle m_window = nullptr;
    int m_virtual = -1;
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

}  // namespace
