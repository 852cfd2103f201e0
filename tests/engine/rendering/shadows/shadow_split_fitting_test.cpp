// Shadow split fitting against the camera, the tile layout of the combined
// atlas and the narrowing of a split to its casters.
#include "engine/rendering/shadows/shadow_split_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;

// Each test gets a fresh camera, sun and caster, while the utility rendering and the registered
// classes are shared by the whole suite.
class ShadowSplits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ZizuzTest::ensureReflectionStarted();
        ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(registerRenderingClasses(), ZE_RESULT_NO_ERROR);
    }
    static void TearDownTestSuite() { getUtilityRendering().terminate(); }

    void SetUp() override {
        // The shadow settings are global, so a test that changes them, such as the one setting
        // m_tileScaleX to 0.75, would otherwise affect the tests after it.
        getShadowSettings() = PShadowSettings();
        m_cameraMatrix.setMatrix(Matrix4::translation(Vector3(5.0f, 2.0f, 30.0f)));
        // The camera holds a pointer to the fixture's matrix, so a test can move the camera by
        // changing m_cameraMatrix alone.
        m_camera.m_localToWorldMatrix = &m_cameraMatrix;
        // This must equal the near distance given to the projection below, because the slice
        // checks start the first split at m_nearPlane.
        m_camera.m_nearPlane = 1.0f;
        m_camera.m_projectionMatrix = Matrix4::perspective(0.9f, 1.5f, 1.0f, 500.0f);
        // The sun looks down and a little sideways.
        m_sunMatrix.setMatrix(Matrix4::rotationX(-1.2f) * Matrix4::rotationY(0.4f));
        m_sun.m_lightType = getDirectionalLightType();
        m_sun.setLocalToWorldMatrix(&m_sunMatrix);
    }

    // Takes at most four splits, the number of far distances listed here. The far planes are
    // filled in after setLight, since that call creates the splits, and they must rise because
    // each split begins where the one before it ends.
    void bindSun(const char* type, std::uint32_t splits) {
        ASSERT_EQ(m_caster.setLight(&m_sun, PShadowCasterType::find(type), splits), ZE_RESULT_NO_ERROR);
        const float distances[] = {20.0f, 60.0f, 150.0f, 400.0f};
        for (std::uint32_t split = 0; split < splits; ++split) {
            m_caster.m_splits[split].m_farPlane = distances[split];
        }
    }

    // The corners of the camera's depth slice from near to far, in world space.
    std::vector<Vector3> sliceCorners(float nearDistance, float farDistance) const {
        // A view-space point at distance d projects to x * sx / d, so the frustum edge x = 1 lies
        // at d / sx. With this perspective sx is about 1.38, which puts the edge of the slice at
        // distance 20 about 14.5 units from the axis. The camera looks along negative z, hence -d.
        const Matrix4 world = m_cameraMatrix.getMatrix().toMatrix4();
        const float sx = m_camera.m_projectionMatrix.getElem(0, 0);
        const float sy = m_camera.m_projectionMatrix.getElem(1, 1);
        std::vector<Vector3> corners;
        for (float d : {nearDistance, farDistance}) {
            for (float x : {-1.0f, 1.0f}) {
                for (float y : {-1.0f, 1.0f}) {
                    corners.push_back((world * Math::Point3(x * d / sx, y * d / sy, -d)).getXYZ());
                }
            }
        }
        return corners;
    }

    // Members are destroyed in reverse order, so the caster goes before the sun it is bound to,
    // and the sun and camera go before their matrices.
    PWorldMatrix m_cameraMatrix;
    PCamera m_camera;
    PWorldMatrix m_sunMatrix;
    PLight m_sun;
    PShadowCaster m_caster;
};

