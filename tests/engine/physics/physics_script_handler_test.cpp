/*
 * Drops a crate onto static ground and checks how a body's script handler turns contacts into
 * calls on the script scheduler. Each test sets or withholds the handler, steps the world, then
 * reads the scheduler's call queue or the captured log lines. The physics interface outlives the
 * tests, so the fixture lends it a scheduler for one test and takes it back afterwards. Queued
 * calls are inspected in place and run only at tear-down.
 */
#include "engine/physics/physics_script_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using namespace Zizuz::PPhysics;

// A crate dropped onto the ground with a script handler; contacts reach the
// scheduler that the interface has registered.
class ContactScripts : public ::testing::Test {
protected:
    void SetUp() override {
        m_script = makeScript("function onContact(data) end", "contact.lua");
        collectFunctionNames(*m_script);
        ASSERT_EQ(m_scheduler.createAsyncStorage(1 << 16), Zizuz::ZE_RESULT_NO_ERROR);
        getPhysicsInterface().m_scriptScheduler = &m_scheduler;
        m_scene.addBox(Vector3(5, 0.5f, 5), Vector3(0, -0.5f, 0), ZE_RIGIDBODYTYPE_STATIC);
        m_crate = &m_scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 1, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    }
    // The pointer is cleared first, because the shared interface would otherwise keep the address
    // of a scheduler that dies with the fixture. Leftover calls then run while the script, the
    // scheduler and the scene still exist, as members are destroyed after TearDown.
    void TearDown() override {
        getPhysicsInterface().m_scriptScheduler = nullptr;
        m_scheduler.runQueue(m_scheduler.m_callQueue);
    }
    void handle(const char* entryPoint) {
        Zizuz::PString::assign(m_crate->m_body.m_scriptHandler.m_entryPoint.m_buffer, entryPoint);
        m_crate->m_body.m_scriptHandler.m_handler =
            Zizuz::PTypedObject(m_script.get(), Zizuz::PScripting::PScript::getStaticClassDescriptor());
    }
    // Checks each call while counting it. A failed EXPECT does not stop the walk, so the count
    // still covers the whole linked list.
    int queuedCalls() const {
        int count = 0;
        for (Zizuz::PScripting::PScheduledScript* call = m_scheduler.m_callQueue; call != nullptr; call = call->m_next) {
            EXPECT_EQ(call->m_ownerClass, PPhysicsCallbackData::getStaticClassDescriptor());
            EXPECT_EQ(call->m_script, m_script.get());
            count += 1;
        }
        return count;
    }

    std::unique_ptr<Zizuz::PScripting::PScript> m_script;
    Zizuz::PScripting::PScheduler m_scheduler;
    TestWorld m_scene;
    TestBox* m_crate = nullptr;
};

// The simulation thread only records the calls; the wait queues them, so the
// scheduler's lock-free queue is only ever touched by the main thread.
TEST_F(ContactScripts, CallsRecordedDuringTheStepAreQueuedByTheWaitWithTheirRecords) {
    handle("onContact");
    // Each pass starts with an empty queue, since the loop ends once a contact has queued
    // something; that is why the check between the two calls can demand null.
    for (int frame = 0; frame < 60 && m_scheduler.m_callQueue == nullptr; ++frame) {
        ASSERT_EQ(endOverlappedPhysicsFrame(m_scene.m_world, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_scheduler.m_callQueue, nullptr) << "nothing queued while the step may run";
        ASSERT_EQ(beginOverlappedPhysicsFrame(m_scene.m_world), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ASSERT_NE(m_scheduler.m_callQueue, nullptr);
    EXPECT_EQ(getPhysicsInterface().m_pendingScriptCallCount, 0u);
    const int calls = queuedCalls();
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 4);
    for (Zizuz::PScripting::PScheduledScript* call = m_scheduler.m_callQueue; call != nullptr; call = call->m_next) {
        auto* data = static_cast<PPhysicsCallbackData*>(static_cast<Zizuz::PBase*>(call->m_owner));
        EXPECT_TRUE(data->m_collisionObjectA.m_object == &m_crate->m_body ||
                    data->m_collisionObjectB.m_object == &m_crate->m_body);
        // The ground's centre is at y = -0.5 with a half height of 0.5, so its top, and with it
        // the impact, lies at y = 0.
        EXPECT_NEAR(data->m_impactPosition.getY(), 0.0f, 0.05f);
    }
}

TEST_F(ContactScripts, AMissingEntryPointIsLoggedOnEveryContactAndQueuesNothing) {
    handle("nope");
    RecordingSink sink;
    m_scene.step(60);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    ASSERT_FALSE(sink.lines().empty());
    for (const std::string& line : sink.lines()) {
        EXPECT_EQ(line, "Unable to find entryPoint 'nope' in script 'contact.lua'");
    }
    sink.clear();
    handle("");
    // A resting contact is not reported again, so the crate has to leave the ground and land once
    // more before the empty entry point can be logged.
    m_crate->m_body.applyLinearImpulse(Vector3(0, 6, 0));
    m_scene.step(120);
    ASSERT_FALSE(sink.lines().empty());
    EXPECT_EQ(sink.lines()[0], "No entry point declared for script 'contact.lua'");
}

TEST_F(ContactScripts, WithoutAHandlerScriptNothingIsLoggedOrQueued) {
    RecordingSink sink;
    m_scene.step(60);
    EXPECT_TRUE(sink.lines().empty());
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    EXPECT_FALSE(hasScriptHandler(Zizuz::PTypedObject(&m_crate->m_body, PPhysicsRigidBody::getStaticClassDescriptor())));
}

}  // namespace
