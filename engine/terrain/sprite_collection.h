// Sprite collections: a fixed number of sprite slots over one material and
// texture, handed out from a free list.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PMaterial;
class PTexture2D;
}  // namespace PRendering

namespace PSprite {

struct PSpriteSlot {
    // The next free slot, or -1 after the last.
    std::int32_t m_nextFree = -1;
    // The sprite in the slot, -1 while free.
    std::int32_t m_spriteIndex = -1;
};

class PSpriteCollection : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PSpriteCollection() = default;
    PSpriteCollection(const PSpriteCollection&) = delete;
    PSpriteCollection& operator=(const PSpriteCollection&) = delete;

    // Room for count sprites, all free; 13 when the slots cannot be had.
    PResult initialize(PCluster* cluster, std::uint32_t count, PRendering::PMaterial* material,
                       PRendering::PTexture2D* texture, PBase* sharedDefault, bool flag);
    // No sprite in use: every slot back on the free list in order.
    void clearSprites();

    PRendering::PMaterial* m_material = nullptr;
    PRendering::PTexture2D* m_texture = nullptr;
    PBase* m_sharedDefault = nullptr;
    std::uint32_t m_spriteCount = 0;
    std::uint32_t m_usedCount = 0;
    std::int32_t m_firstFree = -1;
    bool m_flag = false;
    PArray<PSpriteSlot> m_slots;
};

// The sprite module's shared default object (its quad), null until the
// sprite module makes one.
PBase* getSpriteQuadMesh();

}  // namespace PSprite
}  // namespace Zizuz
