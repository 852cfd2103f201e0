// Modifier networks: reflection, the execution context and the batched executor.
#include "engine/geometry/dynamic/modifier_network.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/core/child_class_visitor.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/type_default.h"
#include "engine/geometry/dynamic/checked_descriptor.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PDynamicGeometry {
namespace {

// Describes modifier networks to the reflection system, lays out the memory block that one run
// needs, and runs the network over its elements in batches. A caller asks for the block size, has
// the block initialised, fills in input pointers, destinations and element count, and then calls
// execute. Sizing and initialising walk the modifiers in the same order and must agree byte for
// byte. During a run each output has a slot in one shared scratch area, guarded by a lock, and
// modifiers pass intermediate results to each other through these slots. Finished batches are
// copied from the slots to the outputs that have a destination.
constexpr std::uint32_t kMaxBuffers = 256;

alignas(64) unsigned char g_scratch[PModifierNetwork::kScratchSize];
// Executions share the scratch area: they run one after another.
std::mutex g_scratchLock;

// Rounds up to a multiple of 16: 0 stays 0, 1 and 16 give 16, 17 gives 32.
std::uint32_t roundUp16(std::uint32_t bytes) {
    return (bytes + 15u) & ~15u;
}

// Visits the records the header announces when they lie inside m_size.
void visitPacketRecords(void* basePointer, PIChildClassVisitor* visitor) {
    auto* packet = static_cast<PModifierNetworkInfoPacket*>(basePointer);
    // The counts come from the loaded header, so the sum is taken in 64 bits and compared with
    // m_size before a record is touched. One code, two instances and three buffers need 32 + 32 *
    // 3 + 2 * 3 = 134 bytes.
    const std::uint64_t needed = PModifierNetworkInfoPacket::sizeFor(
        packet->m_modifierCodeCount, packet->m_modifierInstanceCount,
        std::uint64_t{packet->m_inputCount} + packet->m_outputCount);
    if (needed > packet->m_size) {
        return;
    }
    if (packet->m_modifierCodeCount != 0) {
        visitor->visit(packet->codes(), packet->m_modifierCodeCount,
                       PModifierNetworkInfoPacket_ModifierCode::getStaticClassDescriptor(), 0);
    }
    if (packet->m_modifierInstanceCount != 0) {
        visitor->visit(packet->instances(), packet->m_modifierInstanceCount,
                       PModifierNetworkInfoPacket_ModifierInstance::getStaticClassDescriptor(), 0);
    }
    // Input and output buffer records lie next to each other, inputs first, so one visit covers
    // both.
    const std::uint32_t buffers = std::uint32_t{packet->m_inputCount} + packet->m_outputCount;
    if (buffers != 0) {
        visitor->visit(packet->buffers(), buffers, PModifierNetworkInfoPacket_Buffer::getStaticClassDescriptor(), 0);
    }
}

// Networks run on worker threads; the warning is given once per run.
std::atomic<bool> g_warnedBatch{false};

}  // namespace

ZIZUZ_DEFINE_CLASS(PRenderStreamInput, PClassDescriptorConcrete, Zizuz::PBase, "PRenderStreamInput")
void PRenderStreamInput::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PRenderStreamInput, m_source, 0);
    ZIZUZ_DATA_MEMBER(PRenderStreamInput, m_stream, 0);
}

// The inputs go through assign so that the copy gets its own list; the copy constructor relies on
// this operator as well. Self-assignment is skipped so that the list is not assigned from itself.
PModifierAndInputs& PModifierAndInputs::operator=(const PModifierAndInputs& other) {
    if (&other != this) {
        m_modifier = other.m_modifier;
        m_persistentStateOffset = other.m_persistentStateOffset;
        m_stateBlockOffset = other.m_stateBlockOffset;
        m_inputs.assign(other.m_inputs);
    }
    return *this;
}

ZIZUZ_DEFINE_CLASS(PModifierAndInputs, PClassDescriptorConcrete, Zizuz::PBase, "PModifierAndInputs")
void PModifierAndInputs::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierAndInputs, m_modifier, 0);
    ZIZUZ_DATA_MEMBER(PModifierAndInputs, m_persistentStateOffset, 0);
    ZIZUZ_DATA_MEMBER(PModifierAndInputs, m_stateBlockOffset, 0);
    ZIZUZ_DATA_MEMBER(PModifierAndInputs, m_inputs, 0);
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkBuffer, PClassDescriptorConcrete, Zizuz::PBase, "PModifierNetworkBuffer")
void PModifierNetworkBuffer::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkBuffer, m_type, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkBuffer, m_modifier, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkBuffer, m_stream, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkBuffer, m_elementSize, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkBuffer, m_info, 0);
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkInfoPacket_ModifierCode, PClassDescriptorConcrete, Zizuz::PBase,
                   "PModifierNetworkInfoPacket_ModifierCode")
