// The views of render targets over 2D, 3D and cube textures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/rendering/renderer/render_target_binding.h"

#include "engine/rendering/texture_format.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using RenderTargets = D3D11EngineTest::RenderInterfaceTest;

class RenderTargetViews : public RenderTargets {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so the tests below can rely
    // on a device being there.
    void SetUp() override { ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR); }
};

TEST_F(RenderTargetViews, A2DTargetKeepsOneViewPerLevelAndMakesThemOnce) {
    PTexture2D texture;
    texture.m_width = 256;
    texture.m_height = 256;
    texture.m_format = findBuiltInTextureFormat("RGBA8");
    // Two levels below the base give three in all: 256, 128 and 64. That is why three views are
    // expected further down.
    texture.m_mipmapCount = 2;
    {
        // The inner scope destroys the target before the texture, so the last check can see that
        // the target's destructor cleared the texture's link to it.
        PRenderTarget target(&texture);
        EXPECT_EQ(texture.m_renderTarget, &target);
        EXPECT_FALSE(target.isCreated());
        // The texture has no device objects yet. Making the views also creates the texture, which
        // is why it reports itself created below.
        ASSERT_EQ(target.createViews(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(target.getColourViewCount(), 3u) << "mip 1 can be bound";
        EXPECT_EQ(target.getDepthViewCount(), 0u);
        ID3D11RenderTargetView* level1 = target.getColourView(1);
        D3D11_RENDER_TARGET_VIEW_DESC view{};
        level1->GetDesc(&view);
        EXPECT_EQ(view.Texture2D.MipSlice, 1u);
        EXPECT_EQ(view.ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2D);
        ASSERT_EQ(target.createViews(), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(target.getColourView(1), level1) << "nothing new";
        // Levels 0 to 2 exist. An index past the last one gives null, so callers can probe a
        // level.
        EXPECT_EQ(target.getColourView(3), nullptr);
        ASSERT_TRUE(texture.isCreated());
        ASSERT_EQ(target.releaseResources(), ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(target.isCreated());
        EXPECT_FALSE(texture.isCreated()) << "a 2D target releases its texture's objects";
        EXPECT_EQ(texture.getTexture(0), nullptr);
    }
    EXPECT_EQ(texture.m_renderTarget, nullptr);
}

// The resolve flag is on by default. With more than one sample it splits the copy into a
// single-sampled texture for reading and a multisampled one for drawing.
TEST_F(RenderTargetViews, AMultisampledResolvingTargetDrawsIntoItsCompanion) {
    PTexture2D texture;
    texture.m_width = 32;
    texture.m_height = 32;
    texture.m_format = findBuiltInTextureFormat("RGBA8");
    texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    PRenderTarget target(&texture);
    target.m_msaaType = 4;
    ASSERT_EQ(target.createViews(), ZE_RESULT_NO_ERROR);
    PTexture2DBufferD3D11* copy = texture.m_buffers.at(0);
    ASSERT_NE(copy->m_multisampleTexture, nullptr);
    D3D11_TEXTURE2D_DESC main{};
    copy->m_texture->GetDesc(&main);
    EXPECT_EQ(main.SampleDesc.Count, 1u) << "shaders sample the single-sampled texture";
    D3D11_TEXTURE2D_DESC companion{};
    copy->m_multisampleTexture->GetDesc(&companion);
    EXPECT_EQ(companion.SampleDesc.Count, 4u);
    ID3D11Resource* viewed = nullptr;
    // GetResource adds a reference to what it returns, so the Release below is needed to keep the
    // count balanced.
    target.getColourView(0)->GetResource(&viewed);
    EXPECT_EQ(viewed, copy->m_multisampleTexture);
    viewed->Release();
    D3D11_RENDER_TARGET_VIEW_DESC view{};
    target.getColourView(0)->GetDesc(&view);
    // The view's dimension must match the resource it covers. A plain 2D view over a 4-sample
    // texture would be rejected by Direct3D.
    EXPECT_EQ(view.ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2DMS);
}

TEST_F(RenderTargetViews, ViewsFollowTheSampleCountTheDeviceGranted) {
    // 16 samples are not available: the texture gets 8 and the view says so.
    PTexture2D texture;
    texture.m_width = 16;
    texture.m_height = 16;
    texture.m_format = findBuiltInTextureFormat("DEPTH24S8");
    texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    PRenderTarget target(&texture);
    target.m_msaaType = 16;
    // Without the resolve flag there is no companion: the texture itself is multisampled, and its
    // own description carries the granted count.
    target.m_renderTargetFlags = 0;
    ASSERT_EQ(target.createViews(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(target.getDepthViewCount(), 1u);
    D3D11_DEPTH_STENCIL_VIEW_DESC view{};
    target.getDepthView(0)->GetDesc(&view);
    EXPECT_EQ(view.ViewDimension, D3D11_DSV_DIMENSION_TEXTURE2DMS);
    EXPECT_EQ(view.Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
    // 16 was asked for and 8 granted. Code that needs the real count must read the description and
    // not m_msaaType.
    EXPECT_EQ(texture.m_description.SampleDesc.Count, 8u);
}

TEST_F(RenderTargetViews, ACubeDepthTargetHoldsArrayAndFaceViewsPerLevel) {
    PTextureCubeMap cube;
    cube.m_size = 16;
    cube.m_format = findBuiltInTextureFormat("DEPTH32");
    // Size 16 with two more levels gives 16, 8 and 4. Each level has one view over all six faces
    // and six views of a single face.
    cube.m_mipmapCount = 2;
    PRenderTarget target(&cube);
    // The kind does not follow from the texture passed in. It has to be set before createViews(),
    // which picks the view layout by it.
    target.m_kind = PRenderTargetBase::kKindCubeMap;
    ASSERT_EQ(target.createViews(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(target.getDepthViewCount(), 3u);
    ASSERT_EQ(target.getDepthFaceLevelCount(), 3u);
    D3D11_DEPTH_STENCIL_VIEW_DESC view{};
    // The arguments are level, then face: (2, 5) must give mip slice 2 and first array slice 5, so
    // swapped arguments would show.
    target.getDepthFaceView(2, 5)->GetDesc(&view);
    EXPECT_EQ(view.Texture2DArray.MipSlice, 2u);
    EXPECT_EQ(view.Texture2DArray.FirstArraySlice, 5u);
    EXPECT_EQ(view.Texture2DArray.ArraySize, 1u);
    target.getDepthView(1)->GetDesc(&view);
    EXPECT_EQ(view.Texture2DArray.ArraySize, 6u);
    // A 2D target would take its texture's objects down too. Here the cube texture survives and
    // can still be sampled.
    ASSERT_EQ(target.releaseResources(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(cube.isCreated()) << "a cube target leaves its texture";
    EXPECT_NE(cube.getTexture(0), nullptr);
}

TEST_F(RenderTargetViews, Unknown3DDepthAndBlockFormatsAreRefused) {
    struct Case {
        const char* format;
        std::uint8_t kind;
        PResult result;
    };
    // An unknown format gives its own result because nothing can be decided from it. The other two
    // formats are known but cannot be drawn into: Direct3D 11 has no depth view of a 3D texture,
    // and block-compressed formats are not renderable.
    for (Case c : {Case{"UNKNOWN", PRenderTargetBase::kKind2D, ZE_RESULT_INSUFFICIENT_INFORMATION},
                   Case{"DEPTH16", PRenderTargetBase::kKind3D, ZE_RESULT_UNKNOWN_ERROR},
                   Case{"DXT1", PRenderTargetBase::kKind2D, ZE_RESULT_UNKNOWN_ERROR}}) {
        // Both textures are declared ahead of the target so that whichever one it uses outlives
        // it. The other is never given a size.
        PTexture2D texture2D;
        PTexture3D texture3D;
        PTextureCommonBase* texture = &texture2D;
        if (c.kind == PRenderTargetBase::kKind3D) {
            texture3D.m_width = texture3D.m_height = texture3D.m_depth = 4;
            texture = &texture3D;
        } else {
            // 4 by 4 is exactly one DXT1 block, so the size cannot be the cause of that refusal.
            texture2D.m_width = texture2D.m_height = 4;
        }
        texture->m_format = findBuiltInTextureFormat(c.format);
        texture->m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
        PRenderTarget target(texture);
        target.m_kind = c.kind;
        EXPECT_EQ(target.createViews(), c.result) << c.format;
        // The claim about isCreated() covers just the unknown format. For the other two rows this
        // line asserts nothing.
        EXPECT_FALSE(target.isCreated() && c.result == ZE_RESULT_INSUFFICIENT_INFORMATION) << c.format;
    }
    // A target without a texture has nothing to make, which counts as success.
    PRenderTarget noTexture(nullptr);
    EXPECT_EQ(noTexture.createViews(), ZE_RESULT_NO_ERROR);
}

TEST(RenderTargetLinks, TheTextureRecordsTheLatest2DTargetAndOnlyItsOwnDetaches) {
    PTexture2D texture;
    // Heap ownership lets the test pick the order of destruction. As locals, the second target
    // would always go first.
    auto first = std::make_unique<PRenderTarget>(&texture);
    auto second = std::make_unique<PRenderTarget>(&texture);
    EXPECT_EQ(texture.m_renderTarget, second.get());
    EXPECT_EQ(first->m_name, nullptr);
    EXPECT_EQ(first->m_msaaType, 0);
    EXPECT_EQ(first->m_renderTargetFlags, PRenderTargetBase::kFlagResolve);
    // On destruction a target clears the texture's link and render target flag only if the link
    // points to itself. The texture now records the second target, so both must survive.
    first.reset();
    EXPECT_EQ(texture.m_renderTarget, second.get()) << "the first one was not recorded any more";
    EXPECT_NE(texture.m_textureFlags & PTextureCommonBase::kFlagRenderTarget, 0);
    // Detaching clears both ends: the texture's link and flag, and the target's own texture
    // pointer. The null pointer is what makes a repeated call harmless.
    second->detachFromTexture();
    EXPECT_EQ(texture.m_renderTarget, nullptr);
    EXPECT_EQ(texture.m_textureFlags & PTextureCommonBase::kFlagRenderTarget, 0);
    EXPECT_EQ(second->m_texture, nullptr);
    second->detachFromTexture();
    EXPECT_EQ(second->m_texture, nullptr) << "the second detach finds no texture";
}

TEST(RenderTargetLinks, ATextureRecordingATargetOfAnotherKindKeepsIt) {
    PTextureCubeMap cube;
    PRenderTarget cubeTarget(&cube);
    // The kind is set after construction but before the next target is made, because the second
    // constructor looks at the kind of the target already recorded.
    cubeTarget.m_kind = PRenderTargetBase::kKindCubeMap;
    PRenderTarget other(&cube);
    // In the test before, a later target replaced a recorded 2D one. A recorded cube target keeps
    // its place, and the newcomer is linked in one direction only.
    EXPECT_EQ(cube.m_renderTarget, &cubeTarget);
    EXPECT_EQ(other.m_texture, &cube) << "it still draws into the texture";
}

TEST(RenderTargetLinks, DestroyingTheTextureFirstDetachesItsTarget) {
    auto texture = std::make_unique<PTexture2D>();
    PRenderTarget target(texture.get());
    // The usual order is reversed here. The texture's destructor must null the target's pointer,
    // or the target's own destructor would later follow it into freed memory.
    texture.reset();
    EXPECT_EQ(target.m_texture, nullptr);
}

// A target made and destroyed before anything built the render interface
// (a tool, a test) leaves none behind: only a hold of the device-context
// lock builds it. Run in a fresh process of its own, where nothing has
// built the interface yet; the exit code says which step went wrong.
TEST(RenderTargetLinksDeathTest, DestroyingATargetWithoutARenderInterfaceBuildsNone) {
    // The threadsafe style starts the test program again for the child process. A plain fork would
    // inherit an interface that an earlier test had built.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Exit code 2 means the interface existed at the start, 1 that the target built it, 3 that
    // taking the lock did not. The first failure wins, because later steps set a code only while
    // it is 0. _Exit ends the child without running static destructors, which might touch the
    // interface.
    EXPECT_EXIT(
        {
            int code = renderInterfaceExists() ? 2 : 0;
            {
                PTexture2D texture;
                texture.m_width = texture.m_height = 16;
                texture.m_format = findBuiltInTextureFormat("RGBA8");
                PRenderTarget target(&texture);
            }
            if (code == 0 && renderInterfaceExists()) {
                code = 1;
            }
            {
                PDeviceContextLockGuard lock;
            }
            if (code == 0 && !renderInterfaceExists()) {
                code = 3;
            }
            std::_Exit(code);
        },
        testing::ExitedWithCode(0), "");
}

TEST(RenderTargetBindings, RecordsCarryTargetFaceAndLevelAndConvertForTheDevice) {
    PTexture2D texture;
    PRenderTarget target(&texture);
    PRenderTargetBindingRecord record;
    // A stale face is planted so that the check for 0 below proves the initialiser resets it.
    record.m_face = 4;
    // This overload fills the caller's record in place and returns a reference to that same
    // record.
    PRenderTargetBindingRecord& same = initRenderTargetBinding(record, &target, 3);
    EXPECT_EQ(&same, &record);
    EXPECT_EQ(record.m_target, &target);
    EXPECT_EQ(record.m_face, 0u);
    EXPECT_EQ(record.m_mipLevel, 3u);
    EXPECT_EQ(record.m_reservedWord, 0u);
    EXPECT_EQ(record.m_reservedByte, 1);
    // The initialiser takes no face, so a cube face has to be set after it; setting it earlier
    // would be lost.
    record.m_face = 5;
    PRenderTargetBinding device = toRenderTargetBinding(record);
    EXPECT_EQ(device.m_renderTarget, &target);
    EXPECT_EQ(device.m_mipLevel, 3u);
    EXPECT_EQ(device.m_slice, 5u) << "the face is the device slice";
    // Clearing is not a plain zero fill: the reserved byte goes back to 1, the same value the
    // initialiser leaves.
    clearRenderTargetBinding(record);
    EXPECT_EQ(record.m_target, nullptr);
    EXPECT_EQ(record.m_mipLevel, 0u);
    EXPECT_EQ(record.m_reservedByte, 1);
}

}  // namespace
