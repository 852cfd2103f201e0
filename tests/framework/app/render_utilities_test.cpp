/*
 * Checks the drawing helpers one by one: parsing number lists, making render targets, switching
 * mipmaps, opening scenes, clearing, filling textures and building full screen meshes. The fixture
 * keeps a game, a started renderer and a cluster that owns what the helpers create. Clears are
 * only recorded when called, so those tests kick the renderer, wait for the render thread and then
 * read the null device's command log. Meshes and textures are checked by reading their memory
 * back.
 */
#include "framework/app/render_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_thread.h"
#include "framework/app/texture_readback.h"
#include "platform/d3d11/null_device.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/app/idle_game.h"

namespace {

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

// One parse and its expected outcome: stored is the return value, and the first count entries of
// values are compared, those from stored up to count being zero.
struct FloatListCase {
    const char* text;
    std::uint32_t count;
    std::uint32_t stored;
    float values[4];
};

// Entries the text cannot supply are set to zero, not left alone: "7" with a count of 3 returns 1
// and gives 7, 0, 0, and null text returns 0 and still clears all three. In the long token the
// first 30 characters are "0.", 27 zeros and a 1, which is 1e-28, so the remaining "25" becomes
// the second value.
TEST(RenderUtilities, FloatListsStopAtTheCountOrTheTextsEnd) {
    const FloatListCase cases[] = {
        {"1.5;2;3", 2, 2, {1.5f, 2.0f}},
        {"7", 3, 1, {7.0f, 0.0f, 0.0f}},
        {" 4 , -5\t\"6e1\"", 4, 3, {4.0f, -5.0f, 60.0f, 0.0f}},
        {";;,", 2, 0, {0.0f, 0.0f}},
        {nullptr, 3, 0, {0.0f, 0.0f, 0.0f}},
        // A token is cut after 30 characters: the rest reads as the next one.
        {"0.000000000000000000000000000125", 2, 2, {1e-28f, 25.0f}},
    };
    for (const FloatListCase& c : cases) {
        // No case expects a 9, so an entry that should have been zeroed but was skipped shows up,
        // and so does a write past the count.
        float out[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        EXPECT_EQ(parseFloatList(out, c.count, c.text), c.stored) << (c.text != nullptr ? c.text : "(null)");
        for (std::uint32_t i = 0; i < c.count; ++i) {
            EXPECT_FLOAT_EQ(out[i], c.values[i]) << (c.text != nullptr ? c.text : "(null)") << " value " << i;
        }
        for (std::uint32_t i = c.count; i < 4; ++i) {
            EXPECT_EQ(out[i], 9.0f) << "values past the count stay";
        }
    }
}

// The renderer is built from the game, so the game must be declared before it. The cluster comes
// last and is therefore destroyed first.
class RenderUtilityTargets : public ::testing::Test {
protected:
    // This runs before any member is destroyed, so the created targets and meshes are let go while
    // the renderer still exists.
    void TearDown() override { m_cluster.releaseContents(); }

    FrameworkTest::IdleGame m_game;
    FrameworkTest::StartedRenderer m_renderer{m_game};
    Zizuz::PCluster m_cluster;
};

TEST_F(RenderUtilityTargets, ATargetOwnsItsTextureOfTheGivenSizeFormatAndSamples) {
    // The last two arguments are the mip mode and the sample count. Mode 0 must leave the
    // automatic mipmap flag clear, and the 4 must arrive unchanged in m_msaaType.
    PRenderTarget* target =
        createRenderTarget(m_cluster, 640, 360, Zizuz::PRendering::findBuiltInTextureFormat("DEPTH24"), 0, 4);
    ASSERT_NE(target, nullptr);
    const auto* texture = static_cast<const PTexture2D*>(target->m_texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_width, 640u);
    EXPECT_EQ(texture->m_height, 360u);
    EXPECT_STREQ(texture->getFormatName(), "DEPTH24");
    EXPECT_EQ(texture->m_textureFlags & PTexture2D::kFlagAutomaticMipmaps, 0u);
    EXPECT_EQ(target->m_msaaType, 4);

    PRenderTarget* mipped =
        createRenderTarget(m_cluster, 256, 256, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 1, 1);
    ASSERT_NE(mipped, nullptr);
    // Two targets made in the same cluster must not share a texture.
    EXPECT_NE(mipped->m_texture, target->m_texture);
}

TEST_F(RenderUtilityTargets, MipModesZeroAndOneTurnAutomaticMipmapsOff) {
    // A null texture is answered with 1, while a mode that was handled returns 0, even for values
    // such as 2 and -1.
    EXPECT_EQ(setTextureMipMode(nullptr, 0), 1);
    for (std::int32_t mode : {0, 1, 2, -1}) {
        PTexture2D texture;
        ASSERT_EQ(texture.setDimensions(64, 64, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // The flag is set by hand first, so a mode that clears it can be told from one that leaves
        // the texture with it.
        texture.m_textureFlags |= PTexture2D::kFlagAutomaticMipmaps;
        EXPECT_EQ(setTextureMipMode(&texture, mode), 0);
        const bool off = (texture.m_textureFlags & PTexture2D::kFlagAutomaticMipmaps) == 0;
        EXPECT_EQ(off, mode == 0 || mode == 1) << "mode " << mode;
    }
}

TEST_F(RenderUtilityTargets, ASceneOpensWithItsViewportAndASecondOneIsRefused) {
    Zizuz::PRendering::PRenderer& renderer = m_game.renderer;
    // The four numbers after the flags reach m_viewport in the order they are passed.
    ASSERT_EQ(beginSceneWithViewport(renderer, 0x1, 10, 20, 300, 200), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(renderer.isInsideScene());
    EXPECT_EQ(renderer.m_viewport[0], 10);
    EXPECT_EQ(renderer.m_viewport[1], 20);
    EXPECT_EQ(renderer.m_viewport[2], 300);
    EXPECT_EQ(renderer.m_viewport[3], 200);
    // The scene from the first call is still open, so this one returns 22. It must fail before
    // touching the viewport: the third entry stays 300 and does not become 1.
    EXPECT_EQ(beginSceneWithViewport(renderer, 0x1, 0, 0, 1, 1), static_cast<Zizuz::PResult>(22));
    EXPECT_EQ(renderer.m_viewport[2], 300) << "a refused scene leaves the viewport";
    EXPECT_EQ(renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace

namespace {

// The lock covers only the lookup of the context, and the returned log is used after it is
// released. Callers therefore wait for the render thread first, so that queued work is no longer
// adding commands while they read or clear the log.
Platform::D3D11::NullCommandLog* deviceCommandLog() {
    Zizuz::PDeviceContextLockGuard lock;
    return Platform::D3D11::nullCommandLog(Zizuz::PRendering::getRenderInterfaceLocked().m_context);
}

TEST_F(RenderUtilityTargets, ClearingOnlyADepthTargetClearsDepthAndKeepsTheViewport) {
    Zizuz::PRendering::PRenderer& renderer = m_game.renderer;
    // This rectangle differs from the 64 by 32 target below, so a clear that left the target's own
    // viewport behind would be noticed.
    ASSERT_EQ(renderer.setViewport(5, 6, 70, 80), Zizuz::ZE_RESULT_NO_ERROR);
    PRenderTarget* depth =
        createRenderTarget(m_cluster, 64, 32, Zizuz::PRendering::findBuiltInTextureFormat("DEPTH24"), 0, 1);
    ASSERT_NE(depth, nullptr);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    // Recording moves m_commandNext forward, so an unchanged pointer proves that no command was
    // written.
    const std::uint8_t* before = renderer.m_commandNext;
    EXPECT_EQ(clearRenderTargets(renderer, nullptr, nullptr, grey), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(renderer.m_commandNext, before) << "nothing to clear records nothing";

    // Work queued earlier has to reach the device before the log is emptied, otherwise it could be
    // counted as part of this clear.
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    deviceCommandLog()->clear();
    ASSERT_EQ(clearRenderTargets(renderer, nullptr, depth, grey), Zizuz::ZE_RESULT_NO_ERROR);
    const std::int32_t viewport[4] = {5, 6, 70, 80};
    EXPECT_EQ(std::memcmp(renderer.m_viewport, viewport, sizeof viewport), 0);
    // The call must leave the renderer as it found it, with no scene open and no depth target
    // bound, so that the caller can go on with its own scene.
    EXPECT_FALSE(renderer.isInsideScene());
    EXPECT_EQ(renderer.m_depthTargetBound, 0) << "the target is unbound again";
    // The device sees the clear only after the kick, and the wait makes sure it has been carried
    // out before the log is counted.
    ASSERT_EQ(renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(deviceCommandLog()->count(Platform::D3D11::NullCommandKind::ClearDepthStencilView), 1u);
    // A colour was passed, but without a colour target it must not cause a colour clear.
    EXPECT_EQ(deviceCommandLog()->count(Platform::D3D11::NullCommandKind::ClearRenderTargetView), 0u);
}

TEST_F(RenderUtilityTargets, AColourTargetIsClearedWithTheColourOverItsSize) {
    Zizuz::PRendering::PRenderer& renderer = m_game.renderer;
    PRenderTarget* colour =
        createRenderTarget(m_cluster, 48, 24, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0, 1);
    ASSERT_NE(colour, nullptr);
    // The log is drained and emptied as in the depth test, so the last colour clear found below is
    // the one made here.
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    deviceCommandLog()->clear();
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(clearRenderTargets(renderer, colour, nullptr, red), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    const Platform::D3D11::NullCommand* clear =
        deviceCommandLog()->last(Platform::D3D11::NullCommandKind::ClearRenderTargetView);
    ASSERT_NE(clear, nullptr);
    float cleared[4];
    // The log keeps each channel as the raw bits of a float, so the bits are copied; a numeric
    // conversion would give a different value.
    for (int channel = 0; channel < 4; ++channel) {
        std::memcpy(&cleared[channel], &clear->args[channel], 4);
    }
    EXPECT_EQ(cleared[0], 1.0f);
    EXPECT_EQ(cleared[1], 0.0f);
    EXPECT_EQ(deviceCommandLog()->count(Platform::D3D11::NullCommandKind::ClearDepthStencilView), 0u);

    // With a scene open the same call that worked above has to return 22, the code a second scene
    // also gets.
    ASSERT_EQ(renderer.beginScene(0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(clearRenderTargets(renderer, colour, nullptr, red), static_cast<Zizuz::PResult>(22))
        << "no target changes inside a scene";
    ASSERT_EQ(renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(RenderUtilityTargets, AFilledTextureReadsBackItsValueInEveryTexel) {
    PTexture2D texture;
    ASSERT_EQ(fillTexture(&texture, 16, 16, 0xFF008080u), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture.m_width, 16u);
    EXPECT_EQ(texture.m_height, 16u);
    EXPECT_STREQ(texture.getFormatName(), "RGBA8");
    // The fill produces RGBA8, four bytes a texel, so 16 by 16 texels need 1024 bytes.
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    ASSERT_EQ(readTexturePixels(texture, pixels.data(), 4), 0);
    for (std::size_t texel = 0; texel < 16 * 16; ++texel) {
        std::uint32_t word;
        std::memcpy(&word, &pixels[texel * 4], 4);
        // The assert stops at the first wrong texel, so a bad fill does not print 256 failures.
        ASSERT_EQ(word, 0xFF008080u) << "texel " << texel;
    }
    // A second fill goes to the next copy, which becomes current.
    const std::uint32_t first = texture.m_currentBuffer;
    ASSERT_EQ(fillTexture(&texture, 16, 16, 0x11223344u), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(readTexturePixels(texture, pixels.data(), 4), 0);
    std::uint32_t word;
    // One texel from the middle is enough here, since the loop above has already shown that a fill
    // reaches all of them.
    std::memcpy(&word, &pixels[100 * 4], 4);
    EXPECT_EQ(word, 0x11223344u);
    // A texture with a single copy has nowhere else to write, so the index has to change only when
    // there are more.
    EXPECT_TRUE(texture.m_buffers.loopCount() == 1 || texture.m_currentBuffer != first);
    texture.releaseResources();

    PTexture2D placeholder;
    placeholder.m_textureFlags |= PTexture2D::kFlagPlaceholder;
    // A placeholder texture cannot be filled and gets a different code from a null pointer, so
    // callers can tell the two apart.
    EXPECT_EQ(fillTexture(&placeholder, 4, 4, 0), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_EQ(fillTexture(nullptr, 4, 4, 0), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

// The stream's floats as the current copy holds them.
std::vector<float> streamValues(Zizuz::PGeometry::PDataBlockD3D11& block) {
    Zizuz::PGeometry::PMappedRegion region;
    std::vector<float> values;
    // A failed map gives an empty list, which matches none of the expected lists and so fails the
    // comparison in the caller.
    if (block.mapBufferForRead(block.m_currentBuffer, region) != Zizuz::ZE_RESULT_NO_ERROR) {
        return values;
    }
    // m_dataSize is in bytes: three positions of three floats are 36 bytes, which gives 9 values.
    // They are copied out before the unmap because the mapped pointer must not be used afterwards.
    values.assign(static_cast<const float*>(region.m_data),
                  static_cast<const float*>(region.m_data) + block.m_dataSize / 4);
    block.unmapReadBuffer(block.m_currentBuffer);
    return values;
}

// The triangle is larger than the screen: x runs from -1 to 3 while its coordinate runs from 0 to
// 2, so at the screen edge x = 1 the coordinate is exactly 1. Flipping changes the sign of every y
// and leaves the coordinates alone, so coordinate 0 moves from y = -1 to y = 1.
TEST_F(RenderUtilityTargets, FullScreenMeshesCoverTheScreenOnce) {
    Zizuz::PRendering::PMaterial material;
    struct Case {
        bool quad;
        bool flip;
        std::uint32_t primitive;
        std::vector<float> positions;
        std::vector<float> coordinates;
    };
    const Case cases[] = {
        {false, true, 2, {-1, 1, 1, 3, 1, 1, -1, -3, 1}, {0, 0, 2, 0, 0, 2}},
        {false, false, 2, {-1, -1, 1, 3, -1, 1, -1, 3, 1}, {0, 0, 2, 0, 0, 2}},
        {true, true, 3, {-1, 1, 1, 1, 1, 1, -1, -1, 1, 1, -1, 1}, {0, 0, 1, 0, 0, 1, 1, 1}},
        {true, false, 3, {-1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1}, {0, 0, 1, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quad ? "quad" : "triangle") + (c.flip ? " flipped" : ""));
        Zizuz::PRendering::PMeshInstance* instance =
            c.quad ? createFullScreenQuad(m_cluster, &material, c.flip, &Zizuz::PGeometry::g_renderDataTypeScreenVertex, 1)
                   : createFullScreenTriangle(m_cluster, &material, c.flip,
                                              &Zizuz::PGeometry::g_renderDataTypeScreenVertex, 1);
        ASSERT_NE(instance, nullptr);
        ASSERT_NE(instance->m_materialSet, nullptr);
        EXPECT_EQ(instance->m_materialSet->getMaterial(0), &material);
        Zizuz::PGeometry::PMeshSegment& segment = instance->m_mesh->m_meshSegments[0];
        EXPECT_EQ(segment.m_primitiveType, c.primitive);
        // This has to be an assert, because the lines below index the second vertex block.
        ASSERT_EQ(segment.m_vertexData.count(), 2u);
        // Positions and coordinates sit in separate blocks. The first carries the data type and
        // the stream set 1 given by the caller, the second the ST type.
        EXPECT_EQ(segment.m_vertexData[0].m_streams[0].m_renderDataType, &Zizuz::PGeometry::g_renderDataTypeScreenVertex);
        EXPECT_EQ(segment.m_vertexData[0].m_streams[0].m_streamSet, 1);
        EXPECT_EQ(segment.m_vertexData[1].m_streams[0].m_renderDataType, &Zizuz::PGeometry::g_renderDataTypeST);
        // Exact comparison works because every expected value is a small whole number, which a
        // float holds without rounding.
        EXPECT_EQ(streamValues(segment.m_vertexData[0]), c.positions);
        EXPECT_EQ(streamValues(segment.m_vertexData[1]), c.coordinates);
    }
}

}  // namespace
