// The battle's result manager as the battle controller uses it during a
// battle: the turn counter, the tactical bonuses, the breaks its result
// items keep, and the item window with the marks of its list's entries. The
// result panels and sequences come with the battle results.
#pragma once

#include <cstdint>

#include "game/battle/battle_char_list.h"
#include "game/battle/result/battle_result_breaks.h"
#include "game/battle/result/battle_result_tactical_bonus.h"
#include "game/ui/ui_item.h"

class BattleResultManager : public UIItem {
public:
    ~BattleResultManager() override = default;

    // Every count, mark and list of the last battle cleared.
    void reset();
    // A tactical bonus counted (below 20, at most 255), with grant also awarded.
    void countTacticalBonus(std::uint32_t bonus, bool grant) { tacticalBonus.countOccurrence(bonus, grant); }
    void openItemWindow() { itemWindowOpen = 1; }
    // Entry n of the item list marked (n below 32).
    void markItemEntry(std::uint32_t n) {
        if (n < 32) {
            itemEntryMarks |= 1u << n;
        }
    }
    bool isItemEntryMarked(std::uint32_t n) const { return n < 32 && (itemEntryMarks & (1u << n)) != 0; }

    // The battle's turn count (0 before the first turn).
    std::int32_t turnCount = 0;
    BattleResultTacticalBonus tacticalBonus;
    BattleResultBreaks breaks;
    std::uint8_t itemWindowOpen = 0;
    std::uint32_t itemEntryMarks = 0;
    // Set once the battle is over.
    std::uint8_t battleOver = 0;
    // The fighters the result screen shows (the controller hands them over).
    BattleCharList resultChars;
};
