/*
 * Drives the motor boat along a route built from a course record and keeps its wake and engine
 * sound in step with the movement. setupCourse must succeed before a run: it builds the route,
 * stores the speed and puts the boat at the start, but the movement itself begins on the first
 * frame of kRun. stateRun then looks up the keep angle of the current segment each frame and
 * requests kStopped once the model no longer moves. A model pointer may be null, and the code
 * tests for that before using one.
 */
#include "game/minigames/boat/mg12_boat.h"

#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace Mg12 {
namespace {

// Radians, about 21.7 degrees.
constexpr float kStartYaw = 0.37873647f;
constexpr float kEngineFade = 1.0f;
constexpr float kWakeFade = 2.0f;
constexpr float kSoundRange = 500.0f;

}  // namespace

// Null is accepted because createModels passes on the result of a failed creation unchanged.
void prepareModel(CharWork* model) {
    if (model != nullptr) {
        model->setFlags(0x80 | 0x20000, true);
        model->clearFlags(0x20, true);
    }
}

Boat::Boat() : states(this, kIdle) {
    states.setState(kIdle, &stateIdle);
    states.setState(kRun, &stateRun);
    // Both stop states share one handler, so kStop and the end of the route, which requests
    // kStopped, shut the boat down in the same way.
    states.setState(kStop, &stateStop);
    states.setState(kStopped, &stateStop);
}

void Boat::createModels(FieldMap& field, const NameTable* names) {
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    struct Model {
        const char* asset;
        const char* name;
        std::uint16_t id;
    };
    static const Model kModels[3] = {
        {"O_V42SHP00", "BOAT", kBoatId}, {"O_F42OBJ10", "BOAT_WAVE", kWakeId}, {"C_CHR966", "ODELL", kDriverId}};
    CharWork* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        made[i] = field.createChara(kModels[i].asset, kModels[i].name, kModels[i].id, zero, zero, one, 1.6f, 0.5f, 0,
                                    1, 3, 8, true, 0, false);
        if (made[i] == nullptr) {
            frameworkLog(1, "Mg12::Boat: the model \"%s\" could not be made\n", kModels[i].asset);
        }
    }
    useModels(made[0], made[1], made[2], names);
}

void Boat::useModels(CharWork* boat, CharWork* wake, CharWork* driverModel, const NameTable* names) {
    boatModel = boat;
    wakeModel = wake;
    driver = driverModel;
    prepareModel(boatModel);
    prepareModel(wakeModel);
    prepareModel(driver);
    // The rest concerns the driver alone; the boat and the wake are already prepared at this
    // point.
    if (driver == nullptr) {
        return;
    }
    // A missing table or row skips only the animation script; the driver is still attached and
    // still told to play its waiting animation.
    const NameTableData* row = names != nullptr ? names->find(kDriverNameRow) : nullptr;
    if (row != nullptr) {
        (void)driver->loadAniScript(row->m_animationScript.text(), false, false);
    }
    if (boatModel != nullptr) {
        driver->attachToParent(boatModel, "", "locator1", 0);
    }
    (void)driver->play_ani(0, "AniWait", true, false, true, 0.0f, 1.0f, 0.0f, 0);
}

void Boat::update(float dt) {
    states.step(dt);
    if (boatModel != nullptr && wakeModel != nullptr) {
        // The wake is not attached to the boat, so its place and rotation are copied every frame,
        // 0.1 units below the boat.
        wakeModel->setPosition(boatModel->getPosition() - Vector3(0.0f, 0.1f, 0.0f));
        wakeModel->setRotation(boatModel->getRotation());
    }
}

// The sound is stopped under kBoatId, the same id stateRun starts it with.
void Boat::stopEngine() {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->stopSe(kEngineSe, kEngineFade, kBoatId);
    }
}

void Boat::placeAtStart() {
    if (boatModel != nullptr) {
        // A move still under way is ended first, so that it does not carry the boat on from the
        // place set here.
        boatModel->stopMove();
        boatModel->setPosition(Vector3(26.26f, -2.42f, 68.82f));
        boatModel->setRotation(Vector3(0.0f, kStartYaw, 0.0f));
    }
    if (wakeModel != nullptr) {
        // Alpha 0 with no fade time hides the wake at once; stateRun fades it in again.
        wakeModel->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
    }
    stopEngine();
}

