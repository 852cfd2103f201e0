// A character of a field whose model data brings a physics character: its
// model gets the character in the field's Bullet world, the controller
// inputs walk it there, and releasing the character takes it out again.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>

#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/animation/dae_controller.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/cluster/fixture_objects.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsCharacterController;

constexpr float kStep = 1.0f / 60.0f;

class FieldCharacterController : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        m_nameRows = {nameRow(0, "Pia", "CH_PIA"), nameRow(1, "Ode", "CH_ODE")};
        FieldChrCommands::writeFiles();
    }
    // Without a height it gets no collision cylinder of its own: the
    // physics character is its body. With one, a cylinder of group 0.
    CharWork* create(float x, float z, std::uint16_t id = 0, float height = 0.0f) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "  create_chr %u \"\" \"\" \"\" 0 0x10 0 %.2f 0.00 %.2f 0.00 1.0 %.2f 0.4 \"\" \"\" 0 0 0.0 0.0 0",
                      static_cast<unsigned>(id), x, z, height);
        run(line);
        return m_field->findChara(id);
    }
    void walk(CharWork& character, int frames) {
        for (int i = 0; i < frames; ++i) {
            character.ObjectBase::update(kStep, -1);
            ASSERT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(*m_app.m_gamePhysicsWorld, kStep, false),
                      Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    // Made at (2, 3), it stands there for the frames given, then walks
    // forward at 3 per second for half a second: 1.5 along its +z.
    void expectStandsThenWalks(CharWork& character, const PPhysicsCharacterController& controller, int standing) {
        walk(character, standing);
        EXPECT_NEAR(character.getPosition().getX(), 2.0f, 1e-3f);
        EXPECT_NEAR(character.getPosition().getZ(), 3.0f, 1e-3f);
        EXPECT_TRUE(controller.m_isOnGround);
        character.setControllerParams(3.0f, 1.0f, 0.0f);
        walk(character, 30);
        EXPECT_NEAR(character.getPosition().getX(), 2.0f, 0.05f);
        EXPECT_NEAR(character.getPosition().getZ(), 4.5f, 0.15f);
    }
};

TEST_F(FieldCharacterController, TheModelsCharacterWalksByTheControllerInputsAndLeavesWithTheCharacter) {
    auto* data = ZizuzTools::make<PPhysicsCharacterController>(m_source);
    ASSERT_NE(data, nullptr);
    data->m_radius = 0.3f;
    Zizuz::PPhysics::PPhysicsWorld& world = *m_app.m_gamePhysicsWorld;
    const int objects = world.m_bulletWorld->getNumCollisionObjects();

    CharWork* character = create(2.0f, 3.0f);
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->getModel(), nullptr);
    PPhysicsCharacterController* controller = character->getModel()->getCharacterController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(world.m_characterControllers, controller);
    EXPECT_EQ(world.m_bulletWorld->getNumCollisionObjects(), objects + 1);
    // Placed where the character stands.
    character->refreshModelMatrix();
    EXPECT_NEAR(controller->getPosition().getX(), 2.0f, 1e-4f);
    EXPECT_NEAR(controller->getPosition().getZ(), 3.0f, 1e-4f);

    // Standing: the field entry's inputs hold it in place.
    character->setControllerParams(0.0f, 1.0f, 0.0f);
    expectStandsThenWalks(*character, *controller, 20);

    m_field->releaseCharacter(character);
    EXPECT_EQ(world.m_characterControllers, nullptr);
    EXPECT_EQ(world.m_bulletWorld->getNumCollisionObjects(), objects);
    EXPECT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(world, kStep, false), Zizuz::ZE_RESULT_NO_ERROR);
}

// A character made by script keeps its cylinder for the others to hit; its
// own physics character, standing in that cylinder, is neither pushed nor
// stopped by it, while another character's cylinder still blocks it.
TEST_F(FieldCharacterController, ItsOwnCylinderNeitherPushesNorStopsItAndAnothersBlocksIt) {
    // The one in the way comes first, of a model that brings no physics character.
    CharWork* other = create(2.0f, 6.0f, 1, 1.6f);
    ASSERT_NE(other, nullptr);
    auto* data = ZizuzTools::make<PPhysicsCharacterController>(m_source);
    ASSERT_NE(data, nullptr);
    data->m_radius = 0.3f;
    CharWork* character = create(2.0f, 3.0f, 0, 1.6f);
    ASSERT_NE(character, nullptr);
    FDaeController* model = character->getModel();
    ASSERT_NE(model, nullptr);
    PPhysicsCharacterController* controller = model->getCharacterController();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(other->getModel()->getCharacterController(), nullptr);
    for (CharWork* each : {character, other}) {
        const Zizuz::PPhysics::PPhysicsRigidBody* cylinder =
            each->getModel()->findPhysicsBody(each->getModel()->getRootNode());
        ASSERT_NE(cylinder, nullptr);
        ASSERT_EQ(cylinder->m_collisionGroup, 0);
    }
    character->refreshModelMatrix();

    // No input: it stays where it was made; asked, it walks out of its cylinder.
    expectStandsThenWalks(*character, *controller, 60);
    // Then the other's round cylinder stops it in front, its centre the two
    // radii away (it may slide a little along the curve).
    walk(*character, 60);
    const Vector3 apart = other->getPosition() - character->getPosition();
    EXPECT_GT(std::hypot(apart.getX(), apart.getZ()), 0.4f + 0.3f - 0.05f);
    EXPECT_LT(std::hypot(apart.getX(), apart.getZ()), 0.4f + 0.3f + 0.15f);
    EXPECT_GT(apart.getZ(), 0.5f);
    EXPECT_NEAR(other->getPosition().getX(), 2.0f, 1e-4f);
    EXPECT_NEAR(other->getPosition().getZ(), 6.0f, 1e-4f);
}

}  // namespace
