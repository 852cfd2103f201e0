// The back end on the Vulkan device (Mesa's software driver): what its own
// shaders draw reaches the pixels, read back as the capture gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/d3d11/debug_draw.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/d3d11/colour_target.h"
#include "tests/engine/d3d11/render_interface_fixture.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Draws with the engine's own shaders on a software Vulkan device and checks the pixels that come
// out. Each test starts from a black back buffer and a known render state, draws or uploads under
// the device context guard, then reads the result through the engine's capture or a staging copy.
// The fixture selects the device through an environment variable and fails a test if the
// validation layer reported new errors. The edges the tests expect, such as 16, 32 and 48, are
// worked out for this back buffer side.
constexpr std::uint32_t kSize = 64;

class VulkanBackEnd : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override {
        D3D11Test::useSoftwareVulkan();
        // Taken before the device exists, so errors during its creation count against the test.
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        // The variable has to be set before makeDevice, which picks the device by it. The check
        // after creation makes sure that the tests don't run on the null device unnoticed.
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        ASSERT_EQ(makeDevice(kSize, kSize, 1, D3D11EngineTest::fakeWindow()), ZE_RESULT_NO_ERROR);
        ASSERT_TRUE(Platform::D3D11::isVulkanDevice(ri().m_device));
        PDeviceContextLockGuard lock;
        ri().bindBackBuffer();
        ri().setViewport(0, 0, kSize, kSize);
        // The render interface outlives its devices: earlier tests' state
        // commands are undone (no depth, stencil, blending or culling).
        ri().setDepthTest(false, 7);
        ri().setDepthWrite(false);
        ri().setBlendMode(false, 1, 0);
        ri().setAlphaToCoverage(false);
        ri().setCullMode(0);
        ri().setFillMode(0);
        const std::uint32_t noStencil[14] = {};
        ri().setStencil(noStencil);
        // Colour and depth: a depth buffer starts with nothing that draws pass.
        const float black[4] = {0, 0, 0, 1};
        // This clear also gives the tests their black background, which they rely on for pixels
        // outside their drawing.
        ASSERT_EQ(ri().clearByDrawing(0x3, black, 1.0f, 0, 1), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        // The base class takes the device down first, so errors reported during destruction are
        // still in the count compared below.
        RenderInterfaceTest::TearDown();
        // Tests that run later in the same process get the null device again.
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }
    // RGB rows, bottom row first.
    std::vector<std::uint8_t> capture() {
        std::vector<std::uint8_t> rgb(kSize * kSize * 3);
        PDeviceContextLockGuard lock;
        EXPECT_EQ(ri().captureBackBuffer(rgb.data()), ZE_RESULT_NO_ERROR);
        return rgb;
    }
    // Every pixel (column, row from the bottom) is colour a where inside says so, else b.
    template <class Inside>
    static void expectCapture(const std::vector<std::uint8_t>& rgb, Inside inside, const std::uint8_t a[3], const std::uint8_t b[3]) {
        for (std::uint32_t row = 0; row < kSize; ++row) {
            for (std::uint32_t column = 0; column < kSize; ++column) {
                const std::uint8_t* expected = inside(column, row) ? a : b;
                // Captured rows are packed at 3 bytes a pixel, so row 1 starts at byte 192.
                const std::uint8_t* pixel = &rgb[(row * kSize + column) * 3];
                for (int c = 0; c < 3; ++c) {
                    // The margin of 2 allows for rounding to 8 bits. ASSERT stops at the first
                    // wrong pixel, where 4096 pixels could each report a failure, but it leaves
                    // only this function and the calling test goes on.
                    ASSERT_NEAR(pixel[c], expected[c], 2) << "column " << column << ", row " << row << " from the bottom";
                }
            }
        }
    }

    // The validation count is compared with this value and not with zero, since earlier tests in
    // the process may have raised it.
    std::uint64_t m_errorsBefore = 0;
};

