// The input devices on the real SDL path: events pushed into SDL's queue are
// read by the window pump, and SDL's virtual joysticks stand for pads.
#include "engine/framework/input/input_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/input/input_mapper.h"
#include "platform/window/linux/sdl_event_hook.h"
#include "platform/window/window.h"
#include "tests/engine/framework/sdl_test_events.h"

namespace {

using namespace Zizuz::PFramework;

std::vector<std::uint16_t> s_rumbleLeft;

// SDL calls this as the rumble callback of a virtual joystick, a plain function without access to
// the fixture, so the values go to a file-level vector. Returning 0 tells SDL that the rumble
// succeeded.
int recordRumble(void*, Uint16 low, Uint16 high) {
    s_rumbleLeft.push_back(low);
    (void)high;
    return 0;
}

// Owns a real window and the virtual joysticks of one test. A test attaches its joysticks first,
// then calls createInputDevices() and m_mapper.attachDevices(), pushes events and lets frame()
// carry them through to the mapper.
class InputDevicesOnSdl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::initializeWindowSystem());
        Platform::WindowCreateInfo info;
        info.title = "input";
        info.width = 320;
        info.height = 240;
        info.procedure = &Platform::defaultWindowProcedure;
        m_window = Platform::createWindow(info);
        ASSERT_NE(m_window, nullptr);
        setInputMainWindow(m_window);
        // The discovery state is global and outlives a test. Without this reset, the pad and
        // instance counts checked below would start from what an earlier test found.
        getInputDiscoveryState() = PInputDiscoveryState();
        s_rumbleLeft.clear();
    }
    void TearDown() override {
        // The mapper holds pointers to the devices, so it lets go of them before they are deleted.
        // The window goes last, after the input system that was given its handle.
        m_mapper.detachDevices();
        deleteInputDevices();
        releaseInputSystem();
        for (int index : m_virtual) {
            SDL_JoystickDetachVirtual(index);
        }
        Platform::destroyWindow(m_window);
        Platform::terminateWindowSystem();
    }
    std::uint32_t windowId() const { return SDL_GetWindowID(Platform::getSdlWindow(m_window)); }
    // ASSERT_TRUE in a void helper ends that helper, not the test that called it; a failed push is
    // reported, but the following lines of the test still run.
    void push(SDL_Event event) { ASSERT_TRUE(FrameworkTest::pushSdlEvent(event)); }
    void focus(bool gained) { ASSERT_TRUE(FrameworkTest::pushSdlFocus(gained)); }
    void key(SDL_Scancode code, bool down) { ASSERT_TRUE(FrameworkTest::pushSdlKey(code, down)); }
    void mouseButton(std::uint8_t button, bool down) { ASSERT_TRUE(FrameworkTest::pushSdlMouseButton(button, down)); }
    // Fills both the absolute position and the relative step. Relative mode is tested through dx
    // and dy, so the two pairs need not agree with each other.
    void motion(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId();
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        push(event);
    }
    // Reads the pushed events, then updates the devices and the latch.
    void frame() {
        Platform::WindowMessage message;
        // The empty body is intended: reading the messages is what moves SDL's events into the
        // input state. They are not dispatched, so no window procedure runs here.
        while (Platform::peekMessage(message, true)) {
        }
        // The devices are updated before the mapper, which reads their bindings, and the latch
        // comes last so that it compares the hardware states of this very update.
        ASSERT_EQ(updateInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
        m_mapper.update();
        m_mapper.latchChanges();
    }
    // Returns the SDL device index, or a negative value on failure, which the callers check. A
    // valid index is also kept so that TearDown detaches the joystick.
    int attachController(std::uint16_t vendor, std::uint16_t product, SDL_JoystickType type) {
        const int index = FrameworkTest::attachVirtualJoystick(vendor, product, type, "test pad", &recordRumble);
        if (index >= 0) {
            m_virtual.push_back(index);
        }
        return index;
    }
    // Reads the mapper's slot directly; it is null where no pad was attached, and slot must lie
    // within m_pads.
    PInputDevicePad* pad(std::uint32_t slot) { return m_mapper.m_pads[slot]; }

    Platform::WindowHandle m_window = nullptr;
    PInputMapper m_mapper;
    std::vector<int> m_virtual;
};

