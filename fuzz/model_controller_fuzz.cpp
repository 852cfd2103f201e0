// Fuzz target of the model controller: any cluster file either loads or
// fails; a loaded one becomes a model controller (collision kinds chosen by
// the input's length), gets IK chains, spring, unique and control joints on
// every joint name its meshes give and a billboard on its first drawn node,
// runs three pose updates and is released, which must leave the
// controller's own cluster empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/model_nodes.h"
#include "framework/animation/spring_joint.h"
#include "fuzz/fuzz_support.h"
#include "tests/framework/animation/model_controller_alone.h"

namespace {

// The worker count is set before the default pool initialises. The modules start only once the
// pool reports success; otherwise the result is false.
bool start() {
    Zizuz::PThreadPool::setWorkerCount(2);
    return Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR && startModelControllerAlone();
}

// Every driver kind on every joint name of the model's meshes.
void addDrivers(FDaeController& model) {
    for (std::uint32_t index = 0; index < model.getModelInstanceCount(); ++index) {
        const Zizuz::PGeometry::PMesh* mesh = model.getModelInstance(index)->m_mesh;
        // An instance without a mesh counts 0 names, so the inner loop is skipped and name 0 below
        // is read only when it exists.
        const std::uint32_t names = mesh != nullptr ? mesh->m_matrixNames.count() : 0;
        // At most 64 names of a mesh get drivers: with 100 names, joints 0 to 63 are used. A name
        // shared by two meshes passes through here twice.
        for (std::uint32_t joint = 0; joint < names && joint < 64; ++joint) {
            const char* name = mesh->m_matrixNames[joint].c_str();
            // The chain's root is the mesh's first name, so for joint 0 the chain starts and ends
            // on the same name.
            const char* root = mesh->m_matrixNames[0].c_str();
            if (FDaeIkJoint* chain = model.createIkJoint(name, root, true, 3)) {
                chain->setEnabled(true, 0.0f);
                chain->m_target = Zizuz::Math::Vector3(0.5f, 1.0f, 0.25f);
            }
            if (FDaeSpringJoint* spring = model.createSpringJoint(name)) {
                spring->m_gravity = 2.0f;
                spring->m_angleLimit = 0.5f;
                // The spring is given its own joint as constraint target, a reference to itself.
                spring->setConstraintTarget(name);
            }
            model.createUniqueJoint(name);
            if (FDaeControlJoint* control = model.createControlJoint(name, true)) {
                model.findTransformBlend(name);
                (void)control;
            }
            model.addNodeHandle(name, nullptr);
        }
    }
    model.m_ikEnabled = true;
    // Goes on to the next instance when no node is found or the billboard is refused, and stops at
    // the first one made.
    for (std::uint32_t index = 0; index < model.getModelInstanceCount(); ++index) {
        Zizuz::PScene::PNode* node = model.findNodeByWorldMatrix(model.getModelInstance(index), model.getRootNode());
        if (node != nullptr && model.createBillboard(node->getName().c_str(), 0.3f) != nullptr) {
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::QuietSink sink;
    // Runs once per process. The sink is set first, so that output from starting the modules
    // already goes to it; after a failed start all inputs return at once.
    static const bool started = [] {
        Zizuz::setTTYCallback(&sink);
        return start();
    }();
    if (!started) {
        return 0;
    }
    static const float camera[3] = {3.0f, 4.0f, 10.0f};
    setCameraPosition(camera);
    setFieldWind(Zizuz::Math::Vector3(0.0f, 0.0f, 100000.0f), 1.0f);

    auto* source = new Zizuz::PCluster();
    Zizuz::PSerialization::PStreamReaderMemory stream(data, size);
    if (Zizuz::PSerialization::readCluster(stream, *source) == Zizuz::ZE_RESULT_NO_ERROR) {
        source->resolveAssetReferences();
        if (source->runFixups() == Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::PCluster own;
            // Taken from the input's length so that the same input repeats the same run: 7 bytes
            // give 0x802F, 8 bytes give 0.
            const std::uint32_t flags = (size & 1) != 0 ? 0x802Fu : 0u;
            if (FDaeController* model = FDaeController::create(source, &own, nullptr, flags, 2, 1, "fuzz")) {
                addDrivers(*model);
                model->update(1.0f / 30.0f);
                // A step of zero between two normal ones runs the drivers with no time passed.
                model->update(0.0f);
                model->update(1.0f / 30.0f);
                const int released = model->release();
                delete model;
                // Checked before releaseContents() below, which would hide anything left behind. A
                // release that returns something other than 0 is not held to this.
                if (released == 0 && countClusterObjects(&own) != 0) {
                    std::fprintf(stderr, "the released controller left objects in its cluster\n");
                    std::abort();
                }
            }
            // Also reached when no controller was made.
            own.releaseContents();
        }
    }
    // Deleted on all paths, a failed read included, and after the controller and its own cluster
    // are gone.
    delete source;
    resetJointGlobals();
    return 0;
}
