// Light types: the named enumeration of kinds of light, at fixed indices.
#pragma once

#include "engine/rendering/indexed_semantic.h"

namespace Zizuz {
namespace PRendering {

class PLightType : public PIndexedSemantic<PLightType> {
public:
    using PIndexedSemantic<PLightType>::PIndexedSemantic;
};

constexpr std::uint32_t kLightTypeCount = 11;
// The values by index: "PointLight" 0 ... "GlobalLightProbe" 10.
PLightType* getBuiltInLightType(std::uint32_t index);
PLightType* getPointLightType();
PLightType* getDirectionalLightType();
PLightType* getSpotLightType();
// Registers the values in index order; a value already registered is left.
void registerLightTypes();
void unregisterLightTypes();
PNamedSemanticDescriptor* getLightTypeDescriptor();

}  // namespace PRendering
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PRendering::PLightType, PRendering::getLightTypeDescriptor)
