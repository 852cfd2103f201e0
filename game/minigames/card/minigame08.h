// Mini-game 08 (game id 108), the card match: a duel against one character
// standing on the field. The manager creates it, sets it up with the
// opponent's character id, steps its frame until it returns 0, draws it and
// releases it. The match owns its tables, textures, effects, widgets, card
// objects and script runner, and borrows the opponent, a popup window and
// the field's mode value for its time.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/mg08_script.h"

class CharWork;
class FrameStateWriter;
class KX3EffectData;
class Mg08DataTable;
class Mg08GameTable;
class TextWindow;
class UIItem;
class UIItem_List;
class UIItem_Mg08_3DChar;
class UIItem_Mg08_Card;
class UIItem_Mg08_DeckInfo;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_WaveSprite;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

// One side of the match: the player's, then the opponent's.
struct Mg08Side {
    std::int16_t maxMana = 0;
    std::int16_t mana = 0;
    std::int16_t deckLeft = 0;
    std::int16_t handCount = 0;
    std::uint8_t leaderId = 0;
    std::uint16_t deckSize = 0;
    std::int16_t leaderHp = 0;
    std::int16_t spare = 0;
};

class MiniGame08 : public Zizuz::PMemoryBase {
public:
    using Texture = Zizuz::PRendering::PTexture2D;
    using CardList = Zizuz::PArray<UIItem_Mg08_Card*>;

    static constexpr std::int32_t kGameId = 108;
    static constexpr std::uint32_t kEffects = 29;
    static constexpr std::uint32_t kSprites = 31;
    static constexpr std::uint32_t kCells = 7;
    // The board's cells as a signed count, and its front row (cells 0-3).
    static constexpr std::int32_t kCellCount = 7;
    static constexpr std::int32_t kFrontCells = 4;
    static constexpr std::int16_t kMaxMana = 10;
    static constexpr std::uint32_t kCreatedCharaCapacity = 72;
    static constexpr std::uint32_t kIdleMotionCapacity = 5;
    // init's result when the field has no free popup window.
    static constexpr std::int32_t kNoTalkWindow = 9;
    static constexpr std::uint16_t kBgm = 702;
    static constexpr std::uint32_t kMatchKindWork = 34;
    static constexpr std::uint32_t kResultWork = 0;
    static constexpr std::uint16_t kTutorialVsFlag = 28116;
    static constexpr std::uint16_t kTossFlag = 28117;
    static constexpr std::uint32_t kScreenFlag = 0x20000;
    // The opponent's match marker: a bit of the character's second flag
    // word, set for the duel and cleared at release.
    static constexpr std::uint32_t kMatchMarker = 0x80000000u;
    // The portrait's fixed turn, in degrees.
    static constexpr float kViewAngle = -9.0f;
    // The named slots of the board art.
    static constexpr std::uint32_t kPlayerTurnBanner = 0;
    static constexpr std::uint32_t kEnemyTurnBanner = 1;
    static constexpr std::uint32_t kCellMarks = 2;
    static constexpr std::uint32_t kPlayerLeaderPortrait = 16;
    static constexpr std::uint32_t kEnemyLeaderPortrait = 17;
    static constexpr std::uint32_t kSpecialMatchLabel = 18;
    static constexpr std::uint32_t kVersusBanner = 19;
    // The six board frame sprites, the two deck piles and the opening's
    // two panels.
    static constexpr std::uint32_t kBoardFrames = 20;
    static constexpr std::uint32_t kBoardFrameCount = 6;
    static constexpr std::uint32_t kPlayerPile = 26;
    static constexpr std::uint32_t kEnemyPile = 27;
    static constexpr std::uint32_t kOpeningPanel = 28;
    static constexpr std::uint32_t kSecondPanel = 30;

