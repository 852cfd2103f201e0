// Modifier networks: compiled sequences of modifier invocations that read
// and write whole vertex streams, with their instruction packet, the
// per-segment execution context and the batched executor that stages every
// intermediate stream in one 2 MiB scratch area.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/dynamic/modifier.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

namespace PDynamicGeometry {

class PRenderStreamInput : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Negative: a network input (m_stream indexes the network's inputs);
    // otherwise the output of a modifier.
    std::int32_t m_source = -1;
    std::int32_t m_stream = -1;
};

class PModifierAndInputs : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PModifierAndInputs() = default;
    PModifierAndInputs(const PModifierAndInputs& other) { *this = other; }
    PModifierAndInputs& operator=(const PModifierAndInputs& other);

    PModifier* m_modifier = nullptr;
    std::uint32_t m_persistentStateOffset = 0;
    // Carried; the execution context lays the state blocks out itself.
    std::uint32_t m_stateBlockOffset = 0;
    PArray<PRenderStreamInput, 4> m_inputs;
};

class PModifierNetworkBuffer : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PGeometry::PRenderDataType* m_type = nullptr;
    // Carried, not read at run time.
    std::uint32_t m_modifier = 0;
    std::uint32_t m_stream = 0;
    std::uint32_t m_elementSize = 0;
    // For morph inputs: the index of the buffer's weight.
    std::uint32_t m_info = 0;
};

struct PModifierNetworkInfoPacket_ModifierCode {
    ZIZUZ_REFLECTED_CLASS();

    // Set from the network's modifier list by the check after load; the
    // file's bytes here are never used.
    PModifier* m_modifier;
    std::uint32_t m_inputCount;
    std::uint32_t m_outputCount;
    std::uint8_t m_reserved[16];
};

struct PModifierNetworkInfoPacket_ModifierInstance {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kMaxStreams = 23;

    std::uint32_t m_persistentStateOffset;
    std::uint32_t m_stateBlockOffset;
    std::uint8_t m_codeIndex;
    // The code's inputs, then its outputs: 0..I-1 network inputs, I + n output n.
    std::uint8_t m_inputOutputIndices[kMaxStreams];
};

struct PModifierNetworkInfoPacket_Buffer {
    ZIZUZ_REFLECTED_CLASS();

    std::uint16_t m_elementSize;
};

// A header object followed by its records: code records, instance records
// (32 bytes each) and 2-byte buffer records, inputs first.
class alignas(16) PModifierNetworkInfoPacket : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kHeaderSize = 32;
    static constexpr std::uint32_t kRecordSize = 32;

    // Bytes the records of these counts take behind the header, header included.
    static std::uint64_t sizeFor(std::uint64_t codes, std::uint64_t instances, std::uint64_t buffers) {
        return kHeaderSize + kRecordSize * (codes + instances) + 2 * buffers;
    }
    PModifierNetworkInfoPacket_ModifierCode* codes() {
        return reinterpret_cast<PModifierNetworkInfoPacket_ModifierCode*>(reinterpret_cast<unsigned char*>(this) +
                                                                          kHeaderSize);
    }
    PModifierNetworkInfoPacket_ModifierInstance* instances() {
        return reinterpret_cast<PModifierNetworkInfoPacket_ModifierInstance*>(codes() + m_modifierCodeCount);
    }
    PModifierNetworkInfoPacket_Buffer* buffers() {
        return reinterpret_cast<PModifierNetworkInfoPacket_Buffer*>(instances() + m_modifierInstanceCount);
    }

    std::uint32_t m_size = 0;
    std::uint32_t m_modifierCodeCount = 0;
    std::uint32_t m_modifierInstanceCount = 0;
    std::uint16_t m_inputCount = 0;
    std::uint16_t m_outputCount = 0;
    std::uint32_t m_totalPersistentStateSize = 0;
    std::uint32_t m_totalStateBlockSize = 0;
    std::uint8_t m_reserved[8] = {};
};
static_assert(sizeof(PModifierNetworkInfoPacket) == 32, "the packet header is 32 bytes");
static_assert(sizeof(PModifierNetworkInfoPacket_ModifierCode) == 32, "code records are 32 bytes");
static_assert(sizeof(PModifierNetworkInfoPacket_ModifierInstance) == 32, "instance records are 32 bytes");

