// Writes the seed corpus of the cluster reader's fuzz target: writer-made
// clusters of the test classes in both byte orders, covering every section.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/lighting/lightmaps/lightmap_settings.h"
#include "engine/lighting/lightmaps/utility_lightmaps.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/utility_occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "engine/lighting/post_processing/ambient_occlusion.h"
#include "engine/lighting/post_processing/atmospherics.h"
#include "engine/lighting/post_processing/cel_shading.h"
#include "engine/lighting/post_processing/colour_remapping.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"
#include "engine/lighting/post_processing/depth_of_field.h"
#include "engine/lighting/post_processing/fxaa.h"
#include "engine/lighting/post_processing/glow.h"
#include "engine/lighting/post_processing/material_post_effect.h"
#include "engine/lighting/post_processing/mlaa.h"
#include "engine/lighting/post_processing/motion_blur.h"
#include "engine/lighting/post_processing/screen_space_reflection.h"
#include "engine/lighting/post_processing/temporal_anti_aliasing.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/physics/utility_physics.h"
#include "engine/statemachine/utility_gameplay.h"
#include "tests/engine/animation/animation_cluster_fixture.h"
#include "tests/engine/geometry/geometry_cluster_fixture.h"
#include "tests/engine/physics/physics_cluster_fixture.h"
#include "tools/cluster/effect_fixture.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/post_effect_writer.h"
#include "tools/terrain/terrain_cluster.h"
#include "tools/cluster/rendering_fixture.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tests/engine/statemachine/state_machine_cluster_fixture.h"

namespace {

using ZizuzTools::ByteOrder;
using ZizuzTools::ClusterWriter;

// The name is the only thing that keeps seeds apart: opening with "wb" empties a file that already
// has the same path, so two calls must not share both name and order. The directory has to exist
// beforehand, because fopen creates files but no folders.
void saveBytes(const std::string& directory, const std::string& name, ByteOrder order,
               const std::vector<std::uint8_t>& bytes) {
    // With the directory "out" and the name "sample", the two orders give
    // out/sample_little.cluster and out/sample_big.cluster.
    std::string path = directory + "/" + name + (order == ByteOrder::kLittle ? "_little" : "_big") + ".cluster";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        // The length comes from the vector and the bytes go out unchanged, already in the chosen
        // order. An empty vector still leaves a file of zero bytes, since fopen has created it by
        // then.
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// For clusters described by a ClusterWriter. The byte order enters only at write(), so one
// description serves both files and they differ in nothing but how it was encoded.
void save(const std::string& directory, const std::string& name, const ClusterWriter& writer) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, name, order, writer.write(order));
    }
}

// A physics world with every shape kind, written as a live object graph.
void savePhysicsWorld(const std::string& directory) {
    Zizuz::PCluster cluster;
    // The builder's verdict is checked before anything is written, so a half-built world leaves no
    // seed at all. Returning here does not end the program: main goes on with the next kind of
    // seed.
    if (!ZizuzTest::buildPhysicsCluster(cluster).m_complete) {
        std::fprintf(stderr, "the physics world could not be built\n");
        return;
    }
    // The world is built once and walked twice. Both files therefore come from the same live
    // objects, and only the order argument changes between the passes.
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, "physics_world", order, ZizuzTools::writeObjectGraph(cluster, order));
    }
}

// Clips with their bindings, a compiled set, a component and a network.
void saveAnimation(const std::string& directory) {
    Zizuz::PCluster cluster;
    // Relies on main having called startAnimationForClusters, as nothing in this function starts
    // the animation side.
    if (!ZizuzTest::buildAnimationCluster(cluster).m_complete) {
        std::fprintf(stderr, "the animation cluster could not be built\n");
        return;
    }
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, "animation", order, ZizuzTools::writeObjectGraph(cluster, order));
    }
}

// A mesh with a skinned segment, face topology and a morph-then-skin network with its packet.
void saveGeometry(const std::string& directory) {
    Zizuz::PCluster cluster;
    // This builder answers with a plain bool, where the physics and animation ones return a result
    // whose m_complete has to be read.
    if (!GeometryTest::buildGeometryCluster(cluster)) {
        std::fprintf(stderr, "the geometry cluster could not be built\n");
        return;
    }
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, "geometry", order, ZizuzTools::writeObjectGraph(cluster, order));
    }
}

// Textures of every kind with their images, samplers, programs, passes,
// definitions, capture records, and lights with their shadow casters.
void saveRendering(const std::string& directory) {
    // There is no live cluster to reuse here: the writer makes the bytes for one order directly,
    // so it runs once per order with a fresh list of problems.
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        std::vector<std::string> problems;
        std::vector<std::uint8_t> bytes = ZizuzTools::writeRenderingCluster(order, &problems);
        // The emptiness test also guards front(), which is undefined on an empty vector. Only the
        // first problem is printed, however many were collected.
        if (!problems.empty()) {
            std::fprintf(stderr, "the rendering cluster: %s\n", problems.front().c_str());
        }
        // Reached with or without problems: the message above is a notice and does not hold the
        // file back.
        saveBytes(directory, "rendering", order, bytes);
    }
}

