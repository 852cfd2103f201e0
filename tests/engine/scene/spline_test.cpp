/*
 * Checks a spline from its control points up to the frames that scripts receive. Control points,
 * tension and looping define the segments; buildSampleTable walks these into records of segment,
 * parameter, chord and rotation, and lookups by distance then read the records and the stored
 * length. Changing the points does not refresh the table, so a test that looks up by distance
 * first rebuilds it or fills it by hand. Later tests cover world placement, orientation, loading
 * through a cluster, a failed allocation and the script methods.
 */
#include "engine/scene/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;
using Zizuz::PGameplay::PSpline;
using Zizuz::PGameplay::PSplineSample;

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with
// whatever the array then holds.
void setArray(Zizuz::PArray<Vector3>& array, const std::vector<Vector3>& values) {
    ASSERT_EQ(array.resize(static_cast<std::uint32_t>(values.size())), Zizuz::ZE_RESULT_NO_ERROR);
    for (std::size_t index = 0; index < values.size(); ++index) {
        array[static_cast<std::uint32_t>(index)] = values[index];
    }
}

void expectPointNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR(actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR(actual.getZ(), expected.getZ(), tolerance);
}

class Spline : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneGeometryTestsStarted();
        // This override replaces the base set-up, so the base version has to be called explicitly.
        ScriptTest::SetUp();
    }

    // Only the control points and the loop flag change. Orientations, tension, length and sample
    // table keep their earlier values, so call buildSampleTable afterwards where distances matter.
    void setPoints(const std::vector<Vector3>& points, bool loop = false) {
        setArray(m_spline.m_controlPoints, points);
        m_spline.m_isLoop = loop;
    }

    PSpline m_spline;
};

TEST_F(Spline, TwoPointsMakeOneSegmentAlongTheirLine) {
    setPoints({{1, 0, 0}, {5, 0, 0}});
    EXPECT_EQ(m_spline.getSegmentCount(), 1u);
    EXPECT_EQ(m_spline.getControlPointCount(), 2u);
    expectPointNear(m_spline.evaluateSegment(0, 0.0f), Vector3(1, 0, 0));
    expectPointNear(m_spline.evaluateSegment(0, 1.0f), Vector3(5, 0, 0));
    // An index past either end of an open spline mirrors the neighbour through the end point: 2 *
    // 1 - 5 = -3 before the start and 2 * 5 - 1 = 9 after the end.
    expectPointNear(m_spline.controlPoint(-1), Vector3(-3, 0, 0));
    expectPointNear(m_spline.controlPoint(2), Vector3(9, 0, 0));
    // The reflected ends aim the tangents along the line.
    expectPointNear(m_spline.evaluateSegment(0, 0.25f), Vector3(2, 0, 0));
    EXPECT_NEAR(m_spline.approxLength(), 4.0f, 1e-5f);
}

TEST_F(Spline, ALoopClosesFromTheLastPointToTheFirst) {
    setPoints({{0, 0, 0}, {4, 0, 0}, {0, 0, 4}}, true);
    EXPECT_EQ(m_spline.getSegmentCount(), 3u);
    EXPECT_TRUE(m_spline.getIsLooped());
    expectPointNear(m_spline.evaluateSegment(2, 0.0f), Vector3(0, 0, 4));
    expectPointNear(m_spline.evaluateSegment(2, 1.0f), Vector3(0, 0, 0));
    // On a loop, indices wrap round the three points instead of being mirrored: -1 becomes 2 and 4
    // becomes 1.
    expectPointNear(m_spline.controlPoint(-1), Vector3(0, 0, 4));
    expectPointNear(m_spline.controlPoint(4), Vector3(4, 0, 0));
    // Opening the loop drops the closing segment, so three points give two segments instead of
    // three.
    m_spline.m_isLoop = false;
    EXPECT_EQ(m_spline.getSegmentCount(), 2u);
}

