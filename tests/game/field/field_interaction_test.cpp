// Interaction targets on a running field: strict reach, a character's own
// look point, no reopening, the scale in ducts, popup types and the tables.
#include <gtest/gtest.h>

#include "game/field/char_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FieldInteraction : public FieldTest::FieldOnMaps {
protected:
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Six units in front of the camera (its view direction points back at the eye).
        const KX3CameraMngr& camera = m_field->getCameraMngr();
        Vector3 ahead = -camera.getViewDirection();
        ahead.setY(0.0f);
        ahead = Zizuz::Math::normalize(ahead);
        m_base = camera.getEye() + ahead * 6.0f;
        m_base.setY(0.0f);
        m_player = m_field->addCharacter(1);
        ASSERT_NE(m_player, nullptr);
        m_field->setPlayerChr(1);
        m_player->setPosition(m_base);
        m_player->setCollisionRadius(0.4f);
    }
    void TearDown() override {
        m_field->ReleaseMap();
        FieldOnMaps::TearDown();
    }
    LookPoint* look(const char* name, float dx, std::uint16_t type, std::uint16_t chrId = 0xFFFF) {
        const float at[3] = {m_base[0] + dx, 0.0f, m_base[2]};
        const float mark[3] = {0.0f, 1.0f, 0.0f};
        LookPoint* made = m_field->addLookPoint(name, type, name, chrId, at, mark, 1.5f, 0x1);
        if (made != nullptr) {
            made->position[0] = at[0];
        }
        return made;
    }
    CharWork* talker(std::uint16_t id, float dx) {
        CharWork* c = m_field->addCharacter(id);
        if (c != nullptr) {
            c->setPosition(m_base + Vector3(dx, 0.0f, 0.0f));
            c->setCollisionRadius(0.4f);
        }
        return c;
    }
    Vector3 m_base = Vector3(0.0f, 0.0f, 0.0f);
    CharWork* m_player = nullptr;
};

TEST_F(FieldInteraction, ALookPointAtExactlyItsReachIsNotTheTarget) {
    look("edge", 1.5f, 2);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0xFFFF);
    EXPECT_FALSE(m_field->m_actionPopup.isOpen());
    m_player->setPosition(m_base + Vector3(0.01f, 0.0f, 0.0f));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0);
    EXPECT_EQ(m_field->getInteraction().actionKind, 27);
    EXPECT_EQ(m_field->getInteraction().priority, 128);
    EXPECT_TRUE(m_field->m_buttonPopup.isOpen());
}

TEST_F(FieldInteraction, OnlyALookPointInFrontOfTheCameraIsTheTarget) {
    const KX3CameraMngr& camera = m_field->getCameraMngr();
    Vector3 back = camera.getViewDirection();
    back.setY(0.0f);
    back = Zizuz::Math::normalize(back);
    // A look point three units behind the eye, the player beside it.
    const Vector3 behind = camera.getEye() + back * 3.0f;
    const float at[3] = {behind[0], 0.0f, behind[2]};
    const float mark[3] = {0.0f, 1.0f, 0.0f};
    ASSERT_NE(m_field->addLookPoint("behind", 2, "behind", 0xFFFF, at, mark, 1.5f, 0x1), nullptr);
    m_player->setPosition(Vector3(at[0] + 0.5f, 0.0f, at[2]));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0xFFFF) << "behind the eye";
    look("ahead", 0.0f, 2);
    m_player->setPosition(m_base + Vector3(0.5f, 0.0f, 0.0f));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 1) << "in front of the camera";
}

// The reach of a talk: both collision radii (0.4 each) and the character's
// contact margin, 0.4 unless a script set it.
TEST_F(FieldInteraction, ACharacterIsTalkedToWithinBothRadiiAndItsContactMargin) {
    CharWork* other = talker(43, 1.1f);
    ASSERT_NE(other, nullptr);
    const struct {
        float margin;
        float dx;
        bool reached;
    } cases[] = {{0.4f, 1.1f, true}, {0.4f, 1.25f, false}, {0.0f, 0.7f, true}, {0.0f, 0.9f, false}, {1.0f, 1.7f, true}};
    for (const auto& c : cases) {
        other->setContactMargin(c.margin);
        other->setPosition(m_base + Vector3(c.dx, 0.0f, 0.0f));
        m_field->updateInteractionTargets();
        EXPECT_EQ(m_field->m_talkTargetId, c.reached ? 43 : 0xFFFF) << "margin " << c.margin << " at " << c.dx;
    }
}

