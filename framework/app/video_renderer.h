// FVideoRenderer: the movie player of the framework. It plays one movie into
// two textures and draws them as a full-screen quad with the video effect's
// "VideoScreen" technique, or hands the textures to the field view for the
// pictures of in-world screens.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/framework/video/video_player.h"
#include "engine/scene/camera_perspective.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PMeshInstance;
class PRendererBase;
class PShaderParameterDefinition;
class PTextureCommonBase;
}  // namespace PRendering
}  // namespace Zizuz

class FVideoRenderer : public Zizuz::PVideo::PVideoPlayer {
public:
    static constexpr std::uint32_t kFallbackSize = 16;
    static constexpr std::uint32_t kFallbackTexel = 0xFF008080u;
    static constexpr std::uint32_t kMaxPath = 260;

    FVideoRenderer();
    ~FVideoRenderer();
    FVideoRenderer(const FVideoRenderer&) = delete;
    FVideoRenderer& operator=(const FVideoRenderer&) = delete;

    // Keeps the default texture, makes the fallback texture, the camera, the
    // sampler state, the video material (in the cluster, from the effect)
    // with its textures and sampler bound, and the screen quad. 0; else the
    // first failure (5 for a binding of no texture kind, 3 for one that
    // would leave the buffer, 19 for a missing parameter, 13 for an object
    // the cluster cannot make).
    Zizuz::PResult initialize(Zizuz::PCluster* cluster, Zizuz::PRendering::PEffectVariant* videoEffect,
                              Zizuz::PRendering::PTexture2D* defaultTexture, Zizuz::PRendering::PRendererBase* renderer);
    // 9 with "FVideoRenderer::play(): file does not exist: %s" when there is
    // no such file (a running movie goes on); 9 when the player cannot open
    // it; else 0, the movie playing.
    int play(const char* path, bool loop, std::int32_t mode);
    bool isPlaying() const { return PVideoPlayer::isPlaying(); }
    // Once a frame: a movie that ended is stopped; a playing one uploads its
    // current frame.
    void updateTextures();
    // The step to the open decoder; true when none is open.
    bool advance(float timeStep);
    // Draws the quad with "VideoParam" = (value, 0, 0, 0) once a frame was
    // uploaded while the movie plays; 0 when there is nothing to draw yet.
    Zizuz::PResult draw(float value);
    // The movie's textures once a frame exists, else the default (first)
    // and the fallback (second) texture.
    Zizuz::PRendering::PTextureCommonBase* getScreenTexture();
    Zizuz::PRendering::PTextureCommonBase* getScreenTexture2();
    void setVolume(float volume) { m_volume = volume; }
    float getVolume() const { return m_volume; }
    std::int32_t getMode() const { return m_mode; }
    std::int32_t getFramesUploaded() const { return m_framesUploaded; }
    bool hasNewFrame() const { return m_newFrame != 0; }
    int stop();
    // Stops, waits a second for the player's threads, closes and releases
    // everything initialize made.
    void terminate();

    Zizuz::PRendering::PSamplerState m_samplerState;
    bool m_samplerCreated = false;
    const Zizuz::PRendering::PShaderParameterDefinition* m_videoParameter = nullptr;
    Zizuz::PRendering::PTexture2D m_screenTexture;
    Zizuz::PRendering::PTexture2D m_screenTexture2;
    Zizuz::PRendering::PTexture2D* m_defaultTexture = nullptr;
    Zizuz::PRendering::PTexture2D m_fallbackTexture;
    Zizuz::PRendering::PMaterial* m_material = nullptr;
    Zizuz::PRendering::PMeshInstance* m_screenQuad = nullptr;
    std::int32_t m_framesUploaded = 0;
    std::uint8_t m_newFrame = 0;
    Zizuz::PCameraPerspective m_camera;
    float m_aspect = 1.0f;
    std::int32_t m_mode = 0;
    float m_volume = 1.0f;

private:
    bool hasFrame() const;
    void releaseScreenTexture();

    Zizuz::PRendering::PRendererBase* m_renderer = nullptr;
    // The movie play started and not yet stopped: a player that lost its
    // stream since ended by itself.
    bool m_started = false;
};
