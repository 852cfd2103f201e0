// The program-wide menu selection the scripts' menus leave: nine selected
// ids, two state bytes and the selection count. A map's entry and an event's
// end put it back to no selection (ids -1, count 10); the event's end also
// clears the two bytes.
#pragma once

#include <cstdint>

struct MenuSelection {
    static constexpr std::uint32_t kIdCount = 9;
    static constexpr std::uint8_t kDefaultCount = 10;
    std::int16_t ids[kIdCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::uint8_t bytes[2] = {};
    std::uint8_t count = kDefaultCount;
};

MenuSelection& getMenuSelection();
// Ids -1 and the count 10; with clearBytes also the two bytes 0.
void resetMenuSelection(bool clearBytes);
