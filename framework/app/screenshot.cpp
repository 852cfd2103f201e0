// PNG screenshots through libpng, from the back end's read-back.
#include "framework/app/screenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/core/memory_base.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/texture_format.h"
#include "engine/serialization/file_stream.h"
#include "framework/app/game_application.h"
#include "framework/app/settings_files.h"
#include "framework/app/texture_readback.h"
#include "framework/core/text_helpers.h"
#include "platform/os/file_system.h"
#include "platform/os/local_time.h"

namespace {

constexpr std::uint32_t kScreenshotFormatCode = 11;
constexpr std::uint32_t kMaxNames = 10;
constexpr std::uint32_t kSlackBytes = 4096;

struct PngOutput {
    Zizuz::PSerialization::PStreamWriterFile* stream;
};

// The write callback libpng calls with each piece of output. png_error does not return: it jumps
// to the setjmp in writePngRows, which ends the file with code 9.
void writeToStream(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (!output->stream->write(data, length)) {
        png_error(png, "screenshot file write failed");
    }
}

// Given to libpng because a null flush callback would select its default, which treats the io
// pointer as a C FILE, and here it is a PngOutput.
void flushNothing(png_structp) {}

// libpng reports errors by a jump back here, so this frame holds nothing
// that needs a destructor.
int writePngRows(Zizuz::PSerialization::PStreamWriterFile& stream, const std::uint8_t* bottomUp, std::uint32_t width,
                 std::uint32_t height, std::uint32_t pixelBytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return 9;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return 9;
    }
    // Lives in this frame because libpng keeps its address until the write struct is destroyed.
    // Like png and info it is set before setjmp and not changed afterwards, so its value still
    // holds after a jump back.
    PngOutput output{&stream};
    // Gives 0 on the first pass; a libpng error in any later call comes back here with another
    // value. It must stand before the first of the calls that write.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return 9;
    }
    png_set_write_fn(png, &output, &writeToStream, &flushNothing);
    png_set_IHDR(png, info, width, height, 8, pixelBytes == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The read-back is bottom-up; the file starts with the top row. Bytes 0,
    // 1 and 2 of each pixel are already red, green and blue.
    const std::size_t rowBytes = std::size_t{width} * pixelBytes;
    for (std::uint32_t row = 0; row < height; ++row) {
        // With 1080 rows, row 0 is read from offset 1079 x rowBytes. The rows are packed, with no
        // padding between them.
        png_write_row(png, const_cast<png_bytep>(bottomUp + (height - 1 - row) * rowBytes));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 0;
}

// The published renderer comes first, then the application's own; null when there is neither.
Zizuz::PRendering::PRenderer* activeRenderer() {
    if (Zizuz::PRendering::PRenderer* published = getPublishedRenderer()) {
        return published;
    }
    FGameApplication* application = getGameApplication();
    return application != nullptr ? &application->renderer : nullptr;
}

}  // namespace

