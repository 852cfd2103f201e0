#include "game/battle/battle_proc.h"

#include "framework/core/text_helpers.h"

void BattleProc::setupBattle(std::int32_t kind, std::int32_t) {
    frameworkLog(7, "BattleProc::setupBattle(encount=%d)\n", static_cast<int>(kind));
    m_kind = kind;
    m_endCode = m_plannedEndCode;
    m_resultValue = 1;
    m_active = true;
    m_effectCount = 0;
    m_onField = 0;
    m_battleCharCount = 0;
    clearExtraActions();
    m_currentActionMagic = 0xFFFF;
}

void BattleProc::setOnField(std::uint32_t character, bool on) {
    if (character >= 64) {
        return;
    }
    const std::uint64_t bit = std::uint64_t{1} << character;
    m_onField = on ? m_onField | bit : m_onField & ~bit;
}

bool BattleProc::setBattleEffect(std::uint32_t character, std::uint16_t effect, std::int32_t percent) {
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

bool BattleProc::getBattleEffectPercent(std::uint32_t character, std::uint16_t effect, std::int32_t* out) const {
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

std::int32_t BattleProc::update(float) {
    if (!m_active) {
        return 0;
    }
    if (m_endCode != 1) {
        m_active = false;
    }
    return m_endCode;
}

void BattleProc::updateInterface(float dt) {
    if (ui != nullptr) {
        ui->update(dt);
    }
}

BattleCharWork* BattleProc::createBattleChar(std::uint16_t character) {
    if (character == BattleCharWork::kNoCharacter) {
        return nullptr;
    }
    if (BattleCharWork* work = findBattleChar(character)) {
        return work;
    }
    if (m_battleCharCount >= kBattleCharCapacity) {
        return nullptr;
    }
    BattleCharWork& work = m_battleChars[m_battleCharCount++];
    work = BattleCharWork{};
    work.attach(character);
    return &work;
}

BattleCharWork* BattleProc::findBattleChar(std::uint16_t character) {
    for (std::uint32_t n = 0; n < m_battleCharCount; ++n) {
        if (m_battleChars[n].getCharacterId() == character) {
            return &m_battleChars[n];
        }
    }
    return nullptr;
}

void BattleProc::finishBattle() {
    m_active = false;
    m_onField = 0;
    m_effectCount = 0;
}

bool BattleProc::addExtraAction(std::uint32_t list, std::uint16_t character, std::uint16_t magic,
                                std::uint16_t value) {
    if (list >= 2 || m_extraActionCount[list] == kExtraActionCapacity) {
        return false;
    }
    m_extraActions[list][m_extraActionCount[list]++] = {character, magic, value};
    return true;
}

bool BattleProc::hasExtraAction(std::uint16_t character, std::uint16_t magic) const {
    for (std::uint32_t n = 0; n < m_extraActionCount[0]; ++n) {
        const ExtraAction& entry = m_extraActions[0][n];
        if (entry.magic == magic && (character == 0xFFFF || entry.character == character)) {
            return true;
        }
    }
    return false;
}
