// The output binding of a scene: target slots to views, the surface size,
// viewport and scissor flipped to the top-left origin, clears and resolves.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/rendering/texture_format.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using Binding = D3D11EngineTest::WindowedRenderInterfaceTest;

// The texture must stay declared before the target, because m_target takes its address while the
// struct is built. Destruction runs in reverse, so the target goes while its texture still lives.
struct Target {
    PTexture2D m_texture;
    PRenderTarget m_target{&m_texture};

    Target(std::uint32_t size, const char* format, std::uint32_t mips = 0) {
        m_texture.m_width = size;
        m_texture.m_height = size;
        m_texture.m_format = findBuiltInTextureFormat(format);
        m_texture.m_mipmapCount = mips;
        m_texture.m_maxMipLevel = mips;
        // The count is of levels below the base: 8 for a 256 texture means 256 down to 1. With 0
        // the automatic mipmap flag has to go as well, so the texture really is single-level.
        if (mips == 0) {
            m_texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
        }
    }
};

TEST_F(Binding, NothingBoundDrawsIntoTheBackBufferWithTheStoredViewport) {
    // The caller's origin is bottom-left and the device's is top-left. On this surface of height
    // 200 the viewport's top becomes 200 - 20 - 50 = 130.
    ri().setViewport(10, 20, 100, 50);
    // The argument is a mask of what to clear, so 0 binds and clears nothing. With all slots empty
    // the back buffer's colour and depth views are taken.
    ASSERT_TRUE(ri().bindRenderTargets(0));
    EXPECT_EQ(pipeline()->renderTargets[0], ri().m_renderTargets[PRenderInterface::kBackBufferColour].getColourView(0));
    EXPECT_EQ(pipeline()->depthStencil, ri().m_renderTargets[PRenderInterface::kBackBufferDepth].getDepthView(0));
    EXPECT_EQ(pipeline()->viewports[0].TopLeftX, 10.0f);
    EXPECT_EQ(pipeline()->viewports[0].TopLeftY, 200.0f - 20 - 50) << "flipped once against the surface";
    EXPECT_EQ(pipeline()->viewports[0].Width, 100.0f);
    // Position and size go in, edges come out: right = 5 + 30 = 35, top = 200 - 10 - 40 = 150,
    // bottom = 150 + 40 = 190.
    ri().setScissor(5, 10, 30, 40);
    EXPECT_EQ(pipeline()->scissors[0].left, 5);
    EXPECT_EQ(pipeline()->scissors[0].top, 200 - 10 - 40);
    EXPECT_EQ(pipeline()->scissors[0].right, 35);
    EXPECT_EQ(pipeline()->scissors[0].bottom, 190);
}

TEST_F(Binding, MipOneOfA256TargetGivesA128Scene) {
    Target colour(256, "RGBA8", 8);
    // The second argument is the mip level. The surface size comes from that level, 256 >> 1 =
    // 128, and not from the texture's full size.
    ri().m_colourTargetSlots[0] = initRenderTargetBinding(&colour.m_target, 1);
    ASSERT_TRUE(ri().bindRenderTargets(0));
    EXPECT_EQ(ri().m_backBufferWidth, 128u);
    EXPECT_EQ(ri().m_backBufferHeight, 128u);
    EXPECT_EQ(pipeline()->renderTargets[0], colour.m_target.getColourView(1));
    // The back buffer's depth does not stand in for an empty depth slot once a colour target is
    // bound.
    EXPECT_EQ(pipeline()->depthStencil, nullptr);
    EXPECT_EQ(pipeline()->viewports[0].Width, 128.0f);
    EXPECT_EQ(pipeline()->viewports[0].TopLeftY, 0.0f);
    // A viewport set now is flipped against the 128-high surface.
    ri().setViewport(0, 0, 64, 32);
    // 128 - 0 - 32 = 96. Against the 200-high back buffer it would have been 168.
    EXPECT_EQ(pipeline()->viewports[0].TopLeftY, 96.0f);
    // A slot holds a plain pointer to the target, which is a local here. It is emptied before the
    // target dies so that the render interface keeps no dangling pointer.
    ri().m_colourTargetSlots[0] = {};
}

TEST_F(Binding, MismatchedTargetsAreRefusedAndGapsKeepTheirSlots) {
    Target small(256, "RGBA8");
    Target large(512, "DEPTH24S8");
    ri().m_colourTargetSlots[0] = initRenderTargetBinding(&small.m_target);
    ri().m_depthTargetSlot = initRenderTargetBinding(&large.m_target);
    log()->clear();
    // The mask asks for a colour clear, yet 256 against 512 fails first. A caller that gets false
    // must not count on cleared targets.
    EXPECT_FALSE(ri().bindRenderTargets(0x1));
    EXPECT_EQ(log()->count(NullCommandKind::ClearRenderTargetView), 0u) << "no clear after a failure";

    Target second(256, "RGBA8");
    ri().m_depthTargetSlot = {};
    // Slot 1 stays empty on purpose. The bound count is the highest used slot plus one, 2 + 1 = 3,
    // with null in the gap, so a shader's output 2 still lands in slot 2.
    ri().m_colourTargetSlots[2] = initRenderTargetBinding(&second.m_target);
    ASSERT_TRUE(ri().bindRenderTargets(0));
    EXPECT_EQ(ri().m_boundColourViewCount, 3u);
    EXPECT_EQ(pipeline()->renderTargets[1], nullptr);
    EXPECT_EQ(pipeline()->renderTargets[2], second.m_target.getColourView(0));

    // The size matches slot 0, so the block-compressed format is the sole reason for the refusal.
    Target compressed(256, "DXT1");
    ri().m_colourTargetSlots[2] = initRenderTargetBinding(&compressed.m_target);
    EXPECT_FALSE(ri().bindRenderTargets(0)) << "a format that cannot be rendered";
    for (PRenderTargetBinding& slot : ri().m_colourTargetSlots) {
        slot = {};
    }
}

