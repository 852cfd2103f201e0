// Screenshots on the null device and on Mesa's software Vulkan driver, read
// back with libpng.
#include "framework/app/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "platform/d3d11/vulkan_device.h"
#include "framework/app/settings_files.h"
#include "platform/os/local_time.h"
#include "tests/engine/core/borrowed_text.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/app/idle_game.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/platform/d3d11/software_vulkan.h"

namespace {

using Zizuz::PRendering::PTexture2D;
using Zizuz::PRendering::PTextureCommonBase;

// A decoded file. The read flag turns true only after all rows are stored, so tests check it
// before indexing rows.
struct Png {
    bool read = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colourType = -1;
    std::vector<std::vector<std::uint8_t>> rows;
};

// Uses libpng's simplified API in two steps: the header gives size and format, then the pixels are
// decoded in a format chosen here. A failure in either step returns with read still false.
Png readPng(const std::string& path) {
    Png png;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return png;
    }
    png.width = image.width;
    png.height = image.height;
    // Taken from the header's format before that field is overwritten below, so it reflects the
    // file and not the format asked for.
    png.colourType = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    const std::uint32_t channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
    // Asks for 8-bit samples with 4 or 3 channels. It must be set before PNG_IMAGE_SIZE, which
    // works out the buffer size from this format.
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first, which is what the slicing below
    // relies on.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        return png;
    }
    const std::size_t rowBytes = std::size_t{image.width} * PNG_IMAGE_SAMPLE_CHANNELS(image.format);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        png.rows.emplace_back(pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes);
    }
    png.read = true;
    return png;
}

// The user folder path comes back with backslashes, which are ordinary name characters to the file
// system here, so they become slashes before the path is opened.
std::string unixPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A missing folder gives an empty list because the error code overload does not throw. Directory
// order is unspecified, hence the sort; '.' sorts before '_', so "321.png" precedes "321_001.png".
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The device the renderer below is made on, for the fixture's life: "null"
// (unless the run chose one) or "vulkan".
class ChosenDevice {
public:
    // Only "vulkan" changes the environment; "null" leaves any value from outside in force. The
    // old value is copied into a string because setenv may invalidate the pointer getenv returned.
    explicit ChosenDevice(const char* device) {
        const char* previous = std::getenv("KORVANE_D3D11_DEVICE");
        m_hadPrevious = previous != nullptr;
        m_previous = m_hadPrevious ? previous : "";
        if (std::string(device) == "vulkan") {
            D3D11Test::useSoftwareVulkanDriver();
            setenv("KORVANE_D3D11_DEVICE", device, 1);
        }
    }
    // Puts back the earlier value, or removes the variable if there was none, so the choice does
    // not carry over into the next test.
    ~ChosenDevice() {
        if (m_hadPrevious) {
            setenv("KORVANE_D3D11_DEVICE", m_previous.c_str(), 1);
        } else {
            unsetenv("KORVANE_D3D11_DEVICE");
        }
    }

private:
    bool m_hadPrevious = false;
    std::string m_previous;
};

class PngScreenshot : public ::testing::Test {
protected:
    explicit PngScreenshot(const char* device = "null") : m_device(device) {}
    void SetUp() override {
        // Points the user folder at the scratch folder. This has to come before prepareUserFolder
        // so that the screenshots land there.
        ASSERT_EQ(setenv("KORVANE_USER_ROOT", m_folder.file("").c_str(), 1), 0);
        FFrameworkSettings settings;
        settings.m_makerName = m_maker.field();
        settings.m_applicationName = m_application.field();
        prepareUserFolder(settings);
        m_userFolder = unixPath(getUserFolderPath());
    }
    void TearDown() override { unsetenv("KORVANE_USER_ROOT"); }

