// The exchange condition of an action's targets. The substitution itself
// (a free party fighter taking a target's hits) comes with the action
// bookkeeping rules; until then an action keeps its targets, and its end
// only closes an exchange some rule made.
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::uint32_t kExchangedWork = 0x40000000u;

}  // namespace

void BattleMagic::applyExchange() {}

void BattleMagic::endExchange() {
    if (exchangedCharId != -1 && owner != nullptr && owner->battle != nullptr) {
        if (BattleCharWork* taker = owner->battle->findBattleChar(static_cast<std::uint16_t>(exchangedCharId))) {
            (void)taker->callAniFunction("AniBtlConditionExchangeEnd", 0);
        }
    }
    if (owner != nullptr) {
        owner->workFlags &= ~kExchangedWork;
    }
    exchangedCharId = -1;
}
