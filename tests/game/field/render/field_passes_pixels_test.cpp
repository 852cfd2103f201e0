// The shadow and reflection passes of the field frame judged by their
// pixels on the Vulkan device: boxes casting the sun's shadow onto the
// ground, near the camera and far from it, and a box mirrored in the water
// below it, and a white box glowing over a mid-grey ground. Each case
// writes its frame (and the pass's target) into the build folder as PNGs.
#include "tests/game/field/render/field_render_pixels_fixture.h"

#include <algorithm>

#include "game/field/field_environment.h"

namespace {

using namespace FieldPixelTest;

const Vector4 kPassesGrey(0.6f, 0.6f, 0.6f, 1.0f);
const Vector4 kPassesShaded(0.3f, 0.3f, 0.3f, 1.0f);
const Vector4 kPassesBlue(0.0f, 0.0f, 1.0f, 1.0f);

using PassPixels = FieldRenderPixels;

TEST_F(PassPixels, TheBoxesCastTheirShadowsOntoTheGroundWhereverTheCameraSeesThem) {
    // The sun shines steeply from the left: the shadows fall to the boxes'
    // right, half a unit aside for each unit of height.
    float* toSun = m_field->getEnvironment().activeColorSet.lightDirection;
    toSun[0] = -0.5f;
    toSun[1] = 1.0f;
    toSun[2] = 0.0f;
    m_field->applyMapLighting(false);
    // The ground's top at 0.5; the boxes stand on it, 3 units high.
    addMapBox("ground", Vector3(0.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f), kPassesGrey);
    const Vector3 nearAt(0.0f, 2.0f, 0.0f);
    const Vector3 farAt(-9.0f, 2.0f, -14.0f);
    addMapBox("near", nearAt, Vector3(1.0f, 1.5f, 1.0f), kRed);
    addMapBox("far", farAt, Vector3(1.0f, 1.5f, 1.0f), kRed);
    ASSERT_FALSE(HasFatalFailure());
    placeCamera(Vector3(0.0f, 6.0f, 12.0f), Vector3(0.0f, 0.0f, 0.0f));
    const ZizuzTest::DrawnImage frame = renderField("shadow_on_ground");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
    (void)readTarget(m_app.getPostProcessTargets().shadowMap, "field_shadow_map", nullptr, 2048, 2048);

    // Each box's top right edge lands 1.5 units right of its face; the
    // ground between is shaded by the material's density (0.5), beyond it
    // lit, and so is the ground left of the box.
    for (const Vector3& at : {nearAt, farAt}) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(at + Vector3(1.75f, -1.5f, 0.5f), column, row);
        EXPECT_TRUE(near(pixel(frame, column, row), kPassesShaded, 3.0f))
            << "in the shadow of the box at " << at.getX() << ", " << at.getZ();
        project(at + Vector3(3.0f, -1.5f, 0.5f), column, row);
        EXPECT_TRUE(near(pixel(frame, column, row), kPassesGrey, 2.0f)) << "beyond the shadow of " << at.getX();
        project(at + Vector3(-1.5f, -1.5f, 0.5f), column, row);
        EXPECT_TRUE(near(pixel(frame, column, row), kPassesGrey, 2.0f)) << "on the sun's side of " << at.getX();
        project(at + Vector3(0.0f, 1.5f, 0.0f), column, row);
        EXPECT_TRUE(near(pixel(frame, column, row), kRed, 2.0f)) << "the top facing the sun";
    }
}

TEST_F(PassPixels, TheWaterShowsTheBoxMirroredBelowIt) {
    ASSERT_TRUE(DemoTool::buildMapMaterial(m_mapCluster, m_water, DemoTool::MapMaterialKind::kWater));
    FieldEnvironment& environment = m_field->getEnvironment();
    environment.mapFlags |= MapFlag::kReflection;
    environment.reflectionHeight.set(0.5f);
    // The water's top at 0.5; the box floats a unit above it.
    addMapBox("water", Vector3(0.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f), kPassesBlue, 0, &m_water);
    const Vector3 at(0.0f, 2.5f, 0.0f);
    addMapBox("box", at, Vector3(1.0f, 1.0f, 1.0f), kRed);
    ASSERT_FALSE(HasFatalFailure());
    placeCamera(Vector3(0.0f, 4.0f, 12.0f), Vector3(0.0f, 1.0f, 0.0f));
    const ZizuzTest::DrawnImage frame = renderField("water_reflection");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
    const ZizuzTest::DrawnImage mirrored = readTarget(m_field->getReflectionPlane().getColourTarget(0),
                                                      "field_reflection_target", nullptr, kWidth / 2, kHeight / 2);
    ASSERT_EQ(mirrored.size(), frame.size() / 4);
    EXPECT_GT(std::count_if(mirrored.begin(), mirrored.end(), [](std::uint8_t value) { return value != 0; }), 0)
        << "the reflection target holds the mirrored scene";

    // The eye sees the mirrored box's middle (0, -1.5, 0) where its line
    // crosses the water: 0.636 of the way down, at z 4.36. There the water
    // mixes the box's red in by the reflectivity (0.75); aside from it the
    // cleared reflection leaves a quarter of the water's blue.
    const Vector4 mixed(0.75f, 0.0f, 0.25f, 1.0f);
    const Vector4 plain(0.0f, 0.0f, 0.25f, 1.0f);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(0.0f, 0.5f, 12.0f - 12.0f * 3.5f / 5.5f), column, row);
    EXPECT_TRUE(near(pixel(frame, column, row), mixed, 3.0f)) << "the mirrored box in the water";
    project(Vector3(6.0f, 0.5f, 4.0f), column, row);
    EXPECT_TRUE(near(pixel(frame, column, row), plain, 3.0f)) << "open water";
    project(at + Vector3(0.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(frame, column, row), kRed, 2.0f)) << "the box itself";
}

