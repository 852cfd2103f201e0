// One encounter group of a battle (a wave) as set-up copies it from the
// field's encounter set, field by field out of the battle set's header, and
// the rule that turns the first group and the field's recorded encounter
// into the battle map's centre, facings and size.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class BattleMap;

struct BattleEncount {
    static constexpr std::uint32_t kNames = 8;
    static constexpr std::uint32_t kNameLength = 15;
    static constexpr std::uint32_t kScriptNameLength = 32;
    // A centre coordinate or facing at or below this is not given.
    static constexpr float kNotGiven = -10000.0f;
    // A width or depth of -1: the default (the map keeps its size), a
    // circle of the width as its diameter.
    static constexpr float kDefaultSize = -1.0f;
    // The giant-robot battles' ids.
    static constexpr std::uint16_t kFirstVardanId = 1000;
    static constexpr std::uint16_t kLastVardanId = 1099;

    std::uint8_t header[16] = {};
    float centre[3] = {kNotGiven, kNotGiven, kNotGiven};
    float facing = kNotGiven;
    float width = kDefaultSize;
    float depth = kDefaultSize;
    std::uint16_t battleId = 0;
    std::uint32_t groupFlags = 0;
    std::uint16_t bgm = 0;
    std::uint16_t pinchBgm = 0;
    std::uint16_t atBonus = 0;
    std::uint16_t value4 = 0;
    std::uint32_t value = 0;
    // The battle script's name: the set's 32 bytes need not end in NUL.
    char scriptName[kScriptNameLength + 1] = {};
    // The monster model names drawn for the group.
    char monsterNames[kNames][kNameLength + 1] = {};
    std::uint32_t nameCount = 0;

    // The record from a battle set's 92-byte header and the monsters drawn
    // for it. A centre or facing that is not a number counts as not given;
    // a width that is not a number, or 0 or below other than -1, takes the
    // default, a depth that is not a number or 0 or below makes a circle.
    void copyFrom(const std::uint8_t* setHeader, const char (*monsters)[16], std::uint32_t monsterCount);
    bool hasCentre() const { return centre[0] > kNotGiven && centre[1] > kNotGiven && centre[2] > kNotGiven; }
    bool hasFacing() const { return facing > kNotGiven; }
    bool isVardan() const { return battleId >= kFirstVardanId && battleId <= kLastVardanId; }
};

// Where and how the battle map lies for a battle: its centre, its first
// facing (the area's rotation) and second facing (the way the battle faces,
// for placing), in radians.
struct BattleMapFrame {
    Zizuz::Math::Vector3 centre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float rotation = 0.0f;
    float facing = 0.0f;
};

// The frame from the first group and the field's recorded encounter point,
// facing (radians) and direction from the monster to the player: the
// group's centre when given, else the encounter point; the facing turned
// by pi when it points away from the direction.
BattleMapFrame battleMapFrame(const BattleEncount& group, const Zizuz::Math::Vector3& encounterPoint,
                              float encounterFacing, const Zizuz::Math::Vector3& approachDirection);
// The group's size onto the map: nothing for width -1, a rectangle of width
// by depth, else a circle of half the width.
void applyBattleMapSize(const BattleEncount& group, BattleMap& map);
