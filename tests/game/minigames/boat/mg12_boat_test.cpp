// The boat course's boat on a running field: the route of a course with
// the boat turned along it, the speed by the route's course number, an
// empty course refused, the route's 256 points, the run with its keep
// angles by segment, the stop at the end, the wake under the boat and the
// title place.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "game/field/char_work.h"
#include "game/minigames/boat/mg12_boat.h"
#include "tests/game/minigames/boat/mg12_course_support.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kDt = 1.0f / 30.0f;
constexpr float kRad = 0.017453292f;

class Mg12BoatTest : public Mg12Test::CourseFieldTest {
protected:
    void SetUp() override {
        CourseFieldTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<CharWork*> models;
        addCharacters({Mg12::Boat::kBoatId, Mg12::Boat::kWakeId, Mg12::Boat::kDriverId}, models);
        if (HasFatalFailure()) {
            return;
        }
        m_boat.useModels(models[0], models[1], models[2], nullptr);
        m_row.boatSpeed[0] = 4.0f;
        m_row.boatSpeed[2] = 10.0f;
        m_row.boatSpeed[3] = 6.0f;
    }

    // A course record over points kept by the test, in the given order.
    Mg12::CourseRecord& course(std::int32_t number, std::initializer_list<Mg12::CoursePoint> points) {
        m_records.emplace_back();
        Mg12::CourseRecord& record = m_records.back();
        for (const Mg12::CoursePoint& p : points) {
            m_points.push_back(p);
            m_points.back().course = number;
            (void)record.points.pushBack(&m_points.back());
        }
        return record;
    }
    static Mg12::CoursePoint at(float x, float z, float keep) { return {0, {x, -2.58f, z}, keep}; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_boat.update(kDt);
            m_boat.boatModel->updateMove(kDt);
        }
    }

    Mg12::Boat m_boat;
    Mg12::DifficultyParam m_row;
    std::deque<Mg12::CoursePoint> m_points;
    std::deque<Mg12::CourseRecord> m_records;
};

TEST_F(Mg12BoatTest, ACoursePutsTheBoatAtItsStartTurnedAlongTheRoute) {
    const Mg12::CourseRecord& record = course(2, {at(5, 0, 20), at(15, 0, 40), at(15, 10, 60)});
    ASSERT_TRUE(m_boat.setupCourse(&record, m_row, 2));
    EXPECT_EQ(m_boat.courseRecord, &record);
    EXPECT_FLOAT_EQ(m_boat.speed, 10.0f);
    const CharWork* boat = m_boat.boatModel;
    EXPECT_NEAR(boat->getPosition().getX(), 5.0f, 1e-4f);
    EXPECT_NEAR(boat->getPosition().getY(), -2.58f, 1e-4f);
    EXPECT_NEAR(boat->getPosition().getZ(), 0.0f, 1e-4f);
    // Heading +x: a yaw of 90 degrees.
    EXPECT_NEAR(boat->getRotation().getY(), 1.5707964f, 1e-3f);
    EXPECT_FLOAT_EQ(m_boat.progress(), 0.0f);
    EXPECT_FALSE(m_boat.isMoving());
}

TEST_F(Mg12BoatTest, TheSpeedComesFromTheFirstPointsCourseNumber) {
    ASSERT_TRUE(m_boat.setupCourse(&course(3, {at(0, 0, 10), at(0, 10, 10)}), m_row, 3));
    EXPECT_FLOAT_EQ(m_boat.speed, 6.0f);
    // A number outside 0..3 keeps the speed of before.
    ASSERT_TRUE(m_boat.setupCourse(&course(7, {at(0, 0, 10), at(0, 10, 10)}), m_row, 0));
    EXPECT_FLOAT_EQ(m_boat.speed, 6.0f);
    ASSERT_TRUE(m_boat.setupCourse(&course(0, {at(0, 0, 10), at(0, 10, 10)}), m_row, 0));
    EXPECT_FLOAT_EQ(m_boat.speed, 4.0f);
}

TEST_F(Mg12BoatTest, ACourseWithoutPointsIsRefusedAndTheBoatStays) {
    m_boat.placeAtStart();
    const float before = m_boat.speed;
    EXPECT_FALSE(m_boat.setupCourse(&course(1, {}), m_row, 1));
    EXPECT_FALSE(m_boat.setupCourse(nullptr, m_row, 1));
    EXPECT_EQ(m_boat.courseRecord, nullptr);
    EXPECT_FLOAT_EQ(m_boat.speed, before);
    EXPECT_NEAR(m_boat.boatModel->getPosition().getX(), 26.26f, 1e-4f);
    EXPECT_NEAR(m_boat.boatModel->getPosition().getZ(), 68.82f, 1e-4f);
    EXPECT_NEAR(m_boat.boatModel->getRotation().getY(), 0.37873647f, 1e-6f);
    // Running without a route ends at once.
    m_boat.states.request(Mg12::Boat::kRun);
    frames(2);
    EXPECT_EQ(m_boat.states.current(), Mg12::Boat::kStopped);
}

