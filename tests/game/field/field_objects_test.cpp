// What the field objects are answered while a field runs: the field's object
// world is installed with its scene, answers from the field's camera, its
// settings and the application, and is taken out again when the scene ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/field/char_work.h"
#include "game/field/field_char_world.h"
#include "game/field/field_state_flags.h"
#include "game/field/field_object_world.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FieldObjects : public FieldTest::FieldOnMaps {};

TEST_F(FieldObjects, TheFieldsWorldAnswersWhileItsSceneRuns) {
    ObjectWorld& world = getObjectWorld();
    ASSERT_EQ(&world, m_field->getObjectWorld());
    EXPECT_TRUE(world.hasFieldMap());

    // The camera manager's view: its eye, its target in view, and a point
    // behind the eye out of it.
    const KX3CameraMngr& camera = m_field->getCameraMngr();
    Vector3 eye(0, 0, 0);
    ASSERT_TRUE(world.getCameraEye(eye));
    EXPECT_NEAR(eye.getZ(), camera.getEye().getZ(), 1e-5f);
    EXPECT_GT(Zizuz::Math::length(eye - camera.getLiveTarget()), 1.0f);
    EXPECT_TRUE(world.isSphereVisible(camera.getLiveTarget(), 0.1f));
    EXPECT_FALSE(world.isSphereVisible(eye + camera.getViewDirection() * 5.0f, 0.1f)) << "behind the camera";

    // The time-of-day table in its order, ended by an empty name.
    const ObjectVisibilityRow* night = world.getVisibilityRow(6);
    ASSERT_NE(night, nullptr);
    EXPECT_STREQ(night->m_name, "_night");
    EXPECT_EQ(night->m_columns[6], 1);
    EXPECT_EQ(night->m_columns[0], 0);
    EXPECT_STREQ(world.getVisibilityRow(15)->m_name, "_late");
    EXPECT_EQ(world.getVisibilityRow(16), nullptr);

    // The active colour set's node flags are the overrides.
    m_field->getEnvironment().activeColorSet.nodeFlags.reset();
    NodeFlagEntry flag{};
    std::strcpy(flag.name, "_lamp");
    flag.value = 1;
    ASSERT_EQ(m_field->getEnvironment().activeColorSet.nodeFlags.pushBack(flag), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(world.getVisibilityOverrideCount(), 1u);
    EXPECT_STREQ(world.getVisibilityOverride(0)->m_pattern, "_lamp");
    EXPECT_EQ(world.getVisibilityOverride(0)->m_kind, ObjectVisibilityOverride::kShow);
    EXPECT_EQ(world.getVisibilityOverride(1), nullptr);

    // Reach, shadow limit and sway from the map's settings.
    FieldEnvironment& environment = m_field->getEnvironment();
    environment.workingFarClip = 250.0f;
    environment.shadowVertical.current = 2.0f;
    environment.shadowUpstair.current = 3.5f;
    environment.windDir.current = 90.0f;
    environment.windPower.current = 2.0f;
    ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
    EXPECT_EQ(world.getDrawRange(), 250.0f);
    EXPECT_EQ(world.getShadowHeightLimit(), 5.5f);
    const Vector3 sway = world.getSwayVector();
    EXPECT_NEAR(Zizuz::Math::length(sway), 2.0f, 1e-4f) << "the wind's direction at its power";
    EXPECT_NEAR(sway.getY(), 0.0f, 1e-6f);

    // The application's answers: scenario flags, the outline values.
    m_app.setFlag(123);
    EXPECT_TRUE(world.checkFlag(123));
    EXPECT_FALSE(world.checkFlag(KX3App::kFlagCount)) << "past the flags";
    m_app.m_outlineColour = Zizuz::Math::Vector4(1, 0, 0, 1);
    Zizuz::Math::Vector4 parameters;
    Zizuz::Math::Vector4 colour;
    world.getOutline(parameters, colour);
    EXPECT_EQ(colour.getX(), 1.0f);
    EXPECT_EQ(world.playSe(0, nullptr), 9) << "id 0 plays nothing";
    EXPECT_EQ(world.loadAsset("NO_SUCH_PACKAGE", -1), 0u);
    EXPECT_EQ(m_field->getLoadedAssetCount(), 0u);

    // A map object asks through it.
    ObjectWork jar("kit", "jar", ObjectWork::kFlagBreakable);
    ObjectBreakRecord broken;
    broken.m_state = ObjectBreakRecord::kStateBroken;
    jar.setBreakRecord(&broken);
    jar.setBreakParams("jar", 0, 0, 0, 124, 0, 0);
    EXPECT_TRUE(jar.isBroken(1));
    m_app.setFlag(124);
    EXPECT_FALSE(jar.isBroken(1)) << "the application's scenario flag";
    jar.setSwayFactor(1.0f);
    Zizuz::Math::Matrix4 matrix;
    EXPECT_NEAR(Zizuz::Math::length(jar.getWorldMatrix(matrix).getTranslation()), 2.0f, 1e-4f);

    ASSERT_EQ(m_app.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    m_field = nullptr;
    EXPECT_NE(&getObjectWorld(), static_cast<ObjectWorld*>(nullptr));
    EXPECT_FALSE(getObjectWorld().hasFieldMap()) << "the field's world left with its scene";
}

// The characters read the field's own state through it: the application's
// pause word, the map's pending request, the vehicle and its speed, the
// popup draw layers (each popup in one), the footstep cycling and step count,
// the camera target's height, levels, the shadow option and light colour.
TEST_F(FieldObjects, TheFieldsCharacterWorldAnswersFromTheFieldsState) {
    auto* world = dynamic_cast<FieldCharWorld*>(&getCharWorld());
    ASSERT_NE(world, nullptr);
    m_app.m_fieldPauseFlags = 0x10;
    EXPECT_EQ(world->getFieldPauseFlags(), 0x10u) << "the camp menu pauses the monsters";
    EXPECT_FALSE(world->hasPendingRequest());
    m_field->m_charState.pendingRequest = 3;
    EXPECT_TRUE(world->hasPendingRequest());

    CharWork* vehicle = m_field->addCharacter(61);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FALSE(world->isPlayerVehicle(*vehicle));
    m_field->m_vehicleId = 61;
    vehicle->m_moveSpeed = 7.5f;
    EXPECT_TRUE(world->isPlayerVehicle(*vehicle));
    EXPECT_FLOAT_EQ(world->getPlayerSpeed(), 7.5f);

    Popup& balloon = m_field->m_popups[0];
    world->addPopupToDrawList(balloon, 3);
    world->addPopupToDrawList(balloon, 3);
    world->addPopupToDrawList(balloon, 7);
    EXPECT_EQ(m_field->m_popups.getLayer(3), &balloon);
    EXPECT_EQ(balloon.getNext(), nullptr) << "once in its layer";
    EXPECT_EQ(m_field->m_popups.getLayer(0), nullptr);
    balloon.removeFromList();

    EXPECT_FALSE(world->cyclesFootstepVariants());
    m_field->m_charState.footstepCycling = 1;
    EXPECT_TRUE(world->cyclesFootstepVariants());
    world->countPlayerStep();
    world->countPlayerStep();
    EXPECT_EQ(m_field->m_charState.playerSteps, 2u);
    float height = -1.0f;
    ASSERT_TRUE(world->getCameraTargetHeight(height));
    EXPECT_FLOAT_EQ(height, m_field->getCameraMngr().getLiveTarget().getY());

    ASSERT_NE(m_app.getCharacterStatus(0), nullptr);
    m_app.getCharacterStatus(0)->level = 33;
    EXPECT_EQ(world->getCharacterLevel(0), 33);
    EXPECT_EQ(world->getCharacterLevel(64), 1) << "no status record";
    EXPECT_FALSE(world->areRealShadowsOff());
    m_app.m_realShadowsOff = 1;
    EXPECT_TRUE(world->areRealShadowsOff());
    EXPECT_FLOAT_EQ(world->getLightColour().getX(), m_field->getLightColour().current.getX());
    m_app.m_fieldPauseFlags = 0;
    m_app.m_realShadowsOff = 0;
}

TEST_F(FieldObjects, TheFieldsCharacterWorldRunsWithItsScene) {
    auto* world = dynamic_cast<FieldCharWorld*>(&getCharWorld());
    ASSERT_NE(world, nullptr) << "the field installs its characters' world at scene set-up";
    EXPECT_FALSE(world->isEventRunning());
    m_field->setEventScriptRunning(true);
    EXPECT_TRUE(world->isEventRunning());
    m_field->setEventScriptRunning(false);
    // Encounters wait for the map change, the duct and the event script.
    EXPECT_FALSE(world->blocksEncounters());
    const std::uint32_t flags = m_app.getStateFlags();
    for (std::uint32_t bit : {StateFlag::kMapChangeInProgress.mask, StateFlag::kDuct.mask}) {
        m_app.setStateFlags(flags | bit);
        EXPECT_TRUE(world->blocksEncounters()) << bit;
        m_app.setStateFlags(flags);
    }
    m_field->setEventScriptRunning(true);
    EXPECT_TRUE(world->blocksEncounters()) << "an event script";
    m_field->setEventScriptRunning(false);
    ASSERT_TRUE(m_app.requestMapChange("t0010", "", 0, false, false));
    EXPECT_TRUE(world->blocksEncounters()) << "a map change asked for";
    m_app.setStateFlags(flags);
    EXPECT_TRUE(world->blocksEncounters()) << "the request waits to be taken";
    m_app.clearMapChangePending();
    EXPECT_FALSE(world->blocksEncounters());
    m_field->setBattleRunning(true);
    EXPECT_TRUE(world->isBattleRunning()) << "no steps while a battle runs";
    m_field->setBattleRunning(false);
    CharWork stranger(60);
    EXPECT_FALSE(world->isFootstepPlayer(stranger));
    if (CharWork* player = m_field->getPlayerChara()) {
        EXPECT_TRUE(world->isFootstepPlayer(*player));
    }

    ASSERT_EQ(m_app.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    m_field = nullptr;
    EXPECT_EQ(dynamic_cast<FieldCharWorld*>(&getCharWorld()), nullptr) << "the neutral world is back";
}

}  // namespace
