// Present, resize, the back-buffer size and the captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using Present = D3D11EngineTest::WindowedRenderInterfaceTest;
using PresentSetUp = D3D11EngineTest::RenderInterfaceTest;

// Each row its own colour: red = row, green = 255 - row, blue 7.
void paintRows(ID3D11DeviceContext* context, ID3D11Texture2D* texture) {
    // The size comes from the texture itself, so the helper paints a back buffer of whatever size
    // the test made. It fits single-sampled textures with four bytes a pixel, because
    // UpdateSubresource cannot write a multisampled one.
    D3D11_TEXTURE2D_DESC description{};
    texture->GetDesc(&description);
    std::vector<std::uint8_t> pixels(std::size_t{description.Width} * description.Height * 4);
    for (std::uint32_t row = 0; row < description.Height; ++row) {
        for (std::uint32_t column = 0; column < description.Width; ++column) {
            std::uint8_t* pixel = &pixels[(std::size_t{row} * description.Width + column) * 4];
            // The cast keeps the low eight bits, so rows are distinct only up to a height of 256.
            // At the fixture's height of 200 the last row is red 199 and green 56.
            pixel[0] = static_cast<std::uint8_t>(row);
            pixel[1] = static_cast<std::uint8_t>(255 - row);
            pixel[2] = 7;
            pixel[3] = 255;
        }
    }
    // The vector has no gap between rows, so the row pitch is exactly width x 4. A null box means
    // the whole of subresource 0.
    context->UpdateSubresource(texture, 0, nullptr, pixels.data(), description.Width * 4, 0);
}

// Checks a capture of an image made by paintRows. Output row r must hold source row height - 1 -
// r: with 200 rows, output rows 0, 1 and 199 hold source rows 199, 198 and 0. Row 1 is there to
// catch a wrong row stride, which row 0 alone would not show. The offset is in bytes and picks the
// pixel within each row.
void expectRowsBottomFirst(const std::vector<std::uint8_t>& image, std::uint32_t rowBytes, std::uint32_t height,
                           std::uint64_t offset) {
    for (std::uint32_t row : {0u, 1u, height - 1}) {
        const std::uint8_t* first = &image[row * std::uint64_t{rowBytes} + offset];
        const std::uint32_t sourceRow = height - 1 - row;
        // The colour byte is compared with the full row number, so a height above 256 would fail
        // here even for a correct capture.
        EXPECT_EQ(first[0], sourceRow) << "output row " << row;
        EXPECT_EQ(first[1], 255 - sourceRow) << "output row " << row;
        EXPECT_EQ(first[2], 7);
    }
}

