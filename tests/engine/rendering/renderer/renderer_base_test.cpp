/*
 * Records into renderers that sit on small arrays owned by the tests, then reads back their
 * pointers, command slots and counters. No render thread is started here, so a recorded command
 * stays in its array and m_listEnd[-1] reaches the last slot written. Operands are read with get
 * at byte offsets, which pins the layout of each command checked. Use counters raised while
 * recording are not lowered by a command either, so the tests that raise them set them back to
 * zero by hand.
 */
#include "engine/rendering/renderer/renderer_base.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/renderer.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// The alignment carries over to the vectors' storage, so an area built from chunks starts on a
// 16-byte boundary.
struct alignas(16) Chunk {
    std::uint8_t m_bytes[16];
};

// A renderer with small areas of its own and no window semaphore, so that
// nothing here needs the render thread.
class SmallRenderer : public ::testing::Test {
protected:
    // Sixteen windows over 1024 data and 4096 command bytes give 64 data bytes and 256 command
    // bytes each. A command slot takes 128 bytes, so one window holds just two commands.
    void SetUp() override { ASSERT_EQ(m_renderer.setBuffers(m_data.data(), m_commands.data(), 1024, 4096, 16), ZE_RESULT_NO_ERROR); }

    // Declared before the renderer, so both areas are destroyed after it.
    std::vector<Chunk> m_data = std::vector<Chunk>(64);
    // 264 x 16 = 4224 bytes, one slot more than the 4096 that SetUp hands over. The first test
    // uses that extra slot.
    std::vector<Chunk> m_commands = std::vector<Chunk>(264);
    PRendererBase m_renderer;
};

// A window size is the area divided by 16 and rounded down to whole units, and advancing past the
// last window returns to the start of both areas together.
TEST_F(SmallRenderer, WindowsAreWholeSlotsAndTheSeventeenthStartsOverAtTheAreaStart) {
    EXPECT_EQ(m_renderer.m_dataWindowSize, 64u);
    EXPECT_EQ(m_renderer.m_commandWindowSize, 256u);
    // 4224 command bytes hold 33 slots: the last one lies beyond the 16th window and is never used.
    ASSERT_EQ(m_renderer.setBuffers(m_data.data(), m_commands.data(), 1024, 4224 + 100, 16), ZE_RESULT_NO_ERROR);
    // 4324 bytes were offered, but only whole slots count: 33 x 128 = 4224, which is exactly where
    // m_commands ends.
    EXPECT_EQ(m_renderer.m_commandEnd - m_renderer.m_commandStart, 4224);
    // 4224 / 16 = 264 is not a multiple of 128, so the window is rounded down to 256.
    EXPECT_EQ(m_renderer.m_commandWindowSize, 256u);
    std::uint8_t* const dataStart = m_renderer.m_dataStart;
    std::uint8_t* const commandStart = m_renderer.m_commandStart;
    // Window 0 is current right after setBuffers, so fifteen advances reach the last window.
    for (int window = 1; window < 16; ++window) {
        m_renderer.advanceWindows();
        EXPECT_EQ(m_renderer.m_dataNext, dataStart + 64 * window);
        EXPECT_EQ(m_renderer.m_commandNext, commandStart + 256 * window);
    }
    // The sixteenth advance would put the command pointer at 4096. 128 bytes remain there, too few
    // for a window, so it has to wrap although the area has not ended.
    m_renderer.advanceWindows();
    EXPECT_EQ(m_renderer.m_dataNext, dataStart);
    EXPECT_EQ(m_renderer.m_dataLimit, dataStart + 64);
    EXPECT_EQ(m_renderer.m_commandNext, commandStart);
    EXPECT_EQ(m_renderer.m_commandLimit, commandStart + 256);
}

