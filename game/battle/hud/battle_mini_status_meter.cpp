#include "game/battle/hud/battle_mini_status_meter.h"

#include <algorithm>

#include "game/battle/battle_char_work.h"

bool BattleMiniStatusMeter::add(BattleCharWork* character) {
    if (character == nullptr || findMeter(character) != nullptr || m_count == kCapacity) {
        return false;
    }
    m_meters[m_count] = Meter();
    m_meters[m_count].character = character;
    ++m_count;
    for (std::int32_t gauge = 0; gauge < 3; ++gauge) {
        refreshGauge(character, gauge, 0);
    }
    return true;
}

void BattleMiniStatusMeter::remove(const BattleCharWork* character) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_meters[n].character == character) {
            for (std::uint32_t k = n; k + 1 < m_count; ++k) {
                m_meters[k] = m_meters[k + 1];
            }
            --m_count;
            return;
        }
    }
}

BattleMiniStatusMeter::Meter* BattleMiniStatusMeter::findMeter(const BattleCharWork* character) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_meters[n].character == character) {
            return &m_meters[n];
        }
    }
    return nullptr;
}

void BattleMiniStatusMeter::refreshGauge(BattleCharWork* character, std::int32_t gauge, std::int32_t) {
    Meter* meter = findMeter(character);
    if (meter == nullptr || gauge < 0 || gauge > 2) {
        return;
    }
    const BattleCharWork::CharacterStatus& s = character->getStatus();
    const std::int64_t values[3][2] = {{s.hp, s.maxHp}, {s.ep, s.maxEp}, {s.cp, s.maxCp}};
    meter->value[gauge] = static_cast<std::int32_t>(values[gauge][0]);
    meter->maximum[gauge] = static_cast<std::int32_t>(values[gauge][1]);
    ++meter->refreshes;
}

void BattleMiniStatusMeter::showPreview(const BattleCharWork* character, std::uint8_t kind, std::int32_t a,
                                        std::int32_t b) {
    Meter* meter = findMeter(character);
    if (meter == nullptr || kind > 3) {
        return;
    }
    meter->previewKind = kind;
    meter->previewValues[0] = a;
    meter->previewValues[1] = b;
}

void BattleMiniStatusMeter::clearPreviews(const BattleCharWork* character) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (character == nullptr || m_meters[n].character == character) {
            m_meters[n].previewKind = -1;
        }
    }
}

void BattleMiniStatusMeter::setHeld(const BattleCharWork* character, bool held) {
    Meter* meter = findMeter(character);
    if (meter == nullptr) {
        return;
    }
    meter->held = held ? 1 : 0;
    if (!held) {
        meter->shownKinds = 0;
    }
}

void BattleMiniStatusMeter::showMeter(const BattleCharWork* character, std::uint8_t kind) {
    Meter* meter = findMeter(character);
    if (meter != nullptr && (kind == 0 || kind == 3)) {
        meter->shownKinds = static_cast<std::uint8_t>(meter->shownKinds | 1u << kind);
    }
}

void BattleMiniStatusMeter::setSlotValue(Meter* meter, std::int32_t value, std::uint32_t slot) {
    if (meter == nullptr || slot > 1) {
        return;
    }
    meter->retreatValues[slot] = std::clamp(value, 0, 100);
    meter->markShown[slot] = 1;
}

void BattleMiniStatusMeter::clearHpMark(Meter* meter, std::uint32_t slot) {
    if (meter == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < 2; ++n) {
        if (slot > 1 || slot == n) {
            meter->retreatValues[n] = -1;
            meter->markShown[n] = 0;
        }
    }
}
