// The player's skip of an event the map's event table started: the event
// counts as done, the field is put back as at any event's end, and the
// event's end part runs on the event thread so that the story reaches the
// state the whole event would have left. What the application's skip menu
// reads of the map's events: the event control's skippable event and the
// running table event's row; the skip menu's pause of the field.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"

std::int32_t FieldMap::skipTableEvent() {
    const EventTable::Event* row =
        m_eventTable != nullptr && m_runningEventId != 0
            ? m_eventTable->findEvent(static_cast<std::int16_t>(m_runningEventId))
            : nullptr;
    if (app == nullptr || row == nullptr) {
        return -1;
    }
    setEventEndFlag(m_runningEventId);
    m_eventControl.finalizeEvent(false);
    if (KX3Script* system = app->getSystemScript(); system != nullptr) {
        runHook(*system, "FC_EventLast");
    }
    char end[48];
    (void)snprintf_s(end, sizeof end, "%s_END", row->function);
    return startScriptFunction(&m_scripts[kMapScript], &m_fieldThreads[0], end, false, true, true, true) ? 1 : 0;
}

FieldScene::ControlledEvent FieldMap::getControlledEvent() const {
    ControlledEvent event;
    event.running = m_eventControl.getSkipThread() != nullptr;
    event.immediate = m_eventControl.isSkipImmediate();
    event.faded = m_eventControl.isSkipFaded();
    event.byConfirm = m_eventControl.isSkipByConfirm();
    return event;
}

bool FieldMap::isEventScriptRunning() const {
    return FieldScene::isEventScriptRunning() || m_fieldThreads[0].isRunning();
}

std::int32_t FieldMap::getEventThreadScriptId() const { return m_fieldThreads[0].m_kindId; }

bool FieldMap::hasRunningEventRow() const {
    return m_eventTable != nullptr && m_runningEventId != 0 &&
           m_eventTable->findEvent(static_cast<std::int16_t>(m_runningEventId)) != nullptr;
}

std::uint16_t FieldMap::getRunningEventSeenFlag() const {
    const EventTable::Event* row = m_eventTable != nullptr && m_runningEventId != 0
                                       ? m_eventTable->findEvent(static_cast<std::int16_t>(m_runningEventId))
                                       : nullptr;
    return row != nullptr ? row->endFlag : 0;
}

void FieldMap::pauseForEventSkip(bool paused) {
    const auto hold = [paused](ScriptThread& thread) { paused ? thread.pause() : thread.resume(); };
    for (ScriptScnThread& thread : m_fieldThreads) {
        hold(thread);
    }
    hold(m_transitionThread);
    for (ScriptScnThread& thread : m_standaloneThreads) {
        hold(thread);
    }
    hold(m_menuScriptThread);
    const auto freeze = [paused](Window& window) {
        window.m_flags = paused ? window.m_flags | Window::kFrozen : window.m_flags & ~Window::kFrozen;
    };
    freeze(m_msgWindow);
    for (PopupMsgWindow& popup : m_popupWindows) {
        freeze(popup);
    }
}
