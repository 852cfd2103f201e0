// The program the default page flush dispatches: an effect whose pass
// "FlushIntermediateTexture" copies one padded page from an upload texture
// into its physical page, and the two parameter blocks made from it that
// consecutive pages use in turn.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMaterial;
}  // namespace PRendering
namespace PTerrain {
namespace PInternal {

// A texture on the default flush names one of these, or nothing, as its
// user data; m_owner is what the texture's read callback sees behind it.
struct PPRFlushProgram {
    static constexpr const char* kPassName = "FlushIntermediateTexture";

    // Takes effect when it has the flush pass and makes the two blocks in
    // cluster, where they stay as the material does (13 when it is full);
    // 0 and no program for an effect without the pass, whose pages are then
    // copied on the render thread. The same effect and cluster again keep
    // the blocks made before.
    PResult setUp(PCluster* cluster, PRendering::PEffectVariant* effect);
    bool isReady() const { return m_effect != nullptr && m_blocks[0] != nullptr && m_blocks[1] != nullptr; }

    PCluster* m_cluster = nullptr;
    PRendering::PEffectVariant* m_effect = nullptr;
    PRendering::PMaterial* m_blocks[2] = {};
    std::uint32_t m_next = 0;
    void* m_owner = nullptr;
};

}  // namespace PInternal
}  // namespace PTerrain
}  // namespace Zizuz
