// Engine values in script contexts: engine objects ("ZizuzObject"), Vectors
// and Matrices as userdata, and the push and pop operations that move them,
// engine strings and vector-math values across the boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"

struct lua_State;

namespace Zizuz {

class PClassDescriptor;
class PTypedBase;

namespace PScripting {

// Registry names of the four metatables of every context. Each metatable is
// also kept under the address of its name, which lookups use instead of
// hashing the name.
inline constexpr const char kNamespaceMetatable[] = "Zizuz";
inline constexpr const char kObjectMetatable[] = "ZizuzObject";
inline constexpr const char kVectorMetatable[] = "Vector";
inline constexpr const char kMatrixMetatable[] = "Matrix";

// The userdata of an engine object: a reference to the object in place,
// never a copy; nothing keeps the object alive.
struct PZizuzObject {
    PClassDescriptor* m_classDescriptor;
    // The base pointer; never null.
    void* m_object;
};
static_assert(sizeof(PZizuzObject) == 16, "two pointers");

inline constexpr std::uint32_t kVectorFloats = 4;
inline constexpr std::uint32_t kMatrixFloats = 16;

// Creates one of the four metatables (see above) and leaves it on the stack.
void newEngineMetatable(lua_State* context, const char* name);

// Pushes an engine object by its base pointer; nil for null.
void pushZizuzObject(lua_State* context, void* object, PClassDescriptor* descriptor);
// An object that knows its own class, pushed with that class.
void pushComponentObject(lua_State* context, PTypedBase* component);
// A class descriptor as an engine object of class "PClassDescriptor".
void pushClassDescriptorObject(lua_State* context, PClassDescriptor* descriptor);

// The engine object, Vector or Matrix at index, or null; the stack is unchanged.
// Only full userdata whose metatable is the registry's table of that name count.
PZizuzObject* toZizuzObject(lua_State* context, int index);
float* toVector(lua_State* context, int index);
float* toMatrix(lua_State* context, int index);

// The Vector or Matrix on top, or null; the top value is popped in either case.
float* popVector(lua_State* context);
float* popMatrix(lua_State* context);
// As above, with an all-zero vector or matrix (not the identity) instead of null.
const float* popVectorOrDefault(lua_State* context);
const float* popMatrixOrDefault(lua_State* context);
// The text of an engine string object (its class is or derives from
// "PString"), else the string form of a string or number (null for other
// values); the value is popped.
const char* popString(lua_State* context);

// Push a new Vector or Matrix and return its uninitialised data.
float* newVector(lua_State* context);
float* newMatrix(lua_State* context);

void pushVector(lua_State* context, const Math::Vector2& value);
void pushVector(lua_State* context, const Math::Vector3& value);
void pushVector(lua_State* context, const Math::Point3& value);
void pushVector(lua_State* context, const Math::Vector4& value);
void pushVector(lua_State* context, const Math::Quat& value);
void pushMatrix(lua_State* context, const Math::Matrix3& value);
void pushMatrix(lua_State* context, const Math::Matrix4& value);
void pushMatrix(lua_State* context, const PMatrix4& value);

// The key of a metamethod (index 2) as text when it is a string or a number
// (a number is turned into its string form), else null.
const char* stringOrNumberKey(lua_State* context, std::size_t* length);
// Pushes whether a and b are both given and equal element by element (a NaN
// element makes them unequal); answers 1, the number of results.
int pushElementsEqual(lua_State* context, const float* a, const float* b, std::uint32_t count);

// Copies count values from firstIndex (absolute, or relative to the top) of
// source onto the top of destination. Values that cannot be copied (tables,
// functions, threads, foreign userdata) are logged and left out; pushed, when
// given, receives how many values were pushed. 1 for a null context, 5 for the
// same context twice, a first index of 0 or a negative count, 9 when the
// destination's stack cannot grow.
PResult copyBetweenContexts(lua_State* source, lua_State* destination, int firstIndex, int count,
                            int* pushed = nullptr);

}  // namespace PScripting
}  // namespace Zizuz
