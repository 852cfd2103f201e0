// What a field entry does to the screen and the chatter: the fades the map
// change left are cleared or faded back in, and a hurt member may speak up
// once the field is ready, while it still stands and someone is still low.
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/title/now_loading_renderer.h"

namespace {

constexpr std::uint16_t kEntryEffectFlag = 803;
constexpr std::uint16_t kEntryStrongEffectFlag = 802;
constexpr float kEntryFadeTime = 0.3f;
constexpr std::int32_t kHurtMembersKind = 15;
constexpr float kEntryChatterDelay = 0.2f;

// The chatter waits until the field runs freely again; by then the speaker
// may have been healed or fallen.
bool fieldIsReady(KX3App& app, std::uint16_t speaker) {
    const auto* field = dynamic_cast<const FieldMap*>(app.getFieldMap());
    return field != nullptr && !app.isMapChangeRequested() && !field->isEventScriptRunning() &&
           !field->isBattleRunning() && field->lowHpVoiceFilter(&speaker);
}

}  // namespace

void FieldMap::resetScreenOnEntry() {
    if (app == nullptr) {
        return;
    }
    KX3App& a = *app;
    for (const std::uint32_t channel : {4u, 1u, 2u, 3u}) {
        a.resetFades(channel);
    }
    stopScreenEffect(m_screenEffects, 0, false);
    const bool strong = a.checkFlag(kEntryStrongEffectFlag);
    if (strong || a.checkFlag(kEntryEffectFlag)) {
        if (!isBattleRunning() && m_runningEventId == 0) {
            playScreenEffect(m_screenEffects, strong ? 3 : 1, 1);
        }
        a.fadeIn(0, 0, kEntryFadeTime, 1.0f);
    } else if (a.isFadeState(0, 2)) {
        a.resetFades(KX3App::kFadeChannelCount);
    } else if (a.getNowLoadingRenderer().getState() != NowLoadingRenderer::kIdle) {
        // Requested or already drawing alike: which of the two the loading
        // thread has reached by now is a matter of timing and must not decide
        // the picture.
        a.fadeOut(0, 0, 0.0f, 1.0f);
        a.fadeIn(0, 0, kEntryFadeTime, 1.0f);
    } else {
        a.fadeIn(0, 0, kEntryFadeTime, 1.0f);
    }
    a.clearMaskedActions();
    a.getLetterboxBars() = {0.0f, 0.0f};
    a.restartTimer();
    // The effect the script asked for belongs to this entry only.
    a.resetFlag(kEntryEffectFlag);
    a.resetFlag(kEntryStrongEffectFlag);
}

void FieldMap::queueEntryChatter() {
    if (app != nullptr) {
        (void)app->triggerActiveVoice(kHurtMembersKind, 0, true, kEntryChatterDelay, &fieldIsReady);
    }
}
