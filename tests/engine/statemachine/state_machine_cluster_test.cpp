// An animation state machine written by the object-graph writer and read
// back: states, transitions with their conditions by value, the default
// state and the blend tree's children come back linked, and the loaded
// machine runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/animation/animation_set.h"
#include "engine/statemachine/animation_state_machine.h"
#include "engine/statemachine/animator.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/engine/statemachine/bound_variables.h"
#include "tests/engine/statemachine/state_machine_cluster_fixture.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace Zizuz::PAnimationStateMachine;
using Zizuz::PStateMachine::PStateMachineCondition;
using Zizuz::PStateMachine::PStateMachineTransition;
using Zizuz::PStateMachine::PTransitionCondition;

// Returns the first object of T's class that the cluster iterator finds, or null when the cluster
// holds none.
template <class T>
T* first(Zizuz::PCluster& cluster) {
    Zizuz::PClusterObjectIterator iterator;
    Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor());
    return iterator.atEnd() ? nullptr : static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object()));
}

// The source graph is written to bytes, read into a second cluster and compared there. After that
// the loaded machine is run, which shows that the links work as well as compare equal.
TEST(StateMachineCluster, AMachineComesBackLinkedAndRuns) {
    ZizuzTest::ensurePhysicsTestsStarted();
    Zizuz::PCluster source;
    ASSERT_TRUE(StateMachineTest::buildStateMachineCluster(source));

    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes =
        ZizuzTools::writeObjectGraph(source, ZizuzTools::ByteOrder::kLittle, &problems);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    Zizuz::PCluster loaded;
    // The stream is given the address and size of the byte vector, so the vector has to outlive
    // the reading.
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, loaded), Zizuz::ZE_RESULT_NO_ERROR);

    auto* read = first<PAnimStateMachine>(loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->m_blendWeight, 0.75f);
    ASSERT_EQ(read->m_states.count(), 3u);
    // These casts are unchecked and rely on the order in which the fixture fills the list: clip
    // state, blend state, nested-machine state. Changing that order there means changing the
    // indexes here.
    auto* readIdle = static_cast<PAnimationStateMachineStateClip*>(read->m_states[0]);
    auto* readBlend = static_cast<PAnimationStateMachineStateBlend*>(read->m_states[1]);
    // Comparing addresses shows that the default state was linked to the same loaded object that
    // stands in the list, not to a second copy.
    EXPECT_EQ(read->m_defaultState, readIdle);
    EXPECT_STREQ(readIdle->m_name.c_str(), "idle");
    EXPECT_FLOAT_EQ(readIdle->m_speed, 1.5f);
    EXPECT_TRUE(readIdle->m_playOnce);
    EXPECT_EQ(readIdle->getStateClassDescriptor(), PAnimationStateMachineStateClip::getStaticClassDescriptor());
    ASSERT_EQ(readIdle->m_transitions.count(), 1u);
    const PStateMachineTransition* readTransition = readIdle->m_transitions[0];
    EXPECT_EQ(readTransition->m_startState, readIdle);
    EXPECT_EQ(readTransition->m_endState, readBlend);
    EXPECT_FLOAT_EQ(readTransition->m_minExitTime, 0.25f);
    ASSERT_EQ(readTransition->m_conditions.count(), 1u);
    EXPECT_EQ(readTransition->m_conditions[0].m_valueIndex, 0);
    EXPECT_EQ(readTransition->m_conditions[0].m_type, PStateMachineCondition::GreaterThan);
    ASSERT_EQ(readBlend->m_blendTree.m_blendables.count(), 2u);
    EXPECT_FLOAT_EQ(readBlend->m_blendTree.m_blendables[0]->m_blendParams[3], 4.0f);
    // The fixture adds the plain clip first and the nested tree second, which is what makes this
    // cast valid.
    auto* readTree = static_cast<PAnimationStateMachineBlendableBlendTree*>(readBlend->m_blendTree.m_blendables[1]);
    EXPECT_EQ(readTree->m_blendables.count(), 1u);
    auto* readNested = static_cast<PAnimationStateMachineStateEmpty*>(read->m_states[2]);
    ASSERT_EQ(readNested->m_stateMachine.m_states.count(), 2u);
    // The embedded machine has its own state list and default pointer, so its links are checked
    // apart from those of the outer machine.
    EXPECT_EQ(readNested->m_stateMachine.m_defaultState, readNested->m_stateMachine.m_states[0]);
    auto* readAnimator = first<Zizuz::PGameplay::PAnimator>(loaded);
    ASSERT_NE(readAnimator, nullptr);
    ASSERT_EQ(readAnimator->m_stateMachines.count(), 1u);
    EXPECT_EQ(readAnimator->m_stateMachines[0], read);

    // The loaded machine runs: past the exit time a true condition switches.
    Zizuz::PAnimation::PAnimationSet set;
    Zizuz::PAnimation::PTimeController clock;
    StateMachineTest::BoundVariables variables;
    // The animation set is empty; the run below is about states and transitions, not about poses.
    // The controller is created before the first update.
    ASSERT_NE(read->createController(&set, &clock), nullptr);
    // Variable 0 is now above the 0.5 that idle's transition asks for, and stays there, so only
    // the exit time can hold the switch back.
    variables.setFloat(1.0f);
    // Each update tests the exit time against the time played before it. The first sees 0 and ends
    // at 0.2, the second sees 0.2, still under 0.25, and ends at 0.4. The third sees 0.4 and
    // switches.
    EXPECT_EQ(read->update(variables.list(), 0.2f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(read->getCurrentState(), readIdle) << "0.2 s played, the exit time is 0.25";
    EXPECT_EQ(read->update(variables.list(), 0.2f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(read->getCurrentState(), readIdle) << "the play time is counted at the end of the update";
    EXPECT_EQ(read->update(variables.list(), 0.2f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(read->getCurrentState(), readBlend);
    // One more second of updates in and after the blend state must run without an error. Variable
    // 0 is 1.0, below the 5.0 needed to go from the nested state back to idle.
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(read->update(variables.list(), 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

}  // namespace
