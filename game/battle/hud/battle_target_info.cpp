#include "game/battle/hud/battle_target_info.h"

#include "game/app/kx3_app.h"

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

void BattleTargetInfo::closeDetail() {
    if (state != kDetail) {
        return;
    }
    state = kSummary;
    detailChar = nullptr;
    if (KX3App* app = getApp()) {
        (void)app->playSe(35720, 1.0f);
    }
}
