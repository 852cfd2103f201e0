/*
 * Exercises an application renderer at full size with a running render thread behind it. Commands
 * fill a window, a full window or an oversized payload forces a kick, and recording goes on in the
 * next window. Allocation counts gather in the renderer and reach the shared statistics with a
 * kick or foldStatistics, so the tests fold before they take a baseline.
 */
#include "engine/rendering/renderer/renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rendering/render_statistics.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using ZizuzTest::kCommandBytes;
using ZizuzTest::kDataBytes;

using RendererTest = ZizuzTest::RendererFixture;

// 8 MiB / 16 = 512 KiB of data per window, and 2 MiB / 16 = 128 KiB of commands, which is 1024
// slots of 128 bytes.
TEST_F(RendererTest, ATenMiBBlockGivesSixteenDataAndSixteenCommandWindows) {
    EXPECT_TRUE(m_renderer.isInitialized());
    EXPECT_EQ(m_renderer.m_dataStart, m_memory);
    EXPECT_EQ(m_renderer.m_dataEnd, m_memory + kDataBytes);
    EXPECT_EQ(m_renderer.m_commandStart, m_renderer.m_dataEnd) << "the command area follows the data area";
    EXPECT_EQ(m_renderer.m_commandEnd, m_memory + kDataBytes + kCommandBytes);
    EXPECT_EQ(m_renderer.m_dataWindowSize, 512u * 1024u);
    EXPECT_EQ(m_renderer.m_commandWindowSize / sizeof(PRenderCommand), 1024u);
    EXPECT_EQ(m_renderer.m_dataLimit, m_memory + 512 * 1024);
    EXPECT_EQ(m_renderer.m_viewport[2], 1280);
    EXPECT_EQ(m_renderer.m_viewport[3], 720) << "the back buffer's size";
    EXPECT_EQ(m_renderer.m_windowSemaphore, &m_renderer.m_windowSemaphoreStorage);
}

// Filling the window exactly does not kick; the command after it does.
TEST_F(RendererTest, AListEndingAtTheWindowLimitIsCompleteAndTheNextCommandKicksFirst) {
    PRenderStatistics& statistics = getRenderStatistics();
    m_renderer.foldStatistics();
    const std::uint32_t allocations = statistics.m_allocCount.current();
    const std::uint32_t bytes = statistics.m_allocSize.current();
    for (int command = 0; command < 1024; ++command) {
        ASSERT_EQ(m_renderer.setDepthWrite(true), ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(m_renderer.m_listEnd), m_renderer.m_commandLimit);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(m_renderer.m_listFirst), m_renderer.m_commandStart);
    const std::uint32_t kicks = statistics.m_kicks.current();
    // Saved beforehand, because the kick moves the limit on to the next window.
    std::uint8_t* const nextWindow = m_renderer.m_commandLimit;
    ASSERT_EQ(m_renderer.setCullMode(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(statistics.m_kicks.current(), kicks + 1);
    // 1024 and not 1025: the slot of the command that caused the kick belongs to the new list and
    // is still counted inside the renderer.
    EXPECT_EQ(statistics.m_allocCount.current() - allocations, 1024u) << "the kicked list's slots arrive with its kick";
    EXPECT_EQ(statistics.m_allocSize.current() - bytes, 1024u * 128u);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(m_renderer.m_listFirst), nextWindow);
    EXPECT_EQ(m_renderer.m_listFirst->m_opcode, static_cast<std::uint32_t>(kOpcodeSetCullMode));
}

// 600 KiB cannot fit a 512 KiB window, so the kick that tries to make room does not help and the
// call must fail without leaving a partial command.
TEST_F(RendererTest, APayloadLargerThanAWindowIsRefusedOnceLoggedAndRecordsNothing) {
    ZizuzTest::RecordingSink sink;
    const std::string huge(600 * 1024, 'x');
    // Gives the first refusal a list to kick; the second one starts with none.
    ASSERT_EQ(m_renderer.setDepthWrite(true), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.pushDebugMarker(huge.c_str()), ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(m_renderer.m_listFirst, nullptr) << "kicked, and nothing recorded after the kick";
    EXPECT_EQ(m_renderer.m_dataLimit - m_renderer.m_dataNext, m_renderer.m_dataWindowSize) << "no data taken in the new window";
    EXPECT_EQ(m_renderer.pushDebugMarker(huge.c_str()), ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(m_renderer.m_listFirst, nullptr);
    EXPECT_EQ(m_renderer.m_dataLimit - m_renderer.m_dataNext, m_renderer.m_dataWindowSize);
    EXPECT_EQ(sink.lines().size(), 1u) << "logged once";
    // A refusal leaves the renderer usable, and a payload that fits is recorded as usual.
    EXPECT_EQ(m_renderer.pushDebugMarker("fits"), ZE_RESULT_NO_ERROR);
    run();
}

// The fixture's TearDown calls terminate once more after this, so repeated calls must keep
// succeeding.
TEST_F(RendererTest, TerminateTwiceFindsNothingTheSecondTime) {
    EXPECT_EQ(m_renderer.terminate(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.m_windowSemaphore, nullptr);
    EXPECT_FALSE(m_renderer.isInitialized());
    EXPECT_EQ(m_renderer.terminate(), ZE_RESULT_NO_ERROR);
}

}  // namespace
