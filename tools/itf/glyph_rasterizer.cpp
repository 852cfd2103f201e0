#include "tools/itf/glyph_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "tools/common/problem.h"

namespace ItfTool {

using ZizuzTools::fail;

namespace {

struct Face {
    FT_Face face = nullptr;
    std::int32_t pixels = 0;
    std::int32_t baseline = 0;
    bool halfWidthOnly = false;
    // The ink of the characters the face draws, in font units above the
    // baseline (the lowest point negative).
    FT_Pos inkTop = 0;
    FT_Pos inkBottom = 0;
};

// The pixel size that puts the face's ascent and descent into the cell.
// FreeType hands the typographic ascent and descent when a font asks for
// them, and those may leave out its descenders (860 and 140 of 1000 units
// while p and g reach 230 below the baseline): the horizontal header's
// extent, where it is larger, keeps them in the cell.
bool sizeFace(Face& face, std::uint16_t cellSize) {
    const std::int32_t units = face.face->units_per_EM > 0 ? face.face->units_per_EM : 1000;
    std::int32_t ascent = face.face->ascender;
    std::int32_t descent = -face.face->descender;
    if (const auto* header = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face.face, FT_SFNT_HHEA))) {
        ascent = header->Ascender > ascent ? header->Ascender : ascent;
        descent = -header->Descender > descent ? -header->Descender : descent;
    }
    std::int32_t extent = ascent + descent;
    extent = extent > 0 ? extent : units;
    std::int32_t pixels = cellSize * units / extent;
    pixels = pixels < 1 ? 1 : pixels > cellSize ? cellSize : pixels;
    if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        return false;
    }
    face.pixels = pixels;
    face.baseline = (ascent * pixels + units - 1) / units;
    return true;
}

// Whole pixels that units of the face take at a pixel size, rounded up.
std::int64_t pixelsOf(FT_Pos units, std::int32_t pixels, std::int32_t unitsPerEm) {
    return (static_cast<std::int64_t>(units) * pixels + unitsPerEm - 1) / unitsPerEm;
}

// Mixed text sits on one line: every face takes the first face's baseline.
// Each face's own metrics put its baseline elsewhere (the half-width face's
// two rows below the base font's), so a face shrinks below its own size
// only as far as the ink of what it draws needs to stay inside the cell
// about that baseline.
bool alignFace(Face& face, std::int32_t baseline, std::uint16_t cellSize) {
    const std::int32_t units = face.face->units_per_EM > 0 ? face.face->units_per_EM : 1000;
    const std::int32_t below = cellSize - baseline;
    std::int32_t pixels = face.pixels;
    while (pixels > 1 && (pixelsOf(face.inkTop, pixels, units) > baseline ||
                          pixelsOf(-face.inkBottom, pixels, units) > below)) {
        --pixels;
    }
    if (pixels != face.pixels && FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        return false;
    }
    face.pixels = pixels;
    face.baseline = baseline;
    return true;
}

// Widens the face's ink to hold the outline of one of its glyphs.
void addInk(Face& face, FT_UInt index) {
    if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_SCALE) != 0 ||
        face.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face.face->glyph->outline.n_points == 0) {
        return;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&face.face->glyph->outline, &box);
    face.inkTop = box.yMax > face.inkTop ? box.yMax : face.inkTop;
    face.inkBottom = box.yMin < face.inkBottom ? box.yMin : face.inkBottom;
}

