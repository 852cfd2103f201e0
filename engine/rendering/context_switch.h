// Context switches: the named properties of a draw (skinned, instanced, lit
// by which lights ...) whose values select the context variant of an effect.
// Each switch writes its words into the draw's key, lists the value sets an
// effect can be built for, and turns a value set into shader defines. One
// process-wide list, newest first, with the total of the words its switches
// may write; names that no code registered make plain switches on demand.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PEffect;
class PLight;
class PMeshInstance;
struct PRenderContext;
struct PRendererSettings;

// The light output record of a draw: the ambient colour and the lights
// chosen for it. Slots at or beyond the count are empty.
class PMeshSegmentContext {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kLightSlotCount = 6;

    float m_ambientColour[3] = {0.0f, 0.0f, 0.0f};
    PLight* m_lights[kLightSlotCount] = {};
    std::uint32_t m_lightCount = 0;
};

// A value set: the words of one value of a switch; the sets of a switch.
using PContextSwitchValue = PArray<std::uint32_t>;
using PContextSwitchValues = PArray<PContextSwitchValue>;
// Owned define texts ("-DNAME=value").
using PShaderDefines = PArray<PString>;

class PContextSwitch : public PNamedSemantic<PContextSwitch> {
public:
    // Lists the switch when keyWords is not 0, the name is given and no
    // listed switch has exactly that name; a switch left out keeps key words 0.
    PContextSwitch(const char* name, std::uint32_t keyWords, bool value);
    // Unlists the switch and takes its words off the total.
    virtual ~PContextSwitch();
    PContextSwitch(const PContextSwitch&) = delete;
    PContextSwitch& operator=(const PContextSwitch&) = delete;

    // The value sets an effect can be built for: 0 then 1. 13 without memory.
    virtual PResult enumerateValues(PEffect* effect, PContextSwitchValues& values);
    // Writes this draw's words at *cursor and advances it. The light record
    // and the context record may be null. 0 goes on with the next switch.
    virtual PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                              std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context);
    // Reads one value set at *cursor, advances it and fills the defines:
    // "-DNAME=w" for a non-zero word w, nothing for 0. 13 without memory.
    virtual PResult buildDefines(const std::uint32_t** cursor, PShaderDefines& defines);

    const char* getName() const { return m_name; }
    std::uint32_t getKeyWords() const { return m_keyWords; }
    bool getValue() const { return m_value; }
    // A changed value moves the switch generation on, so that draws cached
    // under the old value look their context variant up again.
    void setValue(bool value);

    // Made on demand from a name (pool storage, gone at rendering shutdown).
    bool m_dynamic = false;
    std::uint32_t m_keyWords = 0;
    bool m_value;
};

// The "MULTISLICE_VR" switch (key words 1, off), on while a renderer draws
// more than one slice for a headset; listed from its first use.
PContextSwitch& getMultisliceVrSwitch();

// The total of the key words of every listed switch: no draw key is longer.
std::uint32_t getContextSwitchKeyWordTotal();
// Counts the value changes of every switch; a context variant found for a
// draw stays good while the generation it was found in is current.
std::uint32_t getContextSwitchGeneration();
// Exact, case-sensitive search of the list.
PContextSwitch* findContextSwitch(const char* name);
// Search ignoring case; a name no switch has becomes a plain switch (key
// words 1, value 1). Null for no name, for a name of 64 characters or more
// (logged) and when the pools are exhausted.
PContextSwitch* findOrCreateContextSwitch(const char* name);
// Rendering shutdown: unlists and ends the switches made on demand and
// frees both pools.
void releaseContextSwitches();
// Every listed switch, newest first; 13 without memory.
PResult listContextSwitches(PArray<PContextSwitch*>& switches);
// The "PContextSwitch" type through which effects store their switches by name.
PNamedSemanticDescriptor* getContextSwitchDescriptor();

// The define text "-D" name "=" value into defines as its only text.
PResult setSingleDefine(PShaderDefines& defines, const char* name, std::uint32_t value);

}  // namespace PRendering
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PRendering::PContextSwitch, PRendering::getContextSwitchDescriptor)
