// What a break object's script function leaves for the field: the items it
// drops (the field creates only the first) and the id of the break object
// whose function runs, which the field sets before running it.
#pragma once

#include <cstdint>

struct BreakDrop {
    std::uint16_t item = 0;
    std::int32_t amount = 0;
};

inline constexpr std::uint32_t kBreakDropCapacity = 64;

void clearBreakDrops();
// False (and a log line) when the list is full.
bool addBreakDrop(std::uint16_t item, std::int32_t amount);
std::uint32_t getBreakDropCount();
// Null past the count.
const BreakDrop* getBreakDrop(std::uint32_t index);

std::uint16_t getBreakObjectId();
void setBreakObjectId(std::uint16_t id);
