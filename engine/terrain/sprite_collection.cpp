// Sprite collections' bookkeeping.
#include "engine/terrain/sprite_collection.h"

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PSprite {

PResult PSpriteCollection::initialize(PCluster*, std::uint32_t count, PRendering::PMaterial* material,
                                      PRendering::PTexture2D* texture, PBase* sharedDefault, bool flag) {
    if (m_slots.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_material = material;
    m_texture = texture;
    m_sharedDefault = sharedDefault;
    m_flag = flag;
    clearSprites();
    return ZE_RESULT_NO_ERROR;
}

void PSpriteCollection::clearSprites() {
    const std::uint32_t count = m_slots.count();
    m_spriteCount = 0;
    m_usedCount = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        m_slots[i].m_nextFree = i + 1 < count ? static_cast<std::int32_t>(i + 1) : -1;
        m_slots[i].m_spriteIndex = -1;
    }
    m_firstFree = count > 0 ? 0 : -1;
}

PBase* getSpriteQuadMesh() { return nullptr; }

ZIZUZ_DEFINE_CLASS(PSpriteCollection, PClassDescriptorConcrete, PBase, "PSpriteCollection")
void PSpriteCollection::describeClass(PClassDescriptor*) {}

}  // namespace PSprite
}  // namespace Zizuz
