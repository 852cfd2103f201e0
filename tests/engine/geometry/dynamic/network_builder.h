// Networks for the dynamic-geometry tests, built as cluster objects: the
// packet from the tools' packet builder in a header list of its own, the
// network's arrays beside it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/utility_dynamic_geometry.h"
#include "tests/engine/geometry/geometry_device_fixture.h"
#include "tools/cluster/modifier_packet.h"

namespace DynamicTest {

using namespace Zizuz;
using namespace Zizuz::PDynamicGeometry;

inline void ensureDynamicGeometryStarted() {
    GeometryTest::ensureGeometryStarted();
}

template <class T>
T* create(PCluster& cluster, std::uint32_t count = 1) {
    return static_cast<T*>(static_cast<PBase*>(cluster.create(count, T::getStaticClassDescriptor(), 0)));
}

inline PModifierNetworkInfoPacket* placePacket(PCluster& cluster, const ZizuzTools::FieldImage& image) {
    PClassDescriptor* descriptor = PModifierNetworkInfoPacket::getStaticClassDescriptor();
    PInstanceList* list = cluster.allocateInstances(1, descriptor, image.size() - descriptor->m_size);
    if (list == nullptr) {
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes = image.bytes(ZizuzTools::ByteOrder::kLittle);
    std::memcpy(list->m_data, bytes.data(), bytes.size());
    return reinterpret_cast<PModifierNetworkInfoPacket*>(list->m_data);
}

// One use of a modifier: its inputs as (source, stream) pairs.
struct Use {
    PModifier* m_modifier;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_inputs;
    // Packet buffer indices: inputs, then outputs.
    std::vector<std::uint8_t> m_indices;
};

struct NetworkSpec {
    std::vector<Use> m_uses;
    // Element sizes and m_info of the network inputs, and the output sizes.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> m_inputs;
    std::vector<std::uint16_t> m_outputs;
};

inline ZizuzTools::PacketDescription packetOf(const NetworkSpec& spec) {
    ZizuzTools::PacketDescription description;
    for (std::size_t k = 0; k < spec.m_uses.size(); ++k) {
        const Use& use = spec.m_uses[k];
        description.m_codes.push_back(
            {use.m_modifier->m_inputStreams.count(), use.m_modifier->m_outputStreams.count()});
        ZizuzTools::PacketInstance instance;
        instance.m_codeIndex = static_cast<std::uint8_t>(k);
        instance.m_indices = use.m_indices;
        description.m_instances.push_back(instance);
    }
    for (const auto& input : spec.m_inputs) {
        description.m_inputSizes.push_back(input.first);
    }
    description.m_outputSizes = spec.m_outputs;
    return description;
}

// The network and its packet in the cluster; damage applies to the packet image.
inline PModifierNetwork* buildNetwork(PCluster& cluster, const NetworkSpec& spec,
                                      const ZizuzTools::PacketDamage* damage = nullptr) {
    PModifierNetwork* network = create<PModifierNetwork>(cluster);
    if (network == nullptr) {
        return nullptr;
    }
    const ZizuzTools::PacketDescription description = packetOf(spec);
    ZizuzTools::FieldImage image = ZizuzTools::buildModifierPacket(description);
    if (damage != nullptr) {
        ZizuzTools::damageModifierPacket(image, description, *damage);
    }
    network->m_infoPacket = placePacket(cluster, image);
    network->m_modifiers.resize(static_cast<std::uint32_t>(spec.m_uses.size()));
    for (std::size_t k = 0; k < spec.m_uses.size(); ++k) {
        PModifierAndInputs& entry = network->m_modifiers[static_cast<std::uint32_t>(k)];
        entry.m_modifier = spec.m_uses[k].m_modifier;
        entry.m_inputs.resize(static_cast<std::uint32_t>(spec.m_uses[k].m_inputs.size()));
        for (std::size_t j = 0; j < spec.m_uses[k].m_inputs.size(); ++j) {
            entry.m_inputs[static_cast<std::uint32_t>(j)].m_source = spec.m_uses[k].m_inputs[j].first;
            entry.m_inputs[static_cast<std::uint32_t>(j)].m_stream = spec.m_uses[k].m_inputs[j].second;
        }
    }
    network->m_inputs.resize(static_cast<std::uint32_t>(spec.m_inputs.size()));
    for (std::size_t i = 0; i < spec.m_inputs.size(); ++i) {
        network->m_inputs[static_cast<std::uint32_t>(i)] = PModifierNetworkBuffer{};
        network->m_inputs[static_cast<std::uint32_t>(i)].m_elementSize = spec.m_inputs[i].first;
        network->m_inputs[static_cast<std::uint32_t>(i)].m_info = spec.m_inputs[i].second;
    }
    network->m_outputs.resize(static_cast<std::uint32_t>(spec.m_outputs.size()));
    for (std::size_t o = 0; o < spec.m_outputs.size(); ++o) {
        network->m_outputs[static_cast<std::uint32_t>(o)] = PModifierNetworkBuffer{};
        network->m_outputs[static_cast<std::uint32_t>(o)].m_elementSize = spec.m_outputs[o];
    }
    return network;
}

// Morph33 of inputs 0-2 into output 0 (scratch), then Skin of output 0 with
// normals (3), weights (4) and indices (5) into outputs 1 and 2.
inline NetworkSpec morphThenSkin() {
    NetworkSpec spec;
    spec.m_uses.push_back({&g_modifierMorph33, {{-1, 0}, {-1, 1}, {-1, 2}}, {0, 1, 2, 6}});
    spec.m_uses.push_back({&g_modifierSkin, {{0, 0}, {-1, 3}, {-1, 4}, {-1, 5}}, {6, 3, 4, 5, 7, 8}});
    spec.m_inputs = {{12, 0}, {12, 1}, {12, 2}, {12, 0}, {16, 0}, {4, 0}};
    spec.m_outputs = {12, 12, 12};
    return spec;
}

// The matrices of a draw: the instance's world matrix, then joints 0 and 1.
inline void fillDrawHierarchy(PMatrix4 matrices[3]) {
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    const float joint0[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1};
    const float joint1[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 3, 1};
    std::memcpy(matrices[0].m_elements, world, sizeof world);
    std::memcpy(matrices[1].m_elements, joint0, sizeof joint0);
    std::memcpy(matrices[2].m_elements, joint1, sizeof joint1);
}

// A block for a context of size bytes behind the caller's 16, 16-aligned.
class ContextBlock {
public:
    explicit ContextBlock(std::uint32_t size) : m_storage((16 + size + 15) / 16 + 1) {}
    void* get() { return m_storage.data(); }
    PModifierNetworkExecutionContext* context() { return PModifierNetworkExecutionContext::of(get()); }

private:
    struct alignas(16) Words {
        std::uint64_t m_words[2];
    };
    std::vector<Words> m_storage;
};

}  // namespace DynamicTest