// An effect with its keys, variants with their passes and shaders, materials
// with a capture record, a posed mesh and mesh instances; and its damaged forms.
void saveEffects(const std::string& directory) {
    // Pairs a kind of damage with a name that serves both as the file's stem and in the error
    // message, so it must be unique among the seeds. The kNone row is the intact effect. Seven
    // rows in two orders make 14 files; a new kind of damage needs only a new row.
    const struct {
        ZizuzTools::EffectFixtureDamage damage;
        const char* name;
    } forms[] = {
        {ZizuzTools::EffectFixtureDamage::kNone, "effect"},
        {ZizuzTools::EffectFixtureDamage::kBufferSizeDisagrees, "effect_buffer_size"},
        {ZizuzTools::EffectFixtureDamage::kSlotBelow32, "effect_slot_in_head"},
        {ZizuzTools::EffectFixtureDamage::kSlotPastTheEnd, "effect_slot_past_end"},
        {ZizuzTools::EffectFixtureDamage::kUnsortedKeys, "effect_unsorted_keys"},
        {ZizuzTools::EffectFixtureDamage::kFewerShadersThanKeys, "effect_few_shaders"},
        {ZizuzTools::EffectFixtureDamage::kLongSwitchName, "effect_long_switch"},
    };
    for (const auto& form : forms) {
        for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
            std::vector<std::string> problems;
            // The damage is handed to the writer rather than patched into finished bytes, so no
            // offsets have to be known here and the same row works for both byte orders.
            std::vector<std::uint8_t> bytes = ZizuzTools::writeEffectCluster(order, form.damage, &problems);
            if (!problems.empty()) {
                std::fprintf(stderr, "the %s cluster: %s\n", form.name, problems.front().c_str());
            }
            saveBytes(directory, form.name, order, bytes);
        }
    }
}

// A terrain's maps, palette and mesh as tools/terrain writes them; their
// level files are not there, so a load that keeps a level in memory fails.
void saveTerrain(const std::string& directory) {
    // Fields not assigned below keep the defaults of the spec. It is filled once and passed
    // unchanged to both writes, so the two files describe the same terrain.
    ZizuzTools::TerrainClusterSpec spec;
    spec.m_heightmapFile = "fuzz_terrain_h";
    spec.m_splatmapFile = "fuzz_terrain_s";
    spec.m_heights = {256, 256, 64, 2, 2};
    spec.m_splats = {256, 256, 64, 2, 4};
    spec.m_heightResidentLevel = -1;
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, "terrain", order, ZizuzTools::writeTerrainCluster(spec, order));
    }
}

// Animation state machines with their states, transitions, blend trees, a
// nested machine and an animator.
void saveStateMachines(const std::string& directory) {
    Zizuz::PCluster cluster;
    // Needs the gameplay utility that main initialises before the first seed is made; this
    // function does not start it.
    if (!StateMachineTest::buildStateMachineCluster(cluster)) {
        std::fprintf(stderr, "the state machines could not be built\n");
        return;
    }
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, "state_machines", order, ZizuzTools::writeObjectGraph(cluster, order));
    }
}

