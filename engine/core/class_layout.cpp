// The running program's class layout.
#include "engine/core/class_layout.h"

#include "engine/core/class_descriptor.h"

namespace Zizuz {

PClassLayoutInterface::~PClassLayoutInterface() = default;

std::uint32_t PClassLayoutInterface::getPointerSize() {
    return sizeof(void*);
}

std::uint32_t PClassLayoutInterface::getClassSize(PClassDescriptor* descriptor) {
    return descriptor->m_size;
}

std::uint32_t PClassLayoutInterface::getClassAlignment(PClassDescriptor* descriptor) {
    return descriptor->m_alignment;
}

PClassLayoutInterface* PClassLayoutInterface::getDefault() {
    static PClassLayoutInterface layout;
    return &layout;
}

}  // namespace Zizuz
