/*
 * Records buffer commands through the fixture's renderer, runs them on the render thread and
 * checks the null device's command log, its pipeline state and the buffers' contents. The usual
 * order is to create buffers under the context lock, clear the log, record, call run() and then
 * look. The tests cover clears, counter starts and copies, indirect arguments written by a compute
 * kernel, and the use counter that keeps a buffer alive while recorded commands refer to it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/d3d11/structured_buffer_d3d11.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using namespace std::chrono_literals;
using Platform::D3D11::NullCommandKind;

using BufferCommandsTest = ZizuzTest::RendererFixture;

// The first bytes of a buffer, read back through a staging copy.
void readBack(ID3D11Buffer* buffer, void* out, std::uint32_t bytes) {
    // The lock is held for the whole read because the render thread uses the same immediate
    // context. A failed ASSERT leaves only this helper, so the caller then compares the zeros it
    // started with.
    PDeviceContextLockGuard lock;
    PRenderInterface& ri = getRenderInterfaceLocked();
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    D3D11_BUFFER_DESC stagingDesc{};
    // CopyResource needs both buffers to be the same size, so the staging buffer covers the whole
    // source even when fewer bytes are wanted.
    stagingDesc.ByteWidth = desc.ByteWidth;
    stagingDesc.Usage = D3D11_USAGE_STAGING;
    stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Buffer* staging = nullptr;
    ASSERT_EQ(ri.m_device->CreateBuffer(&stagingDesc, nullptr, &staging), S_OK);
    ri.m_context->CopyResource(staging, buffer);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Mapping a staging buffer for reading waits for the copy before it, so no separate flush or
    // query is needed.
    ASSERT_EQ(ri.m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    std::memcpy(out, mapped.pData, bytes);
    ri.m_context->Unmap(staging, 0);
    staging->Release();
}

TEST_F(BufferCommandsTest, ClearingAnArgumentBufferAndSettingACounterStart) {
    PStructuredBuffer arguments;
    PStructuredBuffer appended;
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(arguments.create(4, 4, PStructuredBufferBase::kFlagArgumentBuffer, nullptr), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(appended.create(64, 16, PStructuredBufferBase::kFlagAppend, nullptr), ZE_RESULT_NO_ERROR);
    }
    commandLog().clear();
    ASSERT_EQ(m_renderer.clearUnorderedAccess(&arguments, 0x55), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.setStructuredBufferCounter(&appended, 12), ZE_RESULT_NO_ERROR);
    run();
    const Platform::D3D11::NullCommand* clear = commandLog().last(NullCommandKind::ClearUnorderedAccessViewUint);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->objects[0], arguments.getBuffer(0)->m_unorderedAccessView);
    // A uint clear takes four values. The first and last are checked to show that the one given
    // value was spread over them.
    EXPECT_EQ(clear->args[0], 0x55u);
    EXPECT_EQ(clear->args[3], 0x55u);
    EXPECT_EQ(appended.getBuffer(0)->m_uavInitialCount, 12);

    // A counter start set on the source is what the counter copy writes.
    commandLog().clear();
    // The start of 12 is already known on the CPU, so the copy becomes a clear of the argument
    // buffer with 12 and no hidden counter is read.
    ASSERT_EQ(m_renderer.copyStructureCount(&arguments, &appended), ZE_RESULT_NO_ERROR);
    run();
    clear = commandLog().last(NullCommandKind::ClearUnorderedAccessViewUint);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->args[0], 12u);
}

TEST_F(BufferCommandsTest, ACounterCopyWithoutAStartCopiesTheHiddenCounterThroughTheScratchBuffer) {
    PStructuredBuffer arguments;
    PStructuredBuffer counted;
    PStructuredBuffer tooSmall;
    {
        PDeviceContextLockGuard lock;
        // Eight different words, so the end of the test can tell which of them the copy overwrote.
        const std::uint32_t before[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_EQ(arguments.create(8, 4, PStructuredBufferBase::kFlagArgumentBuffer, before), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(counted.create(64, 16, PStructuredBufferBase::kFlagCounter, nullptr), ZE_RESULT_NO_ERROR);
        // Three elements of 4 bytes make 3 words, one short of the 4 that a counter copy writes.
        ASSERT_EQ(tooSmall.create(3, 4, PStructuredBufferBase::kFlagArgumentBuffer, nullptr), ZE_RESULT_NO_ERROR);
    }
    commandLog().clear();
    // The short target is no error for the caller. Only the log shows that nothing was copied.
    ASSERT_EQ(m_renderer.copyStructureCount(&tooSmall, &counted), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(commandLog().count(NullCommandKind::CopyStructureCount), 0u) << "fewer than 4 words does nothing";
    ASSERT_EQ(m_renderer.copyStructureCount(&arguments, &counted), ZE_RESULT_NO_ERROR);
    run();
    // The log was not cleared since the refused copy, so this 1 counts both attempts.
    EXPECT_EQ(commandLog().count(NullCommandKind::CopyStructureCount), 1u);
    const Platform::D3D11::NullCommand* copy = commandLog().last(NullCommandKind::CopySubresourceRegion);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->objects[0], arguments.getBuffer(0)->m_buffer);
    EXPECT_EQ(copy->objects[1], renderInterface().m_drawArgsBuffer);
    std::uint32_t words[8] = {};
    readBack(arguments.getBuffer(0)->m_buffer, words, sizeof words);
    // Words 0 to 3 now come from the scratch buffer. Words 4 to 7 keep 5, 6, 7 and 8, which a copy
    // longer than 16 bytes would have changed.
    EXPECT_EQ((std::vector<std::uint32_t>(words + 4, words + 8)), (std::vector<std::uint32_t>{5, 6, 7, 8}))
        << "only the scratch buffer's 16 bytes are copied";
}

// The four words of the argument kernel's constants, as the last list left them.
std::vector<std::uint32_t> kernelConstants() {
    std::vector<std::uint32_t> words(4);
    readBack(getRenderInterface().m_drawArgsConstants, words.data(), 16);
    return words;
}

// Follows one argument write through its three stages: the recorded command, the kernel's
// constants and dispatch, and the later copy into the buffer that indirect calls read.
TEST_F(BufferCommandsTest, DispatchArgumentsFromPackedCountsRunTheKernelOnceAndUnbindIt) {
    PIndirectArgsBuffer arguments;
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(arguments.create(5, nullptr), ZE_RESULT_NO_ERROR);
    }
    // Counts (100, 1, 1), exponents (6, 0, 0), multipliers (1, 1, 1).
    const std::uint32_t counts = 100 | (1 << 10) | (1 << 20);
    // Each packed value gives its three fields 10 bits: 100 | 1 << 10 | 1 << 20 is 1049700.
    ASSERT_EQ(m_renderer.writeIndirectArgumentsFromValue(&arguments, counts, 6, 0, 0, 1, 1, 1), ZE_RESULT_NO_ERROR);
    // m_listEnd points behind the last command, so index -1 is the one just recorded. It is looked
    // at before run() hands the list over.
    const PRenderCommand& command = m_renderer.m_listEnd[-1];
    EXPECT_EQ(command.get<std::uint32_t>(8), 5u);
    EXPECT_EQ(command.get<std::uint32_t>(12), 1u) << "no count source";
    EXPECT_EQ(command.get<std::uint32_t>(36), 6u);
    EXPECT_EQ(command.get<std::uint32_t>(40), 1u | (1u << 10) | (1u << 20));
    commandLog().clear();
    run();
    // The flag at byte 12 of the command moves into bit 16 of the first constant, beside the kind:
    // 5 | 65536 is 65541.
    EXPECT_EQ(kernelConstants(), (std::vector<std::uint32_t>{5u | (1u << 16), counts, 6u, 1u | (1u << 10) | (1u << 20)}))
        << "kind 5 with the flag of a missing source, then the counts, exponents and multipliers";
    const Platform::D3D11::NullCommand* dispatch = commandLog().last(NullCommandKind::Dispatch);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ((std::vector<std::uint32_t>{dispatch->args[0], dispatch->args[1], dispatch->args[2]}), (std::vector<std::uint32_t>{1, 1, 1}));
    EXPECT_EQ(pipeline().stages[static_cast<int>(Platform::D3D11::NullStage::Compute)].shader,
              static_cast<IUnknown*>(renderInterface().m_drawArgsShader));
    EXPECT_EQ(pipeline().stages[static_cast<int>(Platform::D3D11::NullStage::Compute)].constantBuffers[0],
              renderInterface().m_drawArgsConstants);
    EXPECT_EQ(pipeline().computeUnorderedAccessViews[0], nullptr) << "the written view is unbound after the dispatch";
    // The pipeline state shows only how the list ended, with the view unbound. That it was bound
    // at all has to be found in the log.
    bool boundForTheDispatch = false;
    for (std::size_t index = 0; index < commandLog().size(); ++index) {
        const Platform::D3D11::NullCommand& entry = commandLog()[index];
        boundForTheDispatch = boundForTheDispatch || (entry.kind == NullCommandKind::SetUnorderedAccessViews && entry.objects[0] == arguments.m_writeView);
    }
    EXPECT_TRUE(boundForTheDispatch);
    EXPECT_EQ(arguments.m_hasArguments, 1u) << "the written buffer holds arguments to copy before the next indirect call";
    // argumentBuffer copies on this thread through the immediate context, so the lock is needed
    // from here on.
    PDeviceContextLockGuard lock;
    // The call itself makes the pending copy from the write buffer and clears the flag, so the
    // copy happens when the arguments are first asked for and not right after the dispatch.
    EXPECT_EQ(arguments.argumentBuffer(renderInterface().m_context), arguments.m_argsBuffer);
    EXPECT_EQ(arguments.m_hasArguments, 0u);
    const Platform::D3D11::NullCommand* copied = commandLog().last(NullCommandKind::CopyResource);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->objects[0], arguments.m_argsBuffer);
    EXPECT_EQ(copied->objects[1], arguments.m_writeBuffer);
}

TEST_F(BufferCommandsTest, ACountSourceIsReadRawOrThroughItsCompanion) {
    PIndirectArgsBuffer arguments;
    PStructuredBuffer rawCounts;
    PStructuredBuffer elementCounts;
    // Both sources hold the same 16 bytes, with 33 in the second word so that it can be told from
    // its neighbours.
    const std::uint32_t source[4] = {9, 33, 2, 5};
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(arguments.create(5, nullptr), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(rawCounts.create(4, 4, PStructuredBufferBase::kFlagRaw | PStructuredBufferBase::kFlagArgumentBuffer, source),
                  ZE_RESULT_NO_ERROR);
        // One element of 16 bytes, which the kernel cannot read by byte offset. The companion flag
        // gives the buffer a raw twin for that.
        ASSERT_EQ(elementCounts.create(1, 16, PStructuredBufferBase::kFlagRawCompanion, source), ZE_RESULT_NO_ERROR);
    }
    // Byte offset 4 picks the second word, 33. The multipliers (1, 0, 0) pack to plain 1.
    ASSERT_EQ(m_renderer.writeIndirectArguments(&arguments, &rawCounts, 4, 6, 0, 0, 1, 0, 0), ZE_RESULT_NO_ERROR);
    commandLog().clear();
    run();
    EXPECT_EQ(kernelConstants(), (std::vector<std::uint32_t>{5u, 4u, 6u, 1u})) << "flag 0: p1 is a byte offset into the source";
    const Platform::D3D11::NullCommand* views = commandLog().last(NullCommandKind::SetShaderResources);
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->objects[0], rawCounts.getBuffer(0)->m_shaderResourceView) << "a raw source is read directly";

    ASSERT_EQ(m_renderer.writeIndirectArguments(&arguments, &elementCounts, 0, 6, 0, 0, 1, 0, 0), ZE_RESULT_NO_ERROR);
    commandLog().clear();
    run();
    const Platform::D3D11::NullCommand* copied = commandLog().last(NullCommandKind::CopyResource);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->objects[0], elementCounts.m_rawBuffer) << "elements go into the raw companion first";
    EXPECT_EQ(pipeline().stages[static_cast<int>(Platform::D3D11::NullStage::Compute)].shaderResources[0],
              elementCounts.m_rawShaderResourceView);
    std::uint32_t words[4] = {};
    // Checks the copy's contents as well as its target: the 33 has to arrive in the companion at
    // the same place.
    readBack(elementCounts.m_rawBuffer, words, sizeof words);
    EXPECT_EQ(words[1], 33u);
}

// The destructor must block while the use counter is above 0, or the render thread would later
// lower a counter in freed memory.
TEST_F(BufferCommandsTest, DestroyingAnArgumentBufferWaitsUntilTheRenderThreadLoweredItsCounter) {
    PIndirectArgsBuffer* arguments = new PIndirectArgsBuffer();
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(arguments->create(1, nullptr), ZE_RESULT_NO_ERROR);
    }
    ZizuzTest::RenderThreadHold hold;
    // With the render thread held, the recorded commands cannot run and the counter stays raised
    // for as long as the test needs.
    hold.hold(m_renderer);
    const PFifoReference reference{arguments, PIndirectArgsBuffer::getStaticClassDescriptor()};
    ASSERT_EQ(m_renderer.addFifoReferences(&reference, 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.addFifoReferences(&reference, 1), ZE_RESULT_NO_ERROR);
    // Recording raises the counter at once on the calling thread, and the same object named twice
    // counts twice.
    EXPECT_EQ(arguments->m_useCount, 2);
    ASSERT_EQ(m_renderer.kick(), ZE_RESULT_NO_ERROR);
    std::atomic<bool> destroyed{false};
    // The delete needs a thread of its own: on the test's thread it would block before
    // hold.release() and never return.
    std::thread destroyer([&] {
        delete arguments;
        destroyed = true;
    });
    // Gives the destroyer time to reach its wait. A slow machine could hide a missing wait, but
    // cannot make a correct one fail.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(destroyed.load()) << "two recorded commands still use it";
    // Must come before the join: the commands run now and lower the counter from 2 to 0, which
    // lets the destructor finish.
    hold.release();
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
}

}  // namespace
