// The kinematic character controller: steps along and about the target's own
// axes, the node before the world matrix, resets, the binding to the entity's
// world matrix, and the component's script methods.
#include "engine/statemachine/character_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object_model.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Point3;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PCharacter::PCharacterController;
using Zizuz::PCharacter::PCharacterControllerComponent;

Matrix4 matrixOf(const Zizuz::PWorldMatrix& world) { return world.getMatrix().toMatrix4(); }

// Compares each axis on its own with a small tolerance, and the label tells which case failed.
void expectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.getX(), b.getX(), 1e-5f) << what;
    EXPECT_NEAR(a.getY(), b.getY(), 1e-5f) << what;
    EXPECT_NEAR(a.getZ(), b.getZ(), 1e-5f) << what;
}

TEST(CharacterControllerSteps, TheCasesOfTheController) {
    // One row is a start matrix, an action on the controller and the expected end state. The
    // action is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        Matrix4 start;
        void (*act)(PCharacterController&);
        Vector3 position;
        // This is the negated third column without normalising, so its length carries the scale: a
        // scale of 2 gives (0, 0, -2).
        Vector3 facing;  // -Z
        float zLength;
    };
    const Matrix4 turned = Matrix4::translation(Vector3(1, 2, 3)) * Matrix4::rotationY(0.3f);
    // The scale is applied first and the translation second, so the position stays at (1, 0, 0)
    // while the axes have length 2.
    const Matrix4 scaled = Matrix4::translation(Vector3(1, 0, 0)) * Matrix4::scale(Vector3(2, 2, 2));
    const Case cases[] = {
        {"forward 1 along a Z of length 2 moves 2", scaled, [](PCharacterController& c) { c.setForward(1.0f); },
         Vector3(1, 0, 2), Vector3(0, 0, -2), 2.0f},
        {"right and up move along X and Y", Matrix4::identity(),
         [](PCharacterController& c) {
             // Each setter moves the target at once, and the steps add up: first to (2, 0, 0),
             // then to (2, -1, 0).
             c.setRight(2.0f);
             c.setUp(-1.0f);
         },
         Vector3(2, -1, 0), Vector3(0, 0, -1), 1.0f},
        {"rotate 0 drops the scale, keeps position and facing", scaled,
         [](PCharacterController& c) { c.setRotate(0.0f); }, Vector3(1, 0, 0), Vector3(0, 0, -1), 1.0f},
        {"two turns of 0.5 make one radian", Matrix4::identity(),
         [](PCharacterController& c) {
             // A second call with the same value turns again. After one radian about Y the Z axis
             // is (sin 1, 0, cos 1), and the facing is its negative.
             c.setRotate(0.5f);
             c.setRotate(0.5f);
         },
         Vector3(0, 0, 0), Vector3(-std::sin(1.0f), 0, -std::cos(1.0f)), 1.0f},
        {"reset before binding goes to the identity", turned, [](PCharacterController& c) { c.reset(); },
         Vector3(0, 0, 0), Vector3(0, 0, -1), 1.0f},
        {"reset to a point keeps orientation and scale", scaled,
         [](PCharacterController& c) { c.resetToPoint(Point3(5, 6, 7)); }, Vector3(5, 6, 7), Vector3(0, 0, -2), 2.0f},
        {"reset to a transform takes it", Matrix4::identity(),
         [](PCharacterController& c) { c.resetToTransform(Zizuz::PMatrix4(Matrix4::translation(Vector3(0, 4, 0)))); },
         Vector3(0, 4, 0), Vector3(0, 0, -1), 1.0f},
    };
    for (const Case& c : cases) {
        // The target and the controller are made anew for each row, so no row depends on the one
        // before it. The target is set directly and not through a binding, which leaves the reset
        // transform at the identity.
        Zizuz::PWorldMatrix target;
        target.setMatrix(c.start);
        PCharacterController controller;
        controller.m_targetWorldMatrix = &target;
        c.act(controller);
        const Matrix4 m = matrixOf(target);
        expectNear(m.getTranslation(), c.position, c.what);
        expectNear(-m.getCol(2).getXYZ(), c.facing, c.what);
        EXPECT_NEAR(Zizuz::Math::length(m.getCol(2).getXYZ()), c.zLength, 1e-5f) << c.what;
    }
}

TEST(CharacterControllerSteps, WithoutATargetOnlyTheValuesAreRecorded) {
    PCharacterController controller;
    controller.setForward(2.0f);
    controller.setRotate(0.5f);
    // Without a target the reset has nothing to move, and it does not clear the recorded values
    // either.
    controller.reset();
    EXPECT_EQ(controller.m_forward, 2.0f);
    EXPECT_EQ(controller.m_rotate, 0.5f);
    expectNear(controller.getTargetTransform().getTranslation(), Vector3(0, 0, 0), "the identity");
}

