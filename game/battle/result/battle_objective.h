// The box a battle script opens to state the battle's victory and defeat
// conditions: it drops into the middle of the screen, chimes once it has
// settled, waits for the player's confirm and slides away.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Frame;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

class BattleObjective : public UIItem {
public:
    static constexpr std::int32_t kFrameRow = 10670;
    static constexpr float kOpenTime = 0.4f;
    static constexpr float kCloseTime = 0.2f;
    static constexpr float kWrapWidth = 640.0f;
    enum Kind : std::uint8_t { kVictory = 0, kDefeat, kBoth, kFrameOnly };

    // Its pieces from layout rows 10670 to 10675; transparent until set up.
    BattleObjective(const BattleTable* table, UIScript* ui);
    ~BattleObjective() override;
    const char* getName() const override { return "BattleObjective"; }

    // Opens the box with the texts of the kind; ignored for kinds above 3
    // and while the box is open.
    void setObjective(std::uint8_t kind, const char* victoryText, const char* defeatText);
    bool update(float dt) override;
    void render() override;

    std::uint8_t open = 0;
    std::uint8_t ready = 0;
    float elapsed = 0.0f;
    std::uint8_t kind = kVictory;
    UIItem_Frame* frame = nullptr;
    UIItem_Sprite* victoryCaption = nullptr;
    UIItem_Sprite* defeatCaption = nullptr;
    UIItem_Sprite* extraPlate = nullptr;
    UIItem_Sprite* extraMark = nullptr;
    UIItem_Text* victoryText = nullptr;
    UIItem_Text* defeatText = nullptr;

private:
    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
    float m_centre[2] = {};
};
