#include "game/battle/link/battle_link_point.h"

std::uint8_t BattleLinkPoint::getMaxBravePoints(std::uint32_t gauge) const {
    return ::getMaxBravePoints(gauge == kEnemyGauge ? enemyBp : partyBp);
}

std::uint8_t BattleLinkPoint::getBravePoints(std::uint32_t gauge) const {
    return ::getBravePoints(gauge == kEnemyGauge ? enemyBp : partyBp);
}

void BattleLinkPoint::setBravePoints(std::uint32_t gauge, std::uint32_t points) {
    ::setBravePoints(gauge == kEnemyGauge ? enemyBp : partyBp, points);
}

void BattleLinkPoint::addBravePoints(std::uint32_t gauge, std::int32_t amount) {
    BravePointRecord& record = gauge == kEnemyGauge ? enemyBp : partyBp;
    if (amount >= 0) {
        ::addBravePoints(record, static_cast<std::uint32_t>(amount));
    } else {
        ::subBravePoints(record, static_cast<std::uint32_t>(-static_cast<std::int64_t>(amount)));
    }
}

void BattleLinkPoint::refreshMaxBravePoints() {
    state = 1;
    maxPieces = ::getMaxBravePoints(partyBp);
}

void BattleLinkPoint::hide(float seconds) {
    (void)seconds;
    state = 6;
}
