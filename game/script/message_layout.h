// Where and how the next talk texts appear: the values the message layout
// command sets and the message and popup commands read, kept by the
// interpreter from one command to the next until a talk ends.
#pragma once

#include <cstdint>

struct MessageLayout {
    // The next message window's place and size (-1: automatic) and style.
    std::int16_t x = -1;
    std::int16_t y = -1;
    std::int16_t width = -1;
    std::int16_t height = -1;
    std::uint8_t style = 0;
    // The speech bubbles' values.
    std::int16_t popupA = 0;
    std::int16_t popupB = 0;
    std::uint8_t popupC = 0;
    std::uint8_t popupD = 0;
    std::int16_t popupE = 0;
    std::int16_t popupF = 0;
};

MessageLayout& messageLayout();
// Back to the automatic layout (the script machine's start, a talk's end).
void resetMessageLayout();
