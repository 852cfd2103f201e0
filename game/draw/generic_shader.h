// The generic 2D and 3D drawing shader: the effect of the loaded shader
// package, and the game's registration of its techniques, parameters and
// texture slots with the primitive renderer, whose numbers the sprite
// renderer draws with.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

class FAssetLoader;

namespace Zizuz {
namespace PRendering {
class PEffectVariant;
}
}  // namespace Zizuz

class GenericShader {
public:
    static constexpr std::uint32_t kVertexFormatCount = 6;
    // By vertex-format index.
    static const char* const kVertexFormats[kVertexFormatCount];

    // Takes the effect of the loaded asset; 19 with a log line when the
    // asset or its effect is missing (the shader stays uninitialised).
    Zizuz::PResult initialize(const FAssetLoader* loader, const char* assetName = "GENERIC_SHADER");
    void release() { m_effect = nullptr; }
    bool isInitialized() const { return m_effect != nullptr; }
    Zizuz::PRendering::PEffectVariant* getEffect() const { return m_effect; }

private:
    Zizuz::PRendering::PEffectVariant* m_effect = nullptr;
};

// The program-wide generic shader.
GenericShader& getGenericShader();

// Finds the effect of a loaded shader asset for an owner that names itself
// in the log line: 19 when missing.
Zizuz::PResult findShaderEffect(const FAssetLoader* loader, const char* assetName, const char* owner,
                                Zizuz::PRendering::PEffectVariant** effectOut);

// The generic shader's lists in registration order: a name's number is its
// place in the list.
constexpr std::uint32_t kGenericTechniqueCount = 63;
constexpr std::uint32_t kGenericParameterCount = 26;
constexpr std::uint32_t kGenericTextureSlotCount = 4;
extern const char* const kGenericTechniques[kGenericTechniqueCount];
extern const char* const kGenericParameters[kGenericParameterCount];
extern const char* const kGenericTextureSlots[kGenericTextureSlotCount];

// Technique numbers the drawing selects.
namespace GenericTechnique {
constexpr std::int32_t kPositionColor2D = 0;
constexpr std::int32_t kPositionTextureColor2D = 1;
constexpr std::int32_t kMonotone2D = 2;
constexpr std::int32_t kPositionColor3D = 3;
constexpr std::int32_t kPositionTextureColor3D = 4;
constexpr std::int32_t kPositionNormalTextureColor3D = 5;
constexpr std::int32_t kSoft = 9;
constexpr std::int32_t kDeferredDecal = 10;
constexpr std::int32_t kDeferredFakeLight = 11;
constexpr std::int32_t kMultiTexture2D = 12;
constexpr std::int32_t kCopyDepthToDepth = 13;
constexpr std::int32_t kZoomBlur2D = 14;
constexpr std::int32_t kZoomBlur3D = 15;
constexpr std::int32_t kFootPrint = 16;
constexpr std::int32_t kFirstMultiTexture3D = 17;
constexpr std::int32_t kLastMultiTexture3D = 61;
constexpr std::int32_t kSoft3D = 62;
constexpr std::int32_t kNone = 63;
}  // namespace GenericTechnique

// Parameter numbers.
namespace GenericParameter {
enum : std::int32_t {
    kColor,
    kSpecular,
    kDepth,
    kSoftCheckDepthParam,
    kAlphaThreshold,
    kShaderParam,
    kScreenOffset,
    kUVShift,
    kUVShift1,
    kUVShift2,
    kUVTranspose,
    kUVTranspose1,
    kUVTranspose2,
    kCenter,
    kNearFadeClip,
    kInvProjXY,
    kDirectionalLightVec,
    kDirectionalLightColor,
    kAmbientColor,
    kDownscaleFactor,
    kDepthBufferSize,
    kDUDVParam1,
    kDistortion,
    kBlurParam,
    kMonotoneMul,
    kMonotoneAdd,
};
}  // namespace GenericParameter

// Texture slot numbers.
namespace GenericTextureSlot {
constexpr std::int32_t kTexture = 0;
constexpr std::int32_t kTexture1 = 1;
constexpr std::int32_t kTexture2 = 2;
constexpr std::int32_t kDepthBuffer = 3;
}  // namespace GenericTextureSlot

namespace Zizuz {
namespace PRendering {
class PSamplerState;
}
}  // namespace Zizuz

namespace FPrimitiveRenderer {

// The base set-up of the primitive renderer on the generic shader, then the
// 63 techniques, 26 parameters and 4 texture slots in order, and the two
// sampler states of the shader (each only while it has not been created);
// the first failure code (7 without an effect).
Zizuz::PResult initializeGame(Zizuz::PRendering::PEffectVariant* shader);
// Releases the device objects of the two sampler states that were created.
void releaseSamplerStates();
// "LinearClampSamplerState" (0) and "PointClampSamplerState" (1).
Zizuz::PRendering::PSamplerState* getGameSamplerState(std::uint32_t n);

}  // namespace FPrimitiveRenderer
