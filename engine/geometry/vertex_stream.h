// Vertex streams: where one attribute sits in the elements of a data block,
// how it is encoded, what it means and which stream set it belongs to.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/render_data_type.h"

namespace Zizuz {
namespace PGeometry {

class PDataBlockD3D11;

class PVertexStream : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint8_t kTypeUnset = 52;
    static constexpr std::uint8_t kAnyStreamSet = 255;

    std::uint32_t m_offset = 0;
    PRenderDataType* m_renderDataType = nullptr;
    std::uint8_t m_type = kTypeUnset;
    std::uint8_t m_streamSet = kAnyStreamSet;
};

// Resizes a stream list keeping its first entries; new ones are fresh
// streams. 13 without memory, the list unchanged.
PResult resizeVertexStreams(PArray<PVertexStream>& streams, std::uint32_t count);

// True when a stream of any of the blocks carries the type.
bool hasVertexStream(PDataBlockD3D11* const* blocks, std::uint32_t blockCount, const PRenderDataType* type);
// The first stream of the type, blocks and streams in order, whose stream
// set equals streamSet (any set for -1); its block goes to *block. Null, and
// a null block, when none matches.
PVertexStream* findVertexStream(PDataBlockD3D11* const* blocks, std::uint32_t blockCount, const PRenderDataType* type,
                                std::int32_t streamSet, PDataBlockD3D11** block);

}  // namespace PGeometry
}  // namespace Zizuz
