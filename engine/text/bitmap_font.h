// Bitmap fonts: a font whose glyphs are packed into one texture, with its
// line metrics, one record per character and a table of kerning values.
// Fonts are data: clusters carry them and scripts read them; nothing here
// lays out or draws text.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}

namespace PText {

// One character: its glyph's place in the texture and its metrics.
class PBitmapFontCharInfo : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::int32_t m_characterCode = 0;
    // This character's run of entries in the font's kerning values.
    std::int32_t m_kernPairs = 0;
    std::int32_t m_kernOffset = 0;
    float m_uv[2] = {0.0f, 0.0f};
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_offset[2] = {0.0f, 0.0f};
    float m_advance[2] = {0.0f, 0.0f};
    bool m_rotated = false;
};

class PBitmapFont : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The texture until a cluster load replaces the reference; not owned.
    explicit PBitmapFont(PRendering::PTexture2D* texture) : m_bitmapFontTexture(texture) {}
    PBitmapFont(const PBitmapFont&) = delete;
    PBitmapFont& operator=(const PBitmapFont&) = delete;

    bool m_isSDF = false;
    std::uint32_t m_fontSize = 0;
    float m_lineSpacing = 0.0f;
    float m_baselineOffset = 0.0f;
    PArray<PBitmapFontCharInfo> m_characterInfo;
    PArray<std::int32_t> m_kerningInfo;
    PRendering::PTexture2D* m_bitmapFontTexture;
};

}  // namespace PText
}  // namespace Zizuz
