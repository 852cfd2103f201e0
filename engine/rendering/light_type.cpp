// The light types and their named-semantic descriptor.
#include "engine/rendering/light_type.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Holds the built-in light types in one static table and hands out pointers into it. An entry's
// position must equal its index field: the getters go by position, while registration slot and
// mask come from the field. SpotLight sits at position 3, so its mask is 1 << 3 = 8.
PLightType g_lightTypes[kLightTypeCount] = {
    {"PointLight", 0},        {"DirectionalLight", 1},   {"AmbientLight", 2},
    {"SpotLight", 3},         {"AreaDiscLight", 4},      {"AreaSphereLight", 5},
    {"AreaRectangleLight", 6}, {"AreaTubeLight", 7},      {"RadianceVolume", 8},
    {"LocalLightProbe", 9},   {"GlobalLightProbe", 10},
};

}  // namespace

PLightType* getBuiltInLightType(std::uint32_t index) {
    return index < kLightTypeCount ? &g_lightTypes[index] : nullptr;
}

PLightType* getPointLightType() {
    return &g_lightTypes[0];
}

PLightType* getDirectionalLightType() {
    return &g_lightTypes[1];
}

PLightType* getSpotLightType() {
    return &g_lightTypes[3];
}

void registerLightTypes() {
    for (PLightType& type : g_lightTypes) {
        // The result is dropped: on a repeated call the taken slot refuses the value and nothing
        // changes.
        PLightType::registerIndexed(&type);
    }
}

void unregisterLightTypes() {
    for (PLightType& type : g_lightTypes) {
        PLightType::unregisterIndexed(&type);
    }
}

PNamedSemanticDescriptor* getLightTypeDescriptor() {
    static PNamedSemanticDescriptorForType<PLightType> descriptor("PLightType");
    return &descriptor;
}

}  // namespace PRendering
}  // namespace Zizuz
