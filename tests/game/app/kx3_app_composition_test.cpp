// The composition's technique names: the copy flags in their order of
// precedence and the six positions of the final composition, with the
// staging techniques that only the colour filter lets through.
#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app_composition.h"

namespace {

// Checks how render settings turn into technique names. Copy flags are tested in a fixed order and
// the first match gives the name, while the final composition builds its name letter by letter or
// switches to a staging technique. The functions are called directly, without a device or an
// application.
TEST(CopyBufferTechnique, TheFirstMatchingFlagNamesTheTechnique) {
    // The combined flags fix the order: 0x2 wins over 0x8, 0x8 over 0x4, and 0x40 over 0x1. Adding
    // 0x10000000 changes none of the names it is tried with, and 0x100 falls back to the plain
    // copy.
    const struct {
        std::uint32_t flags;
        const char* name;
    } cases[] = {
        {0, "CopyBuffer"},
        {0x1, "CopyBuffer"},
        {0x10000001, "CopyBuffer"},
        {0x2, "CopyBuffer_FillAlphaOne"},
        {0x10000002, "CopyBuffer_FillAlphaOne"},
        {0x8, "CopyBuffer_ExtractHighPass"},
        {0x10000008, "CopyBuffer_ExtractHighPass"},
        {0x2 | 0x8, "CopyBuffer_FillAlphaOne"},
        {0x8 | 0x4, "CopyBuffer_ExtractHighPass"},
        {0x40 | 0x1, "CopyBuffer_SSAO_Blend"},
        {0x8000, "CopyBuffer_SMAA_3RD"},
        {0x100, "CopyBuffer"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(copyBufferTechnique(c.flags), c.name) << std::hex << c.flags;
    }
}

// An unused position keeps its underscore, so the name's length stays the same. The third position
// has two letters: d for a filter with depth and C for one without.
TEST(ComposeSceneTechnique, SixPositionsNameTheVariants) {
    // The longest name in these tests, ComposeScene_WhirlPinchD, needs 25 bytes with its
    // terminator.
    char buffer[32];
    ComposeVariants none;
    EXPECT_STREQ(composeSceneTechnique(none, buffer), "ComposeScene_S_____");
    ComposeVariants glow;
    glow.glow = true;
    EXPECT_STREQ(composeSceneTechnique(glow, buffer), "ComposeScene_SG____");
    ComposeVariants all;
    all.glow = all.filter = all.filterDepth = all.depthOfField = all.colourMatrix = all.crossFade = true;
    EXPECT_STREQ(composeSceneTechnique(all, buffer), "ComposeScene_SGdzMi");
    ComposeVariants filter;
    filter.filter = true;
    filter.depthOfField = true;
    EXPECT_STREQ(composeSceneTechnique(filter, buffer), "ComposeScene_S_Cz__");
}

// Without the filter a staging effect also drops the glow letter. With it, the staging name
// replaces the six positions, and D for depth and M for the colour matrix may follow.
TEST(ComposeSceneTechnique, StagingNeedsTheFilterElseThePlainComposition) {
    char buffer[32];
    ComposeVariants whirl;
    whirl.whirl = true;
    whirl.glow = true;
    EXPECT_STREQ(composeSceneTechnique(whirl, buffer), "ComposeScene_S_____") << "a whirl without the filter";
    whirl.filter = true;
    EXPECT_STREQ(composeSceneTechnique(whirl, buffer), "ComposeScene_WhirlPinch");
    whirl.filterDepth = true;
    EXPECT_STREQ(composeSceneTechnique(whirl, buffer), "ComposeScene_WhirlPinchD");
    ComposeVariants warp;
    warp.warp = true;
    warp.filter = true;
    warp.colourMatrix = true;
    EXPECT_STREQ(composeSceneTechnique(warp, buffer), "ComposeScene_UVWarpM");
    warp.filterDepth = true;
    EXPECT_STREQ(composeSceneTechnique(warp, buffer), "ComposeScene_UVWarpDM");
    ComposeVariants motion;
    motion.motion = true;
    EXPECT_STREQ(composeSceneTechnique(motion, buffer), "ComposeScene_S_____");
    motion.filter = true;
    EXPECT_STREQ(composeSceneTechnique(motion, buffer), "ComposeScene_MotionBlur");
}

}  // namespace
