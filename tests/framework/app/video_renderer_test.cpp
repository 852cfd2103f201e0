/*
 * Drives a video renderer through play, advance, updateTextures and draw with a small generated
 * movie, and checks its bindings, result codes, render commands and teardown. The fixture starts
 * an engine renderer, builds a cluster holding the demo's video effect and initialises the video
 * renderer from that effect, a second cluster and a black default texture. Values meant for the
 * shader are read back as raw records from the material's parameter buffer. Playback moves by the
 * seconds given to advance, and a decoded frame shows up in the textures after updateTextures, so
 * the tests step the two in turn.
 */
#include "framework/app/video_renderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "framework/app/texture_readback.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/app/idle_game.h"
#include "tests/support/test_movie.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tools/cluster/rendering_fixture.h"
#include "tools/demo/demo_assets.h"

namespace {

using namespace Zizuz::PRendering;

// A half-second 64 x 48 VP8 movie of ten frames a second, made once.
std::string movie() {
    // The lambda runs on the first call and later calls return the stored path. A failed write is
    // stored too, as an empty string, so each SetUp then stops at its first check. The process id
    // in the name keeps test processes running side by side off each other's file.
    static const std::string path = [] {
        const std::string made = ::testing::TempDir() + "video_renderer_" + std::to_string(::getpid()) + ".webm";
        std::string error;
        const bool written = ZizuzTest::writeTestMovie(made, 64, 48, 10, 5, &error);
        // EXPECT rather than ASSERT, because ASSERT expands to a plain return and the lambda has
        // to return a string.
        EXPECT_TRUE(written) << error;
        return written ? made : std::string();
    }();
    return path;
}

// The order of the members matters: m_renderer is built from m_game and so follows it, and m_video
// comes last so that it is destroyed first, while the clusters, the black texture and the game it
// was given still exist.
class VideoRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test's body, but TearDown still runs, so close() also has
        // to cope with a renderer that was not initialised.
        ASSERT_FALSE(movie().empty()) << "no movie was written";
        // The movie's sound goes to a file, not to a sound card.
        setenv("SDL_AUDIODRIVER", "disk", 0);
        // The last argument 0 keeps a value that is already in the environment, so a run can
        // choose its own sound output.
        setenv("SDL_DISKAUDIOFILE", (::testing::TempDir() + "video_renderer_sound.raw").c_str(), 0);
        ZizuzTools::startRenderingForClusters();
        // The demo's video effect as start-up finds it in "S_SHADER".
        ASSERT_TRUE(ZizuzTools::buildEffectCluster(m_effects, ZizuzTools::EffectFixtureDamage::kNone,
                                                   &DemoTool::videoScreenTechnique()));
        // The effect lives in m_effects and is used by m_video and recordOf, so that cluster has
        // to outlast both.
        m_effect = ZizuzTest::objectsOf<PEffectVariant>(m_effects)[0];
        ASSERT_EQ(m_video.initialize(&m_cluster, m_effect, &m_black, &m_game.renderer), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The renderer closes first, then the cluster it was initialised with is emptied, and the
    // cluster with the effect goes last.
    void TearDown() override {
        m_video.close();
        m_cluster.releaseContents();
        m_effects.releaseContents();
    }

    // Finds the parameter's offset through the effect and copies that many bytes of the material's
    // buffer as a Record. The name has to be a parameter of the effect, and Record has to be
    // trivially copyable with the layout stored there. memcpy avoids any demand on the alignment
    // of the offset.
    template <class Record>
    Record recordOf(const char* name) {
        const PShaderParameterDefinition* parameter = m_effect->findParameter(name);
        Record record;
        std::memcpy(&record, m_video.m_material->m_parameterBuffer->bytes() + parameter->m_bufferLoc.m_offset,
                    sizeof record);
        return record;
    }
    // Frames until the first upload.
    void untilAFrame() {
        // At most 20 steps of 0.1 s, two seconds for a movie of half a second. The loop ends as
        // soon as one frame is counted, so a call made when frames are already counted does
        // nothing.
        for (int step = 0; step < 20 && m_video.getFramesUploaded() == 0; ++step) {
            m_video.advance(0.1f);
            m_video.updateTextures();
        }
        // A fatal failure in a helper leaves the helper, not the test that called it.
        ASSERT_GT(m_video.getFramesUploaded(), 0);
    }

    FrameworkTest::LogCapture m_log;
    FrameworkTest::IdleGame m_game;
    FrameworkTest::StartedRenderer m_renderer{m_game};
    Zizuz::PCluster m_effects;
    Zizuz::PCluster m_cluster;
    PEffectVariant* m_effect = nullptr;
    PTexture2D m_black;
    FVideoRenderer m_video;
};

TEST_F(VideoRenderer, InitialisationBindsTheTexturesAndTheFallbackIsTeal) {
    const auto screen = recordOf<PShaderParameterCaptureBufferTexture2D>("VideoScreenTexture");
    EXPECT_EQ(screen.m_parameterType, kCaptureTexture2D);
    EXPECT_EQ(screen.m_texture, &m_video.m_screenTexture);
    EXPECT_EQ(screen.m_samplerState, &m_video.m_samplerState);
    EXPECT_EQ(recordOf<PShaderParameterCaptureBufferTexture2D>("VideoScreenTexture2").m_texture,
              &m_video.m_screenTexture2);
    const auto sampler = recordOf<PShaderParameterCaptureBufferSampler>("LinearClampSamplerState");
    EXPECT_EQ(sampler.m_parameterType, kCaptureSampler);
    EXPECT_EQ(sampler.m_samplerState, &m_video.m_samplerState);
    // Either outcome is accepted: a sampler state described by its flags, or one the renderer had
    // to create.
    EXPECT_TRUE(m_video.m_samplerState.m_flags != 0 || m_video.m_samplerCreated);
    ASSERT_NE(m_video.m_screenQuad, nullptr);
    EXPECT_EQ(m_video.m_screenQuad->m_mesh->m_meshSegments[0].m_primitiveType, 3u);
    EXPECT_EQ(m_video.m_screenQuad->m_materialSet->getMaterial(0), m_video.m_material);
    EXPECT_EQ(m_game.renderer.m_cameras[0], &m_video.m_camera);
    // Equal scales for x and y mean that the projection holds no aspect ratio; 1280 / 720, about
    // 1.778, is kept apart in m_aspect.
    EXPECT_FLOAT_EQ(m_video.m_camera.m_projectionMatrix.getElem(0, 0), 2.4142136f);
    EXPECT_FLOAT_EQ(m_video.m_camera.m_projectionMatrix.getElem(1, 1), 2.4142136f);
    EXPECT_FLOAT_EQ(m_video.m_aspect, 1280.0f / 720.0f);
    EXPECT_FLOAT_EQ(m_video.getVolume(), 1.0f);

    // Before a frame exists the field view gets black and the fallback.
    EXPECT_EQ(m_video.getScreenTexture(), &m_black);
    EXPECT_EQ(m_video.getScreenTexture2(), &m_video.m_fallbackTexture);
    std::vector<std::uint8_t> texels(16 * 16 * 4);
    ASSERT_EQ(readTexturePixels(m_video.m_fallbackTexture, texels.data(), 4), 0);
    for (std::size_t texel = 0; texel < 16 * 16; ++texel) {
        std::uint32_t word;
        std::memcpy(&word, &texels[texel * 4], 4);
        // On a little-endian machine the word 0xFF008080 is the bytes 80 80 00 FF, teal with blue
        // stored first. ASSERT stops at the first wrong texel instead of reporting up to 256 of
        // them.
        ASSERT_EQ(word, 0xFF008080u) << texel;
    }
}

// Both failures answer 9 but differ in effect: a missing file is refused before the running movie
// is touched, while a file that exists but cannot be played has already cost the running movie its
// place.
TEST_F(VideoRenderer, AMissingFileIsNineAndLeavesTheRunningMovie) {
    ASSERT_EQ(m_video.play(movie().c_str(), false, 3), 0);
    EXPECT_TRUE(m_video.isPlaying());
    untilAFrame();
    const std::int32_t frames = m_video.getFramesUploaded();
    // Emptied so that the search below can match only lines logged by the next play.
    m_log.clear();
    const std::string missing = ::testing::TempDir() + "no_such_movie.webm";
    EXPECT_EQ(m_video.play(missing.c_str(), false, 5), 9);
    EXPECT_TRUE(m_log.contains("1:FVideoRenderer::play(): file does not exist: " + missing));
    EXPECT_TRUE(m_video.isPlaying());
    EXPECT_EQ(m_video.getMode(), 3) << "the running movie keeps its mode";
    // An unchanged count shows that the refused play did not start the movie's bookkeeping again.
    EXPECT_EQ(m_video.getFramesUploaded(), frames);

    // A file that exists but is no movie: 9 and no line of this part.
    const std::string garbage = ::testing::TempDir() + "video_renderer_garbage.webm";
    std::FILE* file = std::fopen(garbage.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a movie", file);
    std::fclose(file);
    m_log.clear();
    EXPECT_EQ(m_video.play(garbage.c_str(), false, 1), 9);
    EXPECT_FALSE(m_log.contains("file does not exist"));
    EXPECT_FALSE(m_video.isPlaying());
}

TEST_F(VideoRenderer, NothingIsDrawnBeforeTheFirstFrame) {
    ASSERT_EQ(m_video.play(movie().c_str(), false, 0), 0);
    const std::array<float, 4> valueBefore = recordOf<std::array<float, 4>>("VideoParam");
    // Null serves as a marker: a draw that set anything up would leave a render pass here.
    m_game.renderer.m_sceneRenderPass = nullptr;
    EXPECT_EQ(m_video.draw(0.75f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_game.renderer.m_sceneRenderPass, nullptr) << "nothing set up for a draw";
    EXPECT_EQ((recordOf<std::array<float, 4>>("VideoParam")), valueBefore);

    untilAFrame();
    EXPECT_EQ(m_video.getScreenTexture(), &m_video.m_screenTexture);
    EXPECT_EQ(m_video.getScreenTexture2(), &m_video.m_screenTexture2);
    EXPECT_EQ(m_video.m_screenTexture.m_width, 64u);
    // Cleared so that the check below proves that draw itself puts its camera back.
    m_game.renderer.m_cameras[0] = nullptr;
    // Without beginScene the draw ends in this error, yet by then it has written the parameter and
    // set the pass and the camera, as the next checks show.
    EXPECT_EQ(m_video.draw(0.75f), Zizuz::ZE_RESULT_ALREADY_SET) << "outside a scene";
    // The argument of draw lands in the first component and the other three are zero.
    EXPECT_EQ((recordOf<std::array<float, 4>>("VideoParam")), (std::array<float, 4>{0.75f, 0.0f, 0.0f, 0.0f}));
    ASSERT_NE(m_game.renderer.m_sceneRenderPass, nullptr);
    EXPECT_STREQ(m_game.renderer.m_sceneRenderPass->getName(), "VideoScreen");
    EXPECT_EQ(m_game.renderer.m_cameras[0], &m_video.m_camera);

    // Inside a scene the quad is one render instance of the video effect.
    ASSERT_EQ(m_game.renderer.beginScene(0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_video.draw(0.5f), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<PRenderInstanceFields> drawn;
    // Commands lie one after another from m_listFirst up to m_listEnd. Their fields are copied out
    // before endScene and kick hand the list on, so the checks further down don't depend on it.
    for (PRenderCommand* command = m_game.renderer.m_listFirst;
         command != nullptr && command < m_game.renderer.m_listEnd; ++command) {
        if (command->m_opcode == kOpcodeRenderInstance) {
            drawn.push_back(readRenderInstanceRecord(*command));
        }
    }
    EXPECT_EQ(m_game.renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
    // The render thread runs the draw, which lets go of the textures it pins.
    EXPECT_EQ(m_game.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    // The wait also protects TearDown, which would otherwise close the renderer while the draw
    // might still hold its textures.
    EXPECT_EQ(getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].m_effectVariant, m_effect);
    EXPECT_EQ(drawn[0].m_meshSegment, &m_video.m_screenQuad->m_mesh->m_meshSegments[0]);
}

TEST_F(VideoRenderer, AMovieThatEndsIsStoppedOnTheNextUpdateAndItsTextureReleased) {
    ASSERT_EQ(m_video.play(movie().c_str(), false, 0), 0);
    untilAFrame();
    ASSERT_TRUE(m_video.m_screenTexture.isCreated());
    // At most 40 steps of 0.1 s, eight times the length of the movie.
    for (int step = 0; step < 40 && m_video.isOpen(); ++step) {
        m_video.advance(0.1f);
        // advance may have just closed the movie. Another updateTextures in that same step would
        // release the texture, and the state between the two calls could not be checked.
        if (m_video.isOpen()) {
            m_video.updateTextures();
        }
    }
    ASSERT_FALSE(m_video.isOpen()) << "half a second of movie ends within four seconds";
    EXPECT_TRUE(m_video.m_screenTexture.isCreated()) << "until the next update";
    m_video.updateTextures();
    EXPECT_FALSE(m_video.m_screenTexture.isCreated());
    EXPECT_FALSE(m_video.isPlaying());
    EXPECT_EQ(m_video.getScreenTexture(), &m_black) << "no texture to show";
    EXPECT_TRUE(m_video.advance(0.1f)) << "no decoder is open";
}

// terminate goes further than the end of a movie: the fallback texture and the sampler go as well,
// and the screen texture becomes null instead of black. TearDown still calls close afterwards, so
// close has to accept a terminated renderer.
TEST_F(VideoRenderer, TerminateReleasesWhatInitialiseMade) {
    ASSERT_EQ(m_video.play(movie().c_str(), false, 0), 0);
    untilAFrame();
    m_video.terminate();
    EXPECT_FALSE(m_video.isOpen());
    EXPECT_FALSE(m_video.m_samplerCreated);
    EXPECT_FALSE(m_video.m_fallbackTexture.isCreated());
    EXPECT_FALSE(m_video.m_screenTexture.isCreated());
    EXPECT_EQ(m_video.getScreenTexture(), nullptr) << "the default texture is cleared";
}

}  // namespace
