// Shaders, context-variant keys and folding rows, and their reflection.
#include "engine/rendering/shader.h"

#include <cstring>

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PRendering {

// Stores and orders the keys that name context variants, and reflects shaders, keys and folding
// rows. A key keeps one word in place and a longer one in an allocated block, with the word count
// telling which form is in use; compareContextKeys works on plain word arrays, so it does not
// depend on that form.
PResult PNodeContext::setWords(const std::uint32_t* words, std::uint32_t count) {
    if (count > 1) {
        // Allocated before the old key is touched, so a failure leaves it whole. The product is
        // taken in 64 bits because a count of 0x40000000 would wrap to 0 in 32.
        auto* block = static_cast<std::uint32_t*>(PArrayBlock::allocate(std::uint64_t{count} * sizeof(std::uint32_t), 8));
        if (block == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        std::memcpy(block, words, std::uint64_t{count} * sizeof(std::uint32_t));
        // Lets go of the old contents before the pointer is overwritten.
        m_packedSwitches.reset();
        m_packedSwitches.m_u.m_els = block;
    } else {
        // A count of 0 leaves an empty key, and words is not read.
        m_packedSwitches.reset();
        if (count == 1) {
            m_packedSwitches.m_u.m_single = words[0];
        }
    }
    m_packedSwitches.m_count = count;
    return ZE_RESULT_NO_ERROR;
}

int compareContextKeys(const std::uint32_t* a, std::uint32_t aCount, const std::uint32_t* b, std::uint32_t bCount) {
    // The count outranks the contents: {9} sorts before {1, 1}.
    if (aCount != bCount) {
        return aCount < bCount ? -1 : 1;
    }
    for (std::uint32_t index = 0; index < aCount; ++index) {
        if (a[index] != b[index]) {
            // Compared rather than subtracted, since an unsigned difference wraps: 0 minus
            // 0xFFFFFFFF is 1, the wrong sign. {1, 5} against {1, 3} gives 1.
            return a[index] < b[index] ? -1 : 1;
        }
    }
    return 0;
}

ZIZUZ_DEFINE_CLASS(PShader, PClassDescriptorConcrete, Zizuz::PBase, "PShader")
void PShader::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShader, m_passes, 0);
    ZIZUZ_DATA_MEMBER(PShader, m_parameterDefinitionsForPasses, 0);
    ZIZUZ_DATA_MEMBER(PShader, m_streamDefinitionsForPasses, 0);
    ZIZUZ_DATA_MEMBER(PShader, m_parameterBufferSize, 0);
    ZIZUZ_DATA_MEMBER(PShader, m_parameterBufferFrequenciesRequired, 0);
}

ZIZUZ_DEFINE_CLASS(PNodeContext, PClassDescriptorConcrete, Zizuz::PBase, "PNodeContext")
void PNodeContext::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PNodeContext, m_packedSwitches, 0);
    // Or-ed in after the member is registered, so flags it already has are kept.
    s_m_packedSwitches.m_flags |= PClassMember::kFlagHidden;
}

ZIZUZ_DEFINE_CLASS(PContextVariantFoldingTable, PClassDescriptorConcrete, Zizuz::PBase, "PContextVariantFoldingTable")
void PContextVariantFoldingTable::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PContextVariantFoldingTable, m_contextVariantIndex, 0);
    ZIZUZ_DATA_MEMBER(PContextVariantFoldingTable, m_contextVariantVpIndex, 0);
    ZIZUZ_DATA_MEMBER(PContextVariantFoldingTable, m_contextVariantFpIndex, 0);
    ZIZUZ_DATA_MEMBER(PContextVariantFoldingTable, m_contextVariantGsIndex, 0);
    ZIZUZ_DATA_MEMBER(PContextVariantFoldingTable, m_contextVariantCsIndex, 0);
    ZIZUZ_DATA_MEMBER(PContextVariantFoldingTable, m_contextVariantHsIndex, 0);
    ZIZUZ_DATA_MEMBER(PContextVariantFoldingTable, m_contextVariantDsIndex, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
