// The battle's result manager as the battle controller uses it during a
// battle: the turn counter and the tactical-bonus record of the twenty
// kinds (progress saturating at 255, the held mark, the awards). The result
// panels and sequences come with the battle results.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleResultManager : public UIItem {
public:
    static constexpr std::uint32_t kBonusKinds = 20;

    struct BonusRecord {
        std::uint8_t awards = 0;
        std::uint8_t progress = 0;
        std::uint8_t held = 0;
    };

    ~BattleResultManager() override = default;

    // Counts a kind once (its progress saturating at 255) and marks it held;
    // with grant it is also awarded. Kinds of 20 and more are ignored.
    void countTacticalBonus(std::uint32_t kind, bool grant);
    const BonusRecord* getBonus(std::uint32_t kind) const { return kind < kBonusKinds ? &bonuses[kind] : nullptr; }
    void clearHeld(std::uint32_t kind) {
        if (kind < kBonusKinds) {
            bonuses[kind].held = 0;
        }
    }
    void reset();

    // The battle's turn count (0 before the first turn).
    std::int32_t turnCount = 0;
    BonusRecord bonuses[kBonusKinds];
};