TEST_F(Mg12BoatTest, TheRouteHoldsAtMost256Points) {
    Mg12::CourseRecord& record = course(0, {});
    for (int i = 0; i < 300; ++i) {
        m_points.push_back(at(0.0f, static_cast<float>(i), 5.0f));
        (void)record.points.pushBack(&m_points.back());
    }
    ASSERT_TRUE(m_boat.setupCourse(&record, m_row, 0));
    EXPECT_EQ(m_boat.boatModel->getMovePath().getCount(), 256);
    EXPECT_FLOAT_EQ(m_boat.boatModel->getMovePath().getTotalLength(), 255.0f);
}

// The keep angle switches at the moment the progress crosses a segment's
// end; at the end of the route the last point's angle holds and the boat
// stops with its wake faded.
TEST_F(Mg12BoatTest, ARunTakesEachSegmentsKeepAngleAndStopsAtTheEnd) {
    m_row.boatSpeed[2] = 30.0f;
    const Mg12::CourseRecord& record = course(2, {at(0, 0, 20), at(0, 30, 40), at(0, 60, 60)});
    ASSERT_TRUE(m_boat.setupCourse(&record, m_row, 2));
    m_boat.states.request(Mg12::Boat::kRun);
    frames(1);
    EXPECT_TRUE(m_boat.isMoving());
    EXPECT_EQ(m_boat.states.current(), Mg12::Boat::kRun);
    EXPECT_FLOAT_EQ(m_boat.keepAngle, 20.0f * kRad);
    std::vector<float> angles;
    float lastProgress = 0.0f;
    for (int i = 0; i < 2000 && m_boat.states.current() == Mg12::Boat::kRun; ++i) {
        const std::int32_t segment = m_boat.boatModel->getMovePath().segmentAtProgress();
        frames(1);
        // The angle taken this frame belongs to the segment the progress
        // was in when the state ran.
        if (m_boat.states.current() == Mg12::Boat::kRun || segment == 2) {
            const float expected = (segment == 0 ? 20.0f : segment == 1 ? 40.0f : 60.0f) * kRad;
            ASSERT_FLOAT_EQ(m_boat.keepAngle, expected) << "frame " << i << " segment " << segment;
        }
        EXPECT_GE(m_boat.progress(), lastProgress);
        lastProgress = m_boat.progress();
        if (angles.empty() || angles.back() != m_boat.keepAngle) {
            angles.push_back(m_boat.keepAngle);
        }
    }
    frames(1);
    EXPECT_EQ(m_boat.states.current(), Mg12::Boat::kStopped);
    EXPECT_FALSE(m_boat.isMoving());
    EXPECT_GE(m_boat.progress(), 1.0f);
    EXPECT_NEAR(m_boat.boatModel->getPosition().getZ(), 60.0f, 0.5f);
    ASSERT_GE(angles.size(), 2u);
    EXPECT_FLOAT_EQ(angles[0], 20.0f * kRad);
    EXPECT_FLOAT_EQ(angles[1], 40.0f * kRad);
    // The wake rides 0.1 under the boat with its rotation.
    const CharWork* wake = m_boat.wakeModel;
    EXPECT_NEAR(wake->getPosition().getY(), m_boat.boatModel->getPosition().getY() - 0.1f, 1e-5f);
    EXPECT_NEAR(wake->getPosition().getZ(), m_boat.boatModel->getPosition().getZ(), 1e-5f);
    EXPECT_FLOAT_EQ(wake->getRotation().getY(), m_boat.boatModel->getRotation().getY());
}

// The stop state ends a move under way, and the speed ramp holds the boat
// back over its first seconds.
TEST_F(Mg12BoatTest, TheRampStartsSlowAndAStopEndsTheMove) {
    m_row.boatSpeed[0] = 10.0f;
    ASSERT_TRUE(m_boat.setupCourse(&course(0, {at(0, 0, 20), at(0, 1000, 20)}), m_row, 0));
    m_boat.states.request(Mg12::Boat::kRun);
    frames(30);
    // One second at full speed would be 10 units; the ramp gives far less.
    const float afterOne = m_boat.boatModel->getPosition().getZ();
    EXPECT_GT(afterOne, 0.0f);
    EXPECT_LT(afterOne, 5.0f);
    frames(30 * 6);
    const float before = m_boat.boatModel->getPosition().getZ();
    frames(30);
    EXPECT_NEAR(m_boat.boatModel->getPosition().getZ() - before, 10.0f, 0.5f) << "full speed after the ramp";
    m_boat.states.restart(Mg12::Boat::kStop);
    frames(1);
    EXPECT_FALSE(m_boat.isMoving());
    const float stopped = m_boat.boatModel->getPosition().getZ();
    frames(10);
    EXPECT_FLOAT_EQ(m_boat.boatModel->getPosition().getZ(), stopped);
}

}  // namespace
