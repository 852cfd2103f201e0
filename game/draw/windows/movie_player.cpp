#include "game/draw/windows/movie_player.h"

#include <cstdio>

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
    if (app->getVideoRenderer().play(path, loop != 0, textureOnly) == 0) {
        return true;
    }
    frameworkLog(1, "ムービーの再生に失敗しました: %s\n", name);
    return false;
}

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
                const FieldScene* field = app->getFieldMap();
                skip = skip || (field != nullptr && field->isEventControlBusy());
                if (skip) {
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
            if (video == nullptr || !video->isPlaying()) {
                state = kFinished;
            }
            break;
        }
        case kFadingOut:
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
    if (video.isPlaying()) {
        video.updateTextures();
        frameFetched = frameFetched || video.getFramesUploaded() > 0;
    }
    if (!frameFetched || textureOnly != 0 || video.getFramesUploaded() == 0) {
        return false;
    }
    // The frame is a scene of its own, drawn darker as the skip fades it.
    if (app->renderer.beginScene(0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    const Zizuz::PResult drawn = video.draw(1.0f - fade);
    const Zizuz::PResult ended = app->renderer.endScene();
    return drawn == Zizuz::ZE_RESULT_NO_ERROR && ended == Zizuz::ZE_RESULT_NO_ERROR;
}
