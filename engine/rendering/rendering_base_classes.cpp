// Reflection of the sampler-state and shader roots.
#include "engine/core/data_member_registration.h"
#include "engine/rendering/sampler_state_base.h"
#include "engine/rendering/shader_base.h"

namespace Zizuz {
namespace PRendering {

ZIZUZ_DEFINE_CLASS(PSamplerStateBase, PClassDescriptorAbstract, Zizuz::PBase, "PSamplerStateBase")
void PSamplerStateBase::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t flags = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_minFilter, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_magFilter, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_wrapS, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_wrapT, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_wrapR, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_lodBias, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_maxAnisotropy, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_borderColor, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_baseLevel, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_maxLevel, flags);
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_flags, flags);
}

ZIZUZ_DEFINE_CLASS(PShaderProgramBase, PClassDescriptorAbstract, Zizuz::PBase, "PShaderProgramBase")
void PShaderProgramBase::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PShaderPassStateBase, PClassDescriptorAbstract, Zizuz::PBase, "PShaderPassStateBase")
void PShaderPassStateBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShaderPassStateBase, m_importantState, PClassMember::kFlagReadOnly);
}

}  // namespace PRendering
}  // namespace Zizuz
