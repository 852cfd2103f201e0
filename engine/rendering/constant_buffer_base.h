// The platform-independent part of a GPU constant buffer: its size and the
// index of its current buffered copy.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PRendering {

class PConstantBufferBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Bytes of the buffer.
    std::uint32_t m_size = 0;
    // Advanced by the renderer each time it maps a new copy.
    std::uint32_t m_currentBuffer = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
