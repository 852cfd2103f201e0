// Start-up shared by the scene tests.
#include "tests/engine/scene/scene_test_support.h"

#include <gtest/gtest.h>

#include "engine/core/class_descriptor.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/object_model.h"
#include "engine/core/worker_pool.h"
#include "engine/rendering/camera.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/name_component.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"
#include "engine/scene/utility_event.h"
#include "engine/statemachine/utility_gameplay.h"
#include "engine/scene/world_matrix_controller.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "engine/serialization/world_matrix.h"
#include "engine/statemachine/binders/binder_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace ZizuzTest {

void ensureSceneTestsStarted() {
    static const bool started = [] {
        // The call is made for its effect on the matrix class; the returned descriptor is not
        // needed here.
        Zizuz::getPMatrix4x3ClassDescriptor();
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PWorldMatrix::getStaticClassDescriptor(),
            Zizuz::PScene::PNode::getStaticClassDescriptor(),
            Zizuz::PEntity::getStaticClassDescriptor(),
            Zizuz::PComponent::getStaticClassDescriptor(),
            Zizuz::PNameComponent::getStaticClassDescriptor(),
            Zizuz::PCamera::getStaticClassDescriptor(),
            Zizuz::PCameraProjection::getStaticClassDescriptor(),
            Zizuz::PCameraPerspective::getStaticClassDescriptor(),
            Zizuz::PCameraOrthographic::getStaticClassDescriptor(),
            Zizuz::PInstancesComponent::getStaticClassDescriptor(),
            Zizuz::PWorldMatrixController::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        // The binders come with the object model, before the event module.
        Zizuz::registerBinderClasses();
        // The event classes and the queue, as the event module starts them.
        Zizuz::PEvent::getUtilityEvent().initialize();
        Zizuz::PGameplay::getUtilityGameplay().initialize();
        // The test classes derive from component and event classes, so they are registered after
        // those have been started. The script tests' start follows as the last step, because it
        // brings up the reflection and the script bridge that must find the classes in place.
        registerSceneTestClasses();
        ensureScriptTestsStarted();
        return true;
    }();
    (void)started;
}

void ensureWorkerPoolStarted() {
    static const bool started = [] {
        // The count is set before initialize() so that the pool starts with four workers. The
        // outcome is kept in the static, so a failed start is not tried again.
        Zizuz::PThreadPool::setWorkerCount(kTestWorkerCount);
        return Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    // Stands outside the initialiser so that later calls fail too after a bad start. A fatal
    // assertion returns from this function alone; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(started);
}

std::vector<std::pair<std::string, std::uint32_t>> registeredMembers(Zizuz::PClassDescriptor* descriptor) {
    // Other flags are masked out, so a test can compare the list with plain expected values
    // without tracking flags it does not care about.
    constexpr std::uint32_t kSeen =
        Zizuz::PClassMember::kFlagPointer | Zizuz::PClassMember::kFlagHidden | Zizuz::PClassMember::kFlagReadOnly;
    std::vector<std::pair<std::string, std::uint32_t>> members;
    // Walks the list of this one descriptor and does not go up to its parents, so inherited
    // members have to be asked for through their own class.
    for (Zizuz::PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
         member = descriptor->m_dataMembers.next(member)) {
        // A member without a name is listed with an empty string, because building a std::string
        // from a null pointer is undefined.
        members.emplace_back(member->m_name != nullptr ? member->m_name : "", member->m_flags & kSeen);
    }
    return members;
}

}  // namespace ZizuzTest
