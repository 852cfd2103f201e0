// Script numbers as the engine sees them: single-precision floats. The
// library here keeps doubles, so every number that crosses between native
// code and a script is rounded through float, as a float build would give.
#pragma once

#include <cstdint>

struct lua_State;

namespace Zizuz {
namespace PScripting {

// The number at index as a float; 0 for a value that is no number and no
// numeric string.
float toScriptNumber(lua_State* context, int index);
// The number at index truncated from its float value (a numeric string is
// converted); 0 for any other value. Values outside the 64-bit range give the
// processor's "integer indefinite", as a float build's conversion does.
std::int64_t toScriptInteger(lua_State* context, int index);
// Argument arg as a float; a script error names the argument when it is no number.
float checkScriptNumber(lua_State* context, int arg);
// Pushes a number rounded to float; integers become the nearest float.
void pushScriptNumber(lua_State* context, double value);
void pushScriptInteger(lua_State* context, std::int64_t value);

// The float build's conversion of a float to a 64-bit integer.
std::int64_t truncateScriptFloat(float value);

}  // namespace PScripting
}  // namespace Zizuz
