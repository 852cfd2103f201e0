// Sprite animations: frame lists over an atlas, and instances that play one
// on a sprite of a collection, placed by a world matrix.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"

namespace Zizuz {
class PWorldMatrix;

namespace PSprite {

class PSpriteCollection;
class PTextureAtlasInfo;

class PSpriteAnimationInfo : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PSpriteAnimationInfo() = default;
    ~PSpriteAnimationInfo() { PString::release(m_name.m_buffer); }
    PSpriteAnimationInfo(const PSpriteAnimationInfo&) = delete;
    PSpriteAnimationInfo& operator=(const PSpriteAnimationInfo&) = delete;

    // Script methods.
    PResult addSubTextureID(std::uint32_t id);
    // 1 for a null name, 21 without an atlas, 19 when the atlas has no such sub-texture.
    PResult addSubTextureByName(const char* name);
    void setName(const char* name) { PString::assign(m_name.m_buffer, name); }
    std::uint32_t getSubTextureCount() const { return m_subTextureIDs.count(); }

    PString m_name;
    PTextureAtlasInfo* m_textureAtlasInfo = nullptr;
    PArray<std::uint32_t> m_subTextureIDs;
};

class PSpriteAnimationInfoInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr float kFullTurn = 6.28318f;

    // Script methods.
    std::int32_t getSpriteID() const { return m_spriteID; }
    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }

    // Advances the frame by the whole intervals passed since the last change
    // (time in engine seconds), then places the sprite.
    void update(double now);
    // Takes a sprite when it has none and writes the current frame, the
    // world matrix's position, roll and scale into it.
    void applyFrame();

    PWorldMatrix* m_localToWorldMatrix = nullptr;
    PSpriteCollection* m_spriteCollection = nullptr;
    PSpriteAnimationInfo* m_spriteAnimInfo = nullptr;
    std::int32_t m_spriteID = -1;
    std::uint32_t m_currentFrame = 0;
    float m_interval = 0.033f;
    double m_lastFrameTime = 0.0;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace PSprite
}  // namespace Zizuz
