// The tactical bonuses of one battle: twenty kinds, each with its progress
// (saturating at 255), a held mark and its awards. The rules count a kind
// where it happens; the result sequence reads them at the end.
#pragma once

#include <cstdint>

class BattleResultTacticalBonus {
public:
    static constexpr std::uint32_t kKinds = 20;

    struct BonusRecord {
        std::uint8_t awards = 0;
        std::uint8_t progress = 0;
        std::uint8_t held = 0;
    };

    // Counts a kind once and marks it held; with grant it is also awarded.
    // Kinds of 20 and more are ignored.
    void countOccurrence(std::uint32_t kind, bool grant);
    // Whether the kind is one of the twenty and has not been awarded 255 times.
    bool canGrant(std::uint32_t kind) const { return kind < kKinds && m_records[kind].awards != 255; }
    void resetProgress(std::uint32_t kind) {
        if (kind < kKinds) {
            m_records[kind].progress = 0;
        }
    }
    const BonusRecord* getBonus(std::uint32_t kind) const { return kind < kKinds ? &m_records[kind] : nullptr; }
    void clearHeld(std::uint32_t kind) {
        if (kind < kKinds) {
            m_records[kind].held = 0;
        }
    }
    void reset();

private:
    BonusRecord m_records[kKinds];
};
