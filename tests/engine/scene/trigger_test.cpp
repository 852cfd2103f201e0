/*
 * Moves small boxes in and out of trigger volumes and checks the entries and exits a pass finds by
 * comparing present transforms with the ones kept from the pass before. On a change the owner's
 * entity gets an event at once, then the receivers' counts change, and a receiver whose handler
 * names a script gets a call queued on the scheduler with a record of the change. The tests follow
 * that path: build the scene, move a box, run a pass, then read the counts, the event lines or the
 * queue. Calls run when the scheduler is updated, not during the pass. Further tests cover script
 * access, type names, event copies and defaults.
 */
#include "engine/scene/trigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_array_storage.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/event_queue.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/scripted_component.h"
#include "engine/scene/trigger_event_data.h"
#include "engine/scene/trigger_receiver_component.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/gameplay_test_support.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PEntity;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PGameplay::PQuarryComponent;
using Zizuz::PGameplay::PTrigger;
using Zizuz::PGameplay::PTriggerEventData;
using Zizuz::PGameplay::PTriggerReceiverComponent;
using Zizuz::PGameplay::PTriggerReceiverTypeCallbackData;
using Zizuz::PScripting::PScheduledScript;
using Zizuz::PScripting::PScheduler;
using Zizuz::PScripting::PScript;

// Unit boxes at x = 10 (far from the identity every new transform starts at).
const Vector3 kInside(10, 0, 0);
// A unit box centred at x = 10 reaches from 9.5 to 10.5, so this place is far outside it.
const Vector3 kOutside(20, 0, 0);
// At the identity a box raised by this much reaches from 4.9 to 5.1 in Y, while a unit trigger at
// the origin ends at 0.5. The two do not meet.
constexpr float kAboveEntity = 5.0f;

