// A summoner handing its place to one of its summons: the roles swap, the
// summon takes the summoner's HP, EP, CP and place, and the summoner's
// aim turns to the summon.
#include <algorithm>
#include <climits>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"

// Takes the first character that collectSummonable finds for the mask. With no battle, no match or
// no AI work on the match, it returns before anything has changed.
void BattleAiWork::replaceWithSummoned(std::uint32_t mask) {
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (battle == nullptr) {
        return;
    }
    BattleCharList summoned;
    battle->collectSummonable(owner, mask, summoned);
    BattleCharWork* next = summoned.count() != 0 ? summoned[0] : nullptr;
    if (next == nullptr || next->aiWork == nullptr) {
        return;
    }
    // A set mask means the owner itself came in through such a replacement, so it is cleared and
    // the exchange ends; otherwise the newcomer is marked with it.
    if (replaceMask != 0) {
        replaceMask = 0;
    } else {
        next->aiWork->replaceMask = mask;
    }
    summonMask = mask;
    summoner = next;
    next->aiWork->summonMask = mask;
    next->aiWork->summoner = nullptr;
    KX3App::CharacterStatus mine;
    KX3App::CharacterStatus theirs;
    owner->getBattleStatus(mine);
    next->getBattleStatus(theirs);
    // The difference is taken as damage: a summon with 500 HP replacing a summoner with 300 takes
    // 200 and ends at 300. The 64-bit subtraction and the clamp keep extreme values from wrapping.
    // EP and CP follow the same pattern.
    const std::int64_t hpDifference = std::int64_t{theirs.hp} - mine.hp;
    next->takeDamage(static_cast<std::int32_t>(std::clamp<std::int64_t>(hpDifference, INT32_MIN, INT32_MAX)));
    next->subEP(static_cast<std::int32_t>(theirs.ep) - mine.ep);
    next->subCP(static_cast<std::int32_t>(theirs.cp) - mine.cp);
    // Both positions are read before either model moves; otherwise both would end up on one spot.
    const Zizuz::Math::Vector3 here = owner->getPosition();
    const Zizuz::Math::Vector3 there = next->getPosition();
    if (owner->chara != nullptr && next->chara != nullptr) {
        owner->chara->setPosition(there);
        next->chara->setPosition(here);
    }
    if (BattleMagic* work = owner->magicWork) {
        // Emptied first, so that the summon is the single target left in the list.
        work->targets.clear();
        (void)work->targets.append(next);
        work->currentTarget = next;
        work->setTargetPoint(there);
    }
}
