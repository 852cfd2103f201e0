// Frame statistics: trees of groups that hold timing averages and per-frame
// counters, updated once a frame. The engine keeps two such trees.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PStatistics {

class PStatisticsGroup;

constexpr std::uint32_t kStatisticsHistoryLength = 30;
// Flags bit 2: the timing statistic keeps a history of its averages.
constexpr std::uint32_t kStatisticsKeepHistory = 0x4;

// Seconds accumulated over a window of frames and published as their average.
class PStatisticsTiming {
public:
    constexpr PStatisticsTiming(std::uint32_t window, std::uint32_t flags, const char* name = nullptr)
        : m_window(window), m_flags(flags), m_name(name) {}
    void accumulate(double seconds) { m_accumulator += seconds; }

    PStatisticsTiming* m_next = nullptr;
    // The group whose list holds the statistic, null when in none.
    PStatisticsGroup* m_group = nullptr;
    double m_average = 0.0;
    double m_accumulator = 0.0;
    std::uint32_t m_samplesSoFar = 0;
    std::uint32_t m_window;
    std::uint32_t m_flags;
    // Published averages in milliseconds.
    float m_history[kStatisticsHistoryLength] = {};
    std::uint32_t m_historyWriteIndex = 0;
    std::uint32_t m_historyCount = 0;
    // A static text, or null.
    const char* m_name = nullptr;
};

// A count gathered during a frame and kept as the last frame's value.
class PStatisticsCounter {
public:
    constexpr PStatisticsCounter() = default;
    constexpr explicit PStatisticsCounter(const char* name) : m_name(name) {}
    PStatisticsCounter(const PStatisticsCounter&) = delete;
    PStatisticsCounter& operator=(const PStatisticsCounter&) = delete;

    // Lock-free: several threads may count into one counter while another
    // thread closes the frame.
    void add(std::uint32_t amount) {
        std::atomic_ref<std::uint32_t>(m_accumulating).fetch_add(amount, std::memory_order_relaxed);
    }
    std::uint32_t current() const {
        return std::atomic_ref<const std::uint32_t>(m_accumulating).load(std::memory_order_relaxed);
    }

    PStatisticsCounter* m_next = nullptr;
    PStatisticsGroup* m_group = nullptr;
    std::uint32_t m_lastFrame = 0;
    alignas(std::atomic_ref<std::uint32_t>::required_alignment) std::uint32_t m_accumulating = 0;
    // A static text, or null.
    const char* m_name = nullptr;
};

class PStatisticsGroup {
public:
    constexpr PStatisticsGroup() = default;
    constexpr explicit PStatisticsGroup(const char* name) : m_name(name) {}
    PStatisticsGroup(const PStatisticsGroup&) = delete;
    PStatisticsGroup& operator=(const PStatisticsGroup&) = delete;

    // Link an entry into this group; 22 when it is already in a group, since
    // linking it twice would corrupt both lists.
    PResult addCounter(PStatisticsCounter* counter);
    PResult addTiming(PStatisticsTiming* timing);
    PResult addChild(PStatisticsGroup* child);

    // One frame: timings count a sample and publish their average when their
    // window is full; counters keep the frame's value; children likewise.
    void update();
    // Unlinks every entry and, recursively, every child group.
    void clear();

    PStatisticsGroup* m_next = nullptr;
    PStatisticsGroup* m_parent = nullptr;
    PStatisticsCounter* m_counters = nullptr;
    PStatisticsTiming* m_timings = nullptr;
    PStatisticsGroup* m_children = nullptr;
    // A static text, or null for a group without a name.
    const char* m_name = nullptr;
};

constexpr std::uint32_t kFrameStatisticsTreeCount = 2;
// The roots are named "Game" and "Render", in that order.
constexpr std::uint32_t kGameStatisticsTree = 0;
constexpr std::uint32_t kRenderStatisticsTree = 1;
// The engine's frame-statistics trees, by index; null past the last.
PStatisticsGroup* getFrameStatistics(std::uint32_t tree);
// The render thread's once-a-frame update, and the statistics module's
// shutdown (the "Game" tree first), of both trees.
void updateFrameStatistics();
void clearFrameStatistics();

}  // namespace PStatistics
}  // namespace Zizuz
