// One live instance of an effect node, as far as loading, textures and model
// objects reach into it: its node and effect, its world matrix, its model
// object and its four override textures with the image marks that keep it
// from being drawn before the renderer has made those images.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class EffectNode;
class EffectPlayWork;
class KX3EffectData;
class KX3EffectMgr;
class KX3EffectObject;

namespace Zizuz {
namespace PRendering {
class PMeshInstance;
class PTexture2D;
}
}  // namespace Zizuz

class EffectNodeWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kOverrideTextureCount = 4;

    EffectNodeWork() = default;
    EffectNodeWork(const EffectNodeWork&) = delete;
    EffectNodeWork& operator=(const EffectNodeWork&) = delete;

    // Back to free: no node, no model, no textures.
    void reset();

    // Slots 0 to 3; others are ignored.
    void setOverrideTexture(std::uint32_t slot, Zizuz::PRendering::PTexture2D* texture);
    // Binds the node's first four layers once, when the instance starts.
    void resolveTextures(const KX3EffectMgr& manager);
    // The shared mesh of the node's type, or its mesh entry's instance.
    Zizuz::PRendering::PMeshInstance* getMesh(const KX3EffectMgr& manager) const;
    // A free model object of the node's model follows this instance; false
    // (logged) when the model has none to give.
    bool attachModel(KX3EffectMgr& manager);
    void detachModel(KX3EffectMgr& manager);
    // The model's textures changed to the override textures, at the first
    // draw only; false when nothing was applied.
    bool applyModelTextures();

    const EffectNode* node = nullptr;
    KX3EffectData* effect = nullptr;
    EffectPlayWork* work = nullptr;
    EffectNodeWork* next = nullptr;
    Zizuz::Math::Matrix4 worldMatrix = Zizuz::Math::Matrix4::identity();
    KX3EffectObject* model = nullptr;
    Zizuz::PRendering::PTexture2D* overrideTextures[kOverrideTextureCount] = {};
    std::uint8_t needsScreenCopy = 0;
    std::uint8_t needsStealthImage = 0;
    std::uint8_t modelTexturesTried = 0;
};
