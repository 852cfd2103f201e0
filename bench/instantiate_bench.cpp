// Instantiating a template hierarchy against copying its objects member by
// member.
// Run by hand: build-plain/bench/zizuz_bench_instantiate
// The template: a root node with 199 children, a mesh instance with bounds on
// every node, a light on 50 of them and an emitter instance (drawn with a
// material) on 20. One iteration instantiates the template within its
// cluster the way the spawner does and deletes the instance again; the
// baseline copies the same 470 objects (nodes, mesh instances, lights,
// emitter instances) through their class descriptors into objects made
// beforehand, which makes, places and deletes nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <new>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_startup.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/cloning/clone_objects.h"
#include "engine/particles/cloning/hierarchy_clone_data.h"
#include "engine/particles/cloning/instance_cloning.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_elements.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "startup/engine_modules.h"

namespace {

using namespace Zizuz;
using PRendering::PMeshInstance;
using PScene::PNode;

// The root is one of the 200. Lights and emitters go to the lowest indices, so nodes 0 to 19 carry
// both, 20 to 49 a light only, and the rest just a mesh instance. Neither count can usefully
// exceed kNodes.
constexpr std::uint32_t kNodes = 200;
constexpr std::uint32_t kLights = 50;
constexpr std::uint32_t kEmitters = 20;

// Creates one object of T in the cluster through its class descriptor. The cluster returns a base
// pointer, which objectStart turns into the address of the T itself. A failed creation comes back
// as null.
template <class T>
T* make(PCluster& cluster) {
    PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* basePointer = cluster.create(1, descriptor, 0);
    return basePointer != nullptr ? static_cast<T*>(descriptor->objectStart(basePointer)) : nullptr;
}

// The variant for constructors that take arguments: it allocates the slot, then runs the
// constructor in place with placement new. The memory belongs to the cluster, so the result must
// not be passed to delete.
template <class T, class... Arguments>
T* makeWith(PCluster& cluster, Arguments... arguments) {
    PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    return list != nullptr ? ::new (descriptor->objectStart(list->m_firstInstance)) T(arguments...) : nullptr;
}

// One prepared call of copyInstance. Both addresses are base pointers, not object starts, and both
// objects are of class m_class.
struct Copy {
    PClassDescriptor* m_class;
    void* m_source;
    void* m_destination;
};

struct Template {
    // Links the engine modules and installs the start-up steps before initializing the utilities.
    // A failure does not end the process: it leaves m_started false, and the benchmarks report it.
    Template() {
        Korvane::linkEngineModules();
        Korvane::installEngineStartupSteps();
        m_started = initializeEngineUtilities() == ZE_RESULT_NO_ERROR;
        auto* variant = makeWith<PRendering::PEffectVariant>(m_cluster, nullptr);
        PRendering::PMaterial* material = variant != nullptr ? variant->createMaterial(&m_cluster) : nullptr;
        auto* mesh = make<PGeometry::PMesh>(m_cluster);
        auto* emitter = make<PParticle::PEmitter>(m_cluster);
        // The order matters: the null tests come first, so the mesh and the emitter are only
        // touched once they are known to exist. A failed engine start is caught here too.
        if (!m_started || material == nullptr || mesh == nullptr || emitter == nullptr ||
            mesh->m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR ||
            emitter->m_elements.pushBack(PParticle::getPositionVelocityLifetimeElement()) != ZE_RESULT_NO_ERROR) {
            m_started = false;
            return;
        }
        emitter->m_particleSystemSize = 16;
        for (std::uint32_t index = 0; index < kNodes; ++index) {
            auto* node = make<PNode>(m_cluster);
            auto* worldMatrix = make<PWorldMatrix>(m_cluster);
            // All 200 mesh instances refer to the same mesh, so the template holds one mesh rather
            // than one per node.
            auto* instance = makeWith<PMeshInstance>(m_cluster, mesh);
            auto* bounds = make<PRendering::PMeshInstanceBounds>(m_cluster);
            if (node == nullptr || worldMatrix == nullptr || instance == nullptr || bounds == nullptr) {
                m_started = false;
                return;
            }
            node->setName("part");
            node->setLocalToWorldMatrix(worldMatrix);
            // The first node becomes the root and the other 199 are added directly under it, so
            // the hierarchy is flat, with a single level of children.
            if (m_root == nullptr) {
                m_root = node;
            } else {
                m_root->addChild(*node);
            }
            // The node, its mesh instance and any light or emitter instance at this index all
            // point to one world matrix object.
            instance->m_localToWorldMatrix = worldMatrix;
            bounds->attachTo(*instance);
            // The destination is a second node in the same cluster that is not added under the
            // root, so it does not enlarge the template.
            copyLater(node, make<PNode>(m_cluster));
            copyLater(instance, makeWith<PMeshInstance>(m_cluster, mesh));
            if (index < kLights) {
                auto* light = make<PRendering::PLight>(m_cluster);
                light->setLocalToWorldMatrix(worldMatrix);
                copyLater(light, make<PRendering::PLight>(m_cluster));
            }
            if (index < kEmitters) {
                // The instance created here is attached with the material and this node's matrix.
                // The destination made for it below is created the same way but not attached.
                auto* placed = static_cast<PParticle::PEmitterInstance*>(emitter->createInstance(&m_cluster, nullptr));
                if (placed == nullptr ||
                    placed->attachWithMaterial(&m_cluster, material, worldMatrix, nullptr) != ZE_RESULT_NO_ERROR) {
                    m_started = false;
                    return;
                }
                copyLater(placed, static_cast<PParticle::PEmitterInstance*>(emitter->createInstance(&m_cluster, nullptr)));
            }
        }
    }