    // The outer phases.
    enum Phase : std::uint32_t {
        Setup = 0,
        Intro = 1,
        CoinToss = 2,
        Opening = 3,
        Play = 4,
        Ending = 5,
        End = 6,
        PauseOpen = 10,
        PauseInput = 11,
        HelpOpen = 13,
        HelpInput = 14,
        HelpHex = 15,
        HelpHexWait = 16,
        HelpCard = 17,
        HelpCardWait = 18,
        HelpRule = 19,
        HelpRuleWait = 21,
        GiveUpAsk = 22,
        GiveUpWait = 23,
    };

    // The creation state: every field clear, the opponent's deck blank, no
    // prompt, no previews, the cell places and number anchors filled.
    MiniGame08();
    // Frees what release left (the lists, the idle motions, the script).
    ~MiniGame08();
    MiniGame08(const MiniGame08&) = delete;
    MiniGame08& operator=(const MiniGame08&) = delete;

    std::int32_t init(std::int32_t opponent);
    // 0 when the match is to end.
    std::int32_t update(float dt);
    void draw();
    // The draw's layers: the cards with the damage preview over them, the
    // numbers over the cells, the preview, the portrait frame, both mana
    // gauges, the leaders' hit points, the legend and counters, the texts
    // beside the prompt icon.
    void drawCards();
    void drawDamageNumbers();
    void drawPreview();
    void drawOpponentPortrait();
    void drawManaGauges();
    void drawLeaderHp();
    void drawPanels();
    void drawPromptText();
    // The board layer's world colour and additive colour; false while it is
    // absent or its alpha is 0.
    bool boardColours(float* colour, float* add) const;
    // Until the opening's hand is dealt the portrait goes under the cards.
    bool portraitBeforeCards() const;
    // The opponent's name from the name table, "" without one.
    const char* opponentName() const;
    void render3D();
    void release();
    void writeFrameState(FrameStateWriter& writer) const;

    // The character of the id on the map, or made for the match (then kept
    // in createdCharas); wasActive tells a visible, active map character.
    CharWork* getMatchChara(std::uint16_t chrId, bool* wasActive);
    void opponentTalk(std::int16_t chrId, std::int16_t situation);
    void updateWidgets(float dt);
    // The cards, the panels, the numbers, the extra widgets and the board
    // art: every widget of the frame.
    void updateAllWidgets(float dt);
    void createCardObjects();
    void createOpeningHand();

    // Display operations the match steps share.
    std::uint16_t sumCellBonuses(std::int32_t sideIndex, std::int32_t cell) const;
    void countHands();
    void sortHandFirst(std::int32_t sideIndex);
    void layoutHand(std::int32_t sideIndex);
    void layoutCells();
    UIItem_Sprite* setCellMark(std::int32_t mark, float u, float v, bool normalise);
    void moveSelectFrame(std::int32_t kind, UIItem* widget, float duration, float dx, float dy, std::int32_t curve);
    void showCardInfo(const UIItem_Mg08_Card* card, bool detail);
    void shuffleEnemyDeck();

