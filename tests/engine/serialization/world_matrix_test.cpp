/*
 * Checks a world transform that is set and read both from C++ and from Lua scripts, and the
 * look-at rotation built on it. The fixture hands three of its own objects to the script by
 * address, so what a script changes is read back directly from the C++ members. The transform is
 * stored as twelve floats without a fourth row, so tests compare either those floats or the
 * unpacked four-column matrix. The look-at tests place a viewer and a target, turn the viewer and
 * compare the resulting axes; the last one calls the underlying matrix function without the
 * fixture.
 */
#include "engine/serialization/world_matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/matrix4x3_reflection.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PMatrix4x3;
using Zizuz::PWorldMatrix;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Compares the upper three rows only; the fourth row needs a check of its own. The tolerance
// absorbs the rounding of the normalised axes.
void expectColumn(const Matrix4& matrix, int column, const Vector3& expected) {
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(matrix.getElem(column, row), expected[row], 1e-6f) << "column " << column << " row " << row;
    }
}

class WorldMatrix : public ScriptTest {
protected:
    void SetUp() override {
        // The static initialiser runs once per process, however many tests use the fixture. It
        // comes first because the packed matrix is registered with its class descriptor further
        // down.
        static const bool classes = [] {
            Zizuz::getPMatrix4x3ClassDescriptor();
            PWorldMatrix::getStaticClassDescriptor()->initializeClass();
            return true;
        }();
        (void)classes;
        ScriptTest::SetUp();
        setObject("world", &m_world);
        setObject("target", &m_target);
        setObject("packed", &m_packed, Zizuz::getPMatrix4x3ClassDescriptor());
    }

    // These live as long as the test, so the addresses given to the script stay valid for all of
    // its runs.
    PWorldMatrix m_world;
    PWorldMatrix m_target;
    PMatrix4x3 m_packed;
};

TEST_F(WorldMatrix, TheClassDefaultIsTheIdentity) {
    Zizuz::PCluster cluster;
    auto* created = static_cast<PWorldMatrix*>(cluster.create(1, PWorldMatrix::getStaticClassDescriptor(), 0));
    ASSERT_NE(created, nullptr);
    const Matrix4 unpacked = created->getMatrix().toMatrix4();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Exact comparison is possible because the identity is stored as plain zeros and ones,
            // with no arithmetic to round them.
            EXPECT_EQ(unpacked.getElem(column, row), column == row ? 1.0f : 0.0f);
        }
    }
    EXPECT_EQ(PWorldMatrix::getStaticClassDescriptor()->m_alignment, 4u);
}

TEST_F(WorldMatrix, ScriptsSetAndReadTheTransformAsAMatrix) {
    ASSERT_EQ(run("local m = Matrix(); m[3] = Vector(5, 6, 7, 9); m[0] = Vector(1, 0, 0, 8); world:setMatrix(m)"), "");
    // The translation 5, 6, 7 sits at indices 8 to 10, and the ones of the unrotated axes at 1, 3
    // and 6. The values 9 and 8 given as fourth components appear nowhere.
    const float expected[12] = {0, 1, 0, 1, 0, 0, 1, 0, 5, 6, 7, 0};
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(m_world.m_matrix.m_elements[index], expected[index]) << "the fourth row is dropped";
    }
    EXPECT_EQ(number("world:getMatrix()[3][1]"), 6.0);
    EXPECT_EQ(number("world:getMatrix()[0][3]"), 0.0) << "read back with the bottom row (0, 0, 0, 1)";
    EXPECT_EQ(number("world:getMatrix()[3][3]"), 1.0);
    EXPECT_EQ(typeOf("world.m_matrix"), "userdata");
    EXPECT_EQ(number("world.m_matrix[3][0]"), 5.0);
}

TEST_F(WorldMatrix, SetMatrix4x3TakesOnlyPackedMatrixObjects) {
    m_packed.setTranslation(Vector3(1, 2, 3));
    ASSERT_EQ(run("world:setMatrix4x3(packed)"), "");
    EXPECT_EQ(m_world.m_matrix.getTranslation().getY(), 2.0f);
    // Indexing the returned value with [3][2] reads the z of the translation, and the C++ member
    // shows the same 6 at index 10. Index 1, part of the rotation, keeps its 1.
    EXPECT_EQ(number("packed:setTranslation(Vector(4, 5, 6))[3][2]"), 6.0) << "the result is the matrix itself";
    EXPECT_EQ(m_packed.m_elements[10], 6.0f);
    EXPECT_EQ(m_packed.m_elements[1], 1.0f);

    // Three refusals: a plain script matrix is no engine object at all, and the other two are
    // engine objects of the wrong class, tried in both directions.
    EXPECT_EQ(run("world:setMatrix4x3(Matrix())"),
              "test:1: Object obtained from script was not a Zizuz Object when an object of type \"PMatrix4x3\" was required.\n");
    EXPECT_EQ(run("world:setMatrix4x3(target)"),
              "test:1: Object obtained from script was of type \"PWorldMatrix\" when an object of type \"PMatrix4x3\" was "
              "required.\n");
    EXPECT_EQ(run("target:lookAtWorldMatrix(packed)"),
              "test:1: Object obtained from script was of type \"PMatrix4x3\" when an object of type \"PWorldMatrix\" was "
              "required.\n");
    // The 2 also shows that the world matrix took a copy: the packed matrix has since moved to y =
    // 5 without the world matrix following.
    EXPECT_EQ(m_world.m_matrix.getTranslation().getY(), 2.0f) << "a refused value changes nothing";
}

