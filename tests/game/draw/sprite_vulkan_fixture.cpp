/*
 * Draws frames through the sprite renderer into an offscreen texture and reads them back as pixels
 * for tests to probe or compare with a stored PNG. SetUp builds the generic shader effect, hands
 * it to the primitive renderer and only then starts the sprite renderer with a white default
 * texture; TearDown takes these apart before the base fixture. drawFrame wraps the caller's draws
 * in one scene with fixed starting state. Its images are packed RGB, three bytes a pixel with no
 * row padding, and the other helpers rely on that layout.
 */
#include "tests/game/draw/sprite_vulkan_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_format.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tests/support/png_reader.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/generic_shader_writer.h"

namespace DrawTest {

using namespace Zizuz;
using namespace Zizuz::PRendering;

namespace {

// The clear colour of each frame. Neither black nor white, so both show against it. Tests compare
// with a literal 40, so a change here has to reach them too.
constexpr std::uint8_t kBackground[3] = {40, 40, 40};
// Inclusive, per channel and for golden images only: a difference of 2 passes, 3 makes the pixel a
// mismatch.
constexpr int kChannelTolerance = 2;
// At most this many pixels may differ by more: the software driver draws
// these frames the same in both builds, and a changed line of one pixel
// (a frame edge, a grid line, a letter's row) must not pass.
constexpr std::uint32_t kAllowedMismatches = 16;

}  // namespace

// The image must be a full kScreenWidth wide, since that is the row stride used here, and the
// rectangle must lie inside it: nothing is clamped.
Image cropScreen(const Image& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t width, std::uint32_t height) {
    Image out;
    out.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::uint32_t y = y0; y < y0 + height; ++y) {
        const auto* row = &image[(static_cast<std::size_t>(y) * kScreenWidth + x0) * 3];
        out.insert(out.end(), row, row + static_cast<std::size_t>(width) * 3);
    }
    return out;
}

