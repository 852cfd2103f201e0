// The event skip: its per-tick step, the menu's input (opening it, resume,
// skip or a refused skip, the closing states) and the skip itself, which
// fast-forwards the event control's event or cuts the map's event-table
// event short through the field.
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"

namespace {

constexpr float kMenuEaseTime = 0.125f;
constexpr float kBlinkRate = 5.5f;
constexpr float kInputCooldownAfterSkip = 0.5f;
// Input actions of the pad: the skip button, and the two menu choices.
constexpr std::uint32_t kSkipButton = 9;
constexpr std::uint32_t kSkipChoice = 3;
constexpr std::uint32_t kSkipChoiceSecond = 0;
constexpr std::uint16_t kSkipDenyFlag = 842;
constexpr std::int32_t kDeniedText = 31;
constexpr std::int32_t kDeniedSe = 35004;
constexpr std::int32_t kChosenSe = 35002;
constexpr std::int32_t kSceneScriptId = 2;

}  // namespace

void KX3App::pauseEventForSkip() {
    m_eventPaused = 1;
    setSpeedScale(0.0f, 1, 0.0f, 0);
    if (FieldScene* field = getFieldMap(); field != nullptr) {
        field->pauseForEventSkip(true);
    }
    if (FSoundBase* sound = getSoundManager(); sound != nullptr) {
        (void)sound->pauseAll();
    }
}

void KX3App::resumeEventAfterSkip() {
    m_eventPaused = 0;
    setSpeedScale(1.0f, 0, 0.0f, 0);
    if (FieldScene* field = getFieldMap(); field != nullptr) {
        field->pauseForEventSkip(false);
    }
    if (FSoundBase* sound = getSoundManager(); sound != nullptr) {
        (void)sound->resumeAll();
    }
}

void KX3App::finishEventSkip() {
    if (m_eventSkipState != 6 && m_eventSkipState != 9) {
        return;
    }
    // A skip (state 9) also cuts the event short and shows the loading
    // screen meanwhile.
    resumeEventAfterSkip();
    if (m_eventSkipState == 9) {
        m_nowLoading.setIconStart(isShortWait() ? NowLoadingRenderer::kShortIconLimit : NowLoadingRenderer::kIconLimit);
        (void)skipEventNow();
    }
    m_eventSkipState = 0;
    m_eventSkipDim = LerpedValue<float>();
    m_eventSkipMenuAlpha = LerpedValue<float>();
    m_eventSkipBlink = 0.0f;
    m_eventSkipCooldown = 0.0f;
}

bool KX3App::skipEventNow() {
    FieldScene* field = getFieldMap();
    if (field == nullptr) {
        return false;
    }
    const FieldScene::ControlledEvent controlled = field->getControlledEvent();
    if (controlled.running) {
        if (controlled.faded && !isFadeState(0, 2)) {
            fadeOut(2, 0, 0.0f, 1.0f);
        }
        field->skipControlledEvent();
        return false;
    }
    const std::int32_t started = field->skipTableEvent();
    if (started < 0) {
        frameworkLog(6, "未登録イベントはスキップできません。\n");
        return false;
    }
    if (started == 0) {
        return false;
    }
    m_skippableEvent = 0;
    return true;
}

bool KX3App::isInEvent() const {
    const FieldScene* field = getFieldMap();
    if (field == nullptr) {
        return false;
    }
    if (field->isBattleRunning()) {
        return true;
    }
    constexpr std::int32_t kCampAndShop = 0x3;
    return field->isEventScriptRunning() && !field->isMenuOpen(kCampAndShop);
}

bool KX3App::isEventSkipDenied() const {
    if (!checkFlag(kSkipDenyFlag)) {
        return false;
    }
    const std::int32_t chapter = getWork(108);
    if ((chapter < 22 || chapter > 33) && chapter != 37) {
        return true;
    }
    const FieldScene* field = getFieldMap();
    const std::uint16_t seen = field != nullptr ? field->getRunningEventSeenFlag() : 0;
    return seen == 0 || !checkFlag(seen);
}

