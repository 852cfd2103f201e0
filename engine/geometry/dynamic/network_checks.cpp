// The checks after load: cluster data is outside input, and the executor,
// the state writers and the kernels index with it, so a network or a mesh
// that breaks a rule fails the load (6) with a line naming the rule.
#include <cstdarg>
#include <cstdio>

#include "engine/core/cluster.h"
#include "engine/core/data_type.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PDynamicGeometry {
namespace {

// Decides whether loaded networks and the meshes using them may be run. The static checkLoaded
// functions walk a list's live objects and keep the first failure. The network check compares the
// info packet with the network's arrays and the registered modifiers, and also binds each used
// code record to its modifier, so it prepares data as well as testing it. The mesh check runs the
// network check first when it has a cluster, because it then reads the packet to bound input
// storage and bone indices. Broken rules are reported through refuse, which logs them and supplies
// the error result.
PResult refuse(const char* object, const void* address, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Formats into a fixed buffer, so a rule longer than 255 characters is cut off. Returning the
// error lets callers log and leave in one statement.
PResult refuse(const char* object, const void* address, const char* format, ...) {
    char rule[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(rule, sizeof rule, format, arguments);
    va_end(arguments);
    logPrintf(3, "%s at %p refused: %s\n", object, address, rule);
    return ZE_RESULT_CORRUPT_DATA_SOURCE;
}

// The bytes the storage of an instance list of the cluster (of the class,
// when one is given) offers from the address on: its objects, then its
// array data and extra area; 0 when the address lies in no such list.
std::uint64_t storageFrom(PCluster* cluster, const void* address, PClassDescriptor* listClass) {
    // Zero bytes means any non-empty need fails: without a cluster, a packet with a nonzero m_size
    // is refused.
    if (cluster == nullptr) {
        return 0;
    }
    const auto* start = static_cast<const unsigned char*>(address);
    for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
         list = cluster->m_instanceLists.next(list)) {
        if ((listClass != nullptr && list->m_class != listClass) || list->m_data == nullptr) {
            continue;
        }
        // Three 32-byte objects with 100 spare bytes span 196 bytes, so an address at offset 96
        // has 100 left. The end itself is outside, and a list with no bytes matches nothing.
        const unsigned char* end = list->m_data + std::uint64_t{list->m_class->m_size} * list->m_count + list->m_spare;
        if (start >= list->m_data && start < end) {
            return static_cast<std::uint64_t>(end - start);
        }
    }
    return 0;
}

// Restricted to lists of the packet class, so a packet pointer into other objects' storage counts
// as having none.
std::uint64_t packetStorage(PCluster* cluster, PModifierNetworkInfoPacket* packet) {
    return storageFrom(cluster, packet, PModifierNetworkInfoPacket::getStaticClassDescriptor());
}

}  // namespace

// May run more than once on a network, from its own list and from each mesh segment that uses it:
// the code bindings are cleared and set again each time.
PResult PModifierNetwork::checkLoadedNetwork(PCluster* cluster) {
    const char* name = "PModifierNetwork";
    const std::uint32_t n = m_modifiers.count();
    if (m_infoPacket == nullptr) {
        // Without a packet only a network with no modifiers and no outputs passes; it has nothing
        // to run.
        return n == 0 && m_outputs.count() == 0 ? ZE_RESULT_NO_ERROR : refuse(name, this, "it has no packet");
    }
    PModifierNetworkInfoPacket& packet = *m_infoPacket;
    const std::uint32_t inputs = packet.m_inputCount;
    const std::uint32_t outputs = packet.m_outputCount;
    const std::uint64_t needed =
        PModifierNetworkInfoPacket::sizeFor(packet.m_modifierCodeCount, packet.m_modifierInstanceCount, inputs + outputs);
    // Together with the next test this places the records inside the storage: their bytes fit in
    // m_size, and m_size fits in what the list offers. Both come before the record arrays are
    // touched.
    if (packet.m_size < needed) {
        return refuse(name, this, "the packet's m_size %u is smaller than its records' %llu bytes", packet.m_size,
                      static_cast<unsigned long long>(needed));
    }
    if (packet.m_size > packetStorage(cluster, m_infoPacket)) {
        return refuse(name, this, "the packet's m_size %u runs past its storage", packet.m_size);
    }
    if (inputs != m_inputs.count() || outputs != m_outputs.count() || packet.m_modifierInstanceCount != n) {
        return refuse(name, this, "the packet's counts (%u inputs, %u outputs, %u instances) differ from the network's "
                      "(%u, %u, %u)", inputs, outputs, packet.m_modifierInstanceCount, m_inputs.count(),
                      m_outputs.count(), n);
    }
    // With at most 256 buffers, the highest buffer index is 255.
    if (inputs + outputs > 256) {
        return refuse(name, this, "%u buffers are more than the packet can address", inputs + outputs);
    }
    // Every modifier this network runs writes at most one state block, so
    // one element of every buffer must fit the executor's scratch area.
    PModifierNetworkInfoPacket_ModifierCode* codes = packet.codes();
    PModifierNetworkInfoPacket_ModifierInstance* instances = packet.instances();
    PModifierNetworkInfoPacket_Buffer* sizes = packet.buffers();
    // Drops whatever pointers came with the data, so that the comparison below sees only bindings
    // made in this run. A code that no instance uses stays null.
    for (std::uint32_t code = 0; code < packet.m_modifierCodeCount; ++code) {
        codes[code].m_modifier = nullptr;
    }
    for (std::uint32_t k = 0; k < n; ++k) {
        PModifier* modifier = m_modifiers[k].m_modifier;
        const PModifierNetworkInfoPacket_ModifierInstance& instance = instances[k];
        // Only a registered modifier is read (and its m_process called).
        if (modifier == nullptr || !isRegisteredModifier(modifier)) {
            return refuse(name, this, "modifier %u names no registered modifier", k);
        }
        // Must precede the reference taken below, which indexes the code records.
        if (instance.m_codeIndex >= packet.m_modifierCodeCount) {
            return refuse(name, this, "instance %u uses code %u of %u", k, instance.m_codeIndex,
                          packet.m_modifierCodeCount);
        }
        PModifierNetworkInfoPacket_ModifierCode& code = codes[instance.m_codeIndex];
        // Summed in 64 bits so that huge counts cannot wrap to a small total. This also bounds the
        // reads of m_inputOutputIndices below: 20 inputs and 4 outputs make 24 and are refused.
        if (std::uint64_t{code.m_inputCount} + code.m_outputCount > PModifierNetworkInfoPacket_ModifierInstance::kMaxStreams) {
            return refuse(name, this, "code %u has %u inputs and %u outputs, more than 23", instance.m_codeIndex,
                          code.m_inputCount, code.m_outputCount);
        }
        if (code.m_inputCount != modifier->m_inputStreams.count() ||
            code.m_outputCount != modifier->m_outputStreams.count()) {
            return refuse(name, this, "code %u declares %u inputs and %u outputs where \"%s\" has %u and %u",
                          instance.m_codeIndex, code.m_inputCount, code.m_outputCount, modifier->m_name,
                          modifier->m_inputStreams.count(), modifier->m_outputStreams.count());
        }
        // Instances may share a code record, but it holds one modifier pointer, so they must all
        // name the same modifier.
        if (code.m_modifier != nullptr && code.m_modifier != modifier) {
            return refuse(name, this, "code %u is run as two different modifiers", instance.m_codeIndex);
        }
        // The code's modifier is the one the network names for this use.
        code.m_modifier = modifier;
        for (std::uint32_t j = 0; j < code.m_inputCount + code.m_outputCount; ++j) {
            // Buffers are numbered inputs first, then outputs. With 3 inputs and 2 outputs, 0 to 2
            // are inputs and 3 to 4 outputs. A modifier may read any of the five, which is how it
            // takes another's result, but may write only 3 or 4, so the network's inputs stay
            // unchanged.
            const std::uint32_t x = instance.m_inputOutputIndices[j];
            const bool isOutput = j >= code.m_inputCount;
            if (x >= inputs + outputs || (isOutput && x < inputs)) {
                return refuse(name, this, "instance %u uses buffer %u of %u inputs and %u outputs", k, x, inputs,
                              outputs);
            }
            const PModifierStreamDesc& stream =
                isOutput ? modifier->m_outputStreams[j - code.m_inputCount] : modifier->m_inputStreams[j];
            // Sizes must match exactly, not just suffice, since the element size is also what the
            // mesh check multiplies to find an input's extent.
            const std::uint32_t expected = getDataTypeSize(static_cast<std::uint32_t>(stream.m_dataType));
            if (sizes[x].m_elementSize != expected) {
                return refuse(name, this, "buffer %u holds %u-byte elements where \"%s\" needs %u", x,
                              sizes[x].m_elementSize, modifier->m_name, expected);
            }
        }
        const PModifierAndInputs& use = m_modifiers[k];
        // The network describes its inputs a second time outside the packet, and state writers
        // such as writeMorphWeights go by that description, so it is checked too.
        if (use.m_inputs.count() != modifier->m_inputStreams.count()) {
            return refuse(name, this, "modifier %u has %u inputs where \"%s\" has %u", k, use.m_inputs.count(),
                          modifier->m_name, modifier->m_inputStreams.count());
        }
        for (const PRenderStreamInput& input : use.m_inputs) {
            // A negative m_source marks a network input. m_stream is signed, so its sign is tested
            // before the cast.
            if (input.m_source < 0 && (input.m_stream < 0 || static_cast<std::uint32_t>(input.m_stream) >= m_inputs.count())) {
                return refuse(name, this, "modifier %u reads network input %d of %u", k, input.m_stream,
                              m_inputs.count());
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PModifierNetwork::checkLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    forEachLiveObject<PModifierNetwork>(list, [&result, list](PModifierNetwork& network) {
        // Later objects are still visited after a failure but no longer checked, so the first
        // error is the one returned.
        if (result == ZE_RESULT_NO_ERROR) {
            result = network.checkLoadedNetwork(list->m_cluster);
        }
    });
    return result;
}

// Without a cluster the network checks and the storage extents are left out, as both need its
// instance lists.
PResult PModifierNetworkDynamicMesh::checkLoadedMesh(PCluster* cluster) {
    const char* name = "PModifierNetworkDynamicMesh";
    // Entry s describes segment s; the reads of m_segments below depend on the equal counts.
    if (m_segmentInputs.count() != m_segments.count()) {
        return refuse(name, this, "%u segment inputs for %u segments", m_segmentInputs.count(), m_segments.count());
    }
    for (std::uint32_t s = 0; s < m_segmentInputs.count(); ++s) {
        const PModifierNetworkDynamicMeshSegment& entry = m_segmentInputs[s];
        PModifierNetwork* network = entry.m_modifierNetwork;
        // A segment without a network is allowed and has nothing to check.
        if (network == nullptr) {
            continue;
        }
        // The packet is read below; the network's own list may be checked
        // after this one.
        if (cluster != nullptr) {
            if (PResult result = network->checkLoadedNetwork(cluster); result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        const std::uint32_t inputs = network->m_inputs.count();
        const std::uint32_t outputs = network->m_outputs.count();
        // Start 4 with 3 inputs needs at least 7 entries. The 64-bit sum matters: a start of
        // 4294967295 plus 2 would wrap to 1 and pass.
        if (std::uint64_t{entry.m_segmentInputGroupStart} + inputs > m_modifierNetworkInputs.count()) {
            return refuse(name, this, "segment %u reads inputs %u to %u of %u", s, entry.m_segmentInputGroupStart,
                          entry.m_segmentInputGroupStart + inputs, m_modifierNetworkInputs.count());
        }
        if (std::uint64_t{entry.m_segmentOutputGroupStart} + outputs > m_modifierNetworkOutputs.count()) {
            return refuse(name, this, "segment %u maps outputs %u to %u of %u", s, entry.m_segmentOutputGroupStart,
                          entry.m_segmentOutputGroupStart + outputs, m_modifierNetworkOutputs.count());
        }
        for (std::uint32_t input = 0; input < inputs; ++input) {
            const std::uint8_t* data = m_modifierNetworkInputs[entry.m_segmentInputGroupStart + input];
            if (data == nullptr) {
                return refuse(name, this, "segment %u has no data for network input %u", s, input);
            }
            // The network reads every element of every input in place.
            if (cluster != nullptr && network->m_infoPacket != nullptr) {
                // 100 elements of 12 bytes need 1200 bytes from the data pointer on. No class is
                // given to the lookup, since the input may lie in any of the cluster's lists.
                const std::uint64_t bytes = std::uint64_t{network->m_infoPacket->buffers()[input].m_elementSize} *
                                            (s < m_segments.count() ? m_segments[s].m_elementCount : 0);
                if (bytes > storageFrom(cluster, data, nullptr)) {
                    return refuse(name, this, "segment %u's network input %u needs %llu bytes past its storage", s,
                                  input, static_cast<unsigned long long>(bytes));
                }
            }
        }
        // Stays null when there is no mesh or it has too few segments; the palette then counts as
        // empty.
        const PGeometry::PMeshSegment* meshSegment =
            m_mesh != nullptr && s < m_mesh->m_meshSegments.count() ? &m_mesh->m_meshSegments[s] : nullptr;
        // The context must fit its 16-bit offsets with this segment's palette.
        PModifierRenderContext record{meshSegment, nullptr, 0, m_mesh};
        // A temporary instance that only carries the network into the size query. Its pointer is
        // set directly instead of through setModifierNetwork, which would allocate user data and
        // state. Morph modifiers report the same size with or without user data.
        PModifierNetworkInstance probe;
        probe.m_modifierNetwork = const_cast<PModifierNetwork*>(network);
        PModifierSetupContext setup{&record, nullptr, &probe, 0};
        const std::uint32_t contextSize = network->getExecutionContextSize(&setup);
        probe.m_modifierNetwork = nullptr;
        // Exactly 65536 bytes still passes.
        if (contextSize > 0x10000) {
            return refuse(name, this, "segment %u needs a %u-byte context, more than 64 KiB", s, contextSize);
        }
        // Skin indices read from the network's inputs address the palette.
        const PModifierNetworkInfoPacket* packet = network->m_infoPacket;
        if (packet == nullptr) {
            continue;
        }
        auto* instances = const_cast<PModifierNetworkInfoPacket*>(packet)->instances();
        for (std::uint32_t k = 0; k < network->m_modifiers.count(); ++k) {
            const PModifier* modifier = network->m_modifiers[k].m_modifier;
            for (std::uint32_t j = 0; modifier != nullptr && j < modifier->m_inputStreams.count(); ++j) {
                // Data types are identified by address, not by name or content.
                if (modifier->m_inputStreams[j].m_renderDataType != &PGeometry::g_renderDataTypeSkinIndices) {
                    continue;
                }
                const std::uint32_t x = instances[k].m_inputOutputIndices[j];
                // This buffer is another modifier's output, so it has no values to inspect yet.
                if (x >= inputs) {
                    continue;
                }
                // With no mesh segment the palette has 0 bones, so the first index found is
                // refused.
                const std::uint32_t bones = meshSegment != nullptr ? meshSegment->m_skinBones.count() : 0;
                const std::uint8_t* indices = m_modifierNetworkInputs[entry.m_segmentInputGroupStart + x];
                // Each element holds four one-byte indices: 100 elements give 400 bytes to test,
                // and a 30-bone palette accepts 0 to 29. All four are tested, whatever weight goes
                // with them.
                const std::uint64_t bytes = std::uint64_t{4} * m_segments[s].m_elementCount;
                for (std::uint64_t b = 0; b < bytes; ++b) {
                    if (indices[b] >= bones) {
                        return refuse(name, this, "segment %u skins with bone %u of a %u-bone palette", s,
                                      indices[b], bones);
                    }
                }
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PModifierNetworkDynamicMesh::checkLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    // Passes the list's own cluster, which turns on the network and storage checks for each mesh.
    forEachLiveObject<PModifierNetworkDynamicMesh>(list, [&result, list](PModifierNetworkDynamicMesh& mesh) {
        if (result == ZE_RESULT_NO_ERROR) {
            result = mesh.checkLoadedMesh(list->m_cluster);
        }
    });
    return result;
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
