// The bar near the top of the battle screen that names the action a
// character is about to perform: it slides open and fades in, holds for a
// second, fades out and hides itself.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Line;
class UIItem_Text;
class UIScript;

class UIBtlActionTitle : public UIItem {
public:
    static constexpr std::int32_t kLayoutRow = 10007;
    static constexpr float kTextSize = 42.0f;
    static constexpr float kHoldTime = 1.0f;
    static constexpr float kFadeTime = 0.125f;
    static constexpr float kOpenTime = 0.5f;
    enum State : std::int32_t { kIdle = 0, kStart, kFadingIn, kHolding, kStartFadeOut, kFadingOut };

    // The bar from layout row 10007 of the table on its image of the UI
    // script (no row: a bar without a picture); hidden until a title comes.
    UIBtlActionTitle(const BattleTable* table, UIScript* ui);
    ~UIBtlActionTitle() override;
    const char* getName() const override { return "UIBtlActionTitle"; }

    // Shows the text, restarting the display when one runs.
    void setTitle(const char* text);
    const char* getTitle() const;
    bool update(float dt) override;
    void render() override;

    UIItem_Line* bar = nullptr;
    UIItem_Text* text = nullptr;
    float timer = 0.0f;
    float layoutWidth = 0.0f;
    std::int32_t displayState = kIdle;
};
