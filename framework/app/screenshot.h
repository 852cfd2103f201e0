// Screenshots: PNG files of the back buffer or of the game's composed scene,
// named after the local time in a "screenshot" folder of the per-user folder.
#pragma once

#include <cstdint>

namespace Platform {
struct LocalTime;
}
namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

class FScreenShot {
public:
    // Writes the texture (RGBA8 only) or, without one, the back buffer as a
    // PNG at the path, top row first. 0; 1 without a path; 2 for another
    // texture format; 7 for the placeholder texture; 9 when the picture, the
    // file or the PNG writer cannot be had; 13 without memory.
    static int screenshot(const char* path, Zizuz::PRendering::PTexture2D* texture);
};

// The first free name of the millisecond in <folder>\screenshot: the plain
// one, then "_001" to "_009". False when all ten exist.
bool makeScreenshotPath(const char* folder, const Platform::LocalTime& time, char* out, std::uint32_t capacity);
// One screenshot of the application's screenshot texture (or the back
// buffer) into the per-user folder, named for that time; the screenshot's
// code, or 9 when every name of the millisecond is taken (nothing written).
int takeScreenshotAt(const Platform::LocalTime& time);
// The same at the current local time.
int takeScreenshot();