TEST_F(Binding, FullSurfaceClearsTheViewsAndASmallViewportClearsByDrawing) {
    // The first index is the target slot and the second the channel, so this sets green for slot
    // 0.
    ri().m_clearColours[0][1] = 1.0f;
    ri().m_clearDepth = 0.25f;
    ri().m_clearStencil = 7;
    log()->clear();
    // 0xB asks for colour, depth and stencil together. Depth and stencil share one view and go out
    // as one clear with both flags.
    ASSERT_TRUE(ri().bindRenderTargets(0xB));
    const Platform::D3D11::NullCommand* colour = log()->last(NullCommandKind::ClearRenderTargetView);
    ASSERT_NE(colour, nullptr);
    float green = 0;
    // The log keeps arguments as 32-bit words. The float's bits are copied back, because a cast
    // would convert the number instead.
    std::memcpy(&green, &colour->args[1], 4);
    EXPECT_EQ(green, 1.0f);
    const Platform::D3D11::NullCommand* depth = log()->last(NullCommandKind::ClearDepthStencilView);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->args[0], static_cast<std::uint32_t>(D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL));
    EXPECT_EQ(depth->args[2], 7u);

    // ClearRenderTargetView ignores the viewport and would wipe the whole surface, so a viewport
    // smaller than the surface has to be cleared by a draw.
    ri().setViewport(0, 0, 100, 100);
    log()->clear();
    ASSERT_TRUE(ri().clearTargets(0x1));
    EXPECT_EQ(log()->count(NullCommandKind::ClearRenderTargetView), 0u);
    EXPECT_EQ(log()->count(NullCommandKind::Draw), 1u) << "only the viewport's part, by one triangle";
    // An empty mask is a success with nothing to do.
    EXPECT_TRUE(ri().clearTargets(0));
}

TEST_F(Binding, ResolvingCopiesTheCompanionAndMakesMips) {
    Target msaa(64, "RGBA8");
    // The target keeps its default resolve flag, so the 4 samples go to a companion texture and
    // the texture itself stays single-sampled.
    msaa.m_target.m_msaaType = 4;
    Target mipped(64, "RGBA8", 6);
    ri().m_colourTargetSlots[0] = initRenderTargetBinding(&msaa.m_target);
    ri().m_colourTargetSlots[1] = initRenderTargetBinding(&mipped.m_target);
    // Direct3D 11 wants one sample count across all views bound together.
    EXPECT_FALSE(ri().bindRenderTargets(0)) << "4 samples and 1 sample do not go together";
    ri().m_colourTargetSlots[1] = {};
    ASSERT_TRUE(ri().bindRenderTargets(0));
    log()->clear();
    ASSERT_TRUE(ri().resolveTargets());
    const Platform::D3D11::NullCommand* resolve = log()->last(NullCommandKind::ResolveSubresource);
    ASSERT_NE(resolve, nullptr);
    // The first object is the destination, the texture that shaders read, and the second is the
    // multisampled source.
    EXPECT_EQ(resolve->objects[0], msaa.m_texture.getTexture(0));
    EXPECT_EQ(resolve->objects[1], msaa.m_texture.m_buffers.at(0)->m_multisampleTexture);
    EXPECT_EQ(log()->count(NullCommandKind::GenerateMips), 0u);
    // This target is the opposite case: one sample leaves nothing to resolve, but its 6 levels
    // below the base must be refilled from the level just drawn.
    ri().m_colourTargetSlots[0] = initRenderTargetBinding(&mipped.m_target);
    ASSERT_TRUE(ri().bindRenderTargets(0));
    log()->clear();
    ASSERT_TRUE(ri().resolveTargets());
    EXPECT_EQ(log()->count(NullCommandKind::GenerateMips), 1u);
    EXPECT_EQ(log()->count(NullCommandKind::ResolveSubresource), 0u);
    ri().m_colourTargetSlots[0] = {};
    ri().m_colourTargetSlots[1] = {};
}

TEST_F(Binding, UnorderedViewsStartAfterTheColourViews) {
    // This binds one colour view. Colour and unordered views share the output slots, so the count
    // bound here decides where the unordered ones may start.
    ASSERT_TRUE(ri().bindRenderTargets(0));
    ID3D11UnorderedAccessView* view = ri().m_computeVertexViews[0];
    ID3D11UnorderedAccessView* views[8] = {view, view, nullptr};
    log()->clear();
    ASSERT_EQ(ri().setOutputTargetsAndUnorderedAccessViews(views, 2, nullptr), ZE_RESULT_NO_ERROR);
    const Platform::D3D11::NullCommand* set = log()->last(NullCommandKind::SetRenderTargetsAndUnorderedAccessViews);
    ASSERT_NE(set, nullptr);
    // Two views were asked for from slot 0. The first is dropped because the colour view holds
    // that slot, which leaves start slot 1 and a count of 1.
    EXPECT_EQ(set->args[1], 1u) << "slot 0 belongs to the colour view";
    EXPECT_EQ(set->args[2], 1u);
    EXPECT_EQ(ri().m_boundUnorderedViews[0], nullptr);
    EXPECT_EQ(ri().m_boundUnorderedViews[1], view);
    log()->clear();
    // The same request is compared with the recorded views after slot 0 has been dropped, so the
    // repeat is recognised and makes no device call.
    ASSERT_EQ(ri().setOutputTargetsAndUnorderedAccessViews(views, 2, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(log()->size(), 0u) << "unchanged: nothing sent";
}

}  // namespace
