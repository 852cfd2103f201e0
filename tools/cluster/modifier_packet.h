// A builder of modifier-network instruction packets: the 32-byte header,
// 32-byte code and instance records (23 index bytes each) and 2-byte
// buffer records, inputs first; in either byte order, and damaged on request.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace ZizuzTools {

struct PacketCode {
    std::uint32_t m_inputCount = 0;
    std::uint32_t m_outputCount = 0;
};

struct PacketInstance {
    std::uint32_t m_persistentStateOffset = 0;
    std::uint32_t m_stateBlockOffset = 0;
    std::uint8_t m_codeIndex = 0;
    // The code's input buffer indices, then its output buffer indices.
    std::vector<std::uint8_t> m_indices;
};

struct PacketDescription {
    std::vector<PacketCode> m_codes;
    std::vector<PacketInstance> m_instances;
    std::vector<std::uint16_t> m_inputSizes;
    std::vector<std::uint16_t> m_outputSizes;
    std::uint32_t m_totalPersistentStateSize = 0;
    std::uint32_t m_totalStateBlockSize = 0;
};

// Field offsets of the layout.
constexpr std::uint32_t kPacketHeaderSize = 32;
constexpr std::uint32_t kPacketRecordSize = 32;

// The packet; m_size is its exact byte count, code records leave their
// modifier reference 0 (loading sets it from the network).
FieldImage buildModifierPacket(const PacketDescription& description);
std::vector<std::uint8_t> modifierPacketBytes(const PacketDescription& description, ByteOrder order);

enum class PacketDamage {
    kSizeShort,          // m_size below what the records take
    kCodeIndex,          // an instance names a code past the code count
    kTooManyStreams,     // a code with 20 inputs and 4 outputs
    kBufferIndex,        // an index past the buffers
    kInputCount,         // one network input more than the network has
    kCodeCounts,         // a code's counts differ from its modifier's
};
// Damages a built packet image in place.
void damageModifierPacket(FieldImage& packet, const PacketDescription& description, PacketDamage damage);

}  // namespace ZizuzTools
