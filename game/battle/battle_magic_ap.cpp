// The party's AP from the battle: a party fighter's turn and damage taken
// (master-quartz kind 46 raising the party's share), added through the item
// manager by the valiant manager, which shows it on the charge gauge.
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_master_quartz.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_valiant_mgr.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

constexpr std::int32_t kTurnApKind = 1;
constexpr std::int32_t kDamageApKind = 2;
constexpr std::uint32_t kTurnApRow = 59;
constexpr std::uint32_t kPartyDamageApRow = 60;
constexpr std::uint32_t kEnemyDamageApRow = 61;
constexpr std::int32_t kApFactorKind = 46;

}  // namespace

// Returns the AP handed to the valiant manager, or 0 when nothing was added. The amount only gates
// the damage kind: a hit of 1 and a hit of 5000 earn the same table value, and a turn ignores it.
std::int32_t BattleMagic::gainAp(std::int32_t kind, const BattleCharWork* character, std::int32_t amount) {
    KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const BattleProc* battle = character != nullptr ? character->battle : nullptr;
    // A character without a battle still earns AP; only a Vardan battle blocks it.
    if (character == nullptr || magic == nullptr || items == nullptr || (battle != nullptr && battle->isVardanBattle())) {
        return 0;
    }
    std::int32_t gain = 0;
    if (kind == kTurnApKind) {
        // Enemy turns earn nothing, while damage to an enemy has its own row below.
        gain = character->isEnemy() ? 0 : magic->getBtCalc(kTurnApRow);
    } else if (kind == kDamageApKind && amount > 0) {
        if (character->isEnemy()) {
            gain = magic->getBtCalc(kEnemyDamageApRow);
        } else {
            double share = magic->getBtCalc(kPartyDamageApRow);
            const BattleMagic* work = character->magicWork;
            for (const BattleMasterQuartz& slot : character->masterQuartz) {
                const MasterQuartzEffect* effect = slot.effect(kApFactorKind);
                if (effect != nullptr && work != nullptr && work->masterQuartzEnabled != 0) {
                    // Factors compound slot by slot and round down each time, so order and
                    // rounding matter: a share of 5 with two 1.5 factors goes 5, 7, 10, not 11.
                    share = std::floor(share * effect->values[0]);
                }
            }
            // Converting a non-finite or out-of-range double to an integer is undefined, so the
            // share is checked and capped at 65535 before the cast.
            gain = std::isfinite(share) && share > 0.0 ? static_cast<std::int32_t>(std::fmin(share, 65535.0)) : 0;
        }
    }
    if (gain <= 0) {
        return 0;
    }
    // Added before logging, so the total read below follows the gain.
    BattleValiantMgr::addAp(gain);
    Zizuz::logPrintf(2, "｜ AP +%d (Total:%d)\n", gain, static_cast<int>(items->getAP()));
    return gain;
}
