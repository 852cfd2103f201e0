#include "game/battle/hud/battle_target_info.h"

bool BattleTargetInfo::show(BattleCharWork* character) {
    if (character == nullptr) {
        return false;
    }
    if (shown == character) {
        return true;
    }
    if (done == character) {
        done = nullptr;
        return false;
    }
    if (shown != nullptr) {
        return false;
    }
    shown = character;
    timer = kShowTime;
    return true;
}

void BattleTargetInfo::update(float dt) {
    if (shown == nullptr) {
        return;
    }
    timer -= dt;
    if (timer <= 0.0f) {
        done = shown;
        shown = nullptr;
        timer = 0.0f;
    }
}
