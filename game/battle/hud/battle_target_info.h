// The target information window as the controller uses it: it shows one
// analysed character at a time for its display time and answers whether it
// still shows. Its panels, pages and the character view come with the
// battle's information windows.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class BattleCharWork;

class BattleTargetInfo : public Zizuz::PMemoryBase {
public:
    static constexpr float kShowTime = 1.5f;

    // True while the character is shown; a request for another character
    // while one shows is kept for later (false). The request that finds the
    // character's showing over answers false once and clears it.
    bool show(BattleCharWork* character);
    bool isShowing() const { return shown != nullptr; }
    void update(float dt);
    void close() {
        shown = nullptr;
        done = nullptr;
        timer = 0.0f;
    }

    BattleCharWork* shown = nullptr;
    BattleCharWork* done = nullptr;
    float timer = 0.0f;
};