TEST_F(Spline, OnePointHasNoLengthAndKeepsTheOldOne) {
    setPoints({{3, 3, 3}});
    EXPECT_EQ(m_spline.getSegmentCount(), 0u);
    EXPECT_EQ(m_spline.approxLength(), 0.0f);
    EXPECT_EQ(m_spline.lengthOfSegment(0), 0.0f);
    // A marker value: with no segment to sample, the build still succeeds and must leave the
    // length as it was.
    m_spline.m_length = 2.5f;
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_spline.getSamples().count(), 0u);
    EXPECT_EQ(m_spline.getLength(), 2.5f);
    Matrix4 frame;
    m_spline.getSplinePoint(1.0f, frame);
    // An empty table answers the start.
    expectPointNear(frame.getTranslation(), Vector3(3, 3, 3));
}

TEST_F(Spline, FullTensionRunsStraightWithASmoothStart) {
    setPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    // Full tension makes the tangents zero, so the curve runs straight between points and only its
    // pace varies. At t = 0.25 the smooth factor is 0.1875 - 0.03125 = 0.15625, which puts z at
    // 0.625. The length is then just 4 + 4.
    m_spline.m_tension = 1.0f;
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f}) {
        const float smooth = 3 * t * t - 2 * t * t * t;
        expectPointNear(m_spline.evaluateSegment(1, t), Vector3(4, 0, 4 * smooth));
    }
    EXPECT_NEAR(m_spline.approxLength(), 8.0f, 1e-4f);
}

TEST_F(Spline, SamplesOfAStraightLineLieATenthApart) {
    setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    const Zizuz::PArray<PSplineSample>& samples = m_spline.getSamples();
    // Five units at a spacing of 0.1 give about fifty samples; the range leaves room for the
    // start, the end and rounding in the steps.
    ASSERT_GE(samples.count(), 50u);
    ASSERT_LE(samples.count(), 52u);
    EXPECT_EQ(samples[0].m_segment, 0);
    EXPECT_EQ(samples[0].m_t, 0.0f);
    // The first record has no predecessor and the last covers whatever distance remains, so
    // neither has to match the spacing.
    for (std::uint32_t index = 1; index + 1 < samples.count(); ++index) {
        EXPECT_NEAR(samples[index].m_chord, 0.1f, 0.0015f) << index;
    }
    const PSplineSample& last = samples[samples.count() - 1];
    // Six points make segments 0 to 4, and the table must finish exactly at the end of the last
    // one.
    EXPECT_EQ(last.m_segment, 4);
    EXPECT_EQ(last.m_t, 1.0f);
    EXPECT_NEAR(m_spline.getLength(), 5.0f, 1e-3f);

    // Distances wrap round the length, forwards and backwards.
    const float length = m_spline.getLength();
    expectPointNear(m_spline.getWorldPoint(1.3f + length), m_spline.getWorldPoint(1.3f));
    // -0.5 wraps to 4.5 on this spline of length 5.
    expectPointNear(m_spline.getWorldPoint(-0.5f), m_spline.getWorldPoint(length - 0.5f), 1e-3f);
    EXPECT_NEAR(m_spline.getWorldPoint(2.0f).getX(), 2.0f, 0.02f);
}

// A long segment is stepped coarsely, so each sample overshoots its spacing
// by up to a step. The overshoot carried to the next sample is not counted
// twice, and the stretch from the last sample to the end is counted.
TEST_F(Spline, TheLengthIsTheDistanceTheSamplesCover) {
    setPoints({{0, 0, 0}, {0, 0, 40}});
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(m_spline.getLength(), 40.0f, 1e-3f);
    float chords = 0.0f;
    for (const PSplineSample& sample : m_spline.getSamples()) {
        chords += sample.m_chord;
    }
    // Each chord is the distance covered since the record before, so together they must make up
    // the length that lookups divide by.
    EXPECT_NEAR(m_spline.getLength(), chords, 1e-4f);
}

