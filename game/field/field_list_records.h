// The records of the field map's object lists 1, 3, 4 and 8: treasure
// boxes, wanted monsters, proximity triggers and the route points a ride is
// sent back to. Each list owns its records; the queries find them by the
// object or character they carry.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class CharWork;
class ObjectWork;

struct TreasureBoxRecord : Zizuz::PMemoryBase {
    char name[16] = {};
    std::int32_t itemId = 0;
    ObjectWork* object = nullptr;
};

// Written by set_wanted_monster; the monster is the last member.
struct WantedMonsterRecord : Zizuz::PMemoryBase {
    std::uint16_t monsterId = 0xFFFF;
    std::uint16_t flag = 0;
    CharWork* monster = nullptr;
    // The character's two values as it was registered, the player's point
    // and heading (radians) there, the contact radius (a) and the other
    // values of the command, and the encounter code (0 until it fights).
    std::uint16_t copied[2] = {};
    float point[3] = {};
    float heading = 0.0f;
    float radius = 0.0f;
    float b = 0.0f;
    std::uint16_t c = 0;
    std::uint16_t d = 0;
    std::int32_t encounterCode = 0;
};

// Filled by the proximity-trigger command; the character or the map object
// carries it. Its system-script function runs every frame while the player
// is within reach and both block flags (flag and flag2) are clear.
struct ProximityTriggerRecord : Zizuz::PMemoryBase {
    float radius = 0.0f;
    std::uint16_t flag = 0;
    char function[32] = {};
    CharWork* character = nullptr;
    // Where the trigger was made, the largest height difference, the second
    // block flag and the map object that carries it instead of a character.
    float position[3] = {};
    float height = 0.0f;
    std::uint16_t flag2 = 0;
    ObjectWork* mapObject = nullptr;
};

struct RoutePoint : Zizuz::PMemoryBase {
    float x = 0.0f;
    float z = 0.0f;
    // The yaw a ride put back here takes.
    float yaw = 0.0f;
    std::uint32_t flags = 0;
};

// One of the two event slots: the event it holds (0xFFFF none) and the
// values the event left with it; cleared at the end of every field entry.
struct EventSlot {
    std::uint16_t id = 0xFFFF;
    Zizuz::PArray<std::uint32_t> values;
};
