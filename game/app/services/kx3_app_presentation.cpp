// Presentation controls of the application: the two game-speed factors, the
// captured-scene backdrop's strength, the skip hint's alpha and the resets
// the field runs when it starts.
#include "game/app/kx3_app.h"
#include "game/app/field_scene.h"

namespace {

void setEasedFactor(LerpedValue<float>& factor, float value, float easeTime, std::int32_t curve) {
    // The factor first jumps to the value, so that the ease set next starts from there and leads
    // back to 1. A value of 0.25 with an ease time of 2 returns to normal over that time; with 0
    // it stays at 0.25 until the next call.
    factor.set(value, 0.0f, curve);
    if (easeTime > 0.0f) {
        factor.set(1.0f, easeTime, curve);
    }
}

// Towards end: over the time from the present value, at once with time 0.
void easeTowards(LerpedValue<float>& value, float end, float time) {
    value.set(end, time, 0);
}

}  // namespace

void KX3App::setSpeedScale(float value, std::uint8_t running, float easeTime, std::int32_t curve) {
    m_speedScaleRunning = running;
    setEasedFactor(m_speedScale, value, easeTime, curve);
}

void KX3App::setSecondSpeedScale(float value, std::uint8_t running, float easeTime, std::int32_t curve) {
    m_secondSpeedScaleRunning = running;
    setEasedFactor(m_secondSpeedScale, value, easeTime, curve);
}

void KX3App::showCaptureBackdrop(float fadeTime) {
    // The request bit is added to those already set, so other pending requests stay.
    m_captureRequest |= kCaptureWithDepthOfField;
    easeTowards(m_captureBackdrop, 1.0f, fadeTime);
}

void KX3App::hideCaptureBackdrop(float fadeTime) { easeTowards(m_captureBackdrop, 0.0f, fadeTime); }

bool KX3App::isCaptureBackdropShown(bool ignoreHiddenTarget) const {
    // With this option a backdrop that is fading out already counts as gone.
    if (ignoreHiddenTarget && m_captureBackdrop.target == 0.0f) {
        return false;
    }
    // A running fade counts as shown in either direction, so a fade to 0 still answers true until
    // it has ended. At rest the target alone decides.
    if (m_captureBackdrop.elapsed != m_captureBackdrop.duration) {
        return true;
    }
    return m_captureBackdrop.target > 0.0f;
}

bool KX3App::isCaptureBackdropChanging(bool ignoreHiddenTarget) const {
    if (ignoreHiddenTarget && m_captureBackdrop.target == 0.0f) {
        return false;
    }
    return m_captureBackdrop.elapsed != m_captureBackdrop.duration;
}

void KX3App::setSkipHint(bool show, float fadeTime) { easeTowards(m_skipHintAlpha, show ? 1.0f : 0.0f, fadeTime); }

void KX3App::resetDepthOfField() { m_depthOfField = DepthOfFieldParameters(); }

void KX3App::resetGlow() { m_glow = GlowParameters(); }

void KX3App::resetCharacterLerps(bool applyToCamera) {
    for (LerpedValue<float>& value : m_characterLerps) {
        // Each entry gets its own kind back, so the reset clears the value without changing how it
        // eases.
        value.set(0.0f, 0.0f, value.kind);
    }
    FieldScene* field = getFieldMap();
    // The camera is told only after the values are zeroed.
    if (applyToCamera && field != nullptr) {
        field->applyStoredCameraValue();
    }
}

void KX3App::resetPopupFaceSlots() {
    for (std::int32_t& slot : m_popupFaceSlots) {
        // -1 marks a free slot.
        slot = -1;
    }
}

void KX3App::releasePopupFaceSlot(std::int32_t slot) {
    // Numbers outside the three slots are ignored, so a caller holding -1 may pass it.
    if (slot >= 0 && slot < 3) {
        m_popupFaceSlots[slot] = -1;
    }
}
