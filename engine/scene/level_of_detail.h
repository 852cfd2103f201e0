// Level-of-detail groups: one object in several levels, each level with the
// mesh instances that draw it and its threshold range; the per-view choice of
// level that the renderer's visibility pass and shader switches read.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/script_value_copy.h"
#include "engine/core/sharray.h"
#include "engine/core/vector_math.h"
#include "engine/scene/level_of_detail_semantic.h"
#include "engine/scene/level_of_detail_view_state.h"

namespace Zizuz {

class PCluster;
class PWorldMatrix;

namespace PRendering {
class PMeshInstance;
}

namespace PLOD {

class PLODGroup;

// The state of a level for one view.
struct PLODLevelViewState {
    // A level that has not been through a selection pass yet.
    static constexpr std::uint32_t kStateNew = 4;

    float m_blendFactor;
    std::uint32_t m_word;
    std::uint32_t m_state;
};
static_assert(sizeof(PLODLevelViewState) == 12, "12-byte records");

class PLODLevel : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PLODLevel() : m_viewStates(PLODLevelViewState{1.0f, 0, PLODLevelViewState::kStateNew}) {}
    PLODLevel(const PLODLevel&) = delete;
    PLODLevel& operator=(const PLODLevel&) = delete;

    // Group pointer, mesh-instance list, thresholds and view states, all
    // owned copies; 13 without memory, nothing changed then.
    PResult copyFrom(const PLODLevel& source);
    // One view state in place, as a new level has.
    void resetViewStates();

    PLODGroup* m_lodGroup = nullptr;
    PSharray<PRendering::PMeshInstance*> m_meshInstances;
    float m_minimumThreshold = 0.0f;
    float m_maximumThreshold = 10000.0f;
    PViewStateArray<PLODLevelViewState> m_viewStates;
};

class PLODGroup : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    using Levels = PArray<PLODLevel, 8>;

    PLODGroup();
    PLODGroup(const PLODGroup&) = delete;
    PLODGroup& operator=(const PLODGroup&) = delete;

    // Enabling marks every level's view states new; disabling cuts the link
    // from each level's mesh instances' bounds to their instances, so that
    // no level is drawn. Enabling again does not restore the links.
    void setIsEnabled(bool isEnabled);
    bool getIsEnabled() const { return m_isEnabled; }
    // The world matrix of the first mesh instance of the levels in order;
    // null without levels or instances.
    PWorldMatrix* getLocalToWorldMatrix() const;

    // The levels become count levels: kept ones copied, new ones with the
    // defaults; the old owned levels are destroyed. 13 without memory (the
    // levels unchanged); the same count changes nothing.
    PResult resizeLevels(std::uint32_t count);
    // Borrows count levels; the old owned ones are destroyed. 5 for a
    // negative count.
    PResult setLevels(PLODLevel* levels, std::int32_t count);
    // A deep copy of the other group: fields, owned view states and owned
    // copies of its levels (which keep their group pointer). 13 without
    // memory, nothing changed then.
    PResult copyFrom(const PLODGroup& source);
    // One view state in place, selecting the first level.
    void resetViewStates();
    PLODLevel* getSelectedLevel(std::uint32_t view) const;

    Math::Vector3 m_minBounds;
    Math::Vector3 m_maxBounds;
    PViewStateArray<std::uint32_t> m_viewStates;
    float m_blendRange = 1.0f;
    float m_shaderLODLevelDistance = 1000.0f;
    std::uint32_t m_shaderLODLevel = 0;
    PLODMetricType* m_lodMetricType;
    PLODBlendType* m_lodBlendType;
    Levels m_levels;
    bool m_isEnabled = true;
};

// Deep copies of the source's levels in a fresh owned array; 13 without
// memory, the destination unchanged then.
PResult copyLevelArray(PLODGroup::Levels& destination, const PLODGroup::Levels& source);

// A group with levelCount levels in instance lists of the cluster; the
// levels are borrowed from their own list. Null when either list cannot be
// had, nothing being left behind.
PLODGroup* createLODGroup(PCluster& cluster, std::uint32_t levelCount);

// What the renderer reads. A view index of kViewWithoutLOD stands for a view
// or render context that does no level-of-detail testing.
constexpr std::uint32_t kViewWithoutLOD = 0xFFFFFFFF;
// An instance outside every level is always drawn; one in a level only when
// that level is its group's selected level for the view.
bool isSelectedForView(const PRendering::PMeshInstance& instance, std::uint32_t view);
// "LOD_BLEND": 1 while the instance's level is between two blend states
// (its blend factor strictly between 0 and 1), else 0.
std::uint32_t getLODBlendSwitchValue(const PRendering::PMeshInstance* instance, std::uint32_t view);
// "SHADER_LOD_LEVEL": the group's shader level clamped below the count of
// levels the shader supports; 0 without a level or a supported level.
std::uint32_t getShaderLODLevelSwitchValue(const PRendering::PMeshInstance* instance,
                                           std::uint32_t supportedLevelCount);

}  // namespace PLOD

// Levels own their arrays, so a level array a script hands over is copied deeply.
template <>
inline bool PInternal::assignScriptValue<PLOD::PLODGroup::Levels>(PLOD::PLODGroup::Levels& destination,
                                                                  const PLOD::PLODGroup::Levels& source) {
    return PLOD::copyLevelArray(destination, source) == ZE_RESULT_NO_ERROR;
}

}  // namespace Zizuz
