// 2D drawing on the Vulkan device (Mesa's software driver): the generic
// shader's effect with its compiled programs registered with the primitive
// renderer, the sprite renderer over a white default texture, and frames
// drawn into a colour target (by default 480 x 270, a quarter of the virtual
// screen; text tests draw the whole 1920 x 1080 as the game's default back
// buffer does, since at a quarter a glyph's rows fall between the samples),
// read back and compared with the images in tests/data/golden within 2/255
// a channel on at most 0.5 % of the pixels. Every frame is also written into
// the build folder to look at; KORVANE_UPDATE_GOLDEN=1 writes the golden
// images instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/rendering/renderer/vulkan_drawing_fixture.h"

namespace Zizuz {
namespace PRendering {
class PEffectVariant;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

namespace DrawTest {

constexpr std::uint32_t kFrameWidth = 480;
constexpr std::uint32_t kFrameHeight = 270;
// The virtual screen, pixel for pixel.
constexpr std::uint32_t kScreenWidth = 1920;
constexpr std::uint32_t kScreenHeight = 1080;

// Rows top first, red, green, blue.
using Image = std::vector<std::uint8_t>;

class SpriteVulkanFixture : public ZizuzTest::VulkanDrawingFixture {
protected:
    SpriteVulkanFixture() = default;
    SpriteVulkanFixture(std::uint32_t frameWidth, std::uint32_t frameHeight)
        : m_frameWidth(frameWidth), m_frameHeight(frameHeight) {}
    void SetUp() override;
    void TearDown() override;

    // A texture on the device from rows of RGBA texels, top first.
    Zizuz::PRendering::PTexture2D* makeTexture(std::uint32_t width, std::uint32_t height,
                                               const std::vector<std::uint32_t>& texels);
    // One frame cleared to dark grey with normal alpha blending.
    Image drawFrame(const std::function<void()>& draw);
    // The pixel at a virtual-screen position (1920 x 1080 over the frame).
    const std::uint8_t* pixelAt(const Image& image, float x, float y) const;
    // Text pixels over a band of the virtual screen, each pixel of the frame
    // counted once: bright and nearly white, unlike a window frame's fill.
    std::uint32_t textPixels(const Image& image, float x0, float y0, float x1, float y1) const;
    // The mean of red, green and blue over a band, sampled the same way.
    float brightness(const Image& image, float x0, float y0, float x1, float y1) const;
    // Written into the build folder as name.png, to look at.
    void writeFrame(const std::string& name, const Image& image);
    // Written into the build folder, then compared with the golden image.
    void expectMatchesGolden(const std::string& name, const Image& image);

    Zizuz::PRendering::PTexture2D* m_white = nullptr;
    const std::uint32_t m_frameWidth = kFrameWidth;
    const std::uint32_t m_frameHeight = kFrameHeight;

private:
    Zizuz::PRendering::PEffectVariant* m_generic = nullptr;
    std::vector<Zizuz::PRendering::PTexture2D*> m_textures;
};

// A band of a 1920 x 1080 frame, rows top first.
Image cropScreen(const Image& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t width, std::uint32_t height);

// Texels for makeTexture from a picture's rows of red, green, blue and
// alpha bytes (as tools/demo writes them), top first.
std::vector<std::uint32_t> argbTexels(const std::vector<std::uint8_t>& rgba);

// Whether a pixel is within the tolerance of a colour.
bool near(const std::uint8_t* pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance = 8);

}  // namespace DrawTest