class TriggerPass : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGameplayTestsStarted();
        // The event queue is reached through a free function and is not part of this fixture, so
        // events left by an earlier test are drained before this one starts.
        Zizuz::PEvent::flushEventQueue();
        Zizuz::PEvent::flushEventQueue();
        PScheduler::setFrameCounter(0);
        // The records that go with the script calls are stored here. 4096 is room enough for the
        // few calls of a test; a later test uses 64 to see what happens when a record does not
        // fit.
        ASSERT_EQ(m_scheduler.createAsyncStorage(4096), Zizuz::ZE_RESULT_NO_ERROR);
    }

    // The trigger points at a matrix held by the scene instead of holding a copy, so a later
    // change to that matrix moves the trigger.
    PTrigger* trigger(const Matrix4& transform) {
        PTrigger* made = m_scene.create<PTrigger>();
        made->m_localToWorldMatrix = m_scene.worldMatrix(transform);
        return made;
    }
    // A quarry whose box of 0.2 is centred at. The box lies 5 above the
    // entity's origin, so that at the identity, where every new transform
    // starts, it is inside no trigger; unless aboveEntity is 0.
    PQuarryComponent* quarry(const Vector3& at, float aboveEntity = kAboveEntity) {
        PEntity* entity = m_scene.create<PEntity>();
        // The entity is lowered by the same distance the box is raised. For a place of (10, 0, 0)
        // the entity stands at Y = -5, the box begins 4.9 above it and is 0.2 high, so its centre
        // is back at Y = 0.
        entity->setWorldMatrix(m_scene.worldMatrix(Matrix4::translation(at - Vector3(0, aboveEntity, 0))));
        PQuarryComponent* made = m_scene.create<PQuarryComponent>();
        made->m_min = Vector3(-0.1f, aboveEntity - 0.1f, -0.1f);
        made->m_size = Vector3(0.2f, 0.2f, 0.2f);
        EXPECT_EQ(entity->addComponent(*made), Zizuz::ZE_RESULT_NO_ERROR);
        return made;
    }
    static void move(PQuarryComponent* quarry, const Vector3& to) {
        // Works out the raise from the box itself: a lower edge of 4.9 plus half the height, 0.1,
        // gives 5. The 0.1 belongs to the box size of 0.2 set in quarry, so the two have to change
        // together.
        const Vector3 entityAt = to - Vector3(0, quarry->m_min.getY() + 0.1f, 0);
        // Changes the entity's present matrix alone. The previous one is left for the next pass to
        // compare with and then renew.
        quarry->getEntity()->getWorldMatrix()->setMatrix(Matrix4::translation(entityAt));
    }
    PTriggerReceiverComponent* receiver(PTrigger* owner) {
        PTriggerReceiverComponent* made = m_scene.create<PTriggerReceiverComponent>();
        m_receivers.push_back(made);
        Zizuz::PEngineArrayStorage::releaseSharray(&owner->m_triggerReceivers, false);
        EXPECT_EQ(Zizuz::PEngineArrayStorage::adoptSharray(&owner->m_triggerReceivers, m_receivers.data(),
                                                           static_cast<std::int32_t>(m_receivers.size()), false),
                  Zizuz::ZE_RESULT_NO_ERROR);
        return made;
    }
    void scriptHandlers(PTriggerReceiverComponent* target, const char* entry, const char* exit) {
        // One script serves all the receivers of a test. A test that has put its own script in
        // m_script first keeps it, and then has to offer the entry names it passes here.
        if (m_script == nullptr) {
            m_script = makeScript("function entered(data) end\nfunction exited(data) end\n", "doors.lua");
            collectFunctionNames(*m_script);
        }
        setText(target->m_entryHandler.m_entryPoint, entry);
        setText(target->m_exitHandler.m_entryPoint, exit);
        // The class descriptor travels with the pointer because a handler may name a script or a
        // scripted component, and the pass has to tell them apart.
        target->m_entryHandler.m_handler = Zizuz::PTypedObject(m_script.get(), PScript::getStaticClassDescriptor());
        target->m_exitHandler.m_handler = target->m_entryHandler.m_handler;
    }
    // Without a scheduler no script call can be queued, but counts and events still work, so tests
    // without scripts pass false.
    void pass(bool withScheduler = true) {
        Zizuz::PGameplay::updateTriggers(m_scene.m_world, withScheduler ? &m_scheduler : nullptr);
    }
    // The queued calls, oldest first.
    std::vector<PScheduledScript*> calls() {
        std::vector<PScheduledScript*> list;
        // The queue is linked from the newest call to the oldest. Inserting each at the front
        // turns it round: walking C, B, A builds A, B, C.
        for (PScheduledScript* entry = m_scheduler.m_callQueue; entry != nullptr; entry = entry->m_next) {
            list.insert(list.begin(), entry);
        }
        return list;
    }
    // Valid just for calls queued by a trigger receiver that also got their record. When the
    // record did not fit, m_owner is null and must not be read through here.
    static const PTriggerReceiverTypeCallbackData& record(const PScheduledScript* call) {
        return *static_cast<const PTriggerReceiverTypeCallbackData*>(static_cast<Zizuz::PBase*>(call->m_owner));
    }

    WorldCluster m_scene;
    PScheduler m_scheduler;
    std::unique_ptr<PScript> m_script;
    std::vector<PTriggerReceiverComponent*> m_receivers;
};

TEST_F(TriggerPass, EntryAndExitAreEdgesBetweenTwoPasses) {
    PTrigger* door = trigger(Matrix4::translation(kInside));
    PQuarryComponent* hero = quarry(kOutside);
    PTriggerReceiverComponent* counter = receiver(door);
    struct Step {
        Vector3 at;
        int entryCount;
    };
    // The counts are those after each step. At 10.5 the quarry reaches from 10.4 to 10.6 and the
    // door ends at 10.5, so they still overlap. The last step goes from 20 to -20: both ends are
    // outside, and the path between them is not examined.
    const Step steps[] = {
        {kOutside, 0},
        {kInside, 1},       // entered
        {kInside, 1},       // stays inside: nothing
        {Vector3(10.5f, 0, 0), 1},  // still touching
        {kOutside, 0},      // left
        {Vector3(-20, 0, 0), 0},  // jumped through the door between two passes
    };
    for (const Step& step : steps) {
        // The move has to come before the pass, which compares this place with the one stored by
        // the pass before it.
        move(hero, step.at);
        pass(false);
        EXPECT_EQ(counter->m_entryCount, step.entryCount) << step.at.getX();
    }
    EXPECT_EQ(hero->m_previousLocalToWorldMatrix.getMatrix().getTranslation().getX(), -20.0f)
        << "the pass remembers where the quarry was";
}

