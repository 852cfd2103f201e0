// Finding a class by name (in the type tree and in the global namespace) and
// iterating the objects of a class and its subclasses in a cluster of 100,000
// objects, some of them deleted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/namespace.h"
#include "engine/core/object_model.h"

namespace {

class PBenchParticle : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_position[3] = {};
    float m_weight = 1.0f;
};

// Sparks inherit m_weight, so the iteration can read them through a PBenchParticle pointer.
class PBenchSpark : public PBenchParticle {
    ZIZUZ_REFLECTED_CLASS();

    float m_heat = 0.5f;
};

// Shares only PBase with the particles: these objects fill lists that a search for particles
// should not return.
class PBenchOther : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_value = 0;
};

}  // namespace

ZIZUZ_DEFINE_CLASS(PBenchParticle, PClassDescriptorConcrete, Zizuz::PBase, "PBenchParticle")
void PBenchParticle::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBenchParticle, m_position, 0);
    ZIZUZ_DATA_MEMBER(PBenchParticle, m_weight, 0);
}

// The parent named here is PBenchParticle, as in the C++ declaration, and not PBase; the search
// for particles and their subclasses depends on this link.
ZIZUZ_DEFINE_CLASS(PBenchSpark, PClassDescriptorConcrete, PBenchParticle, "PBenchSpark")
void PBenchSpark::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBenchSpark, m_heat, 0);
}

ZIZUZ_DEFINE_CLASS(PBenchOther, PClassDescriptorConcrete, Zizuz::PBase, "PBenchOther")
void PBenchOther::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBenchOther, m_value, 0);
}

namespace {

constexpr std::uint32_t kGeneratedClasses = 400;
constexpr std::uint32_t kObjects = 100000;

// The object model with the bench classes and a few hundred more named
// classes, as a game registers them.
struct ObjectModel {
    // The order matters: the object model's own classes come first, then the generated ones and
    // the three bench classes, and the type system is finished only when all of them are in.
    ObjectModel() {
        Zizuz::initializeObjectModelClasses();
        for (std::uint32_t index = 0; index < kGeneratedClasses; ++index) {
            char name[32];
            std::snprintf(name, sizeof(name), "PGeneratedClass%03u", index);
            m_names.push_back(name);
        }
        // A second loop, because a growing vector may move its strings: the character pointers are
        // taken only once m_names has its final size.
        for (const std::string& name : m_names) {
            // The tree and the namespace are given raw pointers. Holding each descriptor by
            // unique_ptr keeps its address the same while m_classes grows.
            m_classes.push_back(std::make_unique<Zizuz::PClassDescriptor>(
                Zizuz::PNamespace::GetGlobalNamespace(), name.c_str(), 16, 8, Zizuz::getPBaseClassDescriptor(), 0));
            // Each class is entered twice, once for each lookup measured below: the type tree
            // serves findType, the namespace getClassDescriptor.
            Zizuz::PType::insertIntoTypeTree(m_classes.back().get());
            Zizuz::PClassDescriptor::registerInNamespace(m_classes.back().get());
        }
        for (Zizuz::PClassDescriptor* descriptor : {PBenchParticle::getStaticClassDescriptor(),
                                                    PBenchSpark::getStaticClassDescriptor(),
                                                    PBenchOther::getStaticClassDescriptor()}) {
            descriptor->initializeClass();
        }
        Zizuz::finishTypeSystem();
    }

    // Declared before m_classes and so destroyed after it: the names outlive the descriptors made
    // from them.
    std::vector<std::string> m_names;
    std::vector<std::unique_ptr<Zizuz::PClassDescriptor>> m_classes;
};

// Built on the first call and then shared, so the classes are registered once per process
// whichever benchmark runs first.
ObjectModel& objectModel() {
    static ObjectModel model;
    return model;
}

void BM_FindTypeByName(benchmark::State& state) {
    ObjectModel& model = objectModel();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Zizuz::PType::findType(model.m_names[next].c_str()));
        // 37 and 400 have no common factor, so the walk goes through all 400 names before it
        // repeats, and not in registration order: 0, 37, 74 and so on to 370, then 7.
        next = (next + 37) % model.m_names.size();
    }
}
BENCHMARK(BM_FindTypeByName);

// Takes the names in the same order as BM_FindTypeByName, so the two times can be compared;
// fetching the global namespace is part of the measured work.
void BM_FindClassInGlobalNamespace(benchmark::State& state) {
    ObjectModel& model = objectModel();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Zizuz::PNamespace::GetGlobalNamespace()->getClassDescriptor(model.m_names[next].c_str()));
        next = (next + 37) % model.m_names.size();
    }
}
BENCHMARK(BM_FindClassInGlobalNamespace);

// 100,000 objects in lists of 5,000: particles, sparks and unrelated objects,
// with every tenth particle deleted.
struct FilledCluster {
    FilledCluster() {
        // Called for its effect alone: the descriptors used below must be registered before
        // objects are created from them.
        objectModel();
        Zizuz::PClassDescriptor* classes[] = {PBenchParticle::getStaticClassDescriptor(),
                                              PBenchSpark::getStaticClassDescriptor(),
                                              PBenchOther::getStaticClassDescriptor()};
        constexpr std::uint32_t perList = 5000;
        for (std::uint32_t list = 0; list < kObjects / perList; ++list) {
            // The 20 lists take the classes in turn: 7 of particles, 7 of sparks and 6 of others,
            // or 35,000, 35,000 and 30,000 objects.
            Zizuz::PClassDescriptor* descriptor = classes[list % 3];
            auto* first = static_cast<unsigned char*>(m_cluster.create(perList, descriptor, 0));
            // Sparks are left whole. 500 deletions in each of the 7 particle lists remove 3,500
            // objects, which leaves 66,500 particles and sparks.
            if (descriptor == classes[0]) {
                for (std::uint32_t index = 0; index < perList; index += 10) {
                    // Objects of a list lie one after another, m_size bytes apart, so the address
                    // is counted in bytes from the first: index 10 is 10 times m_size further on.
                    m_cluster.deleteObject(first + std::uint64_t{index} * descriptor->m_size);
                }
            }
        }
    }

    Zizuz::PCluster m_cluster;
};

void BM_IterateParticlesInCluster(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the cluster is filled once, outside the timed loop.
    static FilledCluster filled;
    std::uint64_t visited = 0;
    for (auto _ : state) {
        float sum = 0.0f;
        Zizuz::PClusterObjectIterator iterator;
        for (Zizuz::PCluster::beginObjectsOfType(iterator, &filled.m_cluster, PBenchParticle::getStaticClassDescriptor());
             !iterator.atEnd(); iterator.advance()) {
            sum += static_cast<PBenchParticle*>(iterator.object())->m_weight;
            ++visited;
        }
        benchmark::DoNotOptimize(sum);
    }
    // visited runs on over all passes. The counter divides it by the iterations and so shows the
    // objects met in one pass, while the items processed take the whole total.
    state.counters["objects"] = benchmark::Counter(static_cast<double>(visited), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(visited));
}
BENCHMARK(BM_IterateParticlesInCluster)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
