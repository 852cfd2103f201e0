// Binder value wrappers: one value of a reflected type held in an object that
// code which does not know the type at compile time can fill, pass on to a
// reflected method and read back.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {

class PCluster;

// A binder describes a parameter or result by a type word: a type whose
// address has bit 0 set when the value passes by pointer or reference (the
// marks of PCaller), 0 for no value.
class PBinderValueWrapper : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PBinderValueWrapper() = default;
    PBinderValueWrapper(const PBinderValueWrapper&) = delete;
    PBinderValueWrapper& operator=(const PBinderValueWrapper&) = delete;
    virtual ~PBinderValueWrapper() = default;

    // Copies one value of the wrapped type from source.
    virtual void setValue(const void* source) = 0;
    // What a method receives for this argument and where a reader finds the
    // value: the value's address, or the stored pointer for text and objects.
    virtual void* getArgumentPointer() = 0;
    // The stored field itself; a method's result is written there.
    virtual void* getValueStorage() = 0;
    // The value's address, or the referenced object (null while unset).
    virtual void* getPointedValue() = 0;
    virtual const PClassDescriptor& getClassDescriptorDynamic() const = 0;
    // Copies the value of a wrapper of the same class; another class is ignored.
    virtual void copyValue(const PBinderValueWrapper& other) = 0;
    // The reflected type of the value, without the pointer mark.
    virtual const PType* getWrappedType() const = 0;
    // Bytes a reader copies for the value.
    virtual std::uint32_t getValueSize() const = 0;
    // True only for the object-pointer wrapper.
    virtual bool isPointer() const = 0;

    // A new zeroed typed wrapper for the type word in the cluster; null for a
    // word no typed wrapper holds (no value, results, enumerations of their
    // own, classes, pointers other than to char) or when the cluster is out of
    // memory. Never an object-pointer wrapper.
    static PBinderValueWrapper* createForType(const PType* typeWord, PCluster& cluster);
    // A new object-pointer wrapper for objects of the class, null without memory.
    static PBinderValueWrapper* createPointerWrapper(const PClassDescriptor* referencedClass, PCluster& cluster);
    // A new empty wrapper of the word's kind: an object-pointer wrapper for a
    // marked class, else as createForType.
    static PBinderValueWrapper* createForParameter(const PType* typeWord, PCluster& cluster);
    // Whether the wrapper is of the kind a type word asks for: the same
    // pointer mark and the same type.
    bool fits(const PType* typeWord) const;
    // Whether a method may be handed the wrapper for a parameter or result of
    // the word: a fitting wrapper, the text wrapper for a char pointer, or an
    // object wrapper whose class is the parameter's class or derives from it.
    bool canPassAs(const PType* typeWord) const;
    // A new wrapper of the same class holding the same value, made in the
    // cluster; null without memory.
    PBinderValueWrapper* duplicate(PCluster& cluster) const;
    // Deletes the wrapper through the cluster that holds it; null is ignored.
    static void destroy(PBinderValueWrapper* wrapper, PCluster* cluster);
};

// The layer shared by the typed wrappers: the value T in the wrapper itself.
// Wrapper is the concrete class, whose descriptor the wrapper answers.
template <class T, class Wrapper>
class PTypedBinderValueWrapper : public PBinderValueWrapper {
public:
    static constexpr bool kText = std::is_same_v<T, char*>;

    void setValue(const void* source) override { std::memcpy(static_cast<void*>(&m_value), source, copiedBytes()); }
    void* getArgumentPointer() override {
        if constexpr (kText) {
            return m_value;
        } else {
            return &m_value;
        }
    }
    void* getValueStorage() override { return &m_value; }
    void* getPointedValue() override { return &m_value; }
    const PClassDescriptor& getClassDescriptorDynamic() const override { return *Wrapper::getStaticClassDescriptor(); }
    void copyValue(const PBinderValueWrapper& other) override {
        if (&other.getClassDescriptorDynamic() == Wrapper::getStaticClassDescriptor()) {
            setValue(&static_cast<const Wrapper&>(other).m_value);
        }
    }
    const PType* getWrappedType() const override {
        if constexpr (kText) {
            return PTypeOf<char>::get();
        } else {
            return PTypeOf<T>::get();
        }
    }
    std::uint32_t getValueSize() const override { return sizeof(T); }
    bool isPointer() const override { return false; }

    T m_value{};

private:
    // A Vector3 keeps its fourth float; every other value is copied whole.
    static constexpr std::uint32_t copiedBytes() {
        return std::is_same_v<T, Math::Vector3> ? 3 * sizeof(float) : sizeof(T);
    }
};

#define ZIZUZ_BINDER_VALUE_WRAPPER(Name, T)                   \
    class Name : public PTypedBinderValueWrapper<T, Name> {   \
        ZIZUZ_REFLECTED_CLASS();                              \
    };
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperBool, bool)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperChar, char)
// Holds the text pointer only: the text must outlive every use of the wrapper.
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperCharArray, char*)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt8, unsigned char)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt16, unsigned short)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperInt16, short)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt32, unsigned int)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperInt32, int)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt64, unsigned long long)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperInt64, long long)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperFloat, float)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperDouble, double)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperVector2, Math::Vector2)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperVector3, Math::Vector3)
ZIZUZ_BINDER_VALUE_WRAPPER(PBinderValueWrapperVector4, Math::Vector4)
#undef ZIZUZ_BINDER_VALUE_WRAPPER

// An object argument: the object and its class, neither owned. setValue does
// nothing; the object is set through the reflected members or copyValue.
class PBinderValueWrapperPointer : public PBinderValueWrapper {
    ZIZUZ_REFLECTED_CLASS();

    explicit PBinderValueWrapperPointer(const PClassDescriptor* referencedClass) : m_class(referencedClass) {}

    void setValue(const void*) override {}
    // The object's own address, which a method takes for a pointer to its class.
    void* getArgumentPointer() override;
    void* getValueStorage() override { return &m_pointer; }
    void* getPointedValue() override { return m_pointer; }
    const PClassDescriptor& getClassDescriptorDynamic() const override { return *getStaticClassDescriptor(); }
    void copyValue(const PBinderValueWrapper& other) override;
    const PType* getWrappedType() const override;
    std::uint32_t getValueSize() const override { return sizeof(m_pointer); }
    bool isPointer() const override { return true; }

    // The script form of getWrappedType: the class is always a class descriptor.
    const PClassDescriptor* getWrappedClass() const { return m_class; }

    // The base pointer of the referenced object.
    PBase* m_pointer = nullptr;
    const PClassDescriptor* m_class;
};

// Completes the seventeen wrapper classes, base and object wrapper first.
void registerBinderValueWrapperClasses();

}  // namespace Zizuz
