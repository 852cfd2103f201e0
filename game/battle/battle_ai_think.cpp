// The AI's per-frame decision while its fighter runs no task. The turn
// states that choose, move and start actions come with the AI's state
// machine; until then the decision leaves the fighter as it is, and the
// controller passes an undecided actor's turn on.
#include "game/battle/battle_ai_work.h"

void BattleAiWork::think(float) {}
