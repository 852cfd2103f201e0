// The plate low on the battle screen that names the battle style a fighter
// has just switched to: a bar with the name on it that fades in (or slides
// up with a white flash), stays for a moment and fades out by itself.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Line;
class UIItem_Text;
class UIScript;

class BattleChangeModeNamePlate : public UIItem {
public:
    static constexpr std::int32_t kLayoutRow = 10799;
    static constexpr float kTextSize = 32.0f;
    static constexpr float kRestY = 702.0f;
    static constexpr float kSlideDistance = 54.0f;
    static constexpr float kFadeInTime = 0.25f;
    static constexpr float kShowTime = 1.5f;
    static constexpr float kFadeOutTime = 0.25f;
    static constexpr float kFastFadeOutTime = 0.1f;
    static constexpr float kFlashTime = 0.5f;
    enum Mode : std::int32_t { kAppear = 0, kSlideUp = 1 };
    enum State : std::int32_t { kHiding = -1, kShown = 0, kFlashed = 1 };

    // The bar from layout row 10799 on its image of the UI script (no row: a
    // bar without a picture); hidden until shown.
    BattleChangeModeNamePlate(const BattleTable* table, UIScript* ui);
    ~BattleChangeModeNamePlate() override;
    BattleChangeModeNamePlate(const BattleChangeModeNamePlate&) = delete;
    BattleChangeModeNamePlate& operator=(const BattleChangeModeNamePlate&) = delete;
    const char* getName() const override { return "BattleChangeModeNamePlate"; }

    // The bar grows to its caps plus the text, which sits centred on it.
    void setText(const char* text, float r, float g, float b, float a);
    const char* getText() const;
    // Fades in from alpha 0 centred at y 702 (sliding up from 54 lower in
    // mode 1) and restarts the display time.
    void show(std::int32_t mode);
    using UIItem::show;
    // Fades out (quickly when fast) and hides; nothing while already hiding.
    void hide(bool fast);
    using UIItem::hide;

    bool update(float dt) override;
    void render() override;

    UIItem_Line* plate = nullptr;
    UIItem_Text* text = nullptr;
    std::int32_t mode = kAppear;
    std::int32_t state = kHiding;
    float elapsed = 0.0f;

private:
    float m_capWidth = 0.0f;
};
