// The event skip's per-tick step and the closing states of its menu; a
// skip cuts the map's event-table event short through the field. The menu
// opens through the field map's event table and event control, which come
// with the field map.
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"

namespace {

constexpr float kMenuEaseTime = 0.125f;
constexpr float kBlinkRate = 5.5f;
constexpr float kInputCooldownAfterSkip = 0.5f;

}  // namespace

void KX3App::pauseEventForSkip() {
    m_eventPaused = 1;
    setSpeedScale(0.0f, 1, 0.0f, 0);
}

void KX3App::resumeEventAfterSkip() {
    m_eventPaused = 0;
    setSpeedScale(1.0f, 0, 0.0f, 0);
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
        if (FieldScene* field = getFieldMap(); field != nullptr && field->skipTableEvent() < 0) {
            frameworkLog(6, "未登録イベントはスキップできません。\n");
        }
    }
    m_eventSkipState = 0;
    m_eventSkipDim = LerpedValue<float>();
    m_eventSkipMenuAlpha = LerpedValue<float>();
    m_eventSkipBlink = 0.0f;
    m_eventSkipCooldown = 0.0f;
}

void KX3App::updateEventSkip(float dt) {
    const FieldScene* field = getFieldMap();
    const bool inputAsked = m_fastForwardBlocked == 0 && field != nullptr && field->isEventScriptRunning() &&
                            m_letterbox.target != 0.0f && isSkipAllowed();
    // The menu takes no input while its dim level still moves or just after
    // a choice.
    if (inputAsked && !m_eventSkipDim.isRunning() && m_eventSkipCooldown <= 0.0f) {
        switch (m_eventSkipState) {
        case 5:
            m_eventSkipState = 6;
            m_eventSkipDim.set(0.0f, kMenuEaseTime, 0);
            m_eventSkipMenuAlpha.set(0.0f, kMenuEaseTime, 0);
            break;
        case 6:
        case 9:
            finishEventSkip();
            break;
        case 7:
        case 8:
            m_eventSkipDim.set(1.0f, kMenuEaseTime, 0);
            m_eventSkipMenuAlpha.set(0.0f, kMenuEaseTime, 0);
            m_skipVariant = m_eventSkipState == 8 ? 1 : 0;
            m_eventSkipCooldown = kInputCooldownAfterSkip;
            m_eventSkipState = 9;
            break;
        default:
            break;
        }
    }
    m_eventSkipDim.update(dt);
    m_eventSkipMenuAlpha.update(dt);
    m_eventSkipBlink += kBlinkRate * dt;
    m_eventSkipCooldown = m_eventSkipCooldown > dt ? m_eventSkipCooldown - dt : 0.0f;
}
