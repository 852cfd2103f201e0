// The script library's interface, with C linkage. Only the bridge's own
// sources and tests include it; engine headers forward-declare lua_State.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