bool Boat::setupCourse(const CourseRecord* record, const DifficultyParam& row, std::int32_t course) {
    (void)course;
    // Both early returns come before any change, so the former route, speed and record stay in
    // force.
    if (record == nullptr || record->points.count() == 0) {
        frameworkLog(1, "Mg12::Boat: course %d has no route points; the boat stays where it is\n",
                     static_cast<int>(course));
        return false;
    }
    if (boatModel == nullptr) {
        return false;
    }
    MovePath& route = boatModel->getMovePath();
    route.reset(boatModel, kRouteCapacity);
    // Points past the route's capacity are dropped by the route itself.
    for (const CoursePoint* point : record->points) {
        route.addPoint(Vector3(point->position[0], point->position[1], point->position[2]), Vector3(0.0f, 0.0f, 0.0f),
                       -1);
    }
    (void)route.computeLengths();
    // The speed is chosen by the course number stored in the first route point; the argument
    // serves only the log line. A first point of course 2 picks boatSpeed[2], and a number outside
    // 0 to 3 leaves the previous speed.
    const std::int32_t routeCourse = record->points[0]->course;
    if (routeCourse >= 0 && routeCourse < kCourseCount) {
        speed = row.boatSpeed[routeCourse];
    }
    // Only the pointer is kept, and stateRun reads through it every frame, so the data table must
    // outlive the run.
    courseRecord = record;
    boatModel->stopMove();
    boatModel->m_moveSpeed = speed;
    (void)route.computeLengths();
    // The heading comes from two samples close together at the start of the route. Yaw 0 faces +Z:
    // a step purely along +X gives atan2(0.01, 0), a quarter turn.
    const Vector3 first = route.pointAtDistance(0.0f);
    const Vector3 next = route.pointAtDistance(0.01f);
    boatModel->setPosition(first);
    boatModel->setRotation(
        Vector3(0.0f, std::atan2(next.getX() - first.getX(), next.getZ() - first.getZ()), 0.0f));
    // progress() reads this value, so it has to be back at 0 before a new run.
    route.m_travelled = 0.0f;
    if (wakeModel != nullptr) {
        wakeModel->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
    }
    stopEngine();
    return true;
}

float Boat::progress() const {
    return boatModel != nullptr ? const_cast<CharWork*>(boatModel)->getMovePath().m_travelled : 0.0f;
}

bool Boat::isMoving() const { return boatModel != nullptr && boatModel->isMoving(); }

void Boat::stateIdle(Boat&, float) {}

void Boat::stateRun(Boat& boat, float) {
    CharWork* model = boat.boatModel;
    // Without a model nothing could ever finish the run, so it ends at once.
    if (model == nullptr) {
        boat.states.request(kStopped);
        return;
    }
    // The move, the wake's fade and the engine sound start once, on the state's first frame; later
    // frames only follow the route.
    if (boat.states.frames() == 0) {
        model->moveTo(Vector3(0.0f, 0.0f, 0.0f), boat.speed, 0, CharWork::kMovePath, 0.0f, -1.0f, 0, 10.0f);
        // Full speed is reached over the first five seconds.
        model->setMoveEasing(5.0f, 0.0f, 0.0f, 1.0f);
        if (boat.wakeModel != nullptr) {
            boat.wakeModel->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.99f), kWakeFade, 1);
        }
        if (KX3App* app = getApp(); app != nullptr) {
            const Vector3 at = model->getPosition();
            const float point[4] = {at.getX(), at.getY(), at.getZ(), 1.0f};
            (void)app->playSe(kEngineSe, 1.0f, 0.0f, 0.0f, 0.0f, 0, point, kSoundRange, nullptr, kBoatId, false);
        }
    }
    const MovePath& route = model->getMovePath();
    const CourseRecord* record = boat.courseRecord;
    const std::int32_t segment = route.segmentAtProgress();
    // Segment i starts at route point i, so the segment number also indexes the record's points.
    // An index out of range keeps the last angle. A stored 30 degrees becomes about 0.5236
    // radians.
    if (record != nullptr && segment >= 0 && static_cast<std::uint32_t>(segment) < record->points.count()) {
        boat.keepAngle = record->points[static_cast<std::uint32_t>(segment)]->keepAngle * kDegreesToRadians;
    }
    frameworkLog(2, "keepAngle = %f\n", static_cast<double>(boat.keepAngle / kDegreesToRadians));
    // Tested after the move has been started above, so the first frame does not take the waiting
    // boat for one that has arrived.
    if (!model->isMoving()) {
        boat.states.request(kStopped);
    }
}

void Boat::stateStop(Boat& boat, float) {
    // Everything here is done once on entry; the state then only waits.
    if (boat.states.frames() != 0) {
        return;
    }
    if (boat.boatModel != nullptr) {
        boat.boatModel->stopMove();
    }
    if (boat.wakeModel != nullptr) {
        boat.wakeModel->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), kWakeFade, 2);
    }
    boat.stopEngine();
}

}  // namespace Mg12
