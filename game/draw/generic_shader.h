// The generic 2D and 3D drawing shader as start-up sets it up: the effect
// found in the loaded shader package and the vertex formats it draws. The
// drawing itself comes with the 2D drawing subsystem.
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
