// Named collections of class descriptors: the global namespace of every
// static class, and the namespaces of loaded clusters linked below it.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/list_element.h"

namespace Zizuz {

class PClassDescriptor;

class PNamespace : public PSimpleDoubleListElement<PNamespace>, public PBase {
public:
    static constexpr std::uint32_t kStateNotInitialized = 0;
    static constexpr std::uint32_t kStateInitializing = 1;
    static constexpr std::uint32_t kStateInitialized = 2;

    PNamespace() = default;
    // Destroys the namespace's classes created at load.
    ~PNamespace();
    PNamespace(const PNamespace&) = delete;
    PNamespace& operator=(const PNamespace&) = delete;

    static PNamespace* GetGlobalNamespace();
    // The class of exactly that name among the namespace's own classes, then
    // in its child namespaces in list order; null for a null name.
    static PClassDescriptor* getClassDescriptor(PNamespace* nameSpace, const char* name);
    PClassDescriptor* getClassDescriptor(const char* name) { return getClassDescriptor(this, name); }
    // Start-up pass: offsets to the base of every class, then its default images.
    static void initializeGlobalNamespace();
    // Shutdown pass: empties the global class list and clears the registered flags.
    static void terminateGlobalNamespace();
    // Destroys and frees every class created at load, in list order.
    static void deleteDynamicClasses(PNamespace* nameSpace);

    static PClassDescriptor* getStaticClassDescriptor();

    PSimpleDoubleList<PClassDescriptor> m_classes;
    std::uint32_t m_state = kStateNotInitialized;
    PSimpleDoubleList<PNamespace> m_children;
};

}  // namespace Zizuz
