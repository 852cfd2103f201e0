// Installs the bridge's conversions into the reflection: from then on
// scalars, objects, arrays and vector-math values cross between native
// memory and script contexts.
#pragma once

#include "engine/core/script_hooks.h"

struct lua_State;

namespace Zizuz {
namespace PScripting {

// Called by createScriptContext; may be called again.
void installScriptBridge();
// Whether the reflection's conversions are the bridge's.
bool isScriptBridgeInstalled();
// The bridge's scalar conversions, by stack index for callers that know the
// argument's place: the value at index read as a native scalar of the kind
// (left on the stack), and a native scalar pushed.
void readScriptScalar(lua_State* context, int index, PScriptScalarKind kind, void* destination);
void pushScriptScalar(lua_State* context, PScriptScalarKind kind, const void* source);

}  // namespace PScripting
}  // namespace Zizuz
