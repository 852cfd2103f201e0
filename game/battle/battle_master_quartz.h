// One master-quartz slot of a fighter in battle (main or sub): the pinch
// mark its pinch effect keeps so that it fires once per pinch. The effects
// of the quartz kinds come with the master-quartz rules.
#pragma once

#include <cstdint>

class BattleCharWork;

class BattleMasterQuartz {
public:
    explicit BattleMasterQuartz(BattleCharWork* owner) : owner(owner) {}

    // The pinch effect: marks the pinch as handled.
    void applyPinch() { pinchDone = 1; }
    void applyBattleStart() {}

    BattleCharWork* owner = nullptr;
    std::uint8_t pinchDone = 0;
};
