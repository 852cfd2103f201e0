/*
 * Two tests run the engine's whole life from the module table: link the modules, install the
 * start-up steps, initialize, look at what exists, terminate, look again. Each body runs through
 * expectInFreshProcess, because the module list, the class namespace, the type tree and the pools
 * are reached through global functions and would carry over from one test to the next. The first
 * test covers the module order and the presence of classes, types and services; the second covers
 * the contents of some classes, the built-in occluder cube and the trigger types. What is found
 * after start-up is mostly asked for again after shutdown, so both directions are held.
 */
#include "startup/engine_modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_startup.h"
#include "engine/core/namespace.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/type.h"
#include "engine/core/utility.h"
#include "engine/scene/utility_hierarchy.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/trigger_type.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_queue.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/fresh_process.h"

namespace {

using ZizuzTest::FreshProcessChecks;

// Asks the global namespace anew on each call and keeps no pointer, so it can be used on both
// sides of shutdown: "PTexture2D" must give true after start-up and false after
// terminateEngineUtilities.
bool registered(const char* name) {
    return Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), name) != nullptr;
}

TEST(EngineModules, TheProgramTableStartsAndStopsTheEngine) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        Korvane::linkEngineModules();
        // The second call must change nothing: a module linked twice would show up twice in the
        // names gathered below and fail the comparison.
        Korvane::linkEngineModules();
        std::vector<std::string> names;
        // The list is walked before initialization, so it shows what linking alone produced.
        for (Zizuz::PUtility* module = Zizuz::getFirstUtility(); module != nullptr; module = module->getNext()) {
            names.push_back(module->getName());
        }
        // The whole vector is compared, so order, spelling and count all matter. "Animation", at
        // the end, was linked first and "Hierarchy" last; a newly linked module needs its name
        // here at the matching place.
        checks.expect(names == std::vector<std::string>{"Hierarchy", "Event", "Game", "Inputs", "ObjectModel",
                                                        "Statistics", "Sprite", "Cloning", "Lightmaps", "Particle", "Terrain", "DynamicGeometry", "PBR", "Text", "Scene", "PostProcessing", "LOD",
                                                        "Character", "OccluderGeometry", "Gameplay", "Physics",
                                                        "Geometry", "Serialization", "Rendering",
                                                        "Scripting", "Animation"},
                      "the built modules, each once, the one linked last first");
        // The steps are installed after linking and before initialization, an order the other test
        // keeps too.
        Korvane::installEngineStartupSteps();
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_NO_ERROR, "start-up succeeds");
        // Only presence is checked here, unlike the module list above: further classes may be
        // registered without failing the test, and the order of the names is free. The name in the
        // message tells which class is missing.
        for (const char* name : {"PCluster", "PAssetReference", "PAssetReferenceImport", "PTextureCommonBase",
                                 "PTexture2D", "PTextureCubeMapArray", "PSamplerState", "PShaderPassStateD3D11",
                                 "PShaderDomainProgramD3D11", "PIndexDataBlock", "PDataBlock", "PMeshSegment",
                                 "PVertexStream", "PDynamicDataBlock", "PShape", "PMesh", "PFaceTopology",
                                 "PModifierNetwork", "PModifierNetworkDynamicMesh", "PModifierNetworkInstance",
                                 "PMorphModifierWeightsUserDataObject",
                                 "PEntity", "PComponent", "PWorldMatrix", "PCamera", "PCameraProjection",
                                 "PCameraPerspective", "PCameraOrthographic", "PInstancesComponent",
                                 "PNameComponent", "PRandomGenerator", "PWorldMatrixController", "PEventData",
                                 "PEventAction", "PMethodCallEventAction", "PEventHandler", "PEventHandlerList",
                                 "PEventConnectorComponent", "PCallBinder", "PMemberBinder", "PValueGetter",
                                 "PBindableVariable", "PBinderValueWrapper", "PBinderValueWrapperPointer",
                                 "PBinderValueWrapperVector4", "PScript", "PScheduler", "PClassCallableMethodScript",
                                 "PScriptCallEventAction", "PScriptableComponent", "PScriptedComponent",
                                 "PNamespace", "PClassMember", "PClassDataMemberDynamic", "PClassDescriptor",
                                 "PClassDescriptorDynamic", "PInputSource", "PInputSourceMotionControllerButton",
                                 "PInputAction", "PInputMap", "PTessaly", "POctreeData", "POctree",
                                 "POctreeWorld", "POctreeChildren", "PSpriteCollection", "PSpriteAttributes",
                                 "PSubTextureInfo", "PTextureAtlasInfo", "PSpriteAnimationInfo",
                                 "PSpriteAnimationInfoInstance", "PBitmapFont", "PBitmapFontCharInfo", "PCameraTrackerBase", "PCameraTracker",
                                 "PMotionWandTrackerWin32", "PMotionWandTracker", "PPBRLightProbe", "PPBRRadianceVolume",
                                 "PPBRLightProbeUpdater", "PPBRStackedCubeFaceRenderBuffer"}) {
            checks.expect(registered(name), std::string(name) + " is registered");
        }
        // These are looked up in the type tree and not in the namespace, so nothing is claimed
        // about a class descriptor for them.
        for (const char* type : {"PTimer", "Vector2", "Vector3", "Vector4", "Quat", "Point3", "Matrix3", "Matrix4",
                                 "PMatrix4", "PMatrix4x3", "PInputAxisSemantic", "PInputChannelSemantic",
                                 "PInputJoypadButtonSemantic", "PInputKeySemantic", "PInputMouseButtonSemantic",
                                 "PInputTypeSemantic", "PInputMotionControllerButtonSemantic", "PRenderDataType", "PModifier"}) {
            checks.expect(Zizuz::PType::findType(type) != nullptr, std::string(type) + " is in the type tree");
        }
        Zizuz::PFixedBlockAllocator* children = Zizuz::PHierarchy::getOctreeChildrenPool();
        // The null test comes first so that a missing pool is a failed check and not a crash.
        // Taking a block shows that the pool can serve, beyond its pointer being set.
        checks.expect(children != nullptr && children->allocate() != nullptr,
                      "the hierarchy module made the octree children pool");
        Zizuz::PEvent::PEventData event;
        event.setEventName("started");
        // The same event is queued again after shutdown, so the two differing results come from
        // the state of the queue and not from the event.
        checks.expect(Zizuz::PEvent::queueEventCopy(nullptr, event) == Zizuz::ZE_RESULT_NO_ERROR,
                      "the event module made the queue");
        Zizuz::PEvent::flushEventQueue();
        checks.expect(Zizuz::PSerialization::isSerializationInitialized(), "clusters can be read");
        checks.expect(registered("PClusterHeader"), "the cluster header class is registered");
        // The lock is probed by trying to make it a second time: ZE_RESULT_ALREADY_SET can only be
        // the answer if start-up has made it.
        checks.expect(Zizuz::PAssetReference::initializeRegistryLock() == Zizuz::ZE_RESULT_ALREADY_SET,
                      "the registry lock was made");
        Zizuz::terminateEngineUtilities();
        // The reverse probe: closing it once more must find nothing left to close, which shows
        // that shutdown did it.
        checks.expect(Zizuz::PAssetReference::terminateRegistryLock() == Zizuz::ZE_RESULT_NOT_INITIALIZED,
                      "and closed at shutdown");
        checks.expect(!Zizuz::PSerialization::isSerializationInitialized(), "and no longer after shutdown");
        // This name was found registered above, so its absence now is the work of shutdown and not
        // a name that was never there.
        checks.expect(!registered("PTexture2D"), "the namespace is torn down");
        checks.expect(Zizuz::PHierarchy::getOctreeChildrenPool() == nullptr, "the children pool is freed");
        // With the queue gone, queueing reports ZE_RESULT_OUT_OF_MEMORY, so callers get an error
        // code even this late.
        checks.expect(Zizuz::PEvent::queueEventCopy(nullptr, event) == Zizuz::ZE_RESULT_OUT_OF_MEMORY,
                      "and the event queue freed");
    });
}