    // The board and its rules. The acting board is the player's cells while
    // side is 0, else the opponent's; the other board the other one.
    CardList& cellsOf(std::int32_t sideIndex) { return sideIndex == 0 ? playerCells : enemyCells; }
    CardList& cardsOf(std::int32_t sideIndex) { return sideIndex == 0 ? playerCards : enemyCards; }
    CardList& actingCells() { return cellsOf(side); }
    CardList& otherCells() { return cellsOf(side == 0 ? 1 : 0); }
    // The card on a cell of a board, null outside the seven cells.
    UIItem_Mg08_Card* cellCard(std::int32_t sideIndex, std::int32_t cell);
    // +1 when the defender's element follows the attacker's in the cycle
    // 0, 1, 2, 3; -2 the other way round; 0 otherwise and for elements
    // outside 0..3.
    static std::int16_t elementBonus(std::int32_t attackerElement, std::int32_t defenderElement);
    // Same-row neighbours: none left of cells 0 and 4, none right of 3 and 6.
    static bool hasLeftNeighbour(std::int32_t cell) { return cell != 0 && cell != kFrontCells; }
    static bool hasRightNeighbour(std::int32_t cell) { return cell != kFrontCells - 1 && cell != kCellCount - 1; }
    static bool isGuardGiver(std::int32_t passive) { return passive == 4 || passive == 10; }
    static bool isBackCell(std::int32_t cell) { return cell >= kFrontCells; }
    bool canReachBackRow();
    // Mode 0 turn start, 1 after an action, 2 turn end: whether the acting
    // side still has something to do.
    bool refreshActions(std::int32_t mode);
    std::uint16_t countDeadUnits(std::int32_t sideIndex);
    void updateLeaderHp();
    void payMana(std::int32_t amount);
    void gainMana(std::int32_t sideIndex, std::int32_t amount);
    void startSkill();
    void startSpell();
    bool checkSurvivorTrigger();
    bool resolveDeathTriggers();
    // A normal attack's exchange between the acting card at actorCell and
    // the other board's card at targetCell: both blows, barriers, the
    // return blow's exceptions; hp never below 0.
    void resolveExchange();
    // The entry rules of the card just put on a cell, and the position
    // bonuses of a board after a move on it.
    void applyEntryPassives(std::int32_t sideIndex, std::int32_t cell);
    void reapplyBoardAuras(std::int32_t sideIndex);
    // Step 31 (and the first half of step 45): the exchange of a normal
    // attack or a damage skill's blows with their presentation, one
    // sub-step a call.
    void stepDamage();
    // The previews the player's targeting shows over the cells: cleared
    // (99 everywhere, no marks), an attack's or a damage skill's or spell's,
    // a heal's, spell 1's growth and spell 12's attack raise.
    void clearPreview();
    void previewDamage();
    void previewHeal();
    void previewGrowth();
    void previewSpellAttack();
    // The skill and trigger steps, one sub-step a call: 21 draw, 32 heal,
    // 33 freeze, 34 thaw, 35 attack boost, 36 element-aura decay, 41
    // revive, 43 discard, 44 empower, 57 the leader-46 aura; and step 45, a
    // row's damage and then a discard from the other hand.
    void stepDraw();
    void stepHeal();
    void stepFreeze();
    void stepThaw();
    void stepAttackBoost();
    void stepAuraDecay();
    void stepRevive();
    void stepDiscard();
    void stepRowDamageAndDiscard();
    // The steps that change which card stands where: 22 a hand card played
    // onto an own cell, 23 a move, 24 a move onto the token, 40 the dead
    // units taken off both boards.
    void stepPlaceCard();
    void stepMove();
    void stepMoveOntoToken();
    void stepRemoveDead();
    // The power-up token put on a blank cell of the side's board drawn by
    // chance, with its effect, its prompt and a wait; nothing on a board
    // without a blank cell.
    void spawnToken(std::int32_t sideIndex);
    // The spell steps 46-56: the cast presentation, then the spell's rule.
    void stepSpellGrow();
    void stepSpellHealAll();
    void stepSpellFortify();
    void stepSpellFreeze();
    void stepSpellStrike();
    void stepSpellElementWave();
    void stepSpellSharpen();
    void stepSpellBarrier();
    void stepSpellReturn();
    void stepSpellHalveCost();
    void stepSpellRowStrike();
    // Runs the handler of the card effects' step in `step`; false for any
    // other step.
    bool runEffectStep();
    void stepEmpower();
    void stepLeaderAura();
    // Plays a sound effect, and tells the recorder when one is installed.
    void playSound(std::int32_t id);
    using SoundRecorder = void (*)(void* user, std::int32_t id);
    void setSoundRecorder(SoundRecorder recorder, void* user) {
        soundRecorder = recorder;
        soundRecorderUser = user;
    }
    // Plays one of the match's effects on the screen, and tells the
    // recorder when one is installed.
    void playEffect(std::int32_t index, float x, float y, float scale);
    void playEffectAtCard(std::int32_t index, const UIItem_Mg08_Card* card, float dy, float scale);
    using EffectRecorder = void (*)(void* user, std::int32_t index, float x, float y);
    void setEffectRecorder(EffectRecorder recorder, void* user) {
        effectRecorder = recorder;
        effectRecorderUser = user;
    }

