// Rounding of script numbers through float.
#include "engine/core/scripting/script_numbers.h"

#include <cmath>
#include <limits>

#include "engine/core/scripting/lua_api.h"

namespace Zizuz {
namespace PScripting {

std::int64_t truncateScriptFloat(float value) {
    // 2^63 is exactly representable; everything at or above it, below -2^63
    // or not a number has no 64-bit value.
    constexpr float kLimit = 9223372036854775808.0f;
    if (!(value >= -kLimit && value < kLimit)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

float toScriptNumber(lua_State* context, int index) {
    int isNumber = 0;
    lua_Number value = lua_tonumberx(context, index, &isNumber);
    return isNumber != 0 ? static_cast<float>(value) : 0.0f;
}

std::int64_t toScriptInteger(lua_State* context, int index) {
    int isNumber = 0;
    lua_Number value = lua_tonumberx(context, index, &isNumber);
    return isNumber != 0 ? truncateScriptFloat(static_cast<float>(value)) : 0;
}

float checkScriptNumber(lua_State* context, int arg) {
    return static_cast<float>(luaL_checknumber(context, arg));
}

void pushScriptNumber(lua_State* context, double value) {
    lua_pushnumber(context, static_cast<float>(value));
}

void pushScriptInteger(lua_State* context, std::int64_t value) {
    lua_pushnumber(context, static_cast<float>(value));
}

}  // namespace PScripting
}  // namespace Zizuz