TEST_F(WorldMatrix, LookAtTurnsTowardsTheTarget) {
    // The viewer still has its default transform at the origin. The target lies along -z, which is
    // the viewing direction, so no turn is needed and the axes stay those of the identity.
    m_target.setMatrix(Matrix4::translation(Vector3(0, 0, -10)));
    ASSERT_EQ(run("world:lookAtWorldMatrix(target)"), "");
    const Matrix4 ahead = m_world.m_matrix.toMatrix4();
    expectColumn(ahead, 0, Vector3(1, 0, 0));
    expectColumn(ahead, 1, Vector3(0, 1, 0));
    expectColumn(ahead, 2, Vector3(0, 0, 1));

    // The z axis points away from the target: for a target at +x it becomes (-1, 0, 0). With y
    // still up, the x axis is y cross z = (0, 0, 1).
    m_target.setMatrix(Matrix4::translation(Vector3(10, 0, 0)));
    m_world.lookAtWorldMatrix(m_target);
    const Matrix4 side = m_world.m_matrix.toMatrix4();
    expectColumn(side, 0, Vector3(0, 0, 1));
    expectColumn(side, 1, Vector3(0, 1, 0));
    expectColumn(side, 2, Vector3(-1, 0, 0));
    expectColumn(side, 3, Vector3(0, 0, 0));

    // From (0, 0, 5) with a tilted up axis towards (0, 10, 5): straight up is
    // no direction to keep the old up axis in, but a slanted target is.
    m_world.setMatrix(Matrix4(Zizuz::Math::Matrix3::rotationX(0.5f), Vector3(0, 0, 5)));
    // Eye minus target is (0, 0, 5) - (0, 10, -5) = (0, -10, 10), which normalises to (0, -0.707,
    // 0.707), the expected z axis. The position must survive the turn.
    m_target.setMatrix(Matrix4::translation(Vector3(0, 10, -5)));
    m_world.lookAtWorldMatrix(m_target);
    const Matrix4 slanted = m_world.m_matrix.toMatrix4();
    expectColumn(slanted, 3, Vector3(0, 0, 5));
    const float diagonal = std::sqrt(0.5f);
    expectColumn(slanted, 2, Vector3(0, -diagonal, diagonal));
}

TEST_F(WorldMatrix, ADegenerateLookAtLeavesTheTransform) {
    m_world.setMatrix(Matrix4::translation(Vector3(1, 2, 3)));
    const PMatrix4x3 before = m_world.m_matrix;
    // First the target shares the viewer's position, so there is no direction at all. Then it is
    // straight above, parallel to the up axis, so no sideways axis can be derived.
    m_target.setMatrix(Matrix4::translation(Vector3(1, 2, 3)));
    m_world.lookAtWorldMatrix(m_target);
    m_target.setMatrix(Matrix4::translation(Vector3(1, 9, 3)));
    m_world.lookAtWorldMatrix(m_target);
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(m_world.m_matrix.m_elements[index], before.m_elements[index]);
        // Normalising a zero vector would give NaN or infinity, which this check names more
        // clearly than a failed comparison.
        EXPECT_TRUE(std::isfinite(m_world.m_matrix.m_elements[index]));
    }
}

TEST(LookAtMatrix, PlacesAViewerAtTheEye) {
    // The up vector has length 2, yet the axes must come out with unit length. The eye appears
    // unchanged in the last column, so the result maps from the viewer to the world and is not the
    // inverse view matrix.
    const Matrix4 frame = Zizuz::makeLookAtMatrix(Vector3(1, 2, 3), Vector3(1, 2, -7), Vector3(0, 2, 0));
    expectColumn(frame, 0, Vector3(1, 0, 0));
    expectColumn(frame, 1, Vector3(0, 1, 0));
    expectColumn(frame, 2, Vector3(0, 0, 1));
    expectColumn(frame, 3, Vector3(1, 2, 3));
    EXPECT_EQ(frame.getCol(3).getW(), 1.0f);
    EXPECT_EQ(frame.getCol(0).getW(), 0.0f);
}

}  // namespace
