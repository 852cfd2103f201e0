// The battle's link point as the controller uses it: the party's brave
// points (the game data's, through the persistent link data) and the
// enemies' (the battle's own, starting at 0), each kept to its maximum. Its
// gauge, digit and display states come with the link HUD.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleLinkPoint : public UIItem {
public:
    static constexpr std::uint32_t kPartyGauge = 0;
    static constexpr std::uint32_t kEnemyGauge = 1;

    // The points of a gauge (0 the party's, 1 the enemies').
    std::uint8_t getBravePoints(std::uint32_t gauge) const;
    // Stored up to the gauge's maximum.
    void setBravePoints(std::uint32_t gauge, std::uint32_t points);
    // Adds to a gauge, never past its maximum.
    void addPoints(std::uint32_t gauge, std::int32_t amount);
    std::uint8_t getEnemyBravePoints() const { return getBravePoints(kEnemyGauge); }
    // The maximum of a gauge: 5 once scenario flag 1027 is set, else 2; in a
    // giant-robot battle scenario work value 120.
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

    std::uint8_t enemyBp = 0;
    float gaugeAnimation[3] = {};
};
