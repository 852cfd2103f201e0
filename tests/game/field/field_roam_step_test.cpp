// The field's smaller steps: the camera step's jump mark and its stop for
// screens, the map time past where a float would stop, and the characters'
// previous placement.
#include <gtest/gtest.h>

#include <cmath>

#include "game/field/char_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr const char* kMap = R"(Ops version=1
  MapSetting
)";

class FieldRoamStep : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kMap); }
};

TEST_F(FieldRoamStep, TheCameraStepMarksAJump) {
    enter("m0100", "DefaultEntry");
    CharWork* player = m_field->addCharacter(m_field->getPlayerChrId());
    ASSERT_NE(player, nullptr);
    m_field->m_player = player;
    EXPECT_FLOAT_EQ(m_field->updateCamera(1.0f / 30.0f), 1.0f);
    m_field->m_cameraJumped = 0;
    // No time: no step result and no mark, however far the player went.
    player->setPosition(Vector3(40.0f, 0.0f, 40.0f));
    m_field->getCameraMngr().requestSnap();
    EXPECT_FLOAT_EQ(m_field->updateCamera(0.0f), 0.0f);
    EXPECT_EQ(m_field->m_cameraJumped, 0);
    // A snap to the player gone far again moves the camera by much more
    // than a unit.
    player->setPosition(Vector3(-40.0f, 0.0f, -40.0f));
    m_field->getCameraMngr().requestSnap();
    EXPECT_FLOAT_EQ(m_field->updateCamera(1.0f / 30.0f), 1.0f);
    EXPECT_EQ(m_field->m_cameraJumped, 1);
    // Standing still afterwards marks nothing.
    m_field->m_cameraJumped = 0;
    for (int n = 0; n < 3; ++n) {
        (void)m_field->updateCamera(1.0f / 30.0f);
    }
    EXPECT_EQ(m_field->m_cameraJumped, 0);
    // An open camp menu holds the camera.
    m_field->getHeapMembers().campMenu->open();
    EXPECT_FLOAT_EQ(m_field->updateCamera(1.0f / 30.0f), 0.0f);
    (void)m_field->getHeapMembers().campMenu->close();
    m_field->m_player = nullptr;
}

TEST_F(FieldRoamStep, TheMapTimeKeepsGrowingPastAFloatsReach) {
    // After 200 hours a float step of a frame would be lost; the double keeps it.
    const double start = 200.0 * 3600.0;
    m_field->m_mapTime = start;
    for (int n = 0; n < 60; ++n) {
        m_field->updateMapTime(1.0f / 60.0f);
    }
    EXPECT_NEAR(m_field->getMapTime() - start, 1.0, 1e-6);
    const float wrapped = m_field->getRendererTime();
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 3600.0f);
    EXPECT_NEAR(wrapped, 1.0f, 1e-3f) << "200 hours are whole periods";
}

TEST_F(FieldRoamStep, ThePreviousPlacementIsTakenFirst) {
    enter("m0100", "DefaultEntry");
    CharWork* c = m_field->addCharacter(50);
    c->setPosition(Vector3(1.0f, 2.0f, 3.0f));
    c->setRotation(Vector3(0.0f, 0.5f, 0.0f));
    m_field->storePreviousPositions();
    EXPECT_FLOAT_EQ(c->m_prevPosition.getZ(), 3.0f);
    EXPECT_FLOAT_EQ(c->m_prevRotation.getY(), 0.5f);
}

}  // namespace
