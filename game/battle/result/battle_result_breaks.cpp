/*
 * Keeps one entry per fighter, found by a linear scan of the filled part and appended at the
 * fighter's first break. Recording goes through the same lookup for attacker and target, and
 * either can be refused alone when the table is full.
 */
#include "game/battle/result/battle_result_breaks.h"

#include "framework/core/text_helpers.h"

const BattleResultBreaks::Entry* BattleResultBreaks::find(std::uint16_t charId) const {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_entries[n].charId == charId) {
            return &m_entries[n];
        }
    }
    return nullptr;
}

BattleResultBreaks::Entry* BattleResultBreaks::entryFor(std::uint16_t charId) {
    if (const Entry* found = find(charId)) {
        return const_cast<Entry*>(found);
    }
    if (m_count == kCapacity) {
        // Only the first refusal is logged.
        if (!m_fullLogged) {
            m_fullLogged = true;
            frameworkLog(1, "BattleResultBreaks: no room for chr %d (%u fighters)\n", static_cast<int>(charId),
                         kCapacity);
        }
        return nullptr;
    }
    m_entries[m_count] = Entry{charId, 0, 0};
    return &m_entries[m_count++];
}

void BattleResultBreaks::record(std::uint16_t attackerId, bool hasAttacker, std::uint16_t targetId) {
    if (hasAttacker) {
        // The count stops at 65535, since one more would wrap it to zero.
        if (Entry* attacker = entryFor(attackerId); attacker != nullptr && attacker->dealt != 0xFFFF) {
            ++attacker->dealt;
        }
    }
    if (Entry* target = entryFor(targetId); target != nullptr && target->taken != 0xFFFF) {
        ++target->taken;
    }
}
