// Fuzz target of the cluster reader: any bytes either load or fail with a
// result, never crash, and leave nothing behind once the cluster goes. A
// loaded cluster also goes through the passes that complete a load group,
// with the physics interface up, so that loaded physics worlds are built on
// Bullet; a cluster that passes them gets one world-matrix pass over its
// scene nodes, one update and merge of each of its octree worlds, the
// walks that damaged links would send round in circles, and two animation
// world updates that evaluate its networks. The animation module is up, so
// that loaded bindings, sets and components are checked and fixed up, and so
// are the geometry modules, whose networks are checked after load and then
// run once over each segment of each loaded modifier-network mesh, and the
// rendering module with its formats, light types and caster types and the
// engine's pass types numbered, so that loaded variants get their pass
// lookups; loaded effects, variants, materials and mesh instances are then
// asked what a draw asks of them. Loaded animation state machines get their
// controllers and ten updates. A windowless null device takes the
// cluster's GPU data: blocks, textures, samplers, pass states, input layouts
// and programs are made on it. Loaded occluder instances go through one
// gathering and one selection for a camera at the origin, and loaded lights
// through one choice of the classic deferred lighter and one choice and
// packing of the PBR lighter. Post effects go through their after-load
// step there (targets and their own materials in the post-processing
// cluster, which is emptied after each input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/animation/world_update.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "engine/core/world.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/cluster_gpu_data_d3d11.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/lighting/lightmaps/utility_lightmaps.h"
#include "engine/lighting/occluder_selection/occluder_selection.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/utility_physics.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/octree_world.h"
#include "engine/scene/utility_hierarchy.h"
#include "engine/scene/utility_occluder_geometry.h"
#include "engine/scene/world_matrix_update.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/statemachine/animation_state_machine.h"
#include "engine/statemachine/utility_gameplay.h"
#include "fuzz/cluster_fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "tests/engine/animation/animation_cluster_fixture.h"
#include "tests/engine/geometry/geometry_cluster_fixture.h"
#include "tests/engine/serialization/asset_test_support.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/rendering_fixture.h"

namespace {

// The per-frame walks of the scene over what a cluster holds.
void runScenePasses(Zizuz::PCluster& cluster) {
    Zizuz::PWorld world;
    if (world.prepareClassEntries() == Zizuz::ZE_RESULT_NO_ERROR) {
        world.addCluster(&cluster);
        Zizuz::PScene::updateWorldMatrices(world);
        Zizuz::PAnimation::updateAnimationWorld(world, 0.05f);
        Zizuz::PAnimation::updateAnimationWorld(world, 0.5f);
        world.removeCluster(&cluster);
    }
    world.releaseClassEntries();
    Zizuz::PClassDescriptor* octreeWorldClass = Zizuz::PHierarchy::POctreeWorld::getStaticClassDescriptor();
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        if (list->m_live != 0 && Zizuz::PClassDescriptor::derivesFrom(list->m_class, octreeWorldClass)) {
            Zizuz::forEachLiveObject<Zizuz::PHierarchy::POctreeWorld>(list, [](Zizuz::PHierarchy::POctreeWorld& octrees) {
                octrees.updateTrees();
                octrees.mergeTrees();
            });
        }
    }
}

