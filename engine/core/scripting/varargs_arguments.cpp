// Argument slots to script values.
#include "engine/core/scripting/varargs_arguments.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/log.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_numbers.h"
#include "engine/core/type_default.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Turns a run of 8-byte argument slots into values on a Lua stack. pushArgumentsFromSlots walks
// the type list and the slots in step, pushSlot chooses a conversion by comparing type addresses,
// and slotAs copies the first bytes of a slot into the wanted type, which avoids reading it
// through a pointer of another type.
template <class T>
T slotAs(const std::uint64_t* slot) {
    T value;
    std::memcpy(&value, slot, sizeof(value));
    return value;
}

// False when the type has no script form here.
bool pushSlot(lua_State* context, PType* type, const std::uint64_t* slot) {
    // The type must be exactly the marked PBase; a mark made from another class matches nothing
    // below and is answered with false.
    if (type == PCaller::markReference(getPBaseClassDescriptor())) {
        pushZizuzObject(context, slotAs<void*>(slot), getPBaseClassDescriptor());
        return true;
    }
    if (type == PTypeOf<bool>::get()) {
        // A bool is promoted to int when passed as a variable argument, so 32 bits are read and
        // any nonzero value counts as true.
        lua_pushboolean(context, slotAs<std::int32_t>(slot) != 0);
    } else if (type == PTypeOf<char>::get()) {
        // Read as signed char because the sign of plain char varies by platform: the byte 0xFF
        // gives -1 everywhere.
        pushScriptInteger(context, slotAs<signed char>(slot));
    } else if (type == PTypeOf<unsigned char>::get()) {
        pushScriptInteger(context, slotAs<unsigned char>(slot));
    } else if (type == PTypeOf<short>::get()) {
        pushScriptInteger(context, slotAs<std::int16_t>(slot));
    } else if (type == PTypeOf<unsigned short>::get()) {
        pushScriptInteger(context, slotAs<std::uint16_t>(slot));
    } else if (type == PTypeOf<int>::get()) {
        pushScriptInteger(context, slotAs<std::int32_t>(slot));
    } else if (type == PTypeOf<unsigned int>::get()) {
        pushScriptInteger(context, slotAs<std::uint32_t>(slot));
    } else if (type == PTypeOf<long long>::get()) {
        pushScriptInteger(context, slotAs<std::int64_t>(slot));
    } else if (type == PTypeOf<unsigned long long>::get()) {
        // Goes over as a double, which is exact up to 2^53; 9007199254740993 arrives as
        // 9007199254740992.
        pushScriptNumber(context, static_cast<double>(slotAs<std::uint64_t>(slot)));
    } else if (type == PTypeOf<PQWord>::get()) {
        pushScriptInteger(context, slotAs<std::int32_t>(slot));
    } else if (type == PTypeOf<float>::get() || type == PTypeOf<double>::get()) {
        pushScriptNumber(context, slotAs<double>(slot));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int pushArgumentsFromSlots(lua_State* context, PType* const* types, const std::uint64_t* arguments) {
    int pushed = 0;
    // A null list counts as an empty one and gives 0.
    for (int index = 0; types != nullptr && types[index] != nullptr; ++index) {
        // Raises a Lua error when the stack cannot grow, so this must run where such an error can
        // be caught.
        luaL_checkstack(context, 2, "pushing arguments");
        if (!pushSlot(context, types[index], arguments + index)) {
            logPrintf(1, "Unable to copy argument %d from varargs list to context\n", index + 1);
            lua_pushnil(context);
        }
        ++pushed;
    }
    return pushed;
}

}  // namespace PScripting
}  // namespace Zizuz
