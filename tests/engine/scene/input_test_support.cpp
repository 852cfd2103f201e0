// Start-up of the reflection for the input-mapping tests.
#include "tests/engine/scene/input_test_support.h"

#include "engine/core/object_model.h"
#include "engine/scene/input_class_registration.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace ZizuzTest {

void ensureInputClassesStarted() {
    static const bool started = [] {
        Zizuz::initializeObjectModelClasses();
        Zizuz::PInputs::registerInputClasses();
        Zizuz::PGame::registerGameClasses();
        // The script classes and the type system's completion follow.
        ensureScriptTestsStarted();
        return true;
    }();
    (void)started;
}

}  // namespace ZizuzTest
