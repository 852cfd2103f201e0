// The modifier registry.
#include "engine/geometry/dynamic/modifier.h"

namespace Zizuz {
namespace PDynamicGeometry {

// Implements a registry of modifiers on top of the named-semantic list, so that cluster data can
// refer to a modifier by name. Registration links the modifier object itself into the list, and
// lookup, membership tests and enumeration all work on that one list. A modifier must therefore
// stay alive while it is registered. Its stream descriptions are borrowed from the caller, so
// those tables must outlive it too.
PModifier::PModifier(const char* name, const PModifierStreamDesc* inputs, std::uint32_t inputCount,
                     const PModifierStreamDesc* outputs, std::uint32_t outputCount, PWriteStateBlock writeStateBlock,
                     PProcessElements process)
    : PNamedSemantic(name), m_writeStateBlock(writeStateBlock), m_process(process) {
    // The descriptions are static tables of the modifier's own file.
    m_inputStreams.adopt(const_cast<PModifierStreamDesc*>(inputs), inputCount | PArray<PModifierStreamDesc>::kNotOwned);
    m_outputStreams.adopt(const_cast<PModifierStreamDesc*>(outputs),
                          outputCount | PArray<PModifierStreamDesc>::kNotOwned);
}

PNamedSemanticDescriptor* getModifierDescriptor() {
    static PNamedSemanticDescriptorForType<PModifier> descriptor("PModifier");
    return &descriptor;
}

PResult registerModifier(PModifier* modifier) {
    return modifier == nullptr ? ZE_RESULT_NULL_POINTER_ARGUMENT : PModifier::registerValue(modifier);
}

PResult unregisterModifier(PModifier* modifier) {
    if (modifier != nullptr) {
        PModifier::unregisterValue(modifier);
    }
    return ZE_RESULT_NO_ERROR;
}

PModifier* findModifier(const char* name) {
    return PModifier::find(name);
}

bool isRegisteredModifier(const PModifier* modifier) {
    for (PModifier* registered = PModifier::first(); registered != nullptr; registered = PModifier::next(registered)) {
        if (registered == modifier) {
            return true;
        }
    }
    return false;
}

PResult enumerateModifiers(PArray<PModifier*>& modifiers) {
    std::uint32_t count = 0;
    for (PModifier* modifier = PModifier::first(); modifier != nullptr; modifier = PModifier::next(modifier)) {
        ++count;
    }
    // Storage is replaced only when the size differs; an array that already has the right count is
    // refilled in place. When memory runs out, the caller's array is left untouched.
    if (count != modifiers.count()) {
        PArray<PModifier*> fresh;
        if (fresh.resize(count) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        modifiers.adopt(fresh.m_els, fresh.m_count);
        // The buffer now belongs to the caller's array; clearing fresh keeps its destructor from
        // freeing it.
        fresh.m_els = nullptr;
        fresh.m_count = 0;
    }
    std::uint32_t index = 0;
    for (PModifier* modifier = PModifier::first(); modifier != nullptr && index < count;
         modifier = PModifier::next(modifier)) {
        modifiers[index++] = modifier;
    }
    return ZE_RESULT_NO_ERROR;
}

// The output is written before the result is decided, so a failed lookup also clears whatever
// pointer the caller had there.
PResult parseModifier(const char* name, PModifier** modifier) {
    *modifier = PModifier::find(name);
    return *modifier != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
