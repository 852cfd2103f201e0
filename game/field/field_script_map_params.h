// What set_map_param keeps in the field besides the environment block: the
// saved reflection state, the values of the modes that other steps read,
// the flag word the scripts set and clear, and the first-person record.
#pragma once

#include <cstdint>

struct ScriptMapSettings {
    // The reflection as mode 2000 saved it (mode 2001 puts it back).
    bool savedReflection = false;
    float savedReflectionHeight = 0.0f;
    float programValue = 0.0f;              // mode 2
    std::uint8_t fieldByte = 0;             // modes 4 and 5
    float easedValues[2] = {};              // mode 3000's two values, their targets
    float easeSeconds = 0.0f;
    float appValue = 0.0f;                  // mode 5000
    float fieldValue = 1.0f;                // mode 5001
    float screenColourFactor = 1.0f;        // mode 5002
    std::uint32_t flagWord = 0;             // modes 6000 and 6001
    float lightValue = -1.0f;               // mode 9000
    float lightVectors[2][3] = {};          // mode 10000
    float lightExtras[2] = {-1.0f, -1.0f};
    // The first-person view (camera flag 0x20): distance, yaw, pitch and the
    // four limit angles, radians.
    float firstPerson[7] = {};
};
