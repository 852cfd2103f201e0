/*
 * Checks how the shadow manager turns one shadow distance into two split distances and ties a
 * light to a shadow caster. The caster is created in the field's cluster while the target stays
 * with the manager, so the target is made before the light is attached. A changed distance reaches
 * the caster's splits through apply. Detaching, like a refused attach, must leave the field's
 * cluster empty.
 */
#include "framework/animation/shadow_manager.h"

#include <gtest/gtest.h>

#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/shadow_caster.h"
#include "framework/animation/model_nodes.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"

namespace {

using namespace Zizuz::PRendering;

TEST(ShadowManager, SplitsFollowTheShadowDistance) {
    FShadowManager manager;
    EXPECT_FLOAT_EQ(manager.m_nearSplit, 25.0f);
    EXPECT_FLOAT_EQ(manager.m_farSplit, 100.0f);
    // The near split is a quarter of the distance and is also the value returned: 100 gives 25,
    // and 40 gives 10.
    EXPECT_FLOAT_EQ(manager.setShadowDistance(100.0f), 25.0f);
    EXPECT_FLOAT_EQ(manager.setShadowDistance(40.0f), 10.0f);
    EXPECT_FLOAT_EQ(manager.m_farSplit, 40.0f);
}

TEST(ShadowManager, ADirectionalLightGetsTwoSplitsIntoTheTarget) {
    ZizuzTest::ensureDaeTestsStarted();
    FShadowManager manager;
    ASSERT_EQ(manager.createTarget(), 0);
    ASSERT_NE(manager.m_target, nullptr);
    Zizuz::PCluster field;
    // The light lives on the stack, so it is not counted among the field's objects.
    PLight sun;
    sun.m_lightType = getDirectionalLightType();
    ASSERT_EQ(manager.attachLight(&field, &sun), 0);
    ASSERT_NE(manager.m_caster, nullptr);
    EXPECT_EQ(sun.m_shadowCaster, manager.m_caster);
    ASSERT_EQ(manager.m_caster->m_splits.count(), 2u);
    EXPECT_EQ(manager.m_caster->m_splits[0].m_shadowMap, manager.m_target);
    manager.setShadowDistance(40.0f);
    manager.apply();
    EXPECT_FLOAT_EQ(manager.m_caster->m_splits[0].m_farPlane, 10.0f);
    EXPECT_FLOAT_EQ(manager.m_caster->m_splits[1].m_farPlane, 40.0f);
    ASSERT_EQ(manager.m_targets.count(), 2u);
    EXPECT_EQ(manager.m_targets[0], manager.m_target);
    manager.detachLight(&field, &sun);
    EXPECT_EQ(sun.m_shadowCaster, nullptr);
    EXPECT_EQ(manager.m_caster, nullptr);
    EXPECT_EQ(countClusterObjects(&field), 0u);
    // Without a caster only the light's link is cleared.
    sun.m_shadowCaster = reinterpret_cast<PShadowCaster*>(&sun);
    manager.detachLight(&field, &sun);
    EXPECT_EQ(sun.m_shadowCaster, nullptr);
    manager.release();
    EXPECT_EQ(manager.m_targets.count(), 0u);
}

TEST(ShadowManager, ARefusedBindDeletesTheCasterAndAnswersItsCode) {
    ZizuzTest::ensureDaeTestsStarted();
    FShadowManager manager;
    Zizuz::PCluster field;
    // A point light takes no cascades.
    PLight lamp;
    lamp.m_lightType = getPointLightType();
    ZizuzTest::RecordingSink sink;
    EXPECT_NE(manager.attachLight(&field, &lamp), 0);
    // Whatever was created before the bind was refused has to be gone again, from the manager, the
    // light and the cluster alike.
    EXPECT_EQ(manager.m_caster, nullptr);
    EXPECT_EQ(lamp.m_shadowCaster, nullptr);
    EXPECT_EQ(countClusterObjects(&field), 0u);
}

}  // namespace
