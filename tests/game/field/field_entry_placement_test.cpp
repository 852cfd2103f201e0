// The player put at the entry point of a real field on a Bullet ground, as
// a character of the kit: the entry ground's normal, his script threads and
// his controller's movement inputs, and the mount put behind him.
#include <cmath>
#include <cstdio>

#include "engine/physics/physics_character_controller.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kTilt = 0.2f;
constexpr float kFacing = 0.5f;

class FieldEntryPlacement : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        m_nameRows = {nameRow(0, "Pia", "CH_PIA", "chr_pia"), nameRow(1, "Rix", "CH_RIX", "chr_pia"),
                      nameRow(7, "Horse", "CH_HORSE", ""), nameRow(9, "Mob", "CH_MOB", "")};
        FieldChrCommands::writeFiles();
        // A box of scale 2 turned by kFacing: the entry lies 2 from its middle
        // along the turned +Z, at about (5, 0, 3.8).
        writeMap("m0100", "Ops version=1\n  MapSetting\n  Entrys\n    EntryBox name=\"EN_p\" distance=1.0 "
                          "pos=4.0,0.0,2.0,0.0,0.5,0.0,2.0,2.0,2.0\n");
        writeScript("scripts/ani/dat/chr_pia.dat", ".script chr_pia\n.function \"AniWait\" @w\n.function \"AniLoop\" @l\n"
                                                   "w:\n  return\nl:\n  wait 1000\n  end\n");
    }
    CharWork* create(int id, float x, float z) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "  create_chr %d \"\" \"\" \"\" 0 0x10 0 %.2f 0.00 %.2f 0.00 1.0 1.6 0.4 \"\" \"\" 0 0 0.0 0.0 0",
                      id, x, z);
        run(line);
        return m_field->findChara(static_cast<std::uint16_t>(id));
    }
};

TEST_F(FieldEntryPlacement, ThePlayerTakesTheEntryGroundStopsHisMotionsAndHisMountComesBehindHim) {
    // A slab tilted about Z around the entry point, above the flat ground.
    btCollisionObject& slab = m_boxes->addBox(btVector3(5, 0, 4), btVector3(3, 0.5f, 3), 2);
    slab.setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), kTilt), btVector3(5, 0, 4)));
    m_boxes->world()->updateAabbs();

    CharWork* player = create(0, -8.0f, -8.0f);
    CharWork* mount = create(7, 9.0f, -9.0f);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(mount, nullptr);
    ASSERT_NE(player->getModel(), nullptr);
    m_field->m_player = player;
    m_field->setPlayerChr(0);
    m_field->m_playerMount = mount;
    ASSERT_TRUE(player->play_ani(1, "AniLoop", true, true, true, -1.0f, 1.0f, 0.0f, 0));
    ASSERT_TRUE(player->play_ani(3, "AniLoop", true, true, true, -1.0f, 1.0f, 0.0f, 0));
    player->m_groundNormal = Vector3(0.0f, 0.0f, 1.0f);
    // The model's character controller as the last map left it, walking.
    Zizuz::PPhysics::PPhysicsCharacterController controller;
    controller.m_velocity = 3.0f;
    controller.m_forward = 0.0f;
    controller.m_right = -1.0f;
    player->getModel()->m_characterController = &controller;
    struct Detach {
        FDaeController* model;
        ~Detach() { model->m_characterController = nullptr; }
    } detach{player->getModel()};

    enter("m0100", "EN_p");

    EXPECT_NEAR(m_field->m_entryNormal[0], -std::sin(kTilt), 1e-4f) << "the entry ray met the slab";
    EXPECT_NEAR(player->m_groundNormal.getX(), -std::sin(kTilt), 1e-4f);
    EXPECT_NEAR(player->m_groundNormal.getY(), std::cos(kTilt), 1e-4f);
    EXPECT_NEAR(player->m_groundNormal.getZ(), 0.0f, 1e-4f);
    for (std::int32_t thread : {1, 3}) {
        EXPECT_FALSE(player->isScriptThreadRunning(thread)) << "thread " << thread;
    }
    EXPECT_FLOAT_EQ(controller.m_velocity, 0.0f);
    EXPECT_FLOAT_EQ(controller.m_forward, 1.0f);
    EXPECT_FLOAT_EQ(controller.m_right, 0.0f);

    const Vector3 at(m_field->m_entryPosition[0], m_field->m_entryPosition[1], m_field->m_entryPosition[2]);
    EXPECT_NEAR(player->getPosition().getX(), at.getX(), 1e-4f);
    EXPECT_NEAR(player->getPosition().getZ(), at.getZ(), 1e-4f);
    // His own x axis is (cos, 0, -sin) of his facing, his back (-sin, 0, -cos).
    const float c = std::cos(kFacing);
    const float s = std::sin(kFacing);
    EXPECT_NEAR(mount->getPosition().getX(), at.getX() + 0.3f * c - 0.5f * s, 1e-3f);
    EXPECT_NEAR(mount->getPosition().getZ(), at.getZ() - 0.3f * s - 0.5f * c, 1e-3f);
    EXPECT_NEAR(mount->getRotation().getY(), kFacing, 1e-5f);
}

