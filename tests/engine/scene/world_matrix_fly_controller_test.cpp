/*
 * Checks a free-flying camera frame: moving and panning along its own axes, yaw about world up,
 * pitch, looking at a point, and refusal of input that is not finite. The packed transform holds
 * right, up, backward and position as its four columns, and the full matrix mirrors it after a
 * change. Tests drive the controller through its public calls, then compare the columns within a
 * tolerance and the two matrices exactly. Input that would give no usable frame must leave the old
 * one untouched.
 */
#include "engine/scene/world_matrix_fly_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/core/recording_sink.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::PWorldMatrixFlyController;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Point3;
using Zizuz::Math::Vector3;

constexpr float kPi = 3.14159265f;
// Needed because the float value of pi is rounded: the sine and cosine of a quarter turn come out
// close to 1 and 0, not exactly there.
constexpr float kTolerance = 1e-5f;

void expectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.getX(), expected.getX(), kTolerance) << what;
    EXPECT_NEAR(actual.getY(), expected.getY(), kTolerance) << what;
    EXPECT_NEAR(actual.getZ(), expected.getZ(), kTolerance) << what;
}

// The full matrix always holds the packed transform, with the bottom row (0, 0, 0, 1).
void expectSameTransform(const PWorldMatrixFlyController& controller) {
    const Matrix4 packed = controller.m_transform.toMatrix4();
    for (int index = 0; index < 16; ++index) {
        // Elements are stored column by column: index 13 is column 3, row 1, the y of the
        // position. The comparison is exact, as the full matrix should be a copy and not a second
        // calculation.
        EXPECT_EQ(controller.m_fullMatrix.m_elements[index], packed.getElem(index / 4, index % 4)) << index;
    }
}

bool isFinite(const PWorldMatrixFlyController& controller) {
    // Looks at the twelve packed elements only; expectSameTransform ties the full matrix to them.
    for (float element : controller.m_transform.m_elements) {
        if (!std::isfinite(element)) {
            return false;
        }
    }
    return true;
}

class WorldMatrixFlyController : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureSceneTestsStarted(); }

    Vector3 right() const { return m_controller.m_transform.getColumn0(); }
    Vector3 up() const { return m_controller.m_transform.getColumn1(); }
    Vector3 backward() const { return m_controller.m_transform.getColumn2(); }
    Vector3 position() const { return m_controller.getPosition(); }

    PWorldMatrixFlyController m_controller;
};

