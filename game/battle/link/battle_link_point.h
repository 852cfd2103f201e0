// The battle's link point: the party's brave points (a record that is not
// local: the game data's byte of the current mode) and the enemies' (a
// local record, the battle's own, starting at 0), each kept to its maximum;
// and their display: the base image, the split circular gauge round it and
// the big digit in the middle, which pops when points are gained.
#pragma once

#include <cstdint>

#include "game/battle/link/brave_point_record.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_sprite.h"

class BattleTable;
class UIBtlCircleSplitsGauge;
class UIScript;

// The link point's digit: the brave points to show and their maximum.
class UIBtlBpNum : public UIItem_Sprite2 {
public:
    ~UIBtlBpNum() override = default;
    void render() override { UIItem_Sprite2::render(); }

    std::uint32_t value = 0;
    std::uint32_t maxValue = 0;
};

class BattleLinkPoint : public UIItem {
public:
    static constexpr std::uint32_t kPartyGauge = 0;
    static constexpr std::uint32_t kEnemyGauge = 1;
    // Layout rows: the digit's place and cells, the base, the gauge.
    static constexpr std::int32_t kDigitPlaceRow = 10303;
    static constexpr std::int32_t kBaseRow = 10304;
    static constexpr std::int32_t kGaugeRow = 10306;
    static constexpr std::int32_t kDigitRow = 10334;
    // Scenario flag that shows the link point.
    static constexpr std::uint16_t kShownFlag = 1025;

    // Without a table the link point keeps its points and draws nothing.
    BattleLinkPoint(const BattleTable* table = nullptr, UIScript* ui = nullptr);
    ~BattleLinkPoint() override;
    BattleLinkPoint(const BattleLinkPoint&) = delete;
    BattleLinkPoint& operator=(const BattleLinkPoint&) = delete;
    const char* getName() const override { return "BattleLinkPoint"; }

    // The points of a gauge (0 the party's, 1 the enemies').
    std::uint8_t getBravePoints(std::uint32_t gauge) const;
    // Stored up to the gauge's maximum.
    void setBravePoints(std::uint32_t gauge, std::uint32_t points);
    // Adds to a gauge (a negative amount subtracts, never below 0), never
    // past its maximum.
    void addBravePoints(std::uint32_t gauge, std::int32_t amount);
    // Takes points from a gauge, never below 0.
    void spendBravePoints(std::uint32_t gauge, std::int32_t points) { addBravePoints(gauge, -points); }
    std::uint8_t getEnemyBravePoints() const { return getBravePoints(kEnemyGauge); }
    // The maximum of a gauge's record (see BravePointRecord).
    std::uint8_t getMaxBravePoints(std::uint32_t gauge) const;

    // The party gauge's spend animation: its two timing values and its
    // hold, set when an action spends the party's points.
    void setGaugeAnimation(float first, float second, float hold) {
        gaugeAnimation[0] = first;
        gaugeAnimation[1] = second;
        gaugeAnimation[2] = hold;
    }
    // The battle's start: the gauge comes into view.
    void startBattle() { show(); }
    // The gauge and the digit take the party's maximum again (state 1); a
    // maximum past the eight pieces is shown as eight.
    void refreshMaxBravePoints();
    // The digit and the base opaque again without their flash (the next
    // battle of a series).
    void resetChildren();
    // The digit and the base fade out over the time (state 6).
    void hide(float seconds);
    using UIItem::hide;

    bool update(float dt) override;
    void render() override;

    BravePointRecord partyBp{0, 0};
    // Display state: 0 idle, 1 fading in, 2 waiting, 3 watching the points,
    // 4 and 5 waiting after a change, 6 and 7 put away.
    std::uint32_t state = 0;
    std::uint8_t shownBp = 0;
    UIBtlBpNum* bpNumber = nullptr;
    UIItem_Sprite* base = nullptr;
    UIBtlCircleSplitsGauge* gauge = nullptr;
    BravePointRecord enemyBp{0, 1};
    float gaugeAnimation[3] = {};

private:
    void runState(std::uint8_t bp);
};
