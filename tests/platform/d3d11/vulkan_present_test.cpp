// The Vulkan swap chain under a virtual X server: frames shown at both sync
// intervals, the shown image equal to the back buffer, resizes, and the
// chain of a window without a Vulkan surface.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d11/null_device.h"
#include "platform/d3d11/vulkan_device.h"
#include "platform/window/window.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tests/support/png_writer.h"

namespace {

using D3D11Test::Ref;

// Writes BGRA rows as an RGB PNG for people to look at.
bool writePng(const std::string& path, const std::uint8_t* bgra, UINT width, UINT height) {
    // The widening to size_t comes before the multiplication, so the size is not computed in
    // 32-bit UINT arithmetic.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t texel = 0; texel < static_cast<std::size_t>(width) * height; ++texel) {
        // Byte 2 of a BGRA texel is its red, so the first and third bytes change places and the
        // alpha byte is dropped.
        rgb[texel * 3] = bgra[texel * 4 + 2];
        rgb[texel * 3 + 1] = bgra[texel * 4 + 1];
        rgb[texel * 3 + 2] = bgra[texel * 4];
    }
    return ZizuzTest::writeRgbPng(path, rgb.data(), width, height);
}

class VulkanPresent : public testing::Test {
protected:
    // A failed ASSERT here skips the test body but TearDown still runs, so members may be null by
    // then. The software driver is chosen before any device is made, and the error count is read
    // first so that errors of earlier tests in the process are not charged to this one.
    void SetUp() override {
        D3D11Test::useSoftwareVulkan();
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        ASSERT_TRUE(Platform::initializeWindowSystem());
        Platform::WindowCreateInfo info;
        info.title = "vulkan present";
        info.width = 320;
        info.height = 240;
        info.procedure = &Platform::defaultWindowProcedure;
        m_window = Platform::createWindow(info);
        ASSERT_NE(m_window, nullptr);
        Platform::showWindow(m_window);
        ASSERT_EQ(Platform::D3D11::createVulkanDevice(D3D_FEATURE_LEVEL_11_0, m_device.put(), m_context.put()), S_OK);
        ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory1, m_factory.putVoid()), S_OK);
    }
    // The view goes before the chain whose back buffer it refers to, and every graphics object
    // goes before the window it may draw to. The error count is compared last, so errors raised
    // while things are torn down fail the test too.
    void TearDown() override {
        m_view.reset();
        m_chain.reset();
        m_context.reset();
        m_device.reset();
        m_factory.reset();
        if (m_window != nullptr) {
            Platform::destroyWindow(m_window);
        }
        Platform::terminateWindowSystem();
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }

    // The result is returned rather than asserted, so each test states what it expects. The back
    // buffer is RGBA, whereas the shown frame is read as BGRA: red is byte 0 in the kept image but
    // byte 2 in the shown one.
    HRESULT makeChain(HWND window, UINT width, UINT height) {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc.Width = width;
        desc.BufferDesc.Height = height;
        desc.BufferDesc.RefreshRate = {60, 1};
        desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc = {1, 0};
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 1;
        desc.OutputWindow = window;
        desc.Windowed = TRUE;
        desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
        return m_factory->CreateSwapChain(m_device.get(), &desc, m_chain.put());
    }

    // Only makes m_view; nothing is bound to the context. The local reference to the texture ends
    // with the call, so afterwards m_view is what holds the back buffer, and it has to be reset
    // before a resize. An ASSERT that fails here leaves this helper only, not the calling test.
    void bindBackBuffer() {
        Ref<ID3D11Texture2D> back;
        ASSERT_EQ(m_chain->GetBuffer(0, IID_ID3D11Texture2D, back.putVoid()), S_OK);
        ASSERT_EQ(m_device->CreateRenderTargetView(back.get(), nullptr, m_view.put()), S_OK);
    }

    // Blue is fixed at 0.25, which is 63.75 of 255 and so stored as 64; that is the 64 the tests
    // look for. The clear goes through m_view, so bindBackBuffer must have run for the current
    // chain.
    void clearAndPresent(float red, float green, UINT sync) {
        const FLOAT colour[4] = {red, green, 0.25f, 1.0f};
        m_context->ClearRenderTargetView(m_view.get(), colour);
        ASSERT_EQ(m_chain->Present(sync, 0), S_OK);
    }

    HWND window() const { return reinterpret_cast<HWND>(m_window); }

    Platform::WindowHandle m_window = nullptr;
    Ref<ID3D11Device> m_device;
    Ref<ID3D11DeviceContext> m_context;
    Ref<IDXGIFactory1> m_factory;
    Ref<IDXGISwapChain> m_chain;
    Ref<ID3D11RenderTargetView> m_view;
    // Error count at the start of the test. The counter is shared by the whole process, so only a
    // difference from this value means anything.
    std::uint64_t m_errorsBefore = 0;
};

