// The simple particles as start-up and shutdown use them: the renderer's
// effect from the loaded shader package and the settings file. Emitting and
// drawing come with the field objects subsystem.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

class FAssetLoader;

namespace Zizuz {
namespace PRendering {
class PEffectVariant;
class PRenderer;
}  // namespace PRendering
}  // namespace Zizuz

class SimpleParticleRenderer {
public:
    // 19 with a log line when the shader asset or its effect is missing.
    Zizuz::PResult initialize(const FAssetLoader* loader, Zizuz::PRendering::PRenderer* renderer,
                              const char* assetName = "SIMPLE_PARTICLE_SHADER");
    // Drops the effect and the renderer's sampler states.
    void release();
    bool isInitialized() const { return m_effect != nullptr; }
    Zizuz::PRendering::PRenderer* getRenderer() const { return m_renderer; }

private:
    Zizuz::PRendering::PEffectVariant* m_effect = nullptr;
    Zizuz::PRendering::PRenderer* m_renderer = nullptr;
};

class SimpleParticleManager {
public:
    // The settings file "<root>/effects/simple_particle/simple_particle.xml":
    // true when it could be read; a missing file is logged and leaves no
    // settings.
    bool loadSettings(const char* root);
    void release();
    bool hasSettings() const { return m_settingsSize != 0; }

private:
    std::uint32_t m_settingsSize = 0;
};

SimpleParticleRenderer& getSimpleParticleRenderer();
SimpleParticleManager& getSimpleParticleManager();
