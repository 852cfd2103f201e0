// The level-of-detail context switches read the level state through the
// readers the LOD module hands rendering when it starts.
#include <gtest/gtest.h>

#include "engine/rendering/context_switches.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_settings.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/utility_lod.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Builds the full path a switch follows: the instance points at a level, the level at its group,
// and the settings name the same group as reference. Each test changes one link or number at a
// time and reads the key word that results.
class LODContextSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureSceneGeometryTestsStarted();
        // The readers exist only while the LOD module runs, so this comes before any key is built.
        ASSERT_EQ(PLOD::getUtilityLOD().initialize(), ZE_RESULT_NO_ERROR);
        m_level.m_lodGroup = &m_group;
        m_instance.m_lodLevel = &m_level;
        m_settings.m_lodReference = &m_group;
    }
    // Stops the module after each test. A test that stops it halfway has to start it again before
    // it ends.
    void TearDown() override { PLOD::getUtilityLOD().terminate(); }

    // Appends the key of one switch to a single word and returns that word. The odd start value
    // matches none of the expected results, so a switch that writes nothing is noticed.
    static std::uint32_t wordOf(PContextSwitch& entry, PEffect* effect, const PMeshInstance* instance,
                                const PRendererSettings* settings) {
        std::uint32_t word = 0xDEAD;
        std::uint32_t* cursor = &word;
        EXPECT_EQ(entry.appendKey(effect, instance, settings, &cursor, nullptr, nullptr), ZE_RESULT_NO_ERROR);
        // A switch must move the cursor by exactly the one word it wrote, since in a longer key
        // the next switch continues from there.
        EXPECT_EQ(cursor, &word + 1);
        return word;
    }

    PLOD::PLODGroup m_group;
    PLOD::PLODLevel m_level;
    PMeshInstance m_instance;
    PRendererSettings m_settings;
};

TEST_F(LODContextSwitches, TheShaderLevelIsTheGroupsLevelBelowTheSupportedCount) {
    PContextSwitchShaderLODLevel levels;
    PEffect effect;
    // Three supported levels are 0, 1 and 2, so a group at level 5 is held to 2 while level 1
    // passes unchanged.
    effect.m_numSupportedShaderLODLevels = 3;
    m_group.m_shaderLODLevel = 5;
    EXPECT_EQ(wordOf(levels, &effect, &m_instance, nullptr), 2u);
    m_group.m_shaderLODLevel = 1;
    EXPECT_EQ(wordOf(levels, &effect, &m_instance, nullptr), 1u);
    // With a count of zero there is no last level to hold to, and the word is 0 although the group
    // still says 1.
    effect.m_numSupportedShaderLODLevels = 0;
    EXPECT_EQ(wordOf(levels, &effect, &m_instance, nullptr), 0u);
    PMeshInstance alone;
    effect.m_numSupportedShaderLODLevels = 3;
    EXPECT_EQ(wordOf(levels, &effect, &alone, nullptr), 0u) << "no level of detail";

    PLOD::getUtilityLOD().terminate();
    m_group.m_shaderLODLevel = 2;
    EXPECT_EQ(wordOf(levels, &effect, &m_instance, nullptr), 0u) << "without the LOD module every draw is at 0";
    // Starting the module again brings the readers back, and the same instance gives its group's
    // level 2 once more.
    ASSERT_EQ(PLOD::getUtilityLOD().initialize(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(wordOf(levels, &effect, &m_instance, nullptr), 2u);
}

TEST_F(LODContextSwitches, BlendingIsOnWhileTheViewsFactorLiesStrictlyBetweenZeroAndOne) {
    PContextSwitchLODBlend blend;
    const struct {
        float factor;
        std::uint32_t word;
    } rows[] = {{0.5f, 1}, {0.0f, 0}, {1.0f, 0}, {0.999f, 1}};
    // Both ends are excluded: 0.999 still blends while 1.0 does not.
    for (const auto& row : rows) {
        m_level.m_viewStates[0].m_blendFactor = row.factor;
        EXPECT_EQ(wordOf(blend, nullptr, &m_instance, &m_settings), row.word) << row.factor;
    }
    // This factor alone would give 1, so each 0 that follows comes from the one piece taken away.
    m_level.m_viewStates[0].m_blendFactor = 0.5f;
    EXPECT_EQ(wordOf(blend, nullptr, &m_instance, nullptr), 0u) << "no scene settings";
    m_settings.m_lodReference = nullptr;
    EXPECT_EQ(wordOf(blend, nullptr, &m_instance, &m_settings), 0u) << "no LOD reference";
    m_settings.m_lodReference = &m_group;
    m_settings.m_lodViewIndex = 3;
    EXPECT_EQ(wordOf(blend, nullptr, &m_instance, &m_settings), 0u) << "a view the level has no state for";
    PMeshInstance alone;
    // Back to a view that has state, so that the missing level is all that is left to explain the
    // 0.
    m_settings.m_lodViewIndex = 0;
    EXPECT_EQ(wordOf(blend, nullptr, &alone, &m_settings), 0u);

    const PMeshInstanceLODReaders* readers = getMeshInstanceLODReaders();
    ASSERT_NE(readers, nullptr);
    EXPECT_FLOAT_EQ(readers->m_blendValue(&m_instance, 0), 0.5f);
    // Without a level the reader answers 1.0, an end of the range, which agrees with the word of 0
    // above.
    EXPECT_FLOAT_EQ(readers->m_blendValue(&alone, 0), 1.0f);
}

}  // namespace
