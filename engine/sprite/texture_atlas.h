// Texture atlases: one 2D texture holding many small images, each named by
// its rectangle in normalised texture coordinates.
#pragma once

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}

namespace PSprite {

class PSubTextureInfo : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PSubTextureInfo() = default;
    ~PSubTextureInfo() { PString::release(m_name.m_buffer); }
    // Names are duplicated, so each record owns its own.
    PSubTextureInfo(const PSubTextureInfo& other) { *this = other; }
    PSubTextureInfo& operator=(const PSubTextureInfo& other);

    PString m_name;
    float m_uOrigin = 0.0f;
    float m_vOrigin = 0.0f;
    float m_textureSizeX = 1.0f;
    float m_textureSizeY = 1.0f;
};

class PTextureAtlasInfo : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTextureAtlasInfo() = default;
    // Deep copies with their own names, as scripts read atlases by value;
    // without memory the rectangles stay as they were.
    PTextureAtlasInfo(const PTextureAtlasInfo& other) { *this = other; }
    PTextureAtlasInfo& operator=(const PTextureAtlasInfo& other) {
        if (this != &other) {
            m_texture = other.m_texture;
            m_subTextures.assign(other.m_subTextures);
        }
        return *this;
    }

    // The first sub-texture of that name (the same text, or equal bytes);
    // -1 when none has it.
    std::int32_t findSubTexture(const char* name) const;

    PRendering::PTexture2D* m_texture = nullptr;
    PArray<PSubTextureInfo> m_subTextures;
};

}  // namespace PSprite
}  // namespace Zizuz
