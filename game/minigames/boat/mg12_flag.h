// One flag of the boat course: its model and ring marker stand beside the
// boat's route at a row's route position and sideways offset; touched by
// the float it plays its pick-up effect and fades out.
#pragma once

#include <cstdint>

#include "game/minigames/boat/mg12_data_table.h"
#include "game/minigames/boat/mg12_state_stack.h"

class EffectPlayWork;
class FieldMap;
class MovePath;
class ObjectWork;

namespace Mg12 {

class CourseHost;

class Flag {
public:
    enum State : std::int32_t { kNone, kStanding, kCollected, kGone, kStateCount };

    Flag(std::uint32_t index, CourseHost* host);

    // Places the flag beside the route and makes its model and marker.
    void setup(const FlagData* data, const BaseParam& base, const DifficultyParam& level, const MovePath& route,
               FieldMap* field);
    // Takes the model out of the field's object list and stops the marker.
    void release(FieldMap* field);

    bool isSpecial() const { return row != nullptr && row->kind == FlagData::kSpecial; }
    // 1 for kind 10, 2 for every other kind.
    std::int32_t points() const { return row != nullptr && row->kind == FlagData::kNormal ? 1 : 2; }

    std::uint32_t index = 0;
    const FlagData* row = nullptr;
    float routePosition = 0.0f;
    float offset = 0.0f;
    float fadeTime = 0.0f;
    StateStack<Flag, kStateCount> states;
    ObjectWork* model = nullptr;
    EffectPlayWork* marker = nullptr;
    float hitRadius = 0.0f;
    CourseHost* host = nullptr;

private:
    static void stateNone(Flag& flag, float dt);
    static void stateCollected(Flag& flag, float dt);
    static void stateGone(Flag& flag, float dt);
};

}  // namespace Mg12
