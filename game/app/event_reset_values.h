// Application values that an event's end puts back, each to the value the
// end writes: a screen value (1.0; a map's entry writes it too) and a screen
// byte, the event byte of the byte setter, four values cleared with the
// camera and one returned to its stored default. What each controls is
// settled where it is read.
#pragma once

#include <cstdint>

struct EventResetValues {
    float screenValue = 1.0f;
    std::uint8_t screenByte = 0;
    std::uint8_t eventByte = 0;
    float cameraValues[4] = {};
    float defaultedValue = 0.0f;
    float storedDefault = 0.0f;
};
