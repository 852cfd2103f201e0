// Passes laid out for 16:9 push a viewport kind on a wider screen and pop it
// again; the renderer's recorded viewports show what each pass drew in.
#include "framework/app/screen_viewport_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/rendering/renderer/renderer_base.h"

namespace {

using Zizuz::PRendering::PRendererBase;
using Zizuz::PRendering::PRenderCommand;
using Viewport = std::array<std::int32_t, 4>;

// Sixteen bytes aligned to 16, so a vector of these yields a raw buffer with that alignment, which
// a vector of plain bytes would not promise.
struct alignas(16) StackChunk {
    std::uint8_t m_bytes[16];
};

// Each test gets its own renderer, recording into buffers the fixture owns, and reads the recorded
// commands back directly. Nothing is drawn.
class ScreenViewports : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes are in bytes: 1024 is the 64 chunks of m_data, and 64 * 1024 is 4 * 1024
        // chunks of m_commands. The other 16 chunks allocated there lie beyond the size the
        // renderer is told.
        ASSERT_EQ(m_renderer.setBuffers(m_data.data(), m_commands.data(), 1024, 64 * 1024, 1), Zizuz::ZE_RESULT_NO_ERROR);
    }

    void setScreen(std::int32_t width, std::int32_t height) {
        ASSERT_EQ(m_renderer.setViewport(0, 0, width, height), Zizuz::ZE_RESULT_NO_ERROR);
    }
    Viewport lastRecorded() const {
        // m_listEnd is one past the newest command, so index -1 needs at least one recorded
        // command. Tests call setScreen or push first.
        const PRenderCommand& command = m_renderer.m_listEnd[-1];
        EXPECT_EQ(command.m_opcode, static_cast<std::uint32_t>(Zizuz::PRendering::kOpcodeSetViewport));
        // The operands are x, y, width and height, read at byte offsets 8, 12, 16 and 20.
        return {command.get<std::int32_t>(8), command.get<std::int32_t>(12), command.get<std::int32_t>(16),
                command.get<std::int32_t>(20)};
    }
    // The viewport the renderer holds as its current state, which can differ from the last one
    // recorded while a push is in force.
    Viewport remembered() const {
        return {m_renderer.m_viewport[0], m_renderer.m_viewport[1], m_renderer.m_viewport[2], m_renderer.m_viewport[3]};
    }

    std::vector<StackChunk> m_data = std::vector<StackChunk>(64);
    std::vector<StackChunk> m_commands = std::vector<StackChunk>(4 * 1024 + 16);
    PRendererBase m_renderer;
};

TEST_F(ScreenViewports, ASixteenByNineScreenKeepsEveryKindsViewport) {
    ScreenViewportStack stack(1920, 1080);
    EXPECT_DOUBLE_EQ(stack.getRatio(), 1.0);
    setScreen(1920, 1080);
    for (std::int32_t kind = 0; kind <= 5; ++kind) {
        const ScreenViewportStack::Record record = stack.push(kind, &m_renderer);
        EXPECT_EQ(lastRecorded(), (Viewport{0, 0, 1920, 1080})) << "kind " << kind;
        EXPECT_EQ(record.applied.width, 1920);
    }
    for (int i = 0; i < 6; ++i) {
        stack.pop(&m_renderer);
        EXPECT_EQ(lastRecorded(), (Viewport{0, 0, 1920, 1080}));
    }
    EXPECT_EQ(stack.getDepth(), 0u);
}

