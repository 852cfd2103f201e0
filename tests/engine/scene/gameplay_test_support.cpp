// Start-up and the world cluster of the gameplay tests.
#include "tests/engine/scene/gameplay_test_support.h"

#include <gtest/gtest.h>

#include "engine/animation/animatable_component.h"
#include "engine/animation/utility_animation.h"
#include "engine/core/object_model.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/utility_serialization.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/particles/cloning/instance_cloning.h"
#include "engine/particles/utility_particle.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/scene/locator.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/scriptable_component.h"
#include "engine/scene/scripted_component.h"
#include "engine/scene/spawner.h"
#include "engine/scene/trigger.h"
#include "engine/scene/trigger_event_data.h"
#include "engine/scene/trigger_receiver_component.h"
#include "engine/scene/trigger_type.h"
#include "tests/engine/scene/scene_geometry_test_support.h"
#include "tools/cluster/cluster_writer.h"

namespace ZizuzTest {

// The initializer of a function-local static runs once and its result is kept, so later calls
// merely assert the stored outcome again. That outcome is the result of the last step, the
// numbering of the classes, which has to follow the modules' own registrations to include them.
void ensureGameplayTestsStarted() {
    static const bool started = [] {
        Zizuz::PGameplay::initializeLocatorShapeTypes();
        Zizuz::PType::insertIntoTypeTree(Zizuz::PGameplay::getTriggerTypeDescriptor());
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PGameplay::PLocator::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTrigger::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTriggerEventData::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTriggerReceiverComponent::getStaticClassDescriptor(),
            Zizuz::PGameplay::PQuarryComponent::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTriggerReceiverTypeCallbackData::getStaticClassDescriptor(),
            Zizuz::PGameplay::PSpawner::getStaticClassDescriptor(),
            Zizuz::PGameplay::PScriptableComponent::getStaticClassDescriptor(),
            Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationClip::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationSet::getStaticClassDescriptor(),
            Zizuz::PAnimation::PBlendableAnimationSource::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationWeightedBlenderController::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationNetworkInstance::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimatableComponent::getStaticClassDescriptor(),
            // What emitters and their instances build on, as the geometry and
            // rendering modules complete it.
            Zizuz::PGeometry::PDynamicMesh::getStaticClassDescriptor(),
            Zizuz::PRendering::PDynamicMeshInstance::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        // The particle module brings its classes and installs the spawner's
        // hand-offs of emitters.
        Zizuz::PParticle::getUtilityParticle().initialize();
        // The spawner instantiates through the cloning its module installs.
        Zizuz::PCloning::getUtilityCloning().initialize();
        // The animation module gives the spawner its copy of animation slots.
        Zizuz::PAnimation::getUtilityAnimation().initialize();
        ensureSceneGeometryTestsStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        // Worlds find objects by the classes' numbering, which now covers these.
        return Zizuz::PClassDescriptor::assignHierarchyIndices() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    // A fatal assertion leaves just this function: the failure is recorded, but the caller carries
    // on.
    ASSERT_TRUE(started);
}

// The classes must be registered and numbered before the world prepares its class entries, and the
// entries are ready before the cluster joins. The result is checked with EXPECT because a
// constructor cannot use the return inside a fatal assertion.
WorldCluster::WorldCluster() {
    ensureGameplayTestsStarted();
    EXPECT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    m_world.addCluster(&m_cluster);
}

// The contents are released while the cluster is still attached to its world, and the cluster is
// detached after that. The members then go in reverse order of declaration, the cluster before the
// world.
WorldCluster::~WorldCluster() {
    m_cluster.releaseContents();
    m_world.removeCluster(&m_cluster);
}

// Returns null when the matrix could not be created; otherwise the matrix belongs to the cluster
// and goes with its contents.
Zizuz::PWorldMatrix* WorldCluster::worldMatrix(const Zizuz::Math::Matrix4& transform) {
    Zizuz::PWorldMatrix* matrix = create<Zizuz::PWorldMatrix>();
    if (matrix != nullptr) {
        matrix->setMatrix(transform);
    }
    return matrix;
}

// Reads the cluster's first instance list, which is the single list that loadNamedValues writes; a
// cluster without lists gives an empty vector. The pointers lead into the cluster, so they are
// good for as long as m_cluster is.
std::vector<void*> LoadedNamedValues::objects() const {
    std::vector<void*> found;
    Zizuz::PInstanceList* list = m_cluster->m_instanceLists.first();
    for (std::uint32_t index = 0; list != nullptr && index < list->m_count; ++index) {
        found.push_back(list->getInstance(index));
    }
    return found;
}

LoadedNamedValues loadNamedValues(Zizuz::PClassDescriptor* descriptor, const char* member, const char* semantic,
                                  const std::vector<std::string>& names) {
    using namespace ZizuzTools;
    ensureGameplayTestsStarted();
    ClusterWriter writer;
    writer.describeHeaderClasses();
    writer.addClassFromRuntime(descriptor);
    InstanceList list;
    list.m_class = descriptor->m_name;
    // The count must equal the number of images pushed in the loop below, one per name.
    list.m_count = static_cast<std::uint32_t>(names.size());
    // One group serves the member in all the objects; its pointer entries say which object is
    // meant and which user fixup holds the name.
    FixupGroup group;
    group.m_memberClass = descriptor->m_name;
    group.m_memberName = member;
    group.m_kind = GroupKind::kList;
    group.m_noElement = true;
    group.m_noUserFixup = false;
    for (std::uint32_t index = 0; index < names.size(); ++index) {
        // The image is taken from the class's default instance, so members other than the named
        // one load with their defaults.
        list.m_objects.push_back(ClusterWriter::imageOf(descriptor, Zizuz::PClassDescriptor::getDefaultInstance(descriptor)));
        UserFixup fixup;
        fixup.m_type = semantic;
        fixup.m_data.assign(names[index].begin(), names[index].end());
        // The stored name ends with a zero byte, so a name of three characters takes four bytes.
        fixup.m_data.push_back(0);
        writer.addUserFixup(fixup);
        // The first field is the object and the last the user fixup, and both use the same index
        // because one fixup is added per pass. Two names give entries starting with 0 and 1 and
        // ending with 0 and 1.
        group.m_pointers.push_back({index, 0, 0, 0, 0, static_cast<std::int32_t>(index)});
    }
    // The group is copied into the list here, and the list is handed to the writer next, so both
    // must be complete by this point.
    list.m_pointerFixups.push_back(group);
    writer.addList(list);
    std::vector<std::uint8_t> bytes = writer.write(ByteOrder::kLittle);
    // The cluster sits on the heap, so the objects' cluster keeps its address when the struct is
    // returned or moved.
    LoadedNamedValues loaded{std::make_unique<Zizuz::PCluster>(), Zizuz::ZE_RESULT_NO_ERROR};
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    // The result is handed back instead of being asserted, so a caller can also examine a load
    // that fails.
    loaded.m_result = Zizuz::PSerialization::readCluster(stream, *loaded.m_cluster);
    return loaded;
}

}  // namespace ZizuzTest