    // The steps of a match's entrance, opening, play and ending.
    void stepIntro(float dt);
    void stepOpening(float dt);
    std::int32_t stepMatch(float dt);
    void stepEnding(float dt);
    // 0 while the match goes on, else 1 the player won, 2 lost, 3 a draw
    // (both leaders down, or the 99th turn reached).
    std::int16_t checkMatchEnd();
    // Match step 13, the player's turn, and step 19, the opponent's: one
    // call a frame; the player's returns the outcome when the match ended.
    std::int32_t stepPlayerTurn(float dt);
    void stepEnemyTurn(float dt);
    // Animation steps of the turns: 37 a skill's heal of its power on an
    // own card, 42 the token put by a skill.
    void stepSkillHeal();
    void stepSkillToken();
    // The board's leader card of the side, or null.
    UIItem_Mg08_Card* leaderCard(std::int32_t sideIndex);
    // The opponent's decision rules: the leaders' cells and weakness, the
    // leader-skill plan, whether the card in a cell holds its attack, the
    // attack target, whether the acting unit's skill is worth it, and the
    // pickers that aim skills and spells; the bool ones tell whether they
    // found something and leave it in targetCell (or the hand cursors).
    std::int16_t leaderCellOf(std::int32_t sideIndex);
    void updateLeaderFlags();
    void planLeaderSkill();
    bool shouldHoldAttack(std::int32_t cell);
    bool chooseAttackTarget();
    bool shouldUseSkill();
    bool pickBlankOwnCell();
    bool pickStrongestTarget();
    bool pickHandCardToDiscard();
    bool pickMostHurtOwnCard();
    bool pickAllyToReactivate();
    bool pickReviveCell();
    bool chooseTargetRow();
    bool chooseKillTarget();
    std::int16_t firstFrozenOwnCell();
    // Pad actions (held 0, pressed 1, repeating 2) and game actions
    // (1000 decide, 1001 cancel) of this frame.
    static bool padAction(std::uint32_t action, std::uint32_t mode);
    static bool gameAction(std::int32_t action);

    // The wait factor of this frame's side.
    float waitFactor() const;
    // Clearing the step: step, action, sub-step and the work value after
    // it, and the step time.
    void clearStep();
    // A record of the table, or null with a level-6 line naming the card
    // and the match sent to its end.
    const Mg08CardData* requireCard(std::int32_t id);

    // Resources.
    Texture* cardTexture = nullptr;
    Texture* gameTexture = nullptr;
    Texture* systemTexture = nullptr;
    TextureEntry* textureHandles[3] = {};
    KX3EffectData* effects[kEffects] = {};
    // The field's mode value at set-up, written back at release.
    std::int16_t savedFieldMode = 0;
    Mg08DataTable* dataTable = nullptr;
    Mg08GameTable* gameTable = nullptr;

    // Card lists.
    CardList openingHand;
    CardList playerDeckView;
    CardList playerCards;
    CardList playerCells;
    CardList enemyDeckView;
    CardList enemyCards;
    CardList enemyCells;
    UIItem_Mg08_DeckInfo* playerDeckInfo = nullptr;
    UIItem_Mg08_DeckInfo* enemyDeckInfo = nullptr;
    UIItem_Mg08_DeckInfo* cardInfo = nullptr;
    UIItem_Mg08_Card* previewCard = nullptr;
    std::uint8_t enemyDeckIds[Mg08Cards::kDeckCards] = {};