TEST_F(Present, ACaptureHoldsTheRowsBottomFirstInThreeBytes) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t rowBytes = 0;
    // The reported row size is that of the capture and not of the texture: 320 pixels x 3 bytes =
    // 960, with no rounding up to a larger alignment.
    ASSERT_EQ(ri().getBackBufferSize(&width, &height, &rowBytes), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(width, 320u);
    ASSERT_EQ(height, 200u);
    ASSERT_EQ(rowBytes, 960u);
    paintRows(ri().m_context, ri().m_textures[PRenderInterface::kBackBufferColour].getTexture(0));
    // The one byte beyond 320 x 200 x 3 = 192000 is a sentinel. It keeps 0xEE only if the capture
    // stops exactly at the end of the image.
    std::vector<std::uint8_t> image(std::size_t{width} * height * 3 + 1, 0xEE);
    ASSERT_EQ(ri().captureBackBuffer(image.data()), ZE_RESULT_NO_ERROR);
    expectRowsBottomFirst(image, rowBytes, height, 0);
    // Byte 959 is the blue of pixel 319 (319 x 3 + 2), so the first row is filled to its very end.
    EXPECT_EQ(image[rowBytes - 1], 7) << "no padding between rows";
    EXPECT_EQ(image.back(), 0xEE) << "nothing written past width x height x 3";
    EXPECT_EQ(ri().captureBackBuffer(nullptr), ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST_F(PresentSetUp, AMultisampledBackBufferIsResolvedBeforeItIsRead) {
    // This fixture makes no device in SetUp, so the test asks for its own with four samples.
    ASSERT_EQ(makeDevice(64, 32, 4, D3D11EngineTest::fakeWindow()), ZE_RESULT_NO_ERROR);
    // Kept only to compare with the source of the resolve below. No reference is taken, so the
    // pointer is good only while the back buffer exists.
    ID3D11Texture2D* back = ri().m_textures[PRenderInterface::kBackBufferColour].getTexture(0);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // The image is filled by a clear through the view, since paintRows cannot write to a
    // multisampled texture.
    ri().m_context->ClearRenderTargetView(ri().m_renderTargets[PRenderInterface::kBackBufferColour].getColourView(0), green);
    (void)back;
    std::vector<std::uint8_t> image(64 * 32 * 3);
    ASSERT_EQ(ri().captureBackBuffer(image.data()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1], 255);
    // The image has 6144 bytes, so byte 6142 is the green of the last pixel (2047 x 3 + 1).
    // Together with pixel 0 it shows that both ends of the image were written.
    EXPECT_EQ(image[image.size() - 2], 255);
    const Platform::D3D11::NullCommand* resolve = log()->last(NullCommandKind::ResolveSubresource);
    ASSERT_NE(resolve, nullptr) << "the staging copy is single-sampled: the image is resolved first";
    EXPECT_EQ(resolve->objects[1], back);
}

TEST_F(PresentSetUp, ACaptureWithoutABackBufferIsRefused) {
    std::uint8_t eyes[6] = {};
    EXPECT_EQ(ri().captureEyes(eyes), ZE_RESULT_NOT_INITIALIZED) << "no device yet";
    // A null window gives a device without a swap chain. The calls below are thus refused for want
    // of a back buffer and not of a device.
    ASSERT_EQ(makeDevice(64, 32, 1, nullptr), ZE_RESULT_NO_ERROR);
    std::vector<std::uint8_t> image(64 * 32 * 3, 0xEE);
    EXPECT_EQ(ri().captureBackBuffer(image.data()), ZE_RESULT_NOT_INITIALIZED);
    // The refusal comes before anything is written, so the caller's buffer keeps its fill value.
    EXPECT_EQ(image[0], 0xEE);
    EXPECT_EQ(ri().resize(10, 10), ZE_RESULT_NOT_INITIALIZED);
}

TEST_F(Present, ResizingReplacesTheBackBufferAndARefusalKeepsTheOld) {
    // 320 x 200 is the size the fixture created, and its SetUp cleared the log. An empty log
    // afterwards therefore means that this call issued no context command.
    EXPECT_EQ(ri().resize(320, 200), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(log()->size(), 0u) << "the current size does nothing";
    ASSERT_EQ(ri().resize(160, 100), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.Width, 160u);
    EXPECT_EQ(ri().m_backBufferHeight, 100u);
    EXPECT_EQ(ri().m_viewport.m_width, 160);
    EXPECT_EQ(ri().m_textures[PRenderInterface::kBackBufferDepth].m_width, 160u);
    EXPECT_EQ(ri().m_defaultTargets[0].m_width, 160u);
    // The views are replaced together with the buffer, so the pipeline must hold the new view.
    // Comparing pointers shows that the new one was bound again after the resize.
    EXPECT_EQ(pipeline()->renderTargets[0], ri().m_renderTargets[PRenderInterface::kBackBufferColour].getColourView(0));
    EXPECT_EQ(pipeline()->viewports[0].Height, 100.0f);
    // The depth buffer's size is read from the Direct3D texture as well, because the wrapper's
    // m_width could change without the texture being made anew.
    D3D11_TEXTURE2D_DESC depth{};
    ri().m_textures[PRenderInterface::kBackBufferDepth].getTexture(0)->GetDesc(&depth);
    EXPECT_EQ(depth.Width, 160u);

    // A size the swap chain refuses: buffer 0 is attached again at the old
    // size and bound, and the caller learns of the failure.
    EXPECT_EQ(ri().resize(0x10000, 100), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.Width, 160u);
    EXPECT_EQ(ri().m_textures[PRenderInterface::kBackBufferColour].m_width, 160u);
    ASSERT_NE(pipeline()->renderTargets[0], nullptr);
    EXPECT_EQ(pipeline()->renderTargets[0], ri().m_renderTargets[PRenderInterface::kBackBufferColour].getColourView(0));
    EXPECT_NE(pipeline()->depthStencil, nullptr);
    EXPECT_TRUE(ri().present()) << "the old buffer still presents";
}

TEST_F(Present, PresentUsesTheVsyncFlag) {
    paintRows(ri().m_context, ri().m_textures[PRenderInterface::kBackBufferColour].getTexture(0));
    // The flag is read at each present and becomes the sync interval: 1 waits for one vertical
    // blank, 0 does not wait. Changing it needs no new swap chain.
    ri().m_vsync = 1;
    ASSERT_TRUE(ri().present());
    Platform::D3D11::NullPresentInfo info{};
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(ri().m_swapChain, &info));
    EXPECT_EQ(info.presentCount, 1u);
    EXPECT_EQ(info.lastSyncInterval, 1u);
    ri().m_vsync = 0;
    ASSERT_TRUE(ri().present());
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(ri().m_swapChain, &info));
    EXPECT_EQ(info.lastSyncInterval, 0u);
    const std::uint8_t* shown = nullptr;
    UINT pitch = 0;
    UINT width = 0;
    UINT height = 0;
    ASSERT_TRUE(Platform::D3D11::nullPresentedImage(ri().m_swapChain, &shown, &pitch, &width, &height));
    // The presented image is stored top row first, so painted row 5 is found at pitch x 5. In a
    // capture, which is bottom first, output row 5 would be source row 194.
    EXPECT_EQ(shown[pitch * 5], 5) << "row 5 shows its own colour";
    EXPECT_TRUE(ri().resolveEye()) << "no headset: nothing to resolve";
    EXPECT_FALSE(ri().m_eyeToggle);
}

TEST_F(Present, EyesAreCapturedSideBySide) {
    // Eye textures made by hand, as the headset would have them.
    for (PRenderInterface::PInternalTarget eye : {PRenderInterface::kLeftEye, PRenderInterface::kRightEye}) {
        PTexture2D& texture = ri().m_textures[eye];
        ASSERT_EQ(texture.setDimensions(8, 4, findBuiltInTextureFormat("RGBA8"), 0), ZE_RESULT_NO_ERROR);
        // The flag is cleared before createViews, so the views are made for a texture without
        // automatic mipmaps.
        texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
        ASSERT_EQ(ri().m_renderTargets[eye].createViews(), ZE_RESULT_NO_ERROR);
        // The left eye is red and blue, the right eye blue only. Red tells the eyes apart, and
        // blue, which both have, shows that the right half was really written and is not just the
        // zeros the vector starts with.
        const float colour[4] = {eye == PRenderInterface::kLeftEye ? 1.0f : 0.0f, 0.0f, 1.0f, 1.0f};
        ri().m_context->ClearRenderTargetView(ri().m_renderTargets[eye].getColourView(0), colour);
    }
    // Two eyes of 8 x 4 side by side make rows of 16 pixels, or 48 bytes, and 192 bytes in all.
    std::vector<std::uint8_t> image(16 * 4 * 3);
    ASSERT_EQ(ri().captureEyes(image.data()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(image[0], 255) << "the left eye first";
    // Pixel 7 is the last of the left eye and pixel 8 the first of the right, so these checks fix
    // the seam between the halves.
    EXPECT_EQ(image[7 * 3], 255);
    EXPECT_EQ(image[8 * 3], 0) << "then the right eye on the same row";
    EXPECT_EQ(image[8 * 3 + 2], 255);
    // 3 x 48 + 15 x 3 + 2 = 191, the last byte of the image: the blue of the right eye's bottom
    // corner.
    EXPECT_EQ(image[3 * 48 + 15 * 3 + 2], 255);
    EXPECT_EQ(ri().captureEyes(nullptr), ZE_RESULT_NULL_POINTER_ARGUMENT);

    // Without the right eye's image its half stays as it was.
    ri().m_textures[PRenderInterface::kRightEye].releaseResources();
    // 0x77 occurs in neither eye's colour, so a half that was skipped can be told from one that
    // was written.
    std::fill(image.begin(), image.end(), 0x77);
    // An error does not mean an untouched buffer here: the left half is already in it when the
    // right eye fails.
    EXPECT_EQ(ri().captureEyes(image.data()), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(image[0], 255) << "the left eye is still written";
    EXPECT_EQ(image[8 * 3], 0x77);
}

// A single-level RGBA8 colour target of the given size.
struct StretchTarget {
    // Each member holds the address of the one before it, so the order of declaration matters: the
    // texture is built first and destroyed last. The object has to stay where it was made, since
    // its binding points into it.
    PTexture2D m_texture;
    PRenderTarget m_target{&m_texture};
    PRenderTargetBinding m_binding = initRenderTargetBinding(&m_target);

    StretchTarget(std::uint32_t width, std::uint32_t height) {
        m_texture.m_width = width;
        m_texture.m_height = height;
        m_texture.m_format = findBuiltInTextureFormat("RGBA8");
        m_texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    }
};

TEST_F(Present, StretchBlitCopiesAlikeTargetsAndDrawsTheRest) {
    StretchTarget small(64, 32);
    StretchTarget twin(64, 32);
    StretchTarget large(128, 128);
    ri().setViewport(10, 20, 100, 50);
    // A null source or destination binding stands for the back buffer. The two counts are the
    // CopyResource and Draw commands that one call may log, which tells the copying path from the
    // drawing path.
    struct Case {
        const char* m_name;
        const PRenderTargetBinding* m_source;
        const PRenderTargetBinding* m_destination;
        std::uint32_t m_filter;
        PResult m_result;
        std::size_t m_copies;
        std::size_t m_draws;
    };
    const Case cases[] = {
        {"alike, no filter: a whole copy", &small.m_binding, &twin.m_binding, 0, ZE_RESULT_NO_ERROR, 1, 0},
        {"alike with filter: drawn", &small.m_binding, &twin.m_binding, 1, ZE_RESULT_NO_ERROR, 0, 1},
        {"another size: drawn", &small.m_binding, &large.m_binding, 0, ZE_RESULT_NO_ERROR, 0, 1},
        {"into the back buffer", &large.m_binding, nullptr, 0, ZE_RESULT_NO_ERROR, 0, 1},
        {"the back buffer onto itself: nothing to copy", nullptr, nullptr, 0, ZE_RESULT_NO_ERROR, 0, 0},
        {"the back buffer has no view to draw", nullptr, &small.m_binding, 0, ZE_RESULT_INVALID_ARGUMENT, 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the counts belong to one call alone.
        log()->clear();
        EXPECT_EQ(ri().stretchBlit(c.m_source, c.m_destination, c.m_filter), c.m_result) << c.m_name;
        EXPECT_EQ(log()->count(NullCommandKind::CopyResource), c.m_copies) << c.m_name;
        EXPECT_EQ(log()->count(NullCommandKind::Draw), c.m_draws) << c.m_name;
        // The stored viewport measures y from the bottom, Direct3D from the top: 200 - 20 - 50 =
        // 130. It is checked after the refused calls too.
        EXPECT_EQ(pipeline()->viewports[0].TopLeftY, 200.0f - 20 - 50) << c.m_name << ": the stored viewport is back";
        EXPECT_EQ(pipeline()->viewports[0].Width, 100.0f) << c.m_name;
    }
    // Only 2D targets are copied: the views exist, so only the kind is read.
    small.m_target.m_kind = PRenderTargetBase::kKind3D;
    // The same pair was copied without error in the first case, so the refusal comes from the
    // changed kind alone.
    EXPECT_EQ(ri().stretchBlit(&small.m_binding, &twin.m_binding, 0), ZE_RESULT_INVALID_ARGUMENT);
    // The kind is put back before the target is destroyed at the end of the test.
    small.m_target.m_kind = PRenderTargetBase::kKind2D;
}

}  // namespace