// Expects one flat colour, given as red, green, blue, over the whole shown frame. Width and height
// are those of the window, not of the back buffer, since the frame is scaled to the window. Each
// channel may be off by one to allow for rounding.
void expectShownColour(IDXGISwapChain* chain, UINT width, UINT height, const std::uint8_t rgb[3]) {
    const std::uint8_t* bgra = nullptr;
    UINT shownWidth = 0, shownHeight = 0;
    ASSERT_TRUE(Platform::D3D11::vulkanShownFrame(chain, &bgra, &shownWidth, &shownHeight));
    ASSERT_EQ(shownWidth, width);
    ASSERT_EQ(shownHeight, height);
    for (UINT i = 0; i < width * height; ++i) {
        ASSERT_NEAR(bgra[i * 4 + 2], rgb[0], 1) << "pixel " << i;
        ASSERT_NEAR(bgra[i * 4 + 1], rgb[1], 1) << "pixel " << i;
        ASSERT_NEAR(bgra[i * 4 + 0], rgb[2], 1) << "pixel " << i;
    }
}

TEST_F(VulkanPresent, FramesReachTheWindowAtBothSyncIntervals) {
    ASSERT_EQ(makeChain(window(), 320, 240), S_OK);
    ASSERT_TRUE(Platform::D3D11::vulkanSwapChainShows(m_chain.get()));
    bindBackBuffer();
    for (UINT sync : {0u, 1u}) {
        for (int frame = 0; frame < 120; ++frame) {
            // Red climbs from 0/119 to 119/119, so frame 119 ends at exactly 1.0, or 255. Green
            // tells the two rounds apart: full at interval 0, none at interval 1. A frame left
            // over from an earlier present would therefore miss the colour expected below.
            clearAndPresent(static_cast<float>(frame) / 119.0f, sync == 0 ? 1.0f : 0.0f, sync);
        }
        const std::uint8_t last[3] = {255, static_cast<std::uint8_t>(sync == 0 ? 255 : 0), 64};
        expectShownColour(m_chain.get(), 320, 240, last);
    }
    // What was shown is what the back buffer held, as the kept copy says too.
    const std::uint8_t* kept = nullptr;
    UINT pitch = 0, width = 0, height = 0;
    ASSERT_TRUE(Platform::D3D11::nullPresentedImage(m_chain.get(), &kept, &pitch, &width, &height));
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(kept[0], 255);
    EXPECT_EQ(kept[2], 64);
    Platform::D3D11::NullPresentInfo info{};
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(m_chain.get(), &info));
    // Two rounds of 120 frames: the count runs on across the change of sync interval instead of
    // starting again.
    EXPECT_EQ(info.presentCount, 240u);
    EXPECT_EQ(info.lastSyncInterval, 1u);
}