    // Widgets.
    UIItem* rootItem = nullptr;
    UIItem* introLayer = nullptr;
    UIItem* boardLayer = nullptr;
    // Widgets updated every frame, linked through their list links.
    UIItem* extraItems = nullptr;
    UIItem_Sprite* sprites[kSprites] = {};
    UIItem_Sprite*& playerTurnBanner() { return sprites[kPlayerTurnBanner]; }
    UIItem_Sprite*& enemyTurnBanner() { return sprites[kEnemyTurnBanner]; }
    // Player cells 0-6, then opponent cells 0-6.
    UIItem_Sprite** cellMarks() { return &sprites[kCellMarks]; }
    UIItem_Sprite*& playerLeaderPortrait() { return sprites[kPlayerLeaderPortrait]; }
    UIItem_Sprite*& enemyLeaderPortrait() { return sprites[kEnemyLeaderPortrait]; }
    UIItem_Sprite*& specialMatchLabel() { return sprites[kSpecialMatchLabel]; }
    UIItem_Sprite*& versusBanner() { return sprites[kVersusBanner]; }
    UIItem_Sprite* playerTurnTitle = nullptr;
    UIItem_Sprite* enemyTurnTitle = nullptr;
    UIItem_Sprite* resultSprite = nullptr;
    // The opening's exchange panel, its confirm sign and the mark over each
    // opening card.
    UIItem_Sprite* exchangePanel = nullptr;
    UIItem_Sprite* exchangeConfirm = nullptr;
    UIItem_Sprite* exchangeMarks[3] = {};
    UIItem_Sprite* promptIcon = nullptr;
    std::int16_t promptKind = -1;
    UIItem_Sprite* selectFrame = nullptr;
    UIItem_WaveSprite* selectGlow = nullptr;
    UIItem_List* menuWindow = nullptr;
    UIItem_Mg08_3DChar* opponentView = nullptr;
    // The damage and skill numbers over each cell.
    UIItem_Num* playerHitNumbers[kCells] = {};
    UIItem_Num* enemyHitNumbers[kCells] = {};
    UIItem_Num* playerSkillNumbers[kCells] = {};
    UIItem_Num* enemySkillNumbers[kCells] = {};
    CharWork* createdCharas[kCreatedCharaCapacity] = {};
    std::int16_t createdCharaCount = 0;

    // Opponent and talk.
    std::int16_t opponentId = 0;
    CharWork* opponentChara = nullptr;
    std::uint8_t opponentWasActive = 0;
    std::uint32_t savedCharaFlags = 0;
    char playerName[48] = {};
    TextWindow* talkWindow = nullptr;
    float talkTime = 0.0f;
    std::int16_t voiceId = 0;
    float voiceWait = 0.0f;
    const char* idleMotions[kIdleMotionCapacity] = {};
    std::uint32_t idleMotionCount = 0;
    std::uint8_t idleMotionPlaying = 0;

    // Flow.
    std::uint32_t phase = Setup;
    std::uint32_t returnPhase = Setup;
    std::int32_t step = 0;
    std::int32_t action = 0;
    std::int32_t nextStep = 0;
    std::int32_t subStep = 0;
    std::int32_t stepWork = 0;
    float stepTime = 0.0f;
    float waitTime = 0.0f;
    float promptTime = 0.0f;
    std::uint8_t waitForWidgets = 0;
    std::int16_t result = 0;
    std::uint8_t playerMayAct = 0;
    std::uint32_t resultWork = kResultWork;
    std::uint32_t matchKind = 0;
    std::uint8_t quickMode = 0;
    std::uint8_t playerFirst = 0;
    std::int16_t handCursor = 0;
    std::int16_t cellCursor = 0;
    std::int16_t commandCell = 0;
    std::int16_t cursorInBackRow = 0;
    float cellPos[2 * kCells][2] = {};
    float numberAnchors[4 * kCells][2] = {};
    std::uint16_t turnCount = 0;
    std::uint8_t isPlayerTurn = 0;
    std::int16_t side = 0;
    Mg08Side sides[2];
    // The turn's cursor, actor and target.
    std::int16_t selectedCardId = Mg08Cards::kBlank;
    std::int16_t selectedHandIndex = 0;
    std::int16_t actorCell = 0;
    std::int16_t targetCell = 0;
    std::int16_t skillTargetMode = 0;
    std::int16_t spellTargetMode = 0;
    std::int16_t manaPreview = 0;
    std::uint8_t manaPreviewOn = 0;
    std::uint8_t lowHpTalk = 0;
    std::uint8_t enemyLostUnit = 0;
    float turnTime = 0.0f;
    // The opening.
    std::uint16_t swapCount = 0;
    std::int16_t openingCursor = 0;
    std::uint32_t dealtToPlayer = 0;
    std::uint32_t dealtToEnemy = 0;
    float stepClock = 0.0f;
    // The opponent's turn: its phase and the stage inside it.
    std::int32_t aiPhase = 0;
    std::uint32_t aiStage = 0;
    std::uint8_t aiUseLeaderSkill = 0;
    std::uint8_t aiUseSkill = 0;
    std::uint8_t aiOwnLeaderWeak = 0;
    std::uint8_t aiPlayerLeaderWeak = 0;
    float aiSpellChance = 70.0f;
    std::int16_t aiOwnLeaderCell = -1;
    std::int16_t aiPlayerLeaderCell = -1;

