// One element efficacy of the target information panel: the element's
// icon, a bar from 0 to 200 in the element's colour (with a red extension
// while a condition raises the efficacy by 50) and the percentage in its
// efficacy colour.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/ui/ui_item.h"

class BattleTable;
class UIBtlNum;
class UIItem_Gauge;
class UIItem_Sprite2;
class UIScript;

class TargetInfoGauge : public UIItem {
public:
    static constexpr std::int32_t kMaximum = 200;
    static constexpr std::int32_t kBoost = 50;
    static constexpr std::int32_t kBarRow = 10432;
    static constexpr std::int32_t kFrameRow = 10433;
    static constexpr std::int32_t kNumberRow = 10332;
    static constexpr float kIconSize = 48.0f;
    static constexpr float kIconScale = 2.0f / 3.0f;

    TargetInfoGauge(std::int32_t iconId, const Zizuz::Math::Vector4& fillColour, const BattleTable* table,
                    UIScript* ui);
    ~TargetInfoGauge() override;
    TargetInfoGauge(const TargetInfoGauge&) = delete;
    TargetInfoGauge& operator=(const TargetInfoGauge&) = delete;
    const char* getName() const override { return "TargetInfoGauge"; }

    // The base efficacy, capped at 200; boosted adds the 50 itself, shown as
    // the red part of the bar beyond the base.
    void setValue(std::int32_t value, bool boosted);
    // The percentage the number shows.
    std::int32_t shownValue() const { return m_shown; }
    // The bar's fill fractions the red part covers (both 0 unboosted).
    float boostFrom() const { return m_boostFrom; }
    float boostTo() const { return m_boostTo; }

    bool update(float dt) override;
    void render() override;

    std::int32_t iconId = 0;
    UIItem_Gauge* bar = nullptr;
    UIItem_Sprite2* boostBar = nullptr;
    UIBtlNum* number = nullptr;
    std::uint8_t boosted = 0;

private:
    float m_barWidth = 0.0f;
    float m_barTexels[4] = {};
    std::int32_t m_shown = 0;
    float m_boostFrom = 0.0f;
    float m_boostTo = 0.0f;
};
