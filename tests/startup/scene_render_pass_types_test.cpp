// The program's table of scene render pass types as the rendering module
// numbers it.
#include "startup/scene_render_pass_types.h"

#include <gtest/gtest.h>

#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/utility_rendering.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// A failed listing counts as 0, so it shows up in the checks below as a mismatch with the table's
// size.
std::uint32_t listedCount() {
    PArray<PSceneRenderPassType*> types;
    return listSceneRenderPassTypes(types) == ZE_RESULT_NO_ERROR ? types.count() : 0;
}

TEST(ProgramSceneRenderPassTypes, TheTableRegistersEveryTypeOnceInItsFixedOrder) {
    Korvane::registerSceneRenderPassTypes();
    const std::uint32_t total = Korvane::getProgramSceneRenderPassTypeCount();
    // A repeated name would have been refused and left out of the list.
    EXPECT_EQ(listedCount(), total);
    Korvane::registerSceneRenderPassTypes();
    EXPECT_EQ(listedCount(), total) << "a second start-up adds nothing";

    // Registration alone only lists the types; the count and the indices checked from here on are
    // read after this call has succeeded.
    ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getSceneRenderPassTypeCount(), total);
    // Three indices are counted back from the table's size: with a total of 100, Opaque would be
    // 99, SAOBlur 86 and OpaqueAlphaTest 85. An index of -2 marks a row whose exact number is left
    // open, and such a type need only have an index of 0 or more.
    const struct {
        const char* name;
        std::uint32_t mask;
        std::int32_t index;
    } rows[] = {
        {"Opaque", 1, static_cast<std::int32_t>(total) - 1},
        {"SAOBlur", 0, static_cast<std::int32_t>(total) - 14},
        {"OpaqueAlphaTest", 2, static_cast<std::int32_t>(total) - 15},
        {"ForceTransparent_forEffect", 128, -2},
        {"PortraitTransparent", 1024, -2},
        {"OpaqueZEqual", 8192, -2},
        {"ComposeScene_S_dz_i", 0, -2},
        {"RenderText_SoftEdgesAndShadow", 0, -2},
        {"UpdatePointAttractorPositionVelocity", 0, -2},
        {"UpdateSizeFromSplineEnvelope", 0, 0},
    };
    for (const auto& row : rows) {
        PSceneRenderPassType* type = PSceneRenderPassType::find(row.name);
        // Stops the test here, since the checks below read through the pointer.
        ASSERT_NE(type, nullptr) << row.name;
        EXPECT_EQ(type->m_mask, row.mask) << row.name;
        EXPECT_FALSE(type->m_dynamic) << row.name;
        if (row.index != -2) {
            EXPECT_EQ(type->m_index, row.index) << row.name;
        } else {
            EXPECT_GE(type->m_index, 0) << row.name;
        }
    }

    // A variant load before the next start-up makes the module refuse to renumber.
    markEffectVariantsLoaded();
    EXPECT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NAME_EXISTS);
    // The refused call leaves the module initialised, so this terminate still succeeds, and after
    // it a new initialize is accepted again.
    ASSERT_EQ(getUtilityRendering().terminate(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getSceneRenderPassTypeCount(), 0u);
    EXPECT_EQ(listedCount(), total) << "the program's records stay until exit";
    EXPECT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getSceneRenderPassTypeCount(), total);
    getUtilityRendering().terminate();
}

}  // namespace
