// The player's turn of a card match (match step 13): the end-of-match test,
// the opponent's low-hp line, its idle motions while the player thinks, and
// the player's action state.
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

namespace {

constexpr float kIdleMotionPeriod = 10.0f;

}  // namespace

bool MiniGame08::padAction(std::uint32_t action, std::uint32_t mode) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, mode, true);
}

bool MiniGame08::gameAction(std::int32_t action) {
    KX3App* app = getApp();
    return app != nullptr && app->checkAction(action, 1);
}

void MiniGame08::changeIdleMotion() {
    if (opponentChara == nullptr) {
        return;
    }
    if (idleMotionPlaying == 0 && idleMotionCount != 0) {
        (void)opponentChara->playAni(idleMotions[randomUint() % idleMotionCount]);
        idleMotionPlaying = 1;
    } else {
        (void)opponentChara->playAni("AniWait");
        idleMotionPlaying = 0;
    }
}

std::int32_t MiniGame08::stepPlayerTurn(float dt) {
    if (const std::int16_t outcome = checkMatchEnd(); outcome != 0) {
        return outcome;
    }
    if (lowHpTalk == 1) {
        opponentTalk(opponentId, 11);
        lowHpTalk = 2;
    }
    turnTime += dt;
    if (turnTime > kIdleMotionPeriod) {
        turnTime = 0.0f;
        changeIdleMotion();
    }
    if (padAction(Mg08Match::kEndTurn, Mg08Match::kPressed)) {
        enterStep(25);
    }
    return 0;
}
