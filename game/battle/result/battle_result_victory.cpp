// The victory sequence the battle controller steps once a frame after the
// battle is won.
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"

namespace {

constexpr float kWinFade = 0.75f;

}  // namespace

std::int32_t BattleResultManager::clcResutWin(float dt) {
    if (state == 0) {
        state = 1;
        timer = 0.0f;
        if (KX3App* app = getApp()) {
            app->fadeOut(0, 0, kWinFade, 1.0f);
        }
        return 1;
    }
    timer += dt;
    if (timer < kWinFade) {
        return 1;
    }
    state = 0;
    return 2;
}
