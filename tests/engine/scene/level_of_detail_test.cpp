/*
 * Exercises level-of-detail groups, their levels and the mesh instances drawn for them. Most tests
 * create a group in the fixture's cluster, then wire instances by hand in two directions: Drawn
 * points an instance at its level, while setInstances puts instances in a level's list. Selection
 * and shader switches start from the instance and go up to its level and group; disabling a group
 * and finding its matrix go down through the level lists. The other tests cover defaults, running
 * out of memory, resizing through reflection, deep copies and script access.
 */
#include "engine/scene/level_of_detail.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <initializer_list>
#include <vector>

#include "engine/core/class_data_member_array.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PLOD;
using Zizuz::PWorldMatrix;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;

class LevelOfDetail : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneGeometryTestsStarted();
        ScriptTest::SetUp();
    }

    // Gives the level the instances as its mesh-instance list (copied).
    static void setInstances(PLODLevel& level, std::initializer_list<PMeshInstance*> instances) {
        std::vector<PMeshInstance*> list(instances);
        Zizuz::PSharray<PMeshInstance*> borrowed;
        // The borrowed array only points into the vector, which dies with this call, so the level
        // needs the copy made next.
        Zizuz::PEngineArrayStorage::adoptSharray(&borrowed, list.data(), static_cast<std::int32_t>(list.size()), false);
        ASSERT_EQ(Zizuz::PEngineArrayStorage::copySharray(&level.m_meshInstances, &borrowed, false),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // The elements belong to the vector, so the borrowed array is emptied before it goes out
        // of scope.
        borrowed.m_count = 0;
    }

    // An instance with bounds that cull for it, in the level.
    struct Drawn {
        PMeshInstance m_instance;
        PMeshInstanceBounds m_bounds;
        // Links the two members to each other by address, so a Drawn must stay where it was built.
        // It does not enter the level's own list; setInstances does that.
        Drawn(PLODLevel* level) {
            m_instance.m_bounds = &m_bounds;
            m_instance.m_lodLevel = level;
            m_bounds.m_meshInstance = &m_instance;
        }
    };

    // Destroyed after the locals of a test, so by then its levels may still list mesh instances
    // that are gone.
    Zizuz::PCluster m_cluster;
};

TEST_F(LevelOfDetail, NewGroupsAndLevelsHoldTheirDefaults) {
    PLODGroup* group = createLODGroup(m_cluster, 0);
    ASSERT_NE(group, nullptr);
    for (int axis = 0; axis < 3; ++axis) {
        // An inside-out box: the first point merged in sets both ends. For 5, min(FLT_MAX, 5) and
        // max(-FLT_MAX, 5) both give 5.
        EXPECT_EQ(group->m_minBounds[axis], FLT_MAX);
        EXPECT_EQ(group->m_maxBounds[axis], -FLT_MAX);
    }
    EXPECT_EQ(group->m_blendRange, 1.0f);
    EXPECT_EQ(group->m_shaderLODLevelDistance, 1000.0f);
    EXPECT_EQ(group->m_shaderLODLevel, 0u);
    EXPECT_STREQ(group->m_lodMetricType->m_name, "DistanceToBoundBox");
    EXPECT_STREQ(group->m_lodBlendType->m_name, "Time");
    EXPECT_EQ(group->m_levels.count(), 0u);
    EXPECT_TRUE(group->m_isEnabled);
    // One view state exists even in a group without levels, and it selects level 0.
    ASSERT_EQ(group->m_viewStates.count(), 1u);
    EXPECT_EQ(group->m_viewStates[0], 0u);

    // Created directly rather than through createLODGroup, so no group is linked.
    auto* level = static_cast<PLODLevel*>(m_cluster.create(1, PLODLevel::getStaticClassDescriptor(), 0));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_lodGroup, nullptr);
    EXPECT_EQ(level->m_meshInstances.count(), 0u);
    EXPECT_EQ(level->m_minimumThreshold, 0.0f);
    EXPECT_EQ(level->m_maximumThreshold, 10000.0f);
    ASSERT_EQ(level->m_viewStates.count(), 1u);
    EXPECT_EQ(level->m_viewStates[0].m_blendFactor, 1.0f);
    EXPECT_EQ(level->m_viewStates[0].m_word, 0u);
    EXPECT_EQ(level->m_viewStates[0].m_state, 4u);
}