TEST_F(Spline, ATableOfElevenRecordsPlacesThePointAndTheTurnApart) {
    // Position spreads the distance over N - 1 intervals, direction and
    // rotation over N: half way the point is record 5, the turn half way from 5 to 6.
    setPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    m_spline.m_tension = 1.0f;
    // The table is filled by hand, so the length has to be set by hand too. Records other than 5
    // and 6 stay at the spline's start with no rotation, so a lookup that lands on the wrong one
    // shows up.
    ASSERT_EQ(m_spline.m_samples.resize(11), Zizuz::ZE_RESULT_NO_ERROR);
    for (std::uint32_t index = 0; index < 11; ++index) {
        m_spline.m_samples[index] = {0, 0.0f, 0.0f, Quat::identity()};
    }
    m_spline.m_samples[5] = {0, 0.5f, 0.0f, Quat::identity()};
    m_spline.m_samples[6] = {1, 0.5f, 0.0f, Quat::rotationY(3.14159265f / 2)};
    m_spline.m_length = 20.0f;

    // 10 of 20 units is one half. For the point, 0.5 * 10 gives record 5, the middle of the first
    // segment. For direction and rotation, 0.5 * 11 gives 5.5, an even blend of records 5 and 6.
    expectPointNear(m_spline.getWorldPoint(10.0f), Vector3(5, 0, 0));
    // The blend of (1, 0, 0) and (0, 0, 1) is not normalised here, whereas the Z column of the
    // frame below has unit length.
    expectPointNear(m_spline.getWorldDirection(10.0f), Vector3(0.5f, 0, 0.5f));
    const Matrix3 rotation = m_spline.getWorldRotation(10.0f);
    const Matrix3 expected = Matrix3::rotationY(3.14159265f / 4);
    for (int column = 0; column < 3; ++column) {
        expectPointNear(rotation.getCol(column), expected.getCol(column));
    }

    Matrix4 frame;
    m_spline.getSplinePointAndRotation(10.0f, frame, false);
    const float half = std::sqrt(0.5f);
    expectPointNear(frame.getCol(0).getXYZ(), Vector3(half, 0, -half));
    expectPointNear(frame.getCol(1).getXYZ(), Vector3(0, 1, 0));
    expectPointNear(frame.getCol(2).getXYZ(), Vector3(half, 0, half));
    expectPointNear(frame.getTranslation(), Vector3(5, 0, 0));
    EXPECT_EQ(frame.getCol(3).getW(), 1.0f);
    EXPECT_EQ(frame.getCol(0).getW(), 0.0f);
}

TEST_F(Spline, ThePointGoesIntoTheTranslationOnly) {
    setPoints({{0, 0, 0}, {10, 0, 0}});
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PWorldMatrix placement;
    // Scale applies first, then the turn, then the offset: the middle point (5, 0, 0) becomes (10,
    // 0, 0), then (0, 0, -10), then (0, 7, -10).
    placement.setMatrix(Matrix4(Matrix3::rotationY(3.14159265f / 2) * Matrix3::scale(Vector3(2, 2, 2)), Vector3(0, 7, 0)));
    m_spline.m_localToWorldMatrix = &placement;
    // The nines show whether the call touches the other columns; an identity matrix could hide a
    // reset.
    Matrix4 out = Matrix4::scale(Vector3(9, 9, 9));
    m_spline.getSplinePoint(m_spline.getLength() / 2, out);
    expectPointNear(out.getTranslation(), Vector3(0, 7, -10), 0.05f);
    EXPECT_EQ(out.getCol(0).getX(), 9.0f);
    EXPECT_EQ(out.getCol(1).getY(), 9.0f);
    EXPECT_EQ(out.getCol(3).getW(), 1.0f);
}