void PModifierNetworkInfoPacket_ModifierCode::describeClass(PClassDescriptor* descriptor) {
    // The modifier pointer is not described here: it is no file data but is set after load.
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket_ModifierCode, m_inputCount, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket_ModifierCode, m_outputCount, 0);
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkInfoPacket_ModifierInstance, PClassDescriptorConcrete, Zizuz::PBase,
                   "PModifierNetworkInfoPacket_ModifierInstance")
void PModifierNetworkInfoPacket_ModifierInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket_ModifierInstance, m_persistentStateOffset, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket_ModifierInstance, m_stateBlockOffset, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket_ModifierInstance, m_codeIndex, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket_ModifierInstance, m_inputOutputIndices, 0);
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkInfoPacket_Buffer, PClassDescriptorConcrete, Zizuz::PBase,
                   "PModifierNetworkInfoPacket_Buffer")
void PModifierNetworkInfoPacket_Buffer::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket_Buffer, m_elementSize, 0);
}

// The records are not members of the packet but trail behind its header, so reflection reaches
// them through visitPacketRecords.
ZIZUZ_DEFINE_CLASS(PModifierNetworkInfoPacket, PClassDescriptorHeader, Zizuz::PBase, "PModifierNetworkInfoPacket",
                   &visitPacketRecords)
void PModifierNetworkInfoPacket::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket, m_size, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket, m_modifierCodeCount, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket, m_modifierInstanceCount, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket, m_inputCount, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket, m_outputCount, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket, m_totalPersistentStateSize, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInfoPacket, m_totalStateBlockSize, 0);
}

// The checked descriptor makes every loaded list of networks pass PModifierNetwork::checkLoaded,
// on whose rules execute depends.
ZIZUZ_DEFINE_CLASS(PModifierNetwork, PDynamicGeometry::PClassDescriptorChecked, Zizuz::PBase, "PModifierNetwork")
void PModifierNetwork::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_totalOutputElementSize, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_modifiers, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_totalInputCount, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_inputs, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_outputs, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_infoPacket, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_totalPersistentStateSize, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_totalStateBlockSize, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_isCompiled, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetwork, m_inputElementCountSources, 0);
}

namespace {

// Writers find the network through the instance: without one they see an
// instance of this network without user data (morph weights of 1), so that
// every state block the kernels read is written.
struct PProbeInstance {
    PProbeInstance(const PModifierNetwork* network, PModifierSetupContext* setup) : m_setup(setup) {
        if (setup->m_networkInstance == nullptr) {
            m_instance.m_modifierNetwork = const_cast<PModifierNetwork*>(network);
            setup->m_networkInstance = &m_instance;
        }
    }
    // Takes the temporary instance out of the setup again, because the setup outlives this object.
    // An instance supplied by the caller fails the comparison and stays in place.
    ~PProbeInstance() {
        if (m_setup->m_networkInstance == &m_instance) {
            m_setup->m_networkInstance = nullptr;
        }
    }
    PModifierSetupContext* m_setup;
    PModifierNetworkInstance m_instance;
};

}  // namespace

// Calls each state writer with a null destination to learn its size, and adds the sizes up just as
// initExecutionContext places the blocks. With three modifiers the first block starts at (6 + 79)
// & ~15 = 80; if one writer needs 20 bytes (rounded to 32) and there are two outputs, the result
// is 80 + 32 + 16 = 128. The caller's two leading words are not included.
std::uint32_t PModifierNetwork::getExecutionContextSize(PModifierSetupContext* setup) const {
    PProbeInstance probe(this, setup);
    const std::uint32_t n = m_modifiers.count();
    std::uint32_t size = firstStateBlockOffset(n);
    for (std::uint32_t index = 0; index < n; ++index) {
        // Writers learn from this index which modifier they are asked about, so it must be set
        // before each call.
        setup->m_modifierIndex = index;
        const PModifier* modifier = m_modifiers[index].m_modifier;
        if (modifier != nullptr && modifier->m_writeStateBlock != nullptr) {
            size += roundUp16(modifier->m_writeStateBlock(nullptr, setup));
        }
    }
    return size + 8 * m_outputs.count();
}