// Checks the size of one tile in the 1024 atlas: one split takes all of it, two stand side by side
// at half width, and three or four share a two by two grid, so three splits leave one quarter
// unused.
TEST_F(ShadowSplits, TileSizeFollowsTheSplitCount) {
    struct Case {
        std::uint32_t splits;
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const Case& c : {Case{1, 1024, 1024}, Case{2, 512, 1024}, Case{3, 512, 512}, Case{4, 512, 512}}) {
        PShadowCaster caster;
        ASSERT_EQ(caster.setLight(&m_sun, PShadowCasterType::find("CascadedShadowMap"), c.splits),
                  ZE_RESULT_NO_ERROR);
        for (std::uint32_t split = 0; split < c.splits; ++split) {
            // The far planes become 10, 20, 30 and 40, giving each split a slice that is not
            // empty.
            caster.m_splits[split].m_farPlane = 10.0f * static_cast<float>(split + 1);
        }
        ASSERT_EQ(updateSplits(caster, m_camera), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(getPublishedShadowTileSize().m_width, c.width) << c.splits;
        EXPECT_EQ(getPublishedShadowTileSize().m_height, c.height) << c.splits;
        // The sun outlives this loop's caster, so the link is cleared on both sides before the
        // caster is destroyed and the next one is bound.
        caster.setLight(nullptr, nullptr, 0);
        m_sun.m_shadowCaster = nullptr;
    }
    // The scale acts on the width of the tile: 1024 * 0.75 = 768.
    getShadowSettings().m_tileScaleX = 0.75f;
    bindSun("CascadedShadowMap", 1);
    ASSERT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getPublishedShadowTileSize().m_width, 768u);
}

// Rebuilds each slice's eight corners independently of the fitting code and checks that the
// split's matrices enclose them without much waste.
TEST_F(ShadowSplits, EachDirectionalSplitHoldsItsWholeSliceInClipRange) {
    bindSun("CascadedShadowMap", 3);
    ASSERT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NO_ERROR);
    // The light's view matrix is the inverse of its world matrix. Only three rows are compared,
    // since the last row of an affine matrix is fixed.
    const Matrix4 lightView = Math::affineInverse(m_sunMatrix.getMatrix().toMatrix4());
    const Matrix4 stored = m_caster.m_lightViewMatrix.toMatrix4();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_NEAR(stored.getElem(column, row), lightView.getElem(column, row), 1e-5f);
        }
    }
    // One texel of a 512-texel tile, in clip units.
    const float kTexel = 2.0f / 512.0f;
    // The slices join up: 1 to 20, 20 to 60 and 60 to 150. The end of the loop moves this start to
    // the far plane just checked.
    float sliceNear = m_camera.m_nearPlane;
    for (std::uint32_t split = 0; split < 3; ++split) {
        const PShadowCaster::PShadowSplit& entry = m_caster.m_splits[split];
        float maxX = 0.0f;
        for (const Vector3& corner : sliceCorners(sliceNear, entry.m_farPlane)) {
            // A directional light projects orthographically, so w stays 1 and the clip values can
            // be compared without dividing by it.
            const Vector4 clip = entry.m_viewProjectionMatrix * Math::Point3(corner);
            // Snapping to whole texels may shift an edge by up to one texel.
            EXPECT_LE(std::fabs(clip.getX()), 1.0f + kTexel) << split;
            EXPECT_LE(std::fabs(clip.getY()), 1.0f + kTexel) << split;
            // Device depth: the slice lies between the pulled-back near and the far.
            EXPECT_GT(clip.getZ(), 0.0f) << split;
            EXPECT_LE(clip.getZ(), 1.0f) << split;
            maxX = std::fmax(maxX, std::fabs(clip.getX()));
            // The shadow transform maps clip range -1 to 1 onto texture range 0 to 1. Texture y
            // runs downwards, so clip y = 1 gives 0 and clip y = -1 gives 1.
            const Vector4 texture = entry.m_shadowTransform * Math::Point3(corner);
            EXPECT_NEAR(texture.getX(), 0.5f * clip.getX() + 0.5f, 1e-5f);
            EXPECT_NEAR(texture.getY(), -0.5f * clip.getY() + 0.5f, 1e-5f);
        }
        // The fit is tight: some corner reaches the edge of the range.
        EXPECT_GT(maxX, 0.98f) << split;
        EXPECT_LT(entry.m_projectionNear, entry.m_projectionFar);
        sliceNear = entry.m_farPlane;
    }
}

