// Viewports: rectangles of the application's render area, each fitted to its
// own aspect ratio and drawn one after the other by the frame; the
// application's resize carries them along; screenshots as bitmaps.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/framework/stereoscopic_support.h"

namespace Zizuz {
namespace PRendering {
class PRenderer;
class PRendererForJobs;
struct PRendererSettings;
}  // namespace PRendering

namespace PFramework {

class PApplication;

class PApplicationViewport : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    // Over the application (its stereo eye data, renderer and size).
    explicit PApplicationViewport(PApplication& application);
    virtual ~PApplicationViewport() = default;

    virtual PResult reserved() { return ZE_RESULT_NO_ERROR; }
    virtual PResult release() { return ZE_RESULT_NO_ERROR; }
    // Sets the renderer's viewport to the rectangle, flipped to a
    // bottom-left origin; 21 without an application.
    virtual PResult render(std::uint32_t index);
    virtual PResult rectChanged() { return ZE_RESULT_NO_ERROR; }

    // Stores the rectangle fitted to the aspect, then rectChanged.
    PResult setRect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

    float getAspect() const { return aspect; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }
    std::uint32_t getX() const { return x; }
    std::uint32_t getY() const { return y; }

    PWorldRendering::StereoRenderSupport stereoRenderSupport;
    PRendering::PRendererForJobs* jobRenderers = nullptr;
    PRendering::PRendererSettings* rendererSettings = nullptr;
    PRendering::PRenderer* renderer = nullptr;
    float aspect = 1.0f;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 640;
    std::uint32_t height = 480;
};

// Builds a viewport in place for the application; false without one.
bool constructViewport(void* storage);

// The screenshot's file name: "-%03d" of a non-zero test number before the
// first "." (at the end without one), cut before the first "," found from
// the second character on.
void makeScreenshotName(char* out, std::uint32_t capacity, const char* name, std::int32_t testNumber);
// The bitmap file: 54-byte header, bottom-up rows of blue-green-red pixels
// padded to 4 bytes. The pixels arrive as bottom-up rows of 3-byte RGB.
std::uint32_t getBitmapRowSize(std::uint32_t width);
std::uint64_t getBitmapFileSize(std::uint32_t width, std::uint32_t height);
void writeBitmapHeader(std::uint8_t* out, std::uint32_t width, std::uint32_t height);
// Swaps red and blue of every pixel of the padded rows in place.
void convertRowsToBgr(std::uint8_t* rows, std::uint32_t width, std::uint32_t height);

}  // namespace PFramework
}  // namespace Zizuz
