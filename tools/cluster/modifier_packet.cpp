// Modifier-network packets.
#include "tools/cluster/modifier_packet.h"

namespace ZizuzTools {
namespace {

std::uint32_t codesAt() {
    return kPacketHeaderSize;
}

// Two codes put the first instance at 32 + 2 * 32 = 96.
std::uint32_t instancesAt(const PacketDescription& description) {
    return codesAt() + kPacketRecordSize * static_cast<std::uint32_t>(description.m_codes.size());
}

// With two codes and three instances the buffer records start at 96 + 3 * 32 = 192.
std::uint32_t buffersAt(const PacketDescription& description) {
    return instancesAt(description) + kPacketRecordSize * static_cast<std::uint32_t>(description.m_instances.size());
}

}  // namespace

// The total is worked out before filling, since the header stores it. One code, one instance and
// three buffers take 32 + 32 + 32 + 6 = 102 bytes.
FieldImage buildModifierPacket(const PacketDescription& description) {
    const auto buffers = static_cast<std::uint32_t>(description.m_inputSizes.size() + description.m_outputSizes.size());
    const std::uint32_t size = buffersAt(description) + 2 * buffers;
    FieldImage image(size);
    image.set(0, 4, size);
    image.set(4, 4, description.m_codes.size());
    image.set(8, 4, description.m_instances.size());
    image.set(12, 2, description.m_inputSizes.size());
    image.set(14, 2, description.m_outputSizes.size());
    image.set(16, 4, description.m_totalPersistentStateSize);
    image.set(20, 4, description.m_totalStateBlockSize);
    for (std::size_t code = 0; code < description.m_codes.size(); ++code) {
        const std::uint32_t at = codesAt() + kPacketRecordSize * static_cast<std::uint32_t>(code);
        image.set(at, 8, 0);
        image.set(at + 8, 4, description.m_codes[code].m_inputCount);
        image.set(at + 12, 4, description.m_codes[code].m_outputCount);
    }
    for (std::size_t instance = 0; instance < description.m_instances.size(); ++instance) {
        const PacketInstance& record = description.m_instances[instance];
        const std::uint32_t at = instancesAt(description) + kPacketRecordSize * static_cast<std::uint32_t>(instance);
        image.set(at, 4, record.m_persistentStateOffset);
        image.set(at + 4, 4, record.m_stateBlockOffset);
        image.set(at + 8, 1, record.m_codeIndex);
        // Two offsets and the code index use 9 of the record's 32 bytes, which leaves 23; further
        // indices are dropped, as they would run into the next record.
        for (std::size_t index = 0; index < record.m_indices.size() && index < 23; ++index) {
            image.set(at + 9 + static_cast<std::uint32_t>(index), 1, record.m_indices[index]);
        }
    }
    // One cursor runs through both loops, so output k has the buffer index m_inputSizes.size() +
    // k.
    std::uint32_t at = buffersAt(description);
    for (std::uint16_t bytes : description.m_inputSizes) {
        image.set(at, 2, bytes);
        at += 2;
    }
    for (std::uint16_t bytes : description.m_outputSizes) {
        image.set(at, 2, bytes);
        at += 2;
    }
    return image;
}

std::vector<std::uint8_t> modifierPacketBytes(const PacketDescription& description, ByteOrder order) {
    return buildModifierPacket(description).bytes(order);
}

// Field offsets are recomputed from the description, so it must be the one the packet was built
// from. The cases that change an instance need at least one instance.
void damageModifierPacket(FieldImage& packet, const PacketDescription& description, PacketDamage damage) {
    const std::uint32_t instance = instancesAt(description);
    switch (damage) {
        case PacketDamage::kSizeShort:
            // Leaves out the 2-byte buffer records, so the size is short only if there is at least
            // one buffer.
            packet.set(0, 4, buffersAt(description));
            break;
        case PacketDamage::kCodeIndex:
            packet.set(instance + 8, 1, description.m_codes.size());
            break;
        case PacketDamage::kTooManyStreams:
            // 20 + 4 = 24 indices, one more than the 23 index bytes of a record.
            packet.set(codesAt() + 8, 4, 20);
            packet.set(codesAt() + 12, 4, 4);
            break;
        case PacketDamage::kBufferIndex:
            // The first index past the end: two inputs and one output have the indices 0 to 2, and
            // 3 is written.
            packet.set(instance + 9, 1, description.m_inputSizes.size() + description.m_outputSizes.size());
            break;
        case PacketDamage::kInputCount:
            packet.set(12, 2, description.m_inputSizes.size() + 1);
            break;
        case PacketDamage::kCodeCounts:
            packet.set(codesAt() + 8, 4, description.m_codes.empty() ? 1 : description.m_codes[0].m_inputCount + 1);
            break;
    }
}

}  // namespace ZizuzTools
