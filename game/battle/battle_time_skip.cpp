// The battle's time skip: a request names its data and the time the black
// sheet takes to cover the screen; the skip runs once started, behind the
// sheet, until it is ended.
#include "engine/core/log.h"
#include "game/battle/battle_proc.h"
#include "game/ui/ui_item.h"

void BattleProc::requestTimeSkip(std::int32_t data, float fade) {
    timeSkipData = data;
    timeSkipFade = fade > 0.0f ? fade : 0.0f;
    timeSkipMode = kTimeSkipRequested;
}

void BattleProc::startTimeSkip() {
    if (timeSkipMode != kTimeSkipRequested) {
        Zizuz::logPrintf(2, "startTimeSkip: no time skip requested (%u)\n", static_cast<unsigned>(timeSkipMode));
        return;
    }
    timeSkipMode = kTimeSkipRunning;
    if (fadeSprite != nullptr) {
        fadeSprite->show();
        fadeSprite->fadeTo(1.0f, timeSkipFade, 0);
    }
}

void BattleProc::endTimeSkip(std::int32_t data) {
    timeSkipData = data;
    timeSkipMode = 0;
}