TEST_F(Spline, AnUprightFrameKeepsYVerticalOnAClimb) {
    setPoints({{0, 0, 0}, {10, 5, 0}});
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    // The true direction climbs, with y = 5 / sqrt(125), about 0.447, so the level frame below is
    // the effect of the last argument and not of a flat path.
    EXPECT_GT(m_spline.getWorldDirection(3.0f).getY(), 0.4f);
    Matrix4 frame;
    m_spline.getSplinePointAndRotation(3.0f, frame, true);
    expectPointNear(frame.getCol(0).getXYZ(), Vector3(0, 0, -1));
    expectPointNear(frame.getCol(1).getXYZ(), Vector3(0, 1, 0));
    expectPointNear(frame.getCol(2).getXYZ(), Vector3(1, 0, 0));

    // Straight up there is no horizontal heading; the orientation gives one.
    setPoints({{0, 0, 0}, {0, 10, 0}});
    // Orientations go in before the rebuild because the records store rotations. A turn of 90
    // degrees about Y sends the z axis to +x, which is the heading expected below.
    setArray(m_spline.m_eulers, {{0, 90, 0}, {0, 90, 0}});
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    m_spline.getSplinePointAndRotation(3.0f, frame, true);
    expectPointNear(frame.getCol(1).getXYZ(), Vector3(0, 1, 0));
    expectPointNear(frame.getCol(2).getXYZ(), Vector3(1, 0, 0));
    EXPECT_NEAR(Zizuz::Math::length(frame.getCol(0).getXYZ()), 1.0f, 1e-4f);
}

TEST_F(Spline, ATangentAlongTheOrientationsXAxisIsReported) {
    setPoints({{0, 0, 0}, {10, 0, 0}});
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    // Created after the build, so the single line it expects comes from the frame lookup.
    RecordingSink sink;
    Matrix4 frame;
    m_spline.getSplinePointAndRotation(4.0f, frame, false);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0],
              "Spline tangent and control point X axis are parallel. This will cause Spline Follower Auto update to "
              "work incorrectly.\n");
    EXPECT_EQ(sink.levels()[0], 1u);
    // With no orientations set, the X axis is (1, 0, 0), the same as the tangent. The frame keeps
    // the orientation's X and Y and takes the tangent as Z, so its X and Z columns coincide and it
    // is not a proper rotation.
    expectPointNear(frame.getCol(0).getXYZ(), Vector3(1, 0, 0));
    expectPointNear(frame.getCol(1).getXYZ(), Vector3(0, 1, 0));
    expectPointNear(frame.getCol(2).getXYZ(), Vector3(1, 0, 0));
}

TEST_F(Spline, RotationsBlendTheControlPointOrientations) {
    setPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // Angles are in degrees, and the third point gets none on purpose, so the end of segment 1 has
    // no orientation to read.
    setArray(m_spline.m_eulers, {{0, 0, 0}, {0, 0, 90}});
    const Quat quarter = m_spline.segmentRotation(0, 0.5f);
    const Quat expected = Quat::rotationZ(3.14159265f / 4);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared.
    EXPECT_NEAR(std::fabs(Zizuz::Math::dot(quarter, expected)), 1.0f, 1e-5f);
    const Quat missing = m_spline.segmentRotation(1, 1.0f);
    EXPECT_NEAR(std::fabs(missing.getW()), 1.0f, 1e-6f) << "a point without an orientation is unrotated";

    // X turns first: the z axis goes to -y, which the turn about Y leaves.
    setArray(m_spline.m_eulers, {{90, 90, 0}, {90, 90, 0}});
    const Vector3 turned = Zizuz::Math::rotate(m_spline.segmentRotation(0, 0.0f), Vector3(0, 0, 1));
    expectPointNear(turned, Vector3(0, -1, 0));
}

