// The "Vector" type of every context: the metamethods of Vector values and
// the constructor Vector(a, b, c, d).
#pragma once

struct lua_State;

namespace Zizuz {
namespace PScripting {

// __index: a component ('0' to '3', 'x', 'y', 'z', 'w') or a method by name.
int VectorIndexHandler(lua_State* context);
// __newindex: sets a component; other keys are ignored.
int VectorNewIndexHandler(lua_State* context);
// Vector(a, b, c, d): missing components repeat the last one given; no
// arguments give all zeros.
int VectorConstructor(lua_State* context);

// Creates the "Vector" metatable and the global constructor.
void registerVectorType(lua_State* context);

}  // namespace PScripting
}  // namespace Zizuz
