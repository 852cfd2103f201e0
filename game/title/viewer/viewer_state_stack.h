// The small state stack of the character viewer and its widgets: four
// entries of {current, requested, frames}, the top one run each update by
// the handler of its requested state. A handler does its entering work on
// the frame its entry's count is 0 and its waiting work after.
#pragma once

#include <cstdint>

namespace CharaViewer {

template <class Owner>
class ViewerStateStack {
public:
    using Handler = void (Owner::*)(float dt);
    static constexpr std::int32_t kDepth = 4;
    static constexpr std::int32_t kMaxFrames = 0x7FFFFFF8;
    struct Entry {
        std::int32_t current = -1;
        std::int32_t requested = -1;
        std::int32_t frames = 0;
    };

    ViewerStateStack(Owner* owner, const Handler* handlers, std::int32_t handlerCount)
        : m_owner(owner), m_handlers(handlers), m_handlerCount(handlerCount) {}

    // The top entry takes its requested state and runs that state's handler.
    void run(float dt) {
        m_running = m_depth;
        Entry& entry = m_entries[m_running];
        if (entry.requested != entry.current) {
            entry.frames = 0;
            entry.current = entry.requested;
        }
        if (entry.requested == -1) {
            return;
        }
        if (entry.requested >= 0 && entry.requested < m_handlerCount && m_handlers[entry.requested] != nullptr) {
            (m_owner->*m_handlers[entry.requested])(dt);
        }
        Entry& ran = m_entries[m_running];
        ran.frames = nextFrameCount(ran.frames);
    }
    // Counts stop short of overflowing.
    static constexpr std::int32_t nextFrameCount(std::int32_t frames) {
        return frames < kMaxFrames ? frames + 1 : kMaxFrames;
    }
    // A full stack ignores the push; the state pushed last runs first.
    void push(std::int32_t state) {
        if (m_depth + 1 >= kDepth) {
            return;
        }
        ++m_depth;
        m_entries[m_depth] = {-1, state, 0};
    }
    // The entry below resumes with its own frame count.
    void pop() {
        if (m_depth > 0) {
            --m_depth;
        }
    }
    // The entry being run (the top one outside a handler) changes state.
    void replace(std::int32_t state) { m_entries[m_running].requested = state; }
    void reset(std::int32_t state) {
        m_depth = 0;
        m_running = 0;
        m_entries[0].current = -1;
        m_entries[0].requested = state;
    }

    std::int32_t getCurrent() const { return m_entries[m_depth].current; }
    std::int32_t getRequested() const { return m_entries[m_running].requested; }
    // The frames the entry being run has spent in its state.
    std::int32_t getFrames() const { return m_entries[m_running].frames; }
    bool isFirstFrame() const { return m_entries[m_running].frames == 0; }
    std::int32_t getDepth() const { return m_depth; }
    const Entry& getEntry(std::int32_t n) const { return m_entries[n >= 0 && n < kDepth ? n : 0]; }

private:
    Owner* m_owner;
    const Handler* m_handlers;
    std::int32_t m_handlerCount;
    Entry m_entries[kDepth];
    std::int32_t m_depth = 0;
    std::int32_t m_running = 0;
};

}  // namespace CharaViewer
