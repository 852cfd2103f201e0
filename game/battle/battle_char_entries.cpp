/*
 * Holds the working parts of the fighter's small records: a copy, a reset, a bounded append and a
 * guarded animation call, each independent of the others.
 */
#include "game/battle/battle_char_entries.h"

#include <cstring>

#include "game/battle/battle_char_work.h"
#include "game/field/char_work.h"

BattleTargetedAction::BattleTargetedAction(const BattleTargetedAction& other)
    : action(other.action),
      source(other.source),
      used(other.used),
      finished(other.finished),
      words{other.words[0], other.words[1]} {
    (void)firstIds.assign(other.firstIds);
    (void)secondIds.assign(other.secondIds);
}

void BattleAnimSnapshot::reset() {
    clip = -1;
    std::memset(clipName, 0, sizeof clipName);
    speed = 1.0f;
    for (std::uint32_t n = 0; n < kFaceSlots; ++n) {
        faces[n] = BattleFaceSlot();
        // A fresh slot has index 0, so each one gets its own number back.
        faces[n].index = n;
    }
}

bool BattleScriptList::addString(const char* text) {
    // The 32nd string is still accepted and the 33rd refused.
    if (text == nullptr || strings.count() >= kCapacity) {
        return false;
    }
    Zizuz::PString copy;
    if (Zizuz::PString::assign(copy.m_buffer, text) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    const bool added = strings.pushBack(copy) == Zizuz::ZE_RESULT_NO_ERROR;
    // Released whether or not pushBack succeeded, so a refused string leaves no temporary behind.
    Zizuz::PString::release(copy.m_buffer);
    return added;
}

bool BattleHairReset::play(const char* function) const {
    CharWork* chara = owner != nullptr ? owner->chara : nullptr;
    return chara != nullptr && function != nullptr && chara->hasAniFunction(function) &&
           chara->callAniFunction(function, 0);
}