// One frame's occluder gathering and selection over each list of loaded
// occluder instances.
void runOccluderSelection(Zizuz::PCluster& cluster) {
    using Zizuz::POccluderGeometry::POccluderGeometryInstance;
    Zizuz::PCamera camera;
    camera.m_projectionMatrix = Zizuz::Math::Matrix4::perspective(1.2f, 1.0f, 0.5f, 500.0f);
    camera.m_viewProjectionMatrix = camera.m_projectionMatrix;
    const Zizuz::PRendering::POccluderExclusionSegment segment{Zizuz::Math::Vector3(0, 0, 0), Zizuz::Math::Vector3(0, 0, -50)};
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        if (list->m_live == 0 || !Zizuz::PClassDescriptor::derivesFrom(list->m_class, POccluderGeometryInstance::getStaticClassDescriptor())) {
            continue;
        }
        std::vector<POccluderGeometryInstance*> instances;
        Zizuz::forEachLiveObject<POccluderGeometryInstance>(list, [&](POccluderGeometryInstance& instance) {
            // Loaded occluders whose shape was never written are not gathered.
            if ((instance.m_occluder == nullptr || cluster.findInstanceList(instance.m_occluder) != nullptr) &&
                (instance.m_localToWorldMatrix == nullptr || cluster.findInstanceList(instance.m_localToWorldMatrix) != nullptr)) {
                instances.push_back(&instance);
            }
        });
        std::vector<Zizuz::PRendering::POccluderCandidate> candidates;
        for (POccluderGeometryInstance* instance : instances) {
            Zizuz::PArray<Zizuz::PRendering::POccluderCandidate> found;
            (void)Zizuz::PRendering::gatherOccluderCandidates(found, instance, 1, sizeof(POccluderGeometryInstance), camera, &segment);
            candidates.insert(candidates.end(), found.begin(), found.end());
        }
        Zizuz::PRendering::sortOccluderCandidates(candidates.data(), static_cast<std::uint32_t>(candidates.size()));
        Zizuz::PRendering::POccluderSet set{};
        Zizuz::PRendering::selectOccluders(set, candidates.data(), static_cast<std::uint32_t>(candidates.size()), camera);
    }
}

// The loaded lights chosen for one frame by both deferred lighters, the PBR
// one packing them into its buffers (on the null device).
void runLightSelection(Zizuz::PCluster& cluster) {
    bool lights = false;
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr && !lights;
         list = cluster.m_instanceLists.next(list)) {
        lights = list->m_live != 0 && Zizuz::PClassDescriptor::derivesFrom(list->m_class, Zizuz::PRendering::PLight::getStaticClassDescriptor());
    }
    if (!lights) {
        return;
    }
    Zizuz::PCamera camera;
    camera.m_projectionMatrix = Zizuz::Math::Matrix4::perspective(1.2f, 1.0f, 0.5f, 500.0f);
    camera.m_viewProjectionMatrix = camera.m_projectionMatrix;
    Zizuz::PPostProcessing::PDeferredLighting classic;
    (void)classic.collectLightsFromCluster(&cluster, nullptr, &camera);
    Zizuz::PPostProcessing::PDeferredLightingPBR pbr;
    if (pbr.initialize(8, 8) == Zizuz::ZE_RESULT_NO_ERROR) {
        static const int background = 0;
        (void)pbr.collectLightsFromCluster(&cluster, nullptr, &camera, &background);
    }
}

// What drawing asks of the loaded rendering objects: keys, passes and their
// shaders, material slots, game material ids and pose matrices.
void runRenderingPasses(Zizuz::PCluster& cluster) {
    using namespace Zizuz::PRendering;
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        if (list->m_live == 0) {
            continue;
        }
        if (Zizuz::PClassDescriptor::derivesFrom(list->m_class, PEffect::getStaticClassDescriptor())) {
            Zizuz::forEachLiveObject<PEffect>(list, [](PEffect& effect) {
                PRenderContext context;
                PMeshSegmentContext lights;
                effect.findContextVariant(nullptr, nullptr, &lights, &context);
            });
        } else if (Zizuz::PClassDescriptor::derivesFrom(list->m_class, PEffectVariant::getStaticClassDescriptor())) {
            Zizuz::forEachLiveObject<PEffectVariant>(list, [](PEffectVariant& variant) {
                for (PSceneRenderPass& pass : variant.m_sceneRenderPasses) {
                    if (PSceneRenderPass* found = variant.findSceneRenderPass(pass.m_passType)) {
                        found->getShader(0);
                    }
                }
                variant.findSceneRenderPass(getOpaqueSceneRenderPassType());
            });
        } else if (Zizuz::PClassDescriptor::derivesFrom(list->m_class, PMaterial::getStaticClassDescriptor())) {
            Zizuz::forEachLiveObject<PMaterial>(list, [](PMaterial& material) {
                if (material.m_effectVariant == nullptr) {
                    return;
                }
                for (const PShaderParameterDefinition& definition :
                     material.m_effectVariant->m_tweakableShaderParameterDefinitions) {
                    material.setParameterVector4(definition.getName(), Zizuz::Math::Vector4(1, 2, 3, 4));
                }
                std::uint32_t id = 0;
                readGameMaterialID(&material, &id);
            });
        } else if (Zizuz::PClassDescriptor::derivesFrom(list->m_class, PMeshInstance::getStaticClassDescriptor())) {
            Zizuz::forEachLiveObject<PMeshInstance>(list, [](PMeshInstance& instance) {
                std::vector<Zizuz::Math::Matrix4> palette(1 + std::size_t{instance.m_currentPose.count()});
                instance.computeGlobalMatrices(palette.data());
            });
        }
    }
}

