#include "startup/engine_modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_startup.h"
#include "engine/core/namespace.h"
#include "engine/core/utility.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_queue.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/fresh_process.h"

namespace {

using ZizuzTest::FreshProcessChecks;

bool registered(const char* name) {
    return Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), name) != nullptr;
}

TEST(EngineModules, TheProgramTableStartsAndStopsTheEngine) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        Korvane::linkEngineModules();
        Korvane::linkEngineModules();
        std::vector<std::string> names;
        for (Zizuz::PUtility* module = Zizuz::getFirstUtility(); module != nullptr; module = module->getNext()) {
            names.push_back(module->getName());
        }
        checks.expect(names == std::vector<std::string>{"Event", "Gameplay", "Serialization", "Rendering",
                                                        "Scripting"},
                      "the built modules, each once, the one linked last first");
        Korvane::installEngineStartupSteps();
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_NO_ERROR, "start-up succeeds");
        for (const char* name : {"PCluster", "PAssetReference", "PAssetReferenceImport", "PTextureCommonBase",
                                 "PTexture2D", "PTextureCubeMapArray", "PSamplerState", "PShaderPassStateD3D11",
                                 "PShaderDomainProgramD3D11", "PIndexDataBlock", "PDataBlock", "PMeshSegment",
                                 "PEntity", "PComponent", "PWorldMatrix", "PCamera", "PCameraProjection",
                                 "PCameraPerspective", "PCameraOrthographic", "PInstancesComponent",
                                 "PNameComponent", "PRandomGenerator", "PWorldMatrixController", "PEventData",
                                 "PEventAction", "PMethodCallEventAction", "PEventHandler", "PEventHandlerList",
                                 "PEventConnectorComponent", "PCallBinder", "PMemberBinder", "PValueGetter",
                                 "PBindableVariable", "PBinderValueWrapper", "PBinderValueWrapperPointer",
                                 "PBinderValueWrapperVector4", "PScript", "PScheduler", "PClassCallableMethodScript",
                                 "PScriptCallEventAction", "PScriptableComponent", "PScriptedComponent"}) {
            checks.expect(registered(name), std::string(name) + " is registered");
        }
        Zizuz::PEvent::PEventData event;
        event.setEventName("started");
        checks.expect(Zizuz::PEvent::queueEventCopy(nullptr, event) == Zizuz::ZE_RESULT_NO_ERROR,
                      "the event module made the queue");
        Zizuz::PEvent::flushEventQueue();
        checks.expect(Zizuz::PSerialization::isSerializationInitialized(), "clusters can be read");
        checks.expect(registered("PClusterHeader"), "the cluster header class is registered");
        checks.expect(Zizuz::PAssetReference::initializeRegistryLock() == Zizuz::ZE_RESULT_ALREADY_SET,
                      "the registry lock was made");
        Zizuz::terminateEngineUtilities();
        checks.expect(Zizuz::PAssetReference::terminateRegistryLock() == Zizuz::ZE_RESULT_NOT_INITIALIZED,
                      "and closed at shutdown");
        checks.expect(!Zizuz::PSerialization::isSerializationInitialized(), "and no longer after shutdown");
        checks.expect(!registered("PTexture2D"), "the namespace is torn down");
        checks.expect(Zizuz::PEvent::queueEventCopy(nullptr, event) == Zizuz::ZE_RESULT_OUT_OF_MEMORY,
                      "and the event queue freed");
    });
}

}  // namespace
