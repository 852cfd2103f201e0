// The battle script's bt_damage: the acting fighter's current action lands
// on each target as coming from the attacker (the attacker lends itself the
// acting fighter's action for the time of the hits and gets its own back).
#include "engine/core/log.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::uint16_t kActingTargets = 0xFFF9;

const char* shownName(const BattleCharWork* c) {
    const char* name = c->getDisplayName();
    return name != nullptr ? name : "";
}

}  // namespace

void BattleProc::scriptDamage(std::uint16_t acting, std::uint16_t target, std::uint16_t attacker, std::int8_t percent,
                              bool flag) {
    BattleCharWork* actor = fighterOf(acting);
    if (actor == nullptr || actor->magicWork == nullptr) {
        return;
    }
    BattleCharWork* from = fighterOf(attacker);
    const bool lent = from != nullptr && from != actor && from->magicWork != nullptr;
    MagicData own;
    if (lent) {
        own = from->magicWork->action;
        from->magicWork->setTableData(actor->magicWork->action, true);
    }
    BattleMagic& work = lent ? *from->magicWork : *actor->magicWork;
    BattleCharList hit;
    if (target == kActingTargets) {
        for (BattleCharWork* c : actor->magicWork->targets) {
            (void)hit.append(c);
        }
    } else if (BattleCharWork* one = fighterOf(target)) {
        (void)hit.append(one);
    }
    for (BattleCharWork* c : hit) {
        Zizuz::logPrintf(2, "bt_damage(%d:%s, %d％)-------------------\n", static_cast<int>(c->getCharId()),
                         shownName(c), static_cast<int>(percent));
        BattleCharWork* struck = isVardanBattle() ? getOwnerChar(c) : c;
        work.damage(struck != nullptr ? struck : c, percent, 0.0f, 0.0f, true, flag);
    }
    if (lent) {
        from->magicWork->setTableData(own, false);
    }
}
