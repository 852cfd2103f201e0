// The state record the communication event's four machines share: one
// handler per state, the current and the requested state and the frames
// spent in the current one. A request takes effect at the next step, where
// the handler sees a frame count of 0 (its enter).
#pragma once

#include <cstdint>

template <class Owner, std::int32_t StateCount>
class CommuStateRecord {
public:
    using Handler = void (Owner::*)(float dt);
    static constexpr std::int32_t kMaxFrames = 2147483640;

    explicit CommuStateRecord(const Handler (&handlers)[StateCount]) : m_handlers(&handlers[0]) {}

    // No state now, the first one next.
    void clear() {
        m_current = -1;
        m_requested = 0;
        m_frames = 0;
    }
    void request(std::int32_t state) { m_requested = state; }
    void step(Owner& owner, float dt) {
        if (m_requested != m_current) {
            m_frames = 0;
            m_current = m_requested;
        }
        if (m_current < 0 || m_current >= StateCount) {
            return;
        }
        (owner.*m_handlers[m_current])(dt);
        if (m_frames < kMaxFrames) {
            ++m_frames;
        }
    }
    bool entering() const { return m_frames == 0; }
    std::int32_t current() const { return m_current; }
    std::int32_t requested() const { return m_requested; }
    std::int32_t frames() const { return m_frames; }

private:
    const Handler* m_handlers;
    std::int32_t m_current = -1;
    std::int32_t m_requested = -1;
    std::int32_t m_frames = 0;
};
