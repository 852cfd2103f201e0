// The time of day on a field read from a description: the fog the set
// gives (or none while the fog is off), the sun only for daylight, the
// own light, the camera presets by value and the unique points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/field/field_map.h"
#include "tools/ops/ops_writer.h"

namespace {

using OpsTool::Element;
using OpsTool::Value;
// Radians in one degree, pi / 180. The tables below keep their angles in degrees; 45 degrees, for
// example, becomes about 0.7854.
constexpr float kDegrees = 0.017453292f;

// Each test gets a fresh field whose description is built in memory, so the expected numbers can
// be read straight off the sets in SetUp.
class FieldTimeOfDay : public ::testing::Test {
protected:
    void SetUp() override {
        Element root = OpsTool::skeleton(1);
        const struct {
            // The daylight set has equal near and far distances on purpose. The inverse of the
            // fog's length, 1 / (far - near), would divide by zero there, and the first test
            // checks that it comes out as 0.
            const char* word;
            double fogNear, fogFar;
        } sets[] = {{"night", 5.0, 80.0}, {"daylight", 2.0, 2.0}};
        for (const auto& set : sets) {
            Element& color = root.children[0].add({"MapColor", {}, {}});
            color.add({"Type", {}, {}}).attr("type", Value::of(set.word));
            color.add({"Fog", {}, {}}).attr("near", Value::number(set.fogNear)).attr("far", Value::number(set.fogFar));
        }
        const std::string text = OpsTool::writeDocument(root);
        ASSERT_TRUE(m_field.readDescription(nullptr, text.data(), static_cast<std::uint32_t>(text.size()), false));
    }
    FieldMap m_field{0, nullptr};
};

TEST_F(FieldTimeOfDay, FogSunAndOwnLightFollowTheType) {
    // Type 6 picks the night set. X and Y are its near and far distances, and Z is the inverse of
    // the length between them: 1 / (80 - 5) = 1 / 75.
    m_field.changeTimeType(6, 0, 0, 0);
    EXPECT_FLOAT_EQ(m_field.m_fogRange.current.getX(), 5.0f);
    EXPECT_FLOAT_EQ(m_field.m_fogRange.current.getY(), 80.0f);
    EXPECT_FLOAT_EQ(m_field.m_fogRange.current.getZ(), 1.0f / 75.0f);
    EXPECT_FALSE(m_field.m_fogRange.isRunning()) << "a type change jumps";
    EXPECT_FALSE(m_field.isSunVisible());
    EXPECT_FLOAT_EQ(m_field.m_ownLightIntensity[0], 1.0f);
    m_field.changeTimeType(0, 0, 0, 0);
    EXPECT_TRUE(m_field.isSunVisible()) << "only daylight shows the sun";
    EXPECT_FLOAT_EQ(m_field.m_fogRange.current.getZ(), 0.0f) << "far equal to near";
    for (std::int32_t type : {1, 7, 13, 102}) {
        m_field.changeTimeType(type, 0, 0, 0);
        EXPECT_FALSE(m_field.isSunVisible()) << type;
    }
    // The loop above ends with the sun hidden. Daylight has to be set again first, or 255 would
    // have no visible sun to keep.
    m_field.changeTimeType(0, 0, 0, 0);
    m_field.changeTimeType(255, 0, 0, 0);
    EXPECT_TRUE(m_field.isSunVisible()) << "255 keeps daylight";

    // Eased targets, then the fog switched off: given times are ignored.
    const float range[2] = {10.0f, 30.0f};
    const float height[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const float colour[3] = {0.5f, 0.25f, 1.0f};
    // The last argument is the easing time. One update of the same 2 seconds covers it all, so the
    // far distance then stands exactly at its target of 30.
    m_field.setFogTargets(range, height, colour, 2.0f);
    EXPECT_TRUE(m_field.m_fogRange.isRunning());
    (void)m_field.m_fogRange.update(2.0f);
    EXPECT_FLOAT_EQ(m_field.m_fogRange.current.getY(), 30.0f);
    m_field.m_fogDisabled = 1;
    // The arguments are the same as before. With the fog off they neither start an easing nor
    // reach the values, which drop to 0 at once.
    m_field.setFogTargets(range, height, colour, 2.0f);
    EXPECT_FALSE(m_field.m_fogRange.isRunning());
    EXPECT_FLOAT_EQ(m_field.m_fogRange.current.getY(), 0.0f);
    EXPECT_FLOAT_EQ(m_field.m_heightFog.current.getW(), 0.0f);
    EXPECT_FLOAT_EQ(m_field.m_fogColour.current.getX(), 0.0f);

    // Set before the type change, because changeTimeType is what fills the intensities. The same
    // type 6 gave 1.0 at the top of this test.
    m_field.m_noOwnLight = 1;
    m_field.changeTimeType(6, 0, 0, 0);
    EXPECT_FLOAT_EQ(m_field.m_ownLightIntensity[2], 0.0f);
}

TEST_F(FieldTimeOfDay, TheCameraPresetsByValue) {
    const struct {
        const char* what;
        CameraParam preset;
        float pitch, offsetY, distance, fov;
    } cases[] = {
        {"ducts", FieldMap::getDuctCameraPreset(), 0.1f, 0.375f, 0.1f, 45.0f},
        {"horse", FieldMap::getRidingCameraPreset(false), 8.0f, 2.2f, 7.0f, 45.0f},
        {"bike", FieldMap::getRidingCameraPreset(true), 6.0f, 1.5f, 6.5f, 48.0f},
    };
    // The reference for a field that no row of the table names: a preset must leave it as init()
    // sets it.
    CameraParam defaults;
    defaults.init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.preset.angle[0], c.pitch * kDegrees, 1e-6f);
        EXPECT_FLOAT_EQ(c.preset.offset[0], 0.0f);
        EXPECT_FLOAT_EQ(c.preset.offset[1], c.offsetY);
        EXPECT_FLOAT_EQ(c.preset.distance, c.distance);
        EXPECT_NEAR(c.preset.fov, c.fov * kDegrees, 1e-6f);
        EXPECT_FLOAT_EQ(c.preset.upLimitPitch, defaults.upLimitPitch) << "the rest are the defaults";
    }
    EXPECT_FLOAT_EQ(FieldMap::getDuctCameraPreset().nearClip, 0.1f);
    EXPECT_FLOAT_EQ(FieldMap::getDuctCameraPreset().farClip, 500.0f);
    // Given parameters go into both sets.
    CameraParam mine = FieldMap::getRidingCameraPreset(true);
    // The bike's distance of 6.5 differs from the horse's 7.0 and the ducts' 0.1, so finding it in
    // both sets shows that these parameters arrived.
    m_field.resetCamera(&mine);
    EXPECT_FLOAT_EQ(m_field.getCameraMngr().getParam().distance, 6.5f);
    EXPECT_FLOAT_EQ(m_field.getCameraMngr().getFollowParam().distance, 6.5f);
}

TEST_F(FieldTimeOfDay, UniquePoints) {
    EXPECT_TRUE(m_field.addUniquePoint(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(m_field.addUniquePoint(1.0f, 2.0f, 3.0f));
    // Only z differs from the first point, so all three coordinates count when a duplicate is
    // looked for. The refused duplicate is not stored, which leaves two points.
    EXPECT_TRUE(m_field.addUniquePoint(1.0f, 2.0f, 1000.0f));
    ASSERT_EQ(m_field.getUniquePoints().count(), 2u);
    EXPECT_FLOAT_EQ(m_field.getUniquePoints()[0].getW(), 0.0f);
    EXPECT_FLOAT_EQ(m_field.getUniquePoints()[1].getW(), 1.0f) << "z 1000 marks the point";
}

}  // namespace
