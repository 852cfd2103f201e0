// Mini-game 09 (game id 109), the casino's blackjack table: a game is
// bought with medals, each won round climbs a ladder of five payouts, the
// player may take the payout after a win or play on, a loss forfeits it and
// the fifth win is paid at once. The manager creates the table, sets it up
// with the dealer's character id, steps it until it returns 0, draws it and
// ends it. The rules and the rigged dealing are BlackjackRules'.
#pragma once

#include <cstdint>

#include "game/minigames/casino/blackjack_rules.h"
#include "game/minigames/casino/casino_table.h"

class FrameStateWriter;
class Mg09DataTable;
class UIItem_Mg09_3DChar;

class MiniGame09 final : public CasinoTable {
public:
    static constexpr std::int32_t kGameId = 109;
    static constexpr std::uint32_t kLadder = 5;
    static constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg09.dat";
    static constexpr const char* kHelpFunction = "Mg09_Dealer_Help";

    enum State : std::int32_t {
        Menu = 0,
        Help = 1,
        Deal = 3,
        Decide = 4,
        Hit = 6,
        DealerCheck = 7,
        DealerDraw = 8,
        Result = 9,
        AfterResult = 10,
        QuitConfirm = 11,
        Leave = 12,
        Pause = 13,
        Cash = 14,
        Continue = 15,
        LeaveRequest = 16,
    };

    // The creation state: every field zero, the deck in order, no trick mode.
    MiniGame09();
    ~MiniGame09();

    // 0, or 9 when the field has no free popup window (nothing further is
    // built: no dealer, portrait or table).
    std::int32_t setup(std::int32_t dealerChrId);
    // 1 while the table runs, 0 once it has closed.
    std::int32_t step(float dt);
    void draw();
    void render3D();
    // Frees what the set-up made and gives the dealer and the field back.
    std::int32_t end();
    void writeFrameState(FrameStateWriter& writer) const;

    // The round's cards and widgets.
    UIItem_Mg09Card* handCard(std::int32_t hand, std::uint32_t n) const;
    void layoutHand(std::int32_t hand, float seconds);
    // Deals a card to the hand and shows it; false when nothing was dealt.
    bool dealTo(std::int32_t hand);
    void resetRound();
    bool bannersAnimating() const;

    // The rules, the deck and the hands (Part of the table's own fields).
    BlackjackRules rules;
    UIItem_Mg09Card* pool[2][BlackjackHand::kMaxCards] = {};
    std::int32_t stepFlag = 0;
    std::int16_t collectDealer = 0;
    std::int16_t collectPlayer = 0;
    std::uint8_t choice = 0;
    std::int32_t history[kLadder] = {};
    std::uint16_t playerShown = 0;
    std::uint16_t dealerShown = 0;
    std::uint8_t dealerStands = 0;
    std::uint8_t choiceShown = 0;
    // Where the pause menu was opened from (help goes back to it).
    std::uint8_t helpFromPause = 0;
    Mg09DataTable* table = nullptr;
    UIItem_Mg09_3DChar* portrait = nullptr;

    // The sprites under root.
    UIItem_Sprite* background = nullptr;
    UIItem_Sprite* panels[2] = {};
    UIItem_Sprite* totalBadges[2] = {};
    UIItem_Sprite* hitSprite = nullptr;
    UIItem_Sprite* standSprite = nullptr;
    UIItem_Sprite* playerBanner = nullptr;
    UIItem_Sprite* dealerBanner = nullptr;
    UIItem_Sprite* lamps[kLadder] = {};
    UIItem_Sprite* portraitFrame = nullptr;
    UIItem_Sprite* namePlate = nullptr;

private:
    void createWidgets();
    void runState();
    void stateMenu();
    void stateHelp();
    void stateDeal();
    void stateDecide();
    void stateHit();
    void stateDealerDraw();
    void stateResult();
    void stateQuitConfirm();
    void stateLeave();
    void statePause();
    void stateCash();
    void stateContinue();
    // One step of revealing the dealer's face-down cards; false when all
    // show their faces.
    bool revealNext();
    // One pair of the collect animation; false when both hands are gone.
    bool collectNext();
    void showDecision(float alpha, float seconds);
    void highlightChoice();
    void updateWidgets(float dt);
    // The next payout counter set at once (-1 past the ladder).
    void setNextPayout(float seconds);
    std::int16_t medalsAt(std::uint32_t n) const;
    void settleLoss();
};

// Installs game 09's row (109) in the manager's table.
void installMiniGame09();
