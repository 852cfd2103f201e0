// The game application the text fuzz targets draw through: made once, with
// the small font of our own writer loaded from the target's scratch folder
// and selected.
#pragma once

#include <string>

#include "fuzz/text_fuzz_support.h"
#include "game/app/kx3_app.h"

namespace TextFuzz {

inline KX3App& appWithSmallFont(const Folder& folder) {
    static KX3App* app = [&folder] {
        auto* made = new KX3App();
        const ItfTool::Bytes font = ItfTool::writeItf(48, smallFontGlyphs());
        const std::string path = folder.write("font.itf", font.data(), font.size());
        FontMgr& fonts = made->getFontMgr();
        if (fonts.init(nullptr, nullptr, 1, 4, 0) && fonts.loadFont(path.c_str()) >= 0) {
            (void)fonts.selectFont(0);
        }
        return made;
    }();
    return *app;
}

}  // namespace TextFuzz
