// The application's message values the speech bubbles and the message-wait
// commands share: the wait marker message_wait sets and every popup
// clears, the reading state (auto delay, input block, auto-message and
// message-skip states) and the mode word the waits set while they hold.
#pragma once

#include <cstdint>

struct MessageState {
    std::uint8_t waitMarker = 0;
    // Seconds before auto reading may turn a finished page.
    float autoDelay = 0.0f;
    std::uint8_t inputBlocked = 0;
    // Message input allowed: the auto-reading toggle works only then.
    std::uint8_t inputAllowed = 1;
    std::uint8_t autoMessage = 0;
    // The held skip action may skip a bubble's typing.
    std::uint8_t skipAllowed = 1;
    // 0 while a message wait holds, 1 when it goes on.
    std::int32_t modeWord = 1;
};
