// The field timer's start, stop and return after a map change: the sprite
// stands in the application's second draw list, which the field steps and
// draws among its registered entries.
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

namespace {

constexpr std::uint32_t kTimerList = 1;
constexpr float kTimerX = 854.0f;
constexpr float kSlideTime = 0.5f;

}  // namespace

bool FieldMap::startTimer(std::int32_t workIndex, std::int32_t hundredths, const char* endFunction) {
    if (app == nullptr || workIndex < 0 || workIndex >= static_cast<std::int32_t>(KX3App::kWorkCount)) {
        frameworkLog(1, "FieldMap::startTimer: work %d out of range\n", workIndex);
        return false;
    }
    m_timer.field = this;
    m_timer.workIndex = workIndex;
    app->setWork(static_cast<std::uint32_t>(workIndex), hundredths);
    (void)std::snprintf(m_timer.endFunction, sizeof m_timer.endFunction, "%s", endFunction != nullptr ? endFunction : "");
    m_timer.isSuspended = 0;
    m_timer.carry = 0.0f;
    m_timer.setPosition(kTimerX, 0.0f, 0.0f);
    m_timer.moveTo(kTimerX, 0.0f, 0.0f, 0);
    m_timer.moveTo(kTimerX, 64.0f, kSlideTime, 2);
    return addToDrawList(&m_timer, &app->windowLists[kTimerList]);
}

void FieldMap::stopTimer() {
    if (app != nullptr && m_timer.workIndex >= 0) {
        app->setWork(static_cast<std::uint32_t>(m_timer.workIndex), 0);
    }
    m_timer.workIndex = -1;
    m_timer.removeFromList();
}

void FieldMap::restoreTimer() {
    if (app != nullptr && m_timer.workIndex >= 0) {
        m_timer.field = this;
        (void)addToDrawList(&m_timer, &app->windowLists[kTimerList]);
    }
}
