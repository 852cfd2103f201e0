// A parameter block being written: a u32 size, then values at their
// definitions' offsets. A value goes in only when its slot starts at byte 4
// or later and ends within the block; a source shorter than the slot leaves
// the rest of the slot zero.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {

class PParameterBlockWriter {
public:
    // block holds size bytes; the size word is written here.
    PParameterBlockWriter(void* block, std::uint32_t size) : m_block(static_cast<std::uint8_t*>(block)), m_size(size) {
        std::memcpy(m_block, &m_size, sizeof m_size);
    }

    // The slot of a definition, or null when it does not fit the block.
    std::uint8_t* slotOf(const PShaderParameterDefinition& definition) const {
        const std::uint32_t offset = definition.m_bufferLoc.m_offset;
        const std::uint32_t bytes = definition.m_bufferLoc.size();
        if (offset < sizeof(std::uint32_t) || std::uint64_t{offset} + bytes > m_size) {
            return nullptr;
        }
        return m_block + offset;
    }
    bool write(const PShaderParameterDefinition& definition, const void* value, std::uint32_t valueBytes) const {
        std::uint8_t* slot = slotOf(definition);
        if (slot == nullptr) {
            return false;
        }
        const std::uint32_t bytes = definition.m_bufferLoc.size();
        const std::uint32_t copied = valueBytes < bytes ? valueBytes : bytes;
        if (copied != 0) {
            std::memcpy(slot, value, copied);
        }
        std::memset(slot + copied, 0, bytes - copied);
        return true;
    }
    template <class T>
    bool write(const PShaderParameterDefinition& definition, const T& value) const {
        return write(definition, &value, sizeof(T));
    }

    std::uint8_t* block() const { return m_block; }
    std::uint32_t size() const { return m_size; }

private:
    std::uint8_t* m_block;
    std::uint32_t m_size;
};

}  // namespace PRendering
}  // namespace Zizuz
