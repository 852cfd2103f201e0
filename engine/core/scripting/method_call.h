// The script closure through which scripts call reflected methods and static
// functions: its single upvalue is the method or function entry.
#pragma once

struct lua_State;

namespace Zizuz {

class PClassMethod;

namespace PScripting {

// Drops the arguments beyond the caller's list (unless the entry keeps any
// number of them) and calls the entry's caller.
int callMethodFromScript(lua_State* context);
// Pushes the closure of an entry.
void pushMethodClosure(lua_State* context, PClassMethod* entry);

}  // namespace PScripting
}  // namespace Zizuz
