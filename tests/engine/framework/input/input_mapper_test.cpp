/*
 * Checks how raw device states become bindings, latched buttons, sources and actions, without any
 * platform device. The tests write hardware states and raw axes straight into a keyboard, a pad or
 * a mouse. Updating the pad refreshes its bindings, from which the stick values come, while
 * latchChanges() carries button changes into the logical states that sources read. A test that
 * reads both therefore has to update the pad and latch before it evaluates anything.
 */
#include "engine/framework/input/input_mapper.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/framework/input/input_device.h"
#include "engine/scene/input_action.h"
#include "engine/scene/input_source.h"
#include "tests/engine/scene/input_test_support.h"

namespace {

using namespace Zizuz::PFramework;
using namespace Zizuz::PInputs;

// Devices made by hand, without the platform behind them.
class ManualPad : public PInputDevicePad {
public:
    // Refreshes the bindings without reading a controller, so the values a test wrote into the pad
    // stay in place.
    void update() override { updateBindings(); }
    // Axis ids are not indices into m_rawAxes; axisSlot() translates them.
    void setStick(std::uint32_t id, std::int32_t raw) { m_rawAxes[axisSlot(id)] = raw; }
};

class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureInputClassesStarted();
        // The new devices are not handed to anyone: attachDevices() finds them by itself, and
        // deleteInputDevices() in TearDown frees them.
        m_keyboard = new PInputDeviceKeyboard(nullptr);
        m_pad = new ManualPad;
        m_mapper.attachDevices();
    }
    void TearDown() override {
        // The mapper's pointers and bindings have to go before the devices they refer to.
        m_mapper.detachDevices();
        deleteInputDevices();
    }
    PInputMapper m_mapper;
    PInputDeviceKeyboard* m_keyboard = nullptr;
    ManualPad* m_pad = nullptr;
};