TEST_F(Spline, ClustersBuildTheTablesOfTheirSplinesAfterLoading) {
    Zizuz::PCluster cluster;
    Zizuz::PClassDescriptor* splineClass = PSpline::getStaticClassDescriptor();
    void* first = cluster.create(2, splineClass, 0);
    ASSERT_NE(first, nullptr);
    auto* splines = static_cast<PSpline*>(splineClass->objectStart(first));
    EXPECT_EQ(splines[0].m_sampleSpacing, 0.1f);
    setArray(splines[0].m_controlPoints, {{0, 0, 0}, {0, 0, 3}});
    setArray(splines[1].m_controlPoints, {{0, 0, 0}, {2, 0, 0}});
    // Nothing here calls buildSampleTable; the class's fix-up has to do it for both splines in the
    // instance list, which the second length confirms.
    EXPECT_EQ(splineClass->fixupInstances(cluster.findInstanceList(first), nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(splines[0].getLength(), 3.0f, 0.05f);
    EXPECT_NEAR(splines[1].getLength(), 2.0f, 0.05f);
}

TEST_F(Spline, ATableThatCannotGrowIsLeftEmpty) {
    setPoints({{0, 0, 0}, {100, 0, 0}});
    m_spline.m_length = 4.0f;
    {
        // The shortage covers the build alone: the points were set before it, since resizing their
        // array needs memory too, and the braces end it before the checks.
        HeapExhaustion exhausted;
        EXPECT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(m_spline.getSamples().count(), 0u);
    // A failed build leaves the old length in place, so an empty table can go together with a
    // length that is not zero.
    EXPECT_EQ(m_spline.getLength(), 4.0f);
}

TEST_F(Spline, ScriptsSeeTheNineMethodsInOrder) {
    std::vector<std::string> names;
    Zizuz::PClassDescriptor* splineClass = PSpline::getStaticClassDescriptor();
    for (Zizuz::PClassMember* method = splineClass->m_methods.first(); method != nullptr;
         method = splineClass->m_methods.next(method)) {
        names.push_back(method->m_name);
    }
    // Comparing whole vectors checks the names, their number and the order in which the class
    // lists them.
    EXPECT_EQ(names, (std::vector<std::string>{"approxLength", "getLength", "lengthOfSegment", "getIsLooped",
                                               "getControlPointCount", "getSegmentCount",
                                               "getSplinePointAndRotation", "getSplinePoint",
                                               "getLocalToWorldMatrix"}));
}

TEST_F(Spline, ScriptsAskForLengthsAndFrames) {
    setPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PWorldMatrix placement;
    placement.setMatrix(Matrix4::translation(Vector3(0, 3, 0)));
    m_spline.m_localToWorldMatrix = &placement;
    setObject("spline", &m_spline);
    setObject("placement", &placement);
    EXPECT_EQ(number("spline:getSegmentCount()"), 2.0);
    EXPECT_EQ(number("spline:getControlPointCount()"), 3.0);
    EXPECT_FALSE(boolean("spline:getIsLooped()"));
    EXPECT_NEAR(number("spline:getLength()"), m_spline.getLength(), 1e-4);
    EXPECT_NEAR(number("spline:approxLength()"), m_spline.approxLength(), 1e-4);
    EXPECT_NEAR(number("spline:lengthOfSegment(1)"), m_spline.lengthOfSegment(1), 1e-4);
    EXPECT_TRUE(boolean("spline:getLocalToWorldMatrix() == placement"));

    ASSERT_EQ(run("point = Matrix.Scale(2); spline:getSplinePoint(0, point)\n"
                  "frame = Matrix(); spline:getSplinePointAndRotation(0, frame, true)"),
              "");
    // Scripts index column first, from zero, so [3][1] is the y of the translation: the spline
    // starts at the origin and the placement lifts it by 3.
    EXPECT_NEAR(number("point[3][1]"), 3.0, 1e-4) << "the script's matrix receives the point";
    // The scale of 2 survives, as getSplinePoint writes only the translation.
    EXPECT_EQ(number("point[0][0]"), 2.0);
    EXPECT_NEAR(number("frame[2][0]"), 1.0, 1e-4) << "Z along the path's start";
    EXPECT_NEAR(number("frame[1][1]"), 1.0, 1e-4);
    EXPECT_EQ(run("spline:getSplinePoint(0, 5)"), "") << "a value that is no Matrix receives nothing";
}

}  // namespace
