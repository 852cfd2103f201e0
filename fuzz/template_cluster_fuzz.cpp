// Fuzz target of spawner templates: any bytes either load or fail, never
// crash. A cluster that loads and passes its after-load steps is the
// spawner's cluster; the template its first name component names is
// instantiated twice, its materials registered for instantiation, and both
// instances are deleted again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/log.h"
#include "engine/rendering/material.h"
#include "engine/scene/name_component.h"
#include "engine/scene/spawner.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/particle_fuzz_setup.h"

namespace {

// The name of the cluster's first name component, or empty.
std::string templateName(Zizuz::PCluster& cluster) {
    Zizuz::PClusterObjectIterator iterator;
    Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, Zizuz::PNameComponent::getStaticClassDescriptor());
    if (iterator.atEnd()) {
        return {};
    }
    auto* component = static_cast<Zizuz::PNameComponent*>(
        static_cast<Zizuz::PComponent*>(static_cast<Zizuz::PBase*>(iterator.object())));
    const char* name = component->m_name.c_str();
    return name != nullptr ? std::string(name) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZizuzFuzz::startParticles();
    FuzzSupport::DiscardingSink sink;
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&sink);
    {
        Zizuz::PCluster cluster;
        Zizuz::PSerialization::PStreamReaderMemory stream(data, size);
        if (Zizuz::PSerialization::readCluster(stream, cluster) == Zizuz::ZE_RESULT_NO_ERROR &&
            cluster.runFixups() == Zizuz::ZE_RESULT_NO_ERROR) {
            using Zizuz::PGameplay::PSpawner;
            PSpawner::s_cluster = &cluster;
            Zizuz::PClusterObjectIterator iterator;
            for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster,
                                                     Zizuz::PRendering::PMaterial::getStaticClassDescriptor());
                 !iterator.atEnd(); iterator.advance()) {
                PSpawner::RegisterMaterialForInstantiation(
                    static_cast<Zizuz::PRendering::PMaterial*>(static_cast<Zizuz::PBase*>(iterator.object())));
            }
            const std::string name = templateName(cluster);
            if (!name.empty()) {
                Zizuz::PEntity* first = PSpawner::InstantiateHierarchy("fuzz", name.c_str());
                Zizuz::PEntity* second = PSpawner::InstantiateHierarchy("fuzz", name.c_str());
                PSpawner::DeleteInstance("fuzz", second);
                PSpawner::DeleteInstance("fuzz", first);
            }
            PSpawner::Clear();
            PSpawner::UnregisterAllMaterials();
            PSpawner::s_cluster = nullptr;
        }
    }
    Zizuz::setTTYCallback(previous);
    return 0;
}