TEST_F(LevelOfDetail, CreatedGroupsBorrowLevelsThatPointBack) {
    PLODGroup* group = createLODGroup(m_cluster, 3);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_levels.count(), 3u);
    // The array does not own its levels: they live in an instance list of the cluster.
    EXPECT_FALSE(group->m_levels.isOwned());
    for (PLODLevel& level : group->m_levels) {
        EXPECT_EQ(level.m_lodGroup, group);
        EXPECT_EQ(level.m_viewStates[0].m_state, 4u);
    }
    // Levels 0 and 2 are found in the same instance list, so the levels were created together,
    // apart from the group's own list.
    EXPECT_EQ(m_cluster.findInstanceList(&group->m_levels[0]), m_cluster.findInstanceList(&group->m_levels[2]));
    EXPECT_NE(m_cluster.findInstanceList(&group->m_levels[0]), m_cluster.findInstanceList(group));
}

TEST_F(LevelOfDetail, AGroupWhoseLevelsCannotBeHadLeavesNothingBehind) {
    // Spare list headers and both class defaults exist already, so only the
    // instances need memory: the group gets the one hole, its levels nothing.
    ASSERT_NE(m_cluster.create(1, PLODLevel::getStaticClassDescriptor(), 0), nullptr);
    ASSERT_EQ(m_cluster.deleteObject(createLODGroup(m_cluster, 0)), Zizuz::ZE_RESULT_NO_ERROR);
    // Counted before the failure, to be compared with the count after it.
    std::uint32_t lists = 0;
    for (auto* list = m_cluster.m_instanceLists.first(); list != nullptr; list = m_cluster.m_instanceLists.next(list)) {
        ++lists;
    }
    {
        // The hole fits one group with 64 bytes to spare, so the 40 levels fail after the group
        // itself has been created. The scope ends before the lists are counted again.
        HeapExhaustion exhausted(sizeof(PLODGroup) + 64);
        EXPECT_EQ(createLODGroup(m_cluster, 40), nullptr);
    }
    std::uint32_t after = 0;
    for (auto* list = m_cluster.m_instanceLists.first(); list != nullptr; list = m_cluster.m_instanceLists.next(list)) {
        ++after;
    }
    // An equal count shows that the group's list was given back when its levels failed.
    EXPECT_EQ(after, lists);
}

TEST_F(LevelOfDetail, ADisabledGroupHidesItsMeshes) {
    PLODGroup* group = createLODGroup(m_cluster, 2);
    ASSERT_NE(group, nullptr);
    PLODLevel& near = group->m_levels[0];
    PLODLevel& far = group->m_levels[1];
    Drawn a(&near), b(&far);
    PMeshInstance withoutBounds;
    // The null entry and the instance without bounds must both be skipped when the group walks
    // this list.
    setInstances(near, {&a.m_instance, nullptr, &withoutBounds});
    setInstances(far, {&b.m_instance});
    // Differs from the initial 4, so the checks below can tell whether the group rewrote the
    // state.
    near.m_viewStates[0].m_state = 1;

    group->setIsEnabled(true);
    EXPECT_EQ(near.m_viewStates[0].m_state, 1u) << "enabling an enabled group changes nothing";
    EXPECT_EQ(a.m_bounds.m_meshInstance, &a.m_instance);

    group->setIsEnabled(false);
    EXPECT_FALSE(group->m_isEnabled);
    EXPECT_EQ(a.m_bounds.m_meshInstance, nullptr);
    EXPECT_EQ(b.m_bounds.m_meshInstance, nullptr) << "every level is hidden";
    // Disabling cuts the links from bounds to instances but leaves the level states alone.
    EXPECT_EQ(near.m_viewStates[0].m_state, 1u);

    group->setIsEnabled(true);
    EXPECT_TRUE(group->m_isEnabled);
    // Going from disabled to enabled puts every level back to the initial state 4, overwriting the
    // 1 set above.
    EXPECT_EQ(near.m_viewStates[0].m_state, 4u);
    EXPECT_EQ(far.m_viewStates[0].m_state, 4u);
    EXPECT_EQ(a.m_bounds.m_meshInstance, nullptr) << "the links stay cut";
}

TEST_F(LevelOfDetail, OnlyTheSelectedLevelIsDrawnForAView) {
    PLODGroup* group = createLODGroup(m_cluster, 2);
    ASSERT_NE(group, nullptr);
    Drawn near(&group->m_levels[0]), far(&group->m_levels[1]);
    PMeshInstance plain;
    EXPECT_TRUE(isSelectedForView(near.m_instance, 0)) << "the first level is selected at first";
    EXPECT_FALSE(isSelectedForView(far.m_instance, 0));
    // An instance that belongs to no level is not subject to selection.
    EXPECT_TRUE(isSelectedForView(plain, 0));
    // With this special view, levels are not filtered, so even the unselected one counts.
    EXPECT_TRUE(isSelectedForView(far.m_instance, kViewWithoutLOD));
    // The group's view state holds the index of the selected level, so 1 switches from near to
    // far.
    group->m_viewStates[0] = 1;
    EXPECT_FALSE(isSelectedForView(near.m_instance, 0));
    EXPECT_TRUE(isSelectedForView(far.m_instance, 0));
}

