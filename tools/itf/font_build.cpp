/*
 * Builds a font by collecting the recipe's characters, rasterizing them and packing the glyphs,
 * stopping at the first step that fails, and supplies the recipes for three fonts.
 */
#include "tools/itf/font_build.h"

namespace ItfTool {

bool buildFont(const FontRecipe& recipe, Bytes& out, std::string* problem, RasterStats* stats) {
    std::vector<Character> characters;
    if (!charactersOfCharsets(recipe.charsets, characters, problem)) {
        return false;
    }
    std::vector<Glyph> glyphs;
    if (!rasterizeGlyphs(recipe.fontFiles, characters, recipe.size, glyphs, problem, stats, recipe.halfWidthFontFiles)) {
        return false;
    }
    // The first write to out, so a failed build leaves the caller's bytes unchanged.
    out = writeItf(recipe.size, glyphs);
    return true;
}

std::vector<GameFont> gameFonts() {
    const std::vector<std::string> halfWidth = {kHalfWidthFontFile};
    return {
        {"fonts/font_48.itf", {48, {"CP932"}, {kBaseFontFile}, halfWidth}},
        {"fonts_tc/font_48.itf", {48, {"CP932", "BIG5"}, {kBaseFontFile, kCjkFontFile}, halfWidth}},
        {"fonts_ko/font_48.itf", {48, {"CP932", "EUC-KR"}, {kBaseFontFile, kCjkFontFile}, halfWidth}},
    };
}

}  // namespace ItfTool
