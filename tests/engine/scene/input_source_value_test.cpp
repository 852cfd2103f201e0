/*
 * Checks the number that an input source yields for a given state of the devices. Most tests are
 * rows of tables: a row's function sets up injected devices, builds a source, resolves its
 * channels and returns getSourceValue, and one shared test compares the result with the expected
 * number. The helpers before the tables build the sources and set the devices for the common
 * cases. The two tests at the end go round the helpers: one changes a source's type value, the
 * other sets channels by hand, to show what the evaluation really depends on.
 */
#include "engine/scene/input_source_value.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/input_source.h"
#include "tests/engine/scene/injected_input_devices.h"

namespace {

using namespace Zizuz::PInputs;
using ZizuzTest::InjectedInputDevices;

// A name that is not a key ends up as Empty when the channels are resolved, so "Empty" serves for
// a side that is not used.
PInputSourceKey keyPair(const char* positive, const char* negative, bool invert = false, float scale = 1.0f) {
    PInputSourceKey source;
    source.m_positiveKeySemantic = PInputKeySemantic::findByName(positive);
    source.m_negativeKeySemantic = PInputKeySemantic::findByName(negative);
    source.m_invert = invert;
    source.m_scale = scale;
    // The evaluation reads the channels and not the semantics, so a source must be resolved after
    // its last change of semantic. The other builders do the same.
    source.resolveChannels();
    return source;
}

PInputSourceJoypadButton padButton(const char* positive, const char* negative = nullptr, bool invert = false) {
    PInputSourceJoypadButton source;
    source.m_positiveButtonSemantic = PInputJoypadButtonSemantic::findByName(positive);
    // Without a negative name the pointer stays null, which is also how a new joypad button source
    // starts.
    source.m_negativeButtonSemantic = negative != nullptr ? PInputJoypadButtonSemantic::findByName(negative) : nullptr;
    source.m_invert = invert;
    source.resolveChannels();
    return source;
}

PInputSourceJoypadAxis padAxis(const char* axis, bool invert = false) {
    PInputSourceJoypadAxis source;
    source.m_joypadAxisSemantic = PInputAxisSemantic::findByName(axis);
    source.m_invert = invert;
    source.resolveChannels();
    return source;
}

// T can be any mouse movement source. The gate is the button that must be held for movement to
// count, and "Empty" means no gate.
template <class T>
T mouseDelta(const char* gate, bool invert = false, float scale = 1.0f) {
    T source;
    source.m_modifierButtonSemantic = PInputMouseButtonSemantic::findByName(gate);
    source.m_invert = invert;
    source.m_scale = scale;
    source.resolveChannels();
    return source;
}

// The value is wrapped in a function so that building the static tables runs no engine code.
// Devices and sources come into being when the test itself runs.
struct ValueCase {
    const char* m_name;
    std::function<float()> m_evaluate;
    float m_expected;
};

class InputSourceValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(InputSourceValue, FollowsTheRuleOfTheSourcesKind) {
    // The comparison allows for rounding in the last few bits, which matters for products such as
    // 7 times 0.05.
    EXPECT_FLOAT_EQ(GetParam().m_evaluate(), GetParam().m_expected);
}

// a and d say whether the positive and the negative key are held on keyboard id. pressKey is also
// called for a key that is up, which sets the row NoKey apart from MissingKeyboard, where it is
// not called at all.
float keys(bool a, bool d, bool invert = false, float scale = 1.0f, std::uint32_t id = 0) {
    InjectedInputDevices devices;
    devices.pressKey(30, a, id);
    devices.pressKey(33, d, id);
    PInputSourceKey source = keyPair("Key_A", "Key_D", invert, scale);
    source.m_id = id;
    return getSourceValue(&source, devices);
}

float stick(const char* axis, float x, float y, float deadZone, bool invert = false) {
    InjectedInputDevices devices;
    PInputPadState& pad = devices.pad(0);
    // The character at index 6 is the stick's digit, as in XAxis_0. The name must have that form.
    std::uint32_t stickIndex = axis[6] == '0' ? 0 : 1;
    // Each axis is a pair of its value and its dead zone. Both are set because the rule looks at
    // the whole stick, not just at the axis asked for.
    pad.m_sticks[stickIndex][0] = {x, deadZone};
    pad.m_sticks[stickIndex][1] = {y, deadZone};
    PInputSourceJoypadAxis source = padAxis(axis, invert);
    return getSourceValue(&source, devices);
}

float button(const char* name, float analogue, bool invert = false) {
    InjectedInputDevices devices;
    PInputSourceJoypadButton source = padButton(name, nullptr, invert);
    devices.pressButton(source.m_firstChannel);
    // The analogue values are indexed by the button's channel, so the resolved source tells where
    // to put this one. The button is pressed as well, which lets a row show which of the two
    // inputs is used.
    devices.pad(0).m_analogue[source.m_firstChannel] = analogue;
    return getSourceValue(&source, devices);
}

template <class T>
float mouseMove(const char* gate, bool rightDown, std::int32_t count, bool invert = false, float scale = 1.0f) {
    InjectedInputDevices devices;
    PInputMouseState& mouse = devices.mouse();
    mouse.m_rightDown = rightDown;
    // Three different multiples of count, so that a source reading the wrong direction gives a
    // visibly wrong number.
    mouse.m_deltaX = count;
    mouse.m_deltaY = count * 2;
    mouse.m_deltaWheel = count * 3;
    T source = mouseDelta<T>(gate, invert, scale);
    return getSourceValue(&source, devices);
}

float twoFingers(float firstX, float firstY, float secondX, float secondY, bool vertical) {
    InjectedInputDevices devices;
    PInputTouchState& touch = devices.touch(0);
    touch.m_touchActive = true;
    // Both flags are set, since the rows that use this helper differ only in how the two fingers
    // move.
    touch.m_twoFingerActive = true;
    touch.m_fingerDrag[0][0] = firstX;
    touch.m_fingerDrag[0][1] = firstY;
    touch.m_fingerDrag[1][0] = secondX;
    touch.m_fingerDrag[1][1] = secondY;
    if (vertical) {
        PInputSourceTouchTwoFingerDragY source;
        return getSourceValue(&source, devices);
    }
    PInputSourceTouchTwoFingerDragX source;
    return getSourceValue(&source, devices);
}

// A held negative key wins over the positive one, and sign and scale are applied afterwards: both
// keys give -1, or 1 when inverted. Keyboard 6 is still read.
const ValueCase kKeyCases[] = {
    {"PositiveKeyAlone", [] { return keys(true, false); }, 1.0f},
    {"NegativeKeyAlone", [] { return keys(false, true); }, -1.0f},
    {"BothKeysGiveTheNegative", [] { return keys(true, true); }, -1.0f},
    {"NoKey", [] { return keys(false, false); }, 0.0f},
    {"InvertedNegativeKey", [] { return keys(false, true, true); }, 1.0f},
    {"InvertedPositiveKey", [] { return keys(true, false, true); }, -1.0f},
    {"InvertedBothKeys", [] { return keys(true, true, true); }, 1.0f},
    {"ScaledKey", [] { return keys(true, false, false, 2.5f); }, 2.5f},
    {"ScaledNegativeKey", [] { return keys(false, true, false, 2.5f); }, -2.5f},
    {"SecondKeyboard", [] { return keys(true, false, false, 1.0f, 6); }, 1.0f},
    {"KeyboardBeyondTheTable",
     [] {
         InjectedInputDevices devices;
         // The key is reported as held on keyboard 7, but that number lies past the last keyboard
         // that is read, so the result is 0 and not an error.
         devices.pressKey(30, true, 7);
         PInputSourceKey source = keyPair("Key_A", "Empty");
         source.m_id = 7;
         return getSourceValue(&source, devices);
     },
     0.0f},
    {"MissingKeyboard",
     [] {
         // No key was ever reported, so there is no keyboard to read. That counts as nothing held.
         InjectedInputDevices devices;
         PInputSourceKey source = keyPair("Key_A", "Key_D");
         return getSourceValue(&source, devices);
     },
     0.0f},
};
// googletest accepts only letters, digits and underscores in these names and wants them unique,
// which the m_name of each row has to respect.
INSTANTIATE_TEST_SUITE_P(Keys, InputSourceValue, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.m_name); });