// Each post-effect family's effect with one instance of each of its
// classes, and every class over one effect that is not theirs.
void savePostEffects(const std::string& directory) {
    using namespace Zizuz::PPostProcessing;
    // Both start-up calls stand before the table because building the table already runs code: its
    // rows ask the effect classes for their descriptors. Anything those lookups depend on has to
    // be ready by this point.
    ZizuzTools::startRenderingForClusters();
    getUtilityPostProcessing().initialize();
    // One row is one seed: a file name, the function that describes the effect, and the classes to
    // instantiate over it. The description is kept as a function pointer and called for each
    // write, so no write sees a description another one has used. The last row reuses the glow
    // description with eleven other classes, which gives instances whose effect belongs to a
    // different family.
    const struct {
        const char* m_name;
        ZizuzTools::PostEffectDescription (*m_description)();
        std::vector<Zizuz::PClassDescriptor*> m_classes;
    } families[] = {
        {"post_fxaa", ZizuzTools::fxaaEffectDescription,
         {PFXAA::getStaticClassDescriptor(), PMLAA::getStaticClassDescriptor()}},
        {"post_gamma", ZizuzTools::gammaCorrectionEffectDescription, {PGammaCorrection::getStaticClassDescriptor()}},
        {"post_hdr", ZizuzTools::hdrRemappingEffectDescription, {PHDRRemapping::getStaticClassDescriptor()}},
        {"post_glow", ZizuzTools::glowEffectDescription, {PGlow::getStaticClassDescriptor()}},
        {"post_cel", ZizuzTools::celShadingEffectDescription, {PCelShading::getStaticClassDescriptor()}},
        {"post_material", ZizuzTools::depthTintEffectDescription,
         {PMaterialPostEffect::getStaticClassDescriptor(), PLowResParticles::getStaticClassDescriptor()}},
        {"post_motion_blur", ZizuzTools::motionBlurEffectDescription, {PMotionBlur::getStaticClassDescriptor()}},
        {"post_depth_of_field", ZizuzTools::depthOfFieldEffectDescription, {PDepthOfField::getStaticClassDescriptor()}},
        {"post_ssao", ZizuzTools::ambientOcclusionEffectDescription,
         {PScreenSpaceAmbientOcclusion::getStaticClassDescriptor()}},
        {"post_ssr", ZizuzTools::screenSpaceReflectionEffectDescription, {PScreenSpaceReflection::getStaticClassDescriptor()}},
        {"post_atmospherics", ZizuzTools::atmosphericsEffectDescription, {PAtmospherics::getStaticClassDescriptor()}},
        {"post_deferred", ZizuzTools::deferredLightingEffectDescription, {PDeferredLighting::getStaticClassDescriptor()}},
        {"post_deferred_pbr", ZizuzTools::deferredLightingPBREffectDescription, {PDeferredLightingPBR::getStaticClassDescriptor()}},
        {"post_taa", ZizuzTools::temporalAntiAliasingEffectDescription, {PTAA::getStaticClassDescriptor()}},
        {"post_all_over_glow", ZizuzTools::glowEffectDescription,
         {PFXAA::getStaticClassDescriptor(), PGammaCorrection::getStaticClassDescriptor(),
          PHDRRemapping::getStaticClassDescriptor(), PCelShading::getStaticClassDescriptor(),
          PMotionBlur::getStaticClassDescriptor(), PDepthOfField::getStaticClassDescriptor(),
          PScreenSpaceAmbientOcclusion::getStaticClassDescriptor(), PScreenSpaceReflection::getStaticClassDescriptor(),
          PAtmospherics::getStaticClassDescriptor(), PDeferredLighting::getStaticClassDescriptor(),
          PTAA::getStaticClassDescriptor()}},
    };
    for (const auto& family : families) {
        for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
            std::vector<std::string> problems;
            // The classes are passed as a bare pointer and a count. The pointer stays valid
            // because the vector belongs to the table, which outlives the loop.
            std::vector<std::uint8_t> bytes = ZizuzTools::writePostEffectInstancesCluster(
                order, family.m_description(), family.m_classes.data(), static_cast<std::uint32_t>(family.m_classes.size()),
                &problems);
            if (!problems.empty()) {
                std::fprintf(stderr, "the %s cluster: %s\n", family.m_name, problems.front().c_str());
            }
            saveBytes(directory, family.m_name, order, bytes);
        }
    }
}

// Occluder shapes placed in the world: a wall in front of the origin, a
// box behind it and one beside it, as a live object graph.
void saveOccluders(const std::string& directory) {
    using namespace Zizuz;
    (void)POccluderGeometry::getUtilityOccluderGeometry().initialize();
    // Declared after the utility is initialised and emptied by hand before it is terminated; see
    // the end of the function.
    PCluster cluster;
    // One cube is shared by the three instances made below, so the written graph has several
    // objects that refer to the same one.
    POccluderGeometry::POccluderGeometryObject* cube = nullptr;
    if (POccluderGeometry::createOccluderCube(cluster, cube) != ZE_RESULT_NO_ERROR) {
        std::fprintf(stderr, "the occluder cube could not be made\n");
        return;
    }
    // Each row is a position followed by a scale. The first turns the cube into the wall, 12 by 12
    // and 1 deep at z = -10; the others are boxes scaled by 2, at z = -30 and at x = -20, z = -40.
    const Math::Vector3 places[3][2] = {{Math::Vector3(0, 0, -10), Math::Vector3(12, 12, 1)},
                                        {Math::Vector3(0, 0, -30), Math::Vector3(2, 2, 2)},
                                        {Math::Vector3(-20, 0, -40), Math::Vector3(2, 2, 2)}};
    for (const auto& place : places) {
        // The static casts check nothing at run time, so the descriptor passed to create() must be
        // that of the type cast to.
        auto* matrix = static_cast<PWorldMatrix*>(static_cast<PBase*>(cluster.create(1, PWorldMatrix::getStaticClassDescriptor(), 0)));
        PClassDescriptor* instanceClass = POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor();
        PInstanceList* list = cluster.allocateInstances(1, instanceClass, 0);
        // Both results are tested before either is used, since the lines below write through them.
        if (matrix == nullptr || list == nullptr) {
            return;
        }
        // The instance is constructed in place in the storage just allocated, because its
        // constructor needs the cube. The address must come from the same class descriptor that
        // was used for the allocation.
        auto* instance = ::new (instanceClass->objectStart(list->m_firstInstance)) POccluderGeometry::POccluderGeometryInstance(cube);
        // The two factors do not commute: in one order the scale would stretch the offset as well,
        // and the second box would move from z = -30 to z = -60.
        matrix->setMatrix(Math::Matrix4::translation(place[0]) * Math::Matrix4::scale(place[1]));
        // The instance refers to its matrix, so both are made in the same cluster and are released
        // together.
        instance->m_localToWorldMatrix = matrix;
    }
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, "occluders", order, ZizuzTools::writeObjectGraph(cluster, order));
    }
    // The contents must go while the occluder utility is still running. Left to the cluster's
    // destructor, they would be released only at the end of the function, after terminate().
    cluster.releaseContents();
    (void)POccluderGeometry::getUtilityOccluderGeometry().terminate();
}

