// The scripting module.
#include "engine/core/scripting/utility_scripting.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/core/scripting/async_process.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/core/scripting/script_method.h"
#include "engine/core/scripting/script_modules.h"

namespace Zizuz {
namespace PScripting {

// Start-up registers five script class descriptors, then hands each library opener to the module
// list, and points name lookups at findScriptByModuleName last. Shut-down empties that list again.
// Both run on the one module object that getUtilityScripting returns.
PResult PUtilityScripting::initialize() {
    PClassDescriptor* classes[] = {
        PScript::getStaticClassDescriptor(),
        PScheduler::getStaticClassDescriptor(),
        PScriptCallbackHandler::getStaticClassDescriptor(),
        PAsyncProcessHeader::getStaticClassDescriptor(),
        PClassCallableMethodScript::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    const PScriptModule modules[] = {
        {LUA_MATHLIBNAME, &luaopen_math},
        {LUA_BITLIBNAME, &luaopen_bit32},
        {LUA_STRLIBNAME, &luaopen_string},
        {LUA_COLIBNAME, &luaopen_coroutine},
    };
    for (const PScriptModule& module : modules) {
        PResult result = addScriptModule(module.m_name, module.m_opener);
        // The first module that cannot be added ends start-up with its error. Modules added before
        // it stay in the list, and the resolver is not set.
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    setScriptModuleResolver(&findScriptByModuleName, nullptr);
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityScripting::terminate() {
    clearScriptModules();
    return ZE_RESULT_NO_ERROR;
}

PUtilityScripting& getUtilityScripting() {
    // Built on the first call, so it does not depend on the order in which other statics are
    // constructed.
    static PUtilityScripting module;
    return module;
}

}  // namespace PScripting
}  // namespace Zizuz
