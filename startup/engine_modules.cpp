// The program's start-up table. The modules are linked here, in one explicit
// order, instead of by static initialisers whose order the linker decides.
#include "startup/engine_modules.h"

#include "engine/animation/utility_animation.h"
#include "engine/core/engine_startup.h"
#include "engine/core/object_model.h"
#include "engine/core/random.h"
#include "engine/core/scripting/utility_scripting.h"
#include "engine/core/utility.h"
#include "engine/core/utility_statistics.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/geometry/dynamic/utility_dynamic_geometry.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/lighting/lightmaps/utility_lightmaps.h"
#include "engine/lighting/utility_pbr.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/camera_tracker.h"
#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/name_component.h"
#include "engine/particles/cloning/instance_cloning.h"
#include "engine/particles/utility_particle.h"
#include "engine/physics/utility_physics.h"
#include "engine/statemachine/utility_character.h"
#include "engine/scene/utility_event.h"
#include "engine/scene/utility_game.h"
#include "engine/statemachine/utility_gameplay.h"
#include "engine/scene/utility_hierarchy.h"
#include "engine/scene/utility_inputs.h"
#include "engine/scene/utility_lod.h"
#include "engine/scene/utility_occluder_geometry.h"
#include "engine/scene/utility_scene.h"
#include "engine/scene/utility_sprite.h"
#include "engine/scene/world_matrix_controller.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/asset_reference_import.h"
#include "engine/serialization/utility_serialization.h"
#include "engine/serialization/world_matrix.h"
#include "engine/terrain/utility_terrain.h"
#include "engine/text/utility_text.h"
#include "startup/utility_object_model.h"

namespace Korvane {
namespace {

// Hands the engine core its module list and a table of start-up callbacks. linkEngineModules
// passes module objects to linkUtility in array order, while installEngineStartupSteps passes the
// address of a constant table that points at the four functions defined before it. Installing the
// table runs none of those functions; the engine calls them through it during start-up and
// shutdown.
Zizuz::PResult startAssetReferences() {
    return Zizuz::PAssetReference::initializeRegistryLock();
}

// Counterpart of startAssetReferences: it ends the registry lock which that step set up, so the
// two belong in kSteps as a pair.
Zizuz::PResult stopAssetReferences() {
    return Zizuz::PAssetReference::terminateRegistryLock();
}

// The core classes in their fixed order: the object model's own, then the
// scene's, the asset references, and the components and helpers that build
// on them. The binders come with the object-model module.
void initializeCoreClasses() {
    Zizuz::initializeObjectModelClasses();
    // Array order is registration order. PComponent stands before PInstancesComponent and
    // PNameComponent, and PCameraProjection before the perspective and orthographic cameras, so a
    // new class goes behind the ones it builds on.
    Zizuz::PClassDescriptor* classes[] = {
        Zizuz::PEntity::getStaticClassDescriptor(),
        Zizuz::PComponent::getStaticClassDescriptor(),
        Zizuz::PWorldMatrix::getStaticClassDescriptor(),
        Zizuz::PCamera::getStaticClassDescriptor(),
        Zizuz::PCameraProjection::getStaticClassDescriptor(),
        Zizuz::PCameraPerspective::getStaticClassDescriptor(),
        Zizuz::PCameraOrthographic::getStaticClassDescriptor(),
        Zizuz::PAssetReference::getStaticClassDescriptor(),
        Zizuz::PAssetReferenceImport::getStaticClassDescriptor(),
        Zizuz::PInstancesComponent::getStaticClassDescriptor(),
        Zizuz::PNameComponent::getStaticClassDescriptor(),
        Zizuz::PRandom::PRandomGenerator::getStaticClassDescriptor(),
        Zizuz::PWorldMatrixController::getStaticClassDescriptor(),
    };
    // The array is passed without a count, so an added entry needs no second edit here.
    Zizuz::initializeClasses(classes);
    Zizuz::PCameraTracking::initializeCameraTrackerClasses();
}

// Registers the rendering classes, then the geometry classes, and stops at the first failure: an
// error from the first call is returned as it is and the geometry call is skipped. Otherwise the
// geometry result is the answer.
Zizuz::PResult registerRenderingClasses() {
    Zizuz::PResult result = Zizuz::PRendering::registerRenderingClasses();
    return result != Zizuz::ZE_RESULT_NO_ERROR ? result : Zizuz::PGeometry::registerGeometryClasses();
}

// The entries are matched by position: start, stop, core classes, rendering classes. The first two
// share a signature, so swapping them would still compile. The table lives as long as the program,
// which lets the engine work from its address.
const Zizuz::PEngineStartupSteps kSteps{&startAssetReferences, &stopAssetReferences, &initializeCoreClasses,
                                        &registerRenderingClasses};

}  // namespace

void linkEngineModules() {
    // In registration order: animation, scripting, rendering, serialization,
    // geometry, physics, gameplay, occluder geometry, character, LOD,
    // post-processing, scene, text, video, PBR, dynamic geometry, terrain,
    // particle, lightmaps, developer extensions, sprite, statistics, object
    // model, inputs, game, event, hierarchy. Only the built ones are here.
    Zizuz::PUtility* modules[] = {
        &Zizuz::PAnimation::getUtilityAnimation(),
        &Zizuz::PScripting::getUtilityScripting(),
        &Zizuz::PRendering::getUtilityRendering(),
        &Zizuz::PSerialization::PUtilitySerialization::getInstance(),
        &Zizuz::PGeometry::getUtilityGeometry(),
        &Zizuz::PPhysics::getUtilityPhysics(),
        &Zizuz::PGameplay::getUtilityGameplay(),
        &Zizuz::POccluderGeometry::getUtilityOccluderGeometry(),
        &Zizuz::PCharacter::getUtilityCharacter(),
        &Zizuz::PLOD::getUtilityLOD(),
        &Zizuz::PPostProcessing::getUtilityPostProcessing(),
        &Zizuz::PScene::getUtilityScene(),
        &Zizuz::PText::getUtilityText(),
        &Zizuz::PPBR::getUtilityPBR(),
        &Zizuz::PDynamicGeometry::getUtilityDynamicGeometry(),
        &Zizuz::PTerrain::getUtilityTerrain(),
        &Zizuz::PParticle::getUtilityParticle(),
        &Zizuz::PLightmaps::getUtilityLightmaps(),
        &Zizuz::PCloning::getUtilityCloning(),
        &Zizuz::PSprite::getUtilitySprite(),
        &Zizuz::PStatistics::getUtilityStatistics(),
        &Zizuz::getUtilityObjectModel(),
        &Zizuz::PInputs::getUtilityInputs(),
        &Zizuz::PGame::getUtilityGame(),
        &Zizuz::PEvent::getUtilityEvent(),
        &Zizuz::PHierarchy::getUtilityHierarchy(),
    };
    // Because the module linked last starts first, start-up runs through this list backwards:
    // hierarchy starts first and animation last. Moving an entry therefore changes which modules
    // are already up when it starts.
    for (Zizuz::PUtility* module : modules) {
        // The module is passed by reference and the array is gone after this call, so what gets
        // linked is the object behind the getter, not the array entry.
        Zizuz::linkUtility(*module);
    }
}

// Has to run before engine start-up uses the steps. Both callers, runKorvane and
// KorvaneApplication::initializeClasses, call it ahead of the engine's own part.
void installEngineStartupSteps() {
    Zizuz::setEngineStartupSteps(&kSteps);
}

}  // namespace Korvane
