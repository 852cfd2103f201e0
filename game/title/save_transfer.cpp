// The save transfer's cool-down.
#include "game/title/save_transfer.h"

#include "framework/core/text_helpers.h"

namespace {

float g_cooldown = 0.0f;

}  // namespace

void saveTransferCooldown(float dt) {
    // Leaving early at zero keeps the message to one per cool-down.
    if (g_cooldown <= 0.0f) {
        return;
    }
    g_cooldown -= dt;
    if (g_cooldown <= 0.0f) {
        // An overshoot is dropped: 0.5 left and a step of 0.75 end at 0, not -0.25.
        g_cooldown = 0.0f;
        frameworkLog(2, "セーブ転送が再び利用可能になった\n");
    }
}

float getSaveTransferCooldown() { return g_cooldown; }

void setSaveTransferCooldown(float seconds) { g_cooldown = seconds > 0.0f ? seconds : 0.0f; }
