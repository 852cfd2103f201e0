// Modifiers: the named, statically defined deformation operations that
// modifier networks invoke, each with its declared input and output
// streams, an optional state-block writer and a processing kernel; and the
// registry through which cluster data names them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/result.h"
#include "engine/geometry/render_data_type.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {

namespace PRendering {
class PModifierNetworkDynamicMeshInstance;
}

namespace PDynamicGeometry {

class PModifierNetworkInstance;

struct PModifierStreamDesc {
    // Null where any semantic is accepted.
    PGeometry::PRenderDataType* m_renderDataType;
    std::int32_t m_dataType;
};

// What the renderer hands the state writers for one drawn segment.
struct PModifierSetupContext {
    const void* m_renderContext;
    PRendering::PModifierNetworkDynamicMeshInstance* m_meshInstance;
    PModifierNetworkInstance* m_networkInstance;
    std::uint32_t m_modifierIndex;
};

// (destination or null, context) -> bytes of the modifier's state block.
using PWriteStateBlock = std::uint32_t (*)(void* destination, PModifierSetupContext* context);
// (state block, elements, input pointers, output pointers, persistent-state variable).
using PProcessElements = void (*)(const void* stateBlock, std::uint32_t elementCount, const void* const* inputs,
                                  void* const* outputs, void** persistentState);

class PModifier : public PNamedSemantic<PModifier> {
public:
    PModifier(const char* name, const PModifierStreamDesc* inputs, std::uint32_t inputCount,
              const PModifierStreamDesc* outputs, std::uint32_t outputCount, PWriteStateBlock writeStateBlock,
              PProcessElements process);

    // The registry link is the named-semantic list's m_next.
    PArray<PModifierStreamDesc> m_inputStreams;
    PArray<PModifierStreamDesc> m_outputStreams;
    PWriteStateBlock m_writeStateBlock;
    PProcessElements m_process;
};

// The "PModifier" named-semantic descriptor, built on first use.
PNamedSemanticDescriptor* getModifierDescriptor();

// 17 for a modifier without a name, 18 when the name is registered.
PResult registerModifier(PModifier* modifier);
// Always 0; a modifier that is not registered is left alone.
PResult unregisterModifier(PModifier* modifier);
PModifier* findModifier(const char* name);
// Whether the modifier is one of the registered list (compared by address).
bool isRegisteredModifier(const PModifier* modifier);
// The registered modifiers, the most recently registered first; 13 without memory.
PResult enumerateModifiers(PArray<PModifier*>& modifiers);
// The parse step of cluster loads: 19 and null for a null or unknown name.
PResult parseModifier(const char* name, PModifier** modifier);

// The fourteen built-in modifiers in registration order: nine morphs, five skins.
constexpr std::uint32_t kBuiltInModifierCount = 14;
PModifier* const* getBuiltInModifiers();

}  // namespace PDynamicGeometry
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PDynamicGeometry::PModifier, PDynamicGeometry::getModifierDescriptor)
