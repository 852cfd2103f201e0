// The framework's movie renderer: play, per-frame upload, the full-screen
// draw with the video effect and the textures the field view shows.
#include "framework/app/video_renderer.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "framework/app/primitive_renderer.h"
#include "framework/app/render_utilities.h"
#include "framework/core/file.h"

using namespace Zizuz::PRendering;

namespace {

// Slept by terminate after it stops an open movie, before it closes the player and drops the
// textures.
constexpr std::uint32_t kShutdownWaitMilliseconds = 1000;

}  // namespace

FVideoRenderer::FVideoRenderer() {
    // The camera's defaults: 45 degrees, near 0.1 and far 10000.
    m_camera.updateProjection();
}

// Also runs after terminate, so each release has to bear repeating: releaseScreenTexture tests
// isCreated and the sampler goes by m_samplerCreated. Unlike terminate, this path does not wait
// after a movie.
FVideoRenderer::~FVideoRenderer() {
    close();
    releaseScreenTexture();
    m_screenTexture2.releaseResources();
    m_fallbackTexture.releaseResources();
    if (m_samplerCreated) {
        m_samplerState.releaseResource();
    }
}

Zizuz::PResult FVideoRenderer::initialize(Zizuz::PCluster* cluster, PEffectVariant* videoEffect,
                                          PTexture2D* defaultTexture, PRendererBase* renderer) {
    // Kept before the first step that can fail, so getScreenTexture has its default to return even
    // when initialize ends early.
    m_defaultTexture = defaultTexture;
    m_renderer = renderer;
    Zizuz::PResult result = fillTexture(&m_fallbackTexture, kFallbackSize, kFallbackSize, kFallbackTexel);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    {
        Zizuz::PDeviceContextLockGuard lock;
        (void)getRenderInterfaceLocked().getBackBufferSize(&width, &height, nullptr);
    }
    // A height of 0 gives 1.0 instead of a division by zero; 1920 by 1080 gives about 1.78.
    m_aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    m_camera.updateFromTransform();
    if (m_renderer != nullptr) {
        m_renderer->setCamera(&m_camera, 0);
    }
    // The flag lets initialize run again without creating the sampler twice. terminate clears it,
    // so a later initialize creates the state anew.
    if (!m_samplerCreated) {
        // Linear filtering, clamped addressing.
        m_samplerState.m_minFilter = 1;
        m_samplerState.m_magFilter = 1;
        m_samplerState.m_wrapS = 1;
        m_samplerState.m_wrapT = 1;
        m_samplerState.m_wrapR = 2;
        result = m_samplerState.createResource();
        if (result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        m_samplerCreated = true;
    }
    // Tested only now, so the fallback texture and the sampler exist even when this returns.
    // terminate or the destructor releases them.
    if (cluster == nullptr || videoEffect == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    m_material = videoEffect->createMaterial(cluster);
    if (m_material == nullptr) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    PParameterBuffer* buffer = m_material->m_parameterBuffer;
    // "VideoParam" may be missing: the pointer is then null and draw skips the upload. A missing
    // "LinearClampSamplerState" below, by contrast, fails initialize.
    m_videoParameter = findShaderParameter(buffer, "VideoParam");
    result = setTextureByName(buffer, "VideoScreenTexture", &m_screenTexture, &m_samplerState, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = setTextureByName(buffer, "VideoScreenTexture2", &m_screenTexture2, &m_samplerState, 0);
    }
    // Each binding runs only if the one before it succeeded, so the result returned is that of the
    // first failure.
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        const PShaderParameterDefinition* sampler = findShaderParameter(buffer, "LinearClampSamplerState");
        result = sampler == nullptr ? Zizuz::ZE_RESULT_OBJECT_NOT_FOUND
                                    : setSamplerParameterRecord(buffer, sampler, &m_samplerState);
    }
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Made last, from m_material. draw relies on this order: it tests only the quad before it
    // reads the material's parameter buffer.
    m_screenQuad = createFullScreenQuad(*cluster, m_material, false, &Zizuz::PGeometry::g_renderDataTypeVertex, 0);
    return m_screenQuad != nullptr ? Zizuz::ZE_RESULT_NO_ERROR : Zizuz::ZE_RESULT_OUT_OF_MEMORY;
}

// Releases the first texture only; the second and the fallback stay until terminate or the
// destructor. The isCreated test allows repeated calls, as in terminate, which calls this twice.
void FVideoRenderer::releaseScreenTexture() {
    if (m_screenTexture.isCreated()) {
        m_screenTexture.releaseResources();
    }
}

// Both path checks come before any state changes, so a refused path leaves the running movie and
// its counters alone. The loop argument is ignored, and mode is only stored for getMode.
int FVideoRenderer::play(const char* path, bool, std::int32_t mode) {
    if (path == nullptr || !FFile::fileExists(path, 0, nullptr)) {
        Zizuz::logPrintf(1, "FVideoRenderer::play(): file does not exist: %s", path != nullptr ? path : "");
        return 9;
    }
    char fullPath[kMaxPath];
    // The terminator needs a place too: with kMaxPath at 260, a path of 259 characters fits and
    // one of 260 is refused.
    if (std::strlen(path) >= sizeof fullPath) {
        // A cut path would name another file.
        Zizuz::logPrintf(1, "FVideoRenderer::play(): path too long: %s", path);
        return 9;
    }
    std::strcpy(fullPath, path);
    // Back to 0, so hasFrame is false and the getters return the default and fallback textures
    // until the new movie's first frame is uploaded.
    m_framesUploaded = 0;
    m_newFrame = 0;
    m_mode = mode;
    if (PVideoPlayer::isPlaying()) {
        PVideoPlayer::stop();
        releaseScreenTexture();
    }
    // The player plays each movie once: looping is the caller's, by playing again.
    m_started = PVideoPlayer::open(fullPath);
    return m_started ? 0 : 9;
}

// m_newFrame is cleared first, so hasNewFrame is true only when this very call uploaded a frame.
void FVideoRenderer::updateTextures() {
    m_newFrame = 0;
    // stop and terminate clear m_started themselves, so a set flag with no open stream means the
    // movie ran out. This branch then runs once per movie.
    if (m_started && !isOpen()) {
        // The stream ended by itself.
        m_started = false;
        PVideoPlayer::stop();
        releaseScreenTexture();
        return;
    }
    if (!PVideoPlayer::isPlaying()) {
        return;
    }
    m_newFrame = uploadFrame(m_screenTexture, m_screenTexture2) ? 1 : 0;
    // Stops counting at 2: after three uploads the value is still 2, so a long movie cannot
    // overflow it. hasFrame needs only 1.
    if (m_newFrame != 0 && m_framesUploaded < 2) {
        ++m_framesUploaded;
    }
}

// With no open stream the || ends early: update is not called and the answer is true.
bool FVideoRenderer::advance(float timeStep) { return !isOpen() || update(timeStep); }

bool FVideoRenderer::hasFrame() const { return m_framesUploaded >= 1; }

Zizuz::PResult FVideoRenderer::draw(float value) {
    // Having nothing to draw counts as success, so the caller may call this every frame, whether
    // or not a movie runs.
    if (!hasFrame() || !PVideoPlayer::isPlaying() || m_renderer == nullptr || m_screenQuad == nullptr) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    // Set on every draw, so the quad does not depend on the camera the renderer was left with
    // since initialize.
    m_renderer->setCamera(&m_camera, 0);
    const float parameter[4] = {value, 0.0f, 0.0f, 0.0f};
    if (m_videoParameter != nullptr) {
        (void)setMaterialParameter(m_material->m_parameterBuffer, m_videoParameter, parameter, sizeof parameter);
    }
    m_renderer->m_sceneRenderPass = findOrCreateSceneRenderPassType("VideoScreen");
    return FPrimitiveRenderer::drawMeshInstance(m_screenQuad, m_renderer);
}

// m_framesUploaded keeps its value when a movie stops, so hasFrame alone is not enough. The
// isCreated test is what brings back the default texture once the first texture is released.
PTextureCommonBase* FVideoRenderer::getScreenTexture() {
    return hasFrame() && m_screenTexture.isCreated() ? static_cast<PTextureCommonBase*>(&m_screenTexture)
                                                     : m_defaultTexture;
}

PTextureCommonBase* FVideoRenderer::getScreenTexture2() {
    return hasFrame() && m_screenTexture2.isCreated() ? &m_screenTexture2 : &m_fallbackTexture;
}

// With m_started cleared, the next updateTextures does not take the closed stream for a movie that
// ended by itself.
int FVideoRenderer::stop() {
    m_started = false;
    PVideoPlayer::stop();
    releaseScreenTexture();
    return 0;
}

void FVideoRenderer::terminate() {
    m_started = false;
    // Read before stop, since afterwards it would no longer tell whether a movie had been open.
    const bool open = isOpen();
    PVideoPlayer::stop();
    releaseScreenTexture();
    // Only an open movie has decoder threads to let go; a shutdown that never
    // played one does not wait.
    if (open) {
        Zizuz::sleep(kShutdownWaitMilliseconds);
    }
    close();
    // The quad and the material are only forgotten here, not deleted: both were created through
    // the cluster handed to initialize. A null quad also makes draw return early.
    m_screenQuad = nullptr;
    m_material = nullptr;
    if (m_samplerCreated) {
        m_samplerState.releaseResource();
        m_samplerCreated = false;
    }
    releaseScreenTexture();
    m_screenTexture2.releaseResources();
    m_defaultTexture = nullptr;
    m_fallbackTexture.releaseResources();
    m_framesUploaded = 0;
}
