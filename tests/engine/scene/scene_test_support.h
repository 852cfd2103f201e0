// Start-up shared by the scene tests: the scene classes registered before the
// reflection and the script bridge start, and the shared worker pool.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"

namespace ZizuzTest {

// Registers the scene, world-matrix, entity, event and camera classes, then
// starts the reflection with the script test classes; once per process.
void ensureSceneTestsStarted();
// Configures the shared pool with several workers on the first call and
// starts it; the pool the engine's jobs go to.
void ensureWorkerPoolStarted();
constexpr std::uint32_t kTestWorkerCount = 4;

// The class's own data members in registration order, each with its pointer,
// hidden and read-only flags (the flags scripts and clusters see).
std::vector<std::pair<std::string, std::uint32_t>> registeredMembers(Zizuz::PClassDescriptor* descriptor);

// count objects of T created in the cluster from the class default (for a
// class without default constructor, copies of its default instance); the
// first object (not its base pointer), or null.
template <class T>
T* createObjects(Zizuz::PCluster& cluster, std::uint32_t count = 1) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    if (descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagNoDefaultConstructor)) {
        Zizuz::PInstanceList* list = Zizuz::PClassDescriptor::getDefaultInstance(descriptor) != nullptr
                                         ? cluster.allocateInstances(count, descriptor, 0)
                                         : nullptr;
        if (list == nullptr) {
            return nullptr;
        }
        auto* data = static_cast<unsigned char*>(descriptor->objectStart(list->m_firstInstance));
        for (std::uint32_t index = 0; index < count; ++index) {
            Zizuz::PClassDescriptor::constructInstanceFromDefault(
                descriptor, descriptor->basePointerOf(data + std::uint64_t{index} * descriptor->m_size));
        }
        return reinterpret_cast<T*>(data);
    }
    void* basePointer = cluster.create(count, descriptor, 0);
    return basePointer != nullptr ? static_cast<T*>(descriptor->objectStart(basePointer)) : nullptr;
}

}  // namespace ZizuzTest
