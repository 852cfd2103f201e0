// The bitmap font classes' reflection.
#include "engine/text/bitmap_font.h"

#include <new>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/class_member.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/texture_d3d11.h"

namespace Zizuz {
namespace PText {

namespace {

// A font made by its class starts on the texture class's default texture;
// without one there is nothing for it to name, and it is refused.
bool constructFontOverDefaultTexture(void* objectStart) {
    // Describes the two bitmap font classes to the reflection system, with their listed members
    // marked read-only. A character record can be made by default, but a font needs a texture, so
    // its descriptor is given a function that builds one in place over the texture class's default
    // instance.
    auto* texture = static_cast<PRendering::PTexture2D*>(
        PClassDescriptor::getDefaultInstance(PRendering::PTexture2D::getStaticClassDescriptor()));
    if (texture == nullptr) {
        // Leaving before the placement new means that no object exists in the caller's memory, so
        // false must not be followed by use or destruction of a font there.
        return false;
    }
    ::new (objectStart) PBitmapFont(texture);
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PBitmapFontCharInfo, PClassDescriptorConcrete, PBase, "PBitmapFontCharInfo")
void PBitmapFontCharInfo::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_characterCode, kReadOnly);
    // The pair count and the offset mark a run in the font's m_kerningInfo, so they mean nothing
    // apart from the font that holds the record.
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_kernPairs, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_kernOffset, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_uv, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_width, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_height, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_offset, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_advance, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFontCharInfo, m_rotated, kReadOnly);
}

// The constructor that takes a texture is the font's only usable one, hence the descriptor kind
// that is handed a constructing function.
ZIZUZ_DEFINE_CLASS(PBitmapFont, PClassDescriptorWithoutDefaultConstructor, PBase, "PBitmapFont",
                   &constructFontOverDefaultTexture)
void PBitmapFont::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PBitmapFont, m_fontSize, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFont, m_isSDF, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFont, m_lineSpacing, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFont, m_baselineOffset, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFont, m_characterInfo, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFont, m_kerningInfo, kReadOnly);
    ZIZUZ_DATA_MEMBER(PBitmapFont, m_bitmapFontTexture, kReadOnly);
}

}  // namespace PText
}  // namespace Zizuz