TEST_F(InputMapperTest, BindingsRefuseForeignIdsAndSecondAttachments) {
    PInputBinding binding;
    EXPECT_EQ(m_pad->bindInput(&binding, 0), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(m_keyboard->bindInput(&binding, 29), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    // Keys above 125 would read past the 96 keys.
    EXPECT_EQ(m_keyboard->bindInput(&binding, 126), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(m_keyboard->getButton(200), 0);
    // The last valid key: ids 30 to 125 cover the 96 keys, since 30 + 95 = 125.
    EXPECT_EQ(m_keyboard->bindInput(&binding, 125), Zizuz::ZE_RESULT_NO_ERROR);
    // A binding belongs to one device and one id at a time. Both the same keyboard and another
    // device refuse it until it is unbound.
    EXPECT_EQ(m_keyboard->bindInput(&binding, 30), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(m_pad->bindInput(&binding, 11), Zizuz::ZE_RESULT_NAME_EXISTS);
    m_keyboard->unbindInput(&binding);
    PInputBinding trigger;
    ASSERT_EQ(m_pad->bindInput(&trigger, 9), Zizuz::ZE_RESULT_NO_ERROR);
    // Here a raw -1023 reads as -1.0, whereas for the stick axes 1 and 2 a raw 255 is full travel.
    m_pad->setStick(9, -1023);
    m_pad->update();
    EXPECT_FLOAT_EQ(trigger.m_value, -1.0f);
    EXPECT_EQ(trigger.m_integerValue, 0);
    // The binding is a local variable, so it is unbound before it goes out of scope and the pad is
    // left with no pointer to it.
    m_pad->unbindInput(&trigger);
}

TEST_F(InputMapperTest, ButtonBindingsSeeEdges) {
    PInputBinding cross;
    ASSERT_EQ(m_pad->bindInput(&cross, 12), Zizuz::ZE_RESULT_NO_ERROR);
    const std::uint8_t sequence[] = {1, 1, 0, 0};
    const std::uint8_t pressed[] = {1, 0, 0, 0};
    const std::uint8_t released[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        // Pad buttons start at id 11, so entry 1 is id 12. Over the states 1, 1, 0, 0 the press
        // shows in the first update alone and the release in the third alone.
        m_pad->m_hardware[1] = sequence[i];
        m_pad->update();
        EXPECT_EQ(cross.m_down, sequence[i]);
        EXPECT_EQ(cross.m_pressed, pressed[i]) << i;
        EXPECT_EQ(cross.m_released, released[i]) << i;
    }
    m_pad->unbindInput(&cross);
}

TEST_F(InputMapperTest, TheStickDeadZoneIsASquareCentre) {
    struct Case {
        std::int32_t x, y;
        float readX, readY;
    };
    const Case cases[] = {
        {25, 127, 25 / 255.0f, 127 / 255.0f},  // (0.1, 0.5): one axis outside keeps both
        {25, 25, 0.0f, 0.0f},                  // (0.1, 0.1): inside both
        {-255, 0, -1.0f, 0.0f},
    };
    // Both axes are set before the update because the dead zone judges them together: 25 / 255 is
    // about 0.1 and reads as 0 only when the other axis is small too.
    for (const Case& c : cases) {
        m_pad->setStick(1, c.x);
        m_pad->setStick(2, c.y);
        m_pad->update();
        EXPECT_FLOAT_EQ(m_mapper.getStickAxis(0, 0), c.readX);
        EXPECT_FLOAT_EQ(m_mapper.getStickAxis(1, 0), c.readY);
    }
    EXPECT_EQ(m_mapper.getStickAxis(0, 1), 0.0f);
    EXPECT_EQ(m_mapper.getStickAxis(4, 0), 0.0f);
}

TEST_F(InputMapperTest, TheLatchFollowsHardwareChangesOnly) {
    const std::uint32_t key = 30 + 4;  // E
    m_keyboard->m_hardware[4] = 1;
    m_mapper.latchChanges();
    EXPECT_EQ(m_keyboard->m_logical[4], 1);
    // Latching again without a hardware change writes nothing, which is what lets a scripted value
    // stay.
    m_mapper.latchChanges();
    EXPECT_EQ(m_keyboard->m_logical[4], 1);
    // A scripted release holds while the key stays down.
    m_keyboard->m_logical[4] = 0;
    m_mapper.latchChanges();
    EXPECT_EQ(m_keyboard->m_logical[4], 0);
    m_keyboard->m_hardware[4] = 0;
    // This latch records the release. Without it, the hardware would look unchanged at the next
    // latch and the scripted 0 would remain.
    m_mapper.latchChanges();
    m_keyboard->m_hardware[4] = 1;
    m_mapper.latchChanges();
    EXPECT_EQ(m_keyboard->m_logical[4], 1);
    (void)key;
    m_pad->m_hardware[9] = 1;
    m_mapper.latchChanges();
    EXPECT_EQ(m_pad->m_logical[9], 1);
}

TEST_F(InputMapperTest, SourcesAndActionsReadTheLatchedStates) {
    m_keyboard->m_hardware[0] = 1;  // A
    m_pad->m_hardware[6] = 1;       // left trigger held at half travel
    m_pad->m_leftTrigger = 128;
    m_pad->setStick(2, 127);        // left stick pushed down
    // The update feeds the stick's bindings and the latch fills the button states; the sources
    // below need both.
    m_pad->update();
    m_mapper.latchChanges();

    PInputSourceKey key;
    key.m_positiveKeySemantic = PInputKeySemantic::findByName("Key_A");
    key.m_negativeKeySemantic = PInputKeySemantic::findByName("Key_B");
    key.resolveChannels();
    PInputSourceJoypadButton trigger;
    trigger.m_positiveButtonSemantic = PInputJoypadButtonSemantic::findByName("Button_L2");
    trigger.resolveChannels();
    PInputSourceJoypadAxis stick;
    stick.m_joypadAxisSemantic = PInputAxisSemantic::findByName("YAxis_0");
    stick.m_scale = 0.5f;
    stick.resolveChannels();
    EXPECT_FLOAT_EQ(m_mapper.evaluateSource(&key), 1.0f);
    // getAxis 17 is the trigger level over 255.
    EXPECT_FLOAT_EQ(m_pad->getAxis(17), 128.0f / 255.0f);
    // A trigger used as a button source gives its analogue level, about 0.502 here, not a plain 1.
    EXPECT_FLOAT_EQ(m_mapper.evaluateSource(&trigger), 128.0f / 255.0f);
    // The raw 127 is positive for a stick pushed down and the source turns the sign round: -(127 /
    // 255) times the scale 0.5 is about -0.249.
    EXPECT_FLOAT_EQ(m_mapper.evaluateSource(&stick), -0.5f * 127.0f / 255.0f);

    PInputAction action;
    action.m_inputSources.pushBack(&stick);
    action.m_inputSources.pushBack(&trigger);
    action.m_inputSources.pushBack(&key);
    // The source with the largest magnitude decides: 1.0 from the key beats 0.502 and 0.249,
    // although the key is last in the list.
    EXPECT_FLOAT_EQ(m_mapper.evaluateAction(&action), 1.0f);
    // Of equal magnitudes the first wins.
    m_keyboard->m_hardware[0] = 0;
    m_keyboard->m_hardware[1] = 1;
    m_mapper.latchChanges();
    // The trigger now gives 1.0 and Key_B gives -1.0. The trigger stands earlier in the list, so
    // the result is positive. Its level is read directly and needs no new latch.
    m_pad->m_leftTrigger = 255;
    EXPECT_FLOAT_EQ(m_mapper.evaluateAction(&action), 1.0f);
    action.m_inputSources.reset();
    EXPECT_EQ(m_mapper.evaluateAction(&action), 0.0f);
}

TEST_F(InputMapperTest, UpdateKeepsTheMouseFiguresAndActivity) {
    PInputDeviceMouse* mouse = new PInputDeviceMouse(nullptr);
    // SetUp attached the mapper before this mouse existed, so it has to attach again to pick it
    // up.
    m_mapper.detachDevices();
    m_mapper.attachDevices();
    ASSERT_EQ(m_mapper.m_mouse, mouse);
    // The readings are divided by 255, so the raw figures carry that factor: 5 * 255 becomes a
    // delta of 5.
    mouse->m_rawX = 5 * 255;
    mouse->m_rawY = -3 * 255;
    mouse->m_rawWheel = 120 * 255;
    mouse->m_left = 1;
    // The mouse has no platform device here: refresh its bindings directly.
    for (PInputBinding* binding : m_mapper.m_mouseBindings) {
        binding->m_value = binding->m_axisSource != nullptr ? static_cast<float>(*binding->m_axisSource) / 255.0f : 0.0f;
        binding->m_down = binding->m_buttonSource != nullptr ? *binding->m_buttonSource : 0;
    }
    m_mapper.update();
    EXPECT_EQ(m_mapper.m_deltaX, 5);
    EXPECT_EQ(m_mapper.m_mouseX, 5);
    EXPECT_EQ(m_mapper.m_deltaY, -3);
    EXPECT_EQ(m_mapper.m_wheelDelta, 120);
    EXPECT_EQ(m_mapper.m_left, 1);
    EXPECT_EQ(m_mapper.m_leftLatched, 1);
    EXPECT_EQ(m_mapper.m_inputActive, 1);
    // The bindings still hold the same values, so a second update adds them again: 5 + 5 = 10 and
    // 120 + 120 = 240.
    m_mapper.update();
    EXPECT_EQ(m_mapper.m_mouseX, 10);
    EXPECT_EQ(m_mapper.m_mouseWheel, 240);
}

}  // namespace
