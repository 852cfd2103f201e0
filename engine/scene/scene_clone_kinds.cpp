// How the placed objects the scene knows are cloned with a hierarchy: mesh
// instances with their bounds, level-of-detail groups with the mesh instances
// of their levels, cameras, locators, triggers, splines and emitters.
#include "engine/scene/scene_clone_kinds.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/node.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"

namespace Zizuz {
namespace PCloning {
namespace {

using PRendering::PMeshInstance;
using PRendering::PMeshInstanceBounds;

// Describes how the scene's own kinds of object are cloned, as one table of callbacks per kind
// that getSceneCloneKind looks up. Mesh instances take two paths, alone or as part of a
// level-of-detail group, and both end in cloneMeshInstance. The group's path also links each clone
// to its level, shares poses, places it and records the pair. Objects arrive as base pointers and
// are cast down without a check, so a callback relies on being called for its own kind. A clone
// function returns null when a step fails.
template <class T>
T* objectOf(PBase* basePointer) {
    return static_cast<T*>(basePointer);
}

PClassDescriptor* nodeClass() {
    return PScene::PNode::getStaticClassDescriptor();
}

// A mesh instance with bounds of its own that cull for the clone.
PMeshInstance* cloneMeshInstance(PMeshInstance* source, PClassDescriptor* sourceClass, PCluster* target) {
    auto* clone = objectOf<PMeshInstance>(cloneByCopy(source, sourceClass, target));
    if (clone == nullptr) {
        return nullptr;
    }
    // Whatever the copy took over for these two links, the clone starts with neither. New bounds
    // are made below if the source has some, and only cloneLODGroup sets the level.
    clone->m_bounds = nullptr;
    clone->m_lodLevel = nullptr;
    // The copy only borrows the source's pose: a clone animates on its own,
    // and outlives the source's cluster.
    if (clone->m_currentPose.assign(source->m_currentPose) != ZE_RESULT_NO_ERROR ||
        clone->m_poseMatrixValues.assign(source->m_poseMatrixValues) != ZE_RESULT_NO_ERROR ||
        clone->m_prevGlobalMatrixStack.assign(source->m_prevGlobalMatrixStack) != ZE_RESULT_NO_ERROR) {
        // The chain of tests stops at the first array that cannot be copied. No bounds exist yet
        // at this point, so the clone is all there is to delete.
        target->deleteObject(clone);
        return nullptr;
    }
    // A source without bounds gives a clone without bounds. The new bounds go into the same
    // cluster as the clone, which deleteMeshInstance relies on when it deletes both from one
    // cluster.
    if (source->m_bounds != nullptr) {
        PClassDescriptor* boundsClass = PMeshInstanceBounds::getStaticClassDescriptor();
        auto* bounds = objectOf<PMeshInstanceBounds>(cloneByCopy(source->m_bounds, boundsClass, target));
        if (bounds == nullptr) {
            target->deleteObject(clone);
            return nullptr;
        }
        // Instance and bounds point at each other, so both directions are set. Without this line
        // the new bounds would not name the clone as their instance.
        bounds->m_meshInstance = clone;
        clone->m_bounds = bounds;
    }
    return clone;
}

// The bounds go first because the only pointer to them used here is read from the instance.
void deleteMeshInstance(PBase* clone, PCluster* cluster) {
    auto* instance = objectOf<PMeshInstance>(clone);
    if (instance->m_bounds != nullptr) {
        cluster->deleteObject(instance->m_bounds);
    }
    cluster->deleteObject(clone);
}

PBase* cloneFreeMeshInstance(PBase* source, PClassDescriptor* sourceClass, PCluster*, PCluster* target,
                             PInstanceRecord&, PCloneHistoryBase&) {
    return cloneMeshInstance(objectOf<PMeshInstance>(source), sourceClass, target);
}

// A free mesh instance has a null level, while cloneLODGroup sets the level of the clones it
// makes, so the pointer alone tells the two apart.
bool isInLevel(PBase* object) {
    return objectOf<PMeshInstance>(object)->m_lodLevel != nullptr;
}

// The class of the list that holds an object, or the given class.
PClassDescriptor* listClassOf(PCluster* cluster, const void* object, PClassDescriptor* fallback) {
    // The fallback covers a null cluster as well as a cluster in which no list holds the object.
    PInstanceList* list = cluster != nullptr ? cluster->findInstanceList(object) : nullptr;
    return list != nullptr ? list->m_class : fallback;
}

// Works from the inside out: mesh instances with their bounds, then borrowed levels, then the
// group. The instances can only be reached through the levels, and the levels through the group.
void deleteLODGroup(PBase* clone, PCluster* cluster) {
    auto* group = objectOf<PLOD::PLODGroup>(clone);
    for (PLOD::PLODLevel& level : group->m_levels) {
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            if (PMeshInstance* instance = level.m_meshInstances[index]) {
                deleteMeshInstance(instance, cluster);
            }
        }
    }
    // Levels made with the group live in a list of their own, borrowed by it.
    const bool ownLevels = group->m_levels.isOwned();
    // Pointer and count are saved because adopt below empties the array they come from.
    PLOD::PLODLevel* levels = group->m_levels.begin();
    const std::uint32_t count = group->m_levels.count();
    if (!ownLevels) {
        // The group lets go of the borrowed levels before they are deleted, so its own deletion
        // does not find pointers to dead objects. Levels that the group owns skip this branch and
        // are left to its array.
        group->m_levels.adopt(nullptr, 0);
        for (std::uint32_t index = 0; index < count; ++index) {
            cluster->deleteObject(&levels[index]);
        }
    }
    cluster->deleteObject(clone);
}

// A group made with its levels, whose mesh instances are cloned and placed at
// the clones of their own nodes.
PBase* cloneLODGroup(PBase* source, PClassDescriptor*, PCluster* sourceCluster, PCluster* target,
                     PInstanceRecord& record, PCloneHistoryBase& history) {
    auto* from = objectOf<PLOD::PLODGroup>(source);
    // The new group gets as many levels as the source, so one index serves both arrays below: a
    // source with 3 levels is walked with 0, 1 and 2 on each side.
    PLOD::PLODGroup* group = PLOD::createLODGroup(*target, from->m_levels.count());
    if (group == nullptr) {
        return nullptr;
    }
    // The group is created afresh, not copied, so its settings are carried over one by one. A
    // field added to the group needs a line here to reach the clones.
    group->m_minBounds = from->m_minBounds;
    group->m_maxBounds = from->m_maxBounds;
    group->m_blendRange = from->m_blendRange;
    group->m_shaderLODLevelDistance = from->m_shaderLODLevelDistance;
    group->m_shaderLODLevel = from->m_shaderLODLevel;
    group->m_lodMetricType = from->m_lodMetricType;
    group->m_lodBlendType = from->m_lodBlendType;
    group->m_isEnabled = from->m_isEnabled;
    PClassDescriptor* meshClass = PMeshInstance::getStaticClassDescriptor();
    // The group's instances move as one: later clones use the first one's pose where their skeletons agree.
    PMeshInstance* firstClone = nullptr;
    for (std::uint32_t levelIndex = 0; levelIndex < from->m_levels.count(); ++levelIndex) {
        PLOD::PLODLevel& sourceLevel = from->m_levels[levelIndex];
        PLOD::PLODLevel& level = group->m_levels[levelIndex];
        level.m_minimumThreshold = sourceLevel.m_minimumThreshold;
        level.m_maximumThreshold = sourceLevel.m_maximumThreshold;
        // The copied array first holds the source's instances. The loop below puts each clone in
        // the slot of its source, so empty slots keep their place.
        if (PEngineArrayStorage::copySharray(&level.m_meshInstances, &sourceLevel.m_meshInstances, false) !=
            ZE_RESULT_NO_ERROR) {
            deleteLODGroup(group, target);
            return nullptr;
        }
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            PMeshInstance* instance = level.m_meshInstances[index];
            level.m_meshInstances[index] = nullptr;
            if (instance == nullptr) {
                continue;
            }
            PClassDescriptor* instanceClass = listClassOf(sourceCluster, instance, meshClass);
            PMeshInstance* clone = cloneMeshInstance(instance, instanceClass, target);
            if (clone == nullptr) {
                deleteLODGroup(group, target);
                return nullptr;
            }
            // This points into the group's own level array, so the levels must not move while the
            // clone is in use. It also makes isInLevel true for the clone.
            clone->m_lodLevel = &level;
            // The first clone is remembered across levels, not per level. If level 0 yields A and
            // B and level 1 yields C, both B and C are offered A's pose.
            if (firstClone == nullptr) {
                firstClone = clone;
            } else {
                // Refused when the skeletons differ: the clone keeps its own pose.
                (void)clone->sharePose(firstClone);
            }
            // When the record knows no clone of the source's matrix, the pointer stays as the copy
            // left it.
            if (PWorldMatrix* placement = record.findCloneWorldMatrix(instance->m_localToWorldMatrix)) {
                clone->m_localToWorldMatrix = placement;
            }
            level.m_meshInstances[index] = clone;
            // Only the group is returned to the caller, so its mesh instances have to be entered
            // in the history and the record here.
            history.recordClone(instance, clone, instanceClass);
            if (record.addTypedPair(instance, clone, instanceClass, instanceClass) != ZE_RESULT_NO_ERROR) {
                deleteLODGroup(group, target);
                return nullptr;
            }
        }
    }
    return group;
}

// The group is placed through its mesh instances, done as they were cloned.
void placeNothing(PBase*, PClassDescriptor*, PWorldMatrix*) {}

// Empty slots are skipped. The first failure ends the walk with its result, and instances added
// from earlier slots are not taken back here.
PResult addLevelMeshInstances(PInstancesComponent& component, PCluster* cluster, PBase* object, PClassDescriptor*) {
    PClassDescriptor* meshClass = PMeshInstance::getStaticClassDescriptor();
    for (PLOD::PLODLevel& level : objectOf<PLOD::PLODGroup>(object)->m_levels) {
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            PMeshInstance* instance = level.m_meshInstances[index];
            if (instance == nullptr) {
                continue;
            }
            PResult result = PInstancesComponent::addDependentInstances(component, cluster, instance,
                                                                        listClassOf(cluster, instance, meshClass));
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The arc-length table is not reflected; the clone takes the source's.
PBase* cloneSpline(PBase* source, PClassDescriptor* sourceClass, PCluster*, PCluster* target, PInstanceRecord&,
                   PCloneHistoryBase&) {
    auto* clone = objectOf<PGameplay::PSpline>(cloneByCopy(source, sourceClass, target));
    if (clone == nullptr) {
        return nullptr;
    }
    auto* from = objectOf<PGameplay::PSpline>(source);
    if (clone->m_samples.assign(from->m_samples) != ZE_RESULT_NO_ERROR) {
        target->deleteObject(clone);
        return nullptr;
    }
    // The length goes with the sample table, so it is carried over by hand once the table has been
    // copied.
    clone->m_length = from->m_length;
    return clone;
}

// The entries go by position: class, clone, place, delete, dependent instances and the test for
// being in a level. A kind with nulls after the first entry supplies nothing but its class.
const PCloneKindDescription kNodeKind{&nodeClass, nullptr, nullptr, nullptr, nullptr, nullptr};
const PCloneKindDescription kLODGroupKind{&PLOD::PLODGroup::getStaticClassDescriptor,
                                          &cloneLODGroup,
                                          &placeNothing,
                                          &deleteLODGroup,
                                          &addLevelMeshInstances,
                                          nullptr};
// Deletion needs a function of its own because a clone may come with a separate bounds object.
const PCloneKindDescription kMeshInstanceKind{
    &PMeshInstance::getStaticClassDescriptor, &cloneFreeMeshInstance, nullptr, &deleteMeshInstance, nullptr,
    &isInLevel};
const PCloneKindDescription kOrthographicCameraKind{&PCameraOrthographic::getStaticClassDescriptor, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr};
const PCloneKindDescription kPerspectiveCameraKind{&PCameraPerspective::getStaticClassDescriptor, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr};
const PCloneKindDescription kLocatorKind{&PGameplay::PLocator::getStaticClassDescriptor, nullptr, nullptr, nullptr,
                                         nullptr, nullptr};
const PCloneKindDescription kTriggerKind{&PGameplay::PTrigger::getStaticClassDescriptor, nullptr, nullptr, nullptr,
                                         nullptr, nullptr};
// No delete function is given: cloneSpline makes a single object, with no companion to remove.
const PCloneKindDescription kSplineKind{&PGameplay::PSpline::getStaticClassDescriptor, &cloneSpline, nullptr, nullptr,
                                        nullptr, nullptr};

}  // namespace

// The results point at constants that last as long as the program, so callers must not free them.
// A new kind needs both a description above and a case here, or it gives null.
const PCloneKindDescription* getSceneCloneKind(PCloneKind kind) {
    switch (kind) {
        case PCloneKind::Node: return &kNodeKind;
        case PCloneKind::LODGroup: return &kLODGroupKind;
        case PCloneKind::MeshInstance: return &kMeshInstanceKind;
        case PCloneKind::CameraOrthographic: return &kOrthographicCameraKind;
        case PCloneKind::CameraPerspective: return &kPerspectiveCameraKind;
        case PCloneKind::Locator: return &kLocatorKind;
        case PCloneKind::Trigger: return &kTriggerKind;
        case PCloneKind::Spline: return &kSplineKind;
        default: return nullptr;
    }
}

}  // namespace PCloning
}  // namespace Zizuz
