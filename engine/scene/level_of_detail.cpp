// Level-of-detail groups and levels: enabling, copies, level arrays, the
// creation in a cluster and the rules the renderer reads.
#include "engine/scene/level_of_detail.h"

#include <algorithm>
#include <cfloat>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PLOD {
namespace {

// count default levels whose first copied ones are copies of source's; 13
// without memory (nothing is left behind).
PResult makeLevelCopies(const PLODLevel* source, std::uint32_t copied, std::uint32_t count, PLODLevel*& out) {
    // Cleared first, so a failure and a count of 0 both leave the caller with null; for 0 that
    // counts as success.
    out = nullptr;
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // The size is computed in 64 bits, so a large count cannot wrap around before the allocator
    // sees it.
    auto* levels = static_cast<PLODLevel*>(PArrayBlock::allocate(std::uint64_t{count} * sizeof(PLODLevel), 8));
    if (levels == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // All levels are constructed before the first copy, so the failure path below can destroy the
    // whole range without tracking how far the copying got.
    for (std::uint32_t index = 0; index < count; ++index) {
        ::new (levels + index) PLODLevel();
    }
    // Needs copied to be at most count and source to hold that many levels; the remaining levels
    // keep their defaults.
    for (std::uint32_t index = 0; index < copied; ++index) {
        if (levels[index].copyFrom(source[index]) != ZE_RESULT_NO_ERROR) {
            for (std::uint32_t built = 0; built < count; ++built) {
                levels[built].~PLODLevel();
            }
            PArrayBlock::release(levels);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    out = levels;
    return ZE_RESULT_NO_ERROR;
}

// The group's "m_levels": resizing keeps the levels' own arrays and gives new
// levels their defaults, and an outside array replaces destroyed levels.
class PLODLevelArrayMember : public PClassDataMemberZizuzArray {
public:
    using PClassDataMemberZizuzArray::PClassDataMemberZizuzArray;

    PResult resize(void* basePointer, std::uint32_t count) override { return group(basePointer)->resizeLevels(count); }
    PResult setElements(void* basePointer, void* elements, std::int32_t count) override {
        return group(basePointer)->setLevels(static_cast<PLODLevel*>(elements), count);
    }

private:
    PLODGroup* group(void* basePointer) {
        // The member functions receive a base pointer, which the class descriptor turns into the
        // start of the group before the cast.
        return static_cast<PLODGroup*>(PLODGroup::getStaticClassDescriptor()->objectStart(basePointer));
    }
};

}  // namespace

PResult PLODLevel::copyFrom(const PLODLevel& source) {
    if (&source == this) {
        return ZE_RESULT_NO_ERROR;
    }
    PViewStateArray<PLODLevelViewState> states(PLODLevelViewState{});
    // The view states go into a local and the mesh-instance list is copied last, so nothing that
    // can fail remains once a member has been changed.
    if (states.copyFrom(source.m_viewStates) != ZE_RESULT_NO_ERROR ||
        PEngineArrayStorage::copySharray(&m_meshInstances, &source.m_meshInstances, false) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The old view states move into the local and go away with it.
    m_viewStates.swap(states);
    m_lodGroup = source.m_lodGroup;
    m_minimumThreshold = source.m_minimumThreshold;
    m_maximumThreshold = source.m_maximumThreshold;
    return ZE_RESULT_NO_ERROR;
}

void PLODLevel::resetViewStates() {
    // A blend factor of 1 makes getLODBlendSwitchValue answer 0, so a reset level does not count
    // as blending.
    m_viewStates.setSingle(PLODLevelViewState{1.0f, 0, PLODLevelViewState::kStateNew});
}

// The bounds start inverted, minimum above maximum, so the first point merged by component-wise
// minimum and maximum replaces both. The view-state default of 0 is a level index, the first
// level.
PLODGroup::PLODGroup()
    : m_minBounds(FLT_MAX, FLT_MAX, FLT_MAX),
      m_maxBounds(-FLT_MAX, -FLT_MAX, -FLT_MAX),
      m_viewStates(0u),
      m_lodMetricType(getDistanceToBoundBoxMetric()),
      m_lodBlendType(getTimeBlend()) {}

void PLODGroup::setIsEnabled(bool isEnabled) {
    // Returning early keeps a repeated enable from marking running view states as new again.
    if (isEnabled == m_isEnabled) {
        return;
    }
    for (PLODLevel& level : m_levels) {
        if (isEnabled) {
            for (std::uint32_t view = 0; view < level.m_viewStates.count(); ++view) {
                // Only the state is set; the blend factor keeps its value.
                level.m_viewStates[view].m_state = PLODLevelViewState::kStateNew;
            }
            continue;
        }
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            PRendering::PMeshInstance* instance = level.m_meshInstances[index];
            // Lists may hold null entries, and instances may lack bounds; both are passed over.
            if (instance != nullptr && instance->m_bounds != nullptr) {
                instance->m_bounds->m_meshInstance = nullptr;
            }
        }
    }
    m_isEnabled = isEnabled;
}

// The first non-null instance decides: its matrix is returned even when that is null, and later
// instances are not consulted.
PWorldMatrix* PLODGroup::getLocalToWorldMatrix() const {
    for (const PLODLevel& level : m_levels) {
        auto& instances = const_cast<PSharray<PRendering::PMeshInstance*>&>(level.m_meshInstances);
        for (std::uint32_t index = 0; index < instances.count(); ++index) {
            if (instances[index] != nullptr) {
                return instances[index]->m_localToWorldMatrix;
            }
        }
    }
    return nullptr;
}

PResult PLODGroup::resizeLevels(std::uint32_t count) {
    if (count == m_levels.m_count) {
        return ZE_RESULT_NO_ERROR;
    }
    // The count shares its word with the kNotOwned flag, so a larger number would run outside the
    // count's bits.
    if (count > Levels::kCountMask) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PLODLevel* levels = nullptr;
    // Going from 5 levels to 2 copies the first 2; going from 2 to 5 copies both and leaves 3 at
    // their defaults.
    if (makeLevelCopies(m_levels.m_els, std::min(count, m_levels.count()), count, levels) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The old array may go only now, since it was the source of the copies. The kept levels have
    // new addresses from here on.
    m_levels.reset();
    m_levels.adopt(levels, count);
    return ZE_RESULT_NO_ERROR;
}

PResult PLODGroup::setLevels(PLODLevel* levels, std::int32_t count) {
    if (count < 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // The flag marks the levels as borrowed, so whoever supplied them must keep them alive while
    // the group uses them.
    m_levels.adopt(levels, static_cast<std::uint32_t>(count) | Levels::kNotOwned);
    return ZE_RESULT_NO_ERROR;
}

PResult copyLevelArray(PLODGroup::Levels& destination, const PLODGroup::Levels& source) {
    if (&destination == &source) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t count = source.count();
    PLODLevel* levels = nullptr;
    if (makeLevelCopies(source.m_els, count, count, levels) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Released only after the copies succeeded. The new array is owned even when the source merely
    // borrows its levels.
    destination.reset();
    destination.adopt(levels, count);
    return ZE_RESULT_NO_ERROR;
}

PResult PLODGroup::copyFrom(const PLODGroup& source) {
    if (&source == this) {
        return ZE_RESULT_NO_ERROR;
    }
    PViewStateArray<std::uint32_t> states(0u);
    Levels levels;
    // Both copies that can fail go into locals before any member changes, so an early return
    // leaves this group as it was.
    if (states.copyFrom(source.m_viewStates) != ZE_RESULT_NO_ERROR ||
        copyLevelArray(levels, source.m_levels) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_minBounds = source.m_minBounds;
    m_maxBounds = source.m_maxBounds;
    m_viewStates.swap(states);
    m_blendRange = source.m_blendRange;
    m_shaderLODLevelDistance = source.m_shaderLODLevelDistance;
    m_shaderLODLevel = source.m_shaderLODLevel;
    m_lodMetricType = source.m_lodMetricType;
    m_lodBlendType = source.m_lodBlendType;
    m_levels.reset();
    m_levels.adopt(levels.m_els, levels.m_count);
    // The local gives up the array it just handed over; otherwise its destructor would release
    // levels that m_levels now owns.
    levels.m_els = nullptr;
    levels.m_count = 0;
    // Assigned directly and not through setIsEnabled, so copying neither marks view states new nor
    // cuts the links from bounds to instances.
    m_isEnabled = source.m_isEnabled;
    return ZE_RESULT_NO_ERROR;
}

void PLODGroup::resetViewStates() {
    m_viewStates.setSingle(0u);
}

// Null has two causes: the view has no state, or its state holds an index at or past the level
// count. A group without levels therefore gives null for every view.
PLODLevel* PLODGroup::getSelectedLevel(std::uint32_t view) const {
    if (view >= m_viewStates.count()) {
        return nullptr;
    }
    const std::uint32_t selected = m_viewStates[view];
    return selected < m_levels.count() ? &const_cast<Levels&>(m_levels)[selected] : nullptr;
}

PLODGroup* createLODGroup(PCluster& cluster, std::uint32_t levelCount) {
    PClassDescriptor* groupClass = PLODGroup::getStaticClassDescriptor();
    void* groupBase = cluster.create(1, groupClass, 0);
    if (groupBase == nullptr) {
        return nullptr;
    }
    auto* group = static_cast<PLODGroup*>(groupClass->objectStart(groupBase));
    if (levelCount != 0) {
        PClassDescriptor* levelClass = PLODLevel::getStaticClassDescriptor();
        void* levelsBase = cluster.create(levelCount, levelClass, 0);
        if (levelsBase == nullptr) {
            // The group was created first, so it has to be removed again when the levels cannot be
            // had.
            cluster.deleteObject(groupBase);
            return nullptr;
        }
        auto* levels = static_cast<PLODLevel*>(levelClass->objectStart(levelsBase));
        // The cluster's list keeps the levels; the group only refers to them. This must come
        // before the loop, which reaches the levels through m_levels.
        group->setLevels(levels, static_cast<std::int32_t>(levelCount));
        for (PLODLevel& level : group->m_levels) {
            // The visibility test goes from an instance to its level and on to the group, so each
            // level needs this back pointer.
            level.m_lodGroup = group;
            level.resetViewStates();
        }
    }
    group->resetViewStates();
    return group;
}

bool isSelectedForView(const PRendering::PMeshInstance& instance, std::uint32_t view) {
    const PLODLevel* level = instance.m_lodLevel;
    if (level == nullptr || level->m_lodGroup == nullptr || view == kViewWithoutLOD) {
        return true;
    }
    // A view without a selection state draws every level of the group.
    if (view >= level->m_lodGroup->m_viewStates.count()) {
        return true;
    }
    // Compares addresses: with a view state of 1 in a group of three levels, only instances of the
    // second level pass. An index past the levels gives null, which matches none, so no level is
    // drawn.
    return level->m_lodGroup->getSelectedLevel(view) == level;
}

std::uint32_t getLODBlendSwitchValue(const PRendering::PMeshInstance* instance, std::uint32_t view) {
    const PLODLevel* level = instance != nullptr ? instance->m_lodLevel : nullptr;
    if (level == nullptr || view == kViewWithoutLOD || view >= level->m_viewStates.count()) {
        return 0;
    }
    const float blend = level->m_viewStates[view].m_blendFactor;
    // The comparisons are exact: 0.25 gives 1, and so does any value outside the range from 0 to
    // 1.
    return blend == 0.0f || blend == 1.0f ? 0 : 1;
}

std::uint32_t getShaderLODLevelSwitchValue(const PRendering::PMeshInstance* instance,
                                           std::uint32_t supportedLevelCount) {
    const PLODLevel* level = instance != nullptr ? instance->m_lodLevel : nullptr;
    // The zero test also protects the subtraction below, which would wrap to the largest unsigned
    // value.
    if (level == nullptr || level->m_lodGroup == nullptr || supportedLevelCount == 0) {
        return 0;
    }
    // A shader level of 5 with 3 supported levels gives 2.
    return std::min(level->m_lodGroup->m_shaderLODLevel, supportedLevelCount - 1);
}

ZIZUZ_DEFINE_CLASS(PLODLevel, PClassDescriptorConcrete, PBase, "PLODLevel")
void PLODLevel::describeClass(PClassDescriptor* descriptor) {
    // The view states are not registered, so they stay out of the reflected members.
    ZIZUZ_DATA_MEMBER(PLODLevel, m_lodGroup, 0);
    ZIZUZ_DATA_MEMBER(PLODLevel, m_meshInstances, 0);
    ZIZUZ_DATA_MEMBER(PLODLevel, m_minimumThreshold, 0);
    ZIZUZ_DATA_MEMBER(PLODLevel, m_maximumThreshold, 0);
}

ZIZUZ_DEFINE_CLASS(PLODGroup, PClassDescriptorConcrete, PBase, "PLODGroup")
void PLODGroup::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PLODGroup, m_minBounds, 0);
    ZIZUZ_DATA_MEMBER(PLODGroup, m_maxBounds, 0);
    ZIZUZ_DATA_MEMBER(PLODGroup, m_blendRange, 0);
    ZIZUZ_DATA_MEMBER(PLODGroup, m_shaderLODLevelDistance, 0);
    ZIZUZ_DATA_MEMBER(PLODGroup, m_lodMetricType, 0);
    ZIZUZ_DATA_MEMBER(PLODGroup, m_lodBlendType, 0);
    // A member object of its own type routes reflected changes of the levels through resizeLevels
    // and setLevels. Being static, it is built on the first call and outlives it.
    static PLODLevelArrayMember s_levels(descriptor, PClassOf<Levels>::get("PArray<PLODLevel>"),
                                         PLODLevel::getStaticClassDescriptor(), "m_levels",
                                         ZIZUZ_OFFSET_OF(PLODGroup, m_levels), 0, alignof(PLODLevel), false, false);
    ZIZUZ_DATA_MEMBER(PLODGroup, m_isEnabled, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setIsEnabled", &PLODGroup::setIsEnabled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PLODGroup::getLocalToWorldMatrix);
}

}  // namespace PLOD
}  // namespace Zizuz
