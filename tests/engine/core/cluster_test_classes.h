// Small classes of one, two and three bytes for instance-list tests, whose
// free-slot chains use one- and two-byte indices.
#pragma once

#include <cstdint>

#include "engine/core/class_descriptor_kinds.h"

namespace ZizuzTest {

struct PTestThreeBytes {
    std::uint8_t m_bytes[3];
};

// A concrete descriptor of T with its own buffers, registered in no namespace.
template <class T>
class TinyClass {
public:
    explicit TinyClass(const char* name)
        : m_descriptor(name, Zizuz::getPBaseClassDescriptor(), 0, nullptr) {
        Zizuz::PClassDescriptor::setDefaultInstanceData(&m_descriptor, m_buffers[0]);
        Zizuz::PClassDescriptor::setDefaultMaskData(&m_descriptor, m_buffers[1]);
        Zizuz::PClassDescriptor::setInstanceBuffer3(&m_descriptor, m_buffers[2]);
        m_descriptor.m_classFlags |= Zizuz::PClassDescriptor::kFlagRegistered;
    }

    Zizuz::PClassDescriptor* get() { return &m_descriptor; }

    alignas(T) unsigned char m_buffers[3][sizeof(T)];
    Zizuz::PClassDescriptorConcrete<T> m_descriptor;
};

}  // namespace ZizuzTest