// Each segment of each loaded modifier-network mesh set up and run through
// its network once, every output kept in scratch: the kernels read the
// loaded raw inputs and index the palette with the loaded skin indices.
void runDeformedMeshes(Zizuz::PCluster& cluster) {
    using Zizuz::PDynamicGeometry::PModifierNetworkDynamicMesh;
    Zizuz::PClassDescriptor* meshClass = PModifierNetworkDynamicMesh::getStaticClassDescriptor();
    Zizuz::PMatrix4 hierarchy[2];
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        if (list->m_live == 0 || !Zizuz::PClassDescriptor::derivesFrom(list->m_class, meshClass)) {
            continue;
        }
        Zizuz::forEachLiveObject<PModifierNetworkDynamicMesh>(list, [&hierarchy](PModifierNetworkDynamicMesh& mesh) {
            for (std::uint32_t segment = 0; segment < mesh.m_segmentInputs.count(); ++segment) {
                Zizuz::PDynamicGeometry::PModifierNetwork* network = mesh.m_segmentInputs[segment].m_modifierNetwork;
                if (network == nullptr) {
                    continue;
                }
                const Zizuz::PGeometry::PMeshSegment* meshSegment =
                    mesh.m_mesh != nullptr && segment < mesh.m_mesh->m_meshSegments.count()
                        ? &mesh.m_mesh->m_meshSegments[segment]
                        : nullptr;
                Zizuz::PDynamicGeometry::PModifierRenderContext record{meshSegment, hierarchy + 1, 1, mesh.m_mesh};
                Zizuz::PDynamicGeometry::PModifierSetupContext setup{&record, nullptr, nullptr, 0};
                const std::uint32_t size = network->getExecutionContextSize(&setup);
                struct alignas(16) Words {
                    std::uint64_t m_words[2];
                };
                std::vector<Words> block((16 + size + 15) / 16 + 1, Words{});
                network->initExecutionContext(block.data(), &setup);
                mesh.fillSegment(segment, block.data(), nullptr, 0, nullptr);
            }
        });
    }
}

// Each loaded machine builds its controllers under one clock and runs ten
// updates without variables.
void runStateMachines(Zizuz::PCluster& cluster) {
    using Zizuz::PAnimationStateMachine::PAnimStateMachine;
    Zizuz::PAnimation::PTimeController clock;
    Zizuz::PStateMachine::PVariableList variables;
    Zizuz::PClassDescriptor* machineClass = PAnimStateMachine::getStaticClassDescriptor();
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        if (list->m_live != 0 && Zizuz::PClassDescriptor::derivesFrom(list->m_class, machineClass)) {
            Zizuz::forEachLiveObject<PAnimStateMachine>(list, [&](PAnimStateMachine& machine) {
                if (machine.createController(nullptr, &clock) == nullptr) {
                    return;
                }
                for (int step = 0; step < 10; ++step) {
                    (void)machine.update(&variables, 0.1f);
                }
            });
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::QuietSink sink;
    static const bool started = ClusterFuzz::startModules(sink);
    auto* cluster = new Zizuz::PCluster();
    Zizuz::PSerialization::PStreamReaderMemory stream(data, size);
    if (Zizuz::PSerialization::readCluster(stream, *cluster) == Zizuz::ZE_RESULT_NO_ERROR) {
        cluster->resolveAssetReferences();
        if (cluster->runFixups() == Zizuz::ZE_RESULT_NO_ERROR && started) {
            runScenePasses(*cluster);
            runDeformedMeshes(*cluster);
            runRenderingPasses(*cluster);
            runOccluderSelection(*cluster);
            runLightSelection(*cluster);
            runStateMachines(*cluster);
        }
    }
    delete cluster;
    Zizuz::PPostProcessing::getPostProcessingCluster()->releaseContents();
    return 0;
}
