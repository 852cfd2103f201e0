// Start-up of the particle fuzz target and its seeds.
#include "fuzz/particle_fuzz_setup.h"

#include "engine/core/object_model.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/utility_particle.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/serialization/utility_serialization.h"
#include "engine/serialization/world_matrix.h"

namespace ZizuzFuzz {

void startParticles() {
    static const bool started = [] {
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PWorldMatrix::getStaticClassDescriptor(),
            Zizuz::PGeometry::PMaterialSet::getStaticClassDescriptor(),
            Zizuz::PGeometry::PMesh::getStaticClassDescriptor(),
            Zizuz::PGeometry::PDynamicMesh::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor(),
            Zizuz::PRendering::PDynamicMeshInstance::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        Zizuz::PParticle::getUtilityParticle().initialize();
        Zizuz::finishTypeSystem();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        Zizuz::PThreadPool::setWorkerCount(1);
        return Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

}  // namespace ZizuzFuzz
