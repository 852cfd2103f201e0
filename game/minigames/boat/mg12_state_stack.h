// The nested state runner every active object of the boat course embeds:
// plain state functions, up to four levels. A level above can be pushed
// (a fade, a window closing) while the one below waits; when it pops, the
// lower level goes on and switches to what it requested before the push.
#pragma once

#include <cstdint>

namespace Mg12 {

// Reaches a runner's frame counts (the tests of the frame limit start a
// level near it instead of stepping two billion frames).
struct StateStackAccess;

template <class Owner, int N>
class StateStack {
public:
    using StateFn = void (*)(Owner& owner, float dt);

    static constexpr std::int32_t kNone = -1;
    static constexpr std::int32_t kLevels = 4;
    static constexpr std::int32_t kFrameLimit = 0x7FFFFFF8;

    StateStack() = default;
    StateStack(Owner* owner, std::int32_t first) : m_owner(owner) { restart(first); }

    void setOwner(Owner* owner) { m_owner = owner; }
    // A state number outside the table runs nothing.
    void setState(std::int32_t state, StateFn fn) {
        if (state >= 0 && state < N) {
            m_states[state] = fn;
        }
    }

    // One frame of the top level; frames count in the level that ran, even
    // when its state pushed or popped meanwhile.
    void step(float dt) {
        m_active = m_depth;
        Level& level = m_levels[m_active];
        if (level.requested != level.current) {
            level.frames = 0;
            level.current = level.requested;
        }
        m_ran = level.current;
        if (level.current == kNone) {
            return;
        }
        if (level.current >= 0 && level.current < N && m_states[level.current] != nullptr) {
            m_states[level.current](*m_owner, dt);
        }
        if (level.frames < kFrameLimit) {
            ++level.frames;
        }
    }

    // The switch happens at the start of the active level's next step; the
    // state that is current already does not restart.
    void request(std::int32_t state) { m_levels[m_active].requested = state; }

    // Ignored at the top depth.
    void push(std::int32_t state) {
        if (m_depth + 1 >= kLevels) {
            return;
        }
        ++m_depth;
        m_levels[m_depth] = Level{kNone, state, 0};
    }

    void pop() {
        if (m_depth > 0) {
            --m_depth;
        }
    }

    // second runs first, behind it first waits until second pops.
    void reset(std::int32_t first, std::int32_t second) {
        m_depth = 1;
        m_active = 0;
        m_levels[0].current = kNone;
        m_levels[0].requested = first;
        m_levels[1] = Level{kNone, second, 0};
    }

    // Drops whatever was pushed; the state's entry runs at the next step
    // even when it was current.
    void restart(std::int32_t state) {
        m_depth = 0;
        m_active = 0;
        m_levels[0].current = kNone;
        m_levels[0].requested = state;
    }

    std::int32_t frames() const { return m_levels[m_active].frames; }
    std::int32_t current() const { return m_levels[m_active].current; }
    std::int32_t depth() const { return m_depth; }
    // The state the last step ran (a reset or restart in it leaves the
    // level without a current state until the next step).
    std::int32_t ran() const { return m_ran; }

private:
    friend struct StateStackAccess;

    struct Level {
        std::int32_t current = kNone;
        std::int32_t requested = kNone;
        std::int32_t frames = 0;
    };

    Owner* m_owner = nullptr;
    StateFn m_states[N] = {};
    Level m_levels[kLevels];
    std::int32_t m_depth = 0;
    std::int32_t m_ran = kNone;
    std::int32_t m_active = 0;
};

}  // namespace Mg12