TEST_F(LevelOfDetail, ShaderSwitchesFollowTheBlendAndTheShaderLevel) {
    PLODGroup* group = createLODGroup(m_cluster, 1);
    ASSERT_NE(group, nullptr);
    Drawn drawn(&group->m_levels[0]);
    // The switch is 1 only strictly between 0 and 1. The ends are compared without tolerance: 1e-6
    // and 0.999999 still count as blending.
    const struct {
        float m_blend;
        std::uint32_t m_switch;
    } blends[] = {{0.0f, 0}, {1.0f, 0}, {0.5f, 1}, {1e-6f, 1}, {0.999999f, 1}};
    for (const auto& blend : blends) {
        group->m_levels[0].m_viewStates[0].m_blendFactor = blend.m_blend;
        EXPECT_EQ(getLODBlendSwitchValue(&drawn.m_instance, 0), blend.m_switch) << blend.m_blend;
    }
    EXPECT_EQ(getLODBlendSwitchValue(&drawn.m_instance, kViewWithoutLOD), 0u);
    PMeshInstance plain;
    EXPECT_EQ(getLODBlendSwitchValue(&plain, 0), 0u);
    EXPECT_EQ(getLODBlendSwitchValue(nullptr, 0), 0u);

    // The second argument is a number of shader levels, and the result is capped at the last one:
    // min(5, 3 - 1) is 2 and min(5, 8 - 1) is 5. A count of 0 gives 0 instead of wrapping below
    // zero.
    group->m_shaderLODLevel = 5;
    EXPECT_EQ(getShaderLODLevelSwitchValue(&drawn.m_instance, 3), 2u);
    EXPECT_EQ(getShaderLODLevelSwitchValue(&drawn.m_instance, 8), 5u);
    EXPECT_EQ(getShaderLODLevelSwitchValue(&drawn.m_instance, 0), 0u);
    EXPECT_EQ(getShaderLODLevelSwitchValue(&plain, 3), 0u);
}

TEST_F(LevelOfDetail, TheWorldMatrixIsThatOfTheFirstInstanceFound) {
    PLODGroup* group = createLODGroup(m_cluster, 3);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getLocalToWorldMatrix(), nullptr);
    PWorldMatrix first, second;
    PMeshInstance a, b;
    a.m_localToWorldMatrix = &first;
    b.m_localToWorldMatrix = &second;
    // Level 0 is empty and level 1 holds only nulls, so the search goes on to level 2, skips its
    // null and takes a, not b.
    setInstances(group->m_levels[1], {nullptr, nullptr});
    setInstances(group->m_levels[2], {nullptr, &a, &b});
    EXPECT_EQ(group->getLocalToWorldMatrix(), &first);
    // Levels are searched in order, so filling level 0 moves the answer to b's matrix.
    setInstances(group->m_levels[0], {&b});
    EXPECT_EQ(group->getLocalToWorldMatrix(), &second);

    PLODGroup* empty = createLODGroup(m_cluster, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getLocalToWorldMatrix(), nullptr);
}

