// Data blocks and index data blocks: binding, buffered copies, maps and
// publishing, and their reflection.
#include "engine/geometry/data_block.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/block_buffers.h"
#include "engine/geometry/index_data_block.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PGeometry {
namespace {

// Sizes the fixed stack arrays in bindBlock and setCopyCount, so the loops that fill them must
// stop at this number.
constexpr std::uint32_t kMaxCopies = 16;

const char kZeroSizedData[] = "Binding 0-sized data block has no effect. No D3D11 buffers were created.";
const char kZeroSizedIndex[] = "Binding 0-sized index data block has no effect. No D3D11 buffers were created.";
const char kUnbindData[] = "Trying to unbind a data block which is not currently bound. Operation has no effect.";
const char kUnbindIndex[] = "Trying to unbind an index data block which is not currently bound. Operation has no effect.";

// Callers hold the device-context lock and test the result for null before using it.
ID3D11DeviceContext* context() {
    return PRendering::getRenderInterfaceLocked().m_context;
}

// Creates the Direct3D buffers of the block's copies in one request. With no device or a size of 0
// it reports success without setting the bound flag, so a caller that needs buffers has to look at
// isBound as well as the result.
template <class Block>
PResult bindBlock(Block& block, const std::uint8_t* data, std::uint32_t offset, UINT bindFlag, const char* name) {
    PDeviceContextLockGuard lock;
    if (!PRendering::getRenderInterfaceLocked().hasDevice() || block.m_dataSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    PDataBlockBufferD3D11* copies[kMaxCopies];
    const std::uint32_t count = block.m_buffers.loopCount() < kMaxCopies ? block.m_buffers.loopCount() : kMaxCopies;
    for (std::uint32_t index = 0; index < count; ++index) {
        copies[index] = block.m_buffers.at(index);
    }
    // The offset picks the block's own bytes out of a larger source: with offset 256 and size 64
    // the request reads bytes 256 to 319. The null test comes before the addition, so that missing
    // data stays null instead of becoming a small bogus address.
    PBlockBufferRequest request{block.m_dataSize, data != nullptr ? data + offset : nullptr, block.m_memoryType,
                                bindFlag, name, &block};
    PResult result = createBlockBuffers(copies, count, request);
    // The flag is set only after the whole request succeeds. Index blocks are marked with the
    // vertex class's constant too, so both kinds have to use the same bit for the bound state.
    if (result == ZE_RESULT_NO_ERROR) {
        block.m_stateFlags |= PDataBlockD3D11::kStateBound;
    }
    return result;
}

template <class Block>
void waitAll(Block& block) {
    for (std::uint32_t index = 0; index < block.m_buffers.loopCount(); ++index) {
        waitUntilCopyUnused(block.m_buffers.at(index));
    }
}

// Waits for one copy only, which lets the other copies stay in use by recorded commands. An index
// without a record is passed over.
template <class Block>
void waitOne(Block& block, std::uint32_t copy) {
    if (PRendering::isRenderThread()) {
        return;
    }
    if (auto* record = block.m_buffers.at(copy)) {
        waitUntilCopyUnused(record);
    }
}

// Drops the Direct3D objects but leaves size, description and copy count alone, so the block can
// be bound again later. Unbinding an unbound block logs the warning and still counts as success.
template <class Block>
PResult unbindBlock(Block& block, const char* warning) {
    if (!block.isBound()) {
        logPrintf(1, "%s", warning);
        return ZE_RESULT_NO_ERROR;
    }
    // The wait comes before the lock is taken: a render thread that needs the lock to finish its
    // commands could otherwise never lower the use count waited for here.
    waitAll(block);
    PDeviceContextLockGuard lock;
    for (std::uint32_t index = 0; index < block.m_buffers.loopCount(); ++index) {
        releaseBlockBuffers(block.m_buffers.at(index));
    }
    block.m_stateFlags &= ~PDataBlockD3D11::kStateBound;
    return ZE_RESULT_NO_ERROR;
}

// Changes the number of buffered copies in an order that loses no Direct3D object: wait, save the
// dropped records, resize, then release. An unchanged count returns early and leaves
// m_currentBuffer as it is.
template <class Block>
PResult setCopyCount(Block& block, std::uint32_t count, const char* className) {
    // Counts of 0 and 1 both mean a single copy.
    const std::uint32_t wanted = count < 2 ? 1 : count;
    if (wanted == block.m_buffers.count()) {
        return ZE_RESULT_NO_ERROR;
    }
    if (block.isBound()) {
        warnBufferCountWhileBound(className);
    }
    waitAll(block);
    // The records that a shrink drops still own their Direct3D objects.
    using Record = std::remove_reference_t<decltype(*block.m_buffers.at(0))>;
    // The records are copied out before the resize because their slots are no longer reachable
    // afterwards. Going from 3 copies to 1 saves records 1 and 2; growing from 1 to 3 starts the
    // loop at 1, past its end, and saves nothing.
    Record dropped[kMaxCopies];
    std::uint32_t droppedCount = 0;
    for (std::uint32_t index = wanted; index < block.m_buffers.count() && droppedCount < kMaxCopies; ++index) {
        dropped[droppedCount++] = *block.m_buffers.at(index);
    }
    PResult result = block.m_buffers.setCount(wanted);
    // After a failed resize the saved records are not released, since the block's own records may
    // still point to the same objects.
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (droppedCount != 0) {
        PDeviceContextLockGuard lock;
        for (std::uint32_t index = 0; index < droppedCount; ++index) {
            releaseBlockBuffers(&dropped[index]);
        }
    }
    // The old index may lie past the new count, for example 2 after a shrink from 3 copies to 1.
    block.m_currentBuffer = 0;
    return ZE_RESULT_NO_ERROR;
}

// Steps through the copies as a ring: with three copies, 0 leads to 1, 1 to 2 and 2 back to 0. A
// block with a single copy gets copy 0 again.
template <class Block>
std::uint32_t nextCopy(const Block& block) {
    const std::uint32_t next = block.m_currentBuffer + 1;
    return next >= const_cast<Block&>(block).m_buffers.loopCount() ? 0 : next;
}

// Does not test the bound flag, unlike the two view getters below, and gives null when the copy
// has no record.
template <class Block>
ID3D11Buffer* bufferOf(Block& block, std::uint32_t copy) {
    auto* record = block.m_buffers.at(copy);
    return record != nullptr ? record->m_buffer : nullptr;
}

// The view stays owned by the block: callers get a plain pointer with no reference added, which
// must not be used after an unbind.
template <class Block>
ID3D11ShaderResourceView* shaderViewOf(Block& block, std::uint32_t copy) {
    auto* record = block.isBound() ? block.m_buffers.at(copy) : nullptr;
    return record != nullptr ? record->m_shaderResourceView : nullptr;
}

template <class Block>
ID3D11UnorderedAccessView* unorderedViewOf(Block& block, std::uint32_t copy) {
    auto* record = block.isBound() ? block.m_buffers.at(copy) : nullptr;
    return record != nullptr ? record->m_unorderedAccessView : nullptr;
}

// The staging copy of a buffer the CPU cannot reach, made once.
PResult ensureStaging(PDataBlockBufferD3D11& copy) {
    // The staging buffer is kept in the record and shared by later reads and writes of this copy.
    // The caller holds the device-context lock.
    if (copy.m_stagingBuffer != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    ID3D11Device* device = PRendering::getRenderInterfaceLocked().m_device;
    // Starting from the GPU buffer's description keeps the byte width equal, which CopyResource
    // requires in both directions. Usage and flags are then replaced, because Direct3D refuses a
    // staging buffer with bind flags.
    D3D11_BUFFER_DESC description = describeBuffer(copy.m_buffer);
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    // Both kinds of access are asked for, so one staging buffer serves reads and writes.
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
    description.MiscFlags = 0;
    if (device == nullptr || FAILED(device->CreateBuffer(&description, nullptr, &copy.m_stagingBuffer)) ||
        copy.m_stagingBuffer == nullptr) {
        // Null marks the staging buffer as not made: the next call tries again, and unmapCopy does
        // not take the staging branch.
        copy.m_stagingBuffer = nullptr;
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    return ZE_RESULT_NO_ERROR;
}

// The CPU access flag a buffer must have to be mapped directly in this mode. mapCopy and unmapCopy
// both decide by it, so they agree on which buffer is mapped.
UINT accessOf(PMapMode mode) {
    return mode == PMapMode::kRead ? D3D11_CPU_ACCESS_READ : D3D11_CPU_ACCESS_WRITE;
}

// Maps one copy for the CPU: its buffer directly when that has the access,
// else (for the block kinds that have one) through its staging copy, which
// a read first fills from the GPU buffer. The region starts at the block's
// offset in the buffer.
template <class Block>
PResult mapCopy(Block& block, std::uint32_t copy, std::uint32_t offset, PMapMode mode, bool staging,
                PMappedRegion& region) {
    // Clearing the region first means that a failure never leaves an old address behind. A size of
    // 0 returns success with a null address, so callers have to check m_data too.
    region = {};
    if (block.m_dataSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    auto* record = block.m_buffers.at(copy);
    if (record == nullptr) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // The record exists but holds no buffer, as for a block that was never bound.
    if (record->m_buffer == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PDeviceContextLockGuard lock;
    void* data = nullptr;
    // A buffer with write access only, as dynamic buffers usually have, is mapped directly for a
    // write but goes through staging for a read. Without the staging option the direct map is
    // tried whatever the access flags are.
    if (!staging || (describeBuffer(record->m_buffer).CPUAccessFlags & accessOf(mode)) != 0) {
        // mapBuffer takes the device-context lock again while this method holds it, so the lock
        // has to allow nested use by one thread.
        if (PResult result = mapBuffer(record->m_buffer, mode, &data); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    } else {
        if (ensureStaging(*record) != ZE_RESULT_NO_ERROR || context() == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // Only a read fills the staging copy. A write starts from whatever it held before, and
        // unmapCopy later copies the whole buffer back, so the caller has to write every byte that
        // matters.
        if (mode == PMapMode::kRead) {
            context()->CopyResource(record->m_stagingBuffer, record->m_buffer);
        }
        D3D11_MAPPED_SUBRESOURCE mapped{};
        const D3D11_MAP type = mode == PMapMode::kRead ? D3D11_MAP_READ : D3D11_MAP_WRITE;
        // With no flags given, a read map blocks until the GPU has finished the copy queued above.
        if (FAILED(context()->Map(record->m_stagingBuffer, 0, type, 0, &mapped)) || mapped.pData == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        data = mapped.pData;
    }
    region.m_data = static_cast<std::uint8_t*>(data) + offset;
    region.m_size = block.m_dataSize;
    return ZE_RESULT_NO_ERROR;
}

// Ends a map of one copy; a write through the staging copy goes on into
// the GPU buffer.
template <class Block>
PResult unmapCopy(Block& block, std::uint32_t copy, PMapMode mode) {
    auto* record = block.m_buffers.at(copy);
    if (block.m_dataSize == 0 || record == nullptr || record->m_buffer == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    if (context() == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Repeats the choice made in mapCopy. Index blocks never make a staging buffer, so they end up
    // in the direct branch.
    if ((describeBuffer(record->m_buffer).CPUAccessFlags & accessOf(mode)) == 0 && record->m_stagingBuffer != nullptr) {
        // The unmap must come before the copy, since Direct3D does not copy from a resource that
        // is still mapped.
        context()->Unmap(record->m_stagingBuffer, 0);
        if (mode == PMapMode::kWrite) {
            context()->CopyResource(record->m_buffer, record->m_stagingBuffer);
        }
    } else {
        context()->Unmap(record->m_buffer, 0);
    }
    return ZE_RESULT_NO_ERROR;
}

// A block is bound before its first map: without data, or (size 0) not at
// all, with the warning.
template <class Block>
PResult bindForMap(Block& block, const char* zeroSized) {
    if (block.isBound()) {
        return ZE_RESULT_NO_ERROR;
    }
    if (block.m_dataSize == 0) {
        logPrintf(1, "%s", zeroSized);
        return ZE_RESULT_NO_ERROR;
    }
    return block.bind(nullptr);
}

// Maps copy (m_currentBuffer + 1) mod count for writing once the render
// thread no longer reads it.
template <class Block>
PResult mapNext(Block& block, std::uint32_t offset, bool staging, const char* zeroSized, PMappedRegion& region) {
    region = {};
    if (PResult result = bindForMap(block, zeroSized); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // m_currentBuffer is not advanced here, so drawing goes on from the old copy until the caller
    // publishes the new one.
    const std::uint32_t next = nextCopy(block);
    block.waitUntilBufferUnused(next);
    PResult result = mapCopy(block, next, offset, PMapMode::kWrite, staging, region);
    // The map state changes only on success; after a failure it keeps its earlier value.
    if (result == ZE_RESULT_NO_ERROR) {
        block.m_mapState = PDataBlockBase::kMapWrite;
    }
    return result;
}

// Unlike bindForMap, this does not stop at a block that is already bound but passes the request on
// to bind.
template <class Block>
PResult bindWithoutData(Block& block, const char* zeroSized) {
    if (block.m_dataSize == 0) {
        logPrintf(1, "%s", zeroSized);
        return ZE_RESULT_NO_ERROR;
    }
    return block.bind(nullptr);
}

// The wait also covers blocks without the bound flag, which unbind would turn away. The test
// before unbind keeps the destruction of an unbound block from logging a warning.
template <class Block>
void releaseBlock(Block& block) {
    block.waitUntilUnused();
    if (block.isBound()) {
        block.unbind();
    }
}

// What both block kinds copy: sizes, kind and copy count; the copy is
// unbound and unmapped, so each Direct3D object stays with one block.
template <class Block>
void copyShared(Block& to, const Block& from) {
    // Unbinding comes first, while the target still has its own records and copy count, so its
    // objects are released before setCount changes the records.
    if (to.isBound()) {
        to.unbind();
    }
    to.m_elementCount = from.m_elementCount;
    to.m_memoryType = from.m_memoryType;
    to.m_dataSize = from.m_dataSize;
    to.m_buffers.setCount(from.m_buffers.count());
    // The new copies hold no data yet, so the current index, map state and CPU address start
    // afresh instead of following the source.
    to.m_currentBuffer = 0;
    to.m_mapState = PDataBlockBase::kMapNone;
    to.m_cpuData = nullptr;
}

}  // namespace

void warnBufferCountWhileBound(const char* className) {
    logPrintf(1, "Altering buffer count of %s whilst bound.  Rebind needed.\n", className);
}

// Serves vertex and index blocks and direct callers alike, taking the lock itself. The output
// address is cleared first and stays null on every failure.
PResult mapBuffer(ID3D11Buffer* buffer, PMapMode mode, void** data) {
    *data = nullptr;
    if (buffer == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* immediate = context();
    D3D11_MAP type = D3D11_MAP_READ;
    if (mode == PMapMode::kWrite) {
        const D3D11_BUFFER_DESC description = describeBuffer(buffer);
        const bool discard = description.Usage == D3D11_USAGE_DYNAMIC || description.Usage == D3D11_USAGE_STAGING;
        // Discarding hands the CPU new memory for a dynamic buffer while commands already issued
        // keep the old contents. Nothing earlier can be relied on, so the caller rewrites whatever
        // it needs.
        type = discard ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_WRITE;
    }
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (immediate == nullptr || FAILED(immediate->Map(buffer, 0, type, 0, &mapped)) || mapped.pData == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    *data = mapped.pData;
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PDataBlockBufferD3D11, PClassDescriptorConcrete, Zizuz::PBase, "PDataBlockBufferD3D11")
void PDataBlockBufferD3D11::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PIndexDataBlockBufferD3D11, PClassDescriptorConcrete, Zizuz::PBase, "PIndexDataBlockBufferD3D11")
void PIndexDataBlockBufferD3D11::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PDataBlockBase, PClassDescriptorAbstract, Zizuz::PBase, "PDataBlockBase")
void PDataBlockBase::describeClass(PClassDescriptor* descriptor) {
    // The current copy and the map state are not registered, as they describe a running block and
    // not its stored form.
    ZIZUZ_DATA_MEMBER(PDataBlockBase, m_memoryType, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDataBlockBase, m_stride, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDataBlockBase, m_elementCount, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDataBlockBase, m_streams, PClassMember::kFlagReadOnly);
}

// Concrete, unlike its base: mesh segments hold arrays of it, whose
// elements a cluster load creates.
ZIZUZ_DEFINE_CLASS(PDataBlockD3D11, PClassDescriptorConcrete, PDataBlockBase, "PDataBlockD3D11")
void PDataBlockD3D11::describeClass(PClassDescriptor* descriptor) {
    // Only the size and the offset are reflected here; the buffers, state flags and CPU address
    // exist at run time only.
    ZIZUZ_DATA_MEMBER(PDataBlockD3D11, m_dataSize, 0);
    ZIZUZ_DATA_MEMBER(PDataBlockD3D11, m_offsetInVertexBuffer, PClassMember::kFlagHidden);
}

ZIZUZ_DEFINE_CLASS(PDataBlock, PClassDescriptorConcrete, PDataBlockD3D11, "PDataBlock")
void PDataBlock::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PIndexDataBlockBase, PClassDescriptorAbstract, Zizuz::PBase, "PIndexDataBlockBase")
void PIndexDataBlockBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PIndexDataBlockBase, m_memoryType, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PIndexDataBlockBase, m_elementCount, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PIndexDataBlockBase, m_type, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PIndexDataBlockBase, m_minimumIndex, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PIndexDataBlockBase, m_maximumIndex, PClassMember::kFlagReadOnly);
}

// Concrete: mesh segments hold one by value.
ZIZUZ_DEFINE_CLASS(PIndexDataBlockD3D11, PClassDescriptorConcrete, PIndexDataBlockBase, "PIndexDataBlockD3D11")
void PIndexDataBlockD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PIndexDataBlockD3D11, m_dataSize, 0);
    ZIZUZ_DATA_MEMBER(PIndexDataBlockD3D11, m_offsetInIndexBuffer, PClassMember::kFlagHidden);
}

ZIZUZ_DEFINE_CLASS(PIndexDataBlock, PClassDescriptorConcrete, PIndexDataBlockD3D11, "PIndexDataBlock")
void PIndexDataBlock::describeClass(PClassDescriptor*) {}

// ---- vertex data blocks ----

PDataBlockD3D11::~PDataBlockD3D11() {
    releaseBlock(*this);
}

// The members first get their default values, so the assignment finds an unbound target and has
// nothing to release.
PDataBlockD3D11::PDataBlockD3D11(const PDataBlockD3D11& other) {
    *this = other;
}

PDataBlockD3D11& PDataBlockD3D11::operator=(const PDataBlockD3D11& other) {
    // Without this test, assigning a block to itself would unbind it and lose its buffers.
    if (&other == this) {
        return *this;
    }
    copyShared(*this, other);
    // The base class deletes its copy operations, so fields are carried over by hand, here or in
    // copyShared. A new field has to be added to one of them or copies will miss it.
    m_stride = other.m_stride;
    m_streams.assign(other.m_streams);
    m_offsetInVertexBuffer = other.m_offsetInVertexBuffer;
    return *this;
}

PResult PDataBlockD3D11::initialize(std::uint32_t stride, std::uint32_t elementCount, std::int32_t streamCount,
                                    PVertexStream* streams) {
    // The sign is tested before the casts below, where -1 would become a huge count and also
    // disturb the ownership bit.
    if (streamCount < 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (streams != nullptr) {
        // The ownership mark travels in the same word as the count: three streams are passed as 3
        // combined with kNotOwned. The caller's list must therefore outlive the block's use of it.
        m_streams.adopt(streams, static_cast<std::uint32_t>(streamCount) | PArray<PVertexStream>::kNotOwned);
    } else if (resizeVertexStreams(m_streams, static_cast<std::uint32_t>(streamCount)) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Stride and count are written last, so running out of memory above leaves both as they were.
    m_stride = stride;
    m_elementCount = elementCount;
    return ZE_RESULT_NO_ERROR;
}

PResult PDataBlockD3D11::bind(const std::uint8_t* initialData) {
    return bindBlock(*this, initialData, m_offsetInVertexBuffer, D3D11_BIND_VERTEX_BUFFER, "PDataBlock");
}

PResult PDataBlockD3D11::bind() {
    return bindWithoutData(*this, kZeroSizedData);
}

PResult PDataBlockD3D11::unbind() {
    return unbindBlock(*this, kUnbindData);
}

PResult PDataBlockD3D11::setBufferCount(std::uint32_t count) {
    return setCopyCount(*this, count, "PDataBlock");
}

PResult PDataBlockD3D11::mapNextBuffer(PMappedRegion& region) {
    return mapNext(*this, m_offsetInVertexBuffer, true, kZeroSizedData, region);
}

// Neither binds the block, waits for the copy nor records a map state. The caller picks a copy
// that is bound and no longer in use.
PResult PDataBlockD3D11::mapBufferForWrite(std::uint32_t copy, PMappedRegion& region) {
    return mapCopy(*this, copy, m_offsetInVertexBuffer, PMapMode::kWrite, true, region);
}

PResult PDataBlockD3D11::mapBufferForRead(std::uint32_t copy, PMappedRegion& region) {
    return mapCopy(*this, copy, m_offsetInVertexBuffer, PMapMode::kRead, true, region);
}

PResult PDataBlockD3D11::unmap(std::uint32_t copy) {
    return unmapCopy(*this, copy, PMapMode::kWrite);
}

// Reads the copy that is currently published, not the next one. A block that was not bound is
// bound without data first, so its contents are then undefined.
PResult PDataBlockD3D11::mapCurrentBufferForRead(PMappedRegion& region) {
    region = {};
    if (PResult result = bindForMap(*this, kZeroSizedData); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // On threads other than the render thread this waits for recorded commands to finish with the
    // copy before it is mapped.
    waitUntilBufferUnused(m_currentBuffer);
    PResult result = mapBufferForRead(m_currentBuffer, region);
    if (result == ZE_RESULT_NO_ERROR) {
        m_mapState = kMapRead;
    }
    return result;
}

// Passing the read mode ends the map without copying the staging contents back into the GPU
// buffer.
PResult PDataBlockD3D11::unmapReadBuffer(std::uint32_t copy) {
    return unmapCopy(*this, copy, PMapMode::kRead);
}

ID3D11ShaderResourceView* PDataBlockD3D11::getShaderResourceView(std::uint32_t copy) {
    return shaderViewOf(*this, copy);
}

ID3D11UnorderedAccessView* PDataBlockD3D11::getUnorderedAccessView(std::uint32_t copy) {
    return unorderedViewOf(*this, copy);
}

ID3D11Buffer* PDataBlockD3D11::getBuffer(std::uint32_t copy) {
    return bufferOf(*this, copy);
}

void PDataBlockD3D11::waitUntilUnused() {
    waitAll(*this);
}

void PDataBlockD3D11::waitUntilBufferUnused(std::uint32_t copy) {
    waitOne(*this, copy);
}

// ---- index data blocks ----

PIndexDataBlockD3D11::~PIndexDataBlockD3D11() {
    releaseBlock(*this);
}

PIndexDataBlockD3D11::PIndexDataBlockD3D11(const PIndexDataBlockD3D11& other) {
    *this = other;
}

// Works as for vertex blocks, with the index range and index type in place of stride and streams;
// the target ends up unbound.
PIndexDataBlockD3D11& PIndexDataBlockD3D11::operator=(const PIndexDataBlockD3D11& other) {
    if (&other == this) {
        return *this;
    }
    copyShared(*this, other);
    m_minimumIndex = other.m_minimumIndex;
    m_maximumIndex = other.m_maximumIndex;
    m_type = other.m_type;
    m_offsetInIndexBuffer = other.m_offsetInIndexBuffer;
    return *this;
}

// Index data is found at the block's offset within initialData, so several blocks can share one
// source array.
PResult PIndexDataBlockD3D11::bind(const std::uint8_t* initialData) {
    return bindBlock(*this, initialData, m_offsetInIndexBuffer, D3D11_BIND_INDEX_BUFFER, "PIndexDataBlock");
}

PResult PIndexDataBlockD3D11::bind() {
    return bindWithoutData(*this, kZeroSizedIndex);
}

PResult PIndexDataBlockD3D11::unbind() {
    return unbindBlock(*this, kUnbindIndex);
}

PResult PIndexDataBlockD3D11::setBufferCount(std::uint32_t count) {
    return setCopyCount(*this, count, "PIndexDataBlock");
}

// Index blocks have no staging path: a buffer without CPU write access
// refuses the map with 9.
PResult PIndexDataBlockD3D11::mapNextBuffer(PMappedRegion& region) {
    return mapNext(*this, m_offsetInIndexBuffer, false, kZeroSizedIndex, region);
}

// Ends a map made by mapNextBuffer. It does not make the copy current, which is left to the
// caller.
PResult PIndexDataBlockD3D11::unmap(std::uint32_t copy) {
    return unmapCopy(*this, copy, PMapMode::kWrite);
}

ID3D11ShaderResourceView* PIndexDataBlockD3D11::getShaderResourceView(std::uint32_t copy) {
    return shaderViewOf(*this, copy);
}

ID3D11UnorderedAccessView* PIndexDataBlockD3D11::getUnorderedAccessView(std::uint32_t copy) {
    return unorderedViewOf(*this, copy);
}

// Can be null even for a valid copy number, for example before the first bind.
ID3D11Buffer* PIndexDataBlockD3D11::getBuffer(std::uint32_t copy) {
    return bufferOf(*this, copy);
}

void PIndexDataBlockD3D11::waitUntilUnused() {
    waitAll(*this);
}

// Returns at once on the render thread, while waitUntilUnused has no such exception and waits for
// each copy in turn.
void PIndexDataBlockD3D11::waitUntilBufferUnused(std::uint32_t copy) {
    waitOne(*this, copy);
}

}  // namespace PGeometry
}  // namespace Zizuz
