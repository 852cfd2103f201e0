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
    void render3D();
    void release();
    void writeFrameState(FrameStateWriter& writer) const;

    // The character of the id on the map, or made for the match (then kept
    // in createdCharas); wasActive tells a visible, active map character.
    CharWork* getMatchChara(std::uint16_t chrId, bool* wasActive);
    void opponentTalk(std::int16_t chrId, std::int16_t situation);
    void updateWidgets(float dt);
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

    // The steps of a match's entrance, opening, play and ending; each hands
    // on at once until the rules of play stand (play ends as a draw).
    void stepIntro(float dt);
    void stepOpening(float dt);
    std::int32_t stepMatch(float dt);
    void stepEnding(float dt);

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

    // From the opponent's row.
    std::int16_t enemySwapCard1 = Mg08Cards::kBlank;
    std::int16_t enemySwapCard2 = Mg08Cards::kBlank;
    std::uint8_t enemySwapPending1 = 0;
    std::uint8_t enemySwapPending2 = 0;
    std::int16_t enemyTargetMode = 0;
    std::int16_t enemyLeaderFocus = 0;

    // The damage previews: -1 shows nothing.
    std::int16_t previewPlayerAttack[kCells] = {};
    std::int16_t previewPlayerHp[kCells] = {};
    std::int16_t previewEnemyAttack[kCells] = {};
    std::int16_t previewEnemyHp[kCells] = {};
    // The card of the preview; 99 shows none.
    std::int16_t clearPreview = Mg08Cards::kBlank;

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
    void fadeMenuOut(float duration);
};

// Installs the card match's row (108) in the manager's table.
void installMiniGame08();
