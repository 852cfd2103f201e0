// The engine's FXAA pass as the game sets it up: the cluster and scene size
// it works in and the effect it draws with. Running the pass comes with the
// lighting and post-processing subsystem.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
}

namespace PPostProcessing {

class PFXAA {
public:
    PResult initialize(PCluster* cluster, std::uint32_t width, std::uint32_t height);
    // 1 for no effect, 21 before the cluster and size were given.
    PResult initialize(PRendering::PEffectVariant* effect);
    void release();
    bool isInitialized() const { return m_effect != nullptr; }
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }

private:
    PCluster* m_cluster = nullptr;
    PRendering::PEffectVariant* m_effect = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

}  // namespace PPostProcessing
}  // namespace Zizuz
