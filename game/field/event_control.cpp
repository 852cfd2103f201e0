/*
 * Resets the state an event leaves behind, group by group, with the constructor running the same
 * clearing steps. Lists are emptied by zeroing their counts, so old entries stay in the arrays and
 * only the count tells what is valid.
 */
#include "game/field/event_control.h"

#include <cstring>

#include "game/app/kx3_app.h"

EventControl::EventControl() {
    clearParticipants();
    clearEffectSlots();
    clearEventAssets();
    clearSavedCharacterFlags();
}

void EventControl::endSkip(KX3App* app) {
    if (m_busy != 0) {
        m_busy = 0;
        m_firstFrame = 0;
    }
    if (app != nullptr) {
        app->resetFlag(843);
    }
    // Runs even when no skip was busy, and puts back the values a new object starts with, faded
    // included.
    setSkipThread(nullptr, false, true, false);
}

void EventControl::setSkipThread(ScriptScnThread* thread, bool immediate, bool faded, bool byConfirm) {
    m_skipThread = thread;
    m_skipImmediate = immediate ? 1 : 0;
    m_skipFaded = faded ? 1 : 0;
    m_skipByConfirm = byConfirm ? 1 : 0;
}

// Drops the id candidates and the picked id too.
void EventControl::clearParticipants() {
    m_participantCount = 0;
    clearIdCandidates();
}

void EventControl::clearIdCandidates() {
    m_idCandidateCount = 0;
    m_pickedId = -1;
}

// Wiped in full because the slots have no count to reset.
void EventControl::clearEffectSlots() { std::memset(m_effectSlots, 0, sizeof m_effectSlots); }

void EventControl::clearEventAssets() {
    m_eventAssetCount = 0;
    m_assetsFrozen = 0;
}

void EventControl::clearSavedCharacterFlags() { m_savedFlagCount = 0; }
