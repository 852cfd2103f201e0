// Presentation controls of the application: the two game-speed factors, the
// captured-scene backdrop's strength, the skip hint's alpha and the resets
// the field runs when it starts.
#include "game/app/kx3_app.h"
#include "game/app/field_scene.h"

namespace {

void setEasedFactor(LerpedValue<float>& factor, float value, float easeTime, std::int32_t curve) {
    factor.reset(value);
    if (easeTime > 0.0f) {
        factor.start = value;
        factor.end = 1.0f;
        factor.duration = easeTime;
        factor.curve = curve;
    }
}

// Towards end: over the time from the present value, at once with time 0.
void easeTowards(LerpedValue<float>& value, float end, float time) {
    value.end = end;
    value.elapsed = 0.0f;
    if (time != 0.0f) {
        value.start = value.current;
        value.duration = time;
        value.curve = 0;
    } else {
        value.start = end;
        value.current = end;
        value.duration = 0.0f;
    }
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
    m_captureRequest |= kCaptureWithDepthOfField;
    easeTowards(m_captureBackdrop, 1.0f, fadeTime);
}

void KX3App::hideCaptureBackdrop(float fadeTime) { easeTowards(m_captureBackdrop, 0.0f, fadeTime); }

bool KX3App::isCaptureBackdropShown(bool ignoreHiddenTarget) const {
    if (ignoreHiddenTarget && m_captureBackdrop.end == 0.0f) {
        return false;
    }
    if (m_captureBackdrop.elapsed != m_captureBackdrop.duration) {
        return true;
    }
    return m_captureBackdrop.end > 0.0f;
}

bool KX3App::isCaptureBackdropChanging(bool ignoreHiddenTarget) const {
    if (ignoreHiddenTarget && m_captureBackdrop.end == 0.0f) {
        return false;
    }
    return m_captureBackdrop.elapsed != m_captureBackdrop.duration;
}

void KX3App::setSkipHint(bool show, float fadeTime) { easeTowards(m_skipHintAlpha, show ? 1.0f : 0.0f, fadeTime); }

void KX3App::resetDepthOfField() { m_depthOfField = DepthOfFieldParameters(); }

void KX3App::resetGlow() { m_glow = GlowParameters(); }

void KX3App::resetCharacterLerps(bool applyToCamera) {
    for (LerpedValue<float>& value : m_characterLerps) {
        value.reset(0.0f);
    }
    FieldScene* field = getFieldMap();
    if (applyToCamera && field != nullptr) {
        field->applyStoredCameraValue();
    }
}

void KX3App::resetPopupFaceSlots() {
    for (std::int32_t& slot : m_popupFaceSlots) {
        slot = -1;
    }
}
