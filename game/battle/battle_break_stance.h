// The break stance: the follow-up a character runs against a target it has
// knocked off balance. The controller asks whether one runs and stores the
// character whose follow-up it is; the follow-up's steps come with the
// battle actors.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;

class BattleBreakStance : public UIItem {
public:
    explicit BattleBreakStance(BattleProc* battle) : battle(battle) {}

    // The character's follow-up against the target begins.
    void start(BattleCharWork* character, BattleCharWork* target);
    void finish() {
        running = 0;
        target = nullptr;
    }
    bool isRunning() const { return running != 0; }

    BattleProc* battle = nullptr;
    BattleCharWork* target = nullptr;
    std::uint8_t running = 0;
};
