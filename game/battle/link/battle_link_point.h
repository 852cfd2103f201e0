// The battle's link point as the controller uses it: the party's brave
// points (a record that is not local: the game data's byte of the current
// mode) and the enemies' (a local record, the battle's own, starting at 0),
// each kept to its maximum. Its gauge, digit and display states come with
// the link HUD.
#pragma once

#include <cstdint>

#include "game/battle/link/brave_point_record.h"
#include "game/ui/ui_item.h"

class BattleLinkPoint : public UIItem {
public:
    static constexpr std::uint32_t kPartyGauge = 0;
    static constexpr std::uint32_t kEnemyGauge = 1;

    // The points of a gauge (0 the party's, 1 the enemies').
    std::uint8_t getBravePoints(std::uint32_t gauge) const;
    // Stored up to the gauge's maximum.
    void setBravePoints(std::uint32_t gauge, std::uint32_t points);
    // Adds to a gauge (a negative amount subtracts, never below 0), never
    // past its maximum.
    void addBravePoints(std::uint32_t gauge, std::int32_t amount);
    std::uint8_t getEnemyBravePoints() const { return getBravePoints(kEnemyGauge); }
    // The maximum of a gauge's record (see BravePointRecord).
    std::uint8_t getMaxBravePoints(std::uint32_t gauge) const;

    // The party gauge's spend animation: its two timing values and its
    // hold, set when an action spends the party's points; the link HUD's
    // gauge plays them.
    void setGaugeAnimation(float first, float second, float hold) {
        gaugeAnimation[0] = first;
        gaugeAnimation[1] = second;
        gaugeAnimation[2] = hold;
    }
    // The battle's start: the gauge comes into view.
    void startBattle() { show(); }
    // The gauge takes the party's maximum again (state 1).
    void refreshMaxBravePoints();
    // Put away while an enemy's break follow-up is chosen (state 6).
    void hide(float seconds);
    using UIItem::hide;

    // The gauge's display state: 0 idle, 1 refreshed, 6 put away.
    std::uint32_t state = 0;
    // The party's maximum the gauge shows in pieces.
    std::uint8_t maxPieces = 0;

    BravePointRecord partyBp{0, 0};
    BravePointRecord enemyBp{0, 1};
    float gaugeAnimation[3] = {};
};
