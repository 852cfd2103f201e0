// Registration of plain value classes: a wrapper descriptor with the three
// class buffers of one instance each.
#pragma once

#include "engine/core/class_descriptor_kinds.h"

#include <mutex>

namespace Zizuz {

template <class T>
class PStaticWrapperRegistration {
public:
    PStaticWrapperRegistration(const char* name, PInternal::PDescribeClass describe,
                               const PWrapperScriptConversions* conversions = nullptr)
        : m_descriptor(name, describe, conversions) {
        PClassDescriptor::setDefaultInstanceData(&m_descriptor, m_defaultImage);
        PClassDescriptor::setDefaultMaskData(&m_descriptor, m_defaultMask);
        PClassDescriptor::setInstanceBuffer3(&m_descriptor, m_writeMask);
    }
    PStaticWrapperRegistration(const PStaticWrapperRegistration&) = delete;
    PStaticWrapperRegistration& operator=(const PStaticWrapperRegistration&) = delete;

    // The descriptor, its members and methods completed on first use.
    PClassDescriptor* completed() {
        std::call_once(m_completion, [this] { m_descriptor.initializeClass(); });
        return &m_descriptor;
    }

    alignas(T) unsigned char m_defaultImage[sizeof(T)] = {};
    alignas(T) unsigned char m_defaultMask[sizeof(T)] = {};
    alignas(T) unsigned char m_writeMask[sizeof(T)] = {};
    PClassDescriptorWrapper<T> m_descriptor;

private:
    std::once_flag m_completion;
};

}  // namespace Zizuz