    template <class T>
    void copyLater(T* source, T* destination) {
        // The class comes from the static type T, which is why emitter instances are cast to
        // PEmitterInstance before they get here. The pointers are converted once now, so the timed
        // loop does no conversion.
        m_copies.push_back({T::getStaticClassDescriptor(), PCloning::basePointer(source), PCloning::basePointer(destination)});
    }

    // Owns the template as well as the copy destinations. m_root and m_copies only point into it
    // and are valid as long as it lives.
    PCluster m_cluster;
    PNode* m_root = nullptr;
    std::vector<Copy> m_copies;
    // Has to be checked before m_root or m_copies is used, because the constructor can return with
    // the template half built.
    bool m_started = false;
};

Template& sharedTemplate() {
    static Template made;
    return made;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Template& made = sharedTemplate();
    if (!made.m_started) {
        state.SkipWithError("the template could not be built");
        return;
    }
    // Kept outside the loop so that the count from the last iteration can be reported as a
    // counter.
    std::uint32_t clones = 0;
    for (auto _ : state) {
        // The clones go into the cluster that holds the template. Deleting them in the same
        // iteration keeps it from filling up with clones as the iterations go on.
        PCloning::PHierarchyCloneData* record = PCloning::instantiateHierarchy(nullptr, made.m_root, &made.m_cluster);
        if (record == nullptr) {
            state.SkipWithError("the template could not be instantiated");
            return;
        }
        // Read before the deletion, while the record still describes live clones. The record
        // itself is freed last, since deleteHierarchyClones works from it.
        clones = record->m_cloneObjects.count();
        PCloning::deleteHierarchyClones(*record, &made.m_cluster);
        delete record;
    }
    state.counters["clones"] = clones;
}

void BM_CopyInstanceOfTheSameObjects(benchmark::State& state) {
    Template& made = sharedTemplate();
    if (!made.m_started) {
        state.SkipWithError("the template could not be built");
        return;
    }
    for (auto _ : state) {
        // Every iteration overwrites the same destinations from unchanged sources, so each one
        // does equal work.
        for (const Copy& copy : made.m_copies) {
            PClassDescriptor::copyInstance(copy.m_class, copy.m_destination, copy.m_source);
        }
        benchmark::ClobberMemory();
    }
    // With a complete template this is 200 nodes + 200 mesh instances + 50 lights + 20 emitter
    // instances = 470.
    state.counters["objects"] = static_cast<double>(made.m_copies.size());
}

BENCHMARK(BM_InstantiateTemplate)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyInstanceOfTheSameObjects)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double instantiate = reporter.nanoseconds("BM_InstantiateTemplate", "");
    const double copy = reporter.nanoseconds("BM_CopyInstanceOfTheSameObjects", "");
    // kNodes is passed twice because each node has exactly one mesh instance.
    std::printf("\nMedians for a template of %u nodes, %u mesh instances, %u lights and %u emitters:\n", kNodes, kNodes,
                kLights, kEmitters);
    std::printf("  instantiate and delete:        %10.1f us\n", instantiate / 1000.0);
    std::printf("  copyInstance of the objects:   %10.1f us\n", copy / 1000.0);
    // Without a time for the copies the ratio prints as 0.00 instead of dividing by zero.
    // Otherwise 900 us against 300 us prints 3.00.
    std::printf("  ratio: %.2f\n", copy > 0 ? instantiate / copy : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
