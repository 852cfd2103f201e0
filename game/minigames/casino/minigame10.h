// Mini-game 10 (game id 110), the casino's poker table: three private
// cards a side and three shared, one exchange each, the best five of six
// compared by category. A game is bought with medals and climbs a ladder
// of seven payouts; a round's step can be doubled for medals and, once a
// game, every card dealt again. The manager drives it as the blackjack
// table. The rules and the dealer's play are PokerRules'.
#pragma once

#include <cstdint>

#include "game/minigames/casino/casino_table.h"
#include "game/minigames/casino/poker_rules.h"

class FrameStateWriter;
class Mg10DataTable;
class UIItem_Mg10_3DChar;

class MiniGame10 final : public CasinoTable {
public:
    static constexpr std::int32_t kGameId = 110;
    static constexpr std::uint32_t kLadder = 7;
    static constexpr std::uint32_t kOptions = 4;
    static constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg10.dat";
    static constexpr const char* kHelpFunction = "Mg10_Dealer_Help";
    static constexpr const char* kTutorialFunction = "Mg10_Tutorial_Vs01";

    enum State : std::int32_t {
        Menu = 0,
        Exchange = 1,
        DealerExchange = 2,
        Deal = 3,
        Showdown = 4,
        Leave = 5,
        ChooseFive = 6,
        DealerChooses = 7,
        Reveal = 8,
        QuitConfirm = 9,
        Pause = 10,
        Cash = 11,
        Continue = 12,
        Redeal = 13,
    };
    enum Option : std::int16_t { kExchangeOption = 0, kHoldAll = 1, kDouble = 2, kRedeal = 3 };

    // The creation state: every field zero, the deck in order, the option
    // cursor on the cards.
    MiniGame10();
    ~MiniGame10();

    // 0, or 9 when the field has no free popup window.
    std::int32_t setup(std::int32_t dealerChrId);
    std::int32_t step(float dt);
    void draw();
    void render3D();
    std::int32_t end();
    void writeFrameState(FrameStateWriter& writer) const;

    // The row's next pooled widget gets the next card of the deck.
    void dealToRow(std::int32_t row);
    void layoutRow(std::int32_t row, float seconds);
    void resetRound();
    // The dealer's face by its best hand.
    void updateDealerFace();
    // Medals the ladder pays next (-1 once complete).
    std::int16_t nextPayout() const;
    UIItem_Mg10Card* rowCard(std::int32_t row, std::int32_t slot) const;

    PokerRules rules;
    UIItem_Mg10Card* pool[3][PokerRow::kSlots] = {};
    std::int32_t step2 = 0;
    std::int16_t stepAmount = 0;
    std::int32_t returnState = 0;
    std::int16_t optionCursor = -1;
    std::int16_t cardCursor = 0;
    std::uint8_t doubleOn = 0;
    std::uint8_t doubleLocked = 0;
    std::uint8_t redealUsed = 0;
    std::int16_t history[kLadder] = {};
    std::int16_t loseStreak = 0;
    Mg10DataTable* table = nullptr;
    UIItem_Mg10_3DChar* portrait = nullptr;

    UIItem_Sprite* background = nullptr;
    UIItem_Sprite* panels[2] = {};
    UIItem_Sprite* options[kOptions] = {};
    UIItem_Sprite* handNames[2] = {};
    UIItem_Sprite* outcomes[2] = {};
    UIItem_Sprite* lamps[kLadder] = {};
    UIItem_Sprite* deckPile = nullptr;
    UIItem_Sprite* cursor = nullptr;
    UIItem_Sprite* tags[6] = {};
    UIItem_Sprite* portraitFrame = nullptr;
    UIItem_Sprite* namePlate = nullptr;

private:
    void createWidgets();
    void runState();
    void stateMenu();
    void stateExchange();
    void stateDealerExchange();
    void stateDeal();
    void stateShowdown();
    void stateChooseFive();
    void stateDealerChooses();
    void stateReveal();
    void stateQuitConfirm();
    void statePause();
    void stateCash();
    void stateContinue();
    void stateRedeal();
    void stateLeave();
    // Option input of the exchange; true when the state moved on.
    void exchangeOnCards();
    void exchangeOnOptions();
    void switchDouble();
    // One step of the exchange animation of a row; false once it is over.
    bool animateExchange(std::int32_t row);
    // One step of dealing a new round (or a redeal) and turning it up;
    // false once it is over.
    bool dealRound();
    bool collectNext();
    void setHeld(std::int32_t row, std::int32_t slot, bool held, bool tagged);
    void showOptions(float alpha, float seconds);
    void refreshOptions();
    void placeCursor();
    void backToInput(std::int32_t state);
    void updateWidgets(float dt);
    bool widgetsAnimating() const;
    std::int16_t medalsAt(std::uint32_t n) const;
    void restartNext(float seconds);
    // Pays a negative amount or refunds a positive one, the medal counter
    // running to the new count.
    void settleAmount(std::int16_t amount);
    void showSprites(UIItem_Sprite* player, UIItem_Sprite* dealerSide, float playerY, float dealerY, float du,
                     float dvPlayer, float dvDealer);
};

// Installs game 10's row (110) in the manager's table.
void installMiniGame10();
