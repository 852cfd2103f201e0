// The battle's result manager as the battle controller uses it during a
// battle: the turn counter and the turn's result code, the tactical
// bonuses, the breaks its result items keep, the item window with the marks
// of its list's entries, and the closing sequences the state machine waits
// on (victory, defeat, escape, hand-over). The sequences here are the short
// form: each fades the screen to black and answers its code; the result
// panels, drops and level-ups come with the battle results.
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
    // An enemy beaten before a new wave revived it: counted for the end.
    void addDefeatedEnemy(const BattleCharWork* enemy) {
        if (enemy != nullptr) {
            ++defeatedEnemies;
        }
    }
    std::uint32_t defeatedEnemies = 0;
    // A tactical bonus granted when it may still be: true when it was.
    bool getTacticalPoint(std::uint32_t kind);
    // The battle script's AP condition cleared (value 1): its banner once,
    // marked by scenario flag 1032.
    static constexpr std::uint16_t kApConditionFlag = 1032;
    void showApConditionCleared(std::int32_t value);

    // ---- Closing sequences (frame time; 1 while they run) ----
    static constexpr float kCloseFade = 0.75f;
    static constexpr float kHandOverWait = 1.0f;
    // Victory: 2 at its end.
    std::int32_t clcResutWin(float dt);
    // Defeat: 13, game over.
    std::int32_t runDefeat(float dt);
    // Escape: 4.
    std::int32_t runEscape(float dt);
    // A script's end: the fade, a second's wait, then resultCode.
    std::int32_t runHandOver(float dt);
    // The result manager's share of the write-back; the short form keeps
    // nothing of its own to write.
    void writeBack(void* gameData) { (void)gameData; }

    // The battle's turn count (0 before the first turn).
    std::int32_t turnCount = 0;
    // The turn's result code (1 while both sides fight), which the battle
    // script may read and replace.
    std::int32_t resultCode = 1;
    // The closing sequence's clock (-1 before it started).
    float closeTimer = -1.0f;
    BattleResultTacticalBonus tacticalBonus;
    BattleResultBreaks breaks;
    std::uint8_t itemWindowOpen = 0;
    std::uint32_t itemEntryMarks = 0;
    // Set when the victory sequence asks for its own camera.
    std::uint8_t victoryCamera = 0;
    // Set once the battle is over.
    std::uint8_t battleOver = 0;
    // The fighters the result screen shows (the controller hands them over).
    BattleCharList resultChars;
    // Set while the player skips the result sequence: the panels' waits end
    // at once and their counting sounds stay silent.
    std::uint8_t skipping = 0;
    // Set while a result sequence runs.
    std::uint8_t active = 0;
    // The character that won the battle (null: none recorded).
    BattleCharWork* winner = nullptr;
    BattleCharWork* getWinner() const { return winner; }
    void setWinner(BattleCharWork* character) { winner = character; }
    // The running battle's skip flag, false without a battle or manager.
    static bool isSkipping();

private:
    // The fade to black, then hold seconds more: true once both are over.
    bool runClose(float dt, float hold);
};
