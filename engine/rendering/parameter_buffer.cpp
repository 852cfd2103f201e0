// Parameter buffers: slots, the member visit over the value area, the
// post-load binding of definitions, and the reflection of the buffer classes.
#include "engine/rendering/parameter_buffer.h"

#include <new>
#include <type_traits>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/fixed_up_descriptor.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Buffers are destroyed without walking their slots (see the descriptor kind).
static_assert(std::is_trivially_destructible_v<PShaderParameterCaptureBufferTexture2D> &&
                  std::is_trivially_destructible_v<PShaderParameterCaptureBufferSampler> &&
                  std::is_trivially_destructible_v<PShaderParameterCaptureBufferRWByteAddressBuffer>,
              "capture records hold nothing to destroy");

// The plain element type of a data-type code.
PType* plainElementType(std::uint32_t dataType) {
    // Codes come in runs of four that start at a multiple of four and share one element type. The
    // codes from 48 on and code 36 stand outside that pattern.
    if (dataType <= 3 || dataType == 48 || dataType == 49) {
        return PTypeOf<float>::get();
    }
    if ((dataType >= 4 && dataType <= 7) || (dataType >= 12 && dataType <= 15) || (dataType >= 40 && dataType <= 43)) {
        return PTypeOf<std::uint16_t>::get();
    }
    if ((dataType >= 8 && dataType <= 11) || dataType == 50) {
        return PTypeOf<std::uint32_t>::get();
    }
    if (dataType >= 16 && dataType <= 19) {
        return PTypeOf<std::uint8_t>::get();
    }
    if (dataType >= 28 && dataType <= 31) {
        return PTypeOf<std::int32_t>::get();
    }
    if (dataType >= 32 && dataType <= 35) {
        return PTypeOf<std::int16_t>::get();
    }
    if (dataType == 36) {
        return PTypeOf<char>::get();
    }
    // Codes 20 to 27, 37 to 39, 44 to 47 and everything above 50 have no element type.
    // getParameterSlotLayout turns the null into its warning and a false result.
    return nullptr;
}

// Inside a run of four, the code's place gives the element count: code 2 is 1 + 2 % 4 = 3 floats,
// code 4 is one 16-bit value. Codes 48 and 50 need their own cases, since the formula would give 1
// and 3 for them. Call it only for codes that plainElementType accepts, because it returns a
// number for unknown codes as well.
std::uint32_t plainElementsPerEntry(std::uint32_t dataType) {
    if (dataType == 48) {
        return 12;
    }
    if (dataType == 49) {
        return 16;
    }
    if (dataType == 36 || dataType == 50) {
        return 1;
    }
    return 1 + dataType % 4;
}

bool isCaptureCode(std::uint32_t parameterType) {
    return parameterType >= 66 && parameterType <= 83;
}

// The slot's address when the slot is valid and holds what is presented in it.
unsigned char* boundedSlot(PParameterBuffer& buffer, std::uint32_t offset, std::uint32_t slotSize,
                           std::uint64_t presentedBytes) {
    // A slot may be larger than what is presented but not smaller: three floats (12 bytes) fit a
    // 16-byte slot, five (20 bytes) do not.
    if (!buffer.isSlotValid(offset, slotSize) || presentedBytes > slotSize) {
        return nullptr;
    }
    return buffer.bytes() + offset;
}

// Builds a buffer in raw memory on top of the default effect variant. Returns false, with the
// memory untouched, when there is no default variant.
bool constructBufferOverDefaultVariant(void* objectStart) {
    auto* variant = static_cast<PEffectVariant*>(
        PClassDescriptor::getDefaultInstance(PEffectVariant::getStaticClassDescriptor()));
    if (variant == nullptr) {
        return false;
    }
    auto* buffer = ::new (objectStart) PParameterBuffer();
    // isSlotValid measures against this size; with the initial 0, every slot would be refused.
    buffer->m_parameterBufferSize = variant->m_tweakableParameterBufferSize;
    buffer->m_effectVariant = variant;
    buffer->bindDefinitions(variant);
    return true;
}

}  // namespace

