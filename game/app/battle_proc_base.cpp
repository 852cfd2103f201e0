/*
 * Keeps the bookkeeping of a battle and, by itself, ends it as won at once. setupBattle opens
 * phase 1 with the victory code already in place, so the next update returns 2 and falls back to
 * phase 0, and later updates return 0 until another setup. An installed maker can supply a
 * different object in place of this one.
 */
#include "game/app/battle_proc_base.h"

#include "framework/core/text_helpers.h"

namespace {

BattleProcMaker g_maker = nullptr;
constexpr std::int32_t kVictory = 2;

}  // namespace

void setBattleProcMaker(BattleProcMaker maker) { g_maker = maker; }

BattleProcBase* makeBattleProc(FieldScene* field) {
    // The fallback is a fresh heap object handed out as a raw pointer, so its release falls to the
    // receiver.
    return g_maker != nullptr ? g_maker(field) : new BattleProcBase();
}

void BattleProcBase::clearBattleValues() {
    m_effectCount = 0;
    m_onField = 0;
    clearExtraActions();
    m_currentActionMagic = 0xFFFF;
}

void BattleProcBase::setupBattle(std::int32_t kind, std::int32_t) {
    frameworkLog(7, "BattleProc::setupBattle(encount=%d)\n", static_cast<int>(kind));
    encountKind = static_cast<std::uint32_t>(kind);
    m_endCode = kVictory;
    m_finishRequested = false;
    m_resultValue = 1;
    phase = 1;
    clearBattleValues();
}

std::int32_t BattleProcBase::update(float) {
    if (phase == 0) {
        return 0;
    }
    // An end code of 1 keeps the phase open, so update goes on returning 1 until the code changes.
    if (m_endCode != 1) {
        phase = 0;
    }
    return m_endCode;
}

// Extra actions and the end code survive this; the next setupBattle resets them.
void BattleProcBase::finishBattle() {
    phase = 0;
    m_onField = 0;
    m_effectCount = 0;
}

void BattleProcBase::setOnField(std::uint32_t character, bool on) {
    if (character >= 64) {
        return;
    }
    // The one is 64 bits wide because a plain int could not be shifted to character 40, for
    // example.
    const std::uint64_t bit = std::uint64_t{1} << character;
    m_onField = on ? m_onField | bit : m_onField & ~bit;
}

bool BattleProcBase::setBattleEffect(std::uint32_t character, std::uint16_t effect, std::int32_t percent) {
    // One entry per character and effect: a repeat overwrites the percentage. The search runs
    // before the capacity test, so a full table still accepts changes to its entries.
    for (std::uint32_t n = 0; n < m_effectCount; ++n) {
        if (m_effects[n].character == character && m_effects[n].effect == effect) {
            m_effects[n].percent = percent;
            return true;
        }
    }
    if (m_effectCount >= kEffectCapacity || character >= 64) {
        return false;
    }
    m_effects[m_effectCount++] = {static_cast<std::uint16_t>(character), effect, percent};
    return true;
}

bool BattleProcBase::getBattleEffectPercent(std::uint32_t character, std::uint16_t effect, std::int32_t* out) const {
    // An effect stored for a character who is off the field is kept but not reported, and out
    // stays unwritten.
    if (!isOnField(character)) {
        return false;
    }
    for (std::uint32_t n = 0; n < m_effectCount; ++n) {
        if (m_effects[n].character == character && m_effects[n].effect == effect) {
            if (out != nullptr) {
                *out = m_effects[n].percent;
            }
            return true;
        }
    }
    return false;
}

bool BattleProcBase::addExtraAction(std::uint32_t list, std::uint16_t character, std::uint16_t magic,
                                    std::uint16_t value) {
    // Duplicates are stored as separate entries, each using up room in its list.
    if (list >= 2 || m_extraActionCount[list] == kExtraActionCapacity) {
        return false;
    }
    m_extraActions[list][m_extraActionCount[list]++] = {character, magic, value};
    return true;
}

bool BattleProcBase::hasExtraAction(std::uint16_t character, std::uint16_t magic) const {
    // Only list 0 is searched; entries in list 1 never match. A character of 0xFFFF matches on the
    // magic alone.
    for (std::uint32_t n = 0; n < m_extraActionCount[0]; ++n) {
        const ExtraAction& entry = m_extraActions[0][n];
        if (entry.magic == magic && (character == 0xFFFF || entry.character == character)) {
            return true;
        }
    }
    return false;
}
