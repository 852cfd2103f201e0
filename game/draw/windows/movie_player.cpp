/*
 * Runs a full-screen movie from the choice of file to the last frame. playMovie resets the player
 * and hands a path to the application's video renderer; update then steps the state once a frame,
 * through playing, a skip's fade and stop, finished and idle, while render uploads the video
 * textures and draws them. The video belongs to the application, so the player learns that a movie
 * has ended by asking isPlaying. While the state is idle, update and render do nothing.
 */
#include "game/draw/windows/movie_player.h"

#include <cstdio>

#include "engine/d3d11/render_target_d3d11.h"
#include "framework/app/video_renderer.h"
#include "framework/core/file.h"
#include "framework/core/lerped_value.h"
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"

namespace {

// The inputs that skip a movie unless only action 9 may.
constexpr std::uint32_t kSkipActions[] = {0, 1, 2, 3, 8, 24, 25, 9};

bool exists(const char* path) { return FFile::fileExists(path, 0, nullptr); }

}  // namespace

bool playMovie(MoviePlayer& player, const char* name, std::uint8_t options, std::uint8_t loop,
               std::uint8_t textureOnly) {
    frameworkLog(2, "playMovie(%s)\n", name);
    player.options = options;
    player.playTime = 0.0f;
    player.state = MoviePlayer::kPlaying;
    // A skipped movie leaves fade at 1, and without this reset the next one would start black.
    player.fadeFrom = player.fadeTo = player.fade = 0.0f;
    player.fadeDuration = player.fadeElapsed = 0.0f;
    player.fadeCurve = 0;
    player.textureOnly = textureOnly;
    player.frameFetched = false;
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    char path[FVideoRenderer::kMaxPath];
    bool found = false;
    const std::int32_t language = app->getLanguage();
    // Languages 1 and 2 look in their own folder first and fall back to the common webm, then the
    // avi. In language 2 the name "op" is tried as data/movie_ko/webm/op.webm,
    // data/movie/webm/op.webm and data/movie/avi/op.avi.
    if (language == 1 || language == 2) {
        std::snprintf(path, sizeof path, language == 1 ? "data/movie_tc/webm/%s.webm" : "data/movie_ko/webm/%s.webm",
                      name);
        found = exists(path);
    }
    if (!found) {
        std::snprintf(path, sizeof path, "data/movie/webm/%s.webm", name);
        found = exists(path);
    }
    if (!found) {
        std::snprintf(path, sizeof path, "data/movie/avi/%s.avi", name);
        found = exists(path);
    }
    if (!found) {
        frameworkLog(1, "playMovie:: %s はありません。\n", path);
        return false;
    }
    // play answers 0 for success, the reverse of this function's bool.
    if (app->getVideoRenderer().play(path, loop != 0, textureOnly) == 0) {
        return true;
    }
    frameworkLog(1, "ムービーの再生に失敗しました: %s\n", name);
    return false;
}

// Leaves the player's state alone; update notices the stop through isPlaying.
void stopMovie() {
    KX3App* app = getApp();
    if (app != nullptr && app->getVideoRenderer().isPlaying()) {
        (void)app->getVideoRenderer().stop();
    }
}

