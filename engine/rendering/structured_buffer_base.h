// The platform-independent halves of the two GPU buffer objects that
// shaders read and write apart from vertex, index and constant data:
// structured buffers (arrays of fixed-size elements) and indirect-argument
// buffers (the words an indirect draw or dispatch reads).
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PRendering {

class PStructuredBufferBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Creation flags.
    static constexpr std::uint32_t kFlagCpuWritten = 0x1;
    static constexpr std::uint32_t kFlagCounter = 0x2;
    static constexpr std::uint32_t kFlagAppend = 0x4;
    static constexpr std::uint32_t kFlagArgumentBuffer = 0x8;
    static constexpr std::uint32_t kFlagRaw = 0x10;
    static constexpr std::uint32_t kFlagRawCompanion = 0x20;

    std::uint32_t m_elementCount = 0;
    std::uint32_t m_elementSize = 0;
    std::uint32_t m_flags = 0;
    // The copy shaders read now; the next CPU write goes to the following one.
    std::uint32_t m_currentBuffer = 0;
    std::uint32_t m_reserved = 0;
};

class PIndirectArgsBufferBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Bytes of the argument layout of a kind: 1 and 3 an instanced draw,
    // 2 and 4 an indexed instanced draw, 5 a dispatch; 0 for any other kind.
    static std::uint32_t getArgumentSize(std::uint32_t kind);

    std::uint32_t m_argumentKind = 0;
    // Commands recorded but not yet executed that use the buffer.
    std::int32_t m_useCount = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
