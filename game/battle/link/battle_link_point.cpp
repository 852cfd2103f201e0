#include "game/battle/link/battle_link_point.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/brave_point_record.h"
#include "game/battle/link/link_data_mgr.h"

namespace {

LinkDataMgr* persistentLinks() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getLinkDataMgr() : nullptr;
}

}  // namespace

std::uint8_t BattleLinkPoint::getMaxBravePoints(std::uint32_t) const {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return 2;
    }
    const BattleProc* battle = ::getBattleProc();
    if (battle != nullptr && battle->isVardanBattle()) {
        return static_cast<std::uint8_t>(app->getWork(120));
    }
    return ::getMaxBravePoints(BravePointLimits{app->checkFlag(1027)});
}

std::uint8_t BattleLinkPoint::getBravePoints(std::uint32_t gauge) const {
    if (gauge == kEnemyGauge) {
        return enemyBp;
    }
    const LinkDataMgr* links = persistentLinks();
    return links != nullptr ? ::getBravePoints(*links) : 0;
}

void BattleLinkPoint::setBravePoints(std::uint32_t gauge, std::uint32_t points) {
    const std::uint8_t stored = static_cast<std::uint8_t>(std::min<std::uint32_t>(points, getMaxBravePoints(gauge)));
    if (gauge == kEnemyGauge) {
        enemyBp = stored;
    } else if (LinkDataMgr* links = persistentLinks()) {
        links->setBravePoints(stored);
    }
}

void BattleLinkPoint::addPoints(std::uint32_t gauge, std::int32_t amount) {
    const std::int32_t sum = std::max<std::int32_t>(0, getBravePoints(gauge) + amount);
    setBravePoints(gauge, static_cast<std::uint32_t>(sum));
}
