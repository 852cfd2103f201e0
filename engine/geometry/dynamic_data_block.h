// CPU-side vertex data: a data block's description with its bytes, without
// Direct3D buffers. Reached through reflection and cluster loading only.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/geometry/vertex_stream.h"

namespace Zizuz {
namespace PGeometry {

class PDynamicDataBlock : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PDynamicDataBlock() = default;
    PDynamicDataBlock(const PDynamicDataBlock&) = delete;
    PDynamicDataBlock& operator=(const PDynamicDataBlock&) = delete;
    // Frees m_data, then m_streams, when owned.
    ~PDynamicDataBlock() {
        m_data.reset();
        m_streams.reset();
    }

    std::uint32_t m_stride = 0;
    std::uint32_t m_elementCount = 0;
    PArray<PVertexStream> m_streams;
    PArray<std::uint8_t> m_data;
};

}  // namespace PGeometry
}  // namespace Zizuz