// Sets the pointers by hand to reach each placement case directly. A request fits when next +
// bytes does not pass the limit: 16 + 48 = 64 fits, 32 + 48 = 80 does not. Without a limit, or
// with next already beyond it, the answer is yes for a request the area can hold.
TEST_F(SmallRenderer, HasSpaceFollowsThePlacementRules) {
    struct Case {
        const char* m_name;
        std::uint32_t m_next;
        std::int32_t m_limit;  // -1: no window yet
        std::uint32_t m_bytes;
        bool m_fits;
    };
    // Offsets into the 1024-byte data area.
    const Case cases[] = {
        {"inside the window", 0, 64, 48, true},
        {"ending exactly at the window limit", 16, 64, 48, true},
        {"passing the window limit", 32, 64, 48, false},
        {"ending exactly at the area end", 960, 1024, 64, true},
        {"wrapping to the area start", 992, 1024, 64, false},
        {"larger than the whole area", 0, 64, 2048, false},
        {"before the first window", 0, -1, 48, true},
        {"next beyond the limit", 128, 64, 48, true},
    };
    // Only the data pointers change in this loop. The command side keeps room for the one slot
    // asked for, so the data side decides each result.
    for (const Case& c : cases) {
        m_renderer.m_dataNext = m_renderer.m_dataStart + c.m_next;
        // A null limit is how the renderer represents having no window yet.
        m_renderer.m_dataLimit = c.m_limit < 0 ? nullptr : m_renderer.m_dataStart + c.m_limit;
        EXPECT_EQ(m_renderer.hasSpace(c.m_bytes, 1), c.m_fits) << c.m_name;
    }
    // The command area follows the same rule, counted in slots.
    m_renderer.m_dataNext = m_renderer.m_dataStart;
    // Both areas are put back to a fresh first window, since the last case left the data pointers
    // past their limit.
    m_renderer.m_dataLimit = m_renderer.m_dataStart + 64;
    m_renderer.m_commandNext = m_renderer.m_commandStart;
    m_renderer.m_commandLimit = m_renderer.m_commandStart + 256;
    // Two slots take 256 bytes and end exactly at the limit; three would need 384. Zero data bytes
    // keep the data area out of the answer.
    EXPECT_TRUE(m_renderer.hasSpace(0, 2));
    EXPECT_FALSE(m_renderer.hasSpace(0, 3));
}

// Allocation goes straight to the slot and data functions here, without a recording call in
// between. Consecutive slots extend one list from m_listFirst to m_listEnd, which points one past
// the last slot.
TEST_F(SmallRenderer, SlotsTakenFillTheListAndCountTheAllocations) {
    PRenderStatistics& statistics = getRenderStatistics();
    // The statistics are shared by the whole process and may hold counts from earlier tests, so
    // only differences from these values are compared.
    const std::uint32_t count = statistics.m_allocCount.current();
    const std::uint32_t size = statistics.m_allocSize.current();
    PRenderCommand* first = m_renderer.allocateCommand();
    PRenderCommand* second = m_renderer.allocateCommand();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(m_renderer.m_listFirst, first);
    EXPECT_EQ(m_renderer.m_listEnd, second + 1);
    // 20 bytes are rounded up to 32, which keeps the next block aligned to 16.
    EXPECT_NE(m_renderer.allocateData(20), nullptr);
    EXPECT_EQ(m_renderer.m_dataNext, m_renderer.m_dataStart + 32) << "data blocks are whole multiples of 16";
    // The renderer counts on its own and hands its counts over when it kicks.
    m_renderer.foldStatistics();
    // Two command slots and one data block. The size below counts the rounded 32 bytes, not the 20
    // requested.
    EXPECT_EQ(statistics.m_allocCount.current() - count, 3u);
    EXPECT_EQ(statistics.m_allocSize.current() - size, 128u + 128u + 32u);
    // 2048 bytes exceed the whole 1024-byte area, so no change of window could help and the result
    // is null.
    EXPECT_EQ(m_renderer.allocateData(2048), nullptr) << "larger than the area";
}