TEST_F(InputDevicesOnSdl, KeysFollowPushedEventsAndTheLatch) {
    ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
    m_mapper.attachDevices();
    PInputDeviceKeyboard* keyboard = m_mapper.m_keyboards[0];
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(m_mapper.m_mouse, nullptr);
    EXPECT_EQ(m_mapper.m_keyboards[1], nullptr);
    focus(true);
    key(SDL_SCANCODE_A, true);
    key(SDL_SCANCODE_KP_ENTER, true);
    frame();
    // Key ids start at 30, so id 30 is entry 0 of m_logical and id 117 is entry 87.
    EXPECT_EQ(keyboard->getButton(30), 1);       // A
    EXPECT_EQ(keyboard->getButton(30 + 87), 1);  // NumpadEnter
    EXPECT_EQ(keyboard->m_logical[0], 1);
    // A scripted release while the key is held stays until the next change.
    keyboard->m_logical[0] = 0;
    frame();
    EXPECT_EQ(keyboard->m_logical[0], 0);
    // The release and the new press need a frame each. The latch then sees two hardware changes,
    // and the second one overwrites the scripted 0 with 1.
    key(SDL_SCANCODE_A, false);
    frame();
    key(SDL_SCANCODE_A, true);
    frame();
    EXPECT_EQ(keyboard->m_logical[0], 1);
    // Without focus the read fails and the states are cleared.
    focus(false);
    frame();
    EXPECT_EQ(keyboard->getButton(30), 0);
    EXPECT_EQ(keyboard->m_logical[0], 0);
}

TEST_F(InputDevicesOnSdl, ScriptedKeysSurviveALostFocus) {
    ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
    m_mapper.attachDevices();
    PInputDeviceKeyboard* keyboard = m_mapper.m_keyboards[0];
    setCommandScriptLoaded(true);
    focus(false);
    // Entry 5 is set by hand with no hardware press behind it, as a script would do.
    keyboard->m_logical[5] = 1;
    Platform::WindowMessage message;
    while (Platform::peekMessage(message, true)) {
    }
    // The device update runs alone, without the mapper's update and latch, so the surviving 1
    // depends on the loaded-script flag and nothing else. Compare the end of the previous test,
    // where a lost focus clears the entry.
    updateInputDevices();
    EXPECT_EQ(keyboard->m_logical[5], 1);
    // The fixture does not reset this flag, so the test puts it back itself.
    setCommandScriptLoaded(false);
}

TEST_F(InputDevicesOnSdl, RelativeMouseMotionIsSummedPerRead) {
    ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
    m_mapper.attachDevices();
    focus(true);
    motion(10, 10, 3, -2);
    motion(12, 9, 4, -1);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    mouseButton(SDL_BUTTON_RIGHT, true);
    // One read sums both motions: 3 + 4 = 7 and -2 - 1 = -3. The wheel counts 120 per notch, so 2
    // notches give 240.
    frame();
    EXPECT_EQ(m_mapper.m_deltaX, 7);
    EXPECT_EQ(m_mapper.m_deltaY, -3);
    EXPECT_EQ(m_mapper.m_wheelDelta, 240);
    EXPECT_EQ(m_mapper.m_right, 1);
    EXPECT_EQ(m_mapper.m_left, 0);
    // A frame without events brings the deltas back to 0, while m_mouseX keeps the running sum of
    // 7.
    frame();
    EXPECT_EQ(m_mapper.m_deltaX, 0);
    EXPECT_EQ(m_mapper.m_mouseX, 7);
}