TEST_F(PassPixels, WhatIsBrighterThanTheColourSetsThresholdGlows) {
    const Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const Vector4 midGrey(0.5f, 0.5f, 0.5f, 1.0f);
    // A white box on a mid-grey ground whose top is at -1.
    const Vector3 at(0.0f, 0.0f, 0.0f);
    addMapBox("ground", Vector3(0.0f, -1.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f), midGrey);
    addMapBox("bright", at, Vector3(1.0f, 1.0f, 1.0f), white);
    ASSERT_FALSE(HasFatalFailure());
    placeCamera(Vector3(0.0f, 3.0f, 10.0f), at);
    std::uint32_t haloColumn = 0;
    std::uint32_t haloRow = 0;
    project(at + Vector3(1.04f, 0.0f, 1.0f), haloColumn, haloRow);
    std::uint32_t boxColumn = 0;
    std::uint32_t boxRow = 0;
    project(at + Vector3(0.0f, 0.0f, 1.0f), boxColumn, boxRow);
    std::uint32_t groundColumn = 0;
    std::uint32_t groundRow = 0;
    project(Vector3(-6.0f, -1.0f, 2.0f), groundColumn, groundRow);
    const auto glowAt = [](const ZizuzTest::DrawnImage& glow, std::uint32_t column, std::uint32_t row) {
        return glow[(static_cast<std::size_t>(row / 2) * (kWidth / 2) + column / 2) * 3];
    };

    // The field hands the active set's threshold over with its map time.
    MapColorSet& set = m_field->getEnvironment().activeColorSet;
    set.bloomThreshold = 0.7f;
    m_field->setRendererEnvironmentValues(-1.0f);
    const ZizuzTest::DrawnImage plain = renderField("glow_off");
    ASSERT_EQ(plain.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(plain, haloColumn, haloRow), midGrey, 2.0f)) << "no glow: the ground beside the box";

    m_app.m_sceneSettings[1] = 1;
    m_field->setRendererEnvironmentValues(-1.0f);
    const ZizuzTest::DrawnImage glowing = renderField("glow_on");
    ASSERT_EQ(glowing.size(), plain.size());
    const ZizuzTest::DrawnImage glow =
        readTarget(m_app.getPostProcessTargets().glow, "field_glow", nullptr, kWidth / 2, kHeight / 2);
    ASSERT_EQ(glow.size(), plain.size() / 4);
    EXPECT_GT(glowAt(glow, boxColumn, boxRow), 20) << "the glow holds the white box";
    EXPECT_EQ(glowAt(glow, groundColumn, groundRow), 0) << "the mid-grey ground is below the threshold";
    // The blurred glow spills white over the box's edge; the box stays
    // white and the ground away from it keeps its grey.
    const Vector3 halo = pixel(glowing, haloColumn, haloRow);
    EXPECT_GT(halo.getX(), midGrey.getX() * 255.0f + 10.0f) << "the glow beside the box";
    EXPECT_NEAR(halo.getX(), halo.getZ(), 2.0f) << "a white glow";
    EXPECT_TRUE(near(pixel(glowing, boxColumn, boxRow), white, 2.0f)) << "the box itself";
    EXPECT_TRUE(near(pixel(glowing, groundColumn, groundRow), midGrey, 2.0f)) << "the ground far from the box";

    // Below the ground's grey the ground glows too.
    set.bloomThreshold = 0.4f;
    m_field->setRendererEnvironmentValues(-1.0f);
    const ZizuzTest::DrawnImage low = renderField("glow_low_threshold");
    ASSERT_EQ(low.size(), plain.size());
    EXPECT_GT(pixel(low, groundColumn, groundRow).getX(), midGrey.getX() * 255.0f + 10.0f)
        << "a threshold of 0.4 lets the ground glow";
}

}  // namespace
