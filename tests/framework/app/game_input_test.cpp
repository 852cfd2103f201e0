// The logical input actions on the real SDL path: keys and wheel events pushed
// into SDL's queue, SDL's virtual controllers standing for pads.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "engine/framework/input/input_device.h"
#include "framework/app/action_table.h"
#include "framework/app/game_application.h"
#include "framework/app/input_codes.h"
#include "platform/input/input.h"
#include "platform/window/linux/sdl_event_hook.h"
#include "platform/window/window.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/framework/app/idle_game.h"
#include "tests/framework/app/sdl_input_rig.h"

namespace {

using namespace Zizuz::PFramework;

using InputGame = FrameworkTest::IdleGame;

class GameInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("KORVANE_USER_ROOT", m_folder.path().c_str(), 1), 0);
        m_input.open("input");
        m_game = new InputGame();
        m_game->getFrameTimer().m_interval = 1;
    }
    void TearDown() override {
        m_game->inputMapper->detachDevices();
        delete m_game;
        m_input.close(nullptr);
        unsetenv("KORVANE_USER_ROOT");
    }
    void start() { m_input.startDevices(*m_game); }
    void push(SDL_Event event) { m_input.push(event); }
    void focus(bool gained) { m_input.focus(gained); }
    void key(SDL_Scancode code, bool down) { m_input.key(code, down); }
    void wheel(int notches) {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        push(event);
    }
    // One engine frame as far as input goes: messages, the latch, then the
    // framework's input step.
    void frame() {
        m_input.latch(*m_game);
        ASSERT_EQ(m_game->handleInputs(1.0f / 60.0f), 0);
    }
    // Frames until the action's counter reaches 1 (its first held frame).
    void frameUntilHeld(std::uint32_t action) {
        for (int i = 0; i < 5 && m_game->getActionHoldFrames(action) == 0; ++i) {
            frame();
        }
        ASSERT_EQ(m_game->getActionHoldFrames(action), 1u);
    }

    FrameworkTest::ScratchFolder m_folder;
    ZizuzTest::RecordingSink m_sink;
    FrameworkTest::SdlInputRig m_input;
    InputGame* m_game = nullptr;
};

TEST_F(GameInput, HoldPressAndRepeat) {
    start();
    key(SDL_SCANCODE_TAB, true);  // action 0
    frameUntilHeld(0);
    EXPECT_TRUE(m_game->isPadAction(0, 1, false));
    EXPECT_FALSE(m_game->isPadAction(0, 1, false)) << "a second press query in the frame";
    EXPECT_TRUE(m_game->isPadAction(0, 0, false));
    // The press query moved the counter on to 2; counting goes on from there.
    std::vector<std::uint32_t> repeats;
    for (std::uint32_t n = 3; n <= 42; ++n) {
        frame();
        ASSERT_EQ(m_game->getActionHoldFrames(0), n);
        if (m_game->isPadAction(0, 2, false)) {
            repeats.push_back(n);
        }
    }
    EXPECT_EQ(repeats, (std::vector<std::uint32_t>{30, 34, 38, 42}));
    // A restart makes the next repeat 28 frames later.
    m_game->restartHoldCounts();
    EXPECT_EQ(m_game->getActionHoldFrames(0), 2u);
    for (int i = 0; i < 28; ++i) {
        frame();
    }
    EXPECT_EQ(m_game->getActionHoldFrames(0), 30u);
    EXPECT_TRUE(m_game->isPadAction(0, 2, false));

    key(SDL_SCANCODE_TAB, false);
    for (int i = 0; i < 5 && m_game->getActionHoldFrames(0) != 0; ++i) {
        frame();
    }
    EXPECT_TRUE(m_game->isActionReleased(0));
    frame();
    EXPECT_FALSE(m_game->isActionReleased(0));
    EXPECT_FALSE(m_game->isPadAction(26, 0, false));
}