void PModifierNetwork::initExecutionContext(void* block, PModifierSetupContext* setup) const {
    auto* words = static_cast<std::uint64_t*>(block);
    PModifierNetworkExecutionContext* context = PModifierNetworkExecutionContext::of(block);
    context->m_infoPacket = m_infoPacket;
    context->m_packetSize = m_infoPacket != nullptr ? static_cast<std::uint16_t>(m_infoPacket->m_size) : 0;
    context->m_inputPointers = nullptr;
    context->m_inputPointersSize = 0;
    // Read before the probe exists: without an instance from the caller, the persistent state must
    // stay null and not refer to the probe, which is gone when this method returns.
    PModifierNetworkInstance* instance = setup->m_networkInstance;
    context->m_persistentState = instance != nullptr ? instance->m_persistentState.m_els : nullptr;
    context->m_persistentStateSize = instance != nullptr ? static_cast<std::uint16_t>(m_totalPersistentStateSize) : 0;
    context->m_elementCount = 0;
    context->m_completionWord = nullptr;
    context->m_completionValue = 0;
    // The second of the caller's two leading words; waitForFill clears it through this address
    // once the fill is done.
    context->m_pendingWordAddress = &words[1];
    PProbeInstance probe(this, setup);
    const std::uint32_t n = m_modifiers.count();
    std::uint32_t offset = firstStateBlockOffset(n);
    for (std::uint32_t index = 0; index < n; ++index) {
        // The offset is recorded even for a modifier without a writer, so that entry k belongs to
        // modifier k. Such a modifier takes no space and shares its offset with whatever follows.
        context->stateBlockOffsets()[index] = static_cast<std::uint16_t>(offset);
        setup->m_modifierIndex = index;
        const PModifier* modifier = m_modifiers[index].m_modifier;
        if (modifier != nullptr && modifier->m_writeStateBlock != nullptr) {
            offset += roundUp16(modifier->m_writeStateBlock(context->base() + offset, setup));
        }
    }
    // Fills the rest of the offsets table up to the next 16-byte boundary, which is where
    // firstStateBlockOffset puts the first block. With three modifiers, entries 3 to 7 are filled
    // and the table ends at 64 + 16 = 80.
    for (std::uint32_t index = n; (PModifierNetworkExecutionContext::kFixedSize + 2 * index) % 16 != 0; ++index) {
        context->stateBlockOffsets()[index] = 0xFFFF;
    }
    context->m_outputPointersOffset = static_cast<std::uint16_t>(offset);
    // A null output pointer means that the output stays in scratch. Starting with all of them null
    // lets the caller set just the destinations it has.
    std::memset(context->base() + offset, 0, 8 * std::uint64_t{m_outputs.count()});
}

// Rounds down to a multiple of 8 elements. At 48 bytes per element, 2097152 / 48 gives 43690, and
// the batch is 43688. The result is 0 as soon as fewer than 8 elements fit, that is above 262144
// bytes per element. The lower bound of 1 avoids a division by zero for a network without buffers.
std::uint32_t PModifierNetwork::batchSize(std::uint64_t bytesPerElement) {
    return static_cast<std::uint32_t>(kScratchSize / std::max<std::uint64_t>(1, bytesPerElement)) & ~7u;
}

