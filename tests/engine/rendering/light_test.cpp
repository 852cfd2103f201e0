// Lights, light and shadow caster types, shadow casters with their splits
// and transforms, and the shadow target factory.
#include "engine/rendering/light.h"

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// The module is started once for the suite, so the tests share its type tables and must leave them
// as they found them. The test that does register a type keeps it in an inner scope for that
// reason.
class Lights : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ZizuzTest::ensureReflectionStarted();
        ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(registerRenderingClasses(), ZE_RESULT_NO_ERROR);
    }
    // The formats and types the module registered stay out of later suites.
    static void TearDownTestSuite() { getUtilityRendering().terminate(); }

    // Both helpers return null for an unknown name, so a misspelt name in a test turns into a null
    // type and not into an error at the lookup.
    static PLightType* lightType(const char* name) { return PLightType::find(name); }
    static PShadowCasterType* casterType(const char* name) { return PShadowCasterType::find(name); }
};

// The position of each name in these arrays is the index the type must have, and its mask is the
// bit of that index: SpotLight is at 3, so its mask is 8. Reordering the types would change the
// masks as well.
TEST_F(Lights, TypesSitAtTheirIndicesWithTheirMasks) {
    const char* lights[] = {"PointLight",    "DirectionalLight",   "AmbientLight",  "SpotLight",
                            "AreaDiscLight", "AreaSphereLight",    "AreaRectangleLight", "AreaTubeLight",
                            "RadianceVolume", "LocalLightProbe",   "GlobalLightProbe"};
    for (std::uint32_t index = 0; index < kLightTypeCount; ++index) {
        PLightType* type = PLightType::getByIndex(index);
        ASSERT_NE(type, nullptr) << index;
        EXPECT_STREQ(type->getName(), lights[index]);
        EXPECT_EQ(type->m_mask, 1u << index);
        EXPECT_EQ(lightType(lights[index]), type);
    }
    // NoShadow holds index 0 and so has mask 1, not 0: it is a type with a bit of its own, not the
    // absence of one.
    const char* casters[] = {"NoShadow", "PCFShadowMap", "CascadedShadowMap", "CombinedCascadedShadowMap"};
    for (std::uint32_t index = 0; index < kShadowCasterTypeCount; ++index) {
        EXPECT_STREQ(PShadowCasterType::getByIndex(index)->getName(), casters[index]);
        EXPECT_EQ(PShadowCasterType::getByIndex(index)->m_mask, 1u << index);
    }
    // 11 is the first index after the last light type, inside the table but empty; 32 is the first
    // index outside it. Both must read as null.
    EXPECT_EQ(PLightType::getByIndex(11), nullptr);
    EXPECT_EQ(PLightType::getByIndex(32), nullptr);
    EXPECT_EQ(lightType("spotlight"), nullptr) << "names differing in case find nothing";
    EXPECT_EQ(lightType(nullptr), nullptr);
    // Starts out non-null so that the check below proves resolve clears the pointer when it fails.
    // The name asked for differs from the registered one only in the case of one letter.
    PShadowCasterType* found = casterType("NoShadow");
    EXPECT_EQ(PShadowCasterType::resolve(&found, "PCFShadowmap"), ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(found, nullptr);
    // The count also shows that no type from elsewhere is listed beside the built-in ones.
    PArray<PLightType*> all;
    ASSERT_EQ(PLightType::listAll(all), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(all.count(), kLightTypeCount);
}

TEST_F(Lights, ATypeIsRegisteredOnlyIntoAnEmptySlotUnderAFreshName) {
    // Slot 3 belongs to SpotLight. The name is new, so the slot alone causes the refusal, yet the
    // result is the same as for a taken name.
    PLightType sameSlot("MoonLight", 3);
    EXPECT_EQ(PLightType::registerIndexed(&sameSlot), ZE_RESULT_NAME_EXISTS);
    // The reverse case: slot 20 is free but the name is taken. The slot must still be empty
    // afterwards, so the name has to be checked before anything is stored.
    PLightType sameName("SpotLight", 20);
    EXPECT_EQ(PLightType::registerIndexed(&sameName), ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(PLightType::getByIndex(20), nullptr);
    {
        // The inner scope ends the value's life while the test can still look. Its destructor has
        // to take it out of both the slot and the name list, or the table would point at a dead
        // local.
        PLightType fresh("MoonLight", 20);
        ASSERT_EQ(PLightType::registerIndexed(&fresh), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(PLightType::getByIndex(20), &fresh);
    }
    EXPECT_EQ(PLightType::getByIndex(20), nullptr) << "a destroyed value leaves its slot and the list";
    EXPECT_EQ(lightType("MoonLight"), nullptr);
    // 32 is one past the last slot, and a mask of 32 bits has no bit for it either.
    PLightType outside("FarLight", 32);
    EXPECT_EQ(PLightType::registerIndexed(&outside), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
}

// Light type, range, angle and colour are read straight after construction, before any setter
// runs. The point light default is looked up by name, so the types must be registered before a
// light is made.
TEST_F(Lights, ANewLightHasItsDefaultsAndConeAnglesFollowFalloffAndPenumbra) {
    PLight light;
    EXPECT_EQ(light.m_lightType, lightType("PointLight"));
    EXPECT_EQ(light.m_outerRange, 3.4028235e38f);
    EXPECT_FLOAT_EQ(light.m_outerConeAngle, 0.39269909f);
    EXPECT_EQ(light.m_color.getX(), 0.5f);
    EXPECT_EQ(light.m_color.getW(), 1.0f);
    struct Case {
        float falloff, penumbra, inner, outer;
    };
    // Half the falloff is the base angle, and half the penumbra is added on one side only. Falloff
    // 1 and penumbra 0.2 give inner 0.5 and outer 0.5 + 0.1 = 0.6. A penumbra of -0.2 leaves the
    // outer angle at 0.5 and pulls the inner one in to 0.4. Either way the inner angle does not
    // exceed the outer.
    for (const Case& c : {Case{1.0f, 0.2f, 0.5f, 0.6f}, Case{1.0f, -0.2f, 0.4f, 0.5f}, Case{1.0f, 0.0f, 0.5f, 0.5f}}) {
        light.setConeAnglesFromFalloffAndPenumbra(c.falloff, c.penumbra);
        EXPECT_FLOAT_EQ(light.m_innerConeAngle, c.inner) << c.penumbra;
        EXPECT_FLOAT_EQ(light.m_outerConeAngle, c.outer) << c.penumbra;
    }
    // The animation form takes the falloff from x and the penumbra from y: 2.0 / 2 + 0.4 / 2 =
    // 1.2. A null value leaves the angles as they were, so the last check sees 1.2 again.
    Math::Vector4 animated(2.0f, 0.4f, 0.0f, 0.0f);
    light.setConeAnglesFromFalloffAndPenumbraFromAnimation(&animated);
    EXPECT_FLOAT_EQ(light.m_outerConeAngle, 1.2f);
    light.setConeAnglesFromFalloffAndPenumbraFromAnimation(nullptr);
    EXPECT_FLOAT_EQ(light.m_outerConeAngle, 1.2f);
}

// Each row gives a light type, a caster type and a wanted split count, then the result and the
// count actually made. A spot light goes with the PCF map and gets one split even when 4 are asked
// for; a directional light goes with the two cascaded types, where asking for 0 still gives 1. The
// refused pairs end with no splits.
TEST_F(Lights, SetLightBindsOnlyMatchingTypesWithTheirSplits) {
    struct Case {
        const char* light;
        const char* caster;
        std::uint32_t splits;
        PResult result;
        std::uint32_t expectedSplits;
    };
    const Case cases[] = {
        {"PointLight", "PCFShadowMap", 1, ZE_RESULT_INVALID_ARGUMENT, 0},
        {"SpotLight", "PCFShadowMap", 4, ZE_RESULT_NO_ERROR, 1},
        {"SpotLight", "CascadedShadowMap", 2, ZE_RESULT_INVALID_ARGUMENT, 0},
        {"DirectionalLight", "CascadedShadowMap", 3, ZE_RESULT_NO_ERROR, 3},
        {"DirectionalLight", "CombinedCascadedShadowMap", 0, ZE_RESULT_NO_ERROR, 1},
        {"DirectionalLight", "PCFShadowMap", 2, ZE_RESULT_INVALID_ARGUMENT, 0},
        {"AmbientLight", "NoShadow", 1, ZE_RESULT_INVALID_ARGUMENT, 0},
    };
    for (const Case& c : cases) {
        PLight light;
        light.m_lightType = lightType(c.light);
        // Declared after the light, so the caster, which points at the light, is destroyed first.
        PShadowCaster caster;
        EXPECT_EQ(caster.setLight(&light, casterType(c.caster), c.splits), c.result) << c.light << " " << c.caster;
        ASSERT_EQ(caster.m_splits.count(), c.expectedSplits) << c.light << " " << c.caster;
        for (std::uint32_t index = 0; index < c.expectedSplits; ++index) {
            // Each new split gets a far plane 50 further out than the one before: 50, 100, 150 for
            // three splits.
            EXPECT_EQ(caster.m_splits[index].m_farPlane, 50.0f * (index + 1)) << index;
            EXPECT_EQ(caster.m_splits[index].m_shadowMap, nullptr);
        }
        // The link has two ends, caster to light and light to caster. A refused pair must leave
        // both null and the caster's type at NoShadow, so that no half-made link remains.
        bool bound = c.result == ZE_RESULT_NO_ERROR;
        EXPECT_EQ(caster.m_light, bound ? &light : nullptr);
        EXPECT_EQ(light.m_shadowCaster, bound ? &caster : nullptr);
        EXPECT_EQ(caster.m_shadowCasterType, bound ? casterType(c.caster) : casterType("NoShadow"));
    }
}

TEST_F(Lights, RebindingKeepsSplitsAndUnbindingLeavesTheLightsRecord) {
    PLight sun;
    sun.m_lightType = lightType("DirectionalLight");
    PShadowCaster caster;
    ASSERT_EQ(caster.setLight(&sun, casterType("CascadedShadowMap"), 3), ZE_RESULT_NO_ERROR);
    // A new second split would have 100 here, so 75 shows whether the splits were kept or made
    // again.
    caster.m_splits[1].m_farPlane = 75.0f;
    ASSERT_EQ(caster.setLight(&sun, casterType("CascadedShadowMap"), 3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(caster.m_splits[1].m_farPlane, 75.0f) << "same count: the splits stay";
    // A null type with a light given is accepted but does nothing: the wanted count of 2 is
    // ignored and the three splits stay.
    EXPECT_EQ(caster.setLight(&sun, nullptr, 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(caster.m_splits.count(), 3u) << "no type: nothing changes";
    PLight other;
    other.m_lightType = lightType("DirectionalLight");
    // A bound caster does not move to another light directly, even one of a fitting type. It has
    // to be unbound first, and the refusal leaves the old link alone.
    EXPECT_EQ(caster.setLight(&other, casterType("CascadedShadowMap"), 1), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(caster.m_light, &sun);
    // A null light unbinds, whatever type and count come with it: the splits go and the type
    // returns to NoShadow. The light's own pointer back to the caster is left for the caller to
    // clear.
    EXPECT_EQ(caster.setLight(nullptr, casterType("CascadedShadowMap"), 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(caster.m_light, nullptr);
    EXPECT_EQ(caster.m_splits.count(), 0u);
    EXPECT_EQ(caster.m_shadowCasterType, casterType("NoShadow"));
    EXPECT_EQ(sun.m_shadowCaster, &caster) << "the owner clears the light's record itself";
    PShadowCaster unbound;
    // Unbinding a caster that has no light is not an error.
    EXPECT_EQ(unbound.setLight(nullptr, nullptr, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(unbound.m_shadowCasterType, casterType("NoShadow"));
}

TEST_F(Lights, TheShadowSamplerComparesAndClamps) {
    PShadowCaster caster;
    EXPECT_EQ(caster.m_shadowSampler.m_minFilter, 1);
    EXPECT_EQ(caster.m_shadowSampler.m_magFilter, 1);
    EXPECT_EQ(caster.m_shadowSampler.m_wrapS, 2);
    EXPECT_EQ(caster.m_shadowSampler.m_wrapT, 2);
    EXPECT_EQ(caster.m_shadowSampler.m_wrapR, 1);
    // Tested as a bit, so other flags may be set beside it.
    EXPECT_NE(caster.m_shadowSampler.m_flags & PSamplerStateBase::kFlagCompare, 0u);
    EXPECT_EQ(caster.m_zbias, 0.00001f);
}

TEST_F(Lights, TheShadowTransformPullsDepthNearerByTheBiasTimesW) {
    PLight sun;
    sun.m_lightType = lightType("DirectionalLight");
    PShadowCaster caster;
    ASSERT_EQ(caster.setLight(&sun, casterType("CascadedShadowMap"), 2), ZE_RESULT_NO_ERROR);
    // A hundred times the default, so that the bias term stands well clear of rounding in the
    // comparisons below.
    caster.m_zbias = 0.001f;
    // The shift in z, together with a perspective projection, makes w differ from column to
    // column. A bias that was subtracted without the factor w would fail here.
    caster.m_lightViewMatrix = PMatrix4x3(Math::Matrix4::translation(Math::Vector3(1.0f, 2.0f, 3.0f)));
    caster.m_splits[1].m_projectionMatrix = Math::Matrix4::perspective(1.0f, 1.5f, 0.5f, 40.0f);
    caster.updateSplitTransforms(1);
    const PShadowCaster::PShadowSplit& split = caster.m_splits[1];
    // The view is applied first and the projection second, so the projection stands on the left.
    Math::Matrix4 expected = caster.m_splits[1].m_projectionMatrix *
                             Math::Matrix4::translation(Math::Vector3(1.0f, 2.0f, 3.0f));
    // The transform takes clip space to texture space, and since it is multiplied from the left it
    // can be checked column by column. After division by w, x becomes 0.5x + 0.5, so -1 to 1 turns
    // into 0 to 1; y is flipped as well, so 1 turns into 0. Subtracting the bias times w from z
    // means that the depth after the division is nearer by exactly the bias, 0.001, at every
    // distance.
    for (int column = 0; column < 4; ++column) {
        const Math::Vector4& viewProjection = split.m_viewProjectionMatrix.getCol(column);
        const Math::Vector4& shadow = split.m_shadowTransform.getCol(column);
        EXPECT_FLOAT_EQ(viewProjection[2], expected.getCol(column)[2]);
        EXPECT_FLOAT_EQ(shadow[2], viewProjection[2] - 0.001f * viewProjection[3]) << column;
        EXPECT_FLOAT_EQ(shadow[0], 0.5f * viewProjection[0] + 0.5f * viewProjection[3]) << column;
        EXPECT_FLOAT_EQ(shadow[1], -0.5f * viewProjection[1] + 0.5f * viewProjection[3]) << column;
        EXPECT_FLOAT_EQ(shadow[3], viewProjection[3]);
    }
    // Stores a finished shadow transform for split 0 directly, without going through the view and
    // projection.
    caster.setSplitShadowTransform(Math::Matrix4::identity(), 0);
    EXPECT_EQ(caster.m_splits[0].m_shadowTransform.getCol(3)[3], 1.0f);
    // There are only two splits, so index 5 names none. The call has to return without writing;
    // reaching the end of the test is the check.
    caster.updateSplitTransforms(5);
}

TEST_F(Lights, AShadowTargetIsASquareDepth24TextureWithoutMipmaps) {
    PCluster cluster;
    PRenderTarget* target = createShadowTarget(&cluster, 4096);
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->m_name, "Zizuz Shadow Target");
    auto* texture = static_cast<PTexture2D*>(target->m_texture);
    ASSERT_NE(texture, nullptr);
    // Target and texture point at each other, which is why deleting the target below has to touch
    // the texture too.
    EXPECT_EQ(texture->m_renderTarget, target);
    EXPECT_EQ(texture->m_width, 4096u);
    EXPECT_EQ(texture->m_height, 4096u);
    EXPECT_STREQ(texture->getFormatName(), "DEPTH24");
    // Both mip values are zero and the automatic flag is off, so the texture asks for no mip
    // chain.
    EXPECT_EQ(texture->m_mipmapCount, 0u);
    EXPECT_EQ(texture->m_maxMipLevel, 0u);
    EXPECT_EQ(texture->m_textureFlags & PTextureCommonBase::kFlagAutomaticMipmaps, 0);
    EXPECT_NE(texture->m_textureFlags & PTextureCommonBase::kFlagRenderTarget, 0);
    // Making the target only sets up the objects; it is not yet created at this point.
    EXPECT_FALSE(target->isCreated());
    EXPECT_EQ(createShadowTarget(nullptr, 16), nullptr);
    // Only the target is deleted. The texture is still in the cluster and is read on the next
    // line, so its back pointer must have been cleared or it would dangle.
    EXPECT_EQ(cluster.deleteObject(target), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture->m_renderTarget, nullptr) << "the deleted target detached";
}

}  // namespace
