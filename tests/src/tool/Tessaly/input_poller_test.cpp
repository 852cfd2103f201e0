/*
 * Checks how raw pad and keyboard state becomes button numbers and key codes. A pad state is
 * converted to a joystick layout and its buttons to a bit mask; the tool state keeps two snapshots
 * of mask and keyboard, with an index naming the current one. A press is new when it is in the
 * current snapshot and not in the other, so two snapshots are needed before a result means
 * anything. The last test runs the whole path with a virtual pad.
 */
#include "src/tool/Tessaly/input_poller.h"

#include "platform/ui/application.h"
#include "platform/ui/driver.h"
#include "platform/ui/keyboard.h"
#include "tests/platform/ui/test_dialog.h"
#include "tests/platform/ui/virtual_pad.h"
#include "tests/src/tool/Tessaly/tool_test_support.h"

namespace {

using Platform::Ui::PadState;

TEST(InputPoller, PadStateConvertsToTheJoystickLayout) {
    PadState pad;
    pad.buttons = Platform::Ui::kPadA | Platform::Ui::kPadDpadDown | Platform::Ui::kPadStart;
    pad.leftTrigger = 1;
    pad.leftX = -100;
    pad.rightY = 200;
    Tessaly::JoyState joy = Tessaly::joyStateFromPad(pad);
    EXPECT_EQ(joy.buttons[1], 0x80);   // A
    // The trigger is analogue but also counts as button 6 from a pressure of 1, while its raw
    // value goes to the slider.
    EXPECT_EQ(joy.buttons[6], 0x80);   // left trigger at any pressure
    EXPECT_EQ(joy.buttons[9], 0x80);   // start
    EXPECT_EQ(joy.buttons[14], 0x80);  // direction pad down
    EXPECT_EQ(joy.buttons[0], 0);
    EXPECT_EQ(joy.buttons[7], 0);
    EXPECT_EQ(joy.pointOfView[0], 18000u);
    EXPECT_EQ(joy.pointOfView[1], 0u);
    EXPECT_EQ(joy.sliders[0], 1);
    EXPECT_EQ(joy.x, -100);
    EXPECT_EQ(joy.rotationY, 200);
    const struct {
        std::uint16_t buttons;
        // The hat is an angle in hundredths of a degree: right is 9000, down 18000. Up is 0, so a
        // centred hat needs the separate value 0xFFFFFFFF. Left with down gives 27000, not a
        // diagonal.
        std::uint32_t hat;
    } hats[] = {{0, 0xFFFFFFFFu}, {Platform::Ui::kPadDpadUp, 0}, {Platform::Ui::kPadDpadRight, 9000},
                {Platform::Ui::kPadDpadLeft | Platform::Ui::kPadDpadDown, 27000}};
    for (const auto& hat : hats) {
        pad = PadState{};
        pad.buttons = hat.buttons;
        EXPECT_EQ(Tessaly::joyStateFromPad(pad).pointOfView[0], hat.hat) << hat.buttons;
    }
}

TEST(InputPoller, NewPressesComeFromTheTwoSnapshots) {
    Tessaly::ToolState state;
    // Makes entry 1 the current snapshot and entry 0 the previous one.
    state.snapshotIndex = 1;
    state.keyboardStates[0][0x41] = 0x80;  // held in both: not new
    state.keyboardStates[1][0x41] = 0x80;
    state.keyboardStates[1][0x5A] = 0x80;  // Z and right arrow go down in one tick
    state.keyboardStates[1][0x27] = 0x80;
    EXPECT_EQ(Tessaly::newlyPressedKeyCode(state), 4) << "the lower virtual key wins: right arrow";
    state.keyboardStates[1][0x27] = 0;
    EXPECT_EQ(Tessaly::newlyPressedKeyCode(state), 17);
    state.keyboardStates[1][0x5A] = 0;
    state.keyboardStates[1][0x10] = 0x80;  // the shared shift has no code
    EXPECT_EQ(Tessaly::newlyPressedKeyCode(state), -1);

    state.padMasks[0] = 1u << 2;
    // Bit 2 was set before, so bits 7 and 12 are new and 7 is reported.
    state.padMasks[1] = (1u << 2) | (1u << 12) | (1u << 7);
    EXPECT_EQ(Tessaly::newlyPressedPadButton(state), 7);
    // Bits from 12 up belong to the direction pad and are skipped, so a new bit 13 alone gives -1.
    state.padMasks[1] = (1u << 2) | (1u << 13);
    EXPECT_EQ(Tessaly::newlyPressedPadButton(state), -1) << "direction pad buttons are no pad buttons";
}

TEST(InputPoller, SnapshotsReadThePadAndTheKeyboard) {
    ASSERT_TRUE(Platform::Ui::initialize());
    Platform::Ui::resetKeyboardState();
    ASSERT_TRUE(Platform::Ui::Driver::attachVirtualPad());
    Tessaly::ToolState state;
    Tessaly::InputPoller& poller = state.poller;
    EXPECT_FALSE(poller.initPadInput(nullptr)) << "no window acquires nothing";
    TestSupport::RecordingDialog window;
    ASSERT_TRUE(poller.initPadInput(&window));
    // Sets the baseline with nothing pressed, against which the next snapshot shows B and the key
    // as new.
    Tessaly::takeInputSnapshot(state);
    Platform::Ui::Driver::setVirtualPadButtons(Platform::Ui::kPadB, 0, 255);
    Platform::Ui::noteKeyEvent(0x54, true);
    Tessaly::takeInputSnapshot(state);
    // B is bit 2 and the right trigger, at 255, bit 7. Both are new, and the lower one is
    // reported.
    EXPECT_EQ(state.padMasks[state.snapshotIndex], (1u << 2) | (1u << 7));
    EXPECT_EQ(Tessaly::newlyPressedPadButton(state), 2);
    EXPECT_EQ(Tessaly::newlyPressedKeyCode(state), 62);  // "T"
    poller.releaseInputDevices();
    EXPECT_FALSE(poller.acquired());
    // B is still held on the virtual pad, so the empty mask comes from the release of the devices.
    EXPECT_EQ(poller.padButtonMask(), 0u);
    Platform::Ui::noteKeyEvent(0x54, false);
    TestSupport::removeVirtualPad();
}

}  // namespace
