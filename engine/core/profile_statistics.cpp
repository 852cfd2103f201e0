// Updating and clearing frame-statistics trees.
#include "engine/core/profile_statistics.h"

namespace Zizuz {
namespace PStatistics {
namespace {

// Keeps trees of groups whose counters, timings and child groups sit in intrusive lists, and
// closes a frame over them. Adding prepends an entry to a group's list, update walks each tree
// downwards publishing values, and clear detaches what was linked. Nothing is allocated or freed
// here, so an entry has to outlive its membership. Counts are gathered atomically, but list links
// and timings are plain data, so linking, updating and clearing must not overlap.
constinit PStatisticsGroup g_frameStatistics[kFrameStatisticsTreeCount] = {PStatisticsGroup("Game"),
                                                                          PStatisticsGroup("Render")};

// Divides by the frames in the window, not by the calls to accumulate: 0.064 seconds gathered over
// a window of 4 gives an average of 0.016, kept in the history as 16 ms.
void publishAverage(PStatisticsTiming& timing) {
    timing.m_average = timing.m_accumulator / timing.m_window;
    timing.m_samplesSoFar = 0;
    timing.m_accumulator = 0.0;
    if ((timing.m_flags & kStatisticsKeepHistory) == 0) {
        return;
    }
    timing.m_history[timing.m_historyWriteIndex] = static_cast<float>(timing.m_average) * 1000.0f;
    timing.m_historyWriteIndex = (timing.m_historyWriteIndex + 1) % kStatisticsHistoryLength;
    // The count stops at the history's length while the write index goes on wrapping, so once
    // full, the write index points at the oldest average.
    if (timing.m_historyCount < kStatisticsHistoryLength) {
        timing.m_historyCount += 1;
    }
}

// Prepends entry to the list at head, owned by group.
template <class Entry>
PResult link(Entry*& head, Entry* entry, PStatisticsGroup* group) {
    if (entry == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (entry->m_group != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    entry->m_next = head;
    entry->m_group = group;
    head = entry;
    return ZE_RESULT_NO_ERROR;
}

template <class Entry>
void unlinkAll(Entry*& head) {
    while (head != nullptr) {
        Entry* entry = head;
        head = entry->m_next;
        entry->m_next = nullptr;
        entry->m_group = nullptr;
    }
}

}  // namespace

PResult PStatisticsGroup::addCounter(PStatisticsCounter* counter) {
    return link(m_counters, counter, this);
}

PResult PStatisticsGroup::addTiming(PStatisticsTiming* timing) {
    return link(m_timings, timing, this);
}

PResult PStatisticsGroup::addChild(PStatisticsGroup* child) {
    if (child == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // A group inside its own subtree would make update and clear run forever.
    for (PStatisticsGroup* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_parent) {
        // The walk starts at this group itself, so adding a group to itself is refused too.
        if (ancestor == child) {
            return ZE_RESULT_ALREADY_SET;
        }
    }
    if (child->m_parent != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    child->m_next = m_children;
    child->m_parent = this;
    m_children = child;
    return ZE_RESULT_NO_ERROR;
}

void PStatisticsGroup::update() {
    for (PStatisticsTiming* timing = m_timings; timing != nullptr; timing = timing->m_next) {
        timing->m_samplesSoFar += 1;
        if (timing->m_samplesSoFar == timing->m_window) {
            publishAverage(*timing);
        }
    }
    for (PStatisticsCounter* counter = m_counters; counter != nullptr; counter = counter->m_next) {
        // Reading and zeroing in one step puts an add from another thread into either this frame
        // or the next; a separate load and store could lose it.
        counter->m_lastFrame = std::atomic_ref<std::uint32_t>(counter->m_accumulating).exchange(0, std::memory_order_relaxed);
    }
    for (PStatisticsGroup* child = m_children; child != nullptr; child = child->m_next) {
        child->update();
    }
}

void PStatisticsGroup::clear() {
    unlinkAll(m_timings);
    unlinkAll(m_counters);
    while (m_children != nullptr) {
        PStatisticsGroup* child = m_children;
        child->clear();
        // The child's own clear leaves its sibling link alone, so the link is still good here.
        m_children = child->m_next;
        child->m_next = nullptr;
        child->m_parent = nullptr;
    }
}

PStatisticsGroup* getFrameStatistics(std::uint32_t tree) {
    return tree < kFrameStatisticsTreeCount ? &g_frameStatistics[tree] : nullptr;
}

void updateFrameStatistics() {
    for (PStatisticsGroup& tree : g_frameStatistics) {
        tree.update();
    }
}

void clearFrameStatistics() {
    for (PStatisticsGroup& tree : g_frameStatistics) {
        tree.clear();
    }
}

}  // namespace PStatistics
}  // namespace Zizuz