TEST_F(FieldInteraction, TheCharactersOwnLookPointWinsOverTheCharacter) {
    ASSERT_NE(talker(40, 0.6f), nullptr);
    look("LP_40", 1.4f, 11, 40);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0) << "the look point is farther but belongs to the character";
    EXPECT_EQ(m_field->m_talkTargetId, 0xFFFF);
}

TEST_F(FieldInteraction, AKeptTalkTargetIsNotOpenedAgain) {
    ASSERT_NE(talker(41, 0.6f), nullptr);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_talkTargetId, 41);
    EXPECT_EQ(m_field->getInteraction().actionKind, 23);
    const std::uint32_t opens = m_field->getInteraction().actionOpens;
    m_field->updateInteractionTargets();
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().actionOpens, opens) << "no reopening while both popups show";
    m_field->getCharacter(1)->setPosition(m_base + Vector3(9.0f, 0.0f, 0.0f));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_talkTargetId, 0xFFFF);
    EXPECT_TRUE(m_field->m_actionPopup.isFadingOut()) << "no target closes both over 0.2 s";
    EXPECT_TRUE(m_field->m_buttonPopup.isFadingOut());
    m_field->m_popups.updateDrawLayers(0.25f);
    EXPECT_FALSE(m_field->m_actionPopup.isOpen());
    EXPECT_FALSE(m_field->m_buttonPopup.isOpen());
}

TEST_F(FieldInteraction, InDuctsAnUnboundPopupIsHalfAsLarge) {
    look("vent", 0.5f, 3);
    m_app.setStateFlags(m_app.getStateFlags() | (1u << 28));
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().scale, 0.5f);
    EXPECT_EQ(m_field->getInteraction().inWorld, 1);
}

TEST_F(FieldInteraction, PopupTypeThirtyOneHidesOnlyALookPointsActionPopup) {
    CharWork* shy = talker(42, 0.6f);
    ASSERT_NE(shy, nullptr);
    shy->m_fieldPopupType = 31;
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_talkTargetId, 42);
    EXPECT_EQ(m_field->getInteraction().actionKind, 23) << "31 is not in the talk list";
    EXPECT_TRUE(m_field->m_actionPopup.isOpen());
    look("LP_42", 0.7f, 5, 42);
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_lookPointTarget, 0);
    EXPECT_EQ(m_field->getInteraction().actionKind, 255);
    EXPECT_TRUE(m_field->m_actionPopup.isFadingOut()) << "kind 255 closes it over 0.2 s";
    m_field->m_popups.updateDrawLayers(0.25f);
    EXPECT_FALSE(m_field->m_actionPopup.isOpen());
    EXPECT_TRUE(m_field->m_buttonPopup.isOpen()) << "the button popup still opens";
    m_field->m_playerControl.m_controlEnabled = 0;
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->getInteraction().disabled, 1);
}

TEST(InteractionTables, KindsAndPrioritiesByTypeWithTheOtherRows) {
    struct Case {
        std::uint16_t type;
        std::int32_t action;
        std::int32_t button;
        std::int32_t priority;
    } const cases[] = {{2, 27, 27, 128}, {7, 32, 32, 256}, {18, 33, 25, 128}, {21, 37, 25, 256},
                       {16, 25, 25, 0},  {26, 25, 25, 0},  {999, 25, 25, 0},  {0, 25, 25, 256}};
    for (const Case& c : cases) {
        const InteractionKinds kinds = lookPointKinds(c.type, true);
        EXPECT_EQ(kinds.action, c.action) << c.type;
        EXPECT_EQ(kinds.button, c.button) << c.type;
        EXPECT_EQ(lookPointPriority(c.type, 0x1), c.priority) << c.type;
    }
    EXPECT_EQ(lookPointPriority(16, 0x8), 128) << "flag bit 3 forces 128";
    EXPECT_EQ(lookPointKinds(5, false).action, 34);
    EXPECT_EQ(lookPointKinds(11, false).action, 35);
}

}  // namespace
