// Process headers: a portion's compiled operation list, its update and then
// its emission operations, each with the record offsets of the elements it
// touches and the place of its state object, as trailing records behind a
// 32-byte header.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {

class PStateObjects;

class alignas(16) PParticleProcessUpdateOperation : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleUpdateType* m_type = nullptr;
    std::uint32_t m_stateOffset = 0;
    std::uint8_t m_offsets[4] = {};
    std::uint8_t m_padding[16] = {};
};

class alignas(16) PParticleProcessEmissionOperation : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleEmissionType* m_type = nullptr;
    std::uint32_t m_stateOffset = 0;
    std::uint8_t m_offsets[4] = {};
    std::uint8_t m_padding[16] = {};
};

static_assert(sizeof(PParticleProcessUpdateOperation) == 32 && sizeof(PParticleProcessEmissionOperation) == 32,
              "operation records are 32 bytes");

class alignas(16) PParticleProcessHeader : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kHeaderSize = 32;
    static constexpr std::uint32_t kRecordSize = 32;

    PParticleProcessHeader() = default;
    PParticleProcessHeader(const PParticleProcessHeader&) = delete;
    PParticleProcessHeader& operator=(const PParticleProcessHeader&) = delete;

    static std::uint32_t sizeFor(std::uint32_t updates, std::uint32_t emissions) {
        return kHeaderSize + kRecordSize * (updates + emissions);
    }
    PParticleProcessUpdateOperation* updates() {
        return reinterpret_cast<PParticleProcessUpdateOperation*>(reinterpret_cast<unsigned char*>(this) + kHeaderSize);
    }
    PParticleProcessEmissionOperation* emissions() {
        return reinterpret_cast<PParticleProcessEmissionOperation*>(reinterpret_cast<unsigned char*>(this) +
                                                                     kHeaderSize + kRecordSize * m_updateOperationCount);
    }
    // A header on the heap with room for its records; freed with freeHeap.
    static PParticleProcessHeader* allocateHeap(std::uint32_t updates, std::uint32_t emissions);
    static void freeHeap(PParticleProcessHeader* header);

    // Not reflected.
    PStateObjects* m_emissionStates = nullptr;
    std::uint16_t m_updateStateSize = 0;
    std::uint16_t m_emissionStateSize = 0;
    std::uint16_t m_stride = 0;
    std::uint8_t m_updateOperationCount = 0;
    std::uint8_t m_emissionOperationCount = 0;
    std::uint32_t m_capacity = 0;
    std::uint8_t m_offsetToParticleState = 0;
};

static_assert(sizeof(PParticleProcessHeader) == 32, "the process header is 32 bytes");

}  // namespace PParticle
}  // namespace Zizuz