    // The rules' work fields.
    std::int16_t playerDeadCount = 0;
    std::int16_t enemyDeadCount = 0;
    std::int16_t triggerSide = 0;
    std::int16_t triggerMode = 0;
    std::int16_t attackKind = 0;
    std::int16_t drawSide = 0;
    std::int16_t drawMode = 0;
    std::int16_t skipSurvivorCheck = 0;
    std::int16_t healKind = 0;
    std::int16_t decaySide = 0;
    std::int16_t randomDiscard = 0;
    std::int32_t discardPending = 0;
    std::int16_t tokenTaken = 0;
    std::int16_t aiHoldLeader = 0;
    std::uint8_t playerLeaderLow = 0;
    std::uint8_t enemyLeaderLow = 0;
    std::uint8_t playerLeaderLowShown = 0;
    std::uint8_t enemyLeaderLowShown = 0;
    std::uint8_t counterHit = 0;
    std::uint8_t defenderHit = 0;
    // The discard roulette's remembered hand indexes (the opponent logic's
    // plan fields as well).
    std::int16_t aiPlannedCard = 0;
    std::int16_t aiPlanActive = 0;
    EffectRecorder effectRecorder = nullptr;
    void* effectRecorderUser = nullptr;
    SoundRecorder soundRecorder = nullptr;
    void* soundRecorderUser = nullptr;

    // From the opponent's row.
    std::int16_t enemySwapCard1 = Mg08Cards::kBlank;
    std::int16_t enemySwapCard2 = Mg08Cards::kBlank;
    std::uint8_t enemySwapPending1 = 0;
    std::uint8_t enemySwapPending2 = 0;
    std::int16_t enemyTargetMode = 0;
    std::int16_t enemyLeaderFocus = 0;

    // The damage numbers shown over each cell.
    std::int16_t playerDamage[kCells] = {};
    std::int16_t enemyDamage[kCells] = {};
    // The previews: 99 (-1 before the first) shows nothing; the marks 0
    // none, 1 weakened, 2 strengthened by the element modifier.
    std::uint8_t previewShown = 0;
    std::int16_t previewPlayerAttack[kCells] = {};
    std::int16_t previewPlayerHp[kCells] = {};
    std::int16_t previewEnemyAttack[kCells] = {};
    std::int16_t previewEnemyHp[kCells] = {};
    std::int16_t previewPlayerMark[kCells] = {};
    std::int16_t previewEnemyMark[kCells] = {};
    std::uint8_t previewOnPlayerBoard = 0;
    std::int16_t growthPreviewAt = 0;

