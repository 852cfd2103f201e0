// The object accessors: an engine object taken from the top of a script
// stack as a pointer or a reference to a native object of class T.
#pragma once

#include "engine/core/class_script_conversions.h"
#include "engine/core/type_of.h"

namespace Zizuz {
namespace PScripting {
namespace PScriptAccessors {

template <class T>
struct PObjectAccessor;

// An object of T or of a class derived from it, or nil (null); any other
// value raises a script error.
template <class T>
struct PObjectAccessor<T*> {
    static T* Get(lua_State* context) {
        return static_cast<T*>(PInternal::getObjectPointerFromScript(PClassOf<T>::get(), context));
    }
};

// Only an object of T or of a derived class; anything else raises a script
// error, so with the bridge the answer is never null.
template <class T>
struct PObjectAccessor<T&> {
    static T* Get(lua_State* context) {
        return static_cast<T*>(PInternal::getObjectReferenceFromScript(PClassOf<T>::get(), context));
    }
};

template <class T>
struct PObjectAccessor<const T&> : PObjectAccessor<T&> {};

}  // namespace PScriptAccessors
}  // namespace PScripting
}  // namespace Zizuz
