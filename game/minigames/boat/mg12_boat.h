// The boat of the boat course: the motor boat, its wake and its driver,
// run along the chosen course's route at the difficulty's speed. The
// player never steers it; its progress along the route is the run's clock
// and its current segment gives the tow rope's keep angle.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/minigames/boat/mg12_data_table.h"
#include "game/minigames/boat/mg12_state_stack.h"

class CharWork;
class FieldMap;
class NameTable;

namespace Mg12 {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPi = 3.14159265f;

// The object flags every model of the boat course gets: 0x80 and 0x20000
// set, 0x20 cleared.
void prepareModel(CharWork* model);

class Boat : public Zizuz::PMemoryBase {
public:
    enum State : std::int32_t { kIdle, kRun, kStop, kStopped, kStateCount };

    static constexpr std::uint16_t kBoatId = 4201;
    static constexpr std::uint16_t kWakeId = 4202;
    static constexpr std::uint16_t kDriverId = 4203;
    static constexpr std::int32_t kDriverNameRow = 5861;
    static constexpr std::int32_t kEngineSe = 30468;
    static constexpr std::int32_t kRouteCapacity = 256;

    Boat();
    virtual ~Boat() = default;

    // Creates the boat, its wake and its driver on the field's character
    // list; a model that cannot be made is left out with a line.
    void createModels(FieldMap& field, const NameTable* names);
    // Takes models made elsewhere and prepares them as createModels does.
    void useModels(CharWork* boat, CharWork* wake, CharWork* driver, const NameTable* names);
    // One frame: the state, then the wake under the boat.
    void update(float dt);
    // Builds the route of the course record and puts the boat at its start,
    // turned along it. False, with the boat left as it was, for a course
    // without route points.
    bool setupCourse(const CourseRecord* record, const DifficultyParam& row, std::int32_t course);
    // The fixed place of the title screen, engine off.
    void placeAtStart();

    // The boat model's route progress, 0 at the start to 1 at the end.
    float progress() const;
    bool isMoving() const;

    StateStack<Boat, kStateCount> states;
    const CourseRecord* courseRecord = nullptr;
    CharWork* boatModel = nullptr;
    CharWork* wakeModel = nullptr;
    CharWork* driver = nullptr;
    // World units a second along the route.
    float speed = 0.0f;
    // Radians.
    float keepAngle = 0.0f;

private:
    static void stateIdle(Boat& boat, float dt);
    static void stateRun(Boat& boat, float dt);
    static void stateStop(Boat& boat, float dt);
    void stopEngine();
};

}  // namespace Mg12
