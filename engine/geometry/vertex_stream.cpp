// Vertex streams and the lookups over the streams of data blocks.
#include "engine/geometry/vertex_stream.h"

#include "engine/core/data_member_registration.h"
#include "engine/geometry/data_block.h"

namespace Zizuz {
namespace PGeometry {

ZIZUZ_DEFINE_CLASS(PVertexStream, PClassDescriptorConcrete, Zizuz::PBase, "PVertexStream")
void PVertexStream::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PVertexStream, m_type, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PVertexStream, m_offset, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PVertexStream, m_renderDataType, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PVertexStream, m_streamSet, PClassMember::kFlagReadOnly);
}

PResult resizeVertexStreams(PArray<PVertexStream>& streams, std::uint32_t count) {
    if (count == streams.count() && streams.isOwned()) {
        return ZE_RESULT_NO_ERROR;
    }
    PArray<PVertexStream> fresh;
    if (fresh.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        fresh[index] = index < streams.count() ? streams[index] : PVertexStream{};
    }
    streams.adopt(fresh.m_els, fresh.m_count);
    fresh.m_els = nullptr;
    fresh.m_count = 0;
    return ZE_RESULT_NO_ERROR;
}

bool hasVertexStream(PDataBlockD3D11* const* blocks, std::uint32_t blockCount, const PRenderDataType* type) {
    PDataBlockD3D11* block = nullptr;
    return findVertexStream(blocks, blockCount, type, -1, &block) != nullptr;
}

PVertexStream* findVertexStream(PDataBlockD3D11* const* blocks, std::uint32_t blockCount, const PRenderDataType* type,
                                std::int32_t streamSet, PDataBlockD3D11** block) {
    *block = nullptr;
    for (std::uint32_t index = 0; index < blockCount; ++index) {
        if (blocks[index] == nullptr) {
            continue;
        }
        for (PVertexStream& stream : blocks[index]->m_streams) {
            if (stream.m_renderDataType == type && (streamSet == -1 || stream.m_streamSet == streamSet)) {
                *block = blocks[index];
                return &stream;
            }
        }
    }
    return nullptr;
}

}  // namespace PGeometry
}  // namespace Zizuz
