/*
 * Exercises an event action that calls a method on a receiver through its binder. The binder is
 * given a receiver and a method name, and updateMethod then finds the method and sets up a wrapper
 * for each argument. After that the arguments can be filled and triggerEvent makes the call. The
 * tests take this path for actions built by hand, cloned, loaded, copied by value and driven from
 * a script. triggerEvent is not asked for a result, so failures are read from the log lines and
 * from what the receiver recorded.
 */
#include "engine/scene/method_call_event_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_handler.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/statemachine/binders/binder_test_classes.h"

namespace {

using Zizuz::PBinderValueWrapper;
using Zizuz::PBinderValueWrapperPointer;
using Zizuz::PCluster;
using Zizuz::PTypedObject;
using Zizuz::PEvent::PEventData;
using Zizuz::PEvent::PMethodCallEventAction;
using ZizuzTest::PBinderTestReceiver;

// Gives direct access to the value inside a wrapper, so assigning to the result changes the
// argument. The caller must name the exact type of the method's parameter, because nothing here
// checks the cast.
template <class T>
T& valueOf(PBinderValueWrapper* wrapper) {
    return *static_cast<T*>(wrapper->getValueStorage());
}

void startTests() {
    ZizuzTest::registerBinderTestClasses();
    ZizuzTest::ensureSceneTestsStarted();
}

class MethodCallEventAction : public ::testing::Test {
protected:
    // Before any test's sink exists: classes registered late (after an earlier
    // test of the process started the namespace) say so in the log, and that
    // line belongs to no test.
    static void SetUpTestSuite() { startTests(); }

    void SetUp() override { m_event.setEventName("Opened"); }