TEST(CharacterControllerSteps, TheNodeIsReadAndWrittenBeforeTheWorldMatrix) {
    Zizuz::PScene::PNode parent;
    Zizuz::PScene::PNode node;
    parent.addChild(node);
    parent.setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(Vector3(10, 0, 0))));
    Zizuz::PWorldMatrix elsewhere;
    elsewhere.setMatrix(Matrix4::translation(Vector3(0, 0, 50)));
    PCharacterController controller;
    // Both targets are set on purpose: the node is used for reading and writing, and the matrix at
    // z = 50 shows whether it was touched.
    controller.m_targetNode = &node;
    controller.m_targetWorldMatrix = &elsewhere;
    expectNear(controller.getTargetTransform().getTranslation(), Vector3(10, 0, 0), "the chain of local matrices");
    controller.setForward(-3.0f);
    expectNear(controller.getTargetTransform().getTranslation(), Vector3(10, 0, -3), "moved");
    // The new world position (10, 0, -3) is converted back through the parent at (10, 0, 0) before
    // it is stored, which leaves (0, 0, -3).
    expectNear(node.getLocalMatrix().toMatrix4().getTranslation(), Vector3(0, 0, -3), "in the parent's space");
    expectNear(matrixOf(elsewhere).getTranslation(), Vector3(0, 0, 50), "the world matrix is left alone");
}

TEST(CharacterControllerSteps, AFrameWithoutAnUpAxisIsNotTurned) {
    Zizuz::PWorldMatrix target;
    // The arguments are columns, so the second one gives a Y axis of length zero. A turn about Y
    // would have to normalise it, and dividing by zero would spread non-finite values through the
    // matrix.
    target.setMatrix(Matrix4(Vector4(1, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 1, 0), Vector4(1, 2, 3, 1)));
    PCharacterController controller;
    controller.m_targetWorldMatrix = &target;
    controller.setRotate(0.7f);
    const Matrix4 m = matrixOf(target);
    EXPECT_TRUE(std::isfinite(m.getCol(0).getX()) && std::isfinite(m.getCol(2).getZ()));
    EXPECT_EQ(m.getCol(1).getY(), 0.0f) << "left as it was";
    // The value is recorded even though the turn was skipped, just as it is without a target.
    EXPECT_EQ(controller.m_rotate, 0.7f);
}

class CharacterController : public ScriptTest {
protected:
    void SetUp() override {
        // A local static is initialised once per process, so the classes are registered for the
        // first test of this fixture and left alone for the later ones. This comes before the
        // script context is set up.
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

TEST_F(CharacterController, BindingCapturesTheEntitysWorldMatrixAsTheResetTransform) {
    PCharacterControllerComponent bare;
    // The later calls drop this result, since what matters there is the state of the controller
    // and not whether a script started.
    EXPECT_EQ(bare.bindScript(nullptr, nullptr, nullptr), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION)
        << "the script start's answer";
    EXPECT_EQ(bare.m_controller.m_targetWorldMatrix, nullptr) << "no owner";

    Zizuz::PEntity entity;
    PCharacterControllerComponent component;
    // Makes the entity the component's owner, through which binding looks for a world matrix.
    ASSERT_EQ(entity.addComponent(component), Zizuz::ZE_RESULT_NO_ERROR);
    (void)component.bindScript(nullptr, nullptr, nullptr);
    EXPECT_EQ(component.m_controller.m_targetWorldMatrix, nullptr) << "the entity has no world matrix";
    expectNear(matrixOf(component.m_controller.m_resetTransform).getTranslation(), Vector3(0, 0, 0), "identity");

    Zizuz::PWorldMatrix world;
    world.setMatrix(Matrix4::translation(Vector3(4, 0, 1)));
    // The matrix is looked up during binding, so setting it on the entity has no effect on the
    // controller until bindScript runs again.
    entity.m_worldMatrix = &world;
    (void)component.bindScript(nullptr, nullptr, nullptr);
    ASSERT_EQ(component.m_controller.m_targetWorldMatrix, &world);
    // Moves from z = 1 by 2 along Z to z = 3. The reset transform was copied while binding and
    // does not follow.
    component.setForward(2.0f);
    expectNear(matrixOf(world).getTranslation(), Vector3(4, 0, 3), "moved");
    component.reset();
    expectNear(matrixOf(world).getTranslation(), Vector3(4, 0, 1), "back to where it was bound");
}

TEST_F(CharacterController, ScriptsDriveTheControllerThroughTheComponent) {
    Zizuz::PWorldMatrix world;
    PCharacterControllerComponent component;
    // The target is set by hand, without a binding, so the reset at the end goes to the identity.
    component.m_controller.m_targetWorldMatrix = &world;
    setObject("character", &component);
    // The order matters: both moves come before the turn and so run along the unturned X and Y
    // axes. After a turn, setRight would move along the rotated X axis.
    ASSERT_EQ(run("character:setRight(1.5) character:setUp(0.5) character:setRotate(0.25)"), "");
    EXPECT_EQ(number("character:getRight()"), 1.5);
    EXPECT_EQ(number("character:getUp()"), 0.5);
    EXPECT_EQ(number("character:getRotate()"), 0.25);
    // The getters return the last value that was set, not a distance covered, and setForward was
    // never called.
    EXPECT_EQ(number("character:getForward()"), 0.0);
    expectNear(matrixOf(world).getTranslation(), Vector3(1.5f, 0.5f, 0), "moved by the script");
    ASSERT_EQ(run("character:reset()"), "");
    expectNear(matrixOf(world).getTranslation(), Vector3(0, 0, 0), "reset");
}

}  // namespace
