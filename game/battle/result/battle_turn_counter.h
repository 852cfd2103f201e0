// The HUD badge that counts the battle's turns against a turn limit, or
// counts the turns left down; shown only in battles whose script set a
// limit, warning in orange five turns before it and in red past it.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Num;
class UIItem_Sprite2;
class UIScript;

class BattleTurnCounter : public UIItem {
public:
    static constexpr std::int32_t kLayoutRow = 10071;
    static constexpr float kSlideTime = 0.15f;

    // The badge from layout row 10071 on its image of the UI script, with
    // its number; white, transparent and a fifth of its width left of home.
    BattleTurnCounter(const BattleTable* table, UIScript* ui);
    ~BattleTurnCounter() override;
    const char* getName() const override { return "BattleTurnCounter"; }

    // Negative: count the turns left down from |value|.
    void setLimit(std::int32_t value);
    void setTurn(std::int32_t turn);
    void warnColour(std::int32_t turn);
    // Slides in to home; only with a limit.
    void show() override;
    void slideOut();
    // No limit, white, transparent, out of sight at once.
    void reset();
    bool update(float dt) override;
    void render() override;

    // The number shown (the number item's value).
    std::int32_t shownValue() const;

    UIItem_Sprite2* badge = nullptr;
    UIItem_Num* number = nullptr;
    float home[2] = {};
    std::int32_t limit = 0;
    std::uint8_t countdown = 0;

private:
    void showNumber(std::int32_t value);
    float awayX() const;
};
