// The battle's result manager: it owns every panel shown once a battle is
// decided (experience, shardel, items, tactical bonus, level-up, the master
// quartz's level-up screen and experience list) with their decoration (the
// banner strip, the prompt bar with its two hints, the battle time, the
// total-experience panel, a backdrop and two letterbox bars), lays them out,
// resets them at every battle set-up, and updates and draws them while the
// result screen is live. During the battle it keeps the turn counter and the
// turn's result code, the tactical bonuses, the breaks its result items keep
// and the item window's marks. The closing sequences the state machine waits
// on (victory, defeat, escape, hand-over) are the short form: each fades the
// screen to black and answers its code.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/result/battle_result_breaks.h"
#include "game/battle/result/battle_result_tactical_bonus.h"
#include "game/ui/ui_item.h"

class BattleResultExp;
class BattleResultItem;
class BattleResultLevelUp;
class BattleResultMasterQuartz;
class BattleResultMasterQuartzExpList;
class BattleResultShardel;
class BattleTable;
class BattleTime;
class UIBtlResult_TotalExp;
class UIItem_Line;
class UIItem_LineMulti;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

class BattleResultManager : public UIItem {
public:
    static constexpr std::uint16_t kConfirmHint = 984;
    static constexpr std::uint16_t kSkipHint = 1090;
    static constexpr std::int32_t kSkipAction = 8;
    static constexpr std::int32_t kNoButton = 26;
    static constexpr float kLetterboxHeight = 32.0f;

    // The panels from the battle's layout rows and images (a missing row
    // builds its panel without that sprite).
    explicit BattleResultManager(const BattleTable* table = nullptr, UIScript* ui = nullptr);
    ~BattleResultManager() override;
    const char* getName() const override { return "BattleResultManager"; }

    // Every panel and decoration piece was made: the battle refuses to run
    // with a manager that is not.
    bool isBuilt() const;
    // Every count, mark, list and panel of the last battle cleared.
    void reset();
    // The tactical bonuses' banners always run; the rest only while the
    // result screen is live (false otherwise).
    bool update(float dt) override;
    void render() override;
    // The prompt bar with the confirm hint and the skip hint (never without
    // a button for skipping), laid out and faded over the duration; neither
    // fades the bar out.
    void showPrompt(bool confirm, bool skipHint, float duration);
    // Whether skipping may cut into the running state.
    bool isSkippableState() const;

    // ---- The group victory ----
    static constexpr std::uint32_t kGroupSlots = 6;
    static constexpr std::uint32_t kFirstGroupRef = 0xF0B0;
    // The mission data's group of the id becomes the one whose members pose
    // together; an unknown id (or -1) changes nothing.
    void setGroupVictory(std::int16_t id);
    std::uint16_t getGroupVictoryId() const { return static_cast<std::uint16_t>(groupId); }
    // The member a script reference 0xF0B0-0xF0B7 names; 0xFFFF for others
    // and for members the group does not have.
    std::uint16_t getGroupVictoryChar(std::uint32_t ref) const;
    void clearGroupVictory();
    std::int16_t groupId = -1;
    Zizuz::PArray<std::uint16_t> groupMembers;
    // The members a field character was made for.
    Zizuz::PArray<std::uint16_t> groupChars;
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

    // ---- The result screen ----
    BattleResultExp* expPanel = nullptr;
    BattleResultShardel* shardelPanel = nullptr;
    BattleResultItem* itemPanel = nullptr;
    BattleResultLevelUp* levelUpPanel = nullptr;
    BattleResultMasterQuartz* masterQuartzPanel = nullptr;
    BattleResultMasterQuartzExpList* masterQuartzExpList = nullptr;
    // The running sequence's state, its one-shot flag inside a state and
    // its clock.
    std::uint32_t state = 0;
    std::uint32_t stepDone = 0;
    float timer = 0.0f;
    BattleCharWork* levelUpChar = nullptr;
    std::int16_t presetWinnerId = -1;
    UIItem_LineMulti* frameStrip = nullptr;
    UIItem_Line* promptBar = nullptr;
    BattleTime* battleTime = nullptr;
    // Its alpha sets the letterbox bars' height.
    UIItem* letterboxNode = nullptr;
    UIItem_Text* skipHintText = nullptr;
    UIItem_Text* confirmHintText = nullptr;
    UIBtlResult_TotalExp* totalExpPanel = nullptr;
    UIItem_Sprite* backdrop = nullptr;
    std::uint8_t statusChanged = 0;
    std::uint8_t winScriptRunning = 0;
    std::uint8_t confirmEnabled = 1;
    std::uint8_t groupSkipRunning = 0;

private:
    void renderLetterbox();
    // The fade to black, then hold seconds more: true once both are over.
    bool runClose(float dt, float hold);
};
