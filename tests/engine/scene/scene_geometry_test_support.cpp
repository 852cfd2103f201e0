// Start-up of the scene geometry tests.
#include "tests/engine/scene/scene_geometry_test_support.h"

#include "engine/core/object_model.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/level_of_detail.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

void ensureSceneGeometryTestsStarted() {
    static const bool started = [] {
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor(),
            Zizuz::PLOD::PLODLevel::getStaticClassDescriptor(),
            Zizuz::PLOD::PLODGroup::getStaticClassDescriptor(),
        };
        Zizuz::PLOD::initializeLODSemantics();
        Zizuz::initializeClasses(classes);
        ensureSceneTestsStarted();
        return true;
    }();
    (void)started;
}

}  // namespace ZizuzTest