const std::uint8_t kBlack[3] = {0, 0, 0};

TEST_F(VulkanBackEnd, AClearByDrawingUnderASmallViewportChangesOnlyThatArea) {
    {
        // The inner block gives the guard back before capture takes its own.
        PDeviceContextLockGuard lock;
        // The engine's origin is the bottom-left corner.
        ri().setViewport(8, 4, 16, 8);
        const float red[4] = {1, 0, 0, 1};
        ASSERT_EQ(ri().clearByDrawing(0x1, red, 1.0f, 0, 1), ZE_RESULT_NO_ERROR);
    }
    const std::uint8_t red[3] = {255, 0, 0};
    expectCapture(
        capture(), [](std::uint32_t column, std::uint32_t row) { return column >= 8 && column < 24 && row >= 4 && row < 12; }, red, kBlack);
}


TEST_F(VulkanBackEnd, ShaderCodeTheDeviceRefusesGivesNine) {
    // A pixel program's container, sound, damaged and of the wrong stage.
    const std::vector<std::uint8_t> pixel = ZizuzTools::Dxbc::writeTestShaderTwin("colour_ps");
    std::vector<std::uint8_t> damaged = pixel;
    // One flipped bit in the last byte leaves the length and the start of the container as they
    // were, so a check of those alone would let it through.
    damaged.back() ^= 1;
    auto create = [](PShaderProgramD3D11& program, const std::vector<std::uint8_t>& code, PShaderStage stage) {
        // The code array must have its full size before the copy, and the program must hold its
        // code before createResources turns it into a shader.
        EXPECT_EQ(program.m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
        std::copy(code.begin(), code.end(), program.m_compiledCode.begin());
        PDeviceContextLockGuard lock;
        return program.createResources(stage);
    };
    PShaderFragmentProgramD3D11 sound;
    EXPECT_EQ(create(sound, pixel, PShaderStage::Fragment), ZE_RESULT_NO_ERROR);
    EXPECT_NE(sound.m_shader, nullptr);
    // Only this program got a shader, so it is the only one with something to release.
    sound.releaseResources();
    PShaderFragmentProgramD3D11 broken;
    EXPECT_EQ(create(broken, damaged, PShaderStage::Fragment), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(broken.m_shader, nullptr);
    PShaderVertexProgramD3D11 wrongStage;
    // The container is sound but holds pixel code, so the refusal here rests on the stage alone.
    EXPECT_EQ(create(wrongStage, pixel, PShaderStage::Vertex), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(wrongStage.m_shader, nullptr);
    // SPIR-V the validator refuses: a shader capability and no memory model,
    // entry point or function; and a module cut off inside its header.
    const std::uint32_t words[] = {0x07230203u, 0x00010000u, 0, 1, 0, (2u << 16) | 17u, 1};
    const std::uint8_t* first = reinterpret_cast<const std::uint8_t*>(words);
    const std::vector<std::uint8_t> invalid(first, first + sizeof words);
    // Twelve bytes are three of the header's five words.
    const std::vector<std::uint8_t> truncated(first, first + 12);
    for (const std::vector<std::uint8_t>* code : {&invalid, &truncated}) {
        PShaderFragmentProgramD3D11 refused;
        EXPECT_EQ(create(refused, *code, PShaderStage::Fragment), ZE_RESULT_UNKNOWN_ERROR) << code->size() << " bytes";
        EXPECT_EQ(refused.m_shader, nullptr);
    }
}

// The texels a test writes: rows top first, 4 bytes each.
D3D11Test::Ref<ID3D11Texture2D> makeTexture(ID3D11Device* device, std::uint32_t width, std::uint32_t height,
                                            const std::vector<std::uint8_t>& rgba) {
    D3D11_TEXTURE2D_DESC desc{width, height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // Rows are packed, so the pitch is width * 4, and the vector must hold width * height * 4
    // bytes. The last field, the slice pitch, has no meaning for a 2D texture.
    const D3D11_SUBRESOURCE_DATA data{rgba.data(), width * 4, 0};
    D3D11Test::Ref<ID3D11Texture2D> texture;
    EXPECT_EQ(device->CreateTexture2D(&desc, &data, texture.put()), S_OK);
    return texture;
}

const std::uint8_t kRed[3] = {255, 0, 0};
const std::uint8_t kGreen[3] = {0, 255, 0};
const std::uint8_t kBlue[3] = {0, 0, 255};
const std::uint8_t kWhite[3] = {255, 255, 255};
// Matches the 128 / 255 that the quad test clears to, so the background compares without a
// rounding step.
const std::uint8_t kGrey[3] = {128, 128, 128};

TEST_F(VulkanBackEnd, DebugQuadsDrawTheirTextureOverTheirRectangle) {
    // Texture rows top first: red, green / blue, white.
    const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const D3D11Test::Ref<ID3D11Texture2D> texture = makeTexture(ri().m_device, 2, 2, texels);
    D3D11Test::Ref<ID3D11ShaderResourceView> view;
    // A null description gives a view of the whole texture in its own format.
    ASSERT_EQ(ri().m_device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    // Until the renderer sets a colour write mask the state writes no colour
    // (render target 0's default mask is empty), so draws leave no trace.
    struct Case {
        const char* m_name;
        bool m_renderTargetTexture;
        // The left and right colours expected in the lower half of the quad; the next field holds
        // those of the upper half.
        const std::uint8_t* m_bottomRow[2];
        const std::uint8_t* m_topRow[2];
    };
    // The same texels are drawn twice and only the flag differs. The flag turns the picture upside
    // down, so the two expected rows change places.
    const Case cases[] = {
        {"a loaded texture: its first row at y0", false, {kRed, kGreen}, {kBlue, kWhite}},
        {"a render-target texture: its first row at y1", true, {kBlue, kWhite}, {kRed, kGreen}},
    };
    for (const Case& c : cases) {
        {
            PDeviceContextLockGuard lock;
            // With all channels masked the clear still paints grey, as the check after it shows,
            // while the quad leaves no mark. The mask acts on ordinary draws and not on
            // clearByDrawing.
            ri().setColourWriteMask(false, false, false, false);
            const float grey[4] = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
            ASSERT_EQ(ri().clearByDrawing(0x1, grey, 1.0f, 0, 1), ZE_RESULT_NO_ERROR);
            ASSERT_EQ(ri().drawDebugQuad(view.get(), PDebugTextureKind::Texture2D, c.m_renderTargetTexture, 0.25f, 0.25f, 0.75f, 0.75f, nullptr),
                      ZE_RESULT_NO_ERROR);
        }
        // The condition is false everywhere, so each pixel is compared with grey.
        expectCapture(capture(), [](std::uint32_t, std::uint32_t) { return false; }, kGrey, kGrey);
        {
            PDeviceContextLockGuard lock;
            ri().setColourWriteMask(true, true, true, true);
            // The default sampler takes the nearest texel.
            ASSERT_EQ(ri().drawDebugQuad(view.get(), PDebugTextureKind::Texture2D, c.m_renderTargetTexture, 0.25f, 0.25f, 0.75f, 0.75f, nullptr),
                      ZE_RESULT_NO_ERROR);
        }
        const std::vector<std::uint8_t> rgb = capture();
        for (std::uint32_t row = 0; row < kSize; ++row) {
            for (std::uint32_t column = 0; column < kSize; ++column) {
                // The quad runs from 0.25 to 0.75 of 64 pixels: columns and rows 16 to 47.
                const bool inside = column >= 16 && column < 48 && row >= 16 && row < 48;
                // Each texel covers 16 x 16 pixels, with the seams at 32. Column 20, row 40 lies
                // in the upper left quarter: blue for the loaded texture, red for the
                // render-target one.
                const std::uint8_t* const* half = row < 32 ? c.m_bottomRow : c.m_topRow;
                const std::uint8_t* expected = inside ? half[column < 32 ? 0 : 1] : kGrey;
                const std::uint8_t* pixel = &rgb[(row * kSize + column) * 3];
                for (int channel = 0; channel < 3; ++channel) {
                    ASSERT_NEAR(pixel[channel], expected[channel], 2) << c.m_name << ": column " << column << ", row " << row;
                }
            }
        }
    }
    // A 3D texture has no debug shader: the quad is drawn in its vertex colour.
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(ri().drawDebugQuad(view.get(), PDebugTextureKind::Texture3D, false, 0.0f, 0.0f, 0.5f, 1.0f, nullptr), ZE_RESULT_NO_ERROR);
    }
    const std::vector<std::uint8_t> rgb = capture();
    // The quad covers the left half at full height, so the first pixel of the capture, the bottom
    // left one, lies in it. No colour was passed, and the result is white.
    EXPECT_EQ(std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 3), std::vector<std::uint8_t>(kWhite, kWhite + 3));
}

TEST_F(VulkanBackEnd, DebugPrimitivesAreDrawnInTheirColourThroughTheTransform) {
    {
        PDeviceContextLockGuard lock;
        // Without this the draw could leave no trace, as the mask isn't among the states SetUp
        // resets.
        ri().setColourWriteMask(true, true, true, true);
        // A square of side 4 at the origin's left, halved by the transform: (-1, -1) to (0, 1) in clip space.
        const float points[16] = {-2, -2, 0, 1, -2, 2, 0, 1, 0, 2, 0, 1, 0, -2, 0, 1};
        // Two triangles that share the edge from point 0 to point 2 and together make the square.
        const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        // Scales x and y by 0.5, so (-2, -2) becomes (-1, -1) and (0, 2) becomes (0, 1). Clip x
        // from -1 to 0 is the left half of the screen, columns 0 to 31, at full height.
        const float half[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float colour[4] = {0, 0, 1, 1};
        ASSERT_EQ(ri().drawDebugPrimitives(2, points, colour, indices, 6, half), ZE_RESULT_NO_ERROR);
    }
    expectCapture(capture(), [](std::uint32_t column, std::uint32_t) { return column < 32; },
                  kBlue, kBlack);
}

TEST_F(VulkanBackEnd, ACaptureOfAKnownFrameIsBottomRowFirst) {
    // Back-buffer rows top first: red = 4 x row, green = 255 - 4 x row.
    std::vector<std::uint8_t> rows(kSize * kSize * 4);
    // Red and green tell the rows apart and blue the columns, so a flip either way shows. The
    // largest row, 63, gives 252 and 3, so nothing overflows a byte.
    for (std::uint32_t row = 0; row < kSize; ++row) {
        for (std::uint32_t column = 0; column < kSize; ++column) {
            std::uint8_t* pixel = &rows[(row * kSize + column) * 4];
            pixel[0] = static_cast<std::uint8_t>(4 * row);
            pixel[1] = static_cast<std::uint8_t>(255 - 4 * row);
            pixel[2] = static_cast<std::uint8_t>(column);
            pixel[3] = 255;
        }
    }
    {
        PDeviceContextLockGuard lock;
        // The rows are uploaded and not drawn, so no viewport, shader or blending takes part and
        // the capture is tested by itself.
        ri().m_context->UpdateSubresource(ri().m_textures[PRenderInterface::kBackBufferColour].getTexture(0), 0, nullptr, rows.data(),
                                          kSize * 4, 0);
    }
    // One byte more than the capture needs, with a value of its own, to catch a write past the
    // end.
    std::vector<std::uint8_t> rgb(kSize * kSize * 3 + 1, 0xEE);
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(ri().captureBackBuffer(rgb.data()), ZE_RESULT_NO_ERROR);
    }
    for (std::uint32_t outputRow = 0; outputRow < kSize; ++outputRow) {
        // The capture starts at the bottom: output row 0 is source row 63, with red 252 and green
        // 3. The comparisons are exact because the bytes are only moved.
        const std::uint32_t sourceRow = kSize - 1 - outputRow;
        for (std::uint32_t column = 0; column < kSize; ++column) {
            const std::uint8_t* pixel = &rgb[(outputRow * kSize + column) * 3];
            ASSERT_EQ(pixel[0], 4 * sourceRow) << "output row " << outputRow;
            ASSERT_EQ(pixel[1], 255 - 4 * sourceRow) << "output row " << outputRow;
            ASSERT_EQ(pixel[2], column);
        }
    }
    EXPECT_EQ(rgb.back(), 0xEE) << "nothing written past width x height x 3";
}

using D3D11EngineTest::ColourTarget;

TEST_F(VulkanBackEnd, AFilteredStretchBlitDrawsTheSourceOverTheWholeBackBuffer) {
    // 16 x 16: the left half red, the right half green.
    ColourTarget source(16, 16);
    std::vector<std::uint8_t> texels(16 * 16 * 4);
    for (std::uint32_t i = 0; i < 16 * 16; ++i) {
        // The index modulo 16 is the column, so columns 0 to 7 are red. Blue is never written and
        // stays 0 from the vector.
        const bool left = i % 16 < 8;
        texels[i * 4] = left ? 255 : 0;
        texels[i * 4 + 1] = left ? 0 : 255;
        texels[i * 4 + 3] = 255;
    }
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(source.m_target.createViews(), ZE_RESULT_NO_ERROR);
        ri().m_context->UpdateSubresource(source.m_texture.getTexture(0), 0, nullptr, texels.data(), 16 * 4, 0);
        ri().setColourWriteMask(true, true, true, true);
        // A small viewport set on purpose: if the blit obeyed it, only a 16 x 16 area would
        // change.
        ri().setViewport(8, 8, 16, 16);
        ASSERT_EQ(ri().stretchBlit(&source.m_binding, nullptr, 1), ZE_RESULT_NO_ERROR);
    }
    // Nearest texels: each source texel covers 4 x 4 pixels; the stored
    // viewport played no part.
    expectCapture(capture(), [](std::uint32_t column, std::uint32_t) { return column < 32; }, kRed, kGreen);
    PDeviceContextLockGuard lock;
    EXPECT_EQ(ri().m_viewport.m_x, 8) << "the stored viewport stays";
    source.m_target.releaseResources();
}

// The first texel of a colour target, read through a staging copy.
std::vector<std::uint8_t> firstTexel(PRenderInterface& ri, ColourTarget& target) {
    // This helper takes no guard of its own; the test that calls it holds one around both calls.
    D3D11_TEXTURE2D_DESC description{1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0};
    D3D11Test::Ref<ID3D11Texture2D> staging;
    EXPECT_EQ(ri.m_device->CreateTexture2D(&description, nullptr, staging.put()), S_OK);
    // The right, bottom and back edges of a box are exclusive. The back must be 1 even for a 2D
    // texture, or the box would be empty and nothing would be copied.
    const D3D11_BOX texel{0, 0, 0, 1, 1, 1};
    ri.m_context->CopySubresourceRegion(staging.get(), 0, 0, 0, 0, target.m_texture.getTexture(0), 0, &texel);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    std::vector<std::uint8_t> rgba(4);
    EXPECT_EQ(ri.m_context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    // After a failed map there is nothing to copy, and the caller gets four zeros.
    if (mapped.pData != nullptr) {
        std::memcpy(rgba.data(), mapped.pData, 4);
        ri.m_context->Unmap(staging.get(), 0);
    }
    return rgba;
}

// Two targets drawn at once with target 0's alpha write turned off: target 1
// keeps the full mask it was made with, whether the mask came before the
// blend mode or after it.
TEST_F(VulkanBackEnd, TheSecondTargetWritesItsAlphaWhicheverOrderTargetZerosStateCameIn) {
    for (const bool maskFirst : {true, false}) {
        SCOPED_TRACE(maskFirst ? "mask, then blend mode" : "blend mode, then mask");
        ColourTarget first(kSize, kSize);
        ColourTarget second(kSize, kSize);
        // Held for the whole pass of the loop, as the reads at the end use the context too.
        PDeviceContextLockGuard lock;
        ASSERT_EQ(ri().setColourTarget(&first.m_binding, 0), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(ri().setColourTarget(&second.m_binding, 1), ZE_RESULT_NO_ERROR);
        ASSERT_TRUE(ri().beginScene(0));
        // Makes sure that both targets are really bound, since otherwise the draw below couldn't
        // tell anything about the second.
        ASSERT_EQ(ri().m_boundColourViewCount, 2u);
        // Transparent black in both; the clear leaves its two-target shaders
        // and its constants bound.
        const float clear[4] = {0, 0, 0, 0};
        // The last argument is 2 for the two targets. Alpha starts at 0 in both, so a written
        // alpha of 1 can be told from one left alone.
        ASSERT_EQ(ri().clearByDrawing(0x1, clear, 1.0f, 0, 2), ZE_RESULT_NO_ERROR);
        if (maskFirst) {
            ri().setColourWriteMask(true, true, true, false);
            ri().setSeparateBlendMode(false, 1, 0, 1, 0);
        } else {
            ri().setSeparateBlendMode(false, 1, 0, 1, 0);
            ri().setColourWriteMask(true, true, true, false);
        }
        // The same shaders once more, now under the commands' state.
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // Discard leaves the old buffer contents undefined, so all eight floats are written again
        // and not only the colour.
        ASSERT_EQ(ri().m_context->Map(ri().m_clearObjects.m_constantBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        const float constants[8] = {1, 0.5f, 0.25f, 1, 1, 1, 1, 1};
        std::memcpy(mapped.pData, constants, sizeof constants);
        ri().m_context->Unmap(ri().m_clearObjects.m_constantBuffer, 0);
        // Has to come between the clear and the draw: the clear draws under a state of its own,
        // and this call brings the mask and blend mode set above into force.
        ri().applyPassState(ri().m_overrideState, 0);
        ri().m_context->Draw(3, 0);
        ASSERT_TRUE(ri().endScene());
        const std::vector<std::uint8_t> zero = firstTexel(ri(), first);
        const std::vector<std::uint8_t> one = firstTexel(ri(), second);
        ASSERT_EQ(zero.size(), 4u);
        ASSERT_EQ(one.size(), 4u);
        // The colour 1, 0.5, 0.25 becomes 255, 127.5 and 63.75 in 8 bits. The margin of 1 allows
        // either rounding.
        for (const std::vector<std::uint8_t>* texel : {&zero, &one}) {
            EXPECT_EQ((*texel)[0], 255);
            EXPECT_NEAR((*texel)[1], 128, 1);
            EXPECT_NEAR((*texel)[2], 64, 1);
        }
        // The draw put out an alpha of 1, so 0 here is the cleared value that the mask protected.
        EXPECT_EQ(zero[3], 0) << "target 0 keeps its alpha";
        EXPECT_EQ(one[3], 255) << "target 1 writes every channel";
        // Both slots are emptied and the full mask is set again before the targets are released,
        // so the next pass and later tests don't inherit them.
        ASSERT_EQ(ri().setColourTarget(nullptr, 0), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(ri().setColourTarget(nullptr, 1), ZE_RESULT_NO_ERROR);
        ri().setColourWriteMask(true, true, true, true);
        first.m_target.releaseResources();
        second.m_target.releaseResources();
    }
}

}  // namespace
