// Device creation and release of the render interface, the per-frame
// geometry buffers and the GPU timer pool.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/memory_base.h"
#include "engine/geometry/index_data_block.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using D3D11EngineTest::fakeWindow;
using Creation = D3D11EngineTest::RenderInterfaceTest;
using Geometry = D3D11EngineTest::WindowedRenderInterfaceTest;

// Reads the sample count from the swap chain itself, so the tests see what was granted and not
// what was requested.
std::uint32_t swapChainSamples(PRenderInterface& renderInterface) {
    DXGI_SWAP_CHAIN_DESC description{};
    renderInterface.m_swapChain->GetDesc(&description);
    return description.SampleDesc.Count;
}

TEST_F(Creation, NoDeviceExistsBeforeCreation) {
    EXPECT_FALSE(ri().hasDevice());
    EXPECT_EQ(ri().initRenderInterface(nullptr), ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_FALSE(ri().hasDevice());
    // The buffer sizes, 1 MiB for vertices and 256 KiB for indices, and the sampler's wrap mode
    // are defaults that hold before any device exists.
    EXPECT_EQ(ri().m_computeVertexBufferSize, 0x100000u);
    EXPECT_EQ(ri().m_computeIndexBufferSize, 0x40000u);
    EXPECT_EQ(ri().m_defaultSampler.m_wrapS, 2);
}

TEST_F(Creation, TheWindowGivesSizeSamplesAndClearColours) {
    // Set before the interface is initialised, since the back buffer takes its size from the
    // client area. The fixture's TearDown puts back 1280 x 720.
    Platform::Window::setClientSize(640, 360);
    PMainWindowDescription window{fakeWindow(), 4, 0, 1};
    ASSERT_EQ(ri().initRenderInterface(&window), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.Width, 640u);
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.Height, 360u);
    EXPECT_EQ(ri().m_swapChainDesc.Windowed, TRUE);
    EXPECT_EQ(swapChainSamples(ri()), 4u);
    EXPECT_EQ(ri().m_renderTargets[PRenderInterface::kBackBufferColour].m_msaaType, 4);
    EXPECT_EQ(ri().m_vsync, 1);
    // Looks at the last and the first of the eight slots, to show that the default clear colour
    // reaches all of them and not just slot 0.
    EXPECT_FLOAT_EQ(ri().m_clearColours[7][2], 0.8f);
    EXPECT_FLOAT_EQ(ri().m_clearColours[0][3], 0.5f);
    // Direct3D requires a colour and a depth view that are bound together to have the same sample
    // count, so the depth buffer has to follow whatever the back buffer was granted.
    D3D11_TEXTURE2D_DESC depth{};
    ri().m_textures[PRenderInterface::kBackBufferDepth].getTexture(0)->GetDesc(&depth);
    EXPECT_EQ(depth.SampleDesc.Count, 4u) << "the depth buffer matches the back buffer's samples";
    // A typeless format lets the same texture have both a depth view and a view that shaders can
    // read.
    EXPECT_EQ(depth.Format, DXGI_FORMAT_R24G8_TYPELESS);
}

// Counts the null adapter grants: 1, 2, 4 and 8.
TEST_F(Creation, SampleCountsAreClampedAndFallBack) {
    struct Case {
        std::uint32_t requested;
        std::uint32_t granted;
    };
    // A count that is not granted falls to the next lower one that is: 3 becomes 2. A request for
    // 0 is treated as 1, and 32 is first cut to 16 and then falls to 8.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 2}, Case{8, 8}, Case{32, 8}}) {
        // A new sink in each round, so that lines[0] is the first line logged for this device.
        ZizuzTest::RecordingSink sink;
        ASSERT_EQ(makeDevice(64, 64, c.requested, fakeWindow()), ZE_RESULT_NO_ERROR) << c.requested;
        EXPECT_EQ(swapChainSamples(ri()), c.granted) << c.requested;
        // A single-sampled target is recorded as type 0 and not 1. Above that, the type is the
        // sample count itself.
        EXPECT_EQ(ri().m_renderTargets[PRenderInterface::kBackBufferColour].m_msaaType,
                  c.granted == 1 ? 0 : c.granted);
        if (c.requested == 32) {
            std::vector<std::string> lines = sink.lines();
            // The sizes are asserted before the lines are indexed, so a shorter log ends the test
            // and does not read past the vector.
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[0], "CheckMultisampleQualityLevels failed: multisampleCount=16/16, format=28, maxQualityLevel=0\n")
                << "32 is asked as 16";
            ASSERT_GE(lines.size(), 9u);
            EXPECT_EQ(lines[7], "CheckMultisampleQualityLevels failed: multisampleCount=9/16, format=28, maxQualityLevel=0\n")
                << "every count from 16 down is asked";
            EXPECT_EQ(lines[8], "CheckMultisampleQualityLevels succeeded: format=28, multisampleCount=8/16, maxQualityLevel=1\n");
        }
    }
}