// beginScene and endScene must alternate, and clear is accepted only between them. A refused call
// must leave m_listEnd where it was.
TEST_F(SmallRenderer, FrameBracketAndArgumentChecksRefuseWithoutRecording) {
    ASSERT_EQ(m_renderer.beginScene(1), ZE_RESULT_NO_ERROR);
    // Kept as the reference point: the slot before it holds the begin command, and later commands
    // are counted from here.
    PRenderCommand* const end = m_renderer.m_listEnd;
    EXPECT_EQ(end[-1].m_opcode, static_cast<std::uint32_t>(kOpcodeBeginScene));
    EXPECT_EQ(end[-1].get<std::uint32_t>(8), 1u);
    EXPECT_EQ(m_renderer.beginScene(1), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_renderer.clear(3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.endScene(), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_renderer.clear(1), ZE_RESULT_ALREADY_SET);
    // Target indices end at 7, which is accepted below; 8 is the first one refused.
    EXPECT_EQ(m_renderer.setClearColourForTarget(1.0f, 0.0f, 0.0f, 1.0f, 8), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(m_renderer.recordCallback(nullptr, nullptr), ZE_RESULT_NULL_POINTER_ARGUMENT);
    // Default-constructed and never created; both calls below must refuse it before taking a slot.
    PStructuredBuffer plain;
    EXPECT_EQ(m_renderer.setStructuredBufferCounter(&plain, 5), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_renderer.clearUnorderedAccess(&plain, 5), ZE_RESULT_ALREADY_SET);
    // Begin, clear and end need three slots while a window holds two. Windows adjoin in the area,
    // so the distance still comes out as two slots from the begin command.
    EXPECT_EQ(m_renderer.m_listEnd, end + 2) << "only the clear and the end were recorded";

    ASSERT_EQ(m_renderer.setClearColourForTarget(0.25f, 0.5f, 0.75f, 1.0f, 7), ZE_RESULT_NO_ERROR);
    const PRenderCommand& slot7 = m_renderer.m_listEnd[-1];
    // The third colour component, at byte 16. The target index follows at byte 40.
    EXPECT_EQ(slot7.get<float>(16), 0.75f);
    EXPECT_EQ(slot7.get<std::uint32_t>(40), 7u);
}

// Held draws record a marker, noting whether the scene was still open.
struct HeldDraws {
    // Counts across all deferrals that use this object, so the test expects 1, 2 and 3 in turn.
    std::uint32_t runs = 0;
    bool insideScene = false;
    // The marker pushed here is itself a command. The deferral must already be cleared when this
    // runs, or recording the marker would start it again; a count of exactly one per deferral
    // shows that.
    static void record(void* user, PRendererBase& renderer) {
        auto* held = static_cast<HeldDraws*>(user);
        held->runs += 1;
        // Read during the call, because the scene is closed by the time endScene returns.
        held->insideScene = renderer.isInsideScene();
        (void)renderer.pushDebugMarker("held");
    }
};

// Held draws must land in the list ahead of whatever command forces them out, so each check looks
// at the last two slots: the marker at -2 and the triggering command at -1.
TEST_F(SmallRenderer, HeldDrawsRecordOnceBeforeTheNextCommandAndInsideTheirScene) {
    HeldDraws held;
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    m_renderer.deferDraws(&HeldDraws::record, &held);
    EXPECT_EQ(held.runs, 0u) << "held until a command comes";
    ASSERT_EQ(m_renderer.setViewport(0, 0, 8, 8), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(held.runs, 1u);
    EXPECT_FALSE(m_renderer.hasDeferredDraws());
    EXPECT_EQ(m_renderer.m_listEnd[-2].m_opcode, static_cast<std::uint32_t>(kOpcodePushDebugMarker));
    EXPECT_EQ(m_renderer.m_listEnd[-1].m_opcode, static_cast<std::uint32_t>(kOpcodeSetViewport));
    ASSERT_EQ(m_renderer.setViewport(0, 0, 4, 4), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(held.runs, 1u) << "once";

    // The end of the scene takes them while the scene is open; a camera
    // change takes them too.
    m_renderer.deferDraws(&HeldDraws::record, &held);
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(held.runs, 2u);
    EXPECT_TRUE(held.insideScene);
    EXPECT_EQ(m_renderer.m_listEnd[-2].m_opcode, static_cast<std::uint32_t>(kOpcodePushDebugMarker));
    EXPECT_EQ(m_renderer.m_listEnd[-1].m_opcode, static_cast<std::uint32_t>(kOpcodeEndScene));
    m_renderer.deferDraws(&HeldDraws::record, &held);
    // A camera change records the held draws even when the new camera is null.
    m_renderer.setCamera(nullptr, 1);
    EXPECT_EQ(held.runs, 3u);
    m_renderer.deferDraws(&HeldDraws::record, &held);
    // Passing a null function withdraws the pending deferral, so the count stays at 3 after the
    // next command.
    m_renderer.deferDraws(nullptr, nullptr);
    ASSERT_EQ(m_renderer.setViewport(0, 0, 8, 8), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(held.runs, 3u) << "a deferral taken back runs nothing";
}

// The viewport goes to two places: m_viewport keeps it on the recording side, and the command
// carries it as four signed 32-bit values from byte 8 on.
TEST_F(SmallRenderer, ViewportsAreKeptAndRecordedWithTheirOperands) {
    ASSERT_EQ(m_renderer.setViewport(10, 20, 100, 50), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.m_viewport[1], 20);
    EXPECT_EQ(m_renderer.m_viewport[3], 50);
    const PRenderCommand& command = m_renderer.m_listEnd[-1];
    EXPECT_EQ(command.m_opcode, static_cast<std::uint32_t>(kOpcodeSetViewport));
    EXPECT_EQ(command.get<std::int32_t>(8), 10);
    EXPECT_EQ(command.get<std::int32_t>(12), 20);
    EXPECT_EQ(command.get<std::int32_t>(16), 100);
    EXPECT_EQ(command.get<std::int32_t>(20), 50);
}

// The inline text starts at byte 16 of a 128-byte slot, leaving 112 bytes. 111 characters and the
// terminator fill them exactly; 112 characters need 113 bytes and move to the data area.
TEST_F(SmallRenderer, MarkersUpTo111CharactersLieInlineLongerOnesInTheDataArea) {
    const std::string short_(111, 'a');
    const std::string long_(112, 'b');
    std::uint8_t* const data = m_renderer.m_dataNext;
    ASSERT_EQ(m_renderer.pushDebugMarker(short_.c_str()), ZE_RESULT_NO_ERROR);
    PRenderCommand& inlineCommand = m_renderer.m_listEnd[-1];
    // The operand points into the command's own slot, so a copy of the command would still refer
    // to the text in the original.
    EXPECT_EQ(inlineCommand.get<const char*>(8), reinterpret_cast<const char*>(inlineCommand.at(16)));
    EXPECT_EQ(std::string(inlineCommand.get<const char*>(8)), short_);
    EXPECT_EQ(m_renderer.m_dataNext, data);

    // The data area's window is only 64 bytes here: a 128-byte marker needs a larger one.
    std::vector<Chunk> data2(1024);
    std::vector<Chunk> commands2(1024);
    // Sixteen windows over 16384 bytes give 1024 bytes each, enough for the 128-byte block.
    PRendererBase large;
    ASSERT_EQ(large.setBuffers(data2.data(), commands2.data(), 16384, 16384, 16), ZE_RESULT_NO_ERROR);
    std::uint8_t* const before = large.m_dataNext;
    ASSERT_EQ(large.pushDebugMarker(long_.c_str()), ZE_RESULT_NO_ERROR);
    const PRenderCommand& dataCommand = large.m_listEnd[-1];
    EXPECT_EQ(dataCommand.get<const char*>(8), reinterpret_cast<const char*>(before));
    EXPECT_EQ(std::string(dataCommand.get<const char*>(8)), long_);
    // 113 bytes with the terminator, rounded up to the next multiple of 16.
    EXPECT_EQ(large.m_dataNext, before + 128);
    // A null marker is not refused: it records a command whose text pointer can still be read.
    ASSERT_EQ(large.pushDebugMarker(nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(std::string(large.m_listEnd[-1].get<const char*>(8)), "");
}

// The list is an 8-byte head followed by one 8-byte pointer per counter. Thirteen take 8 + 104 =
// 112 bytes, just what a slot has left after byte 16; fourteen take 120 and go to the data area.
TEST_F(SmallRenderer, FifoReferencesOfThirteenLieInlineFourteenInTheDataArea) {
    std::vector<Chunk> data(1024);
    std::vector<Chunk> commands(1024);
    PRendererBase renderer;
    ASSERT_EQ(renderer.setBuffers(data.data(), commands.data(), 16384, 16384, 16), ZE_RESULT_NO_ERROR);
    std::vector<PTexture2D> textures(14);
    std::vector<PFifoReference> references;
    for (PTexture2D& texture : textures) {
        references.push_back({&texture, PTexture2D::getStaticClassDescriptor()});
    }
    std::uint8_t* const before = renderer.m_dataNext;
    ASSERT_EQ(renderer.addFifoReferences(references.data(), 13), ZE_RESULT_NO_ERROR);
    PRenderCommand& inlineCommand = renderer.m_listEnd[-1];
    PPendingUseList* list = inlineCommand.get<PPendingUseList*>(8);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(list), inlineCommand.at(16));
    EXPECT_EQ(list->m_count, 13u);
    // For a texture the list holds the address of the use count in its buffer 0, not of the
    // texture itself.
    EXPECT_EQ(list->counters()[12], &textures[12].getBuffer(0)->m_useCount);
    EXPECT_EQ(renderer.m_dataNext, before);

    ASSERT_EQ(renderer.addFifoReferences(references.data(), 14), ZE_RESULT_NO_ERROR);
    list = renderer.m_listEnd[-1].get<PPendingUseList*>(8);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(list), before);
    EXPECT_EQ(list->m_count, 14u);
    EXPECT_EQ(renderer.m_dataNext, before + 128) << "8 + 8 x 14 bytes, rounded up to 16";
    // Counters rise when the list is recorded, not when it runs. Texture 0 is in both lists,
    // texture 13 only in the second.
    EXPECT_EQ(textures[0].getBuffer(0)->m_useCount, 2);
    EXPECT_EQ(textures[13].getBuffer(0)->m_useCount, 1);

    std::uint8_t* const end = reinterpret_cast<std::uint8_t*>(renderer.m_listEnd);
    EXPECT_EQ(renderer.addFifoReferences(references.data(), 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(renderer.m_listEnd), end) << "an empty array records nothing";
    // Nothing runs here to lower the counters; a texture's release waits for them.
    for (PTexture2D& texture : textures) {
        texture.getBuffer(0)->m_useCount = 0;
    }
}

// Four references yield two counters: the null entry is passed over silently and the sampler is
// logged and left out.
TEST_F(SmallRenderer, FifoReferencesSkipNullsAndLogObjectsWithoutACounter) {
    ZizuzTest::RecordingSink sink;
    PTexture3D volume;
    PSamplerState sampler;
    PIndirectArgsBuffer arguments;
    const PFifoReference references[] = {
        {nullptr, PTexture2D::getStaticClassDescriptor()},
        {&sampler, PSamplerState::getStaticClassDescriptor()},
        {&volume, PTexture3D::getStaticClassDescriptor()},
        {&arguments, PIndirectArgsBuffer::getStaticClassDescriptor()},
    };
    ASSERT_EQ(m_renderer.addFifoReferences(references, 4), ZE_RESULT_NO_ERROR);
    PPendingUseList* list = m_renderer.m_listEnd[-1].get<PPendingUseList*>(8);
    ASSERT_EQ(list->m_count, 2u);
    // The list is packed without gaps, so the third reference lands at index 0 and the fourth at
    // index 1.
    EXPECT_EQ(list->counters()[0], &volume.getBuffer(0)->m_useCount);
    EXPECT_EQ(list->counters()[1], &arguments.m_useCount);
    char expected[128];
    // The sampler's address is formatted at run time because it differs between runs.
    std::snprintf(expected, sizeof expected, "Unable to get Fifo Ref Count for object PSamplerState at %p\n", static_cast<void*>(&sampler));
    EXPECT_EQ(sink.lines(), std::vector<std::string>{expected});
    // The counters are raised once; nothing runs here to lower them.
    EXPECT_EQ(arguments.m_useCount, 1);
    arguments.m_useCount = 0;
    volume.getBuffer(0)->m_useCount = 0;
}

// m_jobSlot points to the variable that names the slot to deliver into. Null there means no job; a
// variable that itself holds null is a job with nowhere to deliver, which is an error.
TEST(RendererForJobs, KicksOnlyIntoADeliverableSlot) {
    PRendererForJobs renderer;
    EXPECT_EQ(renderer.kick(), ZE_RESULT_NO_ERROR) << "outside a job nothing happens";
    PRenderThreadSlot* delivered = nullptr;
    renderer.m_jobSlot = &delivered;
    EXPECT_EQ(renderer.kick(), ZE_RESULT_INVALID_ARGUMENT);
}

// The scene check has to come first in flip, since no render thread was started here that could
// answer a wait.
TEST(Renderer, FlipInsideASceneRefusesWithoutWaiting) {
    std::vector<Chunk> memory(1024);
    PRenderer renderer;
    // 512 chunks are 8192 bytes, so the two areas split the memory into equal halves.
    ASSERT_EQ(renderer.setBuffers(memory.data(), memory.data() + 512, 8192, 8192, 16), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(renderer.flip(), ZE_RESULT_ALREADY_SET);
    // A refused flip must not count as a frame.
    EXPECT_EQ(renderer.m_frameCounter, 0u);
}

}  // namespace
