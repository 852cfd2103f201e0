// The wrapper classes, their creation for a type word and their registration.
#include "engine/statemachine/binders/binder_value_wrapper.h"

#include <new>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"

namespace Zizuz {
namespace {

// Creates, matches, copies and destroys boxed values according to a type word: the address of a
// type descriptor whose lowest bit, when set, marks a reference. Creation for a parameter reads
// that bit and makes either a pointer wrapper, which carries the class it refers to, or a typed
// wrapper found in a fixed table. The matching methods later compare a wrapper with a parameter's
// word by the same bit. Wrappers are allocated in a cluster and have to be destroyed through a
// cluster as well.
std::uintptr_t wordBits(const PType* word) {
    return reinterpret_cast<std::uintptr_t>(word);
}

// The mark can share the word with the address because an aligned descriptor never has an odd
// address.
bool isMarked(const PType* word) {
    return (wordBits(word) & 1u) != 0;
}

// Clears the mark: 0x5001 gives 0x5000, and an unmarked 0x5000 comes back unchanged, so the result
// can be compared with a descriptor's address.
const PType* withoutMark(const PType* word) {
    return reinterpret_cast<const PType*>(wordBits(word) & ~std::uintptr_t{1});
}

// One instance of the class in the cluster, built by construct; null when
// the cluster cannot allocate it.
template <class Construct>
PBinderValueWrapper* allocateWrapper(PCluster& cluster, PClassDescriptor* descriptor, Construct construct) {
    PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    if (list == nullptr) {
        return nullptr;
    }
    // construct uses placement new, so it needs the start of the whole object, which objectStart
    // works out from the instance pointer.
    return construct(descriptor->objectStart(list->m_firstInstance));
}

// Gives every typed wrapper class a creation function of the same signature, so that the table can
// hold them as plain function pointers.
template <class Wrapper>
PBinderValueWrapper* createTyped(PCluster& cluster) {
    return allocateWrapper(cluster, Wrapper::getStaticClassDescriptor(),
                           [](void* objectStart) -> PBinderValueWrapper* { return ::new (objectStart) Wrapper(); });
}

// One table row: the exact word to match, and the function that makes the wrapper for it.
struct PTypedWrapperKind {
    const PType* m_word;
    PBinderValueWrapper* (*m_create)(PCluster& cluster);
};

// Tried in this order; the first word equal to the given one (mark included) wins.
const PTypedWrapperKind* typedWrapperKinds(std::uint32_t& count) {
    // The table is static, so the returned pointer stays valid, and it is filled on the first
    // call. Plain char and marked char are separate rows: the first gives a single character, the
    // second a character array.
    static const PTypedWrapperKind kinds[] = {
        {PTypeOf<bool>::get(), &createTyped<PBinderValueWrapperBool>},
        {PTypeOf<char>::get(), &createTyped<PBinderValueWrapperChar>},
        {PCaller::markReference(PTypeOf<char>::get()), &createTyped<PBinderValueWrapperCharArray>},
        {PTypeOf<unsigned char>::get(), &createTyped<PBinderValueWrapperUInt8>},
        {PTypeOf<short>::get(), &createTyped<PBinderValueWrapperInt16>},
        {PTypeOf<unsigned short>::get(), &createTyped<PBinderValueWrapperUInt16>},
        {PTypeOf<int>::get(), &createTyped<PBinderValueWrapperInt32>},
        {PTypeOf<unsigned int>::get(), &createTyped<PBinderValueWrapperUInt32>},
        {PTypeOf<long long>::get(), &createTyped<PBinderValueWrapperInt64>},
        {PTypeOf<unsigned long long>::get(), &createTyped<PBinderValueWrapperUInt64>},
        {PTypeOf<float>::get(), &createTyped<PBinderValueWrapperFloat>},
        {PTypeOf<double>::get(), &createTyped<PBinderValueWrapperDouble>},
        {getVector2ClassDescriptor(), &createTyped<PBinderValueWrapperVector2>},
        {getVector3ClassDescriptor(), &createTyped<PBinderValueWrapperVector3>},
        {getVector4ClassDescriptor(), &createTyped<PBinderValueWrapperVector4>},
    };
    count = sizeof(kinds) / sizeof(kinds[0]);
    return kinds;
}

// A wrapper that the object model builds while loading refers to PBase.
bool constructPlaceholderPointerWrapper(void* objectStart) {
    ::new (objectStart) PBinderValueWrapperPointer(getPBaseClassDescriptor());
    return true;
}

// The referenced object is stored with the class the wrapper names.
PType* typeOfReferencedObject(PBinderValueWrapperPointer* holder, void* basePointer) {
    // A null pointer has no object whose type could be stored, so it gives no type.
    return basePointer != nullptr ? const_cast<PType*>(holder->getWrappedType()) : nullptr;
}

}  // namespace

PBinderValueWrapper* PBinderValueWrapper::createForType(const PType* typeWord, PCluster& cluster) {
    std::uint32_t count = 0;
    const PTypedWrapperKind* kinds = typedWrapperKinds(count);
    // The null test keeps a null word from matching any row; the result is then null.
    for (std::uint32_t index = 0; index < count && typeWord != nullptr; ++index) {
        if (kinds[index].m_word == typeWord) {
            return kinds[index].m_create(cluster);
        }
    }
    return nullptr;
}

// The class may be null here: duplicate passes null and lets copyValue fill in both the class and
// the pointer.
PBinderValueWrapper* PBinderValueWrapper::createPointerWrapper(const PClassDescriptor* referencedClass,
                                                               PCluster& cluster) {
    return allocateWrapper(cluster, PBinderValueWrapperPointer::getStaticClassDescriptor(),
                           [referencedClass](void* objectStart) -> PBinderValueWrapper* {
                               return ::new (objectStart) PBinderValueWrapperPointer(referencedClass);
                           });
}

// A marked class gets a pointer wrapper. Any other word goes to the table with its mark still on:
// marked char finds the character array row, while marked int matches no row and gives null.
PBinderValueWrapper* PBinderValueWrapper::createForParameter(const PType* typeWord, PCluster& cluster) {
    if (isMarked(typeWord)) {
        const PClassDescriptor* referencedClass = const_cast<PType*>(withoutMark(typeWord))->asClassDescriptor();
        if (referencedClass != nullptr) {
            return createPointerWrapper(referencedClass, cluster);
        }
    }
    return createForType(typeWord, cluster);
}

// An exact match: the mark must agree with the kind of wrapper and the types must be identical. A
// pointer wrapper for a derived class does not fit a reference to its base; canPassAs is the
// looser test.
bool PBinderValueWrapper::fits(const PType* typeWord) const {
    return isPointer() == isMarked(typeWord) && getWrappedType() == withoutMark(typeWord);
}

bool PBinderValueWrapper::canPassAs(const PType* typeWord) const {
    if (isPointer()) {
        // An unmarked word leaves this null, so a held pointer is refused for a parameter taken by
        // value. For a marked word the held class must derive from the parameter's class: a
        // pointer to a derived object passes as its base, not the reverse.
        PClassDescriptor* parameterClass =
            isMarked(typeWord) ? const_cast<PType*>(withoutMark(typeWord))->asClassDescriptor() : nullptr;
        const PType* held = getWrappedType();
        return parameterClass != nullptr && held != nullptr &&
               PClassDescriptor::derivesFrom(const_cast<PType*>(held)->asClassDescriptor(), parameterClass);
    }
    // The character array wrapper is also accepted for marked char, the same pairing that the
    // creation table uses.
    return fits(typeWord) || (typeWord == PCaller::markReference(PTypeOf<char>::get()) &&
                              &getClassDescriptorDynamic() == PBinderValueWrapperCharArray::getStaticClassDescriptor());
}

PBinderValueWrapper* PBinderValueWrapper::duplicate(PCluster& cluster) const {
    PBinderValueWrapper* copy = nullptr;
    if (isPointer()) {
        // The pointer class is registered without a default constructor, so its copy is built
        // through its own factory and not by the cluster's general create.
        copy = createPointerWrapper(nullptr, cluster);
    } else if (void* basePointer = cluster.create(1, const_cast<PClassDescriptor*>(&getClassDescriptorDynamic()), 0)) {
        // create returns the address of the PBase part as an untyped pointer. Casting to PBase
        // first lets the second cast adjust the address if the wrapper starts elsewhere.
        copy = static_cast<PBinderValueWrapper*>(static_cast<PBase*>(basePointer));
    }
    if (copy != nullptr) {
        copy->copyValue(*this);
    }
    return copy;
}

// Does nothing if either argument is null. The object is handed over as its PBase part, the same
// form in which create returns one.
void PBinderValueWrapper::destroy(PBinderValueWrapper* wrapper, PCluster* cluster) {
    if (wrapper != nullptr && cluster != nullptr) {
        cluster->deleteObject(static_cast<PBase*>(wrapper));
    }
}

void* PBinderValueWrapperPointer::getArgumentPointer() {
    if (m_pointer == nullptr || m_class == nullptr) {
        return m_pointer;
    }
    // m_pointer addresses the PBase part of the object, while a call needs the start of the object
    // as its class sees it. With an offset of 8, 0x1010 becomes 0x1008. Without a class the offset
    // is unknown, and the pointer is returned as it is above.
    return static_cast<unsigned char*>(static_cast<void*>(m_pointer)) - m_class->m_offsetToBase;
}

void PBinderValueWrapperPointer::copyValue(const PBinderValueWrapper& other) {
    // A wrapper of another class leaves this one unchanged, with no error reported. Pointer and
    // class are taken together, because getArgumentPointer applies the class's offset to the
    // pointer; the referenced object itself is shared, not copied.
    if (&other.getClassDescriptorDynamic() == getStaticClassDescriptor()) {
        const auto& source = static_cast<const PBinderValueWrapperPointer&>(other);
        m_pointer = source.m_pointer;
        m_class = source.m_class;
    }
}

const PType* PBinderValueWrapperPointer::getWrappedType() const {
    return m_class;
}

ZIZUZ_DEFINE_CLASS(PBinderValueWrapper, PClassDescriptorAbstract, PBase, "PBinderValueWrapper")
void PBinderValueWrapper::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getClassDescriptorDynamic", &PBinderValueWrapper::getClassDescriptorDynamic);
}

