// Registration of reflected classes: a descriptor built on first use with its
// three class buffers, and the macros that declare and define it.
//
//   class PThing : public Zizuz::PBase {
//       ZIZUZ_REFLECTED_CLASS();
//       ...
//   };
//   ZIZUZ_DEFINE_CLASS(PThing, PClassDescriptorConcrete, Zizuz::PBase, "PThing")
//   void PThing::describeClass(Zizuz::PClassDescriptor* descriptor) { ZIZUZ_DATA_MEMBER(PThing, m_value, 0); }
//
// Default constructors of reflected classes must not allocate: the default
// image keeps the bytes of an instance that is destroyed right after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/type_of.h"

// Offsets of members inside classes that are not standard layout; g++ lays
// them out as it does standard-layout ones, so the result is exact.
#define ZIZUZ_OFFSET_OF(Class, member)                                    \
    ([]() {                                                               \
        _Pragma("GCC diagnostic push")                                    \
        _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")          \
        constexpr std::uint32_t zizuzOffset = offsetof(Class, member);    \
        _Pragma("GCC diagnostic pop")                                     \
        return zizuzOffset;                                               \
    }())

// Inside a reflected class: the descriptor getter and the member description.
#define ZIZUZ_REFLECTED_CLASS()                                           \
public:                                                                   \
    static ::Zizuz::PClassDescriptor* getStaticClassDescriptor();         \
    static void describeClass(::Zizuz::PClassDescriptor* descriptor)

// Defines the getter: a descriptor of kind Kind<Class> named Name, whose
// parent is the descriptor of Parent (Zizuz::PBase for a root). Further
// arguments go to the kind (placeholder constructor, payload visitor).
#define ZIZUZ_DEFINE_CLASS(Class, Kind, Parent, Name, ...)                                        \
    ::Zizuz::PClassDescriptor* Class::getStaticClassDescriptor() {                                \
        static ::Zizuz::PStaticClassRegistration<::Zizuz::Kind<Class>, Class, Parent> registration( \
            Name, &Class::describeClass __VA_OPT__(, ) __VA_ARGS__);                              \
        return &registration.m_descriptor;                                                        \
    }

namespace Zizuz {
namespace PInternal {

// Position of the parent part inside T, computed on storage for a T. A root
// class that is no C++ PBase has its base part at its first byte.
template <class T, class Parent>
std::int32_t offsetOfParentPart(unsigned char* storage) {
    if constexpr (std::is_same_v<Parent, PBase> && !std::is_base_of_v<PBase, T>) {
        return 0;
    } else {
        static_assert(std::is_base_of_v<Parent, T>, "the reflected parent is a C++ base of the class");
        T* object = static_cast<T*>(static_cast<void*>(storage));
        return static_cast<std::int32_t>(reinterpret_cast<unsigned char*>(static_cast<Parent*>(object)) - storage);
    }
}

}  // namespace PInternal

// A descriptor of kind Kind for class T with the three buffers of one
// instance each: the default image, the default mask and the write mask.
template <class Kind, class T, class Parent>
class PStaticClassRegistration {
public:
    template <class... Extra>
    PStaticClassRegistration(const char* name, PInternal::PDescribeClass describe, Extra... extra)
        : m_descriptor(name, PClassOf<Parent>::get(), PInternal::offsetOfParentPart<T, Parent>(m_defaultImage),
                       describe, extra...) {
        PClassDescriptor::setDefaultInstanceData(&m_descriptor, m_defaultImage);
        PClassDescriptor::setDefaultMaskData(&m_descriptor, m_defaultMask);
        PClassDescriptor::setInstanceBuffer3(&m_descriptor, m_writeMask);
    }
    PStaticClassRegistration(const PStaticClassRegistration&) = delete;
    PStaticClassRegistration& operator=(const PStaticClassRegistration&) = delete;

    alignas(T) unsigned char m_defaultImage[sizeof(T)];
    alignas(T) unsigned char m_defaultMask[sizeof(T)];
    alignas(T) unsigned char m_writeMask[sizeof(T)];
    Kind m_descriptor;
};

}  // namespace Zizuz
