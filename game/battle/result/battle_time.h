// The battle's elapsed time on the result screen, "h:mm:ss" from the
// application's clock since the start sequence ended, frozen once the
// victory sequence stops it; ten hours or more read 9:59:59.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

class BattleTime : public UIItem {
public:
    enum Request : std::int32_t { kNone = 0, kFadeIn, kFadeOut };
    static constexpr float kFadeTime = 0.125f;

    // Label and frame from layout rows 10505 and 10503; transparent and
    // stopped until the battle starts it.
    BattleTime(const BattleTable* table, UIScript* ui);
    ~BattleTime() override;
    const char* getName() const override { return "BattleTime"; }

    // The battle starts now by the application's clock.
    void start();
    bool update(float dt) override;
    void render() override;
    const char* getText() const;

    // "h:mm:ss" of whole seconds; 9:59:59 from ten hours on.
    static void formatTime(double seconds, char* out, std::uint32_t size);

    std::int32_t request = kNone;
    std::uint8_t stopped = 1;
    double startTime = 0.0;
    UIItem_Sprite* label = nullptr;
    UIItem_Sprite* frame = nullptr;
    UIItem_Text* timeText = nullptr;
};
