/*
 * Checks how an action reduces its list of sources to one value, how it detects a press, and when
 * its sources are deleted with it. The native tests write device states into the fixture and read
 * the result through getValue or detectPress; the script fixture exposes one action to a script
 * and reaches its sources from there. Actions hold sources by pointer, so a source on the stack
 * must outlive its action, and that action must have no owning cluster when it is destroyed.
 */
#include "engine/scene/input_action.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/scene/input_source.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/injected_input_devices.h"
#include "tests/engine/scene/input_test_support.h"

namespace {

using namespace Zizuz::PInputs;
using ZizuzTest::InjectedInputDevices;

// Sources whose values are their scales: pinches of a pinch of 1.
class InputAction : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureInputClassesStarted();
        m_devices.touch(0).m_pinchActive = true;
        m_devices.touch(0).m_pinch = 1.0f;
    }

    float valueOf(std::initializer_list<float> values) {
        // Sized once, because the action stores pointers to the elements and a growing vector
        // would move them. Declared before the action so that it is destroyed after it.
        std::vector<PInputSourceTouchPinch> sources(values.size());
        PInputAction action;
        std::uint32_t index = 0;
        for (float value : values) {
            sources[index].m_scale = value;
            EXPECT_EQ(action.m_inputSources.pushBack(&sources[index]), Zizuz::ZE_RESULT_NO_ERROR);
            ++index;
        }
        return action.getValue(m_devices);
    }

    InjectedInputDevices m_devices;
};