// The context block behind the caller's two 64-bit words; offsets count
// from m_infoPacket.
struct PModifierNetworkExecutionContext {
    static constexpr std::uint32_t kFixedSize = 64;

    PModifierNetworkInfoPacket* m_infoPacket;
    void* const* m_inputPointers;
    void* m_persistentState;
    std::uint16_t m_packetSize;
    std::uint16_t m_inputPointersSize;
    std::uint16_t m_persistentStateSize;
    std::uint16_t m_outputPointersOffset;
    std::uint32_t m_elementCount;
    std::uint32_t* m_completionWord;
    std::uint32_t m_completionValue;
    std::uint64_t* m_pendingWordAddress;
    // The 16-bit state-block offsets (one per modifier, 0xFFFF up to the
    // next 16-byte boundary) follow at kFixedSize.

    unsigned char* base() { return reinterpret_cast<unsigned char*>(this); }
    void** outputPointers() { return reinterpret_cast<void**>(base() + m_outputPointersOffset); }
    std::uint16_t* stateBlockOffsets() { return reinterpret_cast<std::uint16_t*>(base() + kFixedSize); }
    const void* stateBlock(std::uint32_t modifier) { return base() + stateBlockOffsets()[modifier]; }
    // The context of a caller's block: behind its first 16 bytes.
    static PModifierNetworkExecutionContext* of(void* block) {
        return reinterpret_cast<PModifierNetworkExecutionContext*>(static_cast<unsigned char*>(block) + 16);
    }
};
static_assert(sizeof(PModifierNetworkExecutionContext) == PModifierNetworkExecutionContext::kFixedSize,
              "64 bytes of fixed fields");

class PModifierNetwork : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The shared scratch area of every execution.
    static constexpr std::uint32_t kScratchSize = 2u << 20;

    PModifierNetwork() = default;
    PModifierNetwork(const PModifierNetwork&) = delete;
    PModifierNetwork& operator=(const PModifierNetwork&) = delete;

    // Bytes initExecutionContext writes behind the block's first 16.
    std::uint32_t getExecutionContextSize(PModifierSetupContext* setup) const;
    void initExecutionContext(void* block, PModifierSetupContext* setup) const;
    // Runs m_elementCount elements in batches and stores the completion
    // value; returns the block.
    static void* execute(void* block);
    // Elements per batch for the per-element byte total; 0 when one element
    // does not fit the scratch area.
    static std::uint32_t batchSize(std::uint64_t bytesPerElement);

    // The rules the executor relies on, checked once after load; 6 and a
    // log line naming the network and the rule.
    // The packet must lie in an instance list of the cluster.
    PResult checkLoadedNetwork(PCluster* cluster);
    static PResult checkLoaded(PInstanceList* list);

    std::uint32_t m_totalOutputElementSize = 0;
    PArray<PModifierAndInputs> m_modifiers;
    std::uint32_t m_totalInputCount = 0;
    PArray<PModifierNetworkBuffer> m_inputs;
    PArray<PModifierNetworkBuffer> m_outputs;
    PModifierNetworkInfoPacket* m_infoPacket = nullptr;
    std::uint32_t m_totalPersistentStateSize = 0;
    std::uint32_t m_totalStateBlockSize = 0;
    bool m_isCompiled = false;
    PArray<std::int32_t, 4> m_inputElementCountSources;
};

// The start of the fixed part's offsets table rounded to 16: where the
// first state block of a network of n modifiers begins.
constexpr std::uint32_t firstStateBlockOffset(std::uint32_t modifierCount) {
    return (2 * modifierCount + 79) & ~15u;
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
