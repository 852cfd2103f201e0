// The viewer's state stack: pushes, pops, replacements and resets as the
// viewer and its widgets use them, run by a small owner that records which
// handler ran on which frame.
#include "game/title/viewer/viewer_state_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Owner;
using Stack = CharaViewer::ViewerStateStack<Owner>;

struct Owner {
    std::vector<std::string> log;
    Stack* stack = nullptr;
    std::int32_t pushFromA = -1;
    std::int32_t replaceFromB = -1;
    void note(char state) { log.push_back(std::string(1, state) + std::to_string(stack->getFrames())); }
    void a(float) {
        note('A');
        if (pushFromA >= 0) {
            stack->push(pushFromA);
            pushFromA = -1;
        }
    }
    void b(float) {
        note('B');
        if (replaceFromB >= 0) {
            stack->replace(replaceFromB);
            replaceFromB = -1;
        }
    }
    void c(float) { note('C'); }
};

const Stack::Handler kHandlers[] = {&Owner::a, &Owner::b, nullptr, &Owner::c};

struct StackTest : ::testing::Test {
    Owner owner;
    Stack stack{&owner, kHandlers, 4};
    void SetUp() override { owner.stack = &stack; }
    void run(std::int32_t frames) {
        for (std::int32_t n = 0; n < frames; ++n) {
            stack.run(1.0f / 60.0f);
        }
    }
};

TEST_F(StackTest, AHandlerEntersOnFrameZeroAndAPopResumesTheEntryBelow) {
    stack.reset(0);
    run(3);
    stack.push(1);
    run(2);
    stack.pop();
    run(1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"A0", "A1", "A2", "B0", "B1", "A3"}))
        << "the entry below keeps its frame count";
    EXPECT_EQ(stack.getCurrent(), 0);
    stack.pop();
    EXPECT_EQ(stack.getDepth(), 0) << "the bottom entry stays";
}

TEST_F(StackTest, TheLastPushRunsFirstAndAFullStackIgnoresMore) {
    stack.reset(0);
    stack.push(1);
    stack.push(3);
    stack.push(0);
    stack.push(1);  // a fifth entry: ignored
    EXPECT_EQ(stack.getDepth(), 3);
    run(1);
    stack.pop();
    run(1);
    stack.pop();
    run(1);
    stack.pop();
    run(1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"A0", "C0", "B0", "A0"}));
}

TEST_F(StackTest, ReplaceChangesTheEntryBeingRunAndResetStartsAgain) {
    // A push inside a handler leaves the running entry's count to that entry.
    stack.reset(0);
    owner.pushFromA = 1;
    run(1);
    owner.replaceFromB = 3;
    run(2);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"A0", "B0", "C0"}));
    EXPECT_EQ(stack.getEntry(0).frames, 1);
    // A state without a handler runs nothing but counts its frames.
    stack.replace(2);
    run(2);
    EXPECT_EQ(stack.getFrames(), 2);
    EXPECT_EQ(owner.log.size(), 3u);
    stack.reset(3);
    EXPECT_EQ(stack.getDepth(), 0);
    run(1);
    EXPECT_EQ(owner.log.back(), "C0");
    // -1 runs nothing and does not count.
    stack.reset(-1);
    const std::int32_t before = stack.getEntry(0).frames;
    run(2);
    EXPECT_EQ(stack.getEntry(0).frames, before);
    EXPECT_EQ(owner.log.size(), 4u);
}

TEST(ViewerStateStack, FrameCountsStopShortOfOverflowing) {
    EXPECT_EQ(Stack::nextFrameCount(0), 1);
    EXPECT_EQ(Stack::nextFrameCount(0x7FFFFFF7), 0x7FFFFFF8);
    EXPECT_EQ(Stack::nextFrameCount(0x7FFFFFF8), 0x7FFFFFF8);
}

}  // namespace