TEST_F(ScreenViewports, AWiderScreenPlacesTheSixteenByNineAreaByKind) {
    // Kinds 0, 1 and 2 keep the 1920 width and differ in x: the full spare 640, 0, or half of it,
    // 320. Kind 3 widens by the ratio, 2560 * 4/3 = 3413.3, expected as 3414, and x is -(3414 -
    // 2560) / 2 = -427. Kind 9 expects the same full screen as kind 4.
    struct Case {
        std::int32_t kind;
        Viewport applied;
    };
    // 2560 x 1080: 640 pixels beyond 16:9, a 16:9 width of 1920, ratio 4/3.
    const Case cases[] = {
        {0, {640, 0, 1920, 1080}},  {1, {0, 0, 1920, 1080}},    {2, {320, 0, 1920, 1080}},
        {3, {-427, 0, 3414, 1080}}, {4, {0, 0, 2560, 1080}},    {5, {322, 0, 2560, 1080}},
        {9, {0, 0, 2560, 1080}},
    };
    ScreenViewportStack stack(2560, 1080);
    EXPECT_NEAR(stack.getRatio(), 4.0 / 3.0, 1e-12);
    for (const Case& c : cases) {
        setScreen(2560, 1080);
        const ScreenViewportStack::Record record = stack.push(c.kind, &m_renderer);
        EXPECT_EQ(lastRecorded(), c.applied) << "kind " << c.kind;
        // A push records the new viewport without changing the renderer's remembered one.
        EXPECT_EQ(remembered(), (Viewport{0, 0, 2560, 1080})) << "later layout reads the saved viewport";
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.saved.width, 2560);
        stack.pop(&m_renderer);
        EXPECT_EQ(lastRecorded(), (Viewport{0, 0, 2560, 1080})) << "the last pop restores the saved viewport";
    }
}

TEST_F(ScreenViewports, APopUnderAnotherPushPutsTheOuterPassBack) {
    ScreenViewportStack stack(2560, 1080);
    setScreen(2560, 1080);
    stack.pushCentred(&m_renderer);
    stack.pushWidened(&m_renderer);
    EXPECT_EQ(stack.getDepth(), 2u);
    stack.pop(&m_renderer);
    EXPECT_EQ(lastRecorded(), (Viewport{320, 0, 1920, 1080})) << "the first push's viewport is in force again";
    EXPECT_EQ(remembered(), (Viewport{0, 0, 2560, 1080}));
    stack.pop(&m_renderer);
    EXPECT_EQ(lastRecorded(), (Viewport{0, 0, 2560, 1080}));
    // The length of the command list before the extra pop. Comparing only the last viewport would
    // miss a repeated, identical command.
    const std::uint32_t recorded = static_cast<std::uint32_t>(m_renderer.m_listEnd - m_renderer.m_listFirst);
    stack.pop(&m_renderer);
    EXPECT_EQ(static_cast<std::uint32_t>(m_renderer.m_listEnd - m_renderer.m_listFirst), recorded)
        << "a pop on an empty stack records nothing";
}

TEST_F(ScreenViewports, AFullStackRefusesFurtherPushes) {
    ScreenViewportStack stack(2560, 1080);
    setScreen(2560, 1080);
    for (std::uint32_t i = 0; i < ScreenViewportStack::kCapacity; ++i) {
        stack.pushCentred(&m_renderer);
    }
    // One push beyond capacity leaves the depth alone and returns a record whose applied viewport
    // equals the saved one. An accepted centred push would give x 320 and width 1920 here.
    const ScreenViewportStack::Record refused = stack.pushCentred(&m_renderer);
    EXPECT_EQ(stack.getDepth(), ScreenViewportStack::kCapacity);
    EXPECT_EQ(refused.applied.x, refused.saved.x);
    EXPECT_EQ(refused.applied.width, refused.saved.width);
}

// Two calls to get must yield the same object. The release at the end keeps this shared instance
// from reaching later tests.
TEST(ScreenViewportStackObject, IsMadeOnFirstUseAndReleasedAgain) {
    ScreenViewportStack& first = ScreenViewportStack::get();
    EXPECT_EQ(&ScreenViewportStack::get(), &first);
    EXPECT_DOUBLE_EQ(first.getRatio(), 1.0) << "no game application: the 1920 x 1080 default";
    ScreenViewportStack::release();
}

}  // namespace
