// Named-semantic type descriptors: the type object of one named semantic,
// through which the reflection stores a pointer to a value as the value's
// name and turns a stored name back into the value; and its two concrete
// forms, a fixed set of values and a set that grows by name.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/array.h"
#include "engine/core/list_element.h"
#include "engine/core/named_semantic.h"
#include "engine/core/result.h"
#include "engine/core/type.h"
#include "engine/core/type_of.h"

namespace Zizuz {

class PNamedSemanticDescriptor : public PType, public PSimpleDoubleListElement<PNamedSemanticDescriptor> {
public:
    // A type in no tree; it goes to the front of the list of descriptors.
    // The module that owns the semantic inserts it into the type tree.
    PNamedSemanticDescriptor(const char* name, std::uint32_t valueSize, std::uint32_t valueAlignment,
                             GetReferenceName getter, ResolveReferenceName resolver);
    // Leaves the list (the neighbours are linked to each other) and the tree.
    ~PNamedSemanticDescriptor() override;

    PNamedSemanticDescriptor* asNamedSemanticDescriptor() override { return this; }

    // The name of a value object; null for a null value.
    virtual const char* getValueName(const void* value) = 0;
    // The value of that name, or null; see the two forms below.
    virtual void* findValue(const char* name) = 0;
    // Every value in the order of the semantic's list. The array is given a
    // fresh zeroed buffer when its count differs (13 when that cannot be had,
    // the array unchanged), else it is refilled in place.
    virtual PResult getAllValues(PArray<void*>& values) = 0;

    // A pointer to a value crosses into scripts as the value's name, nil for
    // null; a name the semantic cannot resolve gives null, with a warning.
    void getPointerFromScriptContext(lua_State* context, void** pointer) override;
    void putPointerToScriptContext(lua_State* context, void* const* pointer) override;

    // Every descriptor, the most recently constructed first.
    static PSimpleDoubleList<PNamedSemanticDescriptor>& getDescriptorList();
};

// The resolver shared by every semantic: the semantic's findValue of the
// name; 19 when it gives nothing (the output is then null).
PResult resolveNamedValue(PNamedSemanticDescriptor* descriptor, PType** value, const char* name);
// True when the texts are equal with ASCII letters compared without case.
bool namesEqualIgnoringCase(const char* a, const char* b);

namespace PInternal {

// The value's name as the value class lays it out: at its first byte, or
// behind the virtual-table word in classes with virtual operations.
template <class T>
const char* namedValueName(const void* value) {
    return value != nullptr ? static_cast<const PNamedSemanticBase*>(static_cast<const T*>(value))->m_name : nullptr;
}

// The getter callback: the name and its length plus one.
template <class T>
PResult getNamedValueReferenceName(PType* value, const char** name, std::uint32_t* length) {
    const char* text = namedValueName<T>(value);
    if (text == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    *name = text;
    *length = static_cast<std::uint32_t>(std::strlen(text)) + 1;
    return ZE_RESULT_NO_ERROR;
}

// The resolver callback of the semantic whose descriptor PTypeOf<T> gives.
template <class T>
PResult resolveNamedValueReference(PType** value, const char* name) {
    return resolveNamedValue(PTypeOf<T>::get()->asNamedSemanticDescriptor(), value, name);
}

}  // namespace PInternal

// What both forms share: names and the listing of a semantic of value class T.
template <class T>
class PNamedSemanticDescriptorOf : public PNamedSemanticDescriptor {
public:
    explicit PNamedSemanticDescriptorOf(const char* name)
        : PNamedSemanticDescriptor(name, sizeof(T), alignof(T), &PInternal::getNamedValueReferenceName<T>,
                                   &PInternal::resolveNamedValueReference<T>) {}

    const char* getValueName(const void* value) override { return PInternal::namedValueName<T>(value); }

    PResult getAllValues(PArray<void*>& values) override { return listValues(values); }

    // The listing behind getAllValues, for arrays of any pointer type the
    // values convert to (a semantic's own typed enumeration uses it).
    template <class Element>
    static PResult listValues(PArray<Element>& values) {
        std::uint32_t count = 0;
        for (T* value = T::first(); value != nullptr; value = T::next(value)) {
            ++count;
        }
        PResult result = values.resize(count);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        std::uint32_t index = 0;
        for (T* value = T::first(); value != nullptr && index < count; value = T::next(value)) {
            values[index++] = static_cast<Element>(value);
        }
        return ZE_RESULT_NO_ERROR;
    }

    // The first value whose name equals the text without regard to letter case.
    static T* findIgnoringCase(const char* name) {
        if (name == nullptr) {
            return nullptr;
        }
        for (T* value = T::first(); value != nullptr; value = T::next(value)) {
            const char* valueName = PInternal::namedValueName<T>(value);
            if (valueName != nullptr && namesEqualIgnoringCase(valueName, name)) {
                return value;
            }
        }
        return nullptr;
    }
};

// A fixed set built at start-up: names match byte for byte, case included.
template <class T>
class PNamedSemanticDescriptorForType : public PNamedSemanticDescriptorOf<T> {
public:
    using PNamedSemanticDescriptorOf<T>::PNamedSemanticDescriptorOf;

    void* findValue(const char* name) override { return T::find(name); }
};

// A set that data extends: names match without regard to case, and a name
// that matches nothing becomes a new value through the semantic's finder
// (null when the value cannot be made).
template <class T>
class PNamedSemanticDescriptorForDynamicType : public PNamedSemanticDescriptorOf<T> {
public:
    using FindOrAdd = T* (*)(const char* name);

    PNamedSemanticDescriptorForDynamicType(const char* name, FindOrAdd findOrAdd)
        : PNamedSemanticDescriptorOf<T>(name), m_findOrAdd(findOrAdd) {}

    void* findValue(const char* name) override { return m_findOrAdd(name); }

    FindOrAdd m_findOrAdd;
};

}  // namespace Zizuz

// Makes the descriptor of a semantic the reflected type of its values, so
// that data members pointing at a value are stored by the value's name. Used
// at namespace scope, after the getter's declaration.
#define ZIZUZ_NAMED_SEMANTIC_TYPE(ValueClass, getter)      \
    namespace Zizuz {                                      \
    template <>                                            \
    struct PTypeOf<ValueClass> {                           \
        static PType* get() { return getter(); }           \
    };                                                     \
    }
