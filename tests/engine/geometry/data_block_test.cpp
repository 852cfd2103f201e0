/*
 * Drives vertex and index data blocks through binding, mapping, resizing and waiting on a null
 * D3D11 device, then inspects the buffers, views, logged messages and recorded commands that
 * result. A block starts with one copy and no device buffers; bind() creates them, with or without
 * initial data, and a first map does so by itself. Size, memory type and copy count are set ahead
 * of that step because they shape what it creates. A write then runs from mapNextBuffer() through
 * the returned region to unmap(). The copies' use counts link the test thread to a second thread
 * in the wait tests.
 */
#include "engine/geometry/data_block.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/geometry/index_data_block.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "tests/engine/geometry/geometry_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PGeometry;
using Platform::D3D11::NullCommandKind;

// Byte i is seed + 5i, cut to 8 bits: seed 3 gives 3, 8, 13 and so on. As 5 is odd, no value
// repeats within 256 bytes, so data taken from a wrong offset does not compare equal.
std::vector<std::uint8_t> blockPattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 5);
    }
    return bytes;
}

using DataBlocks = GeometryTest::GeometryDeviceTest;

TEST_F(DataBlocks, AConstructedBlockHasOneInlineCopyAndKindThree) {
    PDataBlock block;
    EXPECT_EQ(block.m_buffers.count(), 1u);
    // With this default type the later tests get an immutable buffer when bind() receives data and
    // a dynamic one when the first map binds the block.
    EXPECT_EQ(block.m_memoryType, 3);
    EXPECT_EQ(block.m_streams.count(), 0u);
    EXPECT_FALSE(block.isBound());
    PIndexDataBlock indices;
    EXPECT_EQ(indices.m_type, 52);
    EXPECT_EQ(indices.m_buffers.count(), 1u);
}

