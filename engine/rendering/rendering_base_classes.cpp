// Reflection of the sampler-state, constant-buffer and shader roots, and
// the sampler-state setters.
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/rendering/constant_buffer_base.h"
#include "engine/rendering/sampler_state_base.h"
#include "engine/rendering/shader_base.h"

namespace Zizuz {
namespace PRendering {

// Registers reflection for four abstract roots and implements the sampler-state setters. Sampler
// fields are registered read-only beside script setters, so a scripted change passes through a
// setter. Each setter ends in storeUnlocked, which refuses the write once the created bit is set
// in m_flags; settings therefore have to be chosen before the device sampler exists. The other
// three roots register at most one field and no script methods.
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
    // The whole word is exposed, so a reader sees the compare bit 0x40 and the created bit 0x80
    // together; setEnableCompare changes only the former.
    ZIZUZ_DATA_MEMBER(PSamplerStateBase, m_flags, flags);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMinFilter", &PSamplerStateBase::setMinFilter);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMagFilter", &PSamplerStateBase::setMagFilter);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setWrapS", &PSamplerStateBase::setWrapS);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setWrapT", &PSamplerStateBase::setWrapT);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setWrapR", &PSamplerStateBase::setWrapR);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setLodBias", &PSamplerStateBase::setLodBias);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMaxAnisotropy", &PSamplerStateBase::setMaxAnisotropy);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setBorderColor", &PSamplerStateBase::setBorderColor);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setBaseLevel", &PSamplerStateBase::setBaseLevel);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMaxLevel", &PSamplerStateBase::setMaxLevel);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEnableCompare", &PSamplerStateBase::setEnableCompare);
}

namespace {

// Stores the value unless the device sampler exists.
template <class T>
PResult storeUnlocked(const PSamplerStateBase& sampler, T& member, T value) {
    // The lock is a bit of m_flags, and member may be m_flags itself, so the test has to come
    // before the store.
    if (sampler.isCreated()) {
        return ZE_RESULT_ALREADY_SET;
    }
    // T is deduced from both member and value, so a setter's parameter must have exactly its
    // field's type; a std::uint32_t passed for a std::uint8_t field does not compile.
    member = value;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

// Any byte is stored as given; setMagFilter is the one setter here that checks a range.
PResult PSamplerStateBase::setMinFilter(std::uint8_t filter) {
    return storeUnlocked(*this, m_minFilter, filter);
}

PResult PSamplerStateBase::setMagFilter(std::uint8_t filter) {
    // Tested ahead of the range so that the lock wins: on a created sampler filter 2 gives
    // ZE_RESULT_ALREADY_SET, not ZE_RESULT_INVALID_ARGUMENT.
    if (isCreated()) {
        return ZE_RESULT_ALREADY_SET;
    }
    // On an unlocked sampler 0 and 1 are stored, while 2 is refused and leaves m_magFilter as it
    // was.
    return filter > 1 ? ZE_RESULT_INVALID_ARGUMENT : storeUnlocked(*this, m_magFilter, filter);
}

PResult PSamplerStateBase::setWrapS(std::uint8_t wrap) {
    return storeUnlocked(*this, m_wrapS, wrap);
}

PResult PSamplerStateBase::setWrapT(std::uint8_t wrap) {
    return storeUnlocked(*this, m_wrapT, wrap);
}

PResult PSamplerStateBase::setWrapR(std::uint8_t wrap) {
    return storeUnlocked(*this, m_wrapR, wrap);
}

PResult PSamplerStateBase::setLodBias(float bias) {
    return storeUnlocked(*this, m_lodBias, bias);
}

PResult PSamplerStateBase::setMaxAnisotropy(float anisotropy) {
    return storeUnlocked(*this, m_maxAnisotropy, anisotropy);
}

PResult PSamplerStateBase::setBorderColor(std::uint32_t colour) {
    return storeUnlocked(*this, m_borderColor, colour);
}

PResult PSamplerStateBase::setBaseLevel(std::uint32_t level) {
    return storeUnlocked(*this, m_baseLevel, level);
}

PResult PSamplerStateBase::setMaxLevel(std::uint32_t level) {
    return storeUnlocked(*this, m_maxLevel, level);
}

PResult PSamplerStateBase::setEnableCompare(bool enable) {
    // The new word is built in a local so that storeUnlocked can still refuse it. Only bit 0x40
    // differs: 0x00 becomes 0x40 on enable, and 0x40 becomes 0x00 on disable. With 0x80 set the
    // local may be 0xC0, but it is not stored.
    std::uint32_t flags = enable ? (m_flags | kFlagCompare) : (m_flags & ~kFlagCompare);
    return storeUnlocked(*this, m_flags, flags);
}

ZIZUZ_DEFINE_CLASS(PConstantBufferBase, PClassDescriptorAbstract, Zizuz::PBase, "PConstantBufferBase")
void PConstantBufferBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PConstantBufferBase, m_size, PClassMember::kFlagReadOnly);
}

ZIZUZ_DEFINE_CLASS(PShaderProgramBase, PClassDescriptorAbstract, Zizuz::PBase, "PShaderProgramBase")
void PShaderProgramBase::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PShaderPassStateBase, PClassDescriptorAbstract, Zizuz::PBase, "PShaderPassStateBase")
void PShaderPassStateBase::describeClass(PClassDescriptor* descriptor) {
    // Read-only like the sampler fields, but with no script setter registered beside it.
    ZIZUZ_DATA_MEMBER(PShaderPassStateBase, m_importantState, PClassMember::kFlagReadOnly);
}

}  // namespace PRendering
}  // namespace Zizuz