TEST_F(FieldEntryPlacement, WithoutAnEntryBoxThePlayerTakesTheGroundWhereHeIsPut) {
    // The saved placement lies on the tilted slab; the last entry's ground
    // was another one.
    btCollisionObject& slab = m_boxes->addBox(btVector3(5, 0, 4), btVector3(3, 0.5f, 3), 2);
    slab.setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), kTilt), btVector3(5, 0, 4)));
    m_boxes->world()->updateAabbs();
    CharWork* player = create(0, -8.0f, -8.0f);
    ASSERT_NE(player, nullptr);
    m_field->m_player = player;
    m_field->setPlayerChr(0);
    m_field->m_entryNormal[0] = 0.0f;
    m_field->m_entryNormal[1] = 0.0f;
    m_field->m_entryNormal[2] = 1.0f;
    player->m_groundNormal = Vector3(0.0f, 0.0f, 1.0f);
    const float top = 0.5f / std::cos(kTilt);
    m_field->m_returnPosition[0] = 5.0f;
    m_field->m_returnPosition[1] = top + 0.1f;
    m_field->m_returnPosition[2] = 4.0f;

    enter("m0100", "EN_nowhere");

    EXPECT_NEAR(player->getPosition().getX(), 5.0f, 1e-4f);
    EXPECT_NEAR(player->getPosition().getY(), top, 1e-3f) << "he stands on the slab";
    EXPECT_NEAR(player->m_groundNormal.getX(), -std::sin(kTilt), 1e-4f);
    EXPECT_NEAR(player->m_groundNormal.getY(), std::cos(kTilt), 1e-4f);
    EXPECT_NEAR(player->m_groundNormal.getZ(), 0.0f, 1e-4f);
}

TEST_F(FieldEntryPlacement, EveryEntryParksThePartyIdlesThePlayerAndLetsAWandererDecideAgain) {
    CharWork* player = create(0, -8.0f, -8.0f);
    CharWork* member = create(1, -6.0f, -8.0f);
    CharWork* wanderer = create(9, 6.0f, 6.0f);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(member, nullptr);
    ASSERT_NE(wanderer, nullptr);
    ASSERT_TRUE(m_app.addPartyMember(0));
    ASSERT_TRUE(m_app.addPartyMember(1));
    m_field->m_player = player;
    m_field->setPlayerChr(0);
    player->changeAction(3, 0);
    wanderer->changeAction(2, 0);

    // Not a return from a battle: a plain entry of the map.
    enter("m0100", "EN_p");

    EXPECT_NEAR(member->getPosition().getY(), 1000.0f, 1e-3f) << "the member is parked";
    EXPECT_TRUE(member->hasFlags(CharWork::kFlagInactive));
    EXPECT_FALSE(player->hasFlags(CharWork::kFlagInactive));
    EXPECT_EQ(player->m_actionId, 100);
    EXPECT_EQ(wanderer->m_actionId, 0);
    EXPECT_NEAR(player->getPosition().getY(), 0.0f, 1e-3f) << "the player stands on the ground";
}

}  // namespace