ZIZUZ_DEFINE_CLASS(PBinderValueWrapperPointer, PClassDescriptorWithoutDefaultConstructor, PBinderValueWrapper,
                   "PBinderValueWrapperPointer", &constructPlaceholderPointerWrapper)
void PBinderValueWrapperPointer::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getWrappedType", &PBinderValueWrapperPointer::getWrappedClass);
    ZIZUZ_DATA_MEMBER(PBinderValueWrapperPointer, m_pointer, 0);
    // Raw storage that never holds a wrapper; it only provides an address from which the position
    // of the PBase part is measured.
    alignas(PBinderValueWrapperPointer) unsigned char probe[sizeof(PBinderValueWrapperPointer)];
    // Ties the pointer member registered above to typeOfReferencedObject, so its type follows the
    // class held by each wrapper. It is static in order to outlive this call.
    static PClassDataMemberDynamicType<PBinderValueWrapperPointer> pointerType(
        &s_m_pointer, &typeOfReferencedObject,
        -PInternal::offsetOfParentPart<PBinderValueWrapperPointer, PBase>(probe));
    ZIZUZ_DATA_MEMBER(PBinderValueWrapperPointer, m_class, 0);
}

// Every typed wrapper has the same description, a single m_value member, and is registered under
// its own class name. A class added to this list also needs an entry in the registration below,
// and a table row if createForType is to make it.
#define ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(Name)                                        \
    ZIZUZ_DEFINE_CLASS(Name, PClassDescriptorConcrete, PBinderValueWrapper, #Name)     \
    void Name::describeClass(PClassDescriptor* descriptor) { ZIZUZ_DATA_MEMBER(Name, m_value, 0); }
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperBool)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperChar)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperCharArray)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt8)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt16)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperInt16)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt32)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperInt32)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperUInt64)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperInt64)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperFloat)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperDouble)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperVector2)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperVector3)
ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER(PBinderValueWrapperVector4)
#undef ZIZUZ_DEFINE_BINDER_VALUE_WRAPPER

