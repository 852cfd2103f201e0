// Arguments that native code passes as variable arguments (8-byte slots,
// described by a null-terminated list of types), pushed as script values for
// a call of a script function.
#pragma once

#include <cstdint>

struct lua_State;

namespace Zizuz {

class PType;

namespace PScripting {

// Pushes one value per listed type and takes one slot for each: booleans,
// integers at their own width and signedness, floats and doubles (which
// variable arguments pass as doubles), and engine objects (a marked PBase) as
// objects of class PBase. A type that cannot cross is logged and pushed as
// nil, so the arguments after it keep their positions. Answers the number
// of values pushed, which is what a protected call of the function is told.
int pushArgumentsFromSlots(lua_State* context, PType* const* types, const std::uint64_t* arguments);

}  // namespace PScripting
}  // namespace Zizuz