TEST_F(InputDevicesOnSdl, InCursorModeAPressBeforeTheCursorEntersIsNotSeen) {
    ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
    m_mapper.m_cursorMode = 1;
    m_mapper.attachDevices();
    focus(true);
    const std::uint32_t id = windowId();
    // Leaves xrel and yrel at zero, so the positions expected below can come only from the
    // absolute coordinates.
    auto motionIn = [&](int x, int y) {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    };
    // x = -5 lies left of the client area, so the press that follows happens outside it.
    motionIn(-5, 10);
    mouseButton(SDL_BUTTON_LEFT, true);
    frame();
    EXPECT_EQ(m_mapper.m_left, 0);
    motionIn(50, 60);
    frame();
    // The update that brings the cursor in sees no press either.
    EXPECT_EQ(m_mapper.m_left, 0);
    EXPECT_EQ(m_mapper.m_mouseX, 50);
    EXPECT_EQ(m_mapper.m_mouseY, 60);
    // The button is still down from the press outside. It must be released and pressed again, with
    // a frame between, before the mapper reports it.
    mouseButton(SDL_BUTTON_LEFT, false);
    frame();
    mouseButton(SDL_BUTTON_LEFT, true);
    frame();
    EXPECT_EQ(m_mapper.m_left, 1);
    mouseButton(SDL_BUTTON_LEFT, false);
    frame();
    EXPECT_EQ(m_mapper.m_left, 0);
}

TEST_F(InputDevicesOnSdl, VirtualControllersBecomePadsInDiscoveryOrder) {
    // Both controllers exist before createInputDevices(), so its discovery finds them; the order
    // of attachment gives slots 0 and 1.
    ASSERT_GE(attachController(0x1111, 0x0001, SDL_JOYSTICK_TYPE_GAMECONTROLLER), 0);
    ASSERT_GE(attachController(0x1111, 0x0002, SDL_JOYSTICK_TYPE_GAMECONTROLLER), 0);
    ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
    m_mapper.attachDevices();
    ASSERT_NE(pad(0), nullptr);
    ASSERT_NE(pad(1), nullptr);
    EXPECT_EQ(pad(2), nullptr);
    EXPECT_EQ(static_cast<PInputDevicePadXInput*>(pad(0))->m_userIndex, 0u);
    EXPECT_EQ(static_cast<PInputDevicePadXInput*>(pad(1))->m_userIndex, 1u);
    // data1 holds the product in the high half and the vendor in the low half: product 2 and
    // vendor 0x1111 give 0x00021111.
    EXPECT_EQ(pad(1)->getDeviceInstance().productGuid.data1, (0x0002u << 16) | 0x1111u);
    EXPECT_EQ(getInputDiscoveryState().instanceCount, 2u);

    SDL_Joystick* first = SDL_JoystickOpen(m_virtual[0]);
    ASSERT_NE(first, nullptr);
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    // A trigger axis runs from -32768 when released to 32767 when fully pulled, so a value of 0
    // would read as half pulled.
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frame();
    EXPECT_EQ(pad(0)->m_connected, 1);
    EXPECT_EQ(pad(0)->getButton(12), 1);  // Cross
    EXPECT_EQ(pad(0)->getButton(18), 1);  // right trigger held
    EXPECT_EQ(pad(0)->m_rightTrigger, 255);
    // Pushed up: XInput's thumb is positive, the pad's axis 2 negative.
    EXPECT_EQ(pad(0)->m_rawAxes[PInputDevicePad::axisSlot(2)], -255);
    EXPECT_FLOAT_EQ(pad(0)->getAxis(18), 1.0f);
    // The packet number stands still while the state is unchanged and moves on with the release of
    // the button. The test compares for inequality and does not rely on the size of the step.
    const std::uint32_t packet = static_cast<PInputDevicePadXInput*>(pad(0))->m_previousState.packetNumber;
    frame();
    EXPECT_EQ(static_cast<PInputDevicePadXInput*>(pad(0))->m_previousState.packetNumber, packet);
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 0);
    frame();
    EXPECT_NE(static_cast<PInputDevicePadXInput*>(pad(0))->m_previousState.packetNumber, packet);
    EXPECT_EQ(pad(0)->getButton(12), 0);
    SDL_JoystickClose(first);
}

