// The base of components whose behaviour is a script: the script, its entry
// point, the scheduler that runs it and the context it runs in, wired by the
// component's owner, and the hand-over of a replaced script to "onReload".
#pragma once

#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/scene/component.h"

struct lua_State;

namespace Zizuz {

namespace PScripting {
class PScheduler;
class PScript;
}  // namespace PScripting

namespace PGameplay {

class PScriptableComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    // Every derived class passes its own class; nothing is wired.
    explicit PScriptableComponent(const PClassDescriptor* componentType) : PComponent(componentType) {}
    // Forgets the references (it owns none of them) and frees the entry point.
    virtual ~PScriptableComponent();

    // Stores each argument that is not null; 0.
    virtual PResult bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script, lua_State* context);
    // Forgets scheduler, script and context.
    virtual void unbindScript();
    // 1 for null.
    virtual PResult setScheduler(PScripting::PScheduler* scheduler);
    virtual PScripting::PScheduler* getScheduler() const { return m_scheduler; }
    // Null is allowed.
    virtual PResult setScript(PScripting::PScript* script);
    virtual PScripting::PScript* getScript() const { return m_script; }
    // 1 for null.
    virtual PResult setScriptContext(lua_State* context);
    virtual lua_State* getScriptContext() const { return m_scriptContext; }
    // With a script, a non-empty name must be one of its functions (19
    // otherwise, nothing changes); 13 when the copy cannot be made.
    virtual PResult setEntryPoint(const char* name);
    virtual const PString& getEntryPoint() const { return m_entryPoint; }
    // Whether the derived class's script runs on the scheduler.
    virtual bool isRunning() const = 0;
    // Offers the new script to the running one's "onReload"; unless that
    // answers true the component is released and initialized empty.
    virtual void reloadScript(PScripting::PScript* newScript);

    PString m_entryPoint;
    PScripting::PScript* m_script = nullptr;
    PScripting::PScheduler* m_scheduler = nullptr;
    lua_State* m_scriptContext = nullptr;
    // The context was made by the derived class, which closes it. Not reflected.
    bool m_ownsContext = false;

protected:
    // Closes a context of its own and forgets it: through the scheduler when
    // there is one, since calls may wait in it or a script may run in it now.
    void releaseOwnScriptContext();
    // Another non-null context takes the place of its own, which is closed:
    // kept, the flag would later close the caller's context in its place.
    void giveOwnScriptContextWayTo(lua_State* context);
};

}  // namespace PGameplay
}  // namespace Zizuz