// A stick is silent only when both of its axes are inside their dead zones. With 0.2 on each, X at
// 0.1 and Y at 0.5 still give X as 0.1, whereas Y at 0.15 gives 0. A value equal to the dead zone
// counts as outside. Y changes sign before m_invert is applied, so an inverted Y of 1 reads 1.
const ValueCase kPadCases[] = {
    {"StickOutsideOneDeadZoneReadsBoth", [] { return stick("XAxis_0", 0.1f, 0.5f, 0.2f); }, 0.1f},
    {"StickInsideBothDeadZones", [] { return stick("XAxis_0", 0.1f, 0.15f, 0.2f); }, 0.0f},
    {"StickInsideBothDeadZonesOnY", [] { return stick("YAxis_0", 0.1f, 0.15f, 0.2f); }, 0.0f},
    {"DeadZoneEdgeCounts", [] { return stick("XAxis_0", 0.2f, 0.0f, 0.2f); }, 0.2f},
    {"YIsNegated", [] { return stick("YAxis_0", 0.0f, 1.0f, 0.2f); }, -1.0f},
    {"InvertedY", [] { return stick("YAxis_0", 0.0f, 1.0f, 0.2f, true); }, 1.0f},
    {"SecondStickX", [] { return stick("XAxis_1", -0.75f, 0.0f, 0.1f); }, -0.75f},
    {"SecondStickY", [] { return stick("YAxis_1", 0.0f, -0.5f, 0.1f); }, 0.5f},
    {"OtherAxesReadTheAnalogueValue",
     [] {
         InjectedInputDevices devices;
         // Gyro has channel 10. Axes other than the two sticks read the analogue value of their
         // channel, with no dead zone set up here, and inverting 0.25 gives -0.25.
         devices.pad(0).m_analogue[10] = 0.25f;
         PInputSourceJoypadAxis source = padAxis("Gyro", true);
         return getSourceValue(&source, devices);
     },
     -0.25f},
    {"TriggerHalfWay", [] { return button("Button_R2", 0.5f); }, 0.5f},
    {"InvertedTriggerAlias", [] { return button("Button_LT", 0.5f, true); }, -0.5f},
    {"DigitalButtonIgnoresTheAnalogueValue", [] { return button("Button_Cross", 0.5f); }, 1.0f},
    {"InvertedDigitalButton", [] { return button("Button_Start", 0.0f, true); }, -1.0f},
    {"NegativeButtonWins",
     [] {
         InjectedInputDevices devices;
         PInputSourceJoypadButton source = padButton("Button_Up", "Button_Down");
         // 23 and 25 are the channels of Up and Down. With both held the negative button decides,
         // as it does for keys.
         devices.pressButton(23);
         devices.pressButton(25);
         return getSourceValue(&source, devices);
     },
     -1.0f},
    {"PadBeyondTheTable",
     [] {
         InjectedInputDevices devices;
         PInputSourceJoypadButton source = padButton("Button_A");
         source.m_id = 11;
         // The button is reported on pad 11 itself, so the 0 comes from the pad number and not
         // from a missing press.
         devices.pressButton(12, true, 11);
         return getSourceValue(&source, devices);
     },
     0.0f},
    {"MissingButtonNeverFires",
     [] {
         InjectedInputDevices devices;
         // Nothing is chosen and both channels are 0, so a press of some other button must not
         // reach this source.
         PInputSourceJoypadButton source;
         devices.pressButton(11);
         return getSourceValue(&source, devices);
     },
     0.0f},
};
INSTANTIATE_TEST_SUITE_P(Pads, InputSourceValue, ::testing::ValuesIn(kPadCases),
                         [](const auto& info) { return std::string(info.param.m_name); });

