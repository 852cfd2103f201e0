#include "game/objects/simple_particles.h"

#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "game/draw/generic_shader.h"

Zizuz::PResult SimpleParticleRenderer::initialize(const FAssetLoader* loader, Zizuz::PRendering::PRenderer* renderer,
                                                  const char* assetName) {
    m_renderer = renderer;
    return findShaderEffect(loader, assetName, "SimpleParticleRenderer", &m_effect);
}

void SimpleParticleRenderer::release() {
    m_effect = nullptr;
    m_renderer = nullptr;
}

bool SimpleParticleManager::loadSettings(const char* root) {
    char path[260];
    snprintf_s(path, sizeof path, "%s/effects/simple_particle/simple_particle.xml", root != nullptr ? root : "data");
    std::uint32_t size = 0;
    if (!FFile::fileExists(path, 0, &size)) {
        frameworkLog(2, "SimpleParticleManager: no settings \"%s\"\n", path);
        size = 0;
    }
    m_settingsSize = size;
    return m_settingsSize != 0;
}

void SimpleParticleManager::release() { m_settingsSize = 0; }

SimpleParticleRenderer& getSimpleParticleRenderer() {
    static SimpleParticleRenderer renderer;
    return renderer;
}

SimpleParticleManager& getSimpleParticleManager() {
    static SimpleParticleManager manager;
    return manager;
}
