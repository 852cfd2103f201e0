// Script conversions shared by the generated descriptor kinds: objects of a
// class pushed as references and read back through the object accessors.
// Without the script bridge each one logs that the type cannot convert.
#pragma once

struct lua_State;

namespace Zizuz {

class PClassDescriptor;

namespace PInternal {

// The object accessor of a pointer: pops an object of the class (or nil) and
// answers its native address, null for nil.
void* getObjectPointerFromScript(PClassDescriptor* descriptor, lua_State* context);
// The accessor of a reference: only an object of the class will do.
void* getObjectReferenceFromScript(PClassDescriptor* descriptor, lua_State* context);
// Pushes the object at a native address as an engine object of the class;
// nil for null.
void pushObjectToScript(PClassDescriptor* descriptor, lua_State* context, const void* object);

// The pointer and reference forms of the four type operations.
void getClassPointerFromScript(PClassDescriptor* descriptor, lua_State* context, void** pointer);
void putClassPointerToScript(PClassDescriptor* descriptor, lua_State* context, void* const* pointer);
void putClassReferenceToScript(PClassDescriptor* descriptor, lua_State* context, const void* source);

}  // namespace PInternal
}  // namespace Zizuz
