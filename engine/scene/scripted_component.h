// Scripted components: a script whose entry point the scheduler runs every n
// frames for the component, with an entry point run once when it starts and
// one when it stops, suspended and resumed by scripts.
#pragma once

#include <cstdint>

#include "engine/scene/scriptable_component.h"

namespace Zizuz {
namespace PGameplay {

class PScriptedComponent : public PScriptableComponent {
    ZIZUZ_REFLECTED_CLASS();

    PScriptedComponent() : PScriptableComponent(getStaticClassDescriptor()) {}
    // For subclasses, which pass their own class.
    explicit PScriptedComponent(const PClassDescriptor* componentType) : PScriptableComponent(componentType) {}
    // Stops a running script first, so that no scheduled call outlives the component.
    ~PScriptedComponent() override;

    // Stores the non-null arguments, then starts the script with the given context.
    PResult bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script, lua_State* context) override;
    // Stops the script, then forgets the references.
    void unbindScript() override;
    // A new script drops the names that were only the old script's defaults,
    // so the new script's own defaults can apply; names set otherwise stay.
    PResult setScript(PScripting::PScript* script) override;
    // 1 for null. A context of its own gives way to the given one (closed
    // through the scheduler); a running entry point goes on in the new one.
    PResult setScriptContext(lua_State* context) override;

    // 7 without a scheduler or script, or when a persistent script's context
    // cannot be made; 0 at once when its own context runs already. The entry
    // point is scheduled (7 when the script lacks it) and the load entry point
    // queued once (its failure is answered at once).
    PResult startScript(lua_State* context);
    // Runs the unload entry point, takes the entry point off the scheduler and
    // closes a context of its own; 0 when unwired.
    PResult stopScript();
    bool isRunning() const override { return m_running; }

    // Script methods. 7 unless wired and running (suspend) or wired and
    // suspended (resume); else the scheduler's result.
    PResult suspendScript();
    PResult resumeScript();
    bool getIsRunning() const { return m_running; }
    // True with a context; else the script's own setting; false without a script.
    bool getIsPersistent() const;

    PString m_onLoadEntryPoint;
    PString m_onUnloadEntryPoint;
    std::uint32_t m_executionInterval = 1;
    bool m_suspendOnInitialization = false;
    bool m_running = false;

private:
    // The name is one of the script's functions.
    bool scriptHas(const PString& name) const;
};

}  // namespace PGameplay
}  // namespace Zizuz