// A screen opening latches the input: the press that opened it is held only,
// and its repeats start over.
TEST_F(GameInput, AKeyIsHeldAsItsEventsLeftIt) {
    start();
    const std::uint8_t f = Zizuz::PFramework::getKeyScanCodes()[5];
    const std::uint8_t a = Zizuz::PFramework::getKeyScanCodes()[0];
    key(SDL_SCANCODE_F, true);
    m_input.pumpMessages();
    EXPECT_TRUE(Platform::isKeyHeld(f));
    EXPECT_FALSE(Platform::isKeyHeld(a));
    key(SDL_SCANCODE_F, false);
    m_input.pumpMessages();
    EXPECT_FALSE(Platform::isKeyHeld(f));
    EXPECT_FALSE(Platform::isKeyHeld(256)) << "past the state's end";
}

TEST_F(GameInput, LatchTurnsPressesIntoHolds) {
    start();
    m_game->setActionHoldFrames(0, 1);
    m_game->setActionHoldFrames(1, 34);
    m_game->latchInput();
    EXPECT_FALSE(m_game->isPadAction(0, 1, false));
    EXPECT_TRUE(m_game->isPadAction(0, 0, false));
    EXPECT_FALSE(m_game->isPadAction(1, 2, false)) << "34 was a repeat frame";
    EXPECT_TRUE(m_game->isPadAction(1, 0, false));
    EXPECT_EQ(m_game->getActionHoldFrames(2), 0u) << "a free action stays free";
}

// The update folds a counter past 3600 from the frame after, the setter from
// the value itself: the two differ by one.
TEST_F(GameInput, BothFoldingFormulas) {
    start();
    key(SDL_SCANCODE_TAB, true);
    frameUntilHeld(0);
    m_game->setActionHoldFrames(0, 3600);
    frame();
    EXPECT_EQ(m_game->getActionHoldFrames(0), 30u) << "3601 folds to 30 + (3602 - 30) % 4";
    m_game->setActionHoldFrames(0, 3601);
    EXPECT_EQ(m_game->getActionHoldFrames(0), 33u) << "30 + (3601 - 30) % 4";
    m_game->setActionHoldFrames(0, 0);
    EXPECT_TRUE(m_game->isActionReleased(0));
}

TEST_F(GameInput, OppositeKeysTheLaterTestWins) {
    start();
    key(SDL_SCANCODE_D, true);  // action 17, x +1
    key(SDL_SCANCODE_A, true);  // action 19, x -1
    frameUntilHeld(17);
    Zizuz::Math::Vector3 v;
    bool fromStick = true;
    m_game->getStickVector(v, 0, false, 0, &fromStick);
    EXPECT_FLOAT_EQ(v.getX(), 1.0f);
    EXPECT_FLOAT_EQ(v.getY(), 0.0f);
    EXPECT_FALSE(fromStick);
    // A caller that does not ask where it came from gets the same vector.
    Zizuz::Math::Vector3 unasked;
    m_game->getStickVector(unasked, 0, false, 0, nullptr);
    EXPECT_FLOAT_EQ(unasked.getX(), 1.0f);
    EXPECT_FLOAT_EQ(unasked.getY(), 0.0f);
    EXPECT_EQ(m_game->getStickDirectionFrames(13), 1u) << "the keys count as the stick's right";
    EXPECT_EQ(m_game->getStickDirectionFrames(15), 0u);
    EXPECT_TRUE(m_game->isPadAction(13, 0, true));
    EXPECT_FALSE(m_game->isPadAction(13, 0, false));
}

TEST_F(GameInput, TheWheelAndItsCoolDown) {
    start();
    m_game->getSettings().m_mouseCamera = true;
    // One notch, then one on frames 4 and 5: the wheel is ignored for the 4
    // frames after the first.
    const int pushes[] = {1, 0, 0, 0, 1, 1};
    std::vector<std::int32_t> deltas;
    for (int i = 0; i < 6; ++i) {
        if (pushes[i] != 0) {
            wheel(pushes[i]);
        }
        frame();
        deltas.push_back(m_game->m_wheelDelta);
        if (i == 0) {
            EXPECT_TRUE(m_game->isKeyCodeDown(FInput::Mouse_WheelAway));
            EXPECT_FALSE(m_game->isKeyCodeDown(FInput::Mouse_WheelToward));
        }
    }
    EXPECT_EQ(deltas, (std::vector<std::int32_t>{120, 0, 0, 0, 0, 120}));
    // A fast turn of three notches: a cool-down of two.
    m_game->setWheelCooldown(0);
    frame();
    wheel(-3);
    frame();
    EXPECT_EQ(m_game->m_wheelDelta, -360);
    EXPECT_EQ(m_game->m_wheelCooldown, 2);
    EXPECT_TRUE(m_game->isKeyCodeDown(FInput::Mouse_WheelToward));
    // Without the mouse camera the mouse codes are never down.
    m_game->getSettings().m_mouseCamera = false;
    for (std::int32_t code = FInput::Mouse_Left; code <= FInput::Mouse_WheelToward; ++code) {
        EXPECT_FALSE(m_game->isKeyCodeDown(code)) << code;
    }
}

