#include "tools/demo/demo_title_images.h"

#include <cstring>

namespace DemoTool {
namespace {

// Fills the texel rectangle, its top rows with the marker.
void rect(Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint32_t colour,
          bool marked = true) {
    for (std::uint32_t y = y0; y < y1 && y < p.height; ++y) {
        for (std::uint32_t x = x0; x < x1 && x < p.width; ++x) {
            p.set(x, y, marked && y < y0 + kTitleMarkerRows ? kTitleMarkerColour : colour);
        }
    }
}

void menuAtlas(Picture& p) {
    rect(p, 0, 0, 864, 128, kTitleHeaderColour);
    rect(p, 864, 0, 1728, 64, kTitleMenuBandColour);
    rect(p, 864, 64, 1600, 128, kTitleGlowColour, false);
    rect(p, 0, 128, 320, 864, kTitleSideArtColour);
    rect(p, 1216, 160, 2048, 224, kTitlePressStartColour);
    rect(p, 1216, 224, 2048, 288, kTitleGlowColour, false);
    rect(p, 320, 912, 1856, 944, kTitleGlowColour, false);
    rect(p, 128, 944, 2048, 1024, kTitleBarColour, false);
    for (std::uint32_t cell = 0; cell < 15; ++cell) {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        if (cell == 14) {
            x = 320;
            y = 1024;
        } else if (cell < 5) {
            x = 320;
            y = 160 + 144 * cell;
        } else if (cell < 10) {
            x = 768;
            y = 160 + 144 * (cell - 5);
        } else {
            x = 1216;
            y = 304 + 144 * (cell - 10);
        }
        rect(p, x, y, x + 448, y + 72, titleCellColour(cell));
        rect(p, x, y + 72, x + 448, y + 144, kTitleSelectedCellColour);
    }
}

}  // namespace

Picture titleImagePicture(const char* name) {
    for (const DemoTitleImage& image : kDemoTitleImages) {
        if (std::strcmp(image.name, name) != 0) {
            continue;
        }
        Picture p(image.width, image.height);
        p.fill(0x00000000u);
        if (std::strcmp(name, "I_TITLE") == 0) {
            rect(p, 0, 0, 1920, 972, kTitleArtColour);
        } else if (std::strcmp(name, "I_TITLE_FRAME") == 0) {
            // A border around a clear middle.
            rect(p, 0, 0, 1920, 24, kTitleFrameColour, false);
            rect(p, 0, 948, 1920, 972, kTitleFrameColour, false);
        } else if (std::strcmp(name, "I_TITLEMENU") == 0) {
            menuAtlas(p);
        } else if (std::strcmp(name, "I_TITLEIMG00") == 0) {
            rect(p, 0, 0, 1920, 972, kTitlePictureColour);
        } else if (std::strcmp(name, "I_HIGHSPEED") == 0) {
            rect(p, 0, 0, 340, 44, kTitleFrameColour, false);
            rect(p, 0, 44, 170, 214, kTitleGlowColour, false);
        }
        return p;
    }
    return Picture(1, 1);
}

}  // namespace DemoTool
