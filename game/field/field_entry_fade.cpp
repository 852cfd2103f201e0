// The screen coming back at the end of a field entry.
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/title/now_loading_renderer.h"

namespace {

constexpr float kEntryFadeIn = 0.3f;

void clearFadeChannel(KX3App::FadeChannels& fades, std::uint32_t channel) {
    fades.kind[channel] = 0;
    fades.elapsed[channel] = 0.0f;
    fades.duration[channel] = 0.0f;
    fades.state[channel] = 0;
    fades.done[channel] = 0;
    fades.amount[channel] = 0.0f;
    fades.start[channel] = 0.0f;
}

}  // namespace

void FieldMap::fadeInAfterEntry() {
    KX3App::FadeChannels& fades = app->getFadeChannels();
    for (std::uint32_t channel : {4u, 1u, 2u, 3u}) {
        clearFadeChannel(fades, channel);
    }
    if (fades.state[0] == 2) {
        // Already coming back.
        clearFadeChannel(fades, 0);
        return;
    }
    // Requested or drawing alike: which of the two the loading thread has
    // reached must not decide the picture.
    if (app->getNowLoadingRenderer().getState() != NowLoadingRenderer::kIdle) {
        app->fadeOut(0, 0, 0.0f, 1.0f);
    }
    app->fadeIn(0, 4, kEntryFadeIn, 1.0f);
}
