#include "engine/statemachine/character_controller.h"

#include <gtest/gtest.h>

#include "engine/core/object_model.h"
#include "engine/core/vector_math_reflection.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCharacter::PCharacterController;
using Zizuz::PCharacter::PCharacterControllerComponent;

class CharacterController : public ScriptTest {
protected:
    void SetUp() override {
        static const bool registered = [] {
            Zizuz::PClassDescriptor* classes[] = {
                Zizuz::PComponent::getStaticClassDescriptor(),
                Zizuz::PGameplay::PScriptableComponent::getStaticClassDescriptor(),
                Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor(),
                PCharacterController::getStaticClassDescriptor(),
                PCharacterControllerComponent::getStaticClassDescriptor(),
            };
            Zizuz::initializeClasses(classes);
            return true;
        }();
        (void)registered;
        ScriptTest::SetUp();
    }
};

TEST_F(CharacterController, ScriptsSetAndReadTheControllersFrameThroughTheComponent) {
    PCharacterController controller;
    PCharacterControllerComponent component;
    EXPECT_EQ(component.m_componentType, PCharacterControllerComponent::getStaticClassDescriptor());
    setObject("character", &component);
    EXPECT_EQ(number("character:getRotate()"), 0.0) << "no controller: nothing to read";
    ASSERT_EQ(run("character:setRotate(3)"), "");
    component.m_controller = &controller;
    ASSERT_EQ(run("character:setRotate(1.5) character:setForward(Vector(1, 0, 0)) character:setUp(Vector(0, 0, 1))"),
              "");
    EXPECT_EQ(controller.m_rotate, 1.5f);
    EXPECT_EQ(controller.m_forward.getX(), 1.0f);
    EXPECT_EQ(controller.m_up.getZ(), 1.0f);
    EXPECT_EQ(number("character:getRotate()"), 1.5);
    EXPECT_EQ(number("character:getRight().x"), 1.0) << "a new controller's right axis is X";
    EXPECT_EQ(number("character:getUp().z"), 1.0);
}

}  // namespace