void registerBinderValueWrapperClasses() {
    // The common base stands first, ahead of the classes that derive from it.
    PClassDescriptor* classes[] = {
        PBinderValueWrapper::getStaticClassDescriptor(),        PBinderValueWrapperPointer::getStaticClassDescriptor(),
        PBinderValueWrapperBool::getStaticClassDescriptor(),    PBinderValueWrapperChar::getStaticClassDescriptor(),
        PBinderValueWrapperCharArray::getStaticClassDescriptor(), PBinderValueWrapperUInt8::getStaticClassDescriptor(),
        PBinderValueWrapperInt16::getStaticClassDescriptor(),   PBinderValueWrapperUInt16::getStaticClassDescriptor(),
        PBinderValueWrapperInt32::getStaticClassDescriptor(),   PBinderValueWrapperUInt32::getStaticClassDescriptor(),
        PBinderValueWrapperInt64::getStaticClassDescriptor(),   PBinderValueWrapperUInt64::getStaticClassDescriptor(),
        PBinderValueWrapperFloat::getStaticClassDescriptor(),   PBinderValueWrapperDouble::getStaticClassDescriptor(),
        PBinderValueWrapperVector2::getStaticClassDescriptor(), PBinderValueWrapperVector3::getStaticClassDescriptor(),
        PBinderValueWrapperVector4::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
}

}  // namespace Zizuz