// Waits for the render thread, finds the picture's size, reads it into memory and only then opens
// the file, so a failed read-back creates none. Codes from the two read-back calls are passed on
// unchanged.
int FScreenShot::screenshot(const char* path, Zizuz::PRendering::PTexture2D* texture) {
    if (path == nullptr) {
        return 1;
    }
    // The kick comes before the wait, so that the wait covers the work it starts; no size or pixel
    // is read until the render thread is done.
    if (Zizuz::PRendering::PRenderer* renderer = activeRenderer()) {
        renderer->kick();
    }
    Zizuz::PRendering::waitForRenderThread();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pixelBytes = 3;
    if (texture != nullptr) {
        const Zizuz::PRendering::PTextureFormatBase* format = texture->getFormat();
        const std::uint32_t code = format != nullptr ? format->m_code : Zizuz::PRendering::PTextureFormatBase::kUnknownCode;
        const std::uint32_t bits = format != nullptr ? format->m_bitsPerPixel : 0;
        pixelBytes = bits / 8;
        // Under 40 bits, pixelBytes is at most 4. A 32-bit texture gives 4, which writePngRows
        // stores with alpha; the back buffer keeps the 3 set above and is stored without.
        if (code != kScreenshotFormatCode || bits >= 40) {
            frameworkLog(1, "screenshotPNG::unsopported texture format(%d). pixelSize(%d)\n", static_cast<int>(code),
                         static_cast<int>(pixelBytes));
            return 2;
        }
        width = texture->m_width;
        height = texture->m_height;
    } else {
        // The guard ends with this block, so the lock is not held during the allocation; the
        // capture below takes it again.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().getBackBufferSize(&width, &height, nullptr);
    }
    if (width == 0 || height == 0) {
        return 9;
    }
    // The first factor is 64-bit, so large sizes do not wrap at 32 bits. A 1920 x 1080 back buffer
    // takes 6,220,800 bytes plus the 4096 of slack.
    auto* pixels = static_cast<std::uint8_t*>(
        Zizuz::memAlignedAlloc(std::uint64_t{width} * pixelBytes * height + kSlackBytes, 16));
    if (pixels == nullptr) {
        return 13;
    }
    int result = 0;
    if (texture != nullptr) {
        result = readTexturePixels(*texture, pixels, pixelBytes);
        if (result == 0) {
            frameworkLog(2, "FScreenShot::screenshot: %s %dx%d %dbit(from texture)\n", path, static_cast<int>(width),
                         static_cast<int>(height), static_cast<int>(pixelBytes * 8));
        }
    } else {
        Zizuz::PDeviceContextLockGuard lock;
        result = static_cast<int>(Zizuz::PRendering::getRenderInterfaceLocked().captureBackBuffer(pixels));
        if (result == 0) {
            frameworkLog(2, "FScreenShot::screenshot: %s %dx%d from viewport\n", path, static_cast<int>(width),
                         static_cast<int>(height));
        }
    }
    if (result == 0) {
        Zizuz::PSerialization::PStreamWriterFile stream(path);
        if (!stream.isOpen()) {
            frameworkLog(1, "FScreenShot::screenshot: cannot write %s\n", path);
            result = 9;
        } else {
            result = writePngRows(stream, pixels, width, height, pixelBytes);
            // Closing can fail too, and that turns a success into 9; an earlier error code is
            // kept. The close also comes before the removal below, so the file is no longer held
            // open by this stream.
            if (!stream.close() && result == 0) {
                result = 9;
            }
        }
        // A file the writer gave up on is not left half-written.
        if (result != 0) {
            Platform::removeFile(path);
        }
    }
    // No path returns between the allocation and this line, so the buffer is freed on success and
    // on failure alike.
    Zizuz::PMemoryBase::operator delete(pixels);
    return result;
}

// Tries the plain name first and adds a counter from the second try on: at 14:07:09 and 42
// milliseconds the names end in _140709_042.png, then _140709_042_001.png. It only looks for a
// free name and creates nothing.
bool makeScreenshotPath(const char* folder, const Platform::LocalTime& time, char* out, std::uint32_t capacity) {
    for (std::uint32_t i = 0; i < kMaxNames; ++i) {
        if (i == 0) {
            snprintf_s(out, capacity, "%s\\screenshot\\%04d%02d%02d_%02d%02d%02d_%03d.png", folder, time.year,
                       time.month, time.day, time.hour, time.minute, time.second, time.milliseconds);
        } else {
            snprintf_s(out, capacity, "%s\\screenshot\\%04d%02d%02d_%02d%02d%02d_%03d_%03d.png", folder, time.year,
                       time.month, time.day, time.hour, time.minute, time.second, time.milliseconds,
                       static_cast<int>(i));
        }
        // Anything of that name, a folder too, takes the name.
        Platform::FileAttributes attributes{};
        if (!Platform::getFileAttributes(out, &attributes)) {
            return true;
        }
    }
    // Emptied so that the last name tried, which is taken, cannot be used by mistake.
    out[0] = '\0';
    return false;
}

int takeScreenshotAt(const Platform::LocalTime& time) {
    char path[512];
    if (!makeScreenshotPath(getUserFolderPath(), time, path, sizeof path)) {
        return 9;
    }
    char folder[512];
    snprintf_s(folder, sizeof folder, "%s\\screenshot", getUserFolderPath());
    // Creating the folder after the name was chosen does no harm: in a missing folder the first
    // name is free. It must exist before screenshot opens the file.
    Platform::createDirectory(folder, true);
    FGameApplication* application = getGameApplication();
    return FScreenShot::screenshot(path, application != nullptr ? application->getScreenshotTexture() : nullptr);
}

int takeScreenshot() {
    Platform::LocalTime time{};
    if (!Platform::getLocalTime(&time)) {
        return 9;
    }
    return takeScreenshotAt(time);
}

// The screenshot's own code is dropped, so the command reports 0 even when no file was written.
int FGameApplication::takeScreenshotCommand() {
    takeScreenshot();
    return 0;
}