TEST_F(ShadowSplits, AnOrthographicCameraGivesSlicesOfConstantWidth) {
    bindSun("CascadedShadowMap", 3);
    // The sun looks along the camera, so a slice's width is its footprint.
    m_sunMatrix.setMatrix(Matrix4::identity());
    // With both matrices set to identity, the light's axes match the camera's. The fit must pick
    // up matrices changed after the sun was bound.
    m_cameraMatrix.setMatrix(Matrix4::identity());
    std::vector<float> perspective, orthographic;
    ASSERT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NO_ERROR);
    for (std::uint32_t split = 0; split < 3; ++split) {
        // An orthographic projection scales x by 2 / width, so dividing 2 by that element recovers
        // the width: 0.125 would mean 16 units.
        perspective.push_back(2.0f / m_caster.m_splits[split].m_projectionMatrix.getElem(0, 0));
    }
    m_camera.m_projectionMatrix = Matrix4::orthographic(-8.0f, 8.0f, -4.0f, 4.0f, 1.0f, 500.0f);
    ASSERT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NO_ERROR);
    for (std::uint32_t split = 0; split < 3; ++split) {
        orthographic.push_back(2.0f / m_caster.m_splits[split].m_projectionMatrix.getElem(0, 0));
    }
    for (std::uint32_t split = 0; split < 3; ++split) {
        // 16 across plus the snapping margins.
        EXPECT_NEAR(orthographic[split], 16.0f, 0.1f) << split;
    }
    // Under the perspective camera the footprint grows with distance, from about 29 units at far
    // plane 20 to about 217 at 150, so the last split is well over twice as wide as the first.
    EXPECT_LT(perspective[0] * 2.0f, perspective[2]);
}

// Checks that a spot light's projection takes its opening from the cone and its depth from the
// light's range, not from the camera's slices.
TEST_F(ShadowSplits, ASpotLightUsesOnePerspectiveAlongItsCone) {
    PLight spot;
    spot.m_lightType = getSpotLightType();
    spot.setOuterConeAngle(0.5f);
    PWorldMatrix spotMatrix;
    spotMatrix.setMatrix(Matrix4::translation(Vector3(0.0f, 10.0f, 0.0f)));
    spot.setLocalToWorldMatrix(&spotMatrix);
    PShadowCaster caster;
    ASSERT_EQ(caster.setLight(&spot, PShadowCasterType::find("PCFShadowMap"), 1), ZE_RESULT_NO_ERROR);
    for (float range : {800.0f, 100.0f}) {
        spot.setRange(0.0f, range);
        ASSERT_EQ(updateSplits(caster, m_camera), ZE_RESULT_NO_ERROR);
        const PShadowCaster::PShadowSplit& split = caster.m_splits[0];
        // The far plane lies beyond the light's range and is not a fixed multiple of it: 800 gives
        // 1000, a factor of 1.25, while 100 gives 200, a factor of 2.
        const float expectedFar = range == 800.0f ? 1000.0f : 200.0f;
        EXPECT_FLOAT_EQ(split.m_projectionFar, expectedFar);
        EXPECT_FLOAT_EQ(split.m_projectionNear, 0.1f);
        // The scale is the cotangent of the outer cone angle, about 1.83 for 0.5, so that angle is
        // measured from the axis to the edge of the cone.
        EXPECT_NEAR(split.m_projectionMatrix.getElem(0, 0), std::tan(1.5707963f - 0.5f), 1e-5f);
        // This element copies the negated view z into w, which marks the matrix as a perspective
        // one.
        EXPECT_EQ(split.m_projectionMatrix.getElem(2, 3), -1.0f);
        // Device depth 0 at the near plane and 1 at the far one, below the light.
        for (float depth : {0.1f, expectedFar}) {
            // The spot is not rotated, so its axis runs along negative z at height 10 and these
            // points lie on it. Unlike the directional splits, the depth must be divided by w
            // here.
            const Vector4 clip = split.m_viewProjectionMatrix * Math::Point3(0.0f, 10.0f, -depth);
            EXPECT_NEAR(clip.getZ() / clip.getW(), depth == 0.1f ? 0.0f : 1.0f, 1e-4f);
        }
    }
    // The light and the caster are unlinked while both still exist.
    caster.setLight(nullptr, nullptr, 0);
}

