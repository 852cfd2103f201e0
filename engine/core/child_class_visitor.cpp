// Child-class visitors.
#include "engine/core/child_class_visitor.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/class_layout.h"

namespace Zizuz {

// Supplies the fallback answers of child visitors and a visitor that destroys a header's owned
// nested objects, one array per visit.
PIChildClassVisitor::~PIChildClassVisitor() = default;

void PIChildClassVisitor::visitWithContext(void* first, std::uint32_t count, PType* type, std::uint32_t flags, void*) {
    visit(first, count, type, flags);
}

bool PIChildClassVisitor::query() {
    return false;
}

bool PIChildClassVisitor::getSecondLayoutArray(void*, const char*, PSecondLayoutArray*) {
    return false;
}

namespace PInternal {

PDeleteChildrenVisitor::PDeleteChildrenVisitor() : PIChildClassVisitor(PClassLayoutInterface::getDefault()) {}

void PDeleteChildrenVisitor::visit(void* first, std::uint32_t count, PType* type, std::uint32_t flags) {
    PClassDescriptor* descriptor = type != nullptr ? type->asClassDescriptor() : nullptr;
    // Without a descriptor there is neither an element size to step by nor a destructor to run.
    if (descriptor == nullptr || (flags & kVisitFlagNotOwned) != 0 || first == nullptr) {
        return;
    }
    auto* element = static_cast<unsigned char*>(first);
    // The stride is the described size: with m_size 24, element 2 starts at byte 48.
    for (std::uint32_t index = 0; index < count; ++index, element += descriptor->m_size) {
        // destructInstance gets the base pointer, which need not equal the element's start.
        descriptor->destructInstance(descriptor->basePointerOf(element));
    }
}

}  // namespace PInternal

}  // namespace Zizuz
