/*
 * Drives the D3D11 and DXGI entry points that create, present, resize and query swap chains,
 * checking return codes along with the state they leave behind. Tests built on the fixture start
 * from a fresh 8 x 4 chain, take its back buffer, draw through the immediate context and call
 * Present. What a present captured is then read through the Platform::D3D11 null functions rather
 * than from a real window. The remaining tests call the creation and enumeration functions
 * directly, covering multisampling, refused descriptions and display mode lists. Resizing depends
 * on order: references to the back buffer have to go first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::Ref;

// A made-up handle that no window stands behind. It has to be non-null, because a null
// OutputWindow is one of the refused descriptions, and the same on each call, because the
// association test compares it.
HWND fakeWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000)); }

// Builds a description that creation accepts, so a test can alter one field and attribute the
// outcome to it. The refusal cases depend on this baseline staying valid.
DXGI_SWAP_CHAIN_DESC swapChainDesc(UINT width, UINT height, UINT samples = 1) {
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {width, height, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED, DXGI_MODE_SCALING_UNSPECIFIED};
    desc.SampleDesc = {samples, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    // One buffer is enough for the DISCARD swap effect set below; switching to a flip effect would
    // also mean raising this count.
    desc.BufferCount = 1;
    desc.OutputWindow = fakeWindow();
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    desc.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    return desc;
}

// Creates the chain, device and context together before each test, so counters such as
// presentCount start afresh. SetUp asks driverType() for the driver, which lets a derived fixture
// run the same setup on another one; the call sits in SetUp because virtual dispatch from a base
// constructor would not reach the override.
class SwapChain : public testing::Test {
protected:
    virtual D3D_DRIVER_TYPE driverType() const { return D3D_DRIVER_TYPE_HARDWARE; }

    void SetUp() override {
        const DXGI_SWAP_CHAIN_DESC desc = swapChainDesc(8, 4);
        // The only level offered, so a successful creation has to report exactly this one.
        const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
        D3D_FEATURE_LEVEL created{};
        ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, driverType(), nullptr, 0, &level, 1, D3D11_SDK_VERSION, &desc,
                                                m_swapChain.put(), m_device.put(), &created, m_context.put()),
                  S_OK);
        EXPECT_EQ(created, D3D_FEATURE_LEVEL_11_0);
    }

    Ref<IDXGISwapChain> m_swapChain;
    Ref<ID3D11Device> m_device;
    Ref<ID3D11DeviceContext> m_context;
};

TEST_F(SwapChain, PresentShowsWhatWasDrawnIntoTheBackBuffer) {
    Ref<ID3D11Texture2D> backBuffer;
    ASSERT_EQ(m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, backBuffer.putVoid()), S_OK);
    D3D11_TEXTURE2D_DESC desc;
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_NE(desc.BindFlags & D3D11_BIND_RENDER_TARGET, 0u);
    Ref<ID3D11RenderTargetView> target;
    // A null view description makes the view take the texture's own format and its first mip
    // level.
    ASSERT_EQ(m_device->CreateRenderTargetView(backBuffer.get(), nullptr, target.put()), S_OK);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    m_context->ClearRenderTargetView(target.get(), blue);

    ASSERT_EQ(m_swapChain->Present(1, 0), S_OK);
    Platform::D3D11::NullPresentInfo info{};
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(m_swapChain.get(), &info));
    EXPECT_EQ(info.presentCount, 1u);
    EXPECT_EQ(info.lastSyncInterval, 1u);
    const std::uint8_t* image = nullptr;
    UINT rowPitch = 0;
    UINT width = 0;
    UINT height = 0;
    ASSERT_TRUE(Platform::D3D11::nullPresentedImage(m_swapChain.get(), &image, &rowPitch, &width, &height));
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);
    // 8 texels of 4 bytes each, with no padding between rows.
    EXPECT_EQ(rowPitch, 32u);
    // The 32 here counts texels, 8 x 4, not the row pitch: 32 repeats of 4 bytes give the 128
    // bytes of rowPitch * height.
    EXPECT_EQ(std::vector<std::uint8_t>(image, image + rowPitch * height), D3D11Test::repeated({0x00, 0x00, 0xff, 0xff}, 32));

    // A test present shows nothing; sync intervals above 4 are refused.
    EXPECT_EQ(m_swapChain->Present(0, DXGI_PRESENT_TEST), S_OK);
    EXPECT_EQ(m_swapChain->Present(5, 0), DXGI_ERROR_INVALID_CALL);
    ASSERT_TRUE(Platform::D3D11::nullPresentInfo(m_swapChain.get(), &info));
    // Still 1 after three calls: neither the test present nor the refused one may be counted.
    EXPECT_EQ(info.presentCount, 1u);
}

// The null device keeps the presented picture for later (a clear's texel, or
// the back buffer's bytes until they change): whatever the next frame does
// to the back buffer, the picture read is the one of the present.
class NullSwapChain : public SwapChain {
protected:
    D3D_DRIVER_TYPE driverType() const override { return D3D_DRIVER_TYPE_WARP; }
};

// Four rounds present a picture and then disturb the back buffer in a different way before asking
// for it: a second clear, a partial write, a clear that is read back, and a resize. The rounds
// build on each other, since the third presents whatever the second left in the buffer.
TEST_F(NullSwapChain, ThePresentedPictureIsTheBackBufferAtItsPresent) {
    ASSERT_NE(Platform::D3D11::nullCommandLog(m_context.get()), nullptr) << "the null device's context";
    Ref<ID3D11Texture2D> backBuffer;
    ASSERT_EQ(m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, backBuffer.putVoid()), S_OK);
    Ref<ID3D11RenderTargetView> target;
    ASSERT_EQ(m_device->CreateRenderTargetView(backBuffer.get(), nullptr, target.put()), S_OK);
    // Copies the presented picture into a vector, so the result does not depend on how long the
    // returned pointer stays valid. It uses EXPECT_TRUE because the ASSERT macros return void and
    // cannot be used in a lambda that returns a value. A null image becomes an empty vector, which
    // then fails the comparison with 128 expected bytes.
    const auto shown = [this] {
        const std::uint8_t* image = nullptr;
        UINT rowPitch = 0;
        UINT width = 0;
        UINT height = 0;
        EXPECT_TRUE(Platform::D3D11::nullPresentedImage(m_swapChain.get(), &image, &rowPitch, &width, &height));
        return image == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(image, image + rowPitch * height);
    };
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const std::vector<std::uint8_t> blueImage = D3D11Test::repeated({0x00, 0x00, 0xff, 0xff}, 32);
    std::vector<std::uint8_t> rows(8 * 4 * 4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The cast wraps modulo 256, so i = 37 gives 259 - 256 = 3. As 7 is odd, the 128 bytes all
        // differ, and a shifted or partly overwritten picture cannot compare equal.
        rows[i] = static_cast<std::uint8_t>(i * 7);
    }
    // Left, top, front, then right, bottom, back with exclusive ends: just the top left texel. Its
    // bytes in rows are 0, 7, 14, 21, so writing white there is a visible change.
    const D3D11_BOX corner{0, 0, 0, 1, 1, 1};
    const std::uint8_t white[4] = {0xff, 0xff, 0xff, 0xff};

    // A cleared frame, then the next frame's clear.
    m_context->ClearRenderTargetView(target.get(), blue);
    ASSERT_EQ(m_swapChain->Present(0, 0), S_OK);
    m_context->ClearRenderTargetView(target.get(), red);
    EXPECT_EQ(shown(), blueImage);
    // Reading must not use up or alter the kept picture.
    EXPECT_EQ(shown(), blueImage) << "asked twice";

    // Contents of their own, then a part written over them.
    m_context->UpdateSubresource(backBuffer.get(), 0, nullptr, rows.data(), 32, 0);
    ASSERT_EQ(m_swapChain->Present(0, 0), S_OK);
    m_context->UpdateSubresource(backBuffer.get(), 0, &corner, white, 4, 0);
    // The white corner was written after the present, so it must not show up here.
    EXPECT_EQ(shown(), rows);

    // The next frame clears (pending) and reads its clear back (filled in) before the picture is asked for.
    std::vector<std::uint8_t> cornered = rows;
    // The expected picture of the next present: the rows from before plus the white texel, which
    // is what the single back buffer holds by now.
    std::memset(cornered.data(), 0xff, 4);
    ASSERT_EQ(m_swapChain->Present(0, 0), S_OK);
    m_context->ClearRenderTargetView(target.get(), blue);
    const D3D11_TEXTURE2D_DESC stagingDesc = D3D11Test::stagingTwin(backBuffer.get(), D3D11_CPU_ACCESS_READ);
    Ref<ID3D11Texture2D> staging;
    ASSERT_EQ(m_device->CreateTexture2D(&stagingDesc, nullptr, staging.put()), S_OK);
    // Copying from the back buffer needs its real bytes, so the pending clear has to be carried
    // out here, overwriting the contents that were just presented.
    m_context->CopySubresourceRegion(staging.get(), 0, 0, 0, 0, backBuffer.get(), 0, nullptr);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    // Takes 128 bytes in one run, which relies on the mapped rows being 32 bytes apart, without
    // padding.
    EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(mapped.pData), static_cast<std::uint8_t*>(mapped.pData) + 128), blueImage);
    m_context->Unmap(staging.get(), 0);
    EXPECT_EQ(shown(), cornered);

    // A resize after the present: the picture stays, at its own size.
    m_context->UpdateSubresource(backBuffer.get(), 0, nullptr, rows.data(), 32, 0);
    ASSERT_EQ(m_swapChain->Present(0, 0), S_OK);
    // Both the view and the texture reference have to be released, or ResizeBuffers answers
    // DXGI_ERROR_INVALID_CALL.
    target.reset();
    backBuffer.reset();
    ASSERT_EQ(m_swapChain->ResizeBuffers(1, 16, 8, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    // Still the 128 bytes of the 8 x 4 picture, although the buffer is now 16 x 8 and would take
    // 512.
    EXPECT_EQ(shown(), rows);
}

TEST_F(SwapChain, ResizeWaitsForEveryBackBufferReferenceToGo) {
    Ref<ID3D11Texture2D> backBuffer;
    ASSERT_EQ(m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, backBuffer.putVoid()), S_OK);
    Ref<ID3D11RenderTargetView> target;
    ASSERT_EQ(m_device->CreateRenderTargetView(backBuffer.get(), nullptr, target.put()), S_OK);
    // Dropping the texture is not enough, as the view keeps its resource alive.
    backBuffer.reset();
    ID3D11RenderTargetView* targets[] = {target.get()};
    // Binding makes the context hold the view, so after target.reset() the binding is the last
    // thing keeping the back buffer in use.
    m_context->OMSetRenderTargets(1, targets, nullptr);
    target.reset();

    // The bound view still holds the back buffer.
    EXPECT_EQ(m_swapChain->ResizeBuffers(1, 16, 8, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
    m_context->OMSetRenderTargets(0, nullptr, nullptr);
    ASSERT_EQ(m_swapChain->ResizeBuffers(1, 16, 8, DXGI_FORMAT_UNKNOWN, 0), S_OK);

    DXGI_SWAP_CHAIN_DESC desc;
    ASSERT_EQ(m_swapChain->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.BufferDesc.Width, 16u);
    // DXGI_FORMAT_UNKNOWN in ResizeBuffers means keeping the current format.
    EXPECT_EQ(desc.BufferDesc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    ASSERT_EQ(m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, backBuffer.putVoid()), S_OK);
    D3D11_TEXTURE2D_DESC texture;
    backBuffer->GetDesc(&texture);
    EXPECT_EQ(texture.Width, 16u);
    EXPECT_EQ(texture.Height, 8u);
    EXPECT_EQ(m_swapChain->ResizeBuffers(1, 16, 8, DXGI_FORMAT_BC1_UNORM, 0), DXGI_ERROR_INVALID_CALL);
}

TEST_F(SwapChain, ParentFactoryTakesTheWindowAssociation) {
    Ref<IDXGIFactory> factory;
    ASSERT_EQ(m_swapChain->GetParent(IID_IDXGIFactory, factory.putVoid()), S_OK);
    ASSERT_EQ(factory->MakeWindowAssociation(fakeWindow(), DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER), S_OK);
    HWND window = nullptr;
    UINT flags = 0;
    ASSERT_TRUE(Platform::D3D11::nullWindowAssociation(factory.get(), &window, &flags));
    EXPECT_EQ(window, fakeWindow());
    // DXGI_MWA_NO_WINDOW_CHANGES is 1 and DXGI_MWA_NO_ALT_ENTER is 2, so 1 | 2 = 3.
    EXPECT_EQ(flags, 3u);
    // 8 is the first bit above the defined DXGI_MWA flags.
    EXPECT_EQ(factory->MakeWindowAssociation(fakeWindow(), 8), DXGI_ERROR_INVALID_CALL);

    Ref<ID3D11Device> device;
    ASSERT_EQ(m_swapChain->GetDevice(IID_ID3D11Device, device.putVoid()), S_OK);
    EXPECT_EQ(device.get(), m_device.get());
}

TEST_F(SwapChain, OnlyWindowedModeIsAvailable) {
    EXPECT_EQ(m_swapChain->SetFullscreenState(TRUE, nullptr), DXGI_ERROR_NOT_CURRENTLY_AVAILABLE);
    EXPECT_EQ(m_swapChain->SetFullscreenState(FALSE, nullptr), S_OK);
    // Starts as TRUE so that the FALSE checked below must have been written by the call.
    BOOL fullscreen = TRUE;
    EXPECT_EQ(m_swapChain->GetFullscreenState(&fullscreen, nullptr), S_OK);
    EXPECT_EQ(fullscreen, FALSE);
}

// Also creates without a feature level list and without asking for the level or the context, which
// are optional.
TEST(SwapChainCreation, MultisampledBackBufferTakesTheSampleCount) {
    const DXGI_SWAP_CHAIN_DESC desc = swapChainDesc(4, 4, 4);
    Ref<IDXGISwapChain> swapChain;
    Ref<ID3D11Device> device;
    ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &desc,
                                            swapChain.put(), device.put(), nullptr, nullptr),
              S_OK);
    Ref<ID3D11Texture2D> backBuffer;
    ASSERT_EQ(swapChain->GetBuffer(0, IID_ID3D11Texture2D, backBuffer.putVoid()), S_OK);
    D3D11_TEXTURE2D_DESC texture;
    backBuffer->GetDesc(&texture);
    EXPECT_EQ(texture.SampleDesc.Count, 4u);
}

// Each case spoils one field of the accepted description. The lambdas capture nothing, which is
// what lets them convert to the plain function pointer in Case.
TEST(SwapChainCreation, RefusesDescriptionsDxgiRefuses) {
    struct Case {
        void (*change)(DXGI_SWAP_CHAIN_DESC&);
    };
    const Case refused[] = {
        {[](DXGI_SWAP_CHAIN_DESC& d) { d.OutputWindow = nullptr; }},
        {[](DXGI_SWAP_CHAIN_DESC& d) { d.BufferDesc.Width = 0; }},
        {[](DXGI_SWAP_CHAIN_DESC& d) { d.BufferDesc.Format = DXGI_FORMAT_R32_FLOAT; }},
        {[](DXGI_SWAP_CHAIN_DESC& d) { d.BufferCount = 0; }},
        {[](DXGI_SWAP_CHAIN_DESC& d) { d.SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD; }},  // flip needs two buffers
        {[](DXGI_SWAP_CHAIN_DESC& d) { d.SampleDesc.Count = 16; }},
    };
    for (const Case& c : refused) {
        DXGI_SWAP_CHAIN_DESC desc = swapChainDesc(4, 4);
        c.change(desc);
        Ref<IDXGISwapChain> swapChain;
        Ref<ID3D11Device> device;
        EXPECT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &desc,
                                                swapChain.put(), device.put(), nullptr, nullptr),
                  DXGI_ERROR_INVALID_CALL);
        // A failed creation must hand out no objects, not even a device without a chain.
        EXPECT_FALSE(swapChain);
        EXPECT_FALSE(device);
    }
}

TEST(DisplayModes, OutputListsTheModesOfDisplayFormats) {
    Ref<IDXGIFactory1> factory;
    ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory1, factory.putVoid()), S_OK);
    Ref<IDXGIAdapter1> adapter;
    ASSERT_EQ(factory->EnumAdapters1(0, adapter.put()), S_OK);
    Ref<IDXGIAdapter1> second;
    // Index 1 ends the enumeration: there is exactly one adapter, and below, one output.
    EXPECT_EQ(factory->EnumAdapters1(1, second.put()), DXGI_ERROR_NOT_FOUND);
    Ref<IDXGIOutput> output;
    ASSERT_EQ(adapter->EnumOutputs(0, output.put()), S_OK);
    Ref<IDXGIOutput> secondOutput;
    EXPECT_EQ(adapter->EnumOutputs(1, secondOutput.put()), DXGI_ERROR_NOT_FOUND);

    // The modes carry no format; the list returned later fills in the one that was asked for.
    const DXGI_MODE_DESC modes[] = {{1280, 720, {60, 1}, DXGI_FORMAT_UNKNOWN, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED},
                                    {1920, 1080, {144, 1}, DXGI_FORMAT_UNKNOWN, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED}};
    Platform::D3D11::setNullDisplayModes(modes, 2);
    UINT count = 0;
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr), S_OK);
    EXPECT_EQ(count, 2u);
    DXGI_MODE_DESC listed[2] = {};
    // On input count is the capacity of the array, on output the number of modes written. One slot
    // for two modes gives DXGI_ERROR_MORE_DATA and leaves count at 1.
    count = 1;
    EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, listed), DXGI_ERROR_MORE_DATA);
    EXPECT_EQ(count, 1u);
    count = 2;
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, listed), S_OK);
    EXPECT_EQ(listed[1].Width, 1920u);
    EXPECT_EQ(listed[1].RefreshRate.Numerator, 144u);
    EXPECT_EQ(listed[1].Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    // A format that cannot be displayed is no error, just an empty list.
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_BC1_UNORM, 0, &count, nullptr), S_OK);
    EXPECT_EQ(count, 0u);
    // Passing no modes drops the two set above; the list that comes back is longer than two.
    Platform::D3D11::setNullDisplayModes(nullptr, 0);
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_B8G8R8A8_UNORM, 0, &count, nullptr), S_OK);
    EXPECT_GT(count, 2u);

    Ref<IDXGIFactory> parent;
    ASSERT_EQ(adapter->GetParent(IID_IDXGIFactory, parent.putVoid()), S_OK);
    // The cast brings both sides to the same interface type, so the pointers compare as the same
    // factory object.
    EXPECT_EQ(static_cast<IDXGIFactory*>(factory.get()), parent.get());
}

}  // namespace
