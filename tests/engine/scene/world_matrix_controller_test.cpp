/*
 * Checks the base for matrix controllers through a minimal subclass: the identity start, the
 * direction taken from the third column, and the abstract class descriptor. The base supplies the
 * state and the getters, while the subclass supplies the movement that changes the packed
 * transform.
 */
#include "engine/scene/world_matrix_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/class_descriptor.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::PWorldMatrixController;
using Zizuz::Math::Vector3;

// The smallest controller: it stores a matrix and moves along its axes.
class PlainController : public PWorldMatrixController {
public:
    void setFromMatrix(const Zizuz::Math::Matrix4& matrix) override { m_transform.pack(matrix); }
    void moveForward(float distance) override {
        // The third column points backward, so going forward subtracts it. From the origin with
        // the identity axes, a distance of 2 gives z = 0 - 1 * 2 = -2.
        m_transform.setTranslation(m_transform.getTranslation() - m_transform.getColumn2() * distance);
    }
    // Empty, because the test neither pans nor rotates this controller.
    void pan(float, float) override {}
    void rotate(float, float) override {}
};

TEST(WorldMatrixController, StartsAsTheIdentityFrame) {
    ZizuzTest::ensureSceneTestsStarted();
    PlainController controller;
    // Spoils one element, so that the 1 read after initialize can only come from the reset.
    controller.m_fullMatrix.m_elements[0] = 3.0f;
    EXPECT_EQ(controller.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(controller.m_fullMatrix.m_elements[0], 1.0f);
    // The direction is the backward axis, (0, 0, 1) at the start, and so points opposite to
    // moveForward.
    const Vector3 direction = controller.getDirection();
    EXPECT_EQ(direction.getX(), 0.0f);
    EXPECT_EQ(direction.getY(), 0.0f);
    EXPECT_EQ(direction.getZ(), 1.0f);
    controller.moveForward(2.0f);
    EXPECT_EQ(controller.getPosition().getZ(), -2.0f);

    // The third column becomes (0, 0, 4); divided by its length 4 it is (0, 0, 1) again.
    controller.setFromMatrix(Zizuz::Math::Matrix4::scale(Vector3(1, 1, 4)));
    EXPECT_EQ(controller.getDirection().getZ(), 1.0f) << "scaled to unit length";
    controller.setFromMatrix(Zizuz::Math::Matrix4::scale(Vector3(1, 1, 0)));
    EXPECT_FALSE(std::isfinite(controller.getDirection().getZ())) << "a zero axis is not guarded";

    Zizuz::PClassDescriptor* descriptor = PWorldMatrixController::getStaticClassDescriptor();
    EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagAbstract));
    EXPECT_EQ(descriptor->m_alignment, 16u);
    // The class is registered without members or methods, so its descriptor lists none of its
    // state.
    EXPECT_EQ(descriptor->m_dataMembers.first(), nullptr);
    EXPECT_EQ(descriptor->m_methods.first(), nullptr);
}

}  // namespace
