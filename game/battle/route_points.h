// A fighter's route-point record: the point a script sends it to, whether
// it has got there, and the names the script attached to the route.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class RoutePoints {
public:
    static constexpr std::uint32_t kNames = 8;
    static constexpr std::uint32_t kNameSize = 32;

    // A new point: not reached, no names.
    void reset(const Zizuz::Math::Vector3& target);
    // Reached once the position stands within the reach of the point on the
    // ground plane; it stays reached until the next reset.
    bool isReached(const Zizuz::Math::Vector3& position, float reach);
    // Added unless an equal name is there (or the list is full); an empty
    // name is not added.
    void addName(const char* name);
    bool hasName(const char* name) const;

    Zizuz::Math::Vector3 point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    bool reached = false;
    std::uint32_t nameCount = 0;
    char names[kNames][kNameSize] = {};
};