// Movement is worth 0.05 per count. 7 counts sideways give 0.35, and -0.7 when inverted and
// doubled. The vertical row gets 14 counts from the helper, hence 0.7, and the wheel row gets -6,
// hence -0.3.
const ValueCase kMouseCases[] = {
    {"InvertedButtonStillGivesOne",
     [] {
         InjectedInputDevices devices;
         devices.mouse().m_middleDown = true;
         PInputSourceMouseButton source;
         source.m_mouseButtonSemantic = PInputMouseButtonSemantic::findByName("Button_MiddleMB");
         // m_invert has no effect on a mouse button, so the result is 1 times the scale of 3 and
         // stays positive.
         source.m_invert = true;
         source.m_scale = 3.0f;
         source.resolveChannels();
         return getSourceValue(&source, devices);
     },
     3.0f},
    {"ButtonUp",
     [] {
         InjectedInputDevices devices;
         // A different button is down, so the row fails if any mouse button were enough.
         devices.mouse().m_leftDown = true;
         PInputSourceMouseButton source;
         source.m_mouseButtonSemantic = PInputMouseButtonSemantic::findByName("Button_RightMB");
         source.resolveChannels();
         return getSourceValue(&source, devices);
     },
     0.0f},
    {"HorizontalMovement", [] { return mouseMove<PInputSourceMouseDeltaX>("Empty", false, 7); }, 0.35f},
    {"ScaledInvertedMovement",
     [] { return mouseMove<PInputSourceMouseDeltaX>("Empty", false, 7, true, 2.0f); },
     -0.7f},
    {"GatedMovementWithTheButtonUp",
     [] { return mouseMove<PInputSourceMouseDeltaX>("Button_RightMB", false, 7); },
     0.0f},
    {"GatedMovementWithTheButtonDown",
     [] { return mouseMove<PInputSourceMouseDeltaY>("Button_RightMB", true, 7); },
     0.7f},
    {"WheelMovement", [] { return mouseMove<PInputSourceMouseDeltaWheel>("Empty", false, -2); }, -0.3f},
};
INSTANTIATE_TEST_SUITE_P(Mouse, InputSourceValue, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.m_name); });