// The parameter type is tested first, so the data type of a capture parameter is not looked at. A
// capture code without a class returns false without a warning and leaves *type null; an unknown
// data type leaves both outputs as they were.
bool getParameterSlotLayout(const PShaderParameterDefinition& definition, PType** type, std::uint32_t* count) {
    if (isCaptureCode(definition.m_parameterType)) {
        *type = getCaptureClassOfParameterType(definition.m_parameterType);
        *count = 1;
        return *type != nullptr;
    }
    PType* element = plainElementType(definition.m_dataType);
    if (element == nullptr) {
        logPrintf(1, "Unknown parameter type and element count for %s\n",
                  definition.getName() != nullptr ? definition.getName() : "");
        return false;
    }
    // An array count of 0 means a single entry, not an empty one. Data code 2 gives 3 floats for a
    // count of 0 and 3 * 4 = 12 for a count of 4.
    std::uint32_t perEntry = plainElementsPerEntry(definition.m_dataType);
    *type = element;
    *count = definition.m_arrayElementCount != 0 ? perEntry * definition.m_arrayElementCount : perEntry;
    return true;
}

unsigned char* PParameterBuffer::slotOf(const PShaderParameterDefinition& definition) {
    // Offsets count from the size word at the start of the block, so 32 is the lowest that can be
    // valid. In a 64-byte block, a 16-byte slot is valid at 48 (it ends at 64) and null at 52.
    std::uint32_t offset = definition.m_bufferLoc.m_offset;
    return isSlotValid(offset, definition.m_bufferLoc.size()) ? bytes() + offset : nullptr;
}

void PParameterBuffer::bindDefinitions(PEffectVariant* variant) {
    if (variant != nullptr) {
        // The not-owned flag travels in the count word. Without it the buffer would free elements
        // that belong to the variant. The variant must outlive this binding, because the elements
        // are shared and not copied.
        m_tweakableShaderParameterDefinitions.adopt(
            variant->m_tweakableShaderParameterDefinitions.m_els,
            variant->m_tweakableShaderParameterDefinitions.count() | PArray<PShaderParameterDefinition>::kNotOwned);
    } else {
        // reset lets go of the previous array first; the count word is then zero elements plus the
        // not-owned flag.
        m_tweakableShaderParameterDefinitions.reset();
        m_tweakableShaderParameterDefinitions.m_count = PArray<PShaderParameterDefinition>::kNotOwned;
    }
    // Set for a null variant too: the definitions are then an empty list that may be visited.
    // Since the mark is made from the buffer's address, a buffer whose bytes are moved elsewhere
    // has to be bound again.
    m_state = boundMark();
}

void visitParameterBufferSlots(void* basePointer, PIChildClassVisitor* visitor) {
    // The void pointer stands for the PBase part, so it goes back to PBase first and then down the
    // hierarchy; a direct cast would skip any pointer adjustment.
    auto* buffer = static_cast<PParameterBuffer*>(static_cast<PParameterBufferBase*>(static_cast<PBase*>(basePointer)));
    // Until its definitions are bound (a buffer still being loaded) the
    // definition array holds stored bytes, not definitions.
    if (visitor == nullptr || visitor->query() || !buffer->areDefinitionsBound()) {
        return;
    }
    PSecondLayoutArray second;
    bool converting = visitor->getSecondLayoutArray(basePointer, "m_tweakableShaderParameterDefinitions", &second);
    PClassDescriptor* secondClass = converting && second.m_elementType != nullptr
                                        ? second.m_elementType->asClassDescriptor()
                                        : nullptr;
    // The second layout is used only when its elements derive from PShaderParameterDefinition,
    // because they are read as such below. Otherwise the visit goes on with target equal to
    // source.
    converting = secondClass != nullptr &&
                 PClassDescriptor::derivesFrom(secondClass, PShaderParameterDefinition::getStaticClassDescriptor());
    const PArray<PShaderParameterDefinition>& definitions = buffer->m_tweakableShaderParameterDefinitions;
    for (std::uint32_t index = 0; index < definitions.count(); ++index) {
        const PShaderParameterDefinition& definition = definitions[index];
        PType* type = nullptr;
        std::uint32_t count = 0;
        if (!getParameterSlotLayout(definition, &type, &count)) {
            // One definition without a layout does not end the visit; the remaining slots are
            // still presented.
            continue;
        }
        std::uint64_t bytes = std::uint64_t{type->m_size} * count;
        unsigned char* source = boundedSlot(*buffer, definition.m_bufferLoc.m_offset, definition.m_bufferLoc.size(), bytes);
        unsigned char* target = source;
        if (converting) {
            // The target lies in the second layout's block, bounded by that
            // block's size; the source is always the bounded slot.
            target = nullptr;
            if (index < second.m_count) {
                // The step is the second class's own size, not sizeof, as the elements of the
                // other layout may be larger or smaller than the ones compiled here.
                const auto* other = reinterpret_cast<const PShaderParameterDefinition*>(
                    static_cast<const unsigned char*>(second.m_elements) + std::uint64_t{index} * secondClass->m_size);
                std::uint32_t offset = other->m_bufferLoc.m_offset;
                if (offset >= PParameterBuffer::kFixedPartSize &&
                    std::uint64_t{offset} + other->m_bufferLoc.size() <= second.m_objectSize &&
                    bytes <= other->m_bufferLoc.size()) {
                    // The offset comes from the second layout but counts from the same buffer
                    // start, so source and target can be two different places in one block.
                    target = buffer->bytes() + offset;
                }
            }
        }
        // A slot is dropped only when both sides are null. While converting, a visitor can
        // therefore receive a null source or a null target and has to handle either.
        if (source == nullptr && target == nullptr) {
            continue;
        }
        visitor->visitWithContext(source, count, type, 0, target);
    }
}

