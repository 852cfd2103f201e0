// Viewports, the application's resize and its screenshot.
#include "engine/framework/application_viewport.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/framework/application.h"
#include "engine/framework/back_buffer.h"
#include "engine/framework/framework_options.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/serialization/file_stream.h"

namespace Zizuz {
namespace PFramework {

namespace {

// Bytes are written low first whatever the processor's own order, as the bitmap format requires:
// 0x1234 becomes 34 12. No alignment is needed, which matters for the header's fields at offsets
// such as 2 and 10.
void writeU16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void writeU32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// 14 bytes of file header plus 40 bytes of info header.
constexpr std::uint32_t kBitmapHeaderSize = 54;

}  // namespace

// A new viewport covers the whole display. It keeps pointers into the application's members, so it
// must not outlive the application.
PApplicationViewport::PApplicationViewport(PApplication& application)
    : stereoRenderSupport(&application.stereoEyeData),
      rendererSettings(&application.rendererSettings),
      renderer(&application.renderer),
      width(application.displaySettings.width),
      height(application.displaySettings.height) {}

// Constructs in place, so storage must be large enough and aligned for a viewport. On false
// nothing has been constructed there.
bool constructViewport(void* storage) {
    PApplication* application = PApplication::getApplication();
    if (application == nullptr || storage == nullptr) {
        return false;
    }
    ::new (storage) PApplicationViewport(*application);
    return true;
}

PResult PApplicationViewport::render(std::uint32_t) {
    PApplication* application = PApplication::getApplication();
    if (application == nullptr || renderer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The viewport's y is measured from the opposite edge to the renderer's, so it is flipped: on
    // a display 1080 high, y = 100 with height 200 becomes 780.
    const std::int32_t flippedY = static_cast<std::int32_t>(application->displaySettings.height - y - height);
    return renderer->setViewport(static_cast<std::int32_t>(x), flippedY, static_cast<std::int32_t>(width),
                                 static_cast<std::int32_t>(height));
}

PResult PApplicationViewport::setRect(std::uint32_t newX, std::uint32_t newY, std::uint32_t newWidth,
                                      std::uint32_t newHeight) {
    // An aspect of exactly 1 means no fitting, not a square: the rectangle is taken as given.
    if (aspect == 1.0f) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    } else {
        // Both fits are worked out and one is chosen below. With aspect 2, an area of 1000 by 800
        // fits a height of 500 at top 150, leaving bands above and below; 1000 by 400 fits a width
        // of 800 at left 100, leaving bands at the sides.
        const std::int32_t fittedHeight = static_cast<std::int32_t>(static_cast<float>(newWidth) / aspect);
        const std::int32_t top = static_cast<std::int32_t>(
            static_cast<float>(newY) +
            static_cast<float>(static_cast<std::int32_t>(newHeight) - fittedHeight) * 0.5f);
        const std::int32_t fittedWidth = static_cast<std::int32_t>(static_cast<float>(newHeight) * aspect);
        const std::int32_t left = static_cast<std::int32_t>(
            static_cast<float>(newX) + static_cast<float>(static_cast<std::int32_t>(newWidth) - fittedWidth) * 0.5f);
        if (top != 0 && fittedHeight < static_cast<std::int32_t>(newHeight)) {
            x = newX;
            y = static_cast<std::uint32_t>(top);
            width = newWidth;
            height = static_cast<std::uint32_t>(fittedHeight);
        } else {
            // An exact fit also lands here and keeps its rectangle: 1000 by 500 with aspect 2
            // gives a fitted width of 1000 and no offset.
            x = static_cast<std::uint32_t>(left);
            y = newY;
            width = static_cast<std::uint32_t>(fittedWidth);
            height = newHeight;
        }
    }
    return rectChanged();
}

PResult PApplication::resize() {
    PDeviceContextLockGuard lock;
    const std::uint32_t w = displaySettings.width;
    const std::uint32_t h = displaySettings.height;
    PResult result = ZE_RESULT_NO_ERROR;
    // A lone viewport is reset to the full area, whatever rectangle it had; several viewports keep
    // their relative layout instead.
    if (viewports.count() == 1) {
        PApplicationViewport* viewport = viewports[0];
        if ((result = resizeBackBuffer(w, h)) != ZE_RESULT_NO_ERROR ||
            (result = renderer.setViewport(0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h))) !=
                ZE_RESULT_NO_ERROR ||
            (result = viewport->setRect(0, 0, w, h)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        return viewport->rectChanged();
    }
    std::uint32_t oldW = 0;
    std::uint32_t oldH = 0;
    // The old size must be read before the back buffer is resized, since the scaling below needs
    // it.
    if ((result = getBackBufferSize(oldW, oldH)) != ZE_RESULT_NO_ERROR ||
        (result = resizeBackBuffer(w, h)) != ZE_RESULT_NO_ERROR ||
        (result = renderer.setViewport(0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h))) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (PApplicationViewport* viewport : viewports) {
        // An old size of 0 (no back buffer yet) cannot be scaled from: the
        // viewport takes the whole new area.
        if (oldW == 0 || oldH == 0) {
            result = viewport->setRect(0, 0, w, h);
        } else if (w != oldW || h != oldH) {
            // Multiplying before dividing keeps the proportion in integer arithmetic: x = 640
            // going from 1280 to 1920 wide becomes 960, while 640 / 1280 first would give 0.
            std::uint32_t nx = w * viewport->x / oldW;
            std::uint32_t ny = h * viewport->y / oldH;
            std::uint32_t nw = viewport->width;
            std::uint32_t nh = viewport->height;
            // A viewport with a zero width or height keeps its size and only has its position
            // scaled.
            if (viewport->width != 0 && viewport->height != 0) {
                nw = w * viewport->width / oldW;
                nh = h * viewport->height / oldH;
            }
            result = viewport->setRect(nx, ny, nw, nh);
        }
        // When the size has not changed, neither branch above runs, but the viewport still gets
        // its rectChanged call.
        if (result != ZE_RESULT_NO_ERROR || (result = viewport->rectChanged()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

void makeScreenshotName(char* out, std::uint32_t capacity, const char* name, std::int32_t testNumber) {
    if (out == nullptr || capacity == 0) {
        return;
    }
    out[0] = '\0';
    if (name == nullptr) {
        return;
    }
    // A non-zero test number goes in before the first dot, padded to three digits: "shot.bmp" with
    // 7 becomes "shot-007.bmp". A name without a dot gets it at the end.
    if (testNumber != 0) {
        const char* dot = std::strchr(name, '.');
        const std::size_t head = dot != nullptr ? static_cast<std::size_t>(dot - name) : std::strlen(name);
        std::snprintf(out, capacity, "%.*s-%03d%s", static_cast<int>(head), name, testNumber,
                      dot != nullptr ? dot : "");
    } else {
        std::snprintf(out, capacity, "%s", name);
    }
    if (out[0] != '\0') {
        // Everything from a comma on is cut off. The search starts at the second character, so the
        // cut cannot leave an empty name.
        if (char* comma = std::strchr(out + 1, ',')) {
            *comma = '\0';
        }
    }
}

// Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16, while a
// width of 4 needs exactly 12.
std::uint32_t getBitmapRowSize(std::uint32_t width) { return (width * 3 + 3) & ~3u; }

std::uint64_t getBitmapFileSize(std::uint32_t width, std::uint32_t height) {
    // The row size is widened before the multiplication, so the product is formed in 64 bits. An
    // image of 5 by 2 takes 54 + 2 * 16 = 86 bytes.
    return kBitmapHeaderSize + std::uint64_t{getBitmapRowSize(width)} * height;
}

void writeBitmapHeader(std::uint8_t* out, std::uint32_t width, std::uint32_t height) {
    // Fields not written below stay zero, which in this format includes the compression field,
    // meaning uncompressed pixels.
    std::memset(out, 0, kBitmapHeaderSize);
    out[0] = 'B';
    out[1] = 'M';
    writeU32(out + 2, static_cast<std::uint32_t>(getBitmapFileSize(width, height)));
    writeU32(out + 10, kBitmapHeaderSize);
    writeU32(out + 14, 40);
    writeU32(out + 18, width);
    // A positive height tells readers that the bottom row comes first.
    writeU32(out + 22, height);
    writeU16(out + 26, 1);
    writeU16(out + 28, 24);
}

// Swaps the first and third byte of each pixel in place, since 24-bit bitmaps store blue first.
// The rows must already be laid out at the padded stride.
void convertRowsToBgr(std::uint8_t* rows, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t stride = getBitmapRowSize(width);
    for (std::uint32_t row = 0; row < height; ++row) {
        std::uint8_t* pixel = rows + std::uint64_t{row} * stride;
        for (std::uint32_t column = 0; column < width; ++column, pixel += 3) {
            const std::uint8_t red = pixel[0];
            pixel[0] = pixel[2];
            pixel[2] = red;
        }
        // Padding bytes stay zero.
        std::memset(rows + std::uint64_t{row} * stride + width * 3, 0, stride - width * 3);
    }
}

PResult PApplication::screenshot(const char* name) {
    char fileName[512];
    makeScreenshotName(fileName, sizeof(fileName), name, getFrameworkOptions().testNumber);
    logPrintf(0, "PApplication::screenshot: %s \n", fileName);
    // Recorded work is handed over and finished first, so the capture does not read the back
    // buffer while the render thread is still drawing to it.
    renderer.kick();
    PRendering::waitForRenderThread();
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    PResult result = ZE_RESULT_NO_ERROR;
    {
        PDeviceContextLockGuard lock;
        if ((result = getBackBufferSize(w, h)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    const std::uint64_t size = getBitmapFileSize(w, h);
    // The header sits 2 bytes in, so the rows after it start 4-byte aligned.
    std::uint8_t* block = static_cast<std::uint8_t*>(memAlignedAlloc(size + 2, 16));
    if (block == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // 2 + 54 = 56 is a multiple of 4; the 2 extra bytes in the allocation pay for this shift.
    std::uint8_t* image = block + 2;
    std::uint8_t* rows = image + kBitmapHeaderSize;
    {
        // The lock's scope ends with the capture, so the conversion and the file write do not hold
        // up other users of the device context.
        PDeviceContextLockGuard lock;
        result = captureBackBuffer(rows, getBitmapRowSize(w));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        convertRowsToBgr(rows, w, h);
        writeBitmapHeader(image, w, h);
        // The file is opened only after a successful capture, so a failed one does not create or
        // touch it.
        PSerialization::PStreamWriterFile file(fileName);
        if (!file.isOpen()) {
            result = ZE_RESULT_FILE_NOT_FOUND;
        } else {
            if (!file.write(image, size)) {
                result = ZE_RESULT_UNKNOWN_ERROR;
            }
            file.close();
        }
    }
    // Failures after the allocation set result instead of returning, so that every path reaches
    // this release. It takes block, the address that was allocated, not the shifted image.
    PMemoryBase::operator delete(block);
    return result;
}

}  // namespace PFramework
}  // namespace Zizuz
