// The information panel of the master-quartz level-up screen: the general
// master-quartz panel showing the quartz at its new level, its seven bonuses
// counting up from the old level's values with their bars growing, the arts
// it taught in this battle hidden until the screen reveals them, and each
// effect that appeared or changed drawn at its old level until revealed.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/ui/ui_master_quartz_info.h"

class UIScript;
struct MasterQuartzLevel;

class UIBtlResult_MasterQuartz : public UIItem_MasterQuartzInfo {
public:
    static constexpr std::uint32_t kStats = 7;
    static constexpr std::uint16_t kTopLevel = 15;
    static constexpr float kCountTime = 0.2f;
    static constexpr std::int32_t kCountSound = 35758;
    // The battle UI script's slot of the quartz picture.
    static constexpr std::int32_t kPictureSlot = 8;
    // revealFlags: the new arts, effect slot j at bit (1 << (j + 1)), and the
    // count finished in the next update.
    static constexpr std::uint8_t kRevealArts = 0x1;
    static constexpr std::uint8_t kFinishCount = 0x10;
    static constexpr std::uint8_t revealEffectBit(std::uint32_t slot) {
        return static_cast<std::uint8_t>(1u << (slot + 1));
    }
    enum ArtStatus : std::uint8_t { kNoArt = 0, kKnownArt, kNewArt };
    enum EffectStatus : std::uint8_t { kNoEffect = 0, kSameEffect, kNewEffect, kChangedEffect };

    // Built and centred on the screen, transparent; ui holds the picture.
    explicit UIBtlResult_MasterQuartz(UIScript* ui);
    ~UIBtlResult_MasterQuartz() override = default;
    const char* getName() const override { return "UIBtlResult_MasterQuartz"; }

    // The quartz at its new level compared with the level the item manager
    // still reports.
    void setQuartz(std::uint16_t itemId, std::uint16_t level, std::int32_t experience);
    // Empties the comparison (the manager's reset).
    void clearComparison();
    bool anyEffectChanged() const;
    bool update(float dt) override;
    void render() override;
    void drawDetails() override;

    LerpedValue<std::int16_t> statValues[kStats];
    std::uint8_t oldLevel = 1;
    std::uint8_t newLevel = 1;
    std::uint8_t artStatus[kTopLevel + 1] = {};
    std::uint8_t effectStatus[3] = {};
    std::uint8_t effectTextStyle[3] = {};
    std::uint8_t revealFlags = 0;
    UIScript* ui = nullptr;

private:
    void drawEffectTexts(float x, float y, float alpha);
    void drawArts(float x, float y, float alpha);
    void setBars(const MasterQuartzLevel& before, const MasterQuartzLevel& after);
};