TEST_F(TriggerPass, AQuarryInsideAtItsFirstPassEntersUnlessTheIdentityOverlapsToo) {
    PTrigger* door = trigger(Matrix4::translation(kInside));
    PTriggerReceiverComponent* counter = receiver(door);
    // The quarry has no earlier pass behind it, so its previous transform is the identity it was
    // created with. There the raised box is outside, so being inside now counts as an entry.
    quarry(kInside);
    pass(false);
    EXPECT_EQ(counter->m_entryCount, 1u) << "compared against the identity, where it was outside";

    PTrigger* atOrigin = trigger(Matrix4::identity());
    PTriggerReceiverComponent* originCounter = receiver(atOrigin);
    // With no raise the box sits at the origin both at the identity and now, inside the trigger
    // each time. Without a change of side there is no entry.
    quarry(Vector3(0, 0, 0), 0.0f);
    pass(false);
    EXPECT_EQ(originCounter->m_entryCount, 0u) << "inside now and, at the identity, inside before";
}

TEST_F(TriggerPass, TheTransformGivesTheVolumeItsSize) {
    // The scale applies to the unit box before the translation moves it: 4 wide about x = 10 gives
    // 8 to 12. In the other order the translation would be scaled as well.
    PTrigger* wide = trigger(Matrix4::translation(kInside) * Matrix4::scale(Vector3(4, 1, 1)));
    PTriggerReceiverComponent* counter = receiver(wide);
    PQuarryComponent* near = quarry(Vector3(11.9f, 0, 0));
    // This box reaches from 12.1 to 12.3 and misses the edge at 12 by 0.1. The nearer one reaches
    // from 11.8 to 12.0 and is in.
    PQuarryComponent* far = quarry(Vector3(12.2f, 0, 0));
    pass(false);
    EXPECT_EQ(counter->m_entryCount, 1u) << "4 along X covers 8 to 12";
    (void)near;
    // Now the box reaches from 7.95 to 8.15 and overlaps the edge at 8, so the count goes from 1
    // to 2. The other quarry stayed inside and adds nothing.
    move(far, Vector3(8.05f, 0, 0));
    pass(false);
    EXPECT_EQ(counter->m_entryCount, 2u);
}

TEST_F(TriggerPass, ADisabledTriggerMissesTheExitAndItsCountStaysRaised) {
    PTrigger* door = trigger(Matrix4::translation(kInside));
    PTriggerReceiverComponent* counter = receiver(door);
    PQuarryComponent* hero = quarry(kInside);
    pass(false);
    ASSERT_EQ(counter->m_entryCount, 1u);
    // While the trigger is disabled the pass tests nothing against it, but it still copies the
    // transforms. When the trigger is enabled again, the quarry's previous and present places are
    // both outside, so no exit is seen and the count stays at 1.
    door->setEnabled(false);
    move(hero, kOutside);
    pass(false);
    door->setEnabled(true);
    pass(false);
    EXPECT_EQ(counter->m_entryCount, 1u) << "the previous transforms went on being copied";

    Zizuz::PWorldMatrix* place = door->m_localToWorldMatrix;
    door->m_localToWorldMatrix = nullptr;
    // The detached matrix moves to 30, and the trigger's previous transform still reads 10:
    // without a pointer to a matrix there is nothing to copy from.
    place->setMatrix(Matrix4::translation(Vector3(30, 0, 0)));
    pass(false);
    EXPECT_EQ(door->m_previousLocalToWorldMatrix.getMatrix().getTranslation().getX(), 10.0f)
        << "a trigger without a transform keeps its old previous one";
}

