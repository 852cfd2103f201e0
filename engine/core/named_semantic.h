// Named semantic values: the values of an open, string-named enumeration,
// one process-wide list per semantic, newest value first.
#pragma once

#include <cstring>

#include "engine/core/list_element.h"
#include "engine/core/result.h"

namespace Zizuz {

class PNamedSemanticBase {
public:
    explicit PNamedSemanticBase(const char* name) : m_name(name) {}

    // Neither copied nor freed here.
    const char* m_name;
};

// Selects the constructor that lists the value at once.
struct PSelfListing {};

// Base of every value class T of one semantic.
template <class T>
class PNamedSemantic : public PNamedSemanticBase, public PSimpleListElement<T> {
public:
    // An unlisted value; it is listed by registerValue.
    explicit PNamedSemantic(const char* name) : PNamedSemanticBase(name) {}
    // Lists the value unless a value of that name is listed already, in which
    // case it stays unlisted for good.
    PNamedSemantic(const char* name, PSelfListing) : PNamedSemanticBase(name) {
        if (name != nullptr && find(name) == nullptr) {
            this->m_next = s_head;
            s_head = self();
        }
    }
    ~PNamedSemantic() { unregisterValue(self()); }
    PNamedSemantic(const PNamedSemantic&) = delete;
    PNamedSemantic& operator=(const PNamedSemantic&) = delete;

    // 17 for a value without a name, 18 when the name is listed; the list is
    // unchanged in both cases.
    static PResult registerValue(T* value) {
        const char* name = nameOf(value);
        if (name == nullptr) {
            return ZE_RESULT_INSUFFICIENT_DATA;
        }
        if (find(name) != nullptr) {
            return ZE_RESULT_NAME_EXISTS;
        }
        link(value)->m_next = s_head;
        s_head = value;
        return ZE_RESULT_NO_ERROR;
    }

    // Takes the value out of the list; a value that is not listed is left alone.
    static void unregisterValue(T* value) {
        for (T** at = &s_head; *at != nullptr; at = &link(*at)->m_next) {
            if (*at == value) {
                *at = link(value)->m_next;
                link(value)->m_next = nullptr;
                return;
            }
        }
    }

    // The first listed value whose name equals name byte for byte, or null.
    static T* find(const char* name) {
        if (name == nullptr) {
            return nullptr;
        }
        for (T* value = s_head; value != nullptr; value = link(value)->m_next) {
            const char* valueName = nameOf(value);
            if (valueName != nullptr && std::strcmp(valueName, name) == 0) {
                return value;
            }
        }
        return nullptr;
    }

    static T* first() { return s_head; }
    static T* next(T* value) { return link(value)->m_next; }

    inline static T* s_head = nullptr;

private:
    static PSimpleListElement<T>* link(T* value) { return value; }
    static const char* nameOf(T* value) { return static_cast<PNamedSemanticBase*>(value)->m_name; }
    // The value as a T without a checked downcast: during construction and
    // destruction the T part does not exist yet or any more.
    T* self() {
        alignas(T) static unsigned char probe[sizeof(T)];
        auto* asT = static_cast<T*>(static_cast<void*>(probe));
        std::ptrdiff_t offset = reinterpret_cast<unsigned char*>(static_cast<PNamedSemantic*>(asT)) - probe;
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(this) - offset);
    }
};

}  // namespace Zizuz