TEST_F(DataBlocks, InitializeRefersToGivenStreamsOrGrowsFreshOnes) {
    PDataBlock block;
    PVertexStream given[2];
    // Marks the second stream, so that it can be recognised after the block has copied the array.
    given[1].m_offset = 12;
    ASSERT_EQ(block.initialize(24, 5, 2, given), ZE_RESULT_NO_ERROR);
    // The block points straight at the caller's array here, so the array has to outlive this use
    // of it.
    EXPECT_EQ(block.m_streams.m_els, given);
    EXPECT_FALSE(block.m_streams.isOwned());
    EXPECT_EQ(block.m_stride, 24u);
    EXPECT_EQ(block.m_elementCount, 5u);
    // Growing from borrowed streams copies them into owned storage.
    ASSERT_EQ(block.initialize(24, 5, 3, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.m_streams.count(), 3u);
    EXPECT_TRUE(block.m_streams.isOwned());
    // The 12 set in the caller's array has come along, while stream 2 is new and shows the default
    // values.
    EXPECT_EQ(block.m_streams[1].m_offset, 12u);
    EXPECT_EQ(block.m_streams[2].m_type, 52);
    EXPECT_EQ(block.m_streams[2].m_streamSet, 255);
    EXPECT_EQ(block.m_streams[2].m_renderDataType, nullptr);
    // A negative stream count is refused before anything is stored: the stride stays 24 and does
    // not become 8.
    EXPECT_EQ(block.initialize(8, 1, -1, given), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(block.m_stride, 24u);
}

TEST_F(DataBlocks, ZeroSizedBindAndUnboundUnbindAreWarnings) {
    PDataBlock block;
    // The data size was never set, so there is nothing to create. The call still reports success,
    // and the log message is the sole sign of it.
    EXPECT_EQ(block.bind(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(logged("Binding 0-sized data block has no effect. No D3D11 buffers were created."));
    EXPECT_FALSE(block.isBound());
    EXPECT_EQ(block.m_buffers.at(0)->m_buffer, nullptr);
    // Starts with a non-null pointer and size 7, so that a size of 0 afterwards must have been
    // written by the map call.
    PMappedRegion region{&region, 7};
    EXPECT_EQ(block.mapNextBuffer(region), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(region.m_size, 0u);
    EXPECT_EQ(block.unbind(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(logged("Trying to unbind a data block which is not currently bound. Operation has no effect."));

    PIndexDataBlock indices;
    EXPECT_EQ(indices.bind(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(logged("Binding 0-sized index data block has no effect. No D3D11 buffers were created."));
    EXPECT_EQ(indices.unbind(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(
        logged("Trying to unbind an index data block which is not currently bound. Operation has no effect."));
    // Covers the messages of both block kinds, including what the map of the empty block logged.
    for (std::uint32_t level : m_sink.levels()) {
        EXPECT_EQ(level, 1u);
    }
}

TEST_F(DataBlocks, BindingWithDataMakesImmutableBuffersFromTheOffset) {
    std::vector<std::uint8_t> data = blockPattern(48, 3);
    PDataBlock block;
    block.m_dataSize = 16;
    // The block takes 16 bytes starting at byte 32 of the source, which are the last 16 of the 48.
    block.m_offsetInVertexBuffer = 32;
    // Each copy gets its own buffer with the same contents, since an immutable buffer can't be
    // filled after its creation.
    ASSERT_EQ(block.setBufferCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.bind(data.data()), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(block.isBound());
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        const D3D11_BUFFER_DESC description = describe(block.getBuffer(copy));
        EXPECT_EQ(description.Usage, D3D11_USAGE_IMMUTABLE);
        EXPECT_EQ(description.CPUAccessFlags, 0u);
        EXPECT_EQ(description.BindFlags, static_cast<UINT>(D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_SHADER_RESOURCE));
        EXPECT_EQ(bufferBytes(block.getBuffer(copy)), std::vector<std::uint8_t>(data.begin() + 32, data.end()));
        EXPECT_NE(block.getShaderResourceView(copy), nullptr);
        // D3D11 does not let the GPU write to an immutable buffer, so no unordered access view can
        // exist for it.
        EXPECT_EQ(block.getUnorderedAccessView(copy), nullptr);
    }
    // Copies are numbered 0 and 1, so 2 is one past the end and yields null, not a read outside
    // the array.
    EXPECT_EQ(block.getShaderResourceView(2), nullptr);
    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    block.getShaderResourceView(0)->GetDesc(&view);
    EXPECT_EQ(view.Format, DXGI_FORMAT_R32_TYPELESS);
    // A raw view counts in 4-byte units: 16 bytes / 4 = 4 elements. D3D11 requires the R32
    // typeless format for such views.
    EXPECT_EQ(view.BufferEx.NumElements, 4u);
    EXPECT_EQ(view.BufferEx.Flags, static_cast<UINT>(D3D11_BUFFEREX_SRV_FLAG_RAW));
    ASSERT_EQ(block.unbind(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(block.isBound());
    EXPECT_EQ(block.getBuffer(0), nullptr);
    EXPECT_EQ(block.getShaderResourceView(0), nullptr);
}

TEST_F(DataBlocks, MapNextBufferWritesTheNextCopyAndOnlyUnmapPublishesIt) {
    PDataBlock block;
    block.m_dataSize = 12;
    ASSERT_EQ(block.setBufferCount(3), ZE_RESULT_NO_ERROR);
    // With three copies the next one after copy 2 wraps round: (2 + 1) % 3 = 0. That is why copy 0
    // is looked at below.
    block.m_currentBuffer = 2;
    PMappedRegion region;
    ASSERT_EQ(block.mapNextBuffer(region), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(block.isBound()) << "the null-data path binds on the first map";
    const D3D11_BUFFER_DESC description = describe(block.getBuffer(0));
    EXPECT_EQ(description.Usage, D3D11_USAGE_DYNAMIC);
    EXPECT_EQ(description.CPUAccessFlags, static_cast<UINT>(D3D11_CPU_ACCESS_WRITE));
    EXPECT_EQ(log()->last(NullCommandKind::Map)->objects[0], block.getBuffer(0));
    // Discard mapping does not keep the old contents, so a writer has to fill the whole region and
    // can't update just a part of it.
    EXPECT_EQ(log()->last(NullCommandKind::Map)->args[1], static_cast<std::uint32_t>(D3D11_MAP_WRITE_DISCARD));
    EXPECT_EQ(block.m_mapState, PDataBlockBase::kMapWrite);
    // Mapping alone must not move the current copy: until the write is finished, copy 2 stays the
    // one in use.
    EXPECT_EQ(block.m_currentBuffer, 2u);
    ASSERT_EQ(region.m_size, 12u);
    std::memcpy(region.m_data, "twelve bytes", 12);
    ASSERT_EQ(block.unmap(0), ZE_RESULT_NO_ERROR);
    block.m_currentBuffer = 0;
    block.m_mapState = 0;
    const std::vector<std::uint8_t> bytes = bufferBytes(block.getBuffer(0));
    EXPECT_EQ(std::memcmp(bytes.data(), "twelve bytes", 12), 0);
    EXPECT_EQ(block.getBuffer(2) != block.getBuffer(0), true);
}

TEST_F(DataBlocks, GPUWritableBlocksGoThroughStagingBothWays) {
    PDataBlock block;
    // Set before bind(), which picks the buffer's usage and bind flags from it.
    block.m_memoryType = PDataBlockBase::kMemoryTypeGPUWritable;
    block.m_dataSize = 16;
    ASSERT_EQ(block.bind(), ZE_RESULT_NO_ERROR);
    const D3D11_BUFFER_DESC description = describe(block.getBuffer(0));
    EXPECT_EQ(description.Usage, D3D11_USAGE_DEFAULT);
    EXPECT_EQ(description.CPUAccessFlags, 0u);
    EXPECT_NE(description.BindFlags & D3D11_BIND_UNORDERED_ACCESS, 0u);
    ASSERT_NE(block.getUnorderedAccessView(0), nullptr);
    // The device itself refuses to map it.
    D3D11_MAPPED_SUBRESOURCE direct{};
    EXPECT_NE(ri().m_context->Map(block.getBuffer(0), 0, D3D11_MAP_WRITE, 0, &direct), S_OK);

    PMappedRegion region;
    // The block has a single copy, so the next copy is copy 0 again. The region points into a
    // staging buffer that the CPU may map, not into the GPU buffer.
    ASSERT_EQ(block.mapNextBuffer(region), ZE_RESULT_NO_ERROR);
    ASSERT_NE(block.m_buffers.at(0)->m_stagingBuffer, nullptr);
    EXPECT_EQ(describe(block.m_buffers.at(0)->m_stagingBuffer).Usage, D3D11_USAGE_STAGING);
    // Runs from 40 to 115 in steps of 5, so no byte is zero and the cleared staging buffer below
    // can't pass for this data.
    const std::vector<std::uint8_t> written = blockPattern(16, 40);
    std::memcpy(region.m_data, written.data(), 16);
    ASSERT_EQ(block.unmap(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(bufferBytes(block.getBuffer(0)), written) << "unmap copies the staging buffer into the GPU buffer";

    // Clear the staging copy so that the read must come from the GPU buffer.
    D3D11_MAPPED_SUBRESOURCE staging{};
    ASSERT_EQ(ri().m_context->Map(block.m_buffers.at(0)->m_stagingBuffer, 0, D3D11_MAP_WRITE, 0, &staging), S_OK);
    std::memset(staging.pData, 0, 16);
    ri().m_context->Unmap(block.m_buffers.at(0)->m_stagingBuffer, 0);
    // The read map has to copy the GPU buffer into the staging buffer first. Without that copy the
    // region would show the zeros just written.
    ASSERT_EQ(block.mapCurrentBufferForRead(region), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_mapState, PDataBlockBase::kMapRead);
    EXPECT_EQ(std::memcmp(region.m_data, written.data(), 16), 0);
    // A read map is ended by its own call; unmap() belongs to the write path, where it copies
    // staging data to the GPU buffer.
    EXPECT_EQ(block.unmapReadBuffer(0), ZE_RESULT_NO_ERROR);
}

TEST_F(DataBlocks, SetBufferCountKeepsOneCopyAtLeastAndReleasesDroppedCopies) {
    PDataBlock block;
    // A block can't be left without a copy: 0 is raised to 1, and 1 changes nothing.
    for (std::uint32_t count : {0u, 1u}) {
        ASSERT_EQ(block.setBufferCount(count), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(block.m_buffers.count(), 1u);
    }
    block.m_dataSize = 8;
    ASSERT_EQ(block.setBufferCount(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.bind(), ZE_RESULT_NO_ERROR);
    ID3D11Buffer* dropped = block.getBuffer(2);
    ID3D11Buffer* kept = block.getBuffer(0);
    // This extra reference keeps the buffer alive through the shrink. Release() returns the
    // references left, so 0 at the end means that the block had given up its own.
    dropped->AddRef();
    // Copy 2 no longer exists once the count is 2, so the shrink has to move the current index
    // back to 0.
    block.m_currentBuffer = 2;
    // Emptied so that the message looked for next can come just from the shrink.
    m_sink.clear();
    ASSERT_EQ(block.setBufferCount(2), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(logged("Altering buffer count of PDataBlock whilst bound.  Rebind needed.\n"));
    EXPECT_EQ(block.m_currentBuffer, 0u);
    EXPECT_EQ(block.getBuffer(0), kept) << "kept copies move over with their objects";
    EXPECT_EQ(dropped->Release(), 0u) << "the dropped copy's buffer was released by the shrink";
}

TEST_F(DataBlocks, WaitsPollTheUseCountThatAnotherThreadLowers) {
    PDataBlock block;
    ASSERT_EQ(block.setBufferCount(2), ZE_RESULT_NO_ERROR);
    // A plain write will do here because the second thread has not started yet; from then on the
    // count is changed atomically.
    block.m_buffers.at(1)->m_useCount = 1;
    std::atomic<bool> lowered{false};
    std::thread renderer([&] {
        // The pause gives the wait on copy 0 time to return while the flag is still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The flag is set before the count drops. In the other order the wait on copy 1 could end
        // while the flag was still false.
        lowered.store(true);
        std::atomic_ref<std::int32_t>(block.m_buffers.at(1)->m_useCount).fetch_sub(1);
    });
    block.waitUntilBufferUnused(0);
    EXPECT_FALSE(lowered.load()) << "copy 0 is not in use";
    block.waitUntilBufferUnused(1);
    EXPECT_TRUE(lowered.load());
    renderer.join();
}

// The render thread lowers the counts itself, so it never waits for them:
// its wait on a copy still in use returns at once, for both block kinds.
TEST_F(DataBlocks, TheRenderThreadDoesNotWaitForAUseCount) {
    PDataBlock block;
    PIndexDataBlock indices;
    block.m_buffers.at(0)->m_useCount = 1;
    indices.m_buffers.at(0)->m_useCount = 1;
    // Lets the test wait with a time limit. Joining at once would hang the test if the render
    // thread did wait.
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::thread renderer([&] {
        // The identity belongs to the thread that sets it, so the call is made inside the new
        // thread and undone there before it ends.
        PRendering::setRenderThread();
        block.waitUntilBufferUnused(0);
        indices.waitUntilBufferUnused(0);
        PRendering::clearRenderThread();
        returned.set_value();
    });
    // Ten seconds is just the upper limit; the wait ends as soon as the promise is fulfilled.
    const bool atOnce = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Free a thread that waits after all, so that the test ends.
    std::atomic_ref<std::int32_t>(block.m_buffers.at(0)->m_useCount).store(0);
    std::atomic_ref<std::int32_t>(indices.m_buffers.at(0)->m_useCount).store(0);
    // The thread refers to both blocks and the promise on this stack, so it has to end before they
    // are destroyed.
    renderer.join();
    EXPECT_TRUE(atOnce);
    EXPECT_FALSE(PRendering::isRenderThread()) << "the test thread is not the render thread";
}

// The copies are reflected as a shared array of whole records, the first
// in place: a resize through the reflection keeps the records it keeps and
// zeroes the new ones, for both block kinds.
template <class Block>
void checkReflectedCopies(const char* arrayClassName, const char* recordName) {
    // Both block kinds run through the same checks, so the record name in the trace tells which
    // one failed.
    SCOPED_TRACE(recordName);
    PClassDescriptor* descriptor = Block::getStaticClassDescriptor();
    PClassDataMember* member = PClassDescriptor::findDataMember(descriptor, "m_buffers");
    ASSERT_NE(member, nullptr);
    PClassDataMemberArray* array = member->asArray();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_arrayKind, PClassDataMemberArray::kKindZizuzSharray);
    Block block;
    ASSERT_NE(member->getType(&block), nullptr);
    EXPECT_STREQ(member->getType(&block)->m_name, arrayClassName);
    ASSERT_NE(array->getElementType(), nullptr);
    EXPECT_STREQ(array->getElementType()->m_name, recordName);
    // The stride has to be the size of a whole record, because the reflection steps from one copy
    // to the next by it.
    EXPECT_EQ(array->getElementStride(), sizeof(*block.m_buffers.at(0)));

    // The marks 7 and 9 follow record 0 from its place inside the block to the larger storage and
    // back again. A move that lost the record would lose them.
    block.m_buffers.at(0)->m_offset = 7;
    block.m_buffers.at(0)->m_size = 9;
    ASSERT_EQ(array->resize(&block, 3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.m_buffers.count(), 3u);
    EXPECT_EQ(array->getElementsForRead(&block), block.m_buffers.at(0));
    EXPECT_EQ(block.m_buffers.at(0)->m_offset, 7u);
    EXPECT_EQ(block.m_buffers.at(0)->m_size, 9u);
    for (std::uint32_t copy : {1u, 2u}) {
        EXPECT_EQ(block.m_buffers.at(copy)->m_offset, 0u);
        EXPECT_EQ(block.m_buffers.at(copy)->m_buffer, nullptr);
        EXPECT_EQ(block.m_buffers.at(copy)->m_useCount, 0);
    }
    // Marks record 1, so that the step from 3 to 2 shows that the tail is dropped and the front is
    // kept.
    block.m_buffers.at(1)->m_size = 5;
    ASSERT_EQ(array->resize(&block, 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_buffers.at(1)->m_size, 5u);
    ASSERT_EQ(array->resize(&block, 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.m_buffers.count(), 1u);
    EXPECT_EQ(array->getElementsForRead(&block), block.m_buffers.at(0)) << "one record goes back in place";
    EXPECT_EQ(block.m_buffers.at(0)->m_offset, 7u);
    EXPECT_EQ(block.m_buffers.at(0)->m_size, 9u);
}

TEST_F(DataBlocks, TheCopiesAreASharedArrayOfRecordsToTheReflection) {
    // The names are compared as strings with those in the reflection data, so they must match its
    // spelling exactly.
    checkReflectedCopies<PDataBlockD3D11>("PSharray<PDataBlockBufferD3D11>", "PDataBlockBufferD3D11");
    checkReflectedCopies<PIndexDataBlockD3D11>("PSharray<PIndexDataBlockBufferD3D11>", "PIndexDataBlockBufferD3D11");
}

TEST_F(DataBlocks, MapBufferRefusesNull) {
    // Holds its own address at first, so it is non-null and the null seen afterwards was written
    // by mapBuffer().
    void* data = &data;
    EXPECT_EQ(mapBuffer(nullptr, PMapMode::kWrite, &data), ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(data, nullptr);
}

TEST_F(DataBlocks, IndexBlocksMapOnlyBuffersWithCPUWriteAccess) {
    struct Case {
        const char* m_name;
        bool m_withData;
        std::uint8_t m_memoryType;
        PResult m_expected;
    };
    // The first case leaves binding to the map call. The second binds with data, which makes the
    // buffer immutable, and the third binds without data as memory type 4.
    const Case cases[] = {
        {"bound on first map, dynamic", false, 3, ZE_RESULT_NO_ERROR},
        {"immutable", true, 3, ZE_RESULT_UNKNOWN_ERROR},
        {"GPU-writable", false, 4, ZE_RESULT_UNKNOWN_ERROR},
    };
    const std::vector<std::uint8_t> data = blockPattern(12, 1);
    for (const Case& c : cases) {
        PIndexDataBlock block;
        block.m_dataSize = 12;
        block.m_memoryType = c.m_memoryType;
        if (c.m_withData || c.m_memoryType == 4) {
            ASSERT_EQ(block.bind(c.m_withData ? data.data() : nullptr), ZE_RESULT_NO_ERROR) << c.m_name;
        }
        PMappedRegion region;
        EXPECT_EQ(block.mapNextBuffer(region), c.m_expected) << c.m_name;
        // Holds even when the map is refused, as the buffer exists and just can't be written by
        // the CPU.
        ASSERT_TRUE(block.isBound()) << c.m_name;
        const D3D11_BUFFER_DESC description = describe(block.getBuffer(0));
        EXPECT_NE(description.BindFlags & D3D11_BIND_INDEX_BUFFER, 0u) << c.m_name;
        EXPECT_EQ(block.m_buffers.at(0)->m_stagingBuffer, nullptr) << "index blocks have no staging path";
        if (c.m_expected == ZE_RESULT_NO_ERROR) {
            EXPECT_EQ(description.Usage, D3D11_USAGE_DYNAMIC);
            EXPECT_EQ(log()->last(NullCommandKind::Map)->args[1], static_cast<std::uint32_t>(D3D11_MAP_WRITE_DISCARD));
            EXPECT_EQ(region.m_size, 12u);
            EXPECT_EQ(block.m_mapState, 2);
            std::memcpy(region.m_data, data.data(), 12);
            EXPECT_EQ(block.unmap(0), ZE_RESULT_NO_ERROR);
            EXPECT_EQ(bufferBytes(block.getBuffer(0)), data);
        } else {
            // A refused map hands out no memory and leaves the map state at 0, so there is no
            // unmap to follow.
            EXPECT_EQ(region.m_data, nullptr);
            EXPECT_EQ(block.m_mapState, 0);
        }
    }
}

TEST_F(DataBlocks, IndexBlocksWarnOfBufferCountChangesWhileBound) {
    PIndexDataBlock block;
    block.m_dataSize = 4;
    ASSERT_EQ(block.bind(), ZE_RESULT_NO_ERROR);
    // The warning does not stop the change: the call succeeds and the count goes from 1 to 3, but
    // no device buffer is created for the new copies.
    ASSERT_EQ(block.setBufferCount(3), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(logged("Altering buffer count of PIndexDataBlock whilst bound.  Rebind needed.\n"));
    EXPECT_EQ(block.m_buffers.count(), 3u);
    EXPECT_EQ(block.getBuffer(2), nullptr) << "added copies are zeroed until the rebind";
}

}  // namespace
