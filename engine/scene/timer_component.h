// Timer components: a one-shot countdown in world time that, when it runs
// out, sends "TimerElapsed" to its entity and queues one call of its script's
// entry point.
#pragma once

#include "engine/scene/scriptable_component.h"

namespace Zizuz {

class PCluster;

namespace PEvent {
class PEventHandlerList;
}

namespace PGameplay {

class PTimerComponent : public PScriptableComponent {
    ZIZUZ_REFLECTED_CLASS();

    PTimerComponent() : PScriptableComponent(getStaticClassDescriptor()) {}
    // Closes a context of its own.
    ~PTimerComponent() override;

    // Starts the countdown from the time-out, then stores the non-null arguments; 0.
    PResult bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script, lua_State* context) override;
    // Closes a context of its own and forgets the context; scheduler and script stay.
    void unbindScript() override;
    // 1 for null. A context of its own gives way to the given one.
    PResult setScriptContext(lua_State* context) override;
    // Timers are never scheduled; they queue single calls.
    bool isRunning() const override { return false; }
    // Runs in the other component's context (none when it has none); 1 for null.
    virtual PResult setContextFromScriptableComponent(PScriptableComponent* component);

    // Once per frame of world time. On expiry the timer stops, whatever else
    // fails: 7 when a persistent script's context cannot be made, 19 when the
    // script lacks the entry point, else the queueing's result.
    PResult update(float elapsedSeconds);

    // Script methods.
    void reset() { m_remaining = m_timeOut; }
    void cancel() { m_remaining = 0.0f; }
    // Adds the handler of "TimerElapsed" to the list, made in the cluster when missing.
    void addEventTypes(PEvent::PEventHandlerList* handlers, PCluster* cluster);

    bool isCounting() const { return m_remaining > 0.0f; }
    float getRemaining() const { return m_remaining; }

    float m_timeOut = 0.0f;
    float m_remaining = 0.0f;
};

}  // namespace PGameplay
}  // namespace Zizuz
