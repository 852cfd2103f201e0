// The installed rows of the twelve game ids.
#include "game/minigames/minigame_rows.h"

#include "framework/core/text_helpers.h"

namespace {

// Null before any start-up code runs, so rows can be installed from other files' static
// initialisers in whatever order.
const MinigameRow* g_rows[kMinigameIdCount] = {};

}  // namespace

std::int32_t minigameIndex(std::int32_t id) {
    if (id == 101) {
        return 0;
    }
    if (id >= 107 && id <= 116) {
        // 107 gives 1 and 116 gives 10, between 101's 0 and 121's 11.
        return id - 106;
    }
    return id == 121 ? 11 : -1;
}

void setMinigameRow(std::int32_t id, const MinigameRow* row) {
    const std::int32_t index = minigameIndex(id);
    if (index < 0) {
        frameworkLog(1, "setMinigameRow: %d names no mini-game\n", static_cast<int>(id));
        return;
    }
    // Objects already made keep the row that made them.
    g_rows[index] = row;
}

const MinigameRow* findMinigameRow(std::int32_t id) {
    const std::int32_t index = minigameIndex(id);
    return index >= 0 ? g_rows[index] : nullptr;
}