// The reverse of the unpacking in makeTexture: bytes 10 20 30 FF (hex) become 0xFF102030. Up to
// three bytes left over at the end are dropped.
std::vector<std::uint32_t> argbTexels(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> texels(rgba.size() / 4);
    for (std::size_t n = 0; n < texels.size(); ++n) {
        const std::uint8_t* p = rgba.data() + n * 4;
        // Widened before the shift: a plain byte promotes to int, and an alpha of 128 or more
        // shifted by 24 would not fit in it.
        texels[n] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return texels;
}

// The bytes promote to int, so a difference may go negative before abs. The tolerance is
// inclusive.
bool near(const std::uint8_t* pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance) {
    return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance && std::abs(pixel[2] - b) <= tolerance;
}

void SpriteVulkanFixture::SetUp() {
    ZizuzTest::VulkanDrawingFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
    // about here before the device is used.
    if (HasFatalFailure()) {
        return;
    }
    m_generic = ZizuzTools::buildGenericShaderEffect(m_cluster, kGenericTechniques, kGenericTechniqueCount);
    ASSERT_NE(m_generic, nullptr);
    ASSERT_EQ(FPrimitiveRenderer::initializeGame(m_generic), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(FPrimitiveRenderer::getTechniqueCount(), kGenericTechniqueCount);
    FPrimitiveRenderer::setRenderer(&m_renderer);
    // Made before initSpriteRenderer, which takes it as the default texture: a draw with a null
    // texture then shows its plain tint.
    m_white = makeTexture(2, 2, std::vector<std::uint32_t>(4, 0xFFFFFFFFu));
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    initSpriteRenderer(m_white);
    // Undoes a sampler chosen by an earlier test.
    setSpriteSampler(0);
}

void SpriteVulkanFixture::TearDown() {
    // A scene still open has to end before the work is run and its resources go.
    if (m_renderer.isInsideScene()) {
        (void)m_renderer.endScene();
    }
    run();
    terminateSpriteRenderer();
    run();
    {
        PDeviceContextLockGuard lock;
        // The fixture owns what makeTexture returned, m_white included. The textures go only after
        // the sprite renderer, which holds m_white as its default, has been terminated.
        for (PTexture2D* texture : m_textures) {
            texture->releaseResources();
            delete texture;
        }
        // The programs made their device objects on first use.
        if (m_generic != nullptr) {
            // A pass may lack either program, hence the null checks. m_generic itself is null when
            // SetUp stopped early.
            for (PSceneRenderPass& pass : m_generic->m_sceneRenderPasses) {
                for (PShader& shader : pass.m_shaders) {
                    for (PShaderPass& program : shader.m_passes) {
                        if (program.m_vertexProgram != nullptr) {
                            program.m_vertexProgram->releaseResources();
                        }
                        if (program.m_fragmentProgram != nullptr) {
                            program.m_fragmentProgram->releaseResources();
                        }
                    }
                }
            }
        }
    }
    m_textures.clear();
    (void)FPrimitiveRenderer::terminate();
    FPrimitiveRenderer::releaseSamplerStates();
    // Last, because the releases above still need the device.
    ZizuzTest::VulkanDrawingFixture::TearDown();
}

// Expects width * height texels as 0xAARRGGBB. The fixture keeps ownership, so callers must not
// delete the result. Failures are only recorded, as ASSERT cannot be used in a function that
// returns a value, so the pointer is never null.
PTexture2D* SpriteVulkanFixture::makeTexture(std::uint32_t width, std::uint32_t height,
                                             const std::vector<std::uint32_t>& texels) {
    auto* texture = new PTexture2D;
    EXPECT_EQ(texture->setDimensions(width, height, findTextureFormat("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    // For example, 0xFF0000FF becomes the bytes 0, 0, 255, 255: opaque blue.
    std::vector<std::uint8_t> bytes(texels.size() * 4);
    for (std::size_t n = 0; n < texels.size(); ++n) {
        // 0xAARRGGBB into R, G, B, A bytes.
        bytes[n * 4 + 0] = static_cast<std::uint8_t>(texels[n] >> 16);
        bytes[n * 4 + 1] = static_cast<std::uint8_t>(texels[n] >> 8);
        bytes[n * 4 + 2] = static_cast<std::uint8_t>(texels[n]);
        bytes[n * 4 + 3] = static_cast<std::uint8_t>(texels[n] >> 24);
    }
    PDeviceContextLockGuard lock;
    EXPECT_EQ(texture->create(bytes.data(), true, false, false), ZE_RESULT_NO_ERROR);
    m_textures.push_back(texture);
    return texture;
}

// Each call draws into a fresh target, so nothing of an earlier frame shows through. The image
// comes back empty when the target cannot be mapped; callers must check that before reading
// pixels.
Image SpriteVulkanFixture::drawFrame(const std::function<void()>& draw) {
    Image image;
    PTexture2D colour;
    EXPECT_EQ(colour.setDimensions(m_frameWidth, m_frameHeight, findTextureFormat("RGBA8"), 0), ZE_RESULT_NO_ERROR);
    PRenderTarget colourTarget(&colour);
    PRenderTargetBindingRecord colourBinding;
    initRenderTargetBinding(colourBinding, &colourTarget, 0);
    EXPECT_EQ(m_renderer.setColourTarget(&colourBinding, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.setClearColour(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1.0f),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.beginScene(0x1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.setViewport(0, 0, m_frameWidth, m_frameHeight), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.setScissor(0, 0, m_frameWidth, m_frameHeight), ZE_RESULT_NO_ERROR);
    // Blending, depth and the write mask are set for every frame, so a change made inside one draw
    // callback does not leak into the next frame.
    EXPECT_EQ(m_renderer.setBlendMode(true, 6, 7), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.setDepthTest(false, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.setDepthWrite(false), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.setColourWriteMask(true, true, true, true), ZE_RESULT_NO_ERROR);
    draw();
    EXPECT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    // The target is a local, so the renderer must let go of it before this function returns.
    EXPECT_EQ(m_renderer.setColourTarget(nullptr, 0), ZE_RESULT_NO_ERROR);
    // Carries out the scene's work before the texture is read.
    run();

    PDeviceContextLockGuard lock;
    PTextureMapping mapping{};
    EXPECT_EQ(colour.mapForRead(0, mapping), ZE_RESULT_NO_ERROR);
    if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
        image.resize(m_frameWidth * m_frameHeight * 3);
        for (std::uint32_t y = 0; y < m_frameHeight; ++y) {
            // Rows are stepped by the mapping's own pitch, which may be larger than width * 4.
            const std::uint8_t* row = mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0];
            for (std::uint32_t x = 0; x < m_frameWidth; ++x) {
                // Copies R, G and B and leaves out the fourth byte, alpha.
                std::memcpy(&image[(y * m_frameWidth + x) * 3], row + x * 4, 3);
            }
        }
        EXPECT_EQ(colour.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
    }
    colour.releaseResources();
    return image;
}

// Takes virtual-screen coordinates, which must not be negative. In a frame half the screen's
// width, x = 700 reads column 350. The pointer goes into the image and lasts no longer than it.
const std::uint8_t* SpriteVulkanFixture::pixelAt(const Image& image, float x, float y) const {
    auto px = static_cast<std::uint32_t>(x * static_cast<float>(m_frameWidth) / kScreenWidth);
    auto py = static_cast<std::uint32_t>(y * static_cast<float>(m_frameHeight) / kScreenHeight);
    // A coordinate on the far edge, such as x = kScreenWidth, would land one past the last column.
    px = px < m_frameWidth ? px : m_frameWidth - 1;
    py = py < m_frameHeight ? py : m_frameHeight - 1;
    return &image[(py * m_frameWidth + px) * 3];
}

std::uint32_t SpriteVulkanFixture::textPixels(const Image& image, float x0, float y0, float x1, float y1) const {
    // One frame pixel in virtual units, so a half-size frame is walked in steps of 2 and no pixel
    // is counted twice.
    const float step = static_cast<float>(kScreenWidth) / static_cast<float>(m_frameWidth);
    std::uint32_t count = 0;
    for (float y = y0; y < y1; y += step) {
        for (float x = x0; x < x1; x += step) {
            const std::uint8_t* p = pixelAt(image, x, y);
            // All three channels must exceed 200, so only near-white pixels count, not bright
            // coloured ones.
            count += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
    }
    return count;
}

// The mean of the three channels over the rectangle, from 0 to 255; the bare background gives 40.
float SpriteVulkanFixture::brightness(const Image& image, float x0, float y0, float x1, float y1) const {
    const float step = static_cast<float>(kScreenWidth) / static_cast<float>(m_frameWidth);
    float sum = 0.0f;
    std::uint32_t count = 0;
    for (float y = y0; y < y1; y += step) {
        for (float x = x0; x < x1; x += step) {
            const std::uint8_t* p = pixelAt(image, x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0f;
            ++count;
        }
    }
    // An empty rectangle takes no samples and answers 0 instead of dividing by zero.
    return count != 0 ? sum / static_cast<float>(count) : 0.0f;
}

void SpriteVulkanFixture::writeFrame(const std::string& name, const Image& image) {
    // Falls back to the current directory when the variable is not set.
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string drawn = std::string(folder != nullptr ? folder : ".") + "/" + name + ".png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(drawn, image.data(), m_frameWidth, m_frameHeight)) << drawn;
}

void SpriteVulkanFixture::expectMatchesGolden(const std::string& name, const Image& image) {
    ASSERT_EQ(image.size(), m_frameWidth * m_frameHeight * 3);
    // Written before any comparison, so the drawn frame is there to look at when the comparison
    // fails.
    writeFrame(name, image);
    const std::string golden = std::string(ZIZUZ_TEST_DATA_DIR) + "/golden/" + name + ".png";
    const char* update = std::getenv("KORVANE_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the golden image; the test then passes without comparing.
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(ZizuzTest::writeRgbPng(golden, image.data(), m_frameWidth, m_frameHeight)) << golden;
        return;
    }
    Image expected;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(ZizuzTest::readRgbPng(golden, expected, width, height)) << golden << " is missing";
    // The sizes must agree first, as the loop below indexes both images alike.
    ASSERT_EQ(width, m_frameWidth);
    ASSERT_EQ(height, m_frameHeight);
    std::uint32_t mismatches = 0;
    for (std::size_t pixel = 0; pixel < image.size() / 3; ++pixel) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            if (std::abs(image[pixel * 3 + c] - expected[pixel * 3 + c]) > kChannelTolerance) {
                ++mismatches;
                // A pixel counts once however many of its channels are off.
                break;
            }
        }
    }
    EXPECT_LE(mismatches, kAllowedMismatches) << "pixels of " << name << ".png in the build folder differ from " << golden;
}

}  // namespace DrawTest