// The bitmap spans the glyph's advance box, its ink where FreeType put it
// (and the box widened where the ink overhangs it): a fixed-pitch cell is
// the larger of the pitch and the bitmap's width, so a letter wider than
// the pitch keeps the face's own spacing instead of its ink's, which would
// set it against its neighbours.
Glyph drawGlyph(const Face& face, const Character& character, std::uint16_t cellSize) {
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.code = character.code;
    glyph.flags = character.halfWidth ? kFlagHalfWidth : 0;
    const std::int32_t advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    std::int32_t top = face.baseline - slot->bitmap_top;
    std::int32_t firstRow = 0;
    std::int32_t rows = static_cast<std::int32_t>(bitmap.rows);
    if (top < 0) {
        firstRow = -top;
        rows -= firstRow;
        top = 0;
    }
    if (top + rows > cellSize) {
        rows = cellSize - top;
    }
    rows = rows < 0 ? 0 : rows;
    const std::int32_t inkWidth = rows > 0 ? static_cast<std::int32_t>(bitmap.width) : 0;
    const std::int32_t inkLeft = inkWidth > 0 ? slot->bitmap_left : 0;
    const std::int32_t left = inkLeft < 0 ? inkLeft : 0;
    const std::int32_t right = inkLeft + inkWidth > advance ? inkLeft + inkWidth : advance;
    glyph.width = static_cast<std::int16_t>(right - left);
    glyph.height = static_cast<std::int16_t>(inkWidth > 0 ? rows : 0);
    glyph.top = static_cast<std::int16_t>(glyph.height > 0 ? top : 0);
    glyph.bearing = static_cast<std::int16_t>(left);
    glyph.advance = static_cast<std::int16_t>(advance - left);
    glyph.coverage.assign(std::size_t{static_cast<std::uint16_t>(glyph.width)} * static_cast<std::uint16_t>(glyph.height),
                          0);
    for (std::int32_t y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y + firstRow) * bitmap.pitch;
        std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width + (inkLeft - left);
        for (std::int32_t x = 0; x < inkWidth; ++x) {
            out[x] = static_cast<std::uint8_t>((row[x] * 15 + 127) / 255);
        }
    }
    return glyph;
}

}  // namespace

bool rasterizeGlyphs(const std::vector<std::string>& fontFiles, const std::vector<Character>& characters,
                     std::uint16_t cellSize, std::vector<Glyph>& out, std::string* problem, RasterStats* stats,
                     const std::vector<std::string>& halfWidthFontFiles) {
    if (cellSize == 0) {
        return fail(problem, "a cell of 0 pixels");
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return fail(problem, "FreeType does not start");
    }
    std::vector<Face> faces;
    bool ok = true;
    std::vector<std::string> files = fontFiles;
    files.insert(files.end(), halfWidthFontFiles.begin(), halfWidthFontFiles.end());
    for (std::size_t n = 0; n < files.size() && ok; ++n) {
        Face face;
        face.halfWidthOnly = n >= fontFiles.size();
        if (FT_New_Face(library, files[n].c_str(), 0, &face.face) != 0) {
            ok = fail(problem, "cannot open the font " + files[n]);
            break;
        }
        faces.push_back(face);
        if (!sizeFace(faces.back(), cellSize)) {
            ok = fail(problem, "cannot size the font " + files[n]);
        }
    }
    if (stats != nullptr) {
        *stats = RasterStats();
        stats->perFont.assign(faces.size(), 0);
    }
    // A half-width character tries the half-width faces first, then the others.
    std::vector<std::size_t> halfOrder;
    std::vector<std::size_t> fullOrder;
    for (std::size_t n = 0; n < faces.size(); ++n) {
        (faces[n].halfWidthOnly ? halfOrder : fullOrder).push_back(n);
    }
    halfOrder.insert(halfOrder.end(), fullOrder.begin(), fullOrder.end());
    if (ok && faces.size() > 1) {
        for (const Character& character : characters) {
            for (const std::size_t n : character.halfWidth ? halfOrder : fullOrder) {
                const FT_UInt index = FT_Get_Char_Index(faces[n].face, character.code);
                if (index != 0) {
                    // The first face keeps its size: its ink is not needed.
                    if (n != 0) {
                        addInk(faces[n], index);
                    }
                    break;
                }
            }
        }
        for (std::size_t n = 1; n < faces.size() && ok; ++n) {
            if (!alignFace(faces[n], faces[0].baseline, cellSize)) {
                ok = fail(problem, "cannot size the font " + files[n]);
            }
        }
    }
    for (const Character& character : characters) {
        if (!ok) {
            break;
        }
        bool drawn = false;
        for (const std::size_t n : character.halfWidth ? halfOrder : fullOrder) {
            if (drawn) {
                break;
            }
            const FT_UInt index = FT_Get_Char_Index(faces[n].face, character.code);
            if (index == 0 || FT_Load_Glyph(faces[n].face, index, FT_LOAD_RENDER) != 0) {
                continue;
            }
            // Blank glyphs (spaces) come without a pixel mode of their own.
            const FT_Bitmap& bitmap = faces[n].face->glyph->bitmap;
            if (bitmap.width != 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
                continue;
            }
            out.push_back(drawGlyph(faces[n], character, cellSize));
            drawn = true;
            if (stats != nullptr) {
                ++stats->perFont[n];
            }
        }
        if (!drawn && stats != nullptr) {
            ++stats->missing;
        }
    }
    for (Face& face : faces) {
        FT_Done_Face(face.face);
    }
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace ItfTool
