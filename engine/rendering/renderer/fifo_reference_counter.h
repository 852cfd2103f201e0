// Finding the pending-use counter of a resource by its reflected class: the
// counter of its current buffered copy, or the object's own counter.
#pragma once

#include <cstdint>

namespace Zizuz {
class PClassDescriptor;

namespace PRendering {

// Walks the class and its bases for a resource class; null when the object
// is none of them.
std::int32_t* findFifoReferenceCounter(void* object, PClassDescriptor* classDescriptor);

}  // namespace PRendering
}  // namespace Zizuz