TEST_F(ShadowSplits, CombinedSplitsShareOneAtlasInATileGrid) {
    PCluster cluster;
    PRenderTarget* atlas = createShadowTarget(&cluster, 1024);
    PRenderTarget* spare = createShadowTarget(&cluster, 1024);
    ASSERT_NE(atlas, nullptr);
    bindSun("CombinedCascadedShadowMap", 3);
    // The whole-texture transforms, before the tiles move them.
    ASSERT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NO_ERROR);
    std::vector<Matrix4> whole;
    for (std::uint32_t split = 0; split < 3; ++split) {
        whole.push_back(m_caster.m_splits[split].m_shadowTransform);
    }
    PRenderTarget* textures[] = {spare, atlas, spare};
    // Starting at 1 shows that assignment begins at the caller's index; the spare targets on
    // either side would give a wrong choice away. The index then moves on by one, as all three
    // splits use the same texture.
    std::uint32_t index = 1;
    ASSERT_EQ(assignShadowMaps(m_caster, index, m_camera, textures, 3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(index, 2u);
    const std::uint32_t offsets[3][2] = {{0, 0}, {512, 0}, {0, 512}};
    const Math::Point3 probe(3.0f, -1.0f, 12.0f);
    for (std::uint32_t split = 0; split < 3; ++split) {
        const PShadowCaster::PShadowSplit& entry = m_caster.m_splits[split];
        EXPECT_EQ(entry.m_shadowMap, atlas);
        EXPECT_EQ(entry.m_tileX, offsets[split][0]) << split;
        EXPECT_EQ(entry.m_tileY, offsets[split][1]) << split;
        EXPECT_EQ(entry.m_tileWidth, 512u);
        EXPECT_EQ(entry.m_tileHeight, 512u);
        const Vector4 before = whole[split] * probe;
        const Vector4 after = entry.m_shadowTransform * probe;
        // A tile is half the atlas in each direction, so coordinates are halved and then shifted
        // by the tile's offset. The shift is multiplied by w so that it stays right after a
        // division by w.
        EXPECT_NEAR(after.getX(), before.getX() * 0.5f + before.getW() * offsets[split][0] / 1024.0f, 1e-5f);
        // Tile rows count from the bottom while texture y runs downwards, so the vertical offset
        // is turned round: m_tileY = 0 shifts y by 0.5, and m_tileY = 512 shifts it by 0.
        EXPECT_NEAR(after.getY(),
                    before.getY() * 0.5f + before.getW() * (1024.0f - (offsets[split][1] + 512.0f)) / 1024.0f, 1e-5f);
        EXPECT_NEAR(after.getZ(), before.getZ(), 1e-6f);
    }
    // Without a texture left, no split keeps a map.
    index = 3;
    // Index 3 equals the texture count, so nothing is left to take. The call still succeeds, but
    // it must clear the maps the splits kept from the first assignment.
    ASSERT_EQ(assignShadowMaps(m_caster, index, m_camera, textures, 3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(index, 3u);
    for (std::uint32_t split = 0; split < 3; ++split) {
        EXPECT_EQ(m_caster.m_splits[split].m_shadowMap, nullptr);
    }
}

// Splits of this type each consume one texture and cover it whole, so the tile size comes from the
// target, 2048 or 512. Two textures for three splits leave the last without a map, which is not an
// error.
TEST_F(ShadowSplits, SeparateMapsGoSplitBySplitWhileTexturesLast) {
    PCluster cluster;
    PRenderTarget* first = createShadowTarget(&cluster, 2048);
    PRenderTarget* second = createShadowTarget(&cluster, 512);
    bindSun("CascadedShadowMap", 3);
    PRenderTarget* textures[] = {first, second};
    std::uint32_t index = 0;
    ASSERT_EQ(assignShadowMaps(m_caster, index, m_camera, textures, 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(m_caster.m_splits[0].m_shadowMap, first);
    EXPECT_EQ(m_caster.m_splits[0].m_tileWidth, 2048u);
    EXPECT_EQ(m_caster.m_splits[1].m_shadowMap, second);
    EXPECT_EQ(m_caster.m_splits[1].m_tileHeight, 512u);
    EXPECT_EQ(m_caster.m_splits[1].m_tileX, 0u);
    EXPECT_EQ(m_caster.m_splits[2].m_shadowMap, nullptr);
}

TEST_F(ShadowSplits, UnfitCastersAreRefusedAndKeepTheirMatrices) {
    PShadowCaster noLight;
    // This caster has a split but no light; the next case has a light but no splits. Both must be
    // refused.
    ASSERT_EQ(noLight.resizeSplits(1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(updateSplits(noLight, m_camera), ZE_RESULT_NOT_INITIALIZED);

    bindSun("CascadedShadowMap", 1);
    ASSERT_EQ(m_caster.resizeSplits(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NOT_INITIALIZED);

    PLight spot;
    spot.m_lightType = getSpotLightType();
    PShadowCaster twoOnASpot;
    ASSERT_EQ(twoOnASpot.setLight(&spot, PShadowCasterType::find("PCFShadowMap"), 1), ZE_RESULT_NO_ERROR);
    // setLight is given one split, and the second is added afterwards, so the spot light reaches
    // the fitting with two.
    ASSERT_EQ(twoOnASpot.resizeSplits(2), ZE_RESULT_NO_ERROR);
    // A projection that no fit would produce, so finding its x translation of 9 afterwards proves
    // that the refused caster was not written to.
    const Matrix4 marker = Matrix4::translation(Vector3(9.0f, 9.0f, 9.0f));
    twoOnASpot.m_splits[0].m_projectionMatrix = marker;
    PCluster cluster;
    PRenderTarget* texture = createShadowTarget(&cluster, 256);
    twoOnASpot.m_splits[0].m_shadowMap = texture;
    std::uint32_t index = 0;
    // A refusal consumes no texture and leaves the projection alone, yet still clears the old
    // shadow map, so the split is not left with a stale target.
    EXPECT_EQ(assignShadowMaps(twoOnASpot, index, m_camera, &texture, 1), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(twoOnASpot.m_splits[0].m_projectionMatrix.getElem(3, 0), 9.0f);
    EXPECT_EQ(twoOnASpot.m_splits[0].m_shadowMap, nullptr);
    twoOnASpot.setLight(nullptr, nullptr, 0);
}

TEST_F(ShadowSplits, FittingToCastersMakesThemFillTheClipRange) {
    bindSun("CascadedShadowMap", 2);
    // The narrowing starts from an already fitted projection and the caster's light view, so the
    // splits must be updated first.
    ASSERT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NO_ERROR);
    PWorldMatrix placed[2];
    placed[0].setMatrix(Matrix4::translation(Vector3(4.0f, 0.0f, 20.0f)));
    placed[1].setMatrix(Matrix4::translation(Vector3(8.0f, 1.0f, 16.0f)) * Matrix4::rotationY(0.7f));
    PMeshInstanceBounds bounds[2];
    PMeshInstance instances[2];
    PMeshInstance* list[3];
    for (int index = 0; index < 2; ++index) {
        bounds[index].m_worldMatrix = &placed[index];
        // The bounds hold a minimum and a size, not a maximum: -1 and 2 describe a box from -1 to
        // 1 in the instance's own space.
        bounds[index].m_min[0] = bounds[index].m_min[1] = bounds[index].m_min[2] = -1.0f;
        bounds[index].m_size[0] = bounds[index].m_size[1] = bounds[index].m_size[2] = 2.0f;
        instances[index].m_bounds = &bounds[index];
        list[index] = &instances[index];
    }
    PMeshInstance unbounded;
    // An instance without bounds must be passed over: it may neither crash the fit nor widen the
    // result beyond the two boxes.
    list[2] = &unbounded;
    fitSplitToCasters(list, list + 3, m_caster, 0);

    const PShadowCaster::PShadowSplit& split = m_caster.m_splits[0];
    // Built from the projection itself, so the narrowing is measured separately from the derived
    // matrices checked further down.
    const Matrix4 toClip = split.m_projectionMatrix * m_caster.m_lightViewMatrix.toMatrix4();
    Vector3 minimum(1e9f, 1e9f, 1e9f), maximum(-1e9f, -1e9f, -1e9f);
    for (int index = 0; index < 2; ++index) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the counter pick the sign of x, y and z, so corner 5, binary
            // 101, is (1, -1, 1).
            const Math::Point3 local((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                     (corner & 4) ? 1.0f : -1.0f);
            const Vector3 clip = (toClip * placed[index].getMatrix().toMatrix4() * local).getXYZ();
            minimum = Math::minPerElem(minimum, clip);
            maximum = Math::maxPerElem(maximum, clip);
        }
    }
    // Depth is included, and here it also spans -1 to 1: m_projectionMatrix keeps that range,
    // while m_viewProjectionMatrix gives device depth from 0 to 1. That is why only x and y are
    // compared between the two below.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(minimum[axis], -1.0f, 1e-3f) << axis;
        EXPECT_NEAR(maximum[axis], 1.0f, 1e-3f) << axis;
    }
    // The derived matrices follow the new projection.
    const Math::Point3 probe(4.0f, 0.0f, 20.0f);
    const Vector4 viaSplit = split.m_viewProjectionMatrix * probe;
    const Vector4 viaProjection = toClip * probe;
    EXPECT_NEAR(viaSplit.getX(), viaProjection.getX(), 1e-4f);
    EXPECT_NEAR(viaSplit.getY(), viaProjection.getY(), 1e-4f);
    const Vector4 texture = split.m_shadowTransform * probe;
    EXPECT_NEAR(texture.getX(), 0.5f * viaSplit.getX() + 0.5f, 1e-4f);
}

// Narrowing may shrink a split but never enlarge it; otherwise one huge caster would spread the
// shadow map over far more than the camera's slice.
TEST_F(ShadowSplits, CastersBeyondTheRangeKeepTheWholeAxis) {
    bindSun("CascadedShadowMap", 1);
    m_caster.m_splits[0].m_farPlane = 5.0f;
    ASSERT_EQ(updateSplits(m_caster, m_camera), ZE_RESULT_NO_ERROR);
    const Matrix4 before = m_caster.m_splits[0].m_projectionMatrix;
    PMeshInstanceBounds huge;
    // The box runs from -5000 to 5000 on each axis, far past a slice that ends at distance 5, so
    // all sixteen elements of the projection must stay as they were.
    huge.m_min[0] = huge.m_min[1] = huge.m_min[2] = -5000.0f;
    huge.m_size[0] = huge.m_size[1] = huge.m_size[2] = 10000.0f;
    PMeshInstance instance;
    instance.m_bounds = &huge;
    PMeshInstance* list[] = {&instance};
    fitSplitToCasters(list, list + 1, m_caster, 0);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_FLOAT_EQ(m_caster.m_splits[0].m_projectionMatrix.getElem(column, row), before.getElem(column, row));
        }
    }
    // An index beyond the splits changes nothing.
    fitSplitToCasters(list, list + 1, m_caster, 4);
}

}  // namespace