class GamePad : public GameInput {
protected:
    int attachController() { return m_input.attachPad(0x0001, "test pad"); }
};

TEST_F(GamePad, PluggingAPadReloadsTheKeyFileInThatFrame) {
    start();
    ASSERT_EQ(findInputDevice(PInputDevice::kPad, 0), nullptr);
    frame();
    EXPECT_EQ(actionTable()[0].m_padCode, 11) << "built-in until a pad appears";
    // A key file that gives action 0 pad number 12 (engine code 12 + 1).
    std::vector<std::uint8_t> file = {'v', 'K', 's', 'O', 3, 0, 26, 0};
    for (int record = 0; record < 26; ++record) {
        const std::uint16_t values[4] = {static_cast<std::uint16_t>(record == 0 ? 2 : 0), 0, 0, 0};
        for (std::uint16_t value : values) {
            file.push_back(static_cast<std::uint8_t>(value));
            file.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    }
    char base[260];
    ASSERT_EQ(getUserDataFolder(base, sizeof base), 0);
    std::filesystem::create_directories(std::string(base) + "/Marlok/Quenvale_no_Torvik");
    PkgTool::writeFileBytes(std::string(base) + "/Marlok/Quenvale_no_Torvik/oskvar.bin", file);
    const std::int32_t before = actionTable()[0].m_padCode;

    ASSERT_GE(attachController(), 0);
    bool reloaded = false;
    for (int i = 0; i < 50 && !reloaded; ++i) {
        SDL_Delay(5);
        frame();
        if (findInputDevice(PInputDevice::kPad, 0) != nullptr) {
            // The frame that found the pad read the file again.
            reloaded = actionTable()[0].m_padCode != before;
            break;
        }
    }
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(m_game->m_firstPad, findInputDevice(PInputDevice::kPad, 0));
}

TEST_F(GamePad, StickCountersMoveOnlyAboveHalfOrWithoutInput) {
    const int pad = attachController();
    ASSERT_GE(pad, 0);
    start();
    ASSERT_NE(m_game->inputMapper->m_pads[0], nullptr);
    SDL_Joystick* stick = SDL_JoystickOpen(pad);
    ASSERT_NE(stick, nullptr);
    // Full right for three frames.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    for (int i = 0; i < 5 && m_game->getStickDirectionFrames(13) < 3; ++i) {
        frame();
    }
    EXPECT_EQ(m_game->getStickDirectionFrames(13), 3u);
    // A small push with a button held: the counters stay as they were. Pad
    // buttons are latched a frame after the stick is read, so A goes down
    // first.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    frame();
    frame();
    const std::uint32_t held = m_game->getStickDirectionFrames(13);
    EXPECT_EQ(held, 5u);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 13000);
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_EQ(m_game->getStickDirectionFrames(13), held);
    EXPECT_GT(m_game->getActionHoldFrames(1), 0u) << "A is action 1's button";
    // Nothing at all: every counter goes back to 0.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_EQ(m_game->getStickDirectionFrames(13), 0u);
    EXPECT_EQ(m_game->getActionHoldFrames(1), 0u);
    // Vibration for a time: the motors stop once it has run out.
    m_game->setPadVibration(200, 100, 0.05f);
    EXPECT_EQ(m_game->inputMapper->m_pads[0]->m_leftMotor, 200);
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    EXPECT_EQ(m_game->inputMapper->m_pads[0]->m_leftMotor, 0);
    EXPECT_EQ(m_game->inputMapper->m_pads[0]->m_rightMotor, 0);
    SDL_JoystickClose(stick);
}

}  // namespace
