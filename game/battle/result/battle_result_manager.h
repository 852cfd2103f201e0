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
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/result/battle_result_breaks.h"
#include "game/battle/result/battle_result_tactical_bonus.h"
#include "game/draw/windows/text_window.h"
#include "game/ui/ui_item.h"

class BattleResultExp;
class BattleResultItem;
class BattleProc;
class BattleResultLinkExp;
class KX3EffectData;
class LinkExpWindow;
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

// The two windows that announce a learned craft: its name, its description.
class GetCraftName : public TextWindow {};
class GetCraftInfo : public TextWindow {};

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
    // with a manager that is not (the sub-objects' set-up fails).
    bool isBuilt() const;
    static constexpr std::uint32_t kSavedStatus = 64;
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
    // The script hooks of the group victory: a field character for each
    // member the map does not have yet (its animation script loaded), and
    // their release; the list of those made stays.
    void createGroupVictoryChars();
    void releaseGroupVictoryChars();
    // Whether a group is set and each of its members stands in the battle's
    // party, its reserve or the team's support members.
    bool isGroupVictoryReady() const;
    void openItemWindow() { itemWindowOpen = 1; }
    // Entry n of the item list marked (n below 32).
    void markItemEntry(std::uint32_t n) {
        if (n < 32) {
            itemEntryMarks |= 1u << n;
        }
    }
    bool isItemEntryMarked(std::uint32_t n) const { return n < 32 && (itemEntryMarks & (1u << n)) != 0; }
    // ---- Bookkeeping (battle_result_bookkeeping.cpp) ----
    // Every experience row cleared, then row i given party member i; the
    // link-experience panel placed below the rows.
    void setupExpRows(const BattleCharList& party);
    // A fallen enemy credited to every row that has a character (a linked
    // proxy and a never-counted enemy, 0x8000, are not); counted once.
    void onEnemyDefeated(BattleCharWork* enemy);
    // The enemies credited so far.
    std::uint32_t defeatedEnemies = 0;
    // A tactical bonus granted when it may still be: true when it was.
    bool getTacticalPoint(std::uint32_t kind);
    // The battle script's AP condition cleared (value 1): its banner once,
    // marked by scenario flag 1032.
    static constexpr std::uint16_t kApConditionFlag = 1032;
    void showApConditionCleared(std::int32_t value);

    // ---- Victory decisions (battle_result_decisions.cpp) ----
    // The battle flag of a black victory; the result mark of a member that
    // learnt crafts.
    static constexpr std::uint32_t kBlackVictory = 0x10000;
    static constexpr std::uint8_t kLearnedCrafts = 0x2;
    enum VictoryKind : std::int32_t {
        kVictoryNone = 0, kVictoryOrdinary, kVictoryLink, kVictoryBurst, kVictoryBlack, kVictoryGroup
    };
    std::int32_t victoryKind() const;
    // The preset winner when present; else the recorded one while it
    // stands; else one drawn from the party on the field (its action
    // cleared). Null when nobody stands.
    BattleCharWork* getWinner() const;
    // Whether the character learns crafts at its level; unless dryRun they
    // are given to it (result bit 1, learnedCrafts). The game data's list
    // stays as it was.
    bool learnCrafts(BattleCharWork* character, bool dryRun);
    // The index-th character of the victory pose (by the victory kind), or null.
    BattleCharWork* getVictoryPoseChar(std::uint32_t index) const;

    // ---- Closing sequences (frame time; 1 while they run) ----
    // Victory: 2 at its end (battle_result_victory.cpp).
    std::int32_t clcResutWin(float dt);
    // Defeat, escape and a script's end: 1 while they run, then the result
    // code (battle_result_defeat.cpp).
    std::int32_t stepDefeat(float dt);
    std::int32_t stepEscape(float dt);
    std::int32_t stepScriptEnd(float dt);
    // The victory link talk's scene (command 210 kinds 1 and 2): the
    // letterbox in and the result screen's prompt out, then back.
    void startWinLink();
    void endWinLink();

    // The battle's turn count (0 before the first turn).
    std::int32_t turnCount = 0;
    // The turn's result code (1 while both sides fight), which the battle
    // script may read and replace.
    std::int32_t resultCode = 1;
    BattleResultBreaks breaks;
    std::uint8_t itemWindowOpen = 0;
    std::uint32_t itemEntryMarks = 0;
    // Set when the victory sequence asks for its own camera.
    std::uint8_t victoryCamera = 0;
    // The link-experience panel and the link level-up window.
    BattleResultLinkExp* linkExpPanel = nullptr;
    LinkExpWindow* linkExpWindow = nullptr;
    BattleResultTacticalBonus* tacticalBonusPanel = nullptr;
    std::uint32_t levelUpIndex = 0;
    std::uint32_t craftIndex = 0;
    // Each party member's status as the victory began, by party position.
    KX3App::CharacterStatus savedStatus[kSavedStatus];
    // The crafts levelUpChar newly learned.
    Zizuz::PArray<std::uint16_t> learnedCrafts;
    // The members examined for level-ups, in presentation order.
    Zizuz::PArray<BattleCharWork*> levelUpList;
    TextWindow messageWindow;
    KX3EffectData* gameOverEffect = nullptr;
    GetCraftName craftNameWindow;
    GetCraftInfo craftInfoWindow;
    // Set once the battle is over.
    std::uint8_t battleOver = 0;
    // The fighters the result screen shows (the controller hands them over).
    BattleCharList resultChars;
    // Set while the player skips the result sequence: the panels' waits end
    // at once and their counting sounds stay silent.
    std::uint8_t skipping = 0;
    // Set while a result sequence runs.
    std::uint8_t active = 0;
    // The character that won the battle (null: none recorded); getWinner
    // may draw one.
    mutable BattleCharWork* winner = nullptr;
    // The party character who acted last: null clears it; an enemy, a
    // burst or a link follow-up still running keeps the one before.
    void setWinner(BattleCharWork* character);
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
    // The defeat's retry: the battle set up again from its first wave.
    void restartBattle();
    // The victory's steps (battle_result_victory.cpp).
    void stage(BattleProc& battle, std::int32_t kind);
    void fillLinkExpRows(BattleProc& battle);
    bool presentMasterQuartz();
    void countLinkExperience();
    void grantItemsAndShardel(BattleProc& battle);
    std::int32_t presentNextLevelUp(BattleProc& battle);
    bool announceCraft();
    void openCraftWindow(TextWindow& window, const char* shown, float y);
    std::int32_t stepCraftWindows(float dt);
    std::int32_t presentRobotLevelUp();
    static const char* specialItemEffect(std::int32_t item);
    // The kind byte of the craft announced last.
    std::uint8_t m_craftKind = 0;
};
