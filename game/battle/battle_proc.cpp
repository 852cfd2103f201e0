// The battle controller's per-frame interface update.
#include "game/battle/battle_proc.h"

void BattleProc::updateInterface(float dt) {
    if (ui != nullptr) {
        ui->update(dt);
    }
}
