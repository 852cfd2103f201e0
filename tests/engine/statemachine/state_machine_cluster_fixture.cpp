/*
 * Fills a caller's cluster with a small linked graph of state machine objects, so that writing and
 * reading it back has pointers, nested lists and embedded objects to preserve. All states,
 * blendables and the animator are created first and checked together; only then are fields set and
 * lists joined. Transitions are created afterwards, one by one, while the states are being linked.
 * The objects are held by the cluster and refer to each other by plain pointers. A failure stops
 * the build and leaves what was made so far in the cluster.
 */
#include "tests/engine/statemachine/state_machine_cluster_fixture.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/statemachine/animation_state_machine.h"
#include "engine/statemachine/animator.h"

namespace StateMachineTest {

namespace {

using namespace Zizuz::PAnimationStateMachine;
using Zizuz::PStateMachine::PStateMachineCondition;
using Zizuz::PStateMachine::PStateMachineStateBase;
using Zizuz::PStateMachine::PStateMachineTransition;
using Zizuz::PStateMachine::PTransitionCondition;

// Asks the cluster for one instance of T's registered class and lets the class descriptor turn the
// returned base address into the object's own address. Null means the cluster could not provide
// it.
template <class T>
T* make(Zizuz::PCluster& cluster) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* base = cluster.create(1, descriptor, 0);
    return base != nullptr ? static_cast<T*>(descriptor->objectStart(base)) : nullptr;
}

// Makes a transition that fires when the variable at valueIndex is greater than above, and appends
// it to the list of its start state. The condition is stored by value, so the local one may go out
// of scope. Returns null, with from unchanged, when no transition can be made.
PStateMachineTransition* link(Zizuz::PCluster& cluster, PStateMachineStateBase* from, PStateMachineStateBase* to,
                              float duration, std::int32_t valueIndex, float above) {
    auto* transition = make<PStateMachineTransition>(cluster);
    if (transition == nullptr) {
        return nullptr;
    }
    transition->m_startState = from;
    transition->m_endState = to;
    transition->m_duration = duration;
    PTransitionCondition condition;
    condition.m_valueIndex = valueIndex;
    condition.m_type = PStateMachineCondition::GreaterThan;
    condition.m_compareValue = above;
    (void)transition->m_conditions.pushBack(condition);
    (void)from->m_transitions.pushBack(transition);
    return transition;
}

}  // namespace

bool buildStateMachineCluster(Zizuz::PCluster& cluster) {
    auto* machine = make<PAnimStateMachine>(cluster);
    auto* idle = make<PAnimationStateMachineStateClip>(cluster);
    auto* blend = make<PAnimationStateMachineStateBlend>(cluster);
    auto* nested = make<PAnimationStateMachineStateEmpty>(cluster);
    auto* nestedA = make<PAnimationStateMachineStateClip>(cluster);
    auto* nestedB = make<PAnimationStateMachineStateClip>(cluster);
    auto* child = make<PAnimationStateMachineBlendableClip>(cluster);
    auto* tree = make<PAnimationStateMachineBlendableBlendTree>(cluster);
    auto* leaf = make<PAnimationStateMachineBlendableClip>(cluster);
    auto* animator = make<Zizuz::PGameplay::PAnimator>(cluster);
    // Nothing is dereferenced before this check, so a single failed creation ends the build before
    // any linking starts.
    if (machine == nullptr || idle == nullptr || blend == nullptr || nested == nullptr || nestedA == nullptr ||
        nestedB == nullptr || child == nullptr || tree == nullptr || leaf == nullptr || animator == nullptr) {
        return false;
    }
    Zizuz::PString::assign(idle->m_name.m_buffer, "idle");
    Zizuz::PString::assign(blend->m_name.m_buffer, "move");
    Zizuz::PString::assign(nested->m_name.m_buffer, "talk");
    idle->m_speed = 1.5f;
    idle->m_playOnce = true;
    (void)machine->m_states.pushBack(idle);
    (void)machine->m_states.pushBack(blend);
    (void)machine->m_states.pushBack(nested);
    machine->m_defaultState = idle;
    machine->m_blendWeight = 0.75f;
    // The three links form a ring. Idle switches to blend at once when variable 0 exceeds 0.5,
    // blend fades to nested over 0.5 when variable 1 exceeds 0.5, and nested returns to idle only
    // when variable 0 exceeds 5. The first is kept in a variable because its exit time is set
    // below.
    PStateMachineTransition* toBlend = link(cluster, idle, blend, 0.0f, 0, 0.5f);
    if (toBlend == nullptr || link(cluster, blend, nested, 0.5f, 1, 0.5f) == nullptr ||
        link(cluster, nested, idle, 0.25f, 0, 5.0f) == nullptr) {
        return false;
    }
    toBlend->m_minExitTime = 0.25f;
    child->m_blendParams[0] = -1.0f;
    child->m_blendParams[1] = 0.0f;
    child->m_blendParams[2] = 1.0f;
    child->m_blendParams[3] = 4.0f;
    // Only elements 0 and 3 are set; 1 and 2 keep what construction gave them.
    tree->m_blendParams[0] = 1.0f;
    tree->m_blendParams[3] = 8.0f;
    tree->m_valueIndex = 0;
    (void)tree->m_blendables.pushBack(leaf);
    (void)blend->m_blendTree.m_blendables.pushBack(child);
    (void)blend->m_blendTree.m_blendables.pushBack(tree);
    // The inner machine is a member of the nested state, not a cluster object of its own, so it is
    // reached by reference and saved as part of that state.
    PAnimStateMachine& inner = nested->m_stateMachine;
    (void)inner.m_states.pushBack(nestedA);
    (void)inner.m_states.pushBack(nestedB);
    inner.m_defaultState = nestedA;
    if (link(cluster, nestedA, nestedB, 0.0f, 1, 0.5f) == nullptr) {
        return false;
    }
    (void)animator->m_stateMachines.pushBack(machine);
    return true;
}

}  // namespace StateMachineTest
