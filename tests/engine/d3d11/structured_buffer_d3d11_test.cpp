/*
 * Drives structured buffers and indirect argument buffers through creation, mapping and use on a
 * null device, then checks the descriptions of the objects made and the log of commands. A
 * structured buffer holds one or more buffered copies; its flags and initial data decide the
 * usage, the views and whether a map needs a staging buffer. An argument buffer pairs a buffer
 * that is written with one that indirect calls read, and the first call after a write copies
 * between them. The number of copies has to be set before create, and the tests run with the
 * device-context lock held.
 */
#include "engine/d3d11/structured_buffer_d3d11.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Reads the description back from the device object, so the checks cover what was really created.
// The buffer must not be null.
D3D11_BUFFER_DESC describe(ID3D11Buffer* buffer) {
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    return desc;
}

// A windowless device for each test, held under the device-context lock.
class StructuredBufferTest : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override { ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR); }
    // Taken when the fixture is constructed, before SetUp makes the device, and held until the
    // fixture is destroyed, so the test bodies can use the context and release the device without
    // a lock of their own.
    PDeviceContextLockGuard m_lock;
};

TEST_F(StructuredBufferTest, NoElementsStoresTheDescriptionAndCreatesNothing) {
    PStructuredBuffer buffer;
    ASSERT_EQ(buffer.create(0, 16, 0, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(buffer.m_elementCount, 0u);
    EXPECT_EQ(buffer.m_elementSize, 16u);
    EXPECT_TRUE(buffer.isCreated()) << "created, with nothing on the device";
    // getBuffer still returns an entry for copy 0; only the device pointer inside it is null.
    // isCreated therefore does not promise a buffer that can be used.
    EXPECT_EQ(buffer.getBuffer(0)->m_buffer, nullptr);
    EXPECT_EQ(buffer.getShaderResourceView(0), nullptr);
    EXPECT_EQ(buffer.getUnorderedAccessView(0), nullptr);
}

TEST_F(StructuredBufferTest, TheFlagsDecideUsageAndViews) {
    // 64 words are 256 bytes, exactly the 16 elements of 16 bytes that each case creates.
    const std::uint32_t data[64] = {7};
    struct Case {
        const char* m_name;
        std::uint32_t m_flags;
        bool m_withData;
        D3D11_USAGE m_usage;
        // Direct3D 11 allows unordered access only on buffers of default usage, so the dynamic and
        // immutable cases have no such view.
        bool m_unorderedView;
        bool m_raw;
    };
    const Case cases[] = {
        {"CPU-written", 0x1, false, D3D11_USAGE_DYNAMIC, false, false},
        {"GPU-written", 0x0, false, D3D11_USAGE_DEFAULT, true, false},
        {"initial data only: immutable", 0x0, true, D3D11_USAGE_IMMUTABLE, false, false},
        {"an argument buffer keeps unordered access", 0x8, true, D3D11_USAGE_DEFAULT, true, false},
        {"raw words", 0x10, false, D3D11_USAGE_DEFAULT, true, true},
    };
    for (const Case& c : cases) {
        PStructuredBuffer buffer;
        ASSERT_EQ(buffer.create(16, 16, c.m_flags, c.m_withData ? data : nullptr), ZE_RESULT_NO_ERROR) << c.m_name;
        EXPECT_TRUE(buffer.isCreated()) << c.m_name;
        PStructuredBufferBufferD3D11* copy = buffer.getBuffer(0);
        const D3D11_BUFFER_DESC desc = describe(copy->m_buffer);
        // 16 elements of 16 bytes; the flags never change the size.
        EXPECT_EQ(desc.ByteWidth, 256u) << c.m_name;
        EXPECT_EQ(desc.Usage, c.m_usage) << c.m_name;
        EXPECT_NE(copy->m_shaderResourceView, nullptr) << c.m_name;
        EXPECT_EQ(copy->m_unorderedAccessView != nullptr, c.m_unorderedView) << c.m_name;
        EXPECT_EQ((desc.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS) != 0, c.m_raw) << c.m_name;
        // Raw buffers are addressed in 32-bit words, so their stride is 4 although the element
        // size asked for was 16.
        EXPECT_EQ(desc.StructureByteStride, c.m_raw ? 4u : 16u) << c.m_name;
        EXPECT_EQ(copy->m_uavInitialCount, PStructuredBufferD3D11::kCounterUnset) << c.m_name;
        EXPECT_EQ(buffer.m_rawBuffer, nullptr) << c.m_name;
    }
    PStructuredBuffer companion;
    // Flag 0x20 adds a second, raw buffer beside the structured one, of the same 4 x 16 = 64
    // bytes. None of the cases above sets it, so their m_rawBuffer stays null.
    ASSERT_EQ(companion.create(4, 16, 0x20, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_NE(companion.m_rawBuffer, nullptr);
    EXPECT_EQ(describe(companion.m_rawBuffer).ByteWidth, 64u);
    EXPECT_NE(companion.m_rawShaderResourceView, nullptr);
    EXPECT_EQ(companion.releaseResources(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(companion.isCreated());
    EXPECT_EQ(companion.m_rawBuffer, nullptr);
    // After a release the entry for copy 0 can still be asked for, and its pointer is null again.
    EXPECT_EQ(companion.getBuffer(0)->m_buffer, nullptr);
}

TEST_F(StructuredBufferTest, APaletteBufferHoldsMatricesInEightCpuWrittenCopies) {
    PStructuredBuffer* palette = createPaletteBuffer(40);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->getBufferCount(), 8u);
    EXPECT_EQ(palette->m_currentBuffer, 0u);
    EXPECT_EQ(palette->m_elementCount, 40u);
    // 64 bytes hold a 4 x 4 matrix of floats, so 40 elements take 2560 bytes in each of the eight
    // copies.
    EXPECT_EQ(palette->m_elementSize, 64u);
    EXPECT_EQ(palette->m_flags, PStructuredBufferBase::kFlagCpuWritten);
    for (std::uint32_t copy = 0; copy < 8; ++copy) {
        ASSERT_NE(palette->getBuffer(copy)->m_buffer, nullptr);
        EXPECT_EQ(describe(palette->getBuffer(copy)->m_buffer).Usage, D3D11_USAGE_DYNAMIC);
    }
    // The count is fixed once the copies exist. Zero is turned down as an argument even then, so
    // that check comes before the one for existing copies.
    EXPECT_EQ(palette->setBufferCount(2), ZE_RESULT_ALREADY_SET) << "not while its copies exist";
    EXPECT_EQ(palette->setBufferCount(0), ZE_RESULT_INVALID_ARGUMENT);
    releasePaletteBuffer(palette);
}

TEST_F(StructuredBufferTest, IndirectArgumentBuffersHoldTheirKindsWords) {
    // Indexed by kind, in bytes: four words make 16, five make 20 and three make 12. Kinds 0 and 6
    // lie on either side of the valid range and have no size.
    const std::uint32_t sizes[] = {0, 16, 20, 16, 20, 12, 0};
    for (std::uint32_t kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(PIndirectArgsBufferBase::getArgumentSize(kind), sizes[kind]) << kind;
    }
    // Three words, the 12 bytes of kind 5; create takes no length, so the data must be as long as
    // the kind demands.
    const std::uint32_t words[3] = {4, 5, 6};
    PIndirectArgsBuffer arguments;
    ASSERT_EQ(arguments.create(5, words), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(arguments.isCreated());
    EXPECT_EQ(arguments.m_argumentKind, 5u);
    EXPECT_EQ(arguments.m_hasArguments, 1u);
    EXPECT_NE(arguments.m_writeView, nullptr);
    EXPECT_NE(describe(arguments.m_argsBuffer).MiscFlags & D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS, 0u);
    PIndirectArgsBuffer none;
    // An unknown kind is accepted without an error, so only isCreated tells that there is nothing
    // to use.
    ASSERT_EQ(none.create(9, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(none.isCreated()) << "a kind without arguments has no storage";
}

TEST_F(StructuredBufferTest, CounterAndAppendViewsAndTheCounterStartOfTheNextBinding) {
    struct Case {
        std::uint32_t m_flags;
        UINT m_viewFlags;
    };
    // 0x2 asks for a hidden counter and 0x4 for an append view. With both set, as in 0x6, the
    // counter wins and the append flag is left out.
    const Case cases[] = {{0x2, D3D11_BUFFER_UAV_FLAG_COUNTER}, {0x4, D3D11_BUFFER_UAV_FLAG_APPEND}, {0x6, D3D11_BUFFER_UAV_FLAG_COUNTER}, {0x0, 0}};
    for (const Case& c : cases) {
        PStructuredBuffer buffer;
        ASSERT_EQ(buffer.create(8, 16, c.m_flags, nullptr), ZE_RESULT_NO_ERROR);
        D3D11_UNORDERED_ACCESS_VIEW_DESC view{};
        buffer.getUnorderedAccessView(0)->GetDesc(&view);
        EXPECT_EQ(view.Buffer.Flags, c.m_viewFlags) << c.m_flags;
        EXPECT_EQ(view.Buffer.NumElements, 8u);
    }
    PStructuredBuffer counted;
    // Must come before create, since the count can't change once the copies exist.
    ASSERT_EQ(counted.setBufferCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(counted.create(8, 16, 0x2, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(counted.takeUavInitialCount(1), PStructuredBufferD3D11::kCounterUnset) << "a new copy keeps the hidden counter";
    ASSERT_EQ(counted.setCounterStart(1, 12), ZE_RESULT_NO_ERROR);
    // Taking the value also resets it: 12 is handed out for one binding, and the next take gives
    // kCounterUnset, which leaves the counter as the shaders left it.
    EXPECT_EQ(counted.takeUavInitialCount(1), 12);
    EXPECT_EQ(counted.takeUavInitialCount(1), PStructuredBufferD3D11::kCounterUnset) << "taken once";
    // The two copies have indices 0 and 1. An index past them reads as unset here, while setting a
    // start there is an error.
    EXPECT_EQ(counted.takeUavInitialCount(2), PStructuredBufferD3D11::kCounterUnset);
    EXPECT_EQ(counted.setCounterStart(2, 1), ZE_RESULT_INVALID_ARGUMENT);
}

TEST_F(StructuredBufferTest, AnArgumentBufferWithDataIsWrittenThroughOneTemporaryCopy) {
    const std::uint32_t words[4] = {3, 1, 0, 0};
    PStructuredBuffer buffer;
    ASSERT_EQ(buffer.setBufferCount(3), ZE_RESULT_NO_ERROR);
    // Cleared before create, so the three copies counted below belong to creation alone.
    log()->clear();
    ASSERT_EQ(buffer.create(4, 4, PStructuredBufferBase::kFlagArgumentBuffer, words), ZE_RESULT_NO_ERROR);
    // The data can't make these buffers immutable, because shaders must still write them. It goes
    // into a temporary buffer and from there into each of the three copies.
    EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::CopyResource), 3u) << "one copy into each buffered copy";
    for (std::uint32_t copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(describe(buffer.getBuffer(copy)->m_buffer).Usage, D3D11_USAGE_DEFAULT);
        EXPECT_NE(buffer.getUnorderedAccessView(copy), nullptr) << "shaders still write it";
        const void* read = nullptr;
        // Each successful mapForRead is paired with unmapAfterRead before the next copy is read.
        ASSERT_EQ(buffer.mapForRead(copy, &read), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(std::memcmp(read, words, sizeof words), 0) << copy;
        ASSERT_EQ(buffer.unmapAfterRead(copy), ZE_RESULT_NO_ERROR);
    }
}

TEST_F(StructuredBufferTest, MapsWriteTheBufferOrGoThroughTheStagingCopy) {
    ZizuzTest::RecordingSink capture;
    // Looks for a line that begins with the warning: rfind with position 0 can match only at the
    // start, so the rest of the line may vary.
    const auto sawWarning = [&capture] {
        for (const std::string& line : capture.lines()) {
            if (line.rfind("Performance warning: mapping buffer that was not created with D3D11_CPU_ACCESS_WRITE", 0) == 0) {
                return true;
            }
        }
        return false;
    };
    PStructuredBuffer dynamic;
    ASSERT_EQ(dynamic.create(4, 16, PStructuredBufferBase::kFlagCpuWritten, nullptr), ZE_RESULT_NO_ERROR);
    void* data = nullptr;
    ASSERT_EQ(dynamic.map(0, &data), ZE_RESULT_NO_ERROR);
    // 4 elements of 16 bytes, the whole buffer.
    std::memset(data, 0x5A, 64);
    ASSERT_EQ(dynamic.unmap(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(dynamic.getBuffer(0)->m_stagingBuffer, nullptr) << "a CPU-written buffer is mapped itself";
    // Has to be checked before the next buffer is mapped, because the sink keeps every line it has
    // received.
    EXPECT_FALSE(sawWarning());

    PStructuredBuffer gpu;
    ASSERT_EQ(gpu.create(4, 16, 0, nullptr), ZE_RESULT_NO_ERROR);
    // A buffer of default usage can't be mapped for writing here, so map hands out the memory of a
    // staging buffer, and unmap copies that into the real one.
    ASSERT_EQ(gpu.map(0, &data), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(sawWarning());
    std::memset(data, 0x33, 64);
    ASSERT_EQ(gpu.unmap(0), ZE_RESULT_NO_ERROR);
    ASSERT_NE(gpu.getBuffer(0)->m_stagingBuffer, nullptr);
    const void* read = nullptr;
    ASSERT_EQ(gpu.mapForRead(0, &read), ZE_RESULT_NO_ERROR);
    // Byte 63 is the last of the 64, so finding the value there shows that the copy covered the
    // whole buffer.
    EXPECT_EQ(static_cast<const std::uint8_t*>(read)[63], 0x33) << "the staging copy reached the buffer";
    ASSERT_EQ(gpu.unmapAfterRead(0), ZE_RESULT_NO_ERROR);

    // One copy exists by default, so index 1 is out of range; the empty buffer below has a valid
    // index 0 but nothing behind it, which gives a different error.
    EXPECT_EQ(gpu.map(1, &data), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    PStructuredBuffer empty;
    ASSERT_EQ(empty.create(0, 16, 0, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(empty.map(0, &data), ZE_RESULT_NOT_INITIALIZED) << "no elements, no buffer";
    EXPECT_EQ(empty.unmap(0), ZE_RESULT_NOT_INITIALIZED);
}

TEST_F(StructuredBufferTest, IndirectArgumentBuffersOfEachKind) {
    struct Case {
        std::uint32_t m_kind;
        UINT m_bytes;
    };
    for (const Case& c : {Case{1, 16}, Case{2, 20}, Case{3, 16}, Case{4, 20}, Case{5, 12}}) {
        PIndirectArgsBuffer arguments;
        ASSERT_EQ(arguments.create(c.m_kind, nullptr), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(describe(arguments.m_argsBuffer).ByteWidth, c.m_bytes) << c.m_kind;
        EXPECT_EQ(describe(arguments.m_writeBuffer).ByteWidth, c.m_bytes);
        // The written buffer is a separate object that shaders can bind, apart from m_argsBuffer,
        // which the indirect calls read.
        EXPECT_EQ(describe(arguments.m_writeBuffer).BindFlags, UINT{D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_UNORDERED_ACCESS});
        D3D11_UNORDERED_ACCESS_VIEW_DESC view{};
        arguments.m_writeView->GetDesc(&view);
        // The raw view counts 32-bit words: 20 bytes give 5 elements.
        EXPECT_EQ(view.Buffer.NumElements, c.m_bytes / 4);
        EXPECT_EQ(view.Buffer.Flags, UINT{D3D11_BUFFER_UAV_FLAG_RAW});
        // Without initial words nothing is waiting to be copied, so the flag stays 0 although both
        // buffers exist.
        EXPECT_EQ(arguments.m_hasArguments, 0u);
    }
}

TEST_F(StructuredBufferTest, WithoutADeviceNothingIsCreated) {
    ri().releaseDevice();
    PStructuredBuffer buffer;
    // Unlike the buffer with no elements, one that needs storage reports the missing device as an
    // error and does not count as created.
    EXPECT_EQ(buffer.create(4, 16, 0, nullptr), ZE_RESULT_UNSUPPORTED);
    EXPECT_FALSE(buffer.isCreated());
    PIndirectArgsBuffer arguments;
    EXPECT_EQ(arguments.create(5, nullptr), ZE_RESULT_UNSUPPORTED);
    EXPECT_FALSE(arguments.isCreated());
}

TEST_F(StructuredBufferTest, IndirectCallsReadTheWrittenArgumentsOnceCopied) {
    const std::uint32_t draw[4] = {6, 2, 0, 0};
    PIndirectArgsBuffer arguments;
    // Kind 1 takes four words; the first two, 6 vertices and 2 instances, are the ones looked for
    // in the logged call.
    ASSERT_EQ(arguments.create(1, draw), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(arguments.m_hasArguments, 1u) << "the upload went into the written buffer";
    // Drops the commands of the creation, so the single CopyResource counted below can only come
    // from the draws.
    log()->clear();
    ASSERT_TRUE(ri().drawInstancedIndirect(2, &arguments));
    const Platform::D3D11::NullCommand* call = log()->last(Platform::D3D11::NullCommandKind::DrawInstancedIndirect);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->objects[0], arguments.m_argsBuffer);
    EXPECT_EQ((std::vector<std::uint32_t>{call->args[1], call->args[2]}), (std::vector<std::uint32_t>{6, 2}))
        << "the arguments were copied into the buffer the call reads";
    // The first call copied the words and cleared the flag, so the second draw finds them in place
    // and needs no copy.
    EXPECT_EQ(arguments.m_hasArguments, 0u);
    ASSERT_TRUE(ri().drawInstancedIndirect(2, &arguments));
    EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::CopyResource), 1u) << "copied once";
    EXPECT_FALSE(ri().drawInstancedIndirect(9, &arguments)) << "a kind without a topology draws nothing";

    const std::uint32_t groups[3] = {4, 1, 1};
    PIndirectArgsBuffer dispatch;
    ASSERT_EQ(dispatch.create(5, groups), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().dispatchIndirect(&dispatch), ZE_RESULT_NO_ERROR);
    const Platform::D3D11::NullCommand* dispatched = log()->last(Platform::D3D11::NullCommandKind::DispatchIndirect);
    ASSERT_NE(dispatched, nullptr);
    // The first of the three group counts, which reached the call through the same copy as the
    // draw arguments.
    EXPECT_EQ(dispatched->args[1], 4u);
}

}  // namespace
