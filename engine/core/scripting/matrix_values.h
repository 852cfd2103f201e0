// The "Matrix" type of every context: the metamethods of Matrix values and
// the global Matrix table with its constructors.
#pragma once

struct lua_State;

namespace Zizuz {
namespace PScripting {

// __index: a column ('0' to '3') as a new Vector, or "inverted" and
// "transposed"; on the global table the static constructors.
int MatrixIndexHandler(lua_State* context);
// __newindex: a column key with a Vector replaces that column.
int MatrixNewIndexHandler(lua_State* context);

// Creates the "Matrix" metatable and the global Matrix table.
void registerMatrixType(lua_State* context);

}  // namespace PScripting
}  // namespace Zizuz