    Mg08Script script;
    // init ran to its end (a half-built match only ends).
    bool setUpDone = false;
    // Fields touched at set-up, so that release restores only those.
    bool screenFlagSet = false;
    bool fieldModeSaved = false;

private:
    void runPhase(float dt);
    void stepCoinToss();
    void openMenu(std::uint32_t next, const std::int32_t (*entries)[2], std::uint32_t count);
    void stepMenuInput(bool help);
    bool widgetsAnimating() const;
    void createWidgets();
    void setUpOpponent();
    void setUpDuel();
    void releaseCards();
    void closeTalk();
    // The damage step's presentation: every cell but the exchange's dimmed
    // or all lit, the prompt icon in or out, a cell's damage number shown
    // or hidden.
    void dimOthers(const UIItem_Mg08_Card* a, const UIItem_Mg08_Card* d);
    void lightAll();
    void promptIn(std::int16_t kind);
    void promptOut();
    void showDamageNumber(std::int32_t sideIndex, std::int32_t cell, bool skill, bool shown);
    // A struck card's number hidden and its hp shown anew; the row's
    // struck cards (neither barrier nor guard) on the other board, their
    // skill numbers shown, or hidden as hideHit does; the close of a
    // damage presentation: the prompt away and a short wait on the widgets.
    void hideHit(std::int32_t sideIndex, std::int32_t cell, bool skill);
    static bool struckByRow(const UIItem_Mg08_Card& card);
    void showRowHits(std::int32_t first, std::int32_t end, bool shown);
    void endHitShow();
    // A damage skill's sub-steps 1 and 2: the skill's prompt in, then a
    // short wait; and its close: the actor spent and done, every cell lit.
    void stepSkillPrompt();
    void endSkillHits(UIItem_Mg08_Card* actor);
    std::int16_t* damageOf(std::int32_t sideIndex) { return sideIndex == 0 ? playerDamage : enemyDamage; }
    void stepNormalAttack(UIItem_Mg08_Card* a, UIItem_Mg08_Card* d);
    void stepOneCard(UIItem_Mg08_Card* a, UIItem_Mg08_Card* d);
    void stepManyCards(UIItem_Mg08_Card* a, bool wholeBoard);
    // The caster's list card at the hand cursor.
    UIItem_Mg08_Card* castCard();
    // Sub-steps 0-4 of every spell; false once the spell's own sub-steps
    // are due.
    bool stepCastPresentation(std::int32_t spellKind);
    // The spell row of the amounts, or null with the match sent to its end
    // and the step handed on.
    const Mg08CardData* spellRow(std::int32_t id);
    // What a guard giver or a row aura leaving its cell takes back from the
    // cards beside it.
    void withdrawGuard(std::int32_t sideIndex, std::int32_t cell);
    void withdrawRowAura(std::int32_t sideIndex, std::int32_t cell);
    // The fourteen cell marks back to their first frame.
    void resetCellMarks();
    // The power-up token's mana: the ceiling up by one (at most 10), one
    // pip refilled.
    void takeToken(std::int32_t sideIndex);
    // Moved, or MovedSpent in the back row without long reach and without a
    // skill it could use.
    void setMovedState(UIItem_Mg08_Card& card, std::int32_t cell);
    // The discard roulette's hand cards of the player: one raised, or none.
    void highlightHandCard(std::int32_t index);
    void unhighlightHand();
    // A hand index of the side drawn by chance (low 16 bits of the random
    // number modulo its hand).
    std::int16_t randomHandIndex(std::int32_t sideIndex);
    // The player's hand card under the cursor, or null.
    const Mg08CardData* handCardData();
    void fadeMenuOut(float duration);
    // The turn cycle's parts: a side's seven marks highlighted, the
    // opponent's face reset and its head turned, a step entered with its
    // sub-step cleared, the turn start's counters, the turn's tokens (false
    // while their page runs first), the end of the player's turn, the idle
    // motion changed.
    void highlightMarks(std::int32_t sideIndex);
    void resetOpponentFace();
    void turnOpponentHead(bool towardsPlayer);
    void enterStep(std::int32_t next);
    void stepTurnCounters();
    bool stepTokens();
    void endPlayerTurn();
    void changeIdleMotion();
    // The ending's parts: a spell whose cast the win cut short paid and
    // spent; a side's leader felled on the board.
    void settleCutSpell();
    void fellLeader(std::int32_t sideIndex);
    // The player's turn: prompts and refusals, marks and greyed cells, the
    // cursor's moves over a board, the hand's cards by their place in it,
    // and each action state's handler.
    void showPrompt(std::int16_t kind, bool refusal);
    void refuse(std::int16_t kind);
    void highlightMark(std::int32_t sideIndex, std::int32_t cell);
    void greyCell(std::int32_t sideIndex, std::int32_t cell);
    void previewsOff();
    void clearMoving();
    std::int16_t firstCell(std::int32_t sideIndex, std::int32_t from, std::int32_t to, std::int16_t fallback);
    void pointAtCell(std::int32_t sideIndex);
    UIItem_Mg08_Card* handCardAt(std::int32_t sideIndex, std::int32_t index);
    std::int32_t listIndexOf(std::int32_t sideIndex, const UIItem_Mg08_Card* card);
    void unchooseHand(std::int32_t sideIndex);
    void clearHandMarks(std::int32_t sideIndex);
    void relightHand();
    void lowHpCheck();
    void noMoreToDo();
    void takeDeadCounts();
    bool leaderFormCheck(std::int32_t sideIndex);
    std::uint32_t moveCursorOnBoard(bool ownBoard, bool leaves);
    void hideSelectFrame();
    void hideCommands();
    // Cancel while aiming: lighting, marks, prompt and previews off, the
    // cursor back on the commanding cell, the board action again.
    void cancelAiming();
    void actHand();
    void playHandCard();
    void actOwnBoard();
    void actEnemyBoard();
    void actPlaceUnit();
    void actAfterPlacing();
    void actMoveTarget();
    void actOpenCommands();
    void actCommands();
    void commandAttack(UIItem_Mg08_Card& card);
    void commandMove(UIItem_Mg08_Card& card);
    void commandSkill(UIItem_Mg08_Card& card);
    void aimSkill(const UIItem_Mg08_Card& actor);
    void actSkillTarget();
    void actBrowseEnemyHand();
    void actAttackTarget();
    void actAfterSkill();
    void actSpellAim();
    void actSpellTarget();
    void actSpellHandTarget();
    void actSpellCast();
    // The opponent's turn's phases.
    std::int32_t aiBudget();
    bool aiHurtOrFrozenNeed(const UIItem_Mg08_Card& card);
    void aiPlayFromHand();
    bool aiSpellWorthCasting(std::uint16_t kind);
    void aiPlaceUnit();
    std::int16_t aiHighestAttack(std::int32_t sideIndex, bool unitsOnly, bool noBarrier);
    void aiCastSpell();
    void aiAimSpell();
    void aiHalveCost();
    void aiChooseActor();
    void aiMove(std::int32_t cell, bool prompt);
    void aiStay(UIItem_Mg08_Card& actor);
    std::int32_t aiRetreatCell(bool skillLeader);
    // A move to a cell of [from, to) that fits, drawn by chance; a stay
    // when none fits.
    void aiMoveToRandomCell(UIItem_Mg08_Card& actor, std::int32_t from, std::int32_t to,
                            bool (*fits)(const UIItem_Mg08_Card&));
    void aiMoveOrStay();
    void aiAttackOrDone(UIItem_Mg08_Card& actor);
    void aiSkillOrAttack();
    void aiAfterAction(std::uint32_t base);
    void aiResolve();
    void aiEndTurn();
    // The opening's parts.
    UIItem_Mg08_Card* openingCard(std::uint32_t slot);
    UIItem_Mg08_Card* listCard(std::int32_t sideIndex, std::uint32_t index);
    void stackOpening();
    void stepDealOpening(float px, float py);
    void stepChooseExchange();
    void stepReplaceExchanged(float px, float py);
    void stepOpeningToHand(float px, float py);
};

// Installs the card match's row (108) in the manager's table.
void installMiniGame08();