    // Top-down rows of the back buffer: red is the row, green the column.
    void fillBackBuffer() {
        // Held to the end of the body, as the render interface and its context are used right up
        // to the upload.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        ASSERT_EQ(renderInterface.getBackBufferSize(&width, &height, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(width, 1280u);
        ASSERT_EQ(height, 720u);
        std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint8_t* pixel = &rgba[(std::size_t{y} * width + x) * 4];
                // Row and column wrap at 256: row 300 gives red 44 and column 1279 gives green
                // 255. Tests apply the same cast to the expected value.
                pixel[0] = static_cast<std::uint8_t>(y);
                pixel[1] = static_cast<std::uint8_t>(x);
                pixel[2] = 77;
                pixel[3] = 255;
            }
        }
        ID3D11Texture2D* backBuffer =
            renderInterface.getInternalTexture(Zizuz::PRendering::PRenderInterface::kBackBufferColour).getTexture(0);
        ASSERT_NE(backBuffer, nullptr);
        // The null box means the whole texture is replaced, and width * 4 is the byte length of
        // one tightly packed row.
        renderInterface.m_context->UpdateSubresource(backBuffer, 0, nullptr, rgba.data(), width * 4, 0);
    }
    // Row y, column x: red 10 y, green 20 x, blue 99, alpha 200 + y.
    void makeTexture(PTexture2D& texture, const char* format, std::uint32_t width, std::uint32_t height) {
        ASSERT_EQ(texture.setDimensions(width, height, Zizuz::PRendering::findBuiltInTextureFormat(format), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // The image built below holds a single level, so the flag is cleared before create is
        // called.
        texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
        std::vector<std::uint8_t> image(std::size_t{width} * height * 4);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint8_t* pixel = &image[(std::size_t{y} * width + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(10 * y);
                pixel[1] = static_cast<std::uint8_t>(20 * x);
                pixel[2] = 99;
                // Alpha is never 255 and changes by row, so dropped, opaque or misplaced alpha
                // shows up in the comparison.
                pixel[3] = static_cast<std::uint8_t>(200 + y);
            }
        }
        ASSERT_EQ(texture.create(image.data(), true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
    }
    std::string shotFolder() const { return m_userFolder + "/screenshot"; }

    // Declared first, so the environment is set before m_renderer is constructed and is restored
    // only after the renderer is destroyed. Members initialise in declaration order, so moving
    // this one down would start the renderer on the wrong device.
    ChosenDevice m_device;
    FrameworkTest::ScratchFolder m_folder;
    ZizuzTest::BorrowedText<7> m_maker{"Marlok"};
    ZizuzTest::BorrowedText<5> m_application{"Test"};
    std::string m_userFolder;
    ZizuzTest::RecordingSink m_sink;
    FrameworkTest::IdleGame m_game;
    FrameworkTest::StartedRenderer m_renderer{m_game};
};

// The read-back tests on both devices.
class PngScreenshotOnDevices : public PngScreenshot, public ::testing::WithParamInterface<const char*> {
protected:
    PngScreenshotOnDevices() : PngScreenshot(GetParam()) {}
};

// The device name becomes the test's suffix, so a failure shows which device it came from.
INSTANTIATE_TEST_SUITE_P(Devices, PngScreenshotOnDevices, ::testing::Values("null", "vulkan"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Gives the name 20260309_070504_321: year, month, day, then hour, minute and second, then
// milliseconds. The third value, 2, does not appear in it.
const Platform::LocalTime kTime{2026, 3, 2, 9, 7, 5, 4, 321};

TEST_P(PngScreenshotOnDevices, TheBackBufferIsWrittenTopRowFirstAsRedGreenBlue) {
    {
        Zizuz::PDeviceContextLockGuard lock;
        // Confirms that the parameter really selected the device; otherwise both runs could pass
        // on the same one. The enclosing block drops the lock before fillBackBuffer takes it
        // again.
        EXPECT_EQ(Platform::D3D11::isVulkanDevice(Zizuz::PRendering::getRenderInterfaceLocked().m_device),
                  std::string(GetParam()) == "vulkan");
    }
    fillBackBuffer();
    ASSERT_EQ(takeScreenshotAt(kTime), 0);
    const Png png = readPng(shotFolder() + "/20260309_070504_321.png");
    ASSERT_TRUE(png.read);
    EXPECT_EQ(png.width, 1280u);
    EXPECT_EQ(png.height, 720u);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    // The first and last rows expose an upside-down image, since row 719 holds red 719 - 512 = 207
    // and row 0 holds 0. Row 300 lies past the point where the value wraps.
    for (std::uint32_t y : {0u, 1u, 300u, 719u}) {
        for (std::uint32_t x : {0u, 5u, 1279u}) {
            // Three bytes a pixel: the alpha of 255 put in the back buffer is not in the file.
            const std::uint8_t* pixel = &png.rows[y][x * 3];
            EXPECT_EQ(pixel[0], static_cast<std::uint8_t>(y)) << "red at row " << y;
            EXPECT_EQ(pixel[1], static_cast<std::uint8_t>(x)) << "green at column " << x;
            EXPECT_EQ(pixel[2], 77);
        }
    }
}

// Six by four is not square, so swapped dimensions would show, and the largest values, red 30 and
// green 100, do not wrap. Here the file keeps four channels, unlike the back buffer's.
TEST_P(PngScreenshotOnDevices, ATextureKeepsItsAlphaAndRows) {
    PTexture2D texture;
    makeTexture(texture, "RGBA8", 6, 4);
    const std::string path = m_folder.file("shot.png");
    ASSERT_EQ(FScreenShot::screenshot(path.c_str(), &texture), 0);
    const Png png = readPng(path);
    ASSERT_TRUE(png.read);
    EXPECT_EQ(png.width, 6u);
    EXPECT_EQ(png.height, 4u);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            const std::uint8_t* pixel = &png.rows[y][x * 4];
            EXPECT_EQ(pixel[0], 10 * y);
            EXPECT_EQ(pixel[1], 20 * x);
            EXPECT_EQ(pixel[2], 99);
            EXPECT_EQ(pixel[3], 200 + y);
        }
    }
}

TEST_F(PngScreenshot, RefusalsWriteNoFile) {
    struct Case {
        const char* name;
        const char* format;
        bool placeholder;
        int result;
    };
    // Each cause has its own result code: 2 for the format, 7 for the placeholder, and further
    // down 1 for a null path and 9 for a file that cannot be opened.
    const Case cases[] = {
        {"another format", "ARGB8", false, 2},
        {"the placeholder", "RGBA8", true, 7},
    };
    for (const Case& c : cases) {
        PTexture2D texture;
        makeTexture(texture, c.format, 4, 4);
        if (c.placeholder) {
            // Set after create on a texture in the accepted format, so the flag alone can cause
            // the refusal.
            texture.m_textureFlags |= PTextureCommonBase::kFlagPlaceholder;
        }
        const std::string path = m_folder.file("refused.png");
        EXPECT_EQ(FScreenShot::screenshot(path.c_str(), &texture), c.result) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
    const auto lines = m_sink.lines();
    // The text must match character for character, including its spelling and the trailing
    // newline.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "screenshotPNG::unsopported texture format(13). pixelSize(4)\n"),
              lines.end());
    EXPECT_EQ(FScreenShot::screenshot(nullptr, nullptr), 1);
    // A file that cannot be opened is a failure, not a success.
    const std::string nowhere = m_folder.file("missing/folder/shot.png");
    EXPECT_EQ(FScreenShot::screenshot(nowhere.c_str(), nullptr), 9);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// The first shot takes the bare time and later ones add _001 to _009, which makes ten names for
// one millisecond.
TEST_F(PngScreenshot, TenNamesAMillisecondThenNothing) {
    fillBackBuffer();
    ASSERT_EQ(takeScreenshotAt(kTime), 0);
    ASSERT_EQ(takeScreenshotAt(kTime), 0);
    EXPECT_EQ(filesIn(shotFolder()),
              (std::vector<std::string>{"20260309_070504_321.png", "20260309_070504_321_001.png"}));
    // Fills the eight remaining names with one-byte files instead of screenshots. The refusal that
    // follows therefore depends on which files exist, not on a count of earlier calls.
    for (int i = 2; i <= 9; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/20260309_070504_321_%03d.png", i);
        std::ofstream(shotFolder() + name).put('x');
    }
    // The same result as for a file that cannot be opened.
    EXPECT_EQ(takeScreenshotAt(kTime), 9);
    EXPECT_EQ(filesIn(shotFolder()).size(), 10u) << "an eleventh in the millisecond writes nothing";
    // The next millisecond starts over.
    Platform::LocalTime later = kTime;
    later.milliseconds = 322;
    EXPECT_EQ(takeScreenshotAt(later), 0);
    EXPECT_TRUE(std::filesystem::exists(shotFolder() + "/20260309_070504_322.png"));
    EXPECT_EQ(FGameApplication::takeScreenshotCommand(), 0);
}

}  // namespace
