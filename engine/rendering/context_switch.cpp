// The context-switch list, the plain switch's operations, the switches made
// by name and the light output record's reflection.
#include "engine/rendering/context_switch.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/data_member_registration.h"
#include "engine/core/dynamic_named_values.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Keeps the process-wide set of named switches and carries their values into draw keys and shader
// defines. A switch lists itself when constructed and adds its words to a running total; appendKey
// writes its word into a key, and buildDefines later reads such a word back and makes a define of
// it. Changing a value advances a generation counter by which callers notice outdated lookups.
// Names without a switch get one built in pool storage, which lasts until releaseContextSwitches.
static_assert(sizeof(PContextSwitch) == 40 && alignof(PContextSwitch) == 8, "context switches are 40 bytes at 8");

constexpr std::uint32_t kNameBlockSize = 64;
constexpr std::uint32_t kSwitchesPerChunk = 256;

// Zero before any constructor runs, so a switch that is a static object in another source file can
// add to it.
std::uint32_t g_keyWordTotal = 0;
// Switches are set on the main thread while it records; draws read it there.
std::uint32_t g_generation = 0;

using PContextSwitchPools = PDynamicNamedValues<PContextSwitch, &PContextSwitch::m_dynamic>;

PContextSwitchPools& pools() {
    static PContextSwitchPools instance("PContextSwitch", kNameBlockSize, kSwitchesPerChunk);
    return instance;
}

// A switch made by name: the plain operations, flagged as made on demand.
class PDynamicContextSwitch : public PContextSwitch {
public:
    // m_dynamic belongs to the base, so it can only be set here in the body, after the base
    // constructor has listed the switch.
    explicit PDynamicContextSwitch(const char* name) : PContextSwitch(name, 1, true) { m_dynamic = true; }
};
// The pools are typed on the base class but hold this one, so a member added here would overrun
// its block.
static_assert(sizeof(PDynamicContextSwitch) == sizeof(PContextSwitch), "made switches fit the switch blocks");

}  // namespace

PContextSwitch::PContextSwitch(const char* name, std::uint32_t keyWords, bool value)
    : PNamedSemantic<PContextSwitch>(name), m_value(value) {
    // registerValue comes last because it alone changes the list. A second switch of the same name
    // stops at the search, keeps key words 0 and leaves the total alone; the destructor relies on
    // that 0.
    if (keyWords != 0 && name != nullptr && findContextSwitch(name) == nullptr &&
        registerValue(this) == ZE_RESULT_NO_ERROR) {
        m_keyWords = keyWords;
        g_keyWordTotal += keyWords;
    }
}

PContextSwitch::~PContextSwitch() {
    // Only a listed switch counts towards the total; the pools' release may
    // already have unlisted it.
    if (m_keyWords != 0) {
        unregisterValue(this);
        g_keyWordTotal -= m_keyWords;
        m_keyWords = 0;
    }
}

void PContextSwitch::setValue(bool value) {
    // Setting the value it already has must not advance the generation, or cached variants would
    // be looked up again for nothing. The counter may wrap, so compare generations for equality
    // only.
    if (m_value != value) {
        m_value = value;
        ++g_generation;
    }
}

std::uint32_t getContextSwitchGeneration() {
    return g_generation;
}

PResult PContextSwitch::enumerateValues(PEffect*, PContextSwitchValues& values) {
    if (values.resize(2) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The result is {{0}, {1}}, the same words appendKey can write. After a failure the array may
    // be partly filled.
    for (std::uint32_t value = 0; value < 2; ++value) {
        if (values[value].resize(1) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        values[value][0] = value;
    }
    return ZE_RESULT_NO_ERROR;
}

// Writes exactly one word without a bounds check, so the caller's buffer must have room for the
// key word total.
PResult PContextSwitch::appendKey(PEffect*, const PMeshInstance*, const PRendererSettings*, std::uint32_t** cursor,
                                  PMeshSegmentContext*, const PRenderContext*) {
    *(*cursor)++ = m_value ? 1u : 0u;
    return ZE_RESULT_NO_ERROR;
}

PResult PContextSwitch::buildDefines(const std::uint32_t** cursor, PShaderDefines& defines) {
    // The cursor moves even for a 0, so that the next switch reads its own word. In that case
    // defines is left untouched, not cleared.
    const std::uint32_t word = *(*cursor)++;
    return word == 0 ? ZE_RESULT_NO_ERROR : setSingleDefine(defines, m_name, word);
}

PResult setSingleDefine(PShaderDefines& defines, const char* name, std::uint32_t value) {
    // Prefix, equals sign, ten digits and terminator take 14 characters, so names of up to 82 fit
    // whole.
    char text[96];
    std::snprintf(text, sizeof(text), "-D%s=%u", name != nullptr ? name : "", value);
    if (defines.resize(1) != ZE_RESULT_NO_ERROR || PString::assign(defines[0].m_buffer, text) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return ZE_RESULT_NO_ERROR;
}

std::uint32_t getContextSwitchKeyWordTotal() {
    return g_keyWordTotal;
}

PContextSwitch* findContextSwitch(const char* name) {
    return PContextSwitch::find(name);
}

PContextSwitch* findOrCreateContextSwitch(const char* name) {
    // Builds the switch in place in a pool record. The pools own that memory, so never delete the
    // result; the pointer is dead after releaseContextSwitches.
    return pools().findOrCreate(name, "Context switch", [](void* record, const char* text) -> PContextSwitch* {
        return ::new (record) PDynamicContextSwitch(text);
    });
}

void releaseContextSwitches() {
    pools().release();
}

PResult listContextSwitches(PArray<PContextSwitch*>& switches) {
    return PNamedSemanticDescriptorOf<PContextSwitch>::listValues(switches);
}

// Resolving a name through this descriptor can create a switch, and each one listed that way
// lengthens the key word total by 1.
PNamedSemanticDescriptor* getContextSwitchDescriptor() {
    static PNamedSemanticDescriptorForDynamicType<PContextSwitch> descriptor("PContextSwitch",
                                                                            &findOrCreateContextSwitch);
    return &descriptor;
}

ZIZUZ_DEFINE_CLASS(PMeshSegmentContext, PClassDescriptorConcrete, Zizuz::PBase, "PMeshSegmentContext")
void PMeshSegmentContext::describeClass(PClassDescriptor*) {}

}  // namespace PRendering
}  // namespace Zizuz
