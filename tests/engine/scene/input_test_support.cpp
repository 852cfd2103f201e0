// Start-up of the reflection for the input-mapping tests.
#include "tests/engine/scene/input_test_support.h"

#include "engine/core/object_model.h"
#include "engine/scene/input_class_registration.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

void ensureInputClassesStarted() {
    static const bool started = [] {
        Zizuz::initializeObjectModelClasses();
        Zizuz::PInputs::registerInputClasses();
        Zizuz::PGame::registerGameClasses();
        // The scene classes, the script classes and the type system's completion follow.
        ensureSceneTestsStarted();
        return true;
    }();
    (void)started;
}

}  // namespace ZizuzTest
