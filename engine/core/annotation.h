// Annotations: typed values hung on classes and data members, found by the
// address of their key, such as the write mask of an array's count.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"

namespace Zizuz {

class PType;

// Identifies one kind of annotation by its address.
class PAnnotationKey {
public:
    PAnnotationKey(const char* name, std::uintptr_t value, std::uint32_t kind)
        : m_name(name), m_value(value), m_kind(kind) {}
    PAnnotationKey(const PAnnotationKey&) = delete;
    PAnnotationKey& operator=(const PAnnotationKey&) = delete;

    const char* m_name;
    void* m_reserved = nullptr;
    std::uintptr_t m_value;
    std::uint32_t m_kind;
};

// The key of the "WriteMask" annotation.
PAnnotationKey* getWriteMaskAnnotationKey();

class PAnnotation : public PSimpleDoubleListElement<PAnnotation> {
public:
    PAnnotation(PAnnotationKey* key, PType* type, std::uint32_t reserved = 0)
        : m_key(key), m_type(type), m_reserved(reserved) {}
    // Leaves its list.
    virtual ~PAnnotation();
    // Address of the value; none in the base.
    virtual void* getValue();

    PAnnotationKey* m_key;
    PType* m_type;
    std::uint32_t m_reserved;
};

template <class T>
class PAnnotationWithValue : public PAnnotation {
public:
    PAnnotationWithValue(PAnnotationKey* key, PType* type, T value) : PAnnotation(key, type), m_value(value) {}
    void* getValue() override { return &m_value; }

    T m_value;
};

// One list head of annotations; classes and data members carry one.
class PAnnotatable {
public:
    PAnnotatable() = default;
    explicit PAnnotatable(PNullLinks) : m_annotations(PNullLinks{}) {}
    ~PAnnotatable() { clearAnnotations(this); }

    // Links the annotation at the head of the list.
    static void addAnnotation(PAnnotatable* list, PAnnotation* annotation);
    // The first annotation whose key is that very key object, or null.
    static PAnnotation* findAnnotation(PAnnotatable* list, const PAnnotationKey* key);
    // Unlinks every annotation; nothing is freed.
    static void clearAnnotations(PAnnotatable* list);

    PSimpleDoubleList<PAnnotation> m_annotations;
};

}  // namespace Zizuz
