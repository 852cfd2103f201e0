// FShadowManager: the game's one shadow render target and the engine shadow
// caster of the current field's main light, with its two cascade splits.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/cluster.h"

namespace Zizuz::PRendering {
class PLight;
class PRenderTarget;
class PShadowCaster;
}  // namespace Zizuz::PRendering

class FShadowManager {
public:
    static constexpr std::uint32_t kTargetSize = 4096;

    FShadowManager() = default;
    FShadowManager(const FShadowManager&) = delete;
    FShadowManager& operator=(const FShadowManager&) = delete;
    ~FShadowManager();

    // 0, or 13 when the target cannot be made.
    int createTarget();
    // 0; 13 when the caster cannot be made; the bind's own code (the caster
    // deleted again) when the light refuses it or gives fewer than two splits.
    int attachLight(Zizuz::PCluster* cluster, Zizuz::PRendering::PLight* light);
    void detachLight(Zizuz::PCluster* cluster, Zizuz::PRendering::PLight* light);
    // The far split becomes d, the near one a quarter of it; the near one is returned.
    float setShadowDistance(float d);
    void apply();
    void release();

    Zizuz::PRendering::PRenderTarget* m_target = nullptr;
    Zizuz::PCluster m_cluster;
    Zizuz::PArray<Zizuz::PRendering::PRenderTarget*> m_targets;
    Zizuz::PRendering::PShadowCaster* m_caster = nullptr;
    float m_nearSplit = 25.0f;
    float m_farSplit = 100.0f;
};
