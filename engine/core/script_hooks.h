// The script bridge's conversions as the reflection calls them: values,
// objects, strings, arrays and vector-math values that need the script
// library. The bridge installs them when it creates a script context; until
// then every conversion keeps the reflection's "Not implemented" line.
#pragma once

#include <cstdint>

struct lua_State;

namespace Zizuz {

class PBase;
class PClassDataMemberArray;
class PClassDescriptor;
class PClassDescriptorDynamic;

enum class PScriptScalarKind : std::uint8_t {
    Bool,
    Char,
    UnsignedChar,
    Short,
    UnsignedShort,
    Int,
    UnsignedInt,
    LongLong,
    UnsignedLongLong,
    Float,
    Double,
    QWord,
};

// Every operation may raise a script error, which unwinds by long jump:
// callers keep no object with a destructor alive across a call.
struct PScriptHooks {
    // Reads the value on top into a native scalar and pops it.
    void (*getScalar)(lua_State* context, PScriptScalarKind kind, void* destination);
    // Pushes a native scalar.
    void (*putScalar)(lua_State* context, PScriptScalarKind kind, const void* source);
    // The object accessor of a pointer: pops an object of the required class
    // (or nil) and answers its native address (base pointer minus the class's
    // offset to the base), null for nil.
    void* (*getObjectPointer)(lua_State* context, PClassDescriptor* required);
    // The accessor of a reference: as above, but only an object will do.
    void* (*getObjectReference)(lua_State* context, PClassDescriptor* required);
    // Pushes an engine object by its base pointer; nil for null.
    void (*pushObject)(lua_State* context, void* basePointer, PClassDescriptor* descriptor);
    // The text of the string (or engine string object) on top, popped.
    const char* (*popString)(lua_State* context);
    // Pushes a text; nil for null.
    void (*pushString)(lua_State* context, const char* text);
    // A typed object from the top, popped: an engine object gives its object
    // and class, anything else {null, PBase}.
    void (*getTypedObject)(lua_State* context, PBase** object, PClassDescriptor** descriptor);
    // Array members to and from tables.
    void (*getArray)(lua_State* context, PClassDataMemberArray* member, void* basePointer);
    void (*putArray)(lua_State* context, PClassDataMemberArray* member, void* basePointer);
    // Reads a value of a class created at load from the object on top.
    void (*getDynamicValue)(lua_State* context, PClassDescriptorDynamic* descriptor, void* destination);
    // The float data of the Vector or Matrix on top (popped in any case), or null.
    float* (*popVector)(lua_State* context);
    float* (*popMatrix)(lua_State* context);
    // Pushes a new Vector (4 floats) or Matrix (16 floats) and returns its data.
    float* (*newVector)(lua_State* context);
    float* (*newMatrix)(lua_State* context);
    // Pads the stack with nil up to count values, so that a call with missing
    // arguments reads nil instead of what lies below its frame.
    void (*ensureArguments)(lua_State* context, std::int32_t count);
    // Room for count more values; false when the stack cannot grow so far.
    bool (*reserveStack)(lua_State* context, std::int32_t count);
};

// The installed conversions, or null before the bridge is set up.
const PScriptHooks* getScriptHooks();
void installScriptHooks(const PScriptHooks* hooks);

}  // namespace Zizuz
