// The reflection type of a named semantic: members that point at one of its
// values are stored and cross into scripts as the value's name, which the
// type turns back into the value; and the process-wide list of such types.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/type.h"

namespace Zizuz {

class PNamedSemanticDescriptor : public PType {
public:
    // The value's name and its length with the terminator; 1 for a null value.
    using Format = PResult (*)(const void* value, const char** name, std::uint32_t* length);
    // The value of that name and 0, or null and 19 when there is none.
    using Parse = PResult (*)(const char* name, void** value);

    // Joins the list of named-semantic types. The name is not copied.
    PNamedSemanticDescriptor(const char* name, std::uint32_t valueSize, std::uint32_t valueAlignment, Format format,
                             Parse parse);
    // Leaves the list.
    ~PNamedSemanticDescriptor() override;

    PNamedSemanticDescriptor* asNamedSemanticDescriptor() override { return this; }
    // The value of exactly that name, or null (also for a null name).
    virtual void* findValueByName(const char* name) = 0;
    // Every value in list order, in a fresh buffer; 13 when it cannot be had,
    // the array unchanged.
    virtual PResult enumerateValues(PArray<void*>& values) = 0;

    // A pointer to a value crosses as the value's name, nil for null. A name
    // the type does not hold gives null, with a warning.
    void getPointerFromScriptContext(lua_State* context, void** pointer) override;
    void putPointerToScriptContext(lua_State* context, void* const* pointer) override;

    // The newest type first.
    static PNamedSemanticDescriptor* getFirst();
    PNamedSemanticDescriptor* getNext() const { return m_nextDescriptor; }

    Format m_format;
    Parse m_parse;
    PNamedSemanticDescriptor* m_nextDescriptor = nullptr;
};

// The type of the values of semantic T. T offers findByName (text to value
// or null) and listInto (see PNamedSemantic); a T is a value.
template <class T>
class PNamedSemanticDescriptorForType : public PNamedSemanticDescriptor {
public:
    explicit PNamedSemanticDescriptorForType(const char* name)
        : PNamedSemanticDescriptor(name, sizeof(T), alignof(T), &format, &parse) {
        // The cluster reader resolves stored names through the type's
        // reference callbacks; they carry the value's address as a type
        // pointer, which the reader only stores.
        setReferenceCallbacks(this, &referenceName, &resolveReference);
    }

    void* findValueByName(const char* name) override { return T::findByName(name); }
    PResult enumerateValues(PArray<void*>& values) override { return T::listInto(values); }

    static PResult format(const void* value, const char** name, std::uint32_t* length) {
        if (value == nullptr) {
            return ZE_RESULT_NULL_POINTER_ARGUMENT;
        }
        const char* text = static_cast<const T*>(value)->m_name;
        *name = text;
        *length = text != nullptr ? static_cast<std::uint32_t>(std::strlen(text)) + 1 : 0;
        return ZE_RESULT_NO_ERROR;
    }
    static PResult parse(const char* name, void** value) {
        T* found = T::findByName(name);
        *value = found;
        return found != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
    }

private:
    static PResult referenceName(PType* referenced, const char** name, std::uint32_t* length) {
        return format(reinterpret_cast<const T*>(referenced), name, length);
    }
    static PResult resolveReference(PType** referenced, const char* name) {
        void* value = nullptr;
        PResult result = parse(name, &value);
        *referenced = reinterpret_cast<PType*>(static_cast<T*>(value));
        return result;
    }
};

}  // namespace Zizuz
