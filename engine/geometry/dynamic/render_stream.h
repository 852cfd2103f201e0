// Render streams: a vertex stream named by reference, with its data block.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/geometry/dynamic_data_block.h"

namespace Zizuz {
namespace PDynamicGeometry {

class PRenderStream : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PGeometry::PDynamicDataBlock* m_dataBlock = nullptr;
    PGeometry::PVertexStream* m_vertexStream = nullptr;
};

}  // namespace PDynamicGeometry
}  // namespace Zizuz