// Counts by walking from first() until next() gives null, so an empty list gives 0.
std::uint32_t countMembers(Zizuz::PSimpleDoubleList<Zizuz::PClassMember>& list) {
    std::uint32_t count = 0;
    for (Zizuz::PClassMember* member = list.first(); member != nullptr; member = list.next(member)) {
        ++count;
    }
    return count;
}

// The same lookup as registered(), but it hands out the descriptor so that its member lists can be
// read. It is null for an unknown name, so callers test it before use.
Zizuz::PClassDescriptor* registeredClass(const char* name) {
    return Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), name);
}

TEST(EngineModules, TheSceneAndGameplayModulesCompleteTheirClassesAndTheBuiltInCube) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        Korvane::linkEngineModules();
        Korvane::installEngineStartupSteps();
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_NO_ERROR, "start-up succeeds");
        for (const char* name :
             {"PNode", "PLODLevel", "PLODGroup", "POccluderGeometryInstance", "POccluderGeometryObject", "PLocator",
              "PSpawner", "PSpline", "PTrigger", "PTriggerEventData", "PTriggerReceiverComponent", "PQuarryComponent",
              "PTriggerReceiverTypeCallbackData", "PAnimator", "PAnimatorComponent", "PAnimatorEventData",
              "PCharacterController", "PCharacterControllerComponent", "PCharacterAnimationConfig",
              "PCharacterAnimationTransportConfig", "PCharacterMotionGait", "PCharacterAnimationComponent",
              "POneShotAnimationCallbackData", "PPhysicsCharacterController", "PPhysicsWorld", "PPhysicsRigidBody",
              "PPhysicsCharacterCamera", "PTerrainDynamicMesh", "PAnimatableComponent",
              "PEmitterInstance"}) {
            checks.expect(registered(name), std::string(name) + " is registered");
        }
        for (const char* semantic : {"PLocatorShapeType", "PTriggerType", "PLODMetricType", "PLODBlendType"}) {
            Zizuz::PType* type = Zizuz::PType::findType(semantic);
            // Finding the name is not enough: the type must also present itself as a named
            // semantic, and the null test has to come before that question.
            checks.expect(type != nullptr && type->asNamedSemanticDescriptor() != nullptr,
                          std::string(semantic) + " is a named semantic in the type tree");
        }
        struct Expected {
            const char* name;
            std::uint32_t methods;
        };
        // The counts are exact, so adding or removing a script method of PNode means changing its
        // 14 here.
        for (const Expected& expected : {Expected{"PNode", 14}, Expected{"PLODGroup", 2}}) {
            Zizuz::PClassDescriptor* descriptor = registeredClass(expected.name);
            checks.expect(descriptor != nullptr && countMembers(descriptor->m_methods) == expected.methods,
                          std::string(expected.name) + " has its script methods");
        }
        Zizuz::PClassDescriptor* node = registeredClass("PNode");
        // Data members are kept in a list apart from the methods, so these 6 are not part of the
        // 14 above.
        checks.expect(node != nullptr && countMembers(node->m_dataMembers) == 6, "PNode has six data members");
        Zizuz::PClassDescriptor* spline = registeredClass("PSpline");
        checks.expect(spline != nullptr && countMembers(spline->m_methods) == 9, "PSpline has nine script methods");

        Zizuz::PAssetReference* cube = Zizuz::PAssetReference::GetAssetReferenceByID("Occluder Cube");
        checks.expect(cube != nullptr, "the built-in cube is found by name");
        // The check above only records a missing cube; this guard keeps the reads below from going
        // through a null pointer.
        if (cube != nullptr) {
            // Descriptors are compared by address, so the cube must refer to the very descriptor
            // the namespace holds.
            checks.expect(cube->m_assetType == registeredClass("POccluderGeometryObject"), "typed as a shape");
            // The cast checks nothing at run time; the asset type compared just above is what
            // vouches for it.
            auto* shape = static_cast<Zizuz::POccluderGeometry::POccluderGeometryObject*>(cube->m_asset);
            // The three counts fit together as for any convex solid: 8 vertices - 12 edges + 6
            // planes = 2.
            checks.expect(shape != nullptr && shape->m_planeCount == 6 && shape->m_vertexCount == 8 &&
                              shape->m_edgeCount == 12,
                          "a cube of 6 planes, 8 vertices and 12 edges");
        }
        // This makes the type at run time, which gives the check after shutdown something to find
        // gone.
        checks.expect(Zizuz::PGameplay::findOrCreateTriggerType("DoorTrigger") != nullptr, "a trigger type by name");
        Zizuz::terminateEngineUtilities();
        checks.expect(Zizuz::PAssetReference::GetAssetReferenceByID("Occluder Cube") == nullptr,
                      "the cube goes at shutdown");
        // Uses find and not findOrCreateTriggerType, which would make the type again and hide
        // whether it had gone.
        checks.expect(Zizuz::PGameplay::PTriggerType::find("DoorTrigger") == nullptr,
                      "trigger types made at run time go at shutdown");
        // In contrast to "DoorTrigger", this type outlives shutdown, and its name must still lead
        // to the object getUnsetTriggerType gives.
        checks.expect(Zizuz::PGameplay::PTriggerType::find("UnsetTrigger") == Zizuz::PGameplay::getUnsetTriggerType(),
                      "the static trigger type stays");
    });
}

}  // namespace
