#include "game/battle/battle_form_state.h"

#include "engine/core/log.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/field/char_work.h"

namespace {

constexpr std::uint8_t kFormTask = 72;
constexpr std::uint32_t kFormAiState = 15;

}  // namespace

void BattleFormState::onStateEnd(std::uint32_t kindBits, bool secondList, std::int32_t value) {
    if (m_owner == nullptr) {
        return;
    }
    Zizuz::logPrintf(2, "BattleFormState::onStateEnd(%s: 0x%x, %d)\n", m_owner->statusRow.name.c_str(), kindBits,
                     static_cast<int>(value));
    (void)secondList;
    resetLook();
}

void BattleFormState::resetLook() {
    if (m_owner == nullptr) {
        return;
    }
    if (m_owner->chara != nullptr && m_owner->chara->hasAniFunction("AniBtlResetHair")) {
        (void)m_owner->callAniFunction("AniBtlResetHair", 0);
    }
    if (m_owner->magicWork != nullptr) {
        m_owner->magicWork->refreshConditionLook(0);
    }
}

void BattleFormState::endOnRevival() {
    BattleMagic* work = m_owner != nullptr ? m_owner->magicWork : nullptr;
    if (work == nullptr) {
        return;
    }
    const bool unity = (work->getConditionFlags(false) & COND_UNITY) != 0;
    const std::uint32_t second = work->getCond2Flags() & (COND2_BERSERK | COND2_FLAME_DEMON);
    if (!unity && second == 0) {
        return;
    }
    if (unity) {
        (void)work->cureCondition(m_owner, COND_UNITY, false, true, false);
    }
    if (second != 0) {
        (void)work->cureCondition(m_owner, second, true, true, false);
    }
    (void)m_owner->playAni("AniBtlDead_ResetHair");
    m_owner->setTask(kFormTask);
    if (m_owner->aiWork != nullptr) {
        m_owner->aiWork->state = kFormAiState;
    }
}
