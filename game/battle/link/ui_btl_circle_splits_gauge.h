// The link point's gauge: eight pieces round a circle with a glow over each,
// lit one by one with the brave points, coloured by the rush and burst
// tiers, bursting out red when points are spent, breathing while two or
// more are held, blinking over a previewed gain, and the pieces past the
// maximum covered.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Sprite;
struct BattleUIData;
class UIScript;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIBtlCircleSplitsGauge : public UIItem {
public:
    static constexpr std::uint32_t kPieces = 8;

    UIBtlCircleSplitsGauge() = default;
    ~UIBtlCircleSplitsGauge() override;
    UIBtlCircleSplitsGauge(const UIBtlCircleSplitsGauge&) = delete;
    UIBtlCircleSplitsGauge& operator=(const UIBtlCircleSplitsGauge&) = delete;
    const char* getName() const override { return "UIBtlCircleSplitsGauge"; }

    // The pieces and glows from the row's four cells, under the base.
    void build(UIItem* base, const BattleUIData* row, const UIScript* ui);
    // Held to the eight pieces.
    void setMaxPieces(std::uint32_t n);
    void setValue(std::uint32_t n);
    void setPreview(std::uint32_t n);
    bool update(float dt) override;
    void render() override;

    std::uint32_t maxPieces = 5;
    std::uint32_t litCount = 0;
    std::uint32_t previewEnd = 0;
    std::uint32_t rushThreshold = 2;
    std::uint32_t burstThreshold = 5;
    UIItem_Sprite* pieces[kPieces] = {};
    UIItem_Sprite* glows[kPieces] = {};

private:
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
};