void KX3App::setSkippableEvent(bool on) {
    m_skippableEvent = on ? 1 : 0;
    if (on) {
        for (std::uint32_t n = 246; n <= 255; ++n) {
            setWork(n, -1);
        }
    }
}

void KX3App::handleEventSkipInput() {
    // The menu takes no input while its dim level still moves or just after
    // a choice.
    if (m_eventSkipDim.isRunning() || m_eventSkipCooldown > 0.0f) {
        return;
    }
    FieldScene* field = getFieldMap();
    const bool vr = field != nullptr && field->isVrMode();
    switch (m_eventSkipState) {
    case 0: {
        const FieldScene::ControlledEvent controlled =
            field != nullptr ? field->getControlledEvent() : FieldScene::ControlledEvent();
        const bool pressed = !vr && (isPadAction(kSkipButton, 1, false) ||
                                     (controlled.running && controlled.byConfirm && checkAction(1000, 1)));
        if ((m_skippableEvent == 0 && !controlled.running) || !pressed || field == nullptr) {
            return;
        }
        if (!controlled.running && !field->hasRunningEventRow()) {
            return;
        }
        if (controlled.running && controlled.immediate) {
            m_skipVariant = 0;
            m_eventSkipState = 9;
            finishEventSkip();
            return;
        }
        pauseEventForSkip();
        m_eventSkipState = 1;
        m_eventSkipDim.set(vr ? 1.0f : 0.5f, kMenuEaseTime, 0);
        m_eventSkipMenuAlpha.set(1.0f, kMenuEaseTime, 0);
        return;
    }
    case 1: {
        if (isSystemMessageOpen(false)) {
            if (checkAction(1001, 1) || checkAction(1000, 1)) {
                closeSystemMessage();
            }
            return;
        }
        if (checkAction(1001, 1) || isPadAction(kSkipButton, 1, false)) {
            m_eventSkipState = 5;
            return;
        }
        if (vr) {
            return;
        }
        const std::int32_t variant = isPadAction(kSkipChoice, 1, false)         ? 7
                                     : isPadAction(kSkipChoiceSecond, 1, false) ? 8
                                                                                : 0;
        if (variant == 0) {
            return;
        }
        if (isEventSkipDenied()) {
            (void)showSystemMessage(getSystemText(kDeniedText), 3, true);
            (void)playSe(static_cast<std::uint16_t>(kDeniedSe), 1.0f);
        } else {
            m_eventSkipState = variant;
            (void)playSe(static_cast<std::uint16_t>(kChosenSe), 1.0f);
        }
        return;
    }
    case 5:
        m_eventSkipState = 6;
        m_eventSkipDim.set(0.0f, kMenuEaseTime, 0);
        m_eventSkipMenuAlpha.set(0.0f, kMenuEaseTime, 0);
        return;
    case 6:
    case 9:
        finishEventSkip();
        return;
    case 7:
    case 8:
        m_eventSkipDim.set(1.0f, kMenuEaseTime, 0);
        m_eventSkipMenuAlpha.set(0.0f, kMenuEaseTime, 0);
        m_skipVariant = m_eventSkipState == 8 ? 1 : 0;
        m_eventSkipCooldown = kInputCooldownAfterSkip;
        m_eventSkipState = 9;
        return;
    default:
        return;
    }
}

void KX3App::updateEventSkip(float dt) {
    FieldScene* field = getFieldMap();
    // A cut-scene of the map's own scene script under the cinema bars.
    const bool cinema = field != nullptr && field->getEventThreadScriptId() == kSceneScriptId && m_letterbox.target != 0.0f;
    if (m_fastForwardBlocked == 0 && field != nullptr && field->isEventScriptRunning() &&
        (cinema || field->getControlledEvent().running) && isSkipAllowed()) {
        handleEventSkipInput();
    }
    m_eventSkipDim.update(dt);
    m_eventSkipMenuAlpha.update(dt);
    m_eventSkipBlink += kBlinkRate * dt;
    m_eventSkipCooldown = m_eventSkipCooldown > dt ? m_eventSkipCooldown - dt : 0.0f;
}
