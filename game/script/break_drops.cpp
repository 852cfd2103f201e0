/*
 * Holds one drop list and one object id in file-level state, which callers fill, read by index and
 * clear through these functions.
 */
#include "game/script/break_drops.h"

#include "framework/core/text_helpers.h"

namespace {

BreakDrop g_drops[kBreakDropCapacity];
std::uint32_t g_dropCount = 0;
std::uint16_t g_breakObjectId = 0;

}  // namespace

// Only the count is reset: old entries stay in the array, but getBreakDrop refuses indexes at or
// beyond the count.
void clearBreakDrops() { g_dropCount = 0; }

bool addBreakDrop(std::uint16_t item, std::int32_t amount) {
    if (g_dropCount >= kBreakDropCapacity) {
        frameworkLog(1, "break_object_drop: the drop list is full (%u), item %d is not added\n", kBreakDropCapacity,
                     item);
        return false;
    }
    g_drops[g_dropCount++] = {item, amount};
    return true;
}

std::uint32_t getBreakDropCount() { return g_dropCount; }

const BreakDrop* getBreakDrop(std::uint32_t index) { return index < g_dropCount ? &g_drops[index] : nullptr; }

std::uint16_t getBreakObjectId() { return g_breakObjectId; }

void setBreakObjectId(std::uint16_t id) { g_breakObjectId = id; }
