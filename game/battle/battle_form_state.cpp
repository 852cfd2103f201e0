/*
 * Passes the end of a power-up state and a revival on to the owning fighter, and restores its look
 * through its hair function and condition look; without an owner, each call does nothing.
 */
#include "game/battle/battle_form_state.h"

#include "engine/core/log.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/field/char_work.h"

void BattleFormState::onStateEnd(std::uint32_t kindBits, bool secondList, std::int32_t value) {
    if (m_owner == nullptr) {
        return;
    }
    Zizuz::logPrintf(2, "BattleFormState::onStateEnd(%s: 0x%x, %d)\n", m_owner->statusRow.name.c_str(), kindBits,
                     static_cast<int>(value));
    m_owner->onTransformEnd(kindBits, secondList, value);
}

void BattleFormState::resetLook() {
    if (m_owner == nullptr) {
        return;
    }
    // The hair function is optional, so it is looked up first; the condition look is refreshed
    // either way.
    if (m_owner->chara != nullptr && m_owner->chara->hasAniFunction("AniBtlResetHair")) {
        (void)m_owner->callAniFunction("AniBtlResetHair", 0);
    }
    if (m_owner->magicWork != nullptr) {
        m_owner->magicWork->refreshConditionLook(0);
    }
}

void BattleFormState::endOnRevival() {
    if (m_owner != nullptr) {
        m_owner->onDeathResetHair();
    }
}