// Magnitude decides and the sign is kept: of 0.3 and -0.7 the answer is -0.7. A later source has
// to exceed the magnitude found so far, so 0.5 followed by -0.5 stays 0.5. An empty list gives 0.
TEST_F(InputAction, TheStrongestSourceWinsAndTheEarlierOnEqualMagnitudes) {
    EXPECT_FLOAT_EQ(valueOf({0.3f, -0.7f}), -0.7f);
    EXPECT_FLOAT_EQ(valueOf({0.5f, -0.5f}), 0.5f);
    EXPECT_FLOAT_EQ(valueOf({-0.5f, 0.5f}), -0.5f);
    EXPECT_FLOAT_EQ(valueOf({0.0f, 0.0f}), 0.0f);
    EXPECT_FLOAT_EQ(valueOf({}), 0.0f);
    EXPECT_FLOAT_EQ(valueOf({-0.1f, 0.25f, 0.2f}), 0.25f);

    PInputSourceTouchPinch weak;
    weak.m_scale = 0.2f;
    PInputAction action;
    ASSERT_EQ(action.m_inputSources.pushBack(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(action.m_inputSources.pushBack(&weak), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(action.getValue(m_devices), 0.2f) << "a null entry counts as 0";
}

TEST_F(InputAction, PressesAreReportedOncePerPress) {
    PInputSourceKey key;
    key.m_positiveKeySemantic = PInputKeySemantic::findByName("Key_Space");
    key.m_negativeKeySemantic = PInputKeySemantic::findByName("Key_Backspace");
    // Comes after both semantics are set, so that channels 82 and 80 pressed below reach this
    // source.
    key.resolveChannels();
    PInputAction action;
    ASSERT_EQ(action.m_inputSources.pushBack(&key), Zizuz::ZE_RESULT_NO_ERROR);

    struct Frame {
        bool m_space;
        bool m_backspace;
        bool m_pressed;
    };
    // Frames 5 to 7 go +1, -1, +1: the press in frame 7 counts although no frame at 0 lies
    // between.
    const Frame frames[] = {
        {false, false, false}, {true, false, true},  {true, false, false}, {true, false, false},
        {false, false, false}, {true, false, true},  // released, then pressed again
        {false, true, false},  {true, false, true},  // straight from +1 to -1 clears the latch
        {false, true, false},  {false, true, false}, // a negative value is never a press
    };
    int frameIndex = 0;
    for (const Frame& frame : frames) {
        // Both keys are written in each frame, so nothing carries over from the one before.
        // detectPress runs once per frame because reporting a press sets the latch, and a second
        // call would answer false.
        m_devices.pressKey(82, frame.m_space);
        m_devices.pressKey(80, frame.m_backspace);
        EXPECT_EQ(action.detectPress(m_devices), frame.m_pressed) << "frame " << frameIndex;
        ++frameIndex;
    }
}

TEST_F(InputAction, TheOwningClusterDeletesTheSources) {
    Zizuz::PCluster cluster;
    // The result becomes a PBase pointer first, so that the step down to PInputSource is a proper
    // base-to-derived conversion.
    auto create = [&cluster]() {
        return static_cast<PInputSource*>(static_cast<Zizuz::PBase*>(
            cluster.create(1, PInputSourceKey::getStaticClassDescriptor(), 0)));
    };
    PInputSource* first = create();
    PInputSource* second = create();
    PInputSource* kept = create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(kept, nullptr);

    auto* owner = new PInputAction();
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(Zizuz::PString::assign(owner->m_name.m_buffer, "Jump"), Zizuz::ZE_RESULT_NO_ERROR);
    // The list holds a null entry and first twice, so the deletion has to pass over the null and
    // cope with the repeat. The cast gives the elements one type, which a braced list needs for
    // deduction.
    for (PInputSource* source : {first, static_cast<PInputSource*>(nullptr), second, first}) {
        ASSERT_EQ(owner->m_inputSources.pushBack(source), Zizuz::ZE_RESULT_NO_ERROR);
    }
    owner->m_owningCluster = &cluster;
    delete owner;
    EXPECT_EQ(cluster.findInstanceList(static_cast<Zizuz::PBase*>(first)), nullptr);
    EXPECT_EQ(cluster.findInstanceList(static_cast<Zizuz::PBase*>(second)), nullptr);

    // Without an owning cluster the sources stay.
    auto* borrower = new PInputAction();
    ASSERT_NE(borrower, nullptr);
    ASSERT_EQ(borrower->m_inputSources.pushBack(kept), Zizuz::ZE_RESULT_NO_ERROR);
    delete borrower;
    // kept was not in owner's list, so it also outlasted that deletion.
    EXPECT_NE(cluster.findInstanceList(static_cast<Zizuz::PBase*>(kept)), nullptr);
}

TEST_F(InputAction, ScriptCopiesShareTheSources) {
    PInputSourceTouchPinch pinch;
    Zizuz::PCluster cluster;
    PInputAction source;
    ASSERT_EQ(Zizuz::PString::assign(source.m_name.m_buffer, "Zoom"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(source.m_inputSources.pushBack(&pinch), Zizuz::ZE_RESULT_NO_ERROR);
    // Set so that the copy can be seen to take it over. It has to be cleared in both actions
    // before they go out of scope, or their destructors would ask the cluster to delete a pinch
    // that lives on the stack.
    source.m_owningCluster = &cluster;
    source.m_toggleLatch = true;

    PInputAction copy;
    copy.assign(source);
    EXPECT_STREQ(copy.m_name.c_str(), "Zoom");
    EXPECT_NE(copy.m_name.c_str(), source.m_name.c_str()) << "the name is copied";
    EXPECT_TRUE(Zizuz::PString::isOwned(copy.m_name.m_buffer));
    ASSERT_EQ(copy.m_inputSources.count(), 1u);
    EXPECT_EQ(copy.m_inputSources[0], &pinch);
    EXPECT_NE(copy.m_inputSources.m_els, source.m_inputSources.m_els);
    EXPECT_EQ(copy.m_owningCluster, &cluster);
    EXPECT_TRUE(copy.m_toggleLatch);
    // Neither deletes the sources it shares.
    source.m_owningCluster = nullptr;
    copy.m_owningCluster = nullptr;
}

class InputActionScript : public ZizuzTest::ScriptTest {
protected:
    // Builds the list the tests index: 0 is the key, 1 is null, 2 is the axis, so the count is 3.
    // The scale 2.5 is exact in binary, which allows an exact comparison with the script's number.
    void SetUp() override {
        ZizuzTest::ensureInputClassesStarted();
        ZizuzTest::ScriptTest::SetUp();
        m_key.m_scale = 2.5f;
        m_key.m_positiveKeySemantic = PInputKeySemantic::findByName("Key_A");
        m_key.resolveChannels();
        ASSERT_EQ(m_action.m_inputSources.pushBack(&m_key), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_action.m_inputSources.pushBack(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_action.m_inputSources.pushBack(&m_axis), Zizuz::ZE_RESULT_NO_ERROR);
        setObject("action", &m_action);
    }

    PInputSourceKey m_key;
    PInputSourceJoypadAxis m_axis;
    PInputAction m_action;
};

TEST_F(InputActionScript, SourcesAndTheirClassesByIndex) {
    EXPECT_TRUE(boolean("action:getInputType(0) == Zizuz.PInputSourceKey"));
    EXPECT_TRUE(boolean("action:getInputType(2) == Zizuz.PInputSourceJoypadAxis"));
    EXPECT_EQ(number("action:getInputAt(0).m_scale"), 2.5);
    EXPECT_EQ(typeOf("action:getInputAt(1)"), "nil") << "a null entry";
    EXPECT_EQ(typeOf("action:getInputType(1)"), "nil");
    EXPECT_EQ(typeOf("action:getInputAt(3)"), "nil") << "the index equal to the count";
    EXPECT_EQ(typeOf("action:getInputType(3)"), "nil");
}

TEST_F(InputActionScript, SemanticMembersCrossAsNames) {
    EXPECT_EQ(text("action:getInputAt(0).m_positiveKeySemantic"), "Key_A");
    EXPECT_EQ(text("action:getInputAt(0).m_typeSemantic"), "Key");
    EXPECT_EQ(typeOf("action:getInputAt(2).m_joypadAxisSemantic"), "nil") << "a missing semantic";
    ASSERT_EQ(run("action:getInputAt(0).m_negativeKeySemantic = 'Key_D'"), "");
    // The name assigned in the script arrives in the native source as the very object findByName
    // returns, so comparing pointers is enough.
    EXPECT_EQ(m_key.m_negativeKeySemantic, PInputKeySemantic::findByName("Key_D"));
    ASSERT_EQ(run("action:getInputAt(2).m_joypadAxisSemantic = 'XAxis_9'"), "");
    EXPECT_EQ(m_axis.m_joypadAxisSemantic, nullptr) << "a name the semantic does not hold";
}

TEST_F(InputActionScript, AValueFromTheScriptIsCopiedThroughTheClass) {
    ASSERT_EQ(Zizuz::PString::assign(m_action.m_name.m_buffer, "Fire"), Zizuz::ZE_RESULT_NO_ERROR);
    m_action.m_toggleLatch = true;
    // Leaves the action on the script stack, where getValueFromScriptContext reads it; lua_settop
    // then empties the stack.
    ASSERT_EQ(run("return action"), "");
    PInputAction copy;
    PInputAction::getStaticClassDescriptor()->getValueFromScriptContext(m_context, &copy);
    lua_settop(m_context, 0);
    EXPECT_STREQ(copy.m_name.c_str(), "Fire");
    EXPECT_NE(copy.m_name.c_str(), m_action.m_name.c_str());
    // The null entry is copied too, so the count stays 3.
    ASSERT_EQ(copy.m_inputSources.count(), 3u);
    EXPECT_EQ(copy.m_inputSources[0], &m_key);
    EXPECT_TRUE(copy.m_toggleLatch);
}

}  // namespace
