// The animation cluster of the cluster tests and the fuzz seeds.
#include "tests/engine/animation/animation_cluster_fixture.h"

#include <cmath>
#include <initializer_list>

#include "engine/animation/animatable_component.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/utility_animation.h"
#include "engine/core/object_model.h"
#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"

namespace ZizuzTest {

using namespace Zizuz::PAnimation;
using Zizuz::PScene::PNode;

namespace {

// Builds a small but complete animation scene inside a cluster: each object is made through its
// class descriptor, given key data and names, then linked to the others. The builder goes from raw
// objects to channels, to clips, to a compiled set, and last to an entity with its components and
// a separate network. The small helpers report failure by null or false, and the builder answers
// by returning early with a fixture that is not marked complete. The animation classes must be
// started once before a cluster is filled, as creation goes through their descriptors.
template <class T>
T* make(Zizuz::PCluster& cluster) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* basePointer = cluster.create(1, descriptor, 0);
    return basePointer != nullptr ? static_cast<T*>(static_cast<Zizuz::PBase*>(basePointer)) : nullptr;
}

// Sizes the array first, then copies the values in by index; a failed resize returns false before
// an element is written.
bool fill(Zizuz::PArray<float>& array, std::initializer_list<float> values) {
    if (array.resize(static_cast<std::uint32_t>(values.size())) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    std::uint32_t i = 0;
    for (float value : values) {
        array[i++] = value;
    }
    return true;
}

// Marks the target as a scene node of the node class and names it. The name has to match a node
// below the root, such as "Hips", for the channel to move something.
bool aim(PAnimationChannelTarget& target, const char* name) {
    target.m_type = kTargetSceneNode;
    target.m_instanceObjectType = PNode::getStaticClassDescriptor();
    return target.setTargetName(name) == Zizuz::ZE_RESULT_NO_ERROR;
}

}  // namespace

void startAnimationForClusters() {
    // The entity and component classes first: the animatable component
    // derives from the component, whose default must exist before its own.
    static const bool started = [] {
        // The initializer of a function-local static runs once per process, so later calls skip
        // both steps and the classes are not initialized twice.
        Zizuz::PClassDescriptor* scene[] = {Zizuz::PEntity::getStaticClassDescriptor(),
                                            Zizuz::PComponent::getStaticClassDescriptor(),
                                            Zizuz::PInstancesComponent::getStaticClassDescriptor()};
        Zizuz::initializeClasses(scene);
        return getUtilityAnimation().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

// Makes the objects, fills them, then links them, with a check after each step that can fail. The
// fixture only borrows its pointers: the objects were created in the cluster and are reached
// through it.
AnimationClusterFixture buildAnimationCluster(Zizuz::PCluster& cluster) {
    AnimationClusterFixture fixture;
    auto* times = make<PAnimationChannelTimes>(cluster);
    auto* move = make<PAnimationChannel>(cluster);
    auto* turn = make<PAnimationChannel>(cluster);
    auto* walk = make<PAnimationClip>(cluster);
    auto* pose = make<PAnimationClip>(cluster);
    auto* set = make<PAnimationSet>(cluster);
    auto* info = make<PAnimationEventInfo>(cluster);
    auto* root = make<PNode>(cluster);
    auto* hips = make<PNode>(cluster);
    auto* head = make<PNode>(cluster);
    auto* entity = make<Zizuz::PEntity>(cluster);
    auto* instances = make<Zizuz::PInstancesComponent>(cluster);
    auto* component = make<PAnimatableComponent>(cluster);
    auto* network = make<PAnimationNetworkInstance>(cluster);
    auto* top = make<PAnimationTargetBlenderController>(cluster);
    auto* sampler = make<PAnimationController>(cluster);
    auto* clock = make<PTimeIntervalController>(cluster);
    // One loop checks all the objects before the first is dereferenced. The casts give the list a
    // single element type, since the pointers are of unrelated classes.
    for (void* made : {static_cast<void*>(times), static_cast<void*>(move), static_cast<void*>(turn),
                       static_cast<void*>(walk), static_cast<void*>(pose), static_cast<void*>(set),
                       static_cast<void*>(info), static_cast<void*>(root), static_cast<void*>(hips),
                       static_cast<void*>(head), static_cast<void*>(entity), static_cast<void*>(instances),
                       static_cast<void*>(component), static_cast<void*>(network), static_cast<void*>(top),
                       static_cast<void*>(sampler), static_cast<void*>(clock)}) {
        if (made == nullptr) {
            return fixture;
        }
    }
    root->setName("Root");
    hips->setName("Hips");
    head->setName("Head");
    root->addChild(*hips);
    root->addChild(*head);
    // The key count must agree with the three times filled in below and with the value arrays: 3
    // keys of 3 floats make 9 for the translation, 3 keys of 4 floats make 12 for the rotation.
    times->m_keyCount = 3;
    // A quaternion holds the sine and cosine of half the angle, so 0.5 here means a turn of 1
    // radian about y at the middle key; the outer keys are the identity.
    const float half = std::sin(0.5f);
    if (!fill(times->m_timeKeys, {0.0f, 0.5f, 1.0f}) || !aim(*move, "Hips") || !aim(*turn, "Hips") ||
        !fill(move->m_valueKeys, {0, 0, 0, 1, 2, 0, 2, 0, 0}) ||
        !fill(turn->m_valueKeys, {0, 0, 0, 1, 0, half, 0, std::cos(0.5f), 0, 0, 0, 1})) {
        return fixture;
    }
    move->m_keyType = getKeyDataType(kKeyTranslation);
    // Both channels point at the same time array, so a change to it moves the keys of both.
    move->m_times = times;
    move->m_keyCount = 3;
    turn->m_keyType = getKeyDataType(kKeyRotation);
    turn->m_interp = kInterpRotation;
    turn->m_times = times;
    turn->m_keyCount = 3;
    // One constant channel, a scale of 2 on each axis, serves both clips.
    PAnimationConstantChannel still;
    still.m_keyType = getKeyDataType(kKeyScale);
    still.m_value[0] = still.m_value[1] = still.m_value[2] = 2.0f;
    // The chain stops at the first call that fails, and the events are resized here so that the
    // two elements written below exist.
    if (!aim(still, "Head") || walk->setName("walk") != Zizuz::ZE_RESULT_NO_ERROR ||
        pose->setName("pose") != Zizuz::ZE_RESULT_NO_ERROR ||
        walk->m_channels.pushBack(move) != Zizuz::ZE_RESULT_NO_ERROR ||
        walk->m_channels.pushBack(turn) != Zizuz::ZE_RESULT_NO_ERROR ||
        walk->m_constantChannels.pushBack(still) != Zizuz::ZE_RESULT_NO_ERROR ||
        pose->m_constantChannels.pushBack(still) != Zizuz::ZE_RESULT_NO_ERROR ||
        Zizuz::PString::assign(info->m_name.m_buffer, "Footstep_L") != Zizuz::ZE_RESULT_NO_ERROR ||
        walk->m_events.m_events.resize(2) != Zizuz::ZE_RESULT_NO_ERROR) {
        return fixture;
    }
    // Each element is set to a fresh event before its fields are filled; the second keeps the
    // default id and info, which gives the data one event with an info and one that was given
    // none.
    walk->m_events.m_events[0] = PAnimationEvent();
    walk->m_events.m_events[0].m_time = 0.25f;
    walk->m_events.m_events[0].m_id = 7;
    walk->m_events.m_events[0].m_info = info;
    walk->m_events.m_events[1] = PAnimationEvent();
    walk->m_events.m_events[1].m_time = 0.75f;
    // With no keyed channels, this clip takes its length from the constant range alone: 0 to 2, so
    // 2 seconds.
    pose->m_constantChannelStartTime = 0.0f;
    pose->m_constantChannelEndTime = 2.0f;
    // The order matters: both clips are in the set before it is compiled, and the set is compiled
    // before the component receives it. The clip count of 1 makes the slot that is written next.
    if (set->appendAnimation(walk) != Zizuz::ZE_RESULT_NO_ERROR ||
        set->appendAnimation(pose) != Zizuz::ZE_RESULT_NO_ERROR || set->compile(cluster) != Zizuz::ZE_RESULT_NO_ERROR ||
        instances->addInstance(Zizuz::PTypedObject(root, PNode::getStaticClassDescriptor())) !=
            Zizuz::ZE_RESULT_NO_ERROR ||
        entity->addComponent(*instances) != Zizuz::ZE_RESULT_NO_ERROR ||
        entity->addComponent(*component) != Zizuz::ZE_RESULT_NO_ERROR ||
        component->setAnimationSet(set) != Zizuz::ZE_RESULT_NO_ERROR ||
        component->setMaximumClipCount(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        return fixture;
    }
    // The slot keeps its clip as saved data; the load plays it.
    component->m_animationClips[0].m_animationClip = walk;
    // This network stands apart from the component: the network points at the blender, the blender
    // at the sampler, and the sampler at its clip and clock. The clock's range of 2 equals the
    // length of the clip it samples.
    sampler->m_animationSet = set;
    sampler->m_animationClip = pose;
    sampler->m_timeController = clock;
    clock->m_localRange = 2.0f;
    top->m_animationSet = set;
    top->m_animDataSource = sampler;
    network->m_targetBlender = top;
    // Set only once every step has succeeded, so callers must check it before they use the
    // pointers, which stay null after an early return.
    fixture.m_complete = true;
    fixture.m_set = set;
    fixture.m_walk = walk;
    fixture.m_component = component;
    fixture.m_network = network;
    fixture.m_root = root;
    return fixture;
}

}  // namespace ZizuzTest