TEST_F(InputDevicesOnSdl, AFifthControllerIsCountedWithoutAPadAndUnmappedJoysticksAreIgnored) {
    for (std::uint16_t product = 1; product <= 5; ++product) {
        ASSERT_GE(attachController(0x2222, product, SDL_JOYSTICK_TYPE_GAMECONTROLLER), 0);
    }
    const int wheel = FrameworkTest::attachVirtualJoystick(0x3333, 0x0009, SDL_JOYSTICK_TYPE_WHEEL);
    ASSERT_GE(wheel, 0);
    m_virtual.push_back(wheel);
    ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
    // padCount counts the five controllers found, instanceCount the four that got a pad. The slots
    // are therefore 0 to 3, and the lookup of slot 4 gives null.
    EXPECT_EQ(getInputDiscoveryState().padCount, 5u);
    EXPECT_EQ(getInputDiscoveryState().instanceCount, 4u);
    EXPECT_NE(findInputDevice(PInputDevice::kPad, 3), nullptr);
    EXPECT_EQ(findInputDevice(PInputDevice::kPad, 4), nullptr);
    EXPECT_FALSE(Platform::isXInputDevice(Platform::InputGuid{(0x0009u << 16) | 0x3333u}));
}

TEST_F(InputDevicesOnSdl, ReplugKeepsTheSlotAndRumbleIsSentEveryUpdate) {
    ASSERT_GE(attachController(0x4444, 0x0001, SDL_JOYSTICK_TYPE_GAMECONTROLLER), 0);
    ASSERT_EQ(createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
    m_mapper.attachDevices();
    ASSERT_NE(pad(0), nullptr);
    pad(0)->setVibration(1, 1);
    frame();
    ASSERT_FALSE(s_rumbleLeft.empty());
    EXPECT_EQ(s_rumbleLeft.back(), 65535);
    // Stopping has to be sent to the device as well; if a zero were skipped, back() would still be
    // 65535.
    pad(0)->setVibration(0, 0);
    frame();
    EXPECT_EQ(s_rumbleLeft.back(), 0);

    // Unplugged: the pad freezes; plugged again: the same pad and slot.
    pad(0)->m_hardware[3] = 1;
    SDL_JoystickDetachVirtual(m_virtual[0]);
    // The joystick is already detached, so its index must not be left for TearDown. The attachment
    // below adds the new one.
    m_virtual.clear();
    frame();
    EXPECT_EQ(pad(0)->m_connected, 0);
    EXPECT_EQ(pad(0)->m_hardware[3], 1);
    PInputDevicePad* before = pad(0);
    ASSERT_GE(attachController(0x4444, 0x0001, SDL_JOYSTICK_TYPE_GAMECONTROLLER), 0);
    // The arrival reaches the window as a device change.
    Platform::WindowMessage message;
    bool arrival = false;
    // The arrival may take a while to show up, so the queue is polled for up to 50 rounds with a
    // pause of 5 ms. The |= keeps an arrival that other messages follow in the same round.
    for (int i = 0; i < 50 && !arrival; ++i) {
        while (Platform::peekMessage(message, true)) {
            arrival |= message.message == Platform::kMessageDeviceChange && message.wParam == Platform::kDeviceArrival;
        }
        SDL_Delay(5);
    }
    EXPECT_TRUE(arrival);
    // The messages were read but not dispatched, so no window procedure has raised this flag; the
    // test sets it to make the next update look for devices again.
    getInputDiscoveryState().devicesChanged = 1;
    frame();
    EXPECT_EQ(pad(0), before);
    EXPECT_EQ(findInputDevice(PInputDevice::kPad, 1), nullptr);
    EXPECT_EQ(getInputDiscoveryState().padCount, 1u);
    EXPECT_EQ(pad(0)->m_connected, 1);
}

}  // namespace
