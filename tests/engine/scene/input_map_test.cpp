/*
 * Checks how a map finds its actions by name and index, how actions are evaluated through the map
 * a caller passes, and which members the configuration class describes. The fixture builds one map
 * with null, nameless and duplicate entries, and the tests feed key and button states to
 * getActionValue and getActionToggled. Both take the map as an argument, so switching layouts
 * means passing another pointer, while the latch stays in each action.
 */
#include "engine/scene/input_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/scene/input_action.h"
#include "engine/scene/input_source.h"
#include "tests/engine/scene/injected_input_devices.h"
#include "tests/engine/scene/input_test_support.h"

namespace {

using namespace Zizuz::PInputs;
using ZizuzTest::InjectedInputDevices;

class InputMap : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureInputClassesStarted();
        name(m_firstJump, "Jump");
        name(m_secondJump, "Jump");
        name(m_lowerJump, "jump");
        // Fixes the indices the tests rely on: 0 is null, 1 nameless, 2 jump, 3 and 4 both Jump.
        // With the null and nameless entries in front, a search for Jump has to get past them.
        for (PInputAction* action : {static_cast<PInputAction*>(nullptr), &m_nameless, &m_lowerJump, &m_firstJump,
                                     &m_secondJump}) {
            ASSERT_EQ(m_map.m_inputActions.pushBack(action), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_key.m_positiveKeySemantic = PInputKeySemantic::findByName("Key_J");
        m_key.resolveChannels();
        ASSERT_EQ(m_firstJump.m_inputSources.pushBack(&m_key), Zizuz::ZE_RESULT_NO_ERROR);
    }

    static void name(PInputAction& action, const char* text) {
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_EQ(Zizuz::PString::assign(action.m_name.m_buffer, text), Zizuz::ZE_RESULT_NO_ERROR);
    }

    PInputSourceKey m_key;
    PInputAction m_nameless;
    PInputAction m_lowerJump;
    PInputAction m_firstJump;
    PInputAction m_secondJump;
    PInputMap m_map;
    InjectedInputDevices m_devices;
};

TEST_F(InputMap, ActionsAreFoundByExactNameFirstMatchFirst) {
    EXPECT_EQ(m_map.findAction("Jump"), &m_firstJump);
    EXPECT_EQ(m_map.findAction("jump"), &m_lowerJump);
    EXPECT_EQ(m_map.findAction("JUMP"), nullptr);
    EXPECT_EQ(m_map.findAction(""), nullptr) << "a nameless action has no name to match";
    EXPECT_EQ(m_map.findAction(nullptr), nullptr);
    // Renaming the first match uncovers the second, so the lookup goes by the names as they stand
    // at the call.
    name(m_firstJump, "Leap");
    EXPECT_EQ(m_map.findAction("Jump"), &m_secondJump);
    EXPECT_EQ(PInputMap().findAction("Jump"), nullptr);
}

TEST_F(InputMap, ActionsByIndex) {
    EXPECT_EQ(m_map.getAction(0), nullptr);
    EXPECT_EQ(m_map.getAction(3), &m_firstJump);
    EXPECT_EQ(m_map.getAction(4), &m_secondJump);
    EXPECT_EQ(m_map.getAction(5), nullptr) << "the index equal to the count";
}

TEST_F(InputMap, ActionsAreEvaluatedByNameInTheMapInUse) {
    // Channel 39 is the one Key_J resolves to; it is entry 9 of the key array.
    m_devices.pressKey(39);
    EXPECT_FLOAT_EQ(getActionValue(&m_map, "Jump", m_devices), 1.0f);
    // The action jump exists but has no sources, and Run does not exist; both give 0.
    EXPECT_EQ(getActionValue(&m_map, "jump", m_devices), 0.0f);
    EXPECT_EQ(getActionValue(&m_map, "Run", m_devices), 0.0f);
    EXPECT_EQ(getActionValue(nullptr, "Jump", m_devices), 0.0f);
    // The value reads above leave the latch alone, so this call still reports the press. It sets
    // the latch, and the next call, with the key still down, answers false.
    EXPECT_TRUE(getActionToggled(&m_map, "Jump", m_devices));
    EXPECT_FALSE(getActionToggled(&m_map, "Jump", m_devices)) << "still held";
    EXPECT_FALSE(getActionToggled(&m_map, "Run", m_devices));
    EXPECT_FALSE(getActionToggled(nullptr, "Jump", m_devices));
    EXPECT_TRUE(m_firstJump.m_toggleLatch) << "the latch lives in the action";
}

TEST_F(InputMap, TheSelectedMapAnswersWithoutNotification) {
    // A second layout whose Jump is on the pad.
    PInputSourceJoypadButton padJump;
    padJump.m_positiveButtonSemantic = PInputJoypadButtonSemantic::findByName("Button_Cross");
    padJump.resolveChannels();
    PInputAction padAction;
    name(padAction, "Jump");
    ASSERT_EQ(padAction.m_inputSources.pushBack(&padJump), Zizuz::ZE_RESULT_NO_ERROR);
    PInputMap padMap;
    ASSERT_EQ(padMap.m_inputActions.pushBack(&padAction), Zizuz::ZE_RESULT_NO_ERROR);

    Zizuz::PGame::PTessaly configuration;
    ASSERT_EQ(configuration.m_inputMaps.pushBack(&m_map), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(configuration.m_inputMaps.pushBack(&padMap), Zizuz::ZE_RESULT_NO_ERROR);
    m_devices.pressButton(12);
    // The button is already down before either map is selected; changing this pointer is all that
    // moves the answer from 0 to 1.
    configuration.m_inputMap = configuration.m_inputMaps[0];
    EXPECT_EQ(getActionValue(configuration.m_inputMap, "Jump", m_devices), 0.0f) << "the key is up";
    configuration.m_inputMap = configuration.m_inputMaps[1];
    EXPECT_FLOAT_EQ(getActionValue(configuration.m_inputMap, "Jump", m_devices), 1.0f);
    EXPECT_TRUE(getActionToggled(configuration.m_inputMap, "Jump", m_devices));
    EXPECT_FALSE(m_firstJump.m_toggleLatch) << "each map's actions keep their own latches";
}

TEST_F(InputMap, TheConfigurationListsItsSelectedMapFirst) {
    Zizuz::PGame::PTessaly configuration;
    EXPECT_EQ(configuration.m_inputMap, nullptr);
    EXPECT_EQ(configuration.m_inputMaps.count(), 0u);
    std::vector<std::string> names;
    Zizuz::PClassDescriptor* descriptor = Zizuz::PGame::PTessaly::getStaticClassDescriptor();
    for (Zizuz::PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
         member = descriptor->m_dataMembers.next(member)) {
        names.push_back(member->m_name);
    }
    // Comparing whole vectors fixes names, count and order, so adding, renaming or reordering a
    // described member fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"m_inputMap", "m_inputMaps"}));
    EXPECT_EQ(descriptor->m_parent, Zizuz::getPBaseClassDescriptor());
    EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagRegistered));
    EXPECT_TRUE(PInputMap::getStaticClassDescriptor()->hasFlag(Zizuz::PClassDescriptor::kFlagRegistered));
}

}  // namespace
