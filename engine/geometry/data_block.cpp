// Data blocks and index data blocks: buffer creation and release, and their
// reflection.
#include "engine/geometry/data_block.h"

#include "engine/core/data_member_registration.h"
#include "engine/geometry/block_buffers.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PGeometry {
namespace {

constexpr std::uint32_t kMaxCopies = 8;

// Creates the buffers of every copy of a block and marks it bound when all exist.
template <class Block>
PResult createBuffersOf(Block& block, const std::uint8_t* data, std::uint32_t offset, UINT bindFlag, const char* name) {
    PDataBlockBufferD3D11* copies[kMaxCopies];
    std::uint32_t count = block.m_buffers.loopCount() < kMaxCopies ? block.m_buffers.loopCount() : kMaxCopies;
    for (std::uint32_t index = 0; index < count; ++index) {
        copies[index] = block.m_buffers.at(index);
    }
    PBlockBufferRequest request{block.m_dataSize, data != nullptr ? data + offset : nullptr, block.m_memoryType,
                                bindFlag, name, &block};
    if (block.m_dataSize == 0 || data == nullptr) {
        request.m_dataSize = 0;
    }
    PResult result = createBlockBuffers(copies, count, request);
    if (result == ZE_RESULT_NO_ERROR && request.m_dataSize != 0 && block.m_buffers.at(0)->m_buffer != nullptr) {
        block.m_stateFlags |= PDataBlockD3D11::kStateBound;
    }
    return result;
}

template <class Block>
void releaseBuffersOf(Block& block) {
    for (std::uint32_t index = 0; index < block.m_buffers.loopCount(); ++index) {
        releaseBlockBuffers(block.m_buffers.at(index));
    }
    block.m_stateFlags &= ~PDataBlockD3D11::kStateBound;
}

template <class Block>
ID3D11Buffer* bufferOf(Block& block, std::uint32_t copy) {
    auto* record = block.m_buffers.at(copy);
    return record != nullptr ? record->m_buffer : nullptr;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PDataBlockBase, PClassDescriptorAbstract, Zizuz::PBase, "PDataBlockBase")
void PDataBlockBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PDataBlockBase, m_memoryType, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDataBlockBase, m_stride, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PDataBlockBase, m_elementCount, PClassMember::kFlagReadOnly);
}

ZIZUZ_DEFINE_CLASS(PDataBlockD3D11, PClassDescriptorAbstract, PDataBlockBase, "PDataBlockD3D11")
void PDataBlockD3D11::describeClass(PClassDescriptor* descriptor) {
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

ZIZUZ_DEFINE_CLASS(PIndexDataBlockD3D11, PClassDescriptorAbstract, PIndexDataBlockBase, "PIndexDataBlockD3D11")
void PIndexDataBlockD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PIndexDataBlockD3D11, m_dataSize, 0);
    ZIZUZ_DATA_MEMBER(PIndexDataBlockD3D11, m_offsetInIndexBuffer, PClassMember::kFlagHidden);
}

ZIZUZ_DEFINE_CLASS(PIndexDataBlock, PClassDescriptorConcrete, PIndexDataBlockD3D11, "PIndexDataBlock")
void PIndexDataBlock::describeClass(PClassDescriptor*) {}

PDataBlockD3D11::~PDataBlockD3D11() {
    releaseBuffers();
}

PResult PDataBlockD3D11::createBuffers(const std::uint8_t* vertexData) {
    return createBuffersOf(*this, vertexData, m_offsetInVertexBuffer, D3D11_BIND_VERTEX_BUFFER, "PDataBlock");
}

void PDataBlockD3D11::releaseBuffers() {
    releaseBuffersOf(*this);
}

ID3D11Buffer* PDataBlockD3D11::getBuffer(std::uint32_t copy) {
    return bufferOf(*this, copy);
}

PIndexDataBlockD3D11::~PIndexDataBlockD3D11() {
    releaseBuffers();
}

PResult PIndexDataBlockD3D11::createBuffers(const std::uint8_t* indexData) {
    return createBuffersOf(*this, indexData, m_offsetInIndexBuffer, D3D11_BIND_INDEX_BUFFER, "PIndexDataBlock");
}

void PIndexDataBlockD3D11::releaseBuffers() {
    releaseBuffersOf(*this);
}

ID3D11Buffer* PIndexDataBlockD3D11::getBuffer(std::uint32_t copy) {
    return bufferOf(*this, copy);
}

}  // namespace PGeometry
}  // namespace Zizuz
