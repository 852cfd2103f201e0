// Sprite animations and the placement of their sprites.
#include "engine/sprite/sprite_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/sprite/texture_atlas.h"

namespace Zizuz {
namespace PSprite {

// Plays frame lists on sprites. An animation info stores sub-texture indices into its atlas; an
// instance steps through them in update and hands over to applyFrame, which writes position, roll,
// size and texture rectangle into its sprite. applyFrame maps the collection, edits the record and
// unmaps, so the change is uploaded within the call. Until the collection is initialized the frame
// counter still advances, but nothing is placed.
PResult PSpriteAnimationInfo::addSubTextureID(std::uint32_t id) {
    return m_subTextureIDs.pushBack(id) == ZE_RESULT_NO_ERROR ? ZE_RESULT_NO_ERROR : ZE_RESULT_OUT_OF_MEMORY;
}

PResult PSpriteAnimationInfo::addSubTextureByName(const char* name) {
    if (name == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (m_textureAtlasInfo == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The name is resolved once and only the index is kept, so replacing the atlas later makes the
    // stored indices refer to the new atlas's list.
    const std::int32_t found = m_textureAtlasInfo->findSubTexture(name);
    if (found < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    return addSubTextureID(static_cast<std::uint32_t>(found));
}

void PSpriteAnimationInfoInstance::update(double now) {
    const std::uint32_t frames = m_spriteAnimInfo != nullptr ? m_spriteAnimInfo->m_subTextureIDs.count() : 0;
    if (frames == 0) {
        return;
    }
    // Zero means that the clock has not started: the first call sets it, so time before that call
    // skips no frames.
    if (m_lastFrameTime == 0.0) {
        m_lastFrameTime = now;
    }
    const double elapsed = now - m_lastFrameTime;
    // A non-positive interval would step without end: the frame then holds.
    if (m_interval > 0.0f && elapsed >= m_interval) {
        // Time is counted in ticks of 1/10000 s. With an interval of 0.033 the period is 330
        // ticks, so 0.1 s gives 1000 / 330, floored to 3 steps; from frame 9 of 10 the modulo then
        // leads to frame 2.
        const auto ticks = static_cast<std::uint32_t>(elapsed * 10000.0);
        const double period = static_cast<double>(m_interval * 10000.0f);
        const auto steps = static_cast<std::uint32_t>(std::floor(static_cast<double>(ticks) / period));
        m_currentFrame = (m_currentFrame + steps) % frames;
        m_lastFrameTime = now;
    }
    applyFrame();
}

void PSpriteAnimationInfoInstance::applyFrame() {
    PSpriteCollection* collection = m_spriteCollection;
    if (collection == nullptr || !collection->isInitialized()) {
        return;
    }
    // addSprite works only on a mapped collection, hence the map before it. When the collection is
    // full the ID stays -1 and the next call tries again.
    if (m_spriteID == -1) {
        collection->map();
        if (collection->isMapped() && collection->getCurrentSpriteCount() < collection->getMaxSpriteCount()) {
            const std::int32_t id = collection->addSprite();
            m_spriteID = id >= 0 ? id : -1;
        }
        collection->unmap();
        if (m_spriteID == -1) {
            return;
        }
    }
    collection->map();
    const PMatrix4x3 identity;
    // Both choices are const objects of one type, so no temporary is made and e stays valid to the
    // end of the method.
    const float* e = (m_localToWorldMatrix != nullptr ? m_localToWorldMatrix->getMatrix() : identity).m_elements;
    // In the packed layout the y axis lies in elements 0 to 2, the position in 8 to 10 and the x
    // axis in 3, 7 and 11.
    const float lengthY = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    const float lengthX = std::sqrt(e[3] * e[3] + e[7] * e[7] + e[11] * e[11]);
    // A y axis of no length has no direction: it reads as unrolled.
    float phi = 0.0f;
    if (lengthY > 0.0f) {
        // acos covers only half a turn, so the sign of the axis's x picks the other half: a y axis
        // of (-1, 0, 0) gives 1.5708, one of (1, 0, 0) gives 4.7124. The clamp keeps a rounding
        // error from leaving the domain of acos.
        phi = std::acos(std::clamp(e[1] / lengthY, -1.0f, 1.0f));
        if (e[0] / lengthY > 0.0f) {
            phi = kFullTurn - phi;
        }
    }
    PSpriteAttributes* sprite = collection->getSprite(m_spriteID);
    if (sprite != nullptr) {
        sprite->m_posX = e[8];
        sprite->m_posY = e[9];
        sprite->m_depth = e[10];
        sprite->m_sinPhi = std::sin(phi);
        sprite->m_cosPhi = std::cos(phi);
        sprite->m_phi = phi;
    }
    // A frame or rectangle outside its list leaves the texture attributes as they are.
    const PSpriteAnimationInfo* animation = m_spriteAnimInfo;
    const PTextureAtlasInfo* atlas = animation != nullptr ? animation->m_textureAtlasInfo : nullptr;
    const PSubTextureInfo* rectangle = nullptr;
    if (atlas != nullptr && m_currentFrame < animation->m_subTextureIDs.count()) {
        const std::uint32_t id = animation->m_subTextureIDs[m_currentFrame];
        rectangle = id < atlas->m_subTextures.count() ? &atlas->m_subTextures[id] : nullptr;
    }
    if (sprite != nullptr && rectangle != nullptr) {
        const PRendering::PTexture2D* texture = atlas->m_texture;
        const float width = texture != nullptr ? static_cast<float>(texture->m_width) : 0.0f;
        const float height = texture != nullptr ? static_cast<float>(texture->m_height) : 0.0f;
        // A rectangle 0.25 wide in a texture of 512 texels, under an x scale of 2, gives 256.
        sprite->m_spriteSizeX = width * rectangle->m_textureSizeX * lengthX;
        sprite->m_spriteSizeY = height * rectangle->m_textureSizeY * lengthY;
        // A flip starts at the far edge and runs back: origin 0.25 and size 0.5 become 0.75 and
        // -0.5.
        sprite->m_uOrigin = m_flipX ? rectangle->m_uOrigin + rectangle->m_textureSizeX : rectangle->m_uOrigin;
        sprite->m_vOrigin = m_flipY ? rectangle->m_vOrigin + rectangle->m_textureSizeY : rectangle->m_vOrigin;
        sprite->m_textureSizeX = m_flipX ? -rectangle->m_textureSizeX : rectangle->m_textureSizeX;
        sprite->m_textureSizeY = m_flipY ? -rectangle->m_textureSizeY : rectangle->m_textureSizeY;
    }
    collection->unmap();
}

ZIZUZ_DEFINE_CLASS(PSpriteAnimationInfo, PClassDescriptorConcrete, PBase, "PSpriteAnimationInfo")
void PSpriteAnimationInfo::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfo, m_name, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfo, m_textureAtlasInfo, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfo, m_subTextureIDs, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addSubTextureID", &PSpriteAnimationInfo::addSubTextureID);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addSubTextureByName", &PSpriteAnimationInfo::addSubTextureByName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setName", &PSpriteAnimationInfo::setName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSubTextureCount", &PSpriteAnimationInfo::getSubTextureCount);
}

ZIZUZ_DEFINE_CLASS(PSpriteAnimationInfoInstance, PClassDescriptorConcrete, PBase, "PSpriteAnimationInfoInstance")
void PSpriteAnimationInfoInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfoInstance, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfoInstance, m_spriteCollection, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfoInstance, m_spriteAnimInfo, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfoInstance, m_interval, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfoInstance, m_flipX, 0);
    ZIZUZ_DATA_MEMBER(PSpriteAnimationInfoInstance, m_flipY, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSpriteID", &PSpriteAnimationInfoInstance::getSpriteID);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PSpriteAnimationInfoInstance::getLocalToWorldMatrix);
}

}  // namespace PSprite
}  // namespace Zizuz
