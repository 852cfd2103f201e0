// Mini-game 13's state machines: a table of state functions run on one of
// four levels. Each level keeps the requested state, the state that ran
// last and how many frames it has run (0 on its first); a state changes
// state by writing its level's request, pushes a state above itself and
// pops back down.
#pragma once

#include <cstdint>

namespace Mg13 {

template <class Owner>
class StateStack {
public:
    using StateFunction = void (*)(Owner& owner, StateStack& stack, float dt);
    static constexpr std::int32_t kLevels = 4;
    static constexpr std::int32_t kNone = -1;
    static constexpr std::int32_t kFrameLimit = 0x7FFFFFF8;

    struct Level {
        std::int32_t previous = 0;
        std::int32_t state = 0;
        std::int32_t frames = 0;
    };

    StateStack(Owner* owningObject, const StateFunction* table, std::int32_t count)
        : owner(owningObject), states(table), stateCount(count) {}

    // Once a frame: the request of the top level runs.
    void run(float dt) {
        current = top;
        Level& level = levels[current];
        if (level.state != level.previous) {
            level.frames = 0;
            level.previous = level.state;
        }
        if (level.state == kNone) {
            return;
        }
        if (level.state >= 0 && level.state < stateCount && states[level.state] != nullptr) {
            states[level.state](*owner, *this, dt);
        }
        if (level.frames < kFrameLimit) {
            ++level.frames;
        }
    }

    // The running level's request.
    void go(std::int32_t state) { levels[current].state = state; }
    // A state above the running level; a push past the top level is dropped.
    void push(std::int32_t state) {
        if (top >= kLevels - 1) {
            return;
        }
        ++top;
        levels[top] = Level{kNone, state, 0};
    }
    void pop() {
        if (top > 0) {
            --top;
        }
    }
    // Level 0 requests the state afresh, the only level left.
    void restart(std::int32_t state) {
        top = current = 0;
        levels[0].previous = kNone;
        levels[0].state = state;
    }
    // The state that ran on the running level (this frame, after run).
    std::int32_t ran() const { return levels[current].previous; }
    std::int32_t frames() const { return levels[current].frames; }
    bool firstFrame() const { return levels[current].frames == 0; }

    Owner* owner;
    const StateFunction* states;
    std::int32_t stateCount;
    Level levels[kLevels];
    std::int32_t top = 0;
    std::int32_t current = 0;
};

}  // namespace Mg13