// Each change of sync interval makes the swap chain anew right after a
// present: its semaphores must be free by then, every time.
TEST_F(VulkanPresent, AlternatingSyncIntervalsRemakeTheChainCleanly) {
    ASSERT_EQ(makeChain(window(), 320, 240), S_OK);
    bindBackBuffer();
    // Even frames are red at interval 0 and odd ones green at interval 1, so each frame after the
    // first changes the interval, 23 changes in all, and a stale image has the wrong colour.
    for (int frame = 0; frame < 24; ++frame) {
        const UINT sync = static_cast<UINT>(frame % 2);
        clearAndPresent(sync == 0 ? 1.0f : 0.0f, sync == 0 ? 0.0f : 1.0f, sync);
        const std::uint8_t shown[3] = {static_cast<std::uint8_t>(sync == 0 ? 255 : 0), static_cast<std::uint8_t>(sync == 0 ? 0 : 255), 64};
        expectShownColour(m_chain.get(), 320, 240, shown);
        // TearDown would catch an error as well, but checking here names the frame in which it
        // first appeared.
        ASSERT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "frame " << frame;
    }
}

TEST_F(VulkanPresent, ResizesWaitForTheBackBufferToBeFree) {
    ASSERT_EQ(makeChain(window(), 320, 240), S_OK);
    bindBackBuffer();
    clearAndPresent(0.0f, 0.5f, 1);
    // A view still holds the back buffer.
    EXPECT_EQ(m_chain->ResizeBuffers(0, 640, 360, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
    // The context can hold a reference to a bound target just as m_view does, so both are let go
    // before the resize is tried again. A buffer count of 0 and DXGI_FORMAT_UNKNOWN keep the
    // present count and format.
    m_context->OMSetRenderTargets(0, nullptr, nullptr);
    m_view.reset();
    ASSERT_EQ(m_chain->ResizeBuffers(0, 640, 360, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    DXGI_SWAP_CHAIN_DESC desc{};
    ASSERT_EQ(m_chain->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.BufferDesc.Width, 640u);
    bindBackBuffer();
    // Half the back buffer red, half green: the window (still 320 x 240) shows it scaled.
    Ref<ID3D11Texture2D> back;
    ASSERT_EQ(m_chain->GetBuffer(0, IID_ID3D11Texture2D, back.putVoid()), S_OK);
    const FLOAT green[4] = {0, 1, 0, 1};
    m_context->ClearRenderTargetView(m_view.get(), green);
    // One 320 x 360 block, half of the 640 x 360 back buffer. The vector starts zeroed, so only
    // red and alpha need setting.
    std::vector<std::uint8_t> red(320 * 360 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    // Right, bottom and back are exclusive: columns 0 to 319 are written and the green clear stays
    // from column 320 on. The source row pitch is that of the block, 320 * 4 = 1280 bytes, not
    // that of the texture.
    const D3D11_BOX left{0, 0, 0, 320, 360, 1};
    m_context->UpdateSubresource(back.get(), 0, &left, red.data(), 320 * 4, 0);
    ASSERT_EQ(m_chain->Present(1, 0), S_OK);
    const std::uint8_t* bgra = nullptr;
    UINT width = 0, height = 0;
    ASSERT_TRUE(Platform::D3D11::vulkanShownFrame(m_chain.get(), &bgra, &width, &height));
    ASSERT_EQ(width, 320u);
    ASSERT_EQ(height, 240u);
    // The window is half as wide as the back buffer, so the colours meet at window column 160.
    // Column 40 comes from about column 80 and column 280 from about column 560, both far enough
    // from the seam that scaling cannot blend them.
    EXPECT_EQ(bgra[(100 * 320 + 40) * 4 + 2], 255);   // left: red
    EXPECT_EQ(bgra[(100 * 320 + 280) * 4 + 1], 255);  // right: green
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string path = std::string(folder != nullptr ? folder : ".") + "/vulkan_present_resized.png";
    EXPECT_TRUE(writePng(path, bgra, width, height)) << path;
}

TEST_F(VulkanPresent, AWindowWithoutASurfaceKeepsTheImageOnly) {
    // A handle the window family does not know has no Vulkan surface.
    HWND unknown = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000));
    ASSERT_EQ(makeChain(unknown, 64, 32), S_OK);
    // Creating the chain succeeds even so; the missing surface shows only in this query and in
    // vulkanShownFrame, which has no frame to give. Present still returns S_OK and still updates
    // the kept image.
    EXPECT_FALSE(Platform::D3D11::vulkanSwapChainShows(m_chain.get()));
    bindBackBuffer();
    clearAndPresent(1.0f, 0.0f, 0);
    const std::uint8_t* kept = nullptr;
    UINT pitch = 0, width = 0, height = 0;
    ASSERT_TRUE(Platform::D3D11::nullPresentedImage(m_chain.get(), &kept, &pitch, &width, &height));
    EXPECT_EQ(width, 64u);
    // 64 texels of 4 bytes each, with no padding at the end of a row.
    EXPECT_EQ(pitch, 256u);
    EXPECT_EQ(kept[0], 255);
    EXPECT_EQ(kept[1], 0);
    EXPECT_EQ(kept[2], 64);
    const std::uint8_t* bgra = nullptr;
    EXPECT_FALSE(Platform::D3D11::vulkanShownFrame(m_chain.get(), &bgra, &width, &height));
}

// The presented image and the shown frame are copied out only when asked
// for, and then they are those of the latest present: not of what was drawn
// into the back buffer after it, with or without a window.
TEST_F(VulkanPresent, TheKeptImagesAreThoseOfTheLatestPresentNotOfLaterDrawing) {
    const FLOAT green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (const bool shown : {true, false}) {
        // The second round reuses the members, so the old view and chain are dropped first, the
        // view ahead of the chain whose buffer it holds.
        m_view.reset();
        m_chain.reset();
        ASSERT_EQ(makeChain(shown ? window() : reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000)), 64, 32),
                  S_OK);
        ASSERT_EQ(Platform::D3D11::vulkanSwapChainShows(m_chain.get()), shown);
        bindBackBuffer();
        // Two presents with different reds: a copy stuck at the first one would read 0 where 255
        // is expected.
        clearAndPresent(0.0f, 0.0f, 0);
        clearAndPresent(1.0f, 0.0f, 0);
        m_context->ClearRenderTargetView(m_view.get(), green);
        // Submits the green clear, so it is not merely waiting in the context when the presented
        // image is asked for.
        m_context->Flush();
        const std::uint8_t* kept = nullptr;
        UINT pitch = 0, width = 0, height = 0;
        ASSERT_TRUE(Platform::D3D11::nullPresentedImage(m_chain.get(), &kept, &pitch, &width, &height));
        ASSERT_EQ(width, 64u);
        ASSERT_EQ(height, 32u);
        for (UINT texel = 0; texel < width * height; ++texel) {
            ASSERT_EQ(kept[texel * 4], 255) << "texel " << texel << (shown ? " in a window" : " offscreen");
            ASSERT_EQ(kept[texel * 4 + 1], 0) << "texel " << texel << (shown ? " in a window" : " offscreen");
        }
        if (shown) {
            // Scaled to the window's 320 x 240.
            const std::uint8_t red[3] = {255, 0, 64};
            expectShownColour(m_chain.get(), 320, 240, red);
        }
        // The next present replaces both.
        ASSERT_EQ(m_chain->Present(0, 0), S_OK);
        ASSERT_TRUE(Platform::D3D11::nullPresentedImage(m_chain.get(), &kept, &pitch, &width, &height));
        EXPECT_EQ(kept[0], 0);
        EXPECT_EQ(kept[1], 255);
        if (shown) {
            // Blue is 0 here, not 64, because this colour comes from the direct green clear and
            // not from clearAndPresent.
            const std::uint8_t shownGreen[3] = {0, 255, 0};
            expectShownColour(m_chain.get(), 320, 240, shownGreen);
        }
    }
}

}  // namespace
