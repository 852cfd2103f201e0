// The boat course's state runner driven by a recording owner: entry at
// frames 0, requests at the level's next step, pushes and pops, the depth
// limit, reset and restart, and the frame count's saturation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/boat/mg12_state_stack.h"

namespace Mg12 {

struct StateStackAccess {
    template <class Owner, int N>
    static void setFrames(StateStack<Owner, N>& stack, std::int32_t frames) {
        stack.m_levels[stack.m_depth].frames = frames;
    }
};

}  // namespace Mg12

namespace {

struct Owner;
using Stack = Mg12::StateStack<Owner, 6>;

// Each state records "state:frames"; what a state does next is set per test.
struct Owner {
    Stack states;
    std::vector<std::string> calls;
    // Per state, run once at its frames()-th call: -1 nothing.
    std::int32_t requestAt[6] = {-1, -1, -1, -1, -1, -1};
    std::int32_t requestState[6] = {};
    std::int32_t pushAt[6] = {-1, -1, -1, -1, -1, -1};
    std::int32_t pushState[6] = {};
    std::int32_t popAt[6] = {-1, -1, -1, -1, -1, -1};
    float lastDt = 0.0f;

    Owner() {
        states.setOwner(this);
        states.setState(0, &run<0>);
        states.setState(1, &run<1>);
        states.setState(2, &run<2>);
        states.setState(3, &run<3>);
        states.setState(4, &run<4>);
        states.setState(5, &run<5>);
        states.restart(0);
    }

    template <int S>
    static void run(Owner& o, float dt) {
        const std::int32_t f = o.states.frames();
        o.lastDt = dt;
        o.calls.push_back(std::to_string(S) + ":" + std::to_string(f));
        if (o.requestAt[S] == f) {
            o.states.request(o.requestState[S]);
        }
        if (o.pushAt[S] == f) {
            o.states.push(o.pushState[S]);
        }
        if (o.popAt[S] == f) {
            o.states.pop();
        }
    }

    std::string steps(int n) {
        calls.clear();
        for (int i = 0; i < n; ++i) {
            states.step(1.0f / 60.0f);
        }
        std::string all;
        for (const std::string& c : calls) {
            all += (all.empty() ? "" : " ") + c;
        }
        return all;
    }
};

TEST(Mg12StateStack, EntryRequestAndSameStateRequest) {
    Owner o;
    o.requestAt[0] = 2;
    o.requestState[0] = 1;
    o.requestAt[1] = 1;
    o.requestState[1] = 1;  // asking for the state already current
    EXPECT_EQ(o.steps(6), "0:0 0:1 0:2 1:0 1:1 1:2");
    EXPECT_FLOAT_EQ(o.lastDt, 1.0f / 60.0f);
    EXPECT_EQ(o.states.current(), 1);
}

// A request and a push in one call: the pushed state runs first, and the
// switch (with its entry) comes in the first step after the pop; the lower
// level's frames were not counted while it waited.
TEST(Mg12StateStack, RequestThenPushRunsThePushedStateFirst) {
    Owner o;
    o.requestAt[0] = 1;
    o.requestState[0] = 2;
    o.pushAt[0] = 1;
    o.pushState[0] = 3;
    o.popAt[3] = 2;
    EXPECT_EQ(o.steps(6), "0:0 0:1 3:0 3:1 3:2 2:0");
    EXPECT_EQ(o.states.depth(), 0);
}

TEST(Mg12StateStack, PopResumesTheLowerLevelsFrames) {
    Owner o;
    o.pushAt[0] = 1;
    o.pushState[0] = 4;
    o.popAt[4] = 0;
    EXPECT_EQ(o.steps(4), "0:0 0:1 4:0 0:2");
}

TEST(Mg12StateStack, DepthLimitAndPopAtTheBottom) {
    Owner o;
    // 0 pushes 1, 1 pushes 2, 2 pushes 3 (depth 3), 3 tries to push 4.
    for (int s = 0; s < 4; ++s) {
        o.pushAt[s] = 0;
        o.pushState[s] = s + 1;
    }
    EXPECT_EQ(o.steps(5), "0:0 1:0 2:0 3:0 3:1");
    EXPECT_EQ(o.states.depth(), 3);
    // Popping at depth 0 stays at 0.
    Owner bottom;
    bottom.popAt[0] = 0;
    EXPECT_EQ(bottom.steps(2), "0:0 0:1");
    EXPECT_EQ(bottom.states.depth(), 0);
}

TEST(Mg12StateStack, ResetRunsTheSecondStateBeforeTheFirst) {
    Owner o;
    o.steps(3);
    o.popAt[5] = 1;
    o.states.reset(2, 5);
    EXPECT_EQ(o.steps(4), "5:0 5:1 2:0 2:1");
}

TEST(Mg12StateStack, RestartDropsPushesAndRerunsEntry) {
    Owner o;
    o.pushAt[0] = 1;
    o.pushState[0] = 4;
    o.steps(3);
    ASSERT_EQ(o.states.depth(), 1);
    o.states.restart(0);
    EXPECT_EQ(o.states.depth(), 0);
    o.pushAt[0] = -1;
    EXPECT_EQ(o.steps(2), "0:0 0:1");
}

TEST(Mg12StateStack, NoStateRunsNothingAndFramesSaturate) {
    Owner o;
    o.states.restart(Stack::kNone);
    EXPECT_EQ(o.steps(3), "");
    EXPECT_EQ(o.states.frames(), 0);
    // The level starts a few frames short of the limit and runs past it.
    Mg12::StateStack<Owner, 2> quiet(&o, 1);
    const std::int64_t limit = Stack::kFrameLimit;
    EXPECT_EQ(limit, 2147483640);
    quiet.step(0.0f);
    Mg12::StateStackAccess::setFrames(quiet, Stack::kFrameLimit - 20);
    for (int i = 0; i < 19; ++i) {
        quiet.step(0.0f);
    }
    EXPECT_EQ(quiet.frames(), 2147483639);
    for (int i = 0; i < 40; ++i) {
        quiet.step(0.0f);
    }
    EXPECT_EQ(quiet.frames(), 2147483640);
}

}  // namespace
