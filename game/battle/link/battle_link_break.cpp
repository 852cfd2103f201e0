// The link break of a hit outside giant-robot battles: a critical hit
// breaks at once, any other hit when the action's one break roll falls
// below its break rate; the kind is the attacker's break code.
#include "framework/core/math_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/link/battle_link_mgr.h"

namespace {

constexpr std::uint32_t kNoLinkBreak = 5;

std::uint32_t validKind(std::int32_t code) {
    return (code >= 0 && code <= 3) || code == 6 ? static_cast<std::uint32_t>(code) : kNoLinkBreak;
}

}  // namespace

std::uint32_t BattleLinkMgr::breakKind(BattleCharWork* attacker, const BattleCharWork* target, bool critical) const {
    if (attacker == nullptr || target == nullptr || attacker->magicWork == nullptr) {
        return kNoLinkBreak;
    }
    if (critical) {
        return validKind(attacker->breakCode);
    }
    const BattleActionRow* row = attacker->aiWork != nullptr ? attacker->aiWork->current : nullptr;
    if (row == nullptr || row->breakRate <= 0) {
        return kNoLinkBreak;
    }
    BattleMagic& craft = *attacker->magicWork;
    if (craft.storedRoll < 0) {
        craft.storedRoll = static_cast<std::int32_t>(randomUint() % 100);
    }
    return craft.storedRoll < row->breakRate ? validKind(attacker->breakCode) : kNoLinkBreak;
}
