// The banner that pops up at the screen's right edge when a tactical bonus
// is awarded or the AP condition is cleared: it slides in, holds half a
// second and fades out.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

struct BattleUIData;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

class UIBtlResult_GetTacticalPoint : public UIItem {
public:
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kFadeTime = 0.125f;
    enum State : std::int32_t { kIdle = 0, kSlidingIn, kHolding, kFadingOut, kCloseNow };

    // The background from the layout row (none: an empty banner).
    UIBtlResult_GetTacticalPoint(const BattleUIData* row, UIScript* ui, UIItem* parent);
    ~UIBtlResult_GetTacticalPoint() override;
    const char* getName() const override { return "UIBtlResult_GetTacticalPoint"; }

    // Shows the text, the background purple when highlighted; the text is
    // squeezed into three quarters of the background.
    void setText(const char* text, bool highlight);
    bool update(float dt) override;
    void render() override;

    UIItem_Sprite* background = nullptr;
    UIItem_Text* text = nullptr;
    float timer = 0.0f;
    std::int32_t state = kIdle;
    float backgroundWidth = 0.0f;
};
