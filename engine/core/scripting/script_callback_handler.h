// A script function named as the handler of a callback, with the object that
// supplies the script: a script itself, or an object whose class supplies a
// script and a private context.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/typed_object.h"

struct lua_State;

namespace Zizuz {
namespace PScripting {

class PScript;

class PScriptCallbackHandler : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PScriptCallbackHandler() = default;
    ~PScriptCallbackHandler();
    PScriptCallbackHandler(const PScriptCallbackHandler&) = delete;
    PScriptCallbackHandler& operator=(const PScriptCallbackHandler&) = delete;

    // The handler itself when it is a script, else the script its class
    // supplies; null for anything else.
    PScript* getScript() const;
    // The private context the handler's class supplies; null for anything else.
    lua_State* getScriptContext() const;
    // The entry point when the script lists it; null, after a level-1 line
    // naming the script ("UNKNOWN" without a name), when the name is empty or
    // the script does not have it.
    const char* findListedEntryPoint(const PScript& script) const;

    PString m_entryPoint;
    PTypedObject m_handler{nullptr, getPBaseClassDescriptor()};
};

// A class whose objects supply a script and a context to callback handlers;
// the area that owns the class installs it (scriptable components).
struct PScriptSupplier {
    PClassDescriptor* (*m_class)();
    PScript* (*m_getScript)(PBase* object);
    lua_State* (*m_getScriptContext)(PBase* object);
};
// Null removes it; the record must outlive its use.
void setScriptSupplier(const PScriptSupplier* supplier);

}  // namespace PScripting
}  // namespace Zizuz