TEST_F(LevelOfDetail, ResizingTheLevelsThroughReflectionCopiesKeptLevels) {
    PLODGroup* group = createLODGroup(m_cluster, 2);
    ASSERT_NE(group, nullptr);
    PMeshInstance a, b;
    setInstances(group->m_levels[0], {&a, &b});
    group->m_levels[0].m_maximumThreshold = 25.0f;
    // Kept to check later that resizing left the original levels intact, and to hand them back at
    // the end.
    PLODLevel* borrowed = group->m_levels.m_els;

    Zizuz::PClassDataMember* member =
        Zizuz::PClassDescriptor::findDataMember(PLODGroup::getStaticClassDescriptor(), "m_levels");
    ASSERT_NE(member, nullptr);
    Zizuz::PClassDataMemberArray* levels = member->asArray();
    ASSERT_NE(levels, nullptr);
    EXPECT_STREQ(member->m_type->m_name, "PArray<PLODLevel>");
    EXPECT_EQ(levels->getElementType(), PLODLevel::getStaticClassDescriptor());

    // Growing a borrowed array moves it to owned storage, so pointers to levels taken earlier
    // still refer to the old ones.
    ASSERT_EQ(levels->resize(group, 3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(group->m_levels.count(), 3u);
    EXPECT_TRUE(group->m_levels.isOwned());
    PLODLevel& kept = group->m_levels[0];
    EXPECT_EQ(kept.m_lodGroup, group);
    EXPECT_EQ(kept.m_maximumThreshold, 25.0f);
    ASSERT_EQ(kept.m_meshInstances.count(), 2u);
    EXPECT_EQ(kept.m_meshInstances[1], &b);
    EXPECT_NE(kept.m_meshInstances.elements(), borrowed[0].m_meshInstances.elements()) << "an owned copy";
    // A level added by resizing gets the class defaults and no group; unlike in createLODGroup,
    // nothing links it back.
    PLODLevel& added = group->m_levels[2];
    EXPECT_EQ(added.m_lodGroup, nullptr);
    EXPECT_EQ(added.m_maximumThreshold, 10000.0f);
    EXPECT_EQ(added.m_viewStates[0].m_state, 4u);
    EXPECT_EQ(borrowed[0].m_meshInstances.count(), 2u) << "the borrowed levels are left alone";

    PLODLevel* owned = group->m_levels.m_els;
    // Asking for the current count returns without reallocating, so the element pointer stays the
    // same.
    EXPECT_EQ(levels->resize(group, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(group->m_levels.m_els, owned) << "the same count changes nothing";
    ASSERT_EQ(levels->resize(group, 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(group->m_levels.count(), 1u);
    {
        // Growing from 1 to 4 needs new storage; when that fails, the array keeps its single
        // level.
        HeapExhaustion exhausted;
        EXPECT_EQ(levels->resize(group, 4), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(group->m_levels.count(), 1u);

    EXPECT_EQ(levels->setElements(group, borrowed, -1), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    // Takes over the given buffer without copying or owning it, so the buffer has to outlive its
    // use by the group.
    ASSERT_EQ(levels->setElements(group, borrowed, 2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(group->m_levels.m_els, borrowed);
    EXPECT_FALSE(group->m_levels.isOwned());
}

TEST_F(LevelOfDetail, CopiesAreDeepAndKeepTheLevelsGroup) {
    PLODGroup* source = createLODGroup(m_cluster, 2);
    ASSERT_NE(source, nullptr);
    PMeshInstance a;
    setInstances(source->m_levels[1], {&a});
    // This and the following values differ from the defaults, so a field left out of the copy
    // would show up.
    source->m_levels[1].m_minimumThreshold = 50.0f;
    source->m_minBounds = Zizuz::Math::Vector3(-1, -2, -3);
    source->m_shaderLODLevel = 2;
    source->m_lodBlendType = getDistanceBlend();
    source->m_viewStates[0] = 1;
    source->m_isEnabled = false;

    PLODGroup* copy = createLODGroup(m_cluster, 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->copyFrom(*source), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy->m_minBounds.getY(), -2.0f);
    EXPECT_EQ(copy->m_shaderLODLevel, 2u);
    EXPECT_EQ(copy->m_lodBlendType, getDistanceBlend());
    EXPECT_EQ(copy->m_viewStates[0], 1u);
    EXPECT_FALSE(copy->m_isEnabled);
    ASSERT_EQ(copy->m_levels.count(), 2u);
    EXPECT_TRUE(copy->m_levels.isOwned());
    EXPECT_NE(copy->m_levels.m_els, source->m_levels.m_els);
    // Going up from a copied level therefore reaches the source group, not the copy.
    EXPECT_EQ(copy->m_levels[1].m_lodGroup, source) << "copied levels still name the source's group";
    EXPECT_EQ(copy->m_levels[1].m_minimumThreshold, 50.0f);
    ASSERT_EQ(copy->m_levels[1].m_meshInstances.count(), 1u);
    EXPECT_EQ(copy->m_levels[1].m_meshInstances[0], &a);

    // The source is disabled and has two levels, so an enabled flag and a count of 0 afterwards
    // show that a failed copy leaves its target unchanged.
    PLODGroup untouched;
    {
        HeapExhaustion exhausted;
        EXPECT_EQ(untouched.copyFrom(*source), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(untouched.m_levels.count(), 0u);
    EXPECT_TRUE(untouched.m_isEnabled);
}

TEST_F(LevelOfDetail, ScriptsDisableTheGroupAndReadItsPlacement) {
    PLODGroup* group = createLODGroup(m_cluster, 1);
    ASSERT_NE(group, nullptr);
    Drawn drawn(&group->m_levels[0]);
    PWorldMatrix world;
    drawn.m_instance.m_localToWorldMatrix = &world;
    setInstances(group->m_levels[0], {&drawn.m_instance});
    setObject("group", group);
    setObject("world", &world);
    // The matrix returned to the script compares equal to the one published as "world", so both
    // stand for the same object.
    EXPECT_TRUE(boolean("group:getLocalToWorldMatrix() == world"));
    ASSERT_EQ(run("group:setIsEnabled(false)"), "");
    EXPECT_FALSE(group->m_isEnabled);
    // The call from the script has the same effect as the one from C++: the bounds lose their
    // instance.
    EXPECT_EQ(drawn.m_bounds.m_meshInstance, nullptr);
    EXPECT_FALSE(boolean("group.m_isEnabled"));
}

}  // namespace