    // An action in the cluster aimed at the receiver's method and bound.
    PMethodCallEventAction* makeAction(const char* method) {
        Zizuz::PClassDescriptor* descriptor = PMethodCallEventAction::getStaticClassDescriptor();
        // objectStart turns the address that create returns into the start of the object, which is
        // what the cast needs.
        auto* action = static_cast<PMethodCallEventAction*>(descriptor->objectStart(m_cluster.create(1, descriptor, 0)));
        action->m_callBinder.setReceiver(PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor()));
        action->m_callBinder.setMethodFromText(method);
        // Looks the name up on the receiver's class, so both have to be set before. The argument
        // wrappers exist only after this succeeds.
        EXPECT_EQ(action->m_callBinder.updateMethod(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
        return action;
    }

    PCluster m_cluster;
    PBinderTestReceiver m_receiver;
    PEventData m_event;
    // The test framework builds a new fixture for each test, so the sink starts empty and tests
    // may compare its whole list of lines.
    ZizuzTest::RecordingSink m_sink;
};

TEST_F(MethodCallEventAction, RefusesToCallWhileAnObjectArgumentIsNotSet) {
    PMethodCallEventAction* action = makeAction("place");
    valueOf<std::int32_t>(action->m_callBinder.getArgument(0)) = 4;
    valueOf<float>(action->m_callBinder.getArgument(1)) = 0.5f;
    action->triggerEvent(m_event);
    // The arguments are checked before the call is made, so the receiver stays untouched.
    EXPECT_EQ(m_receiver.m_calls, 0);
    ASSERT_EQ(m_sink.lines(), std::vector<std::string>{"Could not execute method call event action; argument 2 not set.\n"})
        << "value arguments are never reported";
    EXPECT_EQ(m_sink.levels(), std::vector<std::uint32_t>{1});

    m_sink.clear();
    ZizuzTest::PTestCircle circle;
    // An object argument keeps its address in m_pointer, so it is set through the pointer wrapper
    // and not through valueOf.
    static_cast<PBinderValueWrapperPointer*>(action->m_callBinder.getArgument(2))->m_pointer = &circle;
    action->triggerEvent(m_event);
    EXPECT_EQ(m_receiver.m_calls, 1);
    EXPECT_EQ(m_receiver.m_lastSlot, 4);
    EXPECT_EQ(m_receiver.m_lastWeight, 0.5f);
    // The receiver gets the address of this very circle and no copy of it.
    EXPECT_EQ(m_receiver.m_lastShape, &circle);
    EXPECT_TRUE(m_sink.lines().empty());

    // Argument 1 is a plain float, which counts as set whatever it holds. With its wrapper gone
    // there is nothing to read a value from, so it is reported after all.
    action->m_callBinder.m_arguments[1] = nullptr;
    action->triggerEvent(m_event);
    EXPECT_EQ(m_sink.lines(), std::vector<std::string>{"Could not execute method call event action; argument 1 not set.\n"})
        << "an empty slot of loaded data";
}

TEST_F(MethodCallEventAction, AFailedCallIsReported) {
    // With no receiver and no method there is nothing to call, and the failure ends as one log
    // line.
    PMethodCallEventAction action;
    EXPECT_EQ(action.getActionClassDescriptor(), PMethodCallEventAction::getStaticClassDescriptor());
    action.triggerEvent(m_event);
    EXPECT_EQ(m_sink.lines(), std::vector<std::string>{"Could not execute method call event action (1).\n"});

    PMethodCallEventAction* checking = makeAction("check");
    checking->triggerEvent(m_event);
    EXPECT_EQ(m_receiver.m_calls, 1);
    // The single line is the one from the first action, so the second trigger added none.
    EXPECT_EQ(m_sink.lines().size(), 1u) << "the method's own result is not read";
}

TEST_F(MethodCallEventAction, ClonesBindAgainInTheirCluster) {
    PMethodCallEventAction* action = makeAction("addScaled");
    // The clone should add 2 x 3 = 6. The source is set to 100 afterwards, so a clone that shared
    // its wrappers would add 300.
    valueOf<float>(action->m_callBinder.getArgument(0)) = 2.0f;
    valueOf<std::int32_t>(action->m_callBinder.getArgument(1)) = 3;
    PCluster target;
    auto* clone = static_cast<PMethodCallEventAction*>(action->clone(&target));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getActionClassDescriptor(), PMethodCallEventAction::getStaticClassDescriptor());
    // The clone is bound again with the target cluster and gets argument wrappers apart from the
    // source's.
    EXPECT_EQ(clone->m_callBinder.m_cluster, &target);
    EXPECT_NE(clone->m_callBinder.getArgument(0), action->m_callBinder.getArgument(0));
    valueOf<float>(action->m_callBinder.getArgument(0)) = 100.0f;
    clone->triggerEvent(m_event);
    EXPECT_EQ(m_receiver.m_total, 6.0f) << "the clone's own copies of the values";
    EXPECT_TRUE(m_sink.lines().empty());
    // Without a cluster there is nowhere to create the clone.
    EXPECT_EQ(action->clone(nullptr), nullptr);