// Two fingers count as one drag when they move in nearly the same direction, and the result is
// their average: 1.0 and 0.9 give 0.95 sideways, 0 and 0.1 give 0.05 vertically. At 45 degrees
// apart both directions give 0. A resting finger has no direction to compare and gives 0 too.
const ValueCase kOtherCases[] = {
    {"SingleFingerDrag",
     [] {
         InjectedInputDevices devices;
         // Touch state 1 goes with m_id 1 below; both have to name the same device.
         PInputTouchState& touch = devices.touch(1);
         touch.m_touchActive = true;
         touch.m_dragY = 0.4f;
         PInputSourceTouchDragY source;
         source.m_id = 1;
         source.m_invert = true;
         return getSourceValue(&source, devices);
     },
     -0.4f},
    {"SingleFingerDragDuringAPinch",
     [] {
         InjectedInputDevices devices;
         PInputTouchState& touch = devices.touch(0);
         touch.m_touchActive = true;
         // The drag has a value and the touch is active, but a pinch in progress silences the
         // single-finger drag.
         touch.m_pinchActive = true;
         touch.m_dragX = 0.4f;
         PInputSourceTouchDragX source;
         return getSourceValue(&source, devices);
     },
     0.0f},
    {"TwoFingersTogether", [] { return twoFingers(1.0f, 0.0f, 0.9f, 0.1f, false); }, 0.95f},
    {"TwoFingersTogetherVertically", [] { return twoFingers(1.0f, 0.0f, 0.9f, 0.1f, true); }, 0.05f},
    {"TwoFingersAt45Degrees", [] { return twoFingers(1.0f, 0.0f, 1.0f, 1.0f, false); }, 0.0f},
    {"TwoFingersAt45DegreesVertically", [] { return twoFingers(1.0f, 0.0f, 1.0f, 1.0f, true); }, 0.0f},
    {"RestingFinger", [] { return twoFingers(1.0f, 0.0f, 0.0f, 0.0f, false); }, 0.0f},
    {"Pinch",
     [] {
         InjectedInputDevices devices;
         // The pinch needs its own flag only; m_touchActive is not set here.
         devices.touch(0).m_pinchActive = true;
         devices.touch(0).m_pinch = 1.5f;
         PInputSourceTouchPinch source;
         return getSourceValue(&source, devices);
     },
     1.5f},
    {"RotationNotInProgress",
     [] {
         InjectedInputDevices devices;
         // The value is there but the flag for a rotation is not, so the value must be ignored.
         devices.touch(0).m_rotation = 1.5f;
         PInputSourceTouchRotate source;
         return getSourceValue(&source, devices);
     },
     0.0f},
    {"MotionQuaternionW",
     [] {
         InjectedInputDevices devices;
         // The orientation is stored as X, Y, Z, W, which puts W at index 3.
         devices.motion(2).m_orientation[3] = 0.5f;
         PInputSourceMotionQuatW source;
         source.m_id = 2;
         return getSourceValue(&source, devices);
     },
     0.5f},
    {"MotionAcceleration",
     [] {
         InjectedInputDevices devices;
         devices.motion(0).m_linearAcceleration[2] = 9.5f;
         PInputSourceMotionLinearAccelerationZ source;
         source.m_invert = true;
         return getSourceValue(&source, devices);
     },
     -9.5f},
    {"MotionAngularVelocity",
     [] {
         InjectedInputDevices devices;
         devices.motion(0).m_angularVelocity[1] = 2.0f;
         PInputSourceMotionAngularVelocityY source;
         return getSourceValue(&source, devices);
     },
     2.0f},
    {"TrackerWithAValidPosition",
     [] {
         InjectedInputDevices devices;
         // The first part says whether the position is valid, the rest is X, Y, Z. The row below
         // has the same numbers with false and gives 0.
         devices.tracker(0) = {true, {1.0f, 2.0f, 3.0f}};
         PInputSourceCameraTrackerZ source;
         return getSourceValue(&source, devices);
     },
     3.0f},
    {"TrackerWithoutAPosition",
     [] {
         InjectedInputDevices devices;
         devices.tracker(0) = {false, {1.0f, 2.0f, 3.0f}};
         PInputSourceCameraTrackerX source;
         return getSourceValue(&source, devices);
     },
     0.0f},
    {"MotionControllerButtonHasNoRule",
     [] {
         InjectedInputDevices devices;
         // A button is held and the source is resolved, and the result is still 0: this kind
         // yields no value however its button stands.
         devices.pressButton(11);
         PInputSourceMotionControllerButton source;
         source.m_positiveButtonSemantic = PInputMotionControllerButtonSemantic::findByName("Button_Square");
         source.resolveChannels();
         return getSourceValue(&source, devices);
     },
     0.0f},
};
INSTANTIATE_TEST_SUITE_P(TouchMotionAndTrackers, InputSourceValue, ::testing::ValuesIn(kOtherCases),
                         [](const auto& info) { return std::string(info.param.m_name); });