TEST_F(TriggerPass, TheOwnersEntityHearsEntriesAndExitsBeforeTheReceivers) {
    PTrigger* door = trigger(Matrix4::translation(kInside));
    PQuarryComponent* hero = quarry(kOutside);
    PEntity owner;
    Zizuz::PEvent::PEventConnectorComponent connector;
    ASSERT_EQ(owner.addComponent(connector), Zizuz::ZE_RESULT_NO_ERROR);
    PTestComponent ownerComponent;
    ASSERT_EQ(owner.addComponent(ownerComponent), Zizuz::ZE_RESULT_NO_ERROR);
    // The owner is a component, and its entity carries the connector. That is the way the event
    // reaches the handlers below.
    door->setOwner(&ownerComponent);
    PTriggerReceiverComponent* counter = receiver(door);

    // Gathers what the reaction observes, together with the pointers it should find in the event.
    struct Seen {
        std::vector<std::string> lines;
        PTrigger* trigger;
        PQuarryComponent* quarry;
        PTriggerReceiverComponent* receiver;
    } seen{{}, door, hero, counter};
    // Both names get the same reaction, which takes the name from the event itself. A wrong name
    // would therefore show up in the line.
    for (const char* name : {"TriggerEntered", "TriggerExited"}) {
        auto* handler = m_scene.create<Zizuz::PEvent::PEventHandler>();
        Zizuz::PString::assign(handler->m_eventName.m_buffer, name);
        auto* action = m_scene.create<PTestEventAction>();
        action->m_user = &seen;
        // The lambda captures nothing, so everything it needs comes in through the user pointer
        // set just above.
        action->m_reaction = [](void* user, const Zizuz::PEvent::PEventData& event) {
            auto& record = *static_cast<Seen*>(user);
            // The type is checked first because the cast on the next line is valid for trigger
            // events alone.
            ASSERT_EQ(event.m_eventType, PTriggerEventData::getStaticClassDescriptor());
            const auto& triggerEvent = static_cast<const PTriggerEventData&>(event);
            record.lines.push_back(std::string(event.m_eventName) + (triggerEvent.isEntering() ? " in" : " out") +
                                   (triggerEvent.getTrigger() == record.trigger ? " trigger" : "") +
                                   (triggerEvent.getQuarry() == record.quarry ? " quarry" : "") + " count " +
                                   std::to_string(record.receiver->m_entryCount));
        };
        ASSERT_EQ(handler->m_actions.pushBack(action), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(connector.m_handlers.pushBack(handler), Zizuz::ZE_RESULT_NO_ERROR);
    }
    move(hero, kInside);
    pass(false);
    move(hero, kOutside);
    pass(false);
    // The count is read while the event is being handled. It is 0 on entry and still 1 on exit, so
    // the receivers change their counts after the event has gone out.
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"TriggerEntered in trigger quarry count 0",
                                                    "TriggerExited out trigger quarry count 1"}));
    // Anything that had been queued would be delivered by this flush and add a third line.
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(seen.lines.size(), 2u) << "the event is sent at once, never queued";
}

TEST_F(TriggerPass, EachScheduledCallCarriesTheCountAfterItsOwnChange) {
    PTrigger* door = trigger(Matrix4::translation(kInside));
    PTriggerReceiverComponent* counter = receiver(door);
    scriptHandlers(counter, "entered", "exited");
    PQuarryComponent* first = quarry(kInside);
    // This box reaches from 10.1 to 10.3, so both quarries enter in the same pass and give two
    // calls.
    PQuarryComponent* second = quarry(Vector3(10.2f, 0, 0));
    pass();
    std::vector<PScheduledScript*> queued = calls();
    ASSERT_EQ(queued.size(), 2u);
    // Each record holds the count as it was right after its own entry. If the records referred to
    // the receiver's live count, both would read 2.
    EXPECT_EQ(record(queued[0]).m_entryCount, 1u);
    EXPECT_EQ(record(queued[1]).m_entryCount, 2u);
    EXPECT_NE(record(queued[0]).m_quarryComponent, record(queued[1]).m_quarryComponent);
    // Which quarry is handled first is not part of the check, so either one is accepted here; the
    // line above makes sure they differ.
    for (PScheduledScript* call : queued) {
        EXPECT_TRUE(record(call).m_quarryComponent == first || record(call).m_quarryComponent == second);
    }
    EXPECT_EQ(record(queued[0]).m_trigger, door);
    EXPECT_EQ(record(queued[0]).m_triggerReceiverComponent.m_object, static_cast<Zizuz::PBase*>(counter));
    EXPECT_EQ(record(queued[0]).m_triggerReceiverComponent.m_classDescriptor,
              PTriggerReceiverComponent::getStaticClassDescriptor());
    EXPECT_EQ(queued[0]->m_ownerClass, PTriggerReceiverTypeCallbackData::getStaticClassDescriptor());
    // A queued call names its function by an index into the script, so the index is turned back
    // into a name for the comparison.
    EXPECT_STREQ(m_script->functionName(static_cast<std::int32_t>(queued[0]->m_entryIndex)), "entered");

    // Puts the count out of step with the one quarry about to leave, so that an exit meets a count
    // of 0 and would take it below zero.
    counter->m_entryCount = 0;
    move(first, kOutside);
    pass();
    queued = calls();
    // The scheduler was not updated in between, so the two entry calls are still queued and the
    // exit is the third, at index 2. The second quarry stayed inside and added none.
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(record(queued[2]).m_entryCount, 0u) << "an exit at 0 stays at 0 and passes 0";
    EXPECT_STREQ(m_script->functionName(static_cast<std::int32_t>(queued[2]->m_entryIndex)), "exited");
    EXPECT_EQ(counter->m_entryCount, 0u);
}

