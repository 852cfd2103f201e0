// The per-frame copy of one light the deferred lighters work from, the kind
// numbers that pick buffers, pass-table entries and techniques, the debug
// views, and the constant-buffer entries the lighting shaders read.
#pragma once

#include <cstdint>

#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PRendering {
class PLight;
}

namespace PPostProcessing {

enum PDeferredLightKind : std::uint32_t {
    kDeferredPointLight = 0,
    kDeferredDirectionalLight = 1,
    kDeferredSpotLight = 2,
    kDeferredAreaDiscLight = 3,
    kDeferredAreaSphereLight = 4,
    kDeferredAreaRectangleLight = 5,
    kDeferredAreaTubeLight = 6,
    kDeferredLocalLightProbe = 7,
    kDeferredGlobalLightProbe = 8,
    kDeferredRadianceVolume = 9,
    kDeferredLightKindCount = 10
};

// Ranges are clamped to this before any test or record.
constexpr float kDeferredLightRangeLimit = 300.0f;
constexpr std::uint32_t kDeferredLightRecordCount = 128;
constexpr std::uint32_t kDeferredShadowChannelCount = 4;

struct PDeferredLightRecord {
    // The light's world matrix in its packed form: the local X axis is
    // (A.w, B.w, C.w), Y is A.xyz, Z is B.xyz and the position C.xyz.
    Math::Vector4 transformA{0.0f, 1.0f, 0.0f, 1.0f};
    Math::Vector4 transformB{0.0f, 0.0f, 1.0f, 0.0f};
    Math::Vector4 transformC{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t kind = kDeferredPointLight;
    float innerRange = 50.0f;
    float outerRange = 100.0f;
    float innerConeAngle = 0.0f;
    float outerConeAngle = 1.0f;
    std::uint32_t castsShadow = 0;
    std::uint32_t shadowChannel = 0;
    float scatteringIntensity = 0.0f;
    PRendering::PLight* light = nullptr;

    Math::Vector3 axisX() const { return {transformA.getW(), transformB.getW(), transformC.getW()}; }
    Math::Vector3 axisY() const { return transformA.getXYZ(); }
    Math::Vector3 axisZ() const { return transformB.getXYZ(); }
    Math::Vector3 position() const { return transformC.getXYZ(); }
    // The local-to-world matrix rebuilt from the packed form.
    Math::Matrix4 localToWorld() const;
    // 1.0 in component shadowChannel when the light casts a shadow.
    Math::Vector4 shadowChannelMask() const;
};

// The light's packed transform (identity without a world matrix) and its
// range clamped to the limit.
void readLightTransform(const PRendering::PLight& light, Math::Vector4* a, Math::Vector4* b, Math::Vector4* c);
float clampedLightRange(const PRendering::PLight& light);

// Frustum tests against planes (a, b, c, d), inside where a.x + b.y + c.z + d >= 0.
bool isPointLightVisible(const PRendering::PLight& light, const Math::Vector4* planes);
bool isSpotLightVisible(const PRendering::PLight& light, const Math::Vector4* planes);

// Constant-buffer entries: 48 bytes for a directional light, 160 for a point
// or spot light (view the view matrix, identity for the PBR lighter).
constexpr std::uint32_t kDirectionalEntryBytes = 48;
constexpr std::uint32_t kLocalLightEntryBytes = 160;
constexpr std::uint32_t kLightEntriesPerBuffer = 64;
void writeDirectionalEntry(std::uint8_t* entry, const PDeferredLightRecord& record, const Math::Matrix4& view);
void writeLocalLightEntry(std::uint8_t* entry, const PDeferredLightRecord& record, const Math::Matrix4& view);

// The lighters' debug views; only "RenderLightCount" and "RenderLightOnly"
// change what they draw.
class PDeferredDebugType : public PNamedSemantic<PDeferredDebugType> {
public:
    explicit PDeferredDebugType(const char* name) : PNamedSemantic(name) {}
    virtual ~PDeferredDebugType() = default;
};

constexpr std::uint32_t kDeferredDebugTypeCount = 6;
// In registration order: "None", "RenderLightCount", "RenderLightOnly",
// "RenderMaxFragmentsPerTile", "RenderTotalAdditionalFragments",
// "RenderFMASKPassesSaved".
PDeferredDebugType* getDeferredDebugType(std::uint32_t index);
PDeferredDebugType* getDeferredDebugNone();
PNamedSemanticDescriptor* getDeferredDebugTypeDescriptor();

}  // namespace PPostProcessing
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PPostProcessing::PDeferredDebugType, PPostProcessing::getDeferredDebugTypeDescriptor)