// One bad buffer does not stop the pass. The error is remembered, later good buffers do not clear
// it, and the rest of the list is still bound and bounded.
PResult PParameterBuffer::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        void* basePointer = list->getInstance(index);
        if (basePointer == nullptr) {
            continue;
        }
        auto* buffer = static_cast<PParameterBuffer*>(static_cast<PParameterBufferBase*>(static_cast<PBase*>(basePointer)));
        PEffectVariant* variant = buffer->m_effectVariant;
        // The count and the elements both come from the variant, so a
        // shorter stored array is never read past its end.
        buffer->bindDefinitions(variant);
        // A stated size beyond the storage behind the buffer would let
        // slots reach past it.
        std::uint64_t storage = std::uint64_t{kFixedPartSize} + list->m_spare;
        // With m_spare 96 the storage is 32 + 96 = 128 bytes, so a stated size of 200 is cut to
        // 128 and isSlotValid refuses slots that end beyond it.
        if (buffer->m_parameterBufferSize > storage) {
            logPrintf(1, "Parameter buffer states %u bytes but holds %u; it is cut to what it holds\n",
                      buffer->m_parameterBufferSize, static_cast<std::uint32_t>(storage));
            buffer->m_parameterBufferSize = static_cast<std::uint32_t>(storage);
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        // Compared after the cut, so a size that is too small is reported as well as one that is
        // too large. The buffer keeps its own size, and definitions that reach past it get no
        // slot.
        if (variant == nullptr || buffer->m_parameterBufferSize != variant->m_tweakableParameterBufferSize) {
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
    }
    return result;
}

ZIZUZ_DEFINE_CLASS(PParameterBufferBase, PClassDescriptorAbstract, Zizuz::PBase, "PParameterBufferBase")
void PParameterBufferBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParameterBufferBase, m_parameterBufferSize, 0);
    // None of these classes has virtual functions: the scene-wide head is exactly two 32-bit
    // fields, with no room for a table pointer.
    descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;
}

ZIZUZ_DEFINE_CLASS(PParameterBuffer, PClassDescriptorParameterBufferHeader, PParameterBufferBase,
                   "PParameterBuffer", &visitParameterBufferSlots, &constructBufferOverDefaultVariant)
void PParameterBuffer::describeClass(PClassDescriptor* descriptor) {
    // Only the fixed fields are registered as members. The values behind them depend on the
    // variant, so they are reached through visitParameterBufferSlots instead.
    ZIZUZ_DATA_MEMBER(PParameterBuffer, m_effectVariant, 0);
    ZIZUZ_DATA_MEMBER(PParameterBuffer, m_tweakableShaderParameterDefinitions, 0);
}

ZIZUZ_DEFINE_CLASS(PSceneWideParameterBuffer, PClassDescriptorConcrete, PParameterBufferBase,
                   "PSceneWideParameterBuffer")
void PSceneWideParameterBuffer::describeClass(PClassDescriptor* descriptor) {
    // m_fifoReferenceCount is not registered here, so reflection knows only the inherited size.
    descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;
}

}  // namespace PRendering
}  // namespace Zizuz