TEST(InputSourceValueRule, IsChosenByTheTypeValueNotTheClass) {
    InjectedInputDevices devices;
    devices.pressKey(30);
    devices.mouse().m_deltaX = 20;
    PInputSourceKey source = keyPair("Key_A", "Empty");
    EXPECT_FLOAT_EQ(getSourceValue(&source, devices), 1.0f);
    source.m_typeSemantic = PInputTypeSemantic::get(PInputType::MouseDeltaX);
    // The channel was 30 for Key_A. Under the movement rule it would be taken as a gate button
    // that does not exist and block everything, so it is set to 0, which means no gate. 20 counts
    // at 0.05 give 1.
    source.m_firstChannel = 0;
    EXPECT_FLOAT_EQ(getSourceValue(&source, devices), 1.0f) << "20 counts of horizontal movement";
    source.m_typeSemantic = nullptr;
    EXPECT_EQ(getSourceValue(&source, devices), 0.0f) << "a source of no kind";
    // A null source is allowed and reads as 0, so callers need no check of their own.
    EXPECT_EQ(getSourceValue(nullptr, devices), 0.0f);
}

TEST(InputSourceValueRule, ChannelsBeyondTheirRangeGiveZero) {
    // Channels set by hand, as a script copy may carry them.
    InjectedInputDevices devices;
    devices.pad(0).m_analogue[29] = 1.0f;
    // With every key down, a 0 for the key source can only mean that its channels were refused.
    for (bool& down : devices.keyboard(0).m_keyDown) {
        down = true;
    }
    devices.mouse().m_leftDown = true;
    // resolveChannels is not called on these sources, as it would replace the numbers set by hand.
    PInputSourceKey key;
    // 126 is one past the last key and 29 is one before the first, so both ends of the range are
    // tried at once.
    key.m_firstChannel = 126;
    key.m_secondChannel = 29;
    EXPECT_EQ(getSourceValue(&key, devices), 0.0f);
    PInputSourceJoypadAxis axis;
    // One past channel 29, the slot that was filled above.
    axis.m_firstChannel = 30;
    EXPECT_EQ(getSourceValue(&axis, devices), 0.0f);
    PInputSourceMouseButton mouse;
    // 14 is one past the right mouse button at 13.
    mouse.m_firstChannel = 14;
    EXPECT_EQ(getSourceValue(&mouse, devices), 0.0f);
    PInputSourceMouseDeltaX delta;
    devices.mouse().m_deltaX = 10;
    // A gate that names no mouse button stays shut, so the 10 counts give 0 and not 0.5. Only
    // channel 0 stands for no gate.
    delta.m_firstChannel = 14;
    EXPECT_EQ(getSourceValue(&delta, devices), 0.0f) << "no gate of that channel passes";
}

}  // namespace