// Lightmap settings with a segment of each resolution calculator.
void saveLightmaps(const std::string& directory) {
    using namespace Zizuz;
    (void)PLightmaps::getUtilityLightmaps().initialize();
    PCluster cluster;
    auto* settings = static_cast<PLightmaps::PLightmapSettings*>(
        static_cast<PBase*>(cluster.create(1, PLightmaps::PLightmapSettings::getStaticClassDescriptor(), 0)));
    // The null test comes first, so resize() is never called on missing settings. Its success is
    // what makes the indices 0 and 1 below valid.
    if (settings == nullptr || settings->m_segments.resize(2) != ZE_RESULT_NO_ERROR) {
        std::fprintf(stderr, "the lightmap settings could not be made\n");
        return;
    }
    // Segment 0 gets the fixed calculator and a width of 64. Segment 1 keeps the calculator it was
    // constructed with and changes only its texels per unit, so the two segments take different
    // paths to a resolution.
    settings->m_segments[0].m_lightmapResolutionCalculator = PLightmaps::getFixedResolution();
    settings->m_segments[0].m_width = 64;
    settings->m_segments[1].m_texelsPerUnit = 4.0f;
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        saveBytes(directory, "lightmaps", order, ZizuzTools::writeObjectGraph(cluster, order));
    }
}

}  // namespace

// Takes the output directory as its single argument; any other count prints the usage and returns
// 2. Seeds that fail to build are reported on stderr and do not change the exit status.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string directory = argv[1];
    // These three starts serve the seeds that do not start anything themselves, such as the
    // physics world, the animation and the state machines, so they must stay ahead of them. The
    // post effects, occluders and lightmaps start their own utilities.
    Zizuz::PPhysics::getUtilityPhysics().initialize();
    Zizuz::PGameplay::getUtilityGameplay().initialize();
    ZizuzTest::startAnimationForClusters();
    save(directory, "sample", ZizuzTest::makeSampleCluster());
    save(directory, "pointers", ZizuzTest::makeLargeCluster(4));
    save(directory, "pointers300", ZizuzTest::makeLargeCluster(300));
    save(directory, "stored_class", ZizuzTest::makeStoredClassCluster(false));
    save(directory, "stored_class_objects", ZizuzTest::makeStoredClassCluster(true));
    // The writer is made anew for each size, so one override cannot carry over into the next file.
    // The size becomes part of the name, giving header80 and header100.
    for (std::uint32_t size : {80u, 100u}) {
        ClusterWriter writer = ZizuzTest::makeLargeCluster(3);
        ZizuzTest::setStoredHeaderSize(writer, size);
        save(directory, "header" + std::to_string(size), writer);
    }
    // The sections get distinct fill values: 12 elements of 1 for indices, 32 of 2 for vertices
    // and a single image of 64 bytes of 3. In a dump of the file each can be told from the others.
    ClusterWriter gpu = ZizuzTest::makeLargeCluster(2);
    gpu.m_indexData.assign(12, 1);
    gpu.m_vertexData.assign(32, 2);
    gpu.m_textureImages = {std::vector<std::uint8_t>(64, 3)};
    save(directory, "gpu", gpu);
    save(directory, "exporting", ZizuzTest::makeExportingCluster());
    save(directory, "importing", ZizuzTest::makeImportingCluster());
    // From here on each function builds and saves its own seeds, and one that gives up early
    // leaves the later ones to run.
    savePhysicsWorld(directory);
    saveAnimation(directory);
    saveGeometry(directory);
    saveRendering(directory);
    saveEffects(directory);
    saveTerrain(directory);
    saveStateMachines(directory);
    savePostEffects(directory);
    saveOccluders(directory);
    saveLightmaps(directory);
    return 0;
}