TEST_F(TriggerPass, TheReceiverScriptRunsWithItsRecordOnTheScheduler) {
    // The script has to run here, not just be queued, so the scheduler needs a context to run it
    // in.
    ASSERT_EQ(m_scheduler.addPooledContexts(1, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    // The script receives the record as data and checks its fields. Disabling the trigger is the
    // sign, visible from C++, that the call ran and that its fields were filled in.
    m_script = makeScript("function entered(data)\n"
                          "  if data.m_entryCount == 1 and data.m_quarryComponent ~= nil then\n"
                          "    data.m_trigger:setEnabled(false)\n"
                          "  end\n"
                          "end\n",
                          "lock.lua");
    collectFunctionNames(*m_script);
    PTrigger* door = trigger(Matrix4::translation(kInside));
    scriptHandlers(receiver(door), "entered", "entered");
    quarry(kInside);
    pass();
    EXPECT_TRUE(door->getEnabled()) << "the call waits for the scheduler";
    // The queued call runs in this update. Until then the script has changed nothing, as the check
    // before it shows.
    ASSERT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(door->getEnabled()) << "the script locked the door it was called for";
}

TEST_F(TriggerPass, ScriptProblemsSkipOnlyTheirReceiver) {
    PTrigger* door = trigger(Matrix4::translation(kInside));
    // The order of creation is the order the pass visits them in, which puts the message about the
    // missing name before the one about the unknown name.
    PTriggerReceiverComponent* withoutScript = receiver(door);
    PTriggerReceiverComponent* withoutEntry = receiver(door);
    PTriggerReceiverComponent* unknownEntry = receiver(door);
    PTriggerReceiverComponent* working = receiver(door);
    // An empty name and a name the script does not define are different problems and give
    // different messages. The receiver left without any handler gives none.
    scriptHandlers(withoutEntry, "", "");
    scriptHandlers(unknownEntry, "opened", "closed");
    scriptHandlers(working, "entered", "exited");
    PQuarryComponent* hero = quarry(kInside);
    {
        // The sink lives for this block, so it gathers the messages of this pass alone.
        RecordingSink sink;
        pass();
        EXPECT_EQ(sink.lines(), (std::vector<std::string>{"No entry point declared for script 'doors.lua'",
                                                          "Unable to find entryPoint 'opened' in script 'doors.lua'"}));
        EXPECT_EQ(sink.levels(), (std::vector<std::uint32_t>{1, 1}));
    }
    // One of the four receivers has a script and a name the script defines, so one call is queued.
    // The problems of the two before it do not stop the pass.
    EXPECT_EQ(calls().size(), 1u);
    for (PTriggerReceiverComponent* each : {withoutScript, withoutEntry, unknownEntry, working}) {
        EXPECT_EQ(each->m_entryCount, 1u) << "every receiver counts";
    }
    move(hero, kOutside);
    {
        RecordingSink sink;
        // With no scheduler, each of the three receivers that have a script reports that instead
        // of its entry point.
        pass(false);
        std::vector<std::string> lines = sink.lines();
        ASSERT_EQ(lines.size(), 3u) << "one line per receiver with a script; none for the one without";
        EXPECT_EQ(lines[0],
                  "Can't run specified script because no script scheduler was supplied.  Falling back to native "
                  "callbacks.\n");
    }
    // Still the entry call from the first pass; the exit added none.
    EXPECT_EQ(calls().size(), 1u);
}

// A handler may name a scripted component: its script and its context serve.
TEST_F(TriggerPass, AScriptableTargetLendsItsScriptAndContextAndWithoutAScriptNothingRuns) {
    PTrigger* door = trigger(Matrix4::translation(kInside));
    PTriggerReceiverComponent* counter = receiver(door);
    auto* target = m_scene.create<Zizuz::PGameplay::PScriptedComponent>();
    // The handler names the component, not its script. The script and context set on that
    // component later are picked up by the next pass, without touching the handler again.
    counter->m_entryHandler.m_handler =
        Zizuz::PTypedObject(target, Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());
    counter->m_exitHandler.m_handler = counter->m_entryHandler.m_handler;
    setText(counter->m_entryHandler.m_entryPoint, "entered");
    setText(counter->m_exitHandler.m_entryPoint, "exited");
    PQuarryComponent* hero = quarry(kInside);
    {
        RecordingSink sink;
        pass();
        EXPECT_TRUE(sink.lines().empty());
    }
    EXPECT_TRUE(calls().empty()) << "a target without a script runs nothing";
    EXPECT_EQ(counter->m_entryCount, 1u) << "but the entry counts";

    m_script = makeScript("function entered(data) end\nfunction exited(data) end\n", "doors.lua");
    collectFunctionNames(*m_script);
    // A bare Lua state is enough, since the call is queued but never run. The test made it and
    // closes it itself.
    lua_State* context = luaL_newstate();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(target->setScript(m_script.get()), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(target->setScriptContext(context), Zizuz::ZE_RESULT_NO_ERROR);
    move(hero, kOutside);
    pass();
    std::vector<PScheduledScript*> queued = calls();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->m_script, m_script.get());
    EXPECT_EQ(queued[0]->m_context, context) << "the call runs in the target's context";
    EXPECT_STREQ(m_script->functionName(static_cast<std::int32_t>(queued[0]->m_entryIndex)), "exited");
    EXPECT_EQ(record(queued[0]).m_entryCount, 0u);
    // The target lets go of the context before the context is closed.
    target->unbindScript();
    lua_close(context);
}

TEST_F(TriggerPass, ACallIsScheduledWithoutItsRecordWhenTheRingIsFull) {
    PScheduler small;
    // This storage is too small for the record of one call. The call is queued all the same.
    ASSERT_EQ(small.createAsyncStorage(64), Zizuz::ZE_RESULT_NO_ERROR);
    PTrigger* door = trigger(Matrix4::translation(kInside));
    scriptHandlers(receiver(door), "entered", "exited");
    quarry(kInside);
    Zizuz::PGameplay::updateTriggers(m_scene.m_world, &small);
    ASSERT_NE(small.m_callQueue, nullptr);
    EXPECT_EQ(small.m_callQueue->m_owner, nullptr);
    // The class is filled in even though the record is missing, so a reader of the queue has to
    // check m_owner and must not go by m_ownerClass.
    EXPECT_EQ(small.m_callQueue->m_ownerClass, PTriggerReceiverTypeCallbackData::getStaticClassDescriptor());
}

class TriggerScripts : public ScriptTest {
protected:
    void SetUp() override {
        // The gameplay start-up runs ahead of the base fixture's set-up, which has to be called
        // here because this override replaces it.
        ensureGameplayTestsStarted();
        ScriptTest::SetUp();
    }
};

TEST_F(TriggerScripts, TriggersAndTheirEventsAnswerScripts) {
    PTrigger door;
    Zizuz::PWorldMatrix place;
    door.m_localToWorldMatrix = &place;
    setObject("door", &door);
    // A new trigger already has the unset type, so it answers to that name before any type has
    // been given to it.
    EXPECT_TRUE(boolean("door:isTriggerType('UnsetTrigger')"));
    // The comparison made for scripts respects case, unlike the lookup by name when a cluster is
    // loaded, where unsettrigger finds the same type.
    EXPECT_FALSE(boolean("door:isTriggerType('unsettrigger')")) << "byte for byte";
    EXPECT_FALSE(boolean("door:isTriggerType(nil)"));
    door.m_type = Zizuz::PGameplay::findOrCreateTriggerType("DoorTrigger");
    EXPECT_TRUE(boolean("door:isTriggerType('DoorTrigger')"));
    // A trigger without a type answers false to a name it matched a moment ago, instead of
    // failing.
    door.m_type = nullptr;
    EXPECT_FALSE(boolean("door:isTriggerType('DoorTrigger')"));
    EXPECT_TRUE(boolean("door:getEnabled()"));
    ASSERT_EQ(run("door:setEnabled(false)"), "");
    EXPECT_FALSE(door.getEnabled());
    setObject("place", &place);
    // Two pushes of the same C++ object compare equal in Lua, so the script can test for identity.
    EXPECT_TRUE(boolean("door:getLocalToWorldMatrix() == place"));

    Zizuz::PCluster cluster;
    Zizuz::PEvent::PEventHandlerList list;
    setObject("list", &list);
    setObject("cluster", &cluster);
    ASSERT_EQ(run("door:addEventTypes(list, cluster)"), "");
    // Both names are added in one call, entry before exit, and the checks by index rely on that
    // order.
    ASSERT_EQ(list.m_handlers.count(), 2u);
    EXPECT_STREQ(list.m_handlers[0]->m_eventName.c_str(), "TriggerEntered");
    EXPECT_STREQ(list.m_handlers[1]->m_eventName.c_str(), "TriggerExited");

    PTriggerEventData event;
    PQuarryComponent hero;
    event.m_trigger = &door;
    event.m_quarry = &hero;
    event.m_entering = true;
    setObject("event", &event);
    setObject("hero", &hero);
    EXPECT_TRUE(boolean("event:getTrigger() == door and event:getQuarry() == hero"));
    EXPECT_TRUE(boolean("event:isEntering() and not event:isExiting()"));
    // One flag holds the direction: clearing it turns entering into exiting, so an event is never
    // both.
    event.m_entering = false;
    // A null pointer reaches the script as nil.
    event.m_quarry = nullptr;
    EXPECT_TRUE(boolean("event:isExiting() and event:getQuarry() == nil"));
}

TEST(TriggerTypes, ClusterFilesNameTheTypeAndANameTooLongForItsBlockIsRefused) {
    // The name block has to hold the closing zero as well: 63 characters and the zero fill 64
    // bytes, while 64 characters would need 65. The last two names sit on either side of that
    // limit.
    const std::string tooLong(64, 'x');
    RecordingSink sink;
    LoadedNamedValues loaded = loadNamedValues(PTrigger::getStaticClassDescriptor(), "m_type", "PTriggerType",
                                               {"LadderTrigger", "unsettrigger", tooLong, tooLong.substr(0, 63)});
    // A name that is refused does not fail the load. Its object arrives with a null type, as index
    // 2 shows.
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<void*> objects = loaded.objects();
    ASSERT_EQ(objects.size(), 4u);
    // The objects come as void pointers to their PBase part, so the cast goes through PBase before
    // it goes down to the trigger.
    auto trigger = [&](std::size_t index) { return static_cast<PTrigger*>(static_cast<Zizuz::PBase*>(objects[index])); };
    ASSERT_NE(trigger(0)->m_type, nullptr);
    EXPECT_STREQ(trigger(0)->m_type->m_name, "LadderTrigger") << "a new type made from its name";
    EXPECT_TRUE(trigger(0)->m_type->m_isDynamic);
    EXPECT_EQ(trigger(1)->m_type, Zizuz::PGameplay::getUnsetTriggerType()) << "names match without case";
    EXPECT_EQ(trigger(2)->m_type, nullptr) << "64 characters do not fit the name block";
    ASSERT_NE(trigger(3)->m_type, nullptr);
    EXPECT_EQ(std::string(trigger(3)->m_type->m_name), tooLong.substr(0, 63));
    EXPECT_TRUE(trigger(0)->isTriggerType("LadderTrigger"));
}

TEST(TriggerEvent, CopiesCarryTheEventPartAndTheTriggerFields) {
    ensureGameplayTestsStarted();
    PTriggerEventData event;
    PTrigger door;
    PQuarryComponent hero;
    event.setEventName("TriggerEntered");
    event.m_trigger = &door;
    event.m_quarry = &hero;
    event.m_entering = true;
    // Raw memory of the right size and alignment, so an event can be built without an allocation.
    alignas(PTriggerEventData) unsigned char room[sizeof(PTriggerEventData)];
    // This makes a new event of the same class, not a copy: the trigger is null and the flag is
    // false, though the event type is already set. The fields arrive with copyTo below.
    Zizuz::PEvent::PEventData* copy = event.constructInPlace(room);
    ASSERT_NE(copy, nullptr);
    auto* fresh = static_cast<PTriggerEventData*>(copy);
    EXPECT_EQ(fresh->m_trigger, nullptr);
    EXPECT_FALSE(fresh->isEntering());
    EXPECT_EQ(fresh->m_eventType, PTriggerEventData::getStaticClassDescriptor());
    ASSERT_EQ(event.copyTo(*copy), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(fresh->getEventName(), "TriggerEntered");
    // The copy shares the trigger and the quarry with the original: the pointers are copied, not
    // the objects behind them.
    EXPECT_EQ(fresh->getTrigger(), &door);
    EXPECT_EQ(fresh->getQuarry(), &hero);
    EXPECT_TRUE(fresh->isEntering());
    // The event was built in a local buffer, so its destructor has to be called by hand, and the
    // memory itself must not be deleted.
    copy->~PEventData();
}

TEST(TriggerDefaults, NewTriggersAndQuarriesStartAtTheIdentity) {
    ensureGameplayTestsStarted();
    PTrigger door;
    EXPECT_EQ(door.m_type, Zizuz::PGameplay::getUnsetTriggerType());
    EXPECT_EQ(door.m_triggerReceivers.count(), 0u);
    EXPECT_EQ(door.m_localToWorldMatrix, nullptr);
    EXPECT_TRUE(door.getEnabled());
    EXPECT_EQ(door.getOwner(), nullptr);
    Zizuz::PMatrix4x3 identity;
    // A 4x3 matrix has 12 elements. The stored previous transform has to equal the identity in
    // each, because the first pass compares against it.
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(door.m_previousLocalToWorldMatrix.getMatrix().m_elements[index], identity.m_elements[index]);
    }
    PQuarryComponent hero;
    EXPECT_EQ(hero.m_componentType, PQuarryComponent::getStaticClassDescriptor());
    EXPECT_EQ(hero.m_size.getX(), 0.0f);
    {
        PEntity entity;
        ASSERT_EQ(entity.addComponent(hero), Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PGameplay::PQuarryTestRecord record = Zizuz::PGameplay::buildQuarryTestRecord(hero);
        EXPECT_EQ(record.m_current.m_centre.getX(), 0.0f) << "an entity without a world matrix: the identity";
        // The component outlives the entity, which ends with this block, so it is taken off first.
        entity.removeComponent(hero);
    }
}

// Receivers carry what data set up, read-only to scripts; the callback record
// is the script's own to read and change.
TEST(TriggerReceiverClasses, MembersRegisterInOrderWithTheirAccess) {
    ensureGameplayTestsStarted();
    constexpr std::uint32_t kPointer = Zizuz::PClassMember::kFlagPointer;
    constexpr std::uint32_t kReadOnly = Zizuz::PClassMember::kFlagReadOnly;
    using Members = std::vector<std::pair<std::string, std::uint32_t>>;
    // The list is compared in order, so moving a registration fails the test too. The receiver's
    // m_entryCount is not registered; a script sees the count through the callback record.
    EXPECT_EQ(registeredMembers(PTriggerReceiverComponent::getStaticClassDescriptor()),
              (Members{{"m_script", kReadOnly | kPointer}, {"m_entryHandler", kReadOnly}, {"m_exitHandler", kReadOnly}}));
    // None of these carries the read-only flag, so a script may write to its record. The pointer
    // flag marks the two members that refer to other objects.
    EXPECT_EQ(registeredMembers(PTriggerReceiverTypeCallbackData::getStaticClassDescriptor()),
              (Members{{"m_triggerReceiverComponent", 0},
                       {"m_trigger", kPointer},
                       {"m_quarryComponent", kPointer},
                       {"m_entryCount", 0}}));
    EXPECT_EQ(PTriggerReceiverComponent::getStaticClassDescriptor()->m_parent,
              Zizuz::PComponent::getStaticClassDescriptor());
    EXPECT_TRUE(PTriggerReceiverTypeCallbackData::getStaticClassDescriptor()->hasFlag(
        Zizuz::PClassDescriptor::kFlagAbstract));

    PTriggerReceiverComponent fresh;
    EXPECT_EQ(fresh.m_script, nullptr);
    EXPECT_EQ(fresh.m_entryCount, 0u);
    for (const Zizuz::PScripting::PScriptCallbackHandler* handler : {&fresh.m_entryHandler, &fresh.m_exitHandler}) {
        // An entry point that was never set may hold no text at all or an empty text; both count
        // as unset.
        EXPECT_TRUE(handler->m_entryPoint.c_str() == nullptr || handler->m_entryPoint.c_str()[0] == '\0');
        EXPECT_EQ(handler->m_handler.m_object, nullptr);
        // An unset handler has no object but still a class, the common base, so the descriptor can
        // be read without a null check.
        EXPECT_EQ(handler->m_handler.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    }
}

}  // namespace