void MoviePlayer::update(float dt) {
    if (state == kIdle) {
        return;
    }
    KX3App* app = getApp();
    // The cap lies above kSkipDelay, so a capped time still passes the skip test.
    playTime = playTime + dt < kPlayTimeCap ? playTime + dt : kPlayTimeCap;
    FVideoRenderer* video = app != nullptr ? &app->getVideoRenderer() : nullptr;
    switch (state) {
        case kPlaying: {
            if ((options & kNoSkip) == 0 && playTime >= kSkipDelay && app != nullptr) {
                bool skip = false;
                if ((options & kSkipOnAction9Only) != 0) {
                    skip = app->isPadAction(9, 1, false);
                } else {
                    for (std::uint32_t action : kSkipActions) {
                        skip = skip || app->isPadAction(action, 1, false);
                    }
                }
                // A busy event control skips the movie too, even when action 9 is the only input
                // allowed; kNoSkip shuts out both.
                const FieldScene* field = app->getFieldMap();
                skip = skip || (field != nullptr && field->isEventControlBusy());
                if (skip) {
                    // The fade step at the end of update already runs in this call. With updates
                    // of 0.125 s, fadeElapsed reaches 0.5 on the fourth and the fifth stops the
                    // movie.
                    fadeFrom = fade;
                    fadeTo = 1.0f;
                    fadeElapsed = 0.0f;
                    fadeCurve = 0;
                    fadeDuration = kSkipFade;
                    state = kFadingOut;
                }
            }
            if (video != nullptr) {
                (void)video->advance(dt);
            }
            // Tested after the skip, so a movie that ends in the same frame goes straight to
            // finished.
            if (video == nullptr || !video->isPlaying()) {
                state = kFinished;
            }
            break;
        }
        case kFadingOut:
            // Tested before this call's fade step, so the fully dark frame can be rendered once
            // before the video stops.
            if (fadeElapsed >= fadeDuration) {
                stopMovie();
                state = kStopping;
            }
            break;
        case kStopping:
            if (video == nullptr || !video->isPlaying()) {
                state = kFinished;
            }
            break;
        case kFinished:
            state = kIdle;
            break;
        default:
            break;
    }
    // Also guards the division: a duration of 0 never gets in.
    if (fadeElapsed < fadeDuration) {
        fadeElapsed = fadeElapsed + dt < fadeDuration ? fadeElapsed + dt : fadeDuration;
        const float t = easeLerpedTime(fadeCurve, fadeElapsed / fadeDuration);
        fade = fadeFrom + (fadeTo - fadeFrom) * t;
    }
}

bool MoviePlayer::render() {
    KX3App* app = getApp();
    if (state == kIdle || app == nullptr) {
        return false;
    }
    FVideoRenderer& video = app->getVideoRenderer();
    bool fetchedNow = false;
    if (video.isPlaying()) {
        video.updateTextures();
        fetchedNow = video.getFramesUploaded() > 0;
        frameFetched = frameFetched || fetchedNow;
    }
    // Until a first frame has arrived the caller keeps drawing its scene. With textureOnly the
    // textures are still updated above, but nothing is drawn here.
    if (!frameFetched || textureOnly != 0 || video.getFramesUploaded() == 0) {
        return false;
    }
    // Once the video has stopped, fetchedNow is false and drawFrame only clears to black.
    return drawFrame(*app, fetchedNow) == Zizuz::ZE_RESULT_NO_ERROR;
}

Zizuz::PResult MoviePlayer::drawFrame(KX3App& app, bool drawVideo) const {
    // The frame is drawn into the application's frame target, darker as a
    // skip fades it, and copied from there to the back buffer; without the
    // target it goes straight to the back buffer.
    Zizuz::PRendering::PRenderer& renderer = app.renderer;
    Zizuz::PRendering::PRenderTarget* target = app.getPostProcessTargets().frame;
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PRendering::initRenderTargetBinding(binding, target, 0);
    std::uint32_t width = app.getWidth();
    std::uint32_t height = app.getHeight();
    // The viewport must cover the target, whose size can differ from the application's.
    if (target != nullptr) {
        (void)Zizuz::PRendering::getRenderTargetDrawableSize(*target, &width, &height);
    }
    Zizuz::PResult result = renderer.setColourTarget(target != nullptr ? &binding : nullptr, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setDepthTarget(nullptr);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR && (result = renderer.beginScene(1)) == Zizuz::ZE_RESULT_NO_ERROR) {
        (void)renderer.setBlendMode(false, 6, 7);
        (void)renderer.setDepthTest(false, 7);
        (void)renderer.setDepthWrite(false);
        (void)renderer.setCullMode(0);
        if (drawVideo) {
            result = app.getVideoRenderer().draw(1.0f - fade);
        }
        // The scene was begun, so it is ended even when the draw failed, and the draw's error is
        // the one kept.
        const Zizuz::PResult ended = renderer.endScene();
        if (result == Zizuz::ZE_RESULT_NO_ERROR) {
            result = ended;
        }
    }
    (void)renderer.setColourTarget(nullptr, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR && target != nullptr) {
        result = app.copyBuffer(nullptr, target->m_texture, 0);
    }
    return result;
}
