// Start-up and shutdown of the object model: the registration of its own
// reflected classes and the completion of the type system.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {

class PClassDescriptor;

// Registers the object model's own classes in the global namespace (PBase,
// PClassDescriptor, clusters, worlds, strings, typed objects, the dependency
// list, the classes created at load and the byte and string arrays).
void initializeObjectModelClasses();
// Completes each class of the list that is not registered yet, in order.
void initializeClasses(PClassDescriptor* const* classes, std::uint32_t count);
template <std::uint32_t N>
void initializeClasses(PClassDescriptor* const (&classes)[N]) {
    initializeClasses(classes, N);
}
// Inserts the built-in types and PBase into the type tree, completes every
// class of the global namespace and numbers the class hierarchy; the
// numbering's result (13 without memory).
PResult finishTypeSystem();
// Empties the global namespace; the classes stay, unregistered.
void terminateTypeSystem();

}  // namespace Zizuz
