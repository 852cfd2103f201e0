// Texture atlases and their sub-texture records.
#include "engine/sprite/texture_atlas.h"

#include <cstring>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/string_reflection.h"
#include "engine/d3d11/texture_d3d11.h"

namespace Zizuz {
namespace PSprite {

// Gives sub-texture records their deep copy, finds a record in an atlas by its name and registers
// the members of both classes for reflection. The record's copy constructor in the header runs
// through this assignment, so names are duplicated in one place. The lookup hands back an index
// into m_subTextures.
PSubTextureInfo& PSubTextureInfo::operator=(const PSubTextureInfo& other) {
    if (this != &other) {
        // A failed copy leaves the name empty rather than shared.
        if (PString::assign(m_name.m_buffer, other.m_name.c_str()) != ZE_RESULT_NO_ERROR) {
            PString::release(m_name.m_buffer);
        }
        // The rectangle does not depend on the name copy and is taken over either way.
        m_uOrigin = other.m_uOrigin;
        m_vOrigin = other.m_vOrigin;
        m_textureSizeX = other.m_textureSizeX;
        m_textureSizeY = other.m_textureSizeY;
    }
    return *this;
}

std::int32_t PTextureAtlasInfo::findSubTexture(const char* name) const {
    for (std::uint32_t index = 0; index < m_subTextures.count(); ++index) {
        const char* text = m_subTextures[index].m_name.c_str();
        // Comparing the pointers first lets a null name match a record whose text is null; strcmp
        // runs only when both are non-null. With equal names at 2 and 5 the result is 2.
        if (text == name || (text != nullptr && name != nullptr && std::strcmp(text, name) == 0)) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

ZIZUZ_DEFINE_CLASS(PSubTextureInfo, PClassDescriptorConcrete, PBase, "PSubTextureInfo")
void PSubTextureInfo::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSubTextureInfo, m_name, 0);
    ZIZUZ_DATA_MEMBER(PSubTextureInfo, m_uOrigin, 0);
    ZIZUZ_DATA_MEMBER(PSubTextureInfo, m_vOrigin, 0);
    ZIZUZ_DATA_MEMBER(PSubTextureInfo, m_textureSizeX, 0);
    ZIZUZ_DATA_MEMBER(PSubTextureInfo, m_textureSizeY, 0);
}

ZIZUZ_DEFINE_CLASS(PTextureAtlasInfo, PClassDescriptorConcrete, PBase, "PTextureAtlasInfo")
void PTextureAtlasInfo::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTextureAtlasInfo, m_texture, 0);
    ZIZUZ_DATA_MEMBER(PTextureAtlasInfo, m_subTextures, 0);
}

}  // namespace PSprite
}  // namespace Zizuz