    // Cloning copies the method's text and then binds it. A failed binding is logged, and the
    // caller still gets an unbound clone, so a non-null result does not mean that the action can
    // run.
    action->m_callBinder.setMethodFromText("missing");
    ASSERT_NE(action->clone(&target), nullptr) << "returned although the method is not found";
    // The receiver's class is missing now, so even a method that exists cannot be looked up, and
    // the line names the class as unknown.
    action->m_callBinder.setReceiver(PTypedObject(&m_receiver, nullptr));
    action->m_callBinder.setMethodFromText("addScaled");
    ASSERT_NE(action->clone(&target), nullptr);
    EXPECT_EQ(m_sink.lines(),
              (std::vector<std::string>{
                  "Cannot find PMethodCallEventAction method 'missing' on class 'PBinderTestReceiver' (Error 19)\n",
                  "Cannot find PMethodCallEventAction method 'addScaled' on class '<unknown>' (Error 19)\n"}));
    m_sink.clear();
    action->m_callBinder.setMethodFromText(nullptr);
    ASSERT_NE(action->clone(&target), nullptr);
    EXPECT_TRUE(m_sink.lines().empty()) << "an empty name is not bound";
}

TEST_F(MethodCallEventAction, LoadedActionsBindTheirMethods) {
    Zizuz::PClassDescriptor* descriptor = PMethodCallEventAction::getStaticClassDescriptor();
    EXPECT_EQ(descriptor->m_parent, Zizuz::PEvent::PEventAction::getStaticClassDescriptor());
    // Takes the steps of a load one at a time: allocate the slots, construct the object, fill in
    // its data, then run the fix-ups.
    Zizuz::PInstanceList* list = m_cluster.allocateInstances(1, descriptor, 0);
    auto* action = static_cast<PMethodCallEventAction*>(descriptor->objectStart(list->m_firstInstance));
    ASSERT_TRUE(descriptor->constructInstance(action));
    action->m_callBinder.setReceiver(PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor()));
    // There is no updateMethod call in this test, so the binding can only come from the fix-ups
    // below.
    action->m_callBinder.setMethodFromText("reset");
    EXPECT_EQ(descriptor->fixupInstances(list, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // A total other than zero makes the effect of reset visible.
    m_receiver.m_total = 3.0f;
    Zizuz::PEvent::PEventHandler handler;
    ASSERT_EQ(handler.m_actions.pushBack(action), Zizuz::ZE_RESULT_NO_ERROR);
    handler.handleEvent(m_event);
    EXPECT_EQ(m_receiver.m_total, 0.0f) << "the handler ran the bound method";
}

TEST_F(MethodCallEventAction, AScriptValueCopySharesTheWrappers) {
    PMethodCallEventAction* source = makeAction("addScaled");
    {
        PMethodCallEventAction copy;
        // The value copy takes over the pointers to the wrappers. It gets no cluster, so it has no
        // claim on them when it is destroyed at the end of the scope.
        ASSERT_EQ(copy.assign(*source), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(copy.m_callBinder.getArgument(0), source->m_callBinder.getArgument(0));
        EXPECT_EQ(copy.m_callBinder.m_returnValue, source->m_callBinder.m_returnValue);
        EXPECT_EQ(copy.m_callBinder.m_cluster, nullptr) << "the copy deletes none of them";
        EXPECT_STREQ(copy.m_callBinder.getMethod().c_str(), "addScaled");
        // Writes through the shared wrappers. The copy adds 1 x 1 = 1, and the source later adds
        // the same again for a total of 2, although its own arguments were never set directly.
        valueOf<float>(copy.m_callBinder.getArgument(0)) = 1.0f;
        valueOf<std::int32_t>(copy.m_callBinder.getArgument(1)) = 1;
        copy.triggerEvent(m_event);
        EXPECT_EQ(m_receiver.m_total, 1.0f);
    }
    source->triggerEvent(m_event);
    EXPECT_EQ(m_receiver.m_total, 2.0f) << "the source's wrappers outlive the copy";
}

// A fixture of its own because these tests need a script context. The classes are registered
// before that context is set up.
class MethodCallEventActionScript : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        startTests();
        ScriptTest::SetUp();
    }
};

TEST_F(MethodCallEventActionScript, ScriptsTriggerTheActionAndReachItsBinder) {
    // Declared before the action and so destroyed after it, because updateMethod is given this
    // cluster for the binding.
    PCluster cluster;
    PBinderTestReceiver receiver;
    PMethodCallEventAction action;
    PEventData event;
    setObject("action", &action);
    setObject("receiver", &receiver);
    setObject("cluster", &cluster);
    setObject("event", &event);
    // The local is the action's own binder and not a copy, which is why triggering the action
    // afterwards calls the method bound through it. The script's assert turns a failed binding
    // into error text, and the comparison with an empty string catches that.
    ASSERT_EQ(run("local binder = action.m_callBinder\n"
                  "binder:setReceiver(receiver)\n"
                  "binder:setMethod('reset')\n"
                  "assert(binder:updateMethod(cluster) == 0)\n"
                  "action:triggerEvent(event)\n"),
              "");
    EXPECT_EQ(receiver.m_calls, 1);
    // For reset the binder has no type of return value to offer, which the script sees as nil.
    EXPECT_TRUE(boolean("action.m_callBinder:getReturnValueContainerType() == nil"));
}

}  // namespace
