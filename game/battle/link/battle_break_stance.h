// The break stance's link-attack prompt: when a linked fighter's blow broke
// the target's stance, the link cut-in of the actor and its partner, a
// darkened still of the field, a heading and up to three option panels
// (link attack, rush, burst) with their buttons, a short window to choose,
// the brave points of the choice paid, and everything sliding out again.
// An enemy's choice is made by its own rule at the end. The outcome stays
// in the result word for the action selection.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;
class UIItem_Sprite;
class UIItem_Sprite2;

class BattleBreakStance : public UIItem {
public:
    // result: the follow-up chosen (0 while none).
    static constexpr std::uint32_t kLinkAttack = 6;
    static constexpr std::uint32_t kRush = 7;
    static constexpr std::uint32_t kRushVariant = 8;
    static constexpr std::uint32_t kBurst = 9;
    static constexpr std::uint32_t kBurstVariant = 10;
    static constexpr std::uint32_t kNothing = 11;
    static constexpr std::uint32_t kRushCost = 2;
    static constexpr std::uint32_t kBurstCost = 5;
    // Layout rows.
    static constexpr std::int32_t kLinkAttackRow = 10310;
    static constexpr std::int32_t kRushRow = 10311;
    static constexpr std::int32_t kBurstRow = 10312;
    static constexpr std::int32_t kHeadingRow = 10318;
    static constexpr std::int32_t kHeadingBackRow = 10319;
    static constexpr std::int32_t kLinkAttackIconRow = 10250;
    static constexpr std::int32_t kBurstIconRow = 10252;
    static constexpr std::int32_t kRushIconRow = 10253;
    static constexpr std::int32_t kGaugeShownRow = 10308;
    static constexpr std::int32_t kGaugeRestRow = 10304;

    explicit BattleBreakStance(BattleProc* battle);
    ~BattleBreakStance() override;
    BattleBreakStance(const BattleBreakStance&) = delete;
    BattleBreakStance& operator=(const BattleBreakStance&) = delete;
    const char* getName() const override { return "BattleBreakStance"; }

    // The actor's sequence starts (state 1, no result).
    void begin(BattleCharWork* character);
    // Back to idle with no result.
    void clear();
    bool isRunning() const { return state != 0; }
    static std::uint32_t getChoiceCost(std::uint32_t code);

    bool update(float dt) override;
    void render() override;

    std::uint32_t result = 0;
    std::uint32_t state = 0;
    BattleCharWork* actor = nullptr;
    std::uint8_t rushAvailable = 0;
    std::uint8_t rushVariant = 0;
    std::uint8_t burstAvailable = 0;
    std::uint8_t burstVariant = 0;
    std::uint8_t vardanLinkMode = 0;
    float timer = 0.0f;
    UIItem_Sprite* overlay = nullptr;
    UIItem_Sprite* heading = nullptr;
    UIItem_Sprite* headingBack = nullptr;
    UIItem_Sprite2* linkAttackPanel = nullptr;
    UIItem_Sprite2* rushPanel = nullptr;
    UIItem_Sprite2* burstPanel = nullptr;
    UIItem_Sprite2* burstIcon = nullptr;
    UIItem_Sprite2* rushIcon = nullptr;
    UIItem_Sprite2* linkAttackIcon = nullptr;

private:
    void startCutIn();
    void openPanels();
    void layOutPanels(bool burstGate);
    void animateIcons();
    void setPanelCells();
    void applyVardanPanelCells();
    void checkChoice();
    void closeSequence();
    void finishOutcome();
    void chooseForEnemy();
    void placeIcon(UIItem_Sprite2* icon, std::int32_t padAction, std::int32_t sizeRow);

    BattleProc* m_battle = nullptr;
    bool m_burstShown = true;
    bool m_rushShown = true;
};
