// A character of a field whose model data brings a physics character: its
// model gets the character in the field's Bullet world, the controller
// inputs walk it there, and releasing the character takes it out again.
#include <btBulletDynamicsCommon.h>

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
        m_nameRows = {nameRow(0, "Pia", "CH_PIA")};
        FieldChrCommands::writeFiles();
    }
    // Without a height it gets no collision cylinder of its own: the
    // physics character is its body.
    CharWork* create(float x, float z) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "  create_chr 0 \"\" \"\" \"\" 0 0x10 0 %.2f 0.00 %.2f 0.00 1.0 0.0 0.4 \"\" \"\" 0 0 0.0 0.0 0", x,
                      z);
        run(line);
        return m_field->findChara(0);
    }
    void walk(CharWork& character, int frames) {
        for (int i = 0; i < frames; ++i) {
            character.ObjectBase::update(kStep, -1);
            ASSERT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(*m_app.m_gamePhysicsWorld, kStep, false),
                      Zizuz::ZE_RESULT_NO_ERROR);
        }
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
    walk(*character, 20);
    EXPECT_NEAR(character->getPosition().getX(), 2.0f, 1e-3f);
    EXPECT_NEAR(character->getPosition().getZ(), 3.0f, 1e-3f);
    EXPECT_TRUE(controller->m_isOnGround);

    // Walking forward at 3 per second for half a second: 1.5 along its +z.
    character->setControllerParams(3.0f, 1.0f, 0.0f);
    walk(*character, 30);
    EXPECT_NEAR(character->getPosition().getX(), 2.0f, 0.05f);
    EXPECT_NEAR(character->getPosition().getZ(), 4.5f, 0.15f);

    m_field->releaseCharacter(character);
    EXPECT_EQ(world.m_characterControllers, nullptr);
    EXPECT_EQ(world.m_bulletWorld->getNumCollisionObjects(), objects);
    EXPECT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(world, kStep, false), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
