// The ring of a character's experience row: a ring picture, a ring gauge of
// the experience within the level, and the level drawn in its middle.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_CircleGauge;
class UIItem_Sprite2;

class UIItem_ExpCircleGuage : public UIItem {
public:
    explicit UIItem_ExpCircleGuage(UIItem* parent);
    ~UIItem_ExpCircleGuage() override;
    const char* getName() const override { return "UIItem_ExpCircleGuage"; }

    // The gauge shows value of maximum at once (a maximum of 0 shows empty).
    void setFill(float value, float maximum);
    bool update(float dt) override;
    void render() override;

    UIItem_Sprite2* ring = nullptr;
    UIItem_CircleGauge* gauge = nullptr;
    std::uint16_t level = 0;
};
