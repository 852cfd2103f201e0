// The CP a hit gives both sides: the attacker more for a small hit than a
// big one (3 to 10, 12 in a giant-robot battle; a fifth for S-crafts and
// the brave moves), the target by the share of its maximum HP it lost (5
// to 40), each halved above 100 CP and raised by the CP-gain accessories
// (kind 208) and, for the target, its master quartz.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"

namespace {

constexpr std::uint16_t kCpGainAccessory = 208;

// trunc(v) within 32 bits (not a number: 0).
std::int64_t truncated(double v) {
    if (!std::isfinite(v)) {
        return v > 0 ? 2147483647 : 0;
    }
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// The gain g for a character at CP a: the whole rate at or below 100 CP,
// capped at 200 CP in all, the part above 100 halved; the half rate above.
std::int64_t cpGain(std::int64_t a, double ratio, double rate) {
    if (a > 100) {
        return truncated(ratio * rate / 2.0);
    }
    std::int64_t g = truncated(ratio * rate);
    if (a + g > 200) {
        g = 200 - a;
    }
    if (a + g > 100) {
        g = ((a + g - 100) >> 1) - a + 100;
    }
    return g;
}

std::int64_t accessoryBonus(const BattleCharWork* c) {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    std::int64_t sum = 0;
    for (std::uint32_t n = 0; n < 10 && items != nullptr; ++n) {
        const std::uint16_t id = c->getEquipmentItem(n);
        const ItemData* item = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
        if (const MagicEffect* e = item != nullptr ? item->action.findEffect(kCpGainAccessory) : nullptr) {
            sum += e->param1();
        }
    }
    return sum;
}

std::int64_t withBonus(std::int64_t g, std::int64_t s) {
    if (s == 0) {
        return g;
    }
    const std::int64_t raised = g + std::max<std::int64_t>(g * s / 100, 1);
    Zizuz::logPrintf(2, "│ CP増加率アップ：%d⇒%d\n", static_cast<int>(g), static_cast<int>(raised));
    return raised;
}

void give(BattleCharWork* c, std::int64_t g) {
    c->subCP(static_cast<std::int32_t>(-std::clamp<std::int64_t>(g, -65535, 65535)));
}

}  // namespace

void BattleMagic::gainCp(BattleCharWork* attacker, BattleCharWork* target, std::int32_t amount) {
    if (attacker == nullptr || target == nullptr || amount < 0) {
        return;
    }
    const bool vardan = attacker->battle != nullptr && attacker->battle->isVardanBattle();
    KX3App::CharacterStatus theirs;
    target->getBattleStatus(theirs);
    const double maxHp = static_cast<double>(theirs.maxHp);

    const double c = static_cast<float>(maxHp / (static_cast<double>(amount) + 1.0));
    std::int64_t g = cpGain(attacker->getStatus().cp, c, 5.0);
    g = std::clamp<std::int64_t>(g, 3, vardan ? 12 : 10);
    const std::uint8_t category = action.category;
    if (category == 30 || category == 31 || category == 33) {
        g = std::max<std::int64_t>(g / 5, 1);
    }
    give(attacker, withBonus(g, accessoryBonus(attacker)));

    const double m = theirs.maxHp > 0 ? static_cast<float>(static_cast<double>(amount) / maxHp) : 0.0;
    std::int64_t t = cpGain(target->getStatus().cp, m, 40.0);
    t = std::clamp<std::int64_t>(t, 5, 40);
    std::int64_t s = accessoryBonus(target);
    for (const BattleMasterQuartz& slot : target->masterQuartz) {
        s += slot.cpGainBonus();
    }
    give(target, withBonus(t, s));
}
