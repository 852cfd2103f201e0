// A shader instance as the game's post effects hold one: the effect it was
// built from and the cluster that owns its materials.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
}
}  // namespace Zizuz

class ShaderInstanceBase {
public:
    ShaderInstanceBase() = default;
    virtual ~ShaderInstanceBase() = default;
    // 1 for no effect (the instance stays unbuilt).
    Zizuz::PResult initialize(Zizuz::PCluster* cluster, Zizuz::PRendering::PEffectVariant* effect);
    void release();
    bool isInitialized() const { return m_effect != nullptr; }
    Zizuz::PRendering::PEffectVariant* getEffect() const { return m_effect; }
    Zizuz::PCluster* getCluster() const { return m_cluster; }

private:
    Zizuz::PRendering::PEffectVariant* m_effect = nullptr;
    Zizuz::PCluster* m_cluster = nullptr;
};