TEST_F(WorldMatrixFlyController, MovesAlongItsOwnAxes) {
    m_controller.moveForward(1.0f);
    expectNear(position(), Vector3(0, 0, -1), "forward is -z");
    expectSameTransform(m_controller);
    // Adds to the current position: (0, 0, -1) plus one right and two up gives (1, 2, -1).
    m_controller.pan(1.0f, 2.0f);
    expectNear(position(), Vector3(1, 2, -1), "right along x, up along y");
    // Sets the position outright, where the calls above added to it.
    m_controller.setPosition(Point3(5, 6, 7));
    expectNear(position(), Vector3(5, 6, 7), "a jump");
    expectNear(backward(), Vector3(0, 0, 1), "the axes do not change");

    // Along a turned frame: right (0, 0, -1), up (0, 1, 0), backward (1, 0, 0).
    m_controller.setFromMatrix(Matrix4(Zizuz::Math::Vector4(0, 0, -1, 0), Zizuz::Math::Vector4(0, 1, 0, 0),
                                       Zizuz::Math::Vector4(1, 0, 0, 0), Zizuz::Math::Vector4(1, 1, 1, 1)));
    expectSameTransform(m_controller);
    // From (1, 1, 1), two steps against the backward axis (1, 0, 0) give (-1, 1, 1). The pan then
    // adds the right axis (0, 0, -1) and ends at (-1, 1, 0).
    m_controller.moveForward(2.0f);
    m_controller.pan(1.0f, 0.0f);
    expectNear(position(), Vector3(-1, 1, 0), "two back along x, one along -z");

    const Zizuz::Math::Matrix4 before = m_controller.m_transform.toMatrix4();
    // Element 12 is the x of the position in the full matrix. The odd value shows that initialize
    // rewrites that matrix.
    m_controller.m_fullMatrix.m_elements[12] = 99.0f;
    EXPECT_EQ(m_controller.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    expectNear(m_controller.m_transform.toMatrix4().getTranslation(), before.getTranslation(),
               "a reset does not move the controller");
    // After initialize the two matrices differ, here 0 against -1 in x, so expectSameTransform
    // would fail at this point.
    EXPECT_EQ(m_controller.m_fullMatrix.m_elements[12], 0.0f) << "the working matrix is the identity";
}

TEST_F(WorldMatrixFlyController, TurnsAboutTheWorldUpAxis) {
    // The first argument is yaw and the second pitch, both in radians. A yaw a turns the backward
    // axis from +z to (sin a, 0, cos a), which is +x for a quarter turn.
    m_controller.rotate(kPi / 2.0f, 0.0f);
    expectNear(backward(), Vector3(1, 0, 0), "backward");
    expectNear(right(), Vector3(0, 0, -1), "right");
    expectNear(up(), Vector3(0, 1, 0), "up");
    expectSameTransform(m_controller);

    // Positive pitch lowers the backward axis, so the view rises.
    PWorldMatrixFlyController pitched;
    pitched.rotate(0.0f, 0.5f);
    // sin(-0.5) is about -0.479. Forward is the opposite of backward, so it climbs by the same
    // amount.
    EXPECT_NEAR(pitched.m_transform.getColumn2().getY(), std::sin(-0.5f), kTolerance);
    EXPECT_NEAR(pitched.m_transform.getColumn0().getY(), 0.0f, kTolerance) << "the right axis stays level";
    expectNear(pitched.getPosition(), Vector3(0, 0, 0), "turning does not move");

    // Whole turns in either direction land where a plain quarter turn does.
    PWorldMatrixFlyController wound;
    // This is -7.5 pi, a quarter turn with four whole turns taken off. The wider tolerance allows
    // for the coarser rounding of a larger angle.
    wound.rotate(kPi / 2.0f - 8.0f * kPi, 0.0f);
    EXPECT_NEAR(wound.m_transform.getColumn2().getX(), 1.0f, 1e-4f);
}

TEST_F(WorldMatrixFlyController, LooksAtAPoint) {
    m_controller.setPosition(Point3(0, 0, 5));
    // Backward is the own position minus the target, (-5, 0, 0), scaled to (-1, 0, 0). Right is
    // world up crossed with backward: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1).
    m_controller.lookAt(Point3(5, 0, 5));
    expectNear(backward(), Vector3(-1, 0, 0), "-z points at the target");
    expectNear(right(), Vector3(0, 0, 1), "right, looking along +x");
    expectNear(up(), Vector3(0, 1, 0), "up");
    expectNear(position(), Vector3(0, 0, 5), "looking does not move");
    expectSameTransform(m_controller);

    // Backward becomes (0, -1, 0), parallel to world up, and their cross product would be zero.
    // With +z as the reference instead, right is (0, 0, 1) x (0, -1, 0) = (1, 0, 0).
    m_controller.lookAt(Point3(0, 7, 5));
    expectNear(backward(), Vector3(0, -1, 0), "straight above");
    expectNear(right(), Vector3(1, 0, 0), "built on the reference axis +z");
    expectNear(up(), Vector3(0, 0, 1), "up");
}

TEST_F(WorldMatrixFlyController, DegenerateInputLeavesAFiniteFrame) {
    ZizuzTest::RecordingSink sink;
    const float infinity = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // The bad values are passed as arguments because a lambda that captured them would not convert
    // to a plain function pointer.
    struct PCase {
        const char* m_what;
        void (*m_apply)(PWorldMatrixFlyController& controller, float infinity, float notANumber);
    };
    // In the labels "endless" stands for infinity and "no" for not-a-number. The first case has
    // ordinary numbers but leaves no direction to look in; its point must equal the position set
    // in the loop below.
    const PCase cases[] = {
        {"a look at the own position", [](PWorldMatrixFlyController& c, float, float) { c.lookAt(Point3(1, 2, 3)); }},
        {"a look at no point", [](PWorldMatrixFlyController& c, float, float n) { c.lookAt(Point3(n, 0, 0)); }},
        {"an endless yaw", [](PWorldMatrixFlyController& c, float i, float) { c.rotate(i, 0.0f); }},
        {"no pitch", [](PWorldMatrixFlyController& c, float, float n) { c.rotate(0.0f, n); }},
        {"no distance", [](PWorldMatrixFlyController& c, float, float n) { c.moveForward(n); }},
        {"an endless pan", [](PWorldMatrixFlyController& c, float i, float) { c.pan(i, 0.0f); }},
        {"no matrix", [](PWorldMatrixFlyController& c, float, float n) { c.setFromMatrix(Matrix4::scale(Vector3(n, 1, 1))); }},
    };
    for (const PCase& value : cases) {
        PWorldMatrixFlyController controller;
        // Starts away from the identity, so that a refusal which reset the frame would show up as
        // a change.
        controller.rotate(0.3f, 0.2f);
        controller.setPosition(Point3(1, 2, 3));
        const Zizuz::PMatrix4x3 before = controller.m_transform;
        value.m_apply(controller, infinity, notANumber);
        EXPECT_TRUE(isFinite(controller)) << value.m_what;
        for (int index = 0; index < 12; ++index) {
            // Compared exactly: a refused call must not even recompute the frame, since that could
            // shift the last digits.
            EXPECT_EQ(controller.m_transform.m_elements[index], before.m_elements[index]) << value.m_what << " " << index;
        }
        expectSameTransform(controller);
    }
    // Each refusal is reported once a process, so a repeat of this test
    // (--gtest_repeat) has nothing left to hear.
    static bool firstRun = true;
    if (firstRun) {
        EXPECT_FALSE(sink.lines().empty()) << "the refusals are reported";
    }
    firstRun = false;

    // A huge finite yaw ends in a frame, not in an endless loop.
    m_controller.rotate(1e30f, 0.0f);
    EXPECT_TRUE(isFinite(m_controller));
    EXPECT_NEAR(Zizuz::Math::length(backward()), 1.0f, kTolerance);

    // A backward axis of zero length counts as +z.
    m_controller.setFromMatrix(Matrix4::scale(Vector3(1, 1, 0)));
    m_controller.rotate(kPi / 2.0f, 0.0f);
    EXPECT_TRUE(isFinite(m_controller));
    expectNear(backward(), Vector3(1, 0, 0), "a quarter turn from +z");

    // A vertical backward axis sits at the edge of the arc sine.
    for (float scale : {1.0f, 3.0f, 1e-20f, 7e18f}) {
        PWorldMatrixFlyController vertical;
        // The tiny x of 1e-30 keeps the axis from being exactly vertical, though its square is too
        // small for a float and vanishes from the length.
        vertical.setFromMatrix(Matrix4(Zizuz::Math::Vector4(1, 0, 0, 0), Zizuz::Math::Vector4(0, 0, -1, 0),
                                       Zizuz::Math::Vector4(1e-30f, scale, 0, 0), Zizuz::Math::Vector4(0, 0, 0, 1)));
        vertical.rotate(0.1f, 0.0f);
        EXPECT_TRUE(isFinite(vertical)) << scale;
        // Yaw turns about the vertical, so an upright axis stays upright, and it comes out with
        // unit length whatever the scale was.
        EXPECT_NEAR(vertical.m_transform.getColumn2().getY(), 1.0f, kTolerance) << scale;
    }
}

}  // namespace
