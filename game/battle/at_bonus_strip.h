// The AT bonuses: prizes laid out along the turn order, one small icon
// beside each upcoming place of the AT bar. When the order advances every
// bonus moves a place up; the one reaching the front belongs to the
// character whose turn it is and takes effect for it (HP, EP, CP, brave
// points, or an advantage the rules ask for), with an announcement in the
// middle of the screen. Each advance may draw a new bonus for the far end
// by weighted chance from the battle table's "AtBonus" row.
#pragma once

#include <cstdint>

#include "game/battle/ui_btl_at_icon.h"

class BattleAtManager;
class BattleCharWork;
class UIItem;
class UIItem_Sprite;
struct AtBonus;
struct BattleUIData;

class AtBonusStrip : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kIcons = 9;
    static constexpr std::uint32_t kKinds = 25;
    static constexpr std::int32_t kNearRow = 10058;
    static constexpr std::int32_t kIconRow = 10059;
    static constexpr std::int32_t kLabelRow = 10060;
    static constexpr std::int32_t kPlateRow = 10063;
    static constexpr std::int32_t kBackRow = 10066;
    static constexpr std::int32_t kBandRow = 10067;
    static constexpr std::int32_t kAnnounceIconRow = 10068;
    static constexpr std::int32_t kAnnounceNameRow = 10069;

    // The nine icons, the label and plate under the bar, the announcement;
    // then reset with row 0.
    explicit AtBonusStrip(BattleAtManager* bar);
    virtual ~AtBonusStrip();
    AtBonusStrip(const AtBonusStrip&) = delete;
    AtBonusStrip& operator=(const AtBonusStrip&) = delete;

    void reset(std::uint16_t rowId);
    // A weighted draw of kinds 0 to 24; 0 when every weight is 0.
    std::int32_t pickKind() const;
    UIBtlAtIcon* placeBonus(std::int32_t kind, std::int32_t place);
    void advance(std::int32_t elapsed, bool keepPlaces);
    void attachTop(BattleCharWork* character);
    void apply(BattleCharWork* character);
    void moveBonus(BattleCharWork* to, BattleCharWork* from);
    std::int32_t kindOf(const BattleCharWork* character) const;
    void setAlpha(float alpha, float duration, std::int32_t curve);
    void refresh(float dt);
    void hideIcons();
    void showIcons();
    void render();

    // The label cell of a kind (-1 for kind 0).
    static std::int32_t labelCellOf(std::int32_t kind);

    UIItem_AtIcons* icons = nullptr;
    std::uint8_t advanceCount = 0;
    UIBtlAtIcon* topBonus = nullptr;
    const AtBonus* table = nullptr;
    UIItem_Sprite* currentLabel = nullptr;
    UIItem_Sprite* currentPlate = nullptr;
    UIItem* announceRoot = nullptr;
    UIItem_Sprite* announceBack = nullptr;
    UIItem_Sprite* announceBand = nullptr;
    UIItem_Sprite* announceIcon = nullptr;
    UIItem_Sprite* announceName = nullptr;
    std::int32_t announceState = 0;
    float announceTimer = 0.0f;

private:
    UIBtlAtIcon* firstGivenTo(const BattleCharWork* character) const;
    void clearBonus(UIBtlAtIcon* icon);
    Zizuz::Math::Vector2 bonusPlace(std::int32_t place) const;
    void stepAnnouncement(float dt);
    void showSmallIcon(UIItem_Sprite* sprite, const BattleUIData* row, std::int32_t kind) const;
    void showLabel(UIItem_Sprite* sprite, const BattleUIData* row, std::int32_t kind) const;

    BattleAtManager* m_bar;
};
