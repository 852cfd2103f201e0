// The battle's tally of mission events: how often each kind of event
// happened (a craft's or S-craft's knock-out, an endless-dungeon defeat, a
// linked pair's win), with the fighters of the last one, and the mission
// conditions the battle reported. The missions read it when the battle
// ends.
#pragma once

#include <cstdint>

class MissionTracker {
public:
    static constexpr std::uint32_t kKinds = 32;
    static constexpr std::uint16_t kNone = 0xFFFF;

    // One event of the kind for the fighter (and its partner); kinds beyond
    // the tally are not counted.
    void countEvent(std::uint32_t kind, std::uint16_t fighterId, std::uint16_t partnerId);
    // A mission condition the battle reports (kind, two values; 0xFFFF none).
    void checkMissionCondition(std::uint32_t kind, std::uint32_t a, std::uint32_t b);
    std::uint32_t count(std::uint32_t kind) const { return kind < kKinds ? m_counts[kind] : 0; }
    std::uint32_t reports(std::uint32_t kind) const { return kind < kKinds ? m_reports[kind] : 0; }
    void reset();

    std::uint16_t lastFighter = kNone;
    std::uint16_t lastPartner = kNone;

private:
    std::uint32_t m_counts[kKinds] = {};
    std::uint32_t m_reports[kKinds] = {};
};