TEST_F(Creation, NoCountQualifiesGivesOne) {
    // The check asks the device about a format, so a device without a window is enough here.
    ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR);
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(ri().checkMultisampleQuality(DXGI_FORMAT_BC1_UNORM, 4, nullptr), 1u);
    EXPECT_EQ(ri().checkMultisampleQuality(DXGI_FORMAT_UNKNOWN, 2, nullptr), 1u);
    // When nothing qualifies the search runs down to 0, and the last line says 0/2. The caller
    // still gets 1, so the result can be used as a sample count as it stands.
    EXPECT_EQ(sink.lines().back(), "CheckMultisampleQualityLevels failed: multisampleCount=0/2, format=0, maxQualityLevel=0\n");
}

TEST_F(Creation, TheRefreshRateIsTheLastModeOfTheScreenSize) {
    // Two entries have the default screen size of 1920 x 1080. The later one wins, and its rate of
    // 144000/1001, about 143.86 Hz, must arrive as the exact fraction and not rounded.
    const DXGI_MODE_DESC modes[] = {
        {1920, 1080, {50, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED},
        {1280, 720, {75, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED},
        {1920, 1080, {144000, 1001}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED},
    };
    Platform::D3D11::setNullDisplayModes(modes, 3);
    ASSERT_EQ(makeDevice(64, 64, 1, fakeWindow()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.RefreshRate.Numerator, 144000u);
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.RefreshRate.Denominator, 1001u);
    // The modes are matched against the screen and not the 64 x 64 back buffer. With no mode of
    // 1000 x 1000 the rate falls back to 60/1.
    Platform::Window::setScreenSize(1000, 1000);
    ASSERT_EQ(makeDevice(64, 64, 1, fakeWindow()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.RefreshRate.Numerator, 60u) << "no mode of the screen's size";
    EXPECT_EQ(ri().m_swapChainDesc.BufferDesc.RefreshRate.Denominator, 1u);
}

TEST_F(Creation, AWindowGetsASwapChainTheWindowlessRunAWarpDeviceWithoutTargets) {
    ASSERT_EQ(makeDevice(320, 200, 1, fakeWindow()), ZE_RESULT_NO_ERROR);
    ASSERT_NE(ri().m_swapChain, nullptr);
    // GetParent adds a reference to the factory it returns. It is released as soon as the
    // association has been read, or it would outlive the test.
    IDXGIFactory* factory = nullptr;
    ASSERT_EQ(ri().m_swapChain->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
    HWND associated = nullptr;
    UINT flags = 0;
    ASSERT_TRUE(Platform::D3D11::nullWindowAssociation(factory, &associated, &flags));
    factory->Release();
    EXPECT_EQ(associated, fakeWindow());
    // 3 is DXGI_MWA_NO_WINDOW_CHANGES (1) together with DXGI_MWA_NO_ALT_ENTER (2).
    EXPECT_EQ(flags, 3u) << "no window changes, no alt-enter";
    // Creation already binds the back buffer and its depth buffer and sets the viewport, so a
    // caller can draw without setting a target first.
    EXPECT_EQ(pipeline()->renderTargets[0], ri().m_renderTargets[PRenderInterface::kBackBufferColour].getColourView(0));
    EXPECT_EQ(pipeline()->depthStencil, ri().m_renderTargets[PRenderInterface::kBackBufferDepth].getDepthView(0));
    EXPECT_EQ(pipeline()->viewports[0].Width, 320.0f);
    EXPECT_EQ(ri().m_defaultTargets[1].m_height, 200u);
    EXPECT_STREQ(ri().m_defaultTargets[1].m_format->getName(), "DEPTH24S8");
    EXPECT_NE(ri().m_drawArgsBuffer, nullptr);
    EXPECT_TRUE(ri().m_defaultSampler.isCreated());
    EXPECT_EQ(ri().m_textures[PRenderInterface::kLeftEye].getTexture(0), nullptr) << "no headset, no eye targets";

    // makeDevice releases the windowed device first. The null checks that follow thus also show
    // that nothing of the first swap chain or its targets is left in the interface.
    ASSERT_EQ(makeDevice(320, 200, 1, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_swapChain, nullptr);
    EXPECT_EQ(ri().m_featureLevel, D3D_FEATURE_LEVEL_11_0);
    EXPECT_FALSE(ri().m_renderTargets[PRenderInterface::kBackBufferColour].isCreated());
    EXPECT_EQ(ri().m_textures[PRenderInterface::kBackBufferDepth].getTexture(0), nullptr);
    // The geometry buffers and the viewport size do not depend on a window, so they are there in
    // this kind of run as well.
    EXPECT_NE(ri().m_dynamicVertexBuffers[1], nullptr);
    EXPECT_EQ(ri().m_viewport.m_width, 320);
    EXPECT_FALSE(ri().present()) << "nothing to present without a swap chain";
}

TEST_F(Creation, ReleaseDeviceLeavesNoLiveObject) {
    ASSERT_EQ(makeDevice(320, 200, 4, fakeWindow()), ZE_RESULT_NO_ERROR);
    // The timers are created so that their queries are among the objects the release has to let
    // go.
    ASSERT_EQ(ri().createGpuTimers(3), ZE_RESULT_NO_ERROR);
    // Keep the device alive past the release to read its reference count.
    ID3D11Device* device = ri().m_device;
    // The extra reference keeps the pointer usable after releaseDevice, so that the count can
    // still be read.
    device->AddRef();
    {
        PDeviceContextLockGuard lock;
        // Called under the context lock, as the fixture does. TearDown calls it a second time, so
        // a release without a device has to be harmless.
        ri().releaseDevice();
    }
    EXPECT_FALSE(ri().hasDevice());
    EXPECT_EQ(ri().m_swapChain, nullptr);
    EXPECT_EQ(ri().m_gpuTimers, nullptr);
    EXPECT_EQ(ri().m_dynamicVertexShadow[0], nullptr);
    EXPECT_FALSE(ri().m_defaultSampler.isCreated());
    // Every child holds its device: a count of 1 is our own reference.
    EXPECT_EQ(device->Release(), 0u) << "no object of the device is left";
}

TEST_F(Geometry, DynamicBuffersTakeTheDefaultSizesAndShadowBlocks) {
    EXPECT_EQ(ri().m_dynamicVertexBufferSize, 0x100000u);
    EXPECT_EQ(ri().m_dynamicIndexBufferSize, 0x40000u);
    D3D11_BUFFER_DESC index{};
    ri().m_dynamicIndexBuffers[0]->GetDesc(&index);
    // The buffer is 16 bytes longer than the size kept in m_dynamicIndexBufferSize: 0x40000 + 16 =
    // 262160. The stored size is the one that leaves out the extra bytes.
    EXPECT_EQ(index.ByteWidth, 0x40000u + 16);
    EXPECT_EQ(index.Usage, D3D11_USAGE_DYNAMIC);
    EXPECT_EQ(index.CPUAccessFlags, static_cast<UINT>(D3D11_CPU_ACCESS_WRITE));
    D3D11_BUFFER_DESC compute{};
    ri().m_computeVertexBuffers[1]->GetDesc(&compute);
    EXPECT_EQ(compute.BindFlags, static_cast<UINT>(D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_UNORDERED_ACCESS));
    // Direct3D allows a raw view only on a buffer made with this flag. The view itself must then
    // be R32_TYPELESS and carry the RAW flag.
    EXPECT_EQ(compute.MiscFlags, static_cast<UINT>(D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS));
    D3D11_UNORDERED_ACCESS_VIEW_DESC view{};
    ri().m_computeVertexViews[1]->GetDesc(&view);
    EXPECT_EQ(view.Format, DXGI_FORMAT_R32_TYPELESS);
    // A raw view counts elements of four bytes, so this covers the whole buffer.
    EXPECT_EQ(view.Buffer.NumElements, compute.ByteWidth / 4);
    EXPECT_EQ(view.Buffer.Flags, static_cast<UINT>(D3D11_BUFFER_UAV_FLAG_RAW));
    // The CPU-side block starts on a 16-byte boundary, so an offset that is a multiple of 16 gives
    // an aligned address too.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ri().m_dynamicIndexShadow[1]) % 16, 0u);
}

TEST_F(Geometry, TransientBlocksArePlacedInTheCurrentCopyUntilFull) {
    PGeometry::PDataBlock first;
    PGeometry::PDataBlock empty;
    PGeometry::PDataBlock second;
    PGeometry::PIndexDataBlock indices;
    first.m_dataSize = 100;
    second.m_dataSize = 20;
    indices.m_dataSize = 6;
    // Makes copy 1 the current one, so the index 1 in the checks below is the copy and not a
    // block.
    ri().beginDynamicGeometry(1);
    // Blocks are placed in array order. 100 bytes round up to 112, the empty block takes no room,
    // and 20 bytes at offset 112 round up to 32, which gives 144 used. The 6 index bytes take 16
    // in their own buffer.
    PGeometry::PDataBlockD3D11* blocks[] = {&first, &empty, &second};
    ASSERT_EQ(ri().allocateTransientGeometry(PRenderInterface::kGroupDynamic, blocks, 3, &indices), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(first.m_buffers.at(0)->m_buffer, ri().m_dynamicVertexBuffers[1]);
    EXPECT_EQ(first.m_buffers.at(0)->m_offset, 0u);
    EXPECT_EQ(second.m_buffers.at(0)->m_offset, 112u) << "each block rounded up to 16 bytes";
    // The CPU address uses the same offset as the buffer. That is what lets the upload copy the
    // shadow block across in one piece.
    EXPECT_EQ(second.m_cpuData, ri().m_dynamicVertexShadow[1] + 112);
    EXPECT_TRUE(second.isBound());
    EXPECT_EQ(empty.m_buffers.at(0)->m_buffer, nullptr) << "an empty block gets no buffer";
    EXPECT_EQ(indices.m_buffers.at(0)->m_buffer, ri().m_dynamicIndexBuffers[1]);
    EXPECT_EQ(ri().m_dynamicVertexUsed[1], 144u);
    EXPECT_EQ(ri().m_dynamicIndexUsed[1], 16u);

    // Filling the copy to the last byte still fits; one byte more is refused
    // with nothing changed.
    PGeometry::PDataBlock rest;
    // 0x100000 - 144 = 1048432 is a multiple of 16, so rounding adds nothing and the copy ends up
    // exactly full.
    rest.m_dataSize = 0x100000 - 144;
    PGeometry::PDataBlockD3D11* restBlocks[] = {&rest};
    PGeometry::PDataBlock more;
    more.m_dataSize = 1;
    PGeometry::PDataBlockD3D11* moreBlocks[] = {&more};
    ASSERT_EQ(ri().allocateTransientGeometry(PRenderInterface::kGroupDynamic, restBlocks, 1, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().allocateTransientGeometry(PRenderInterface::kGroupDynamic, moreBlocks, 1, nullptr), ZE_RESULT_OUT_OF_MEMORY);
    // The block is left unbound and the used count does not move, so a caller can try again after
    // the next beginDynamicGeometry.
    EXPECT_EQ(more.m_buffers.at(0)->m_buffer, nullptr);
    EXPECT_EQ(ri().m_dynamicVertexUsed[1], 0x100000u);

    // The compute group hands out views and no CPU address.
    PGeometry::PDataBlock computed;
    computed.m_dataSize = 64;
    PGeometry::PDataBlockD3D11* computedBlocks[] = {&computed};
    ASSERT_EQ(ri().allocateTransientGeometry(PRenderInterface::kGroupCompute, computedBlocks, 1, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(computed.m_buffers.at(0)->m_unorderedAccessView, ri().m_computeVertexViews[1]);
    // The value 1 is only a mark that is not null. Nothing may be read or written through it,
    // because blocks of this group have no shadow memory.
    EXPECT_EQ(computed.m_cpuData, reinterpret_cast<void*>(std::uintptr_t{1}));

    // Starting the same copy again empties it for both groups. Blocks handed out from it earlier
    // will then share their room with new ones.
    ri().beginDynamicGeometry(1);
    EXPECT_EQ(ri().m_dynamicVertexUsed[1], 0u);
    EXPECT_EQ(ri().m_computeVertexUsed[1], 0u);
}

TEST_F(Geometry, UploadCopiesTheUsedShadowBytes) {
    ri().beginDynamicGeometry(0);
    PGeometry::PDataBlock block;
    block.m_dataSize = 8;
    PGeometry::PDataBlockD3D11* blocks[] = {&block};
    ASSERT_EQ(ri().allocateTransientGeometry(PRenderInterface::kGroupDynamic, blocks, 1, nullptr), ZE_RESULT_NO_ERROR);
    // This writes to the shadow block only. The Direct3D buffer gets the bytes when
    // uploadDynamicGeometry runs.
    std::memcpy(block.m_cpuData, "vertices", 8);
    log()->clear();
    ASSERT_EQ(ri().uploadDynamicGeometry(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::Map), 1u) << "the empty index copy is not mapped";
    EXPECT_EQ(log()->last(Platform::D3D11::NullCommandKind::Map)->args[1], static_cast<std::uint32_t>(D3D11_MAP_WRITE_DISCARD));
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Mapped with NO_OVERWRITE so that the uploaded bytes stay in place. Another DISCARD would
    // give up the contents that are compared next.
    ASSERT_EQ(ri().m_context->Map(ri().m_dynamicVertexBuffers[0], 0, D3D11_MAP_WRITE_NO_OVERWRITE, 0, &mapped), S_OK);
    EXPECT_EQ(std::memcmp(mapped.pData, "vertices", 8), 0);
    ri().m_context->Unmap(ri().m_dynamicVertexBuffers[0], 0);
}

TEST_F(Geometry, GpuTimersKeepTheirPoolForTheSameCount) {
    ASSERT_EQ(ri().createGpuTimers(2), ZE_RESULT_NO_ERROR);
    PGpuTimer* pool = ri().m_gpuTimers;
    ASSERT_NE(pool[1].m_endQuery, nullptr);
    // Puts the pool in the state it has when both timers are handed out: the next free one is past
    // the end and none is left.
    ri().m_nextFreeGpuTimer = pool + 2;
    ri().m_freeGpuTimerCount = 0;
    ASSERT_EQ(ri().createGpuTimers(2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_gpuTimers, pool) << "the same count keeps the timers";
    // The pool is kept, but all its timers count as free again, so timers handed out before the
    // call must not be used after it.
    EXPECT_EQ(ri().m_nextFreeGpuTimer, pool);
    EXPECT_EQ(ri().m_freeGpuTimerCount, 2u);
    log()->clear();
    ri().beginGpuTimer(&pool[0]);
    ri().endGpuTimer(&pool[0]);
    // The disjoint query encloses the other two: it begins first and ends last. Timestamps can be
    // compared only within such a span, so another order would make the measured time meaningless.
    ASSERT_EQ(log()->size(), 4u);
    EXPECT_EQ((*log())[0].kind, Platform::D3D11::NullCommandKind::Begin);
    EXPECT_EQ((*log())[0].objects[0], pool[0].m_disjointQuery);
    EXPECT_EQ((*log())[1].objects[0], pool[0].m_beginQuery);
    EXPECT_EQ((*log())[2].objects[0], pool[0].m_endQuery);
    EXPECT_EQ((*log())[3].objects[0], pool[0].m_disjointQuery);
    // A count of 0 frees the pool, which leaves the local pointer to it dangling.
    ASSERT_EQ(ri().createGpuTimers(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_gpuTimers, nullptr);
}

}  // namespace
