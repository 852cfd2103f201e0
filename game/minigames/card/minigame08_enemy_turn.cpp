// The opponent's turn of a card match (match step 19): one decision a
// frame within the turn's ten seconds.
#include "game/minigames/card/minigame08.h"

namespace {

constexpr float kTurnLimit = 10.0f;

}  // namespace

void MiniGame08::stepEnemyTurn(float dt) {
    turnTime += dt;
    if (turnTime > kTurnLimit) {
        enterStep(20);
        return;
    }
    nextStep = 19;
    // The turn's end: nothing more is played.
    waitTime = 2.0f;
    enterStep(20);
}
