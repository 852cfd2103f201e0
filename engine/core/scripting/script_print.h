// The global functions "print" and "profile" of every context.
#pragma once

struct lua_State;

namespace Zizuz {
namespace PScripting {

// The bytes of one print line, its line feed and terminator included; longer
// lines are cut, keeping the line feed.
inline constexpr int kPrintLineSize = 512;

// print(...): one line of the arguments, separated by tabs, to the engine log
// at level 5.
int PrintFunction(lua_State* context);
// profile(...): hands its arguments to the installed profiling callback;
// returns nothing.
int ProfileFunction(lua_State* context);

// The profiling callback sees the arguments of profile on its stack. None is
// installed by the engine.
using PScriptProfileCallback = void (*)(lua_State* context);
void setScriptProfileCallback(PScriptProfileCallback callback);

}  // namespace PScripting
}  // namespace Zizuz