void* PModifierNetwork::execute(void* block) {
    PModifierNetworkExecutionContext* context = PModifierNetworkExecutionContext::of(block);
    PModifierNetworkInfoPacket* packet = context->m_infoPacket;
    // Used on every way out, also when nothing was run, so that a waiter on the completion word is
    // released. The release store makes the copied outputs visible to the thread that sees the
    // value with the acquire load in waitForFill.
    auto complete = [context, block]() {
        if (context->m_completionWord != nullptr) {
            std::atomic_ref<std::uint32_t>(*context->m_completionWord)
                .store(context->m_completionValue, std::memory_order_release);
        }
        return block;
    };
    if (packet == nullptr || context->m_elementCount == 0) {
        return complete();
    }
    const std::uint32_t inputCount = packet->m_inputCount;
    const std::uint32_t outputCount = packet->m_outputCount;
    // The arrays below have room for kMaxBuffers inputs and as many outputs, so larger networks
    // must leave here.
    if (inputCount + outputCount > kMaxBuffers || (inputCount != 0 && context->m_inputPointers == nullptr)) {
        return complete();
    }
    PModifierNetworkInfoPacket_ModifierCode* codes = packet->codes();
    PModifierNetworkInfoPacket_ModifierInstance* instances = packet->instances();
    const PModifierNetworkInfoPacket_Buffer* sizes = packet->buffers();
    void** destinations = context->outputPointers();

    std::uint64_t staged = 0;
    std::uint64_t copied = 0;
    for (std::uint32_t input = 0; input < inputCount; ++input) {
        copied += sizes[input].m_elementSize;
    }
    // An output with a destination counts twice, as the inputs do; one that stays in scratch
    // counts once. With a 12-byte input, a 12-byte copied output and a 16-byte staged output this
    // gives 16 + 2 * 24 = 64 bytes and a batch of 32768. Inputs are read where they lie and take
    // no slot, so the output slots fit within the area.
    for (std::uint32_t output = 0; output < outputCount; ++output) {
        (destinations[output] != nullptr ? copied : staged) += sizes[inputCount + output].m_elementSize;
    }
    const std::uint32_t batch = batchSize(staged + 2 * copied);
    if (batch == 0) {
        // The exchange lets just one thread see false, even when several networks fail at once.
        if (!g_warnedBatch.exchange(true)) {
            logPrintf(1, "Modifier network needs %llu bytes per element, more than its scratch area allows; not run\n",
                      static_cast<unsigned long long>(staged + 2 * copied));
        }
        return complete();
    }

    // Held until the last batch is copied out, since the slots of all runs overlap.
    std::lock_guard<std::mutex> guard(g_scratchLock);
    const unsigned char* readAt[kMaxBuffers];
    const void* inputNow[kMaxBuffers];
    unsigned char* slots[kMaxBuffers];
    unsigned char* writeAt[kMaxBuffers];
    unsigned char* slot = g_scratch;
    for (std::uint32_t input = 0; input < inputCount; ++input) {
        readAt[input] = static_cast<const unsigned char*>(context->m_inputPointers[input]);
    }
    for (std::uint32_t output = 0; output < outputCount; ++output) {
        // Every output gets a slot, also one with a destination, because later modifiers may read
        // it. Batches are multiples of 8, so each slot starts at a multiple of 8 bytes.
        slots[output] = slot;
        slot += std::uint64_t{batch} * sizes[inputCount + output].m_elementSize;
        writeAt[output] = static_cast<unsigned char*>(destinations[output]);
    }
    // Inputs and outputs of one code share its 23 index bytes, so either list fits its array as
    // long as their sum does.
    const void* kernelInputs[PModifierNetworkInfoPacket_ModifierInstance::kMaxStreams];
    void* kernelOutputs[PModifierNetworkInfoPacket_ModifierInstance::kMaxStreams];
    for (std::uint32_t remaining = context->m_elementCount; remaining != 0;) {
        const std::uint32_t count = std::min(remaining, batch);
        for (std::uint32_t input = 0; input < inputCount; ++input) {
            // The start of this batch is kept apart from the advancing read position, so that all
            // modifiers of the batch see the same input elements.
            inputNow[input] = readAt[input];
            readAt[input] += std::uint64_t{count} * sizes[input].m_elementSize;
        }
        // Order matters: a modifier reads from a slot what an earlier one wrote there in this
        // batch, so producers must come before their consumers in the packet.
        for (std::uint32_t k = 0; k < packet->m_modifierInstanceCount; ++k) {
            const PModifierNetworkInfoPacket_ModifierInstance& instance = instances[k];
            const PModifierNetworkInfoPacket_ModifierCode& code = codes[instance.m_codeIndex];
            for (std::uint32_t j = 0; j < code.m_inputCount; ++j) {
                const std::uint32_t x = instance.m_inputOutputIndices[j];
                // With two inputs and three outputs, indices 0 and 1 are network inputs, 2 to 4
                // are slots 0 to 2, and 5 gives null.
                kernelInputs[j] = x < inputCount ? inputNow[x] : x - inputCount < outputCount ? slots[x - inputCount] : nullptr;
            }
            for (std::uint32_t j = 0; j < code.m_outputCount; ++j) {
                const std::uint32_t x = instance.m_inputOutputIndices[code.m_inputCount + j];
                kernelOutputs[j] = x >= inputCount && x - inputCount < outputCount ? slots[x - inputCount] : nullptr;
            }
            // The pointer is computed anew for each call. A kernel that changes the variable
            // itself loses that change; what must last from batch to batch has to be in the memory
            // it points to.
            void* persistent = context->m_persistentState != nullptr
                                   ? static_cast<unsigned char*>(context->m_persistentState) + instance.m_persistentStateOffset
                                   : nullptr;
            // The state block is looked up by the position of the instance record, while the
            // blocks were laid out by position in m_modifiers, so both lists must have the same
            // order.
            code.m_modifier->m_process(context->stateBlock(k), count, kernelInputs, kernelOutputs, &persistent);
        }
        // Copying waits until all modifiers of the batch have run, so the destinations receive
        // final values and are not read by the kernels through the slots.
        for (std::uint32_t output = 0; output < outputCount; ++output) {
            if (writeAt[output] != nullptr) {
                const std::uint64_t bytes = std::uint64_t{count} * sizes[inputCount + output].m_elementSize;
                std::memcpy(writeAt[output], slots[output], bytes);
                writeAt[output] += bytes;
            }
        }
        remaining -= count;
    }
    return complete();
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
