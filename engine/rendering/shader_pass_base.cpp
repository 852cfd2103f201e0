// Profile codes, shader sources, the platform-independent pass classes and
// their reflection.
#include "engine/rendering/shader_pass_base.h"

#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/rendering/shader_base.h"

namespace Zizuz {
namespace PRendering {
namespace {


// Holds the platform-independent side of shader passes: it prints profile codes, manages the
// strings of shader sources and pass infos, tells compute passes from others, and hands out ranges
// of parameter locations by frequency. Those ranges rest on one check, hasRange, which begin and
// end both consult so that they agree. The rest is reflection, where this function stands in for
// the default constructor that PShaderSource lacks: it builds the source in the given memory
// around the default PString instance, which the source refers to without owning.
bool constructSourceOverDefaultString(void* objectStart) {
    auto* text = static_cast<PString*>(PClassDescriptor::getDefaultInstance(PClassOf<PString>::get()));
    // Fails before anything is built, so objectStart holds no object when false comes back.
    if (text == nullptr) {
        return false;
    }
    ::new (objectStart) PShaderSource(text);
    return true;
}

}  // namespace

// Each cast keeps the low eight bits of the shifted code, so 0x70733431 becomes p, s, 4, 1 and
// prints as ps_4_1. Six characters and the terminator fill the array exactly; the result points
// into the caller's array and lives as long as it does.
const char* formatShaderProfile(std::uint32_t profile, char (&text)[7]) {
    text[0] = static_cast<char>(profile >> 24);
    text[1] = static_cast<char>(profile >> 16);
    text[2] = '_';
    text[3] = static_cast<char>(profile >> 8);
    text[4] = '_';
    text[5] = static_cast<char>(profile);
    text[6] = '\0';
    return text;
}

PShaderSource::~PShaderSource() {
    m_profile = 0;
    // Releases the entry's buffer by hand. m_code gets no such call because its text belongs to
    // another object.
    PString::release(m_entry.m_buffer);
    m_compileOptions.reset();
}

// The last argument gives the descriptor a way to create an instance, since the only constructor
// needs a string.
ZIZUZ_DEFINE_CLASS(PShaderSource, PClassDescriptorWithoutDefaultConstructor, Zizuz::PBase, "PShaderSource",
                   &constructSourceOverDefaultString)
void PShaderSource::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PShaderSource, m_code, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderSource, m_entry, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderSource, m_compileOptions, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderSource, m_profile, kReadOnly);
}

// A compute program alone is not enough: one program of another stage makes this false, as does a
// pass with no programs at all.
bool PShaderPassBase::isComputePass() const {
    return m_computeProgram != nullptr && m_vertexProgram == nullptr && m_fragmentProgram == nullptr &&
           m_geometryProgram == nullptr && m_hullProgram == nullptr && m_domainProgram == nullptr;
}

ZIZUZ_DEFINE_CLASS(PShaderPassBase, PClassDescriptorAbstract, Zizuz::PBase, "PShaderPassBase")
void PShaderPassBase::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PShaderPassBase, m_vertexProgram, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassBase, m_fragmentProgram, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassBase, m_geometryProgram, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassBase, m_computeProgram, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassBase, m_hullProgram, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassBase, m_domainProgram, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassBase, m_streamLocations, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PShaderPassParameterLocationTypesBase, PClassDescriptorAbstract, Zizuz::PBase,
                   "PShaderPassParameterLocationTypesBase")
void PShaderPassParameterLocationTypesBase::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    // Start and count per frequency are common to both location tables. The arrays they index are
    // registered by the derived classes.
    ZIZUZ_DATA_MEMBER(PShaderPassParameterLocationTypesBase, m_parameterStart, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassParameterLocationTypesBase, m_parameterCount, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PShaderPassParameterLocationTypes, PClassDescriptorConcrete, PShaderPassParameterLocationTypesBase,
                   "PShaderPassParameterLocationTypes")
void PShaderPassParameterLocationTypes::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PShaderPassParameterLocationTypes, m_parameterLocations, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PShaderPassParameterLocationTypesConstantBuffer, PClassDescriptorConcrete,
                   PShaderPassParameterLocationTypesBase, "PShaderPassParameterLocationTypesConstantBuffer")
void PShaderPassParameterLocationTypesConstantBuffer::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PShaderPassParameterLocationTypesConstantBuffer, m_parameterLocations, kReadOnly);
}

bool PShaderPassParameterLocationTypesConstantBuffer::hasRange(std::uint32_t frequency) const {
    // The order matters: frequency must be in bounds before it indexes the two tables. Start 10
    // with count 6 needs at least 16 locations; with 15 the range is refused as a whole, not
    // shortened.
    return frequency < kFrequencyCount && m_parameterCount[frequency] != 0 &&
           std::uint32_t{m_parameterStart[frequency]} + m_parameterCount[frequency] <= m_parameterLocations.count();
}

const PShaderParameterCaptureBufferLocationTypeConstantBuffer* PShaderPassParameterLocationTypesConstantBuffer::begin(
    std::uint32_t frequency) const {
    // A refused range yields the start of the array, the same pointer that end returns, so a loop
    // from begin to end runs zero times.
    return hasRange(frequency) ? m_parameterLocations.begin() + m_parameterStart[frequency]
                               : m_parameterLocations.begin();
}

const PShaderParameterCaptureBufferLocationTypeConstantBuffer* PShaderPassParameterLocationTypesConstantBuffer::end(
    std::uint32_t frequency) const {
    // For start 10 and count 6 this points at element 16, one past the last. Its fallback must
    // stay equal to the one in begin.
    return hasRange(frequency) ? begin(frequency) + m_parameterCount[frequency] : m_parameterLocations.begin();
}

PShaderPassInfo::~PShaderPassInfo() {
    // Covers the six entry points; one added to the class must join this list for its buffer to be
    // released.
    for (PString* entry : {&m_vertexEntryPoint, &m_fragmentEntryPoint, &m_geometryEntryPoint, &m_computeEntryPoint,
                           &m_hullEntryPoint, &m_domainEntryPoint}) {
        PString::release(entry->m_buffer);
    }
}

ZIZUZ_DEFINE_CLASS(PShaderPassInfo, PClassDescriptorConcrete, Zizuz::PBase, "PShaderPassInfo")
void PShaderPassInfo::describeClass(PClassDescriptor* descriptor) {
    // Each stage has an entry point and a profile, registered as a pair. The flags are 0 here,
    // while the other classes above register their members as read-only.
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_vertexEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_vertexProfile, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_fragmentEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_fragmentProfile, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_geometryEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_geometryProfile, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_computeEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_computeProfile, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_hullEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_hullProfile, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_domainEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PShaderPassInfo, m_domainProfile, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
