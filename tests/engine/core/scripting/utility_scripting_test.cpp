/*
 * Checks that the scripting utility registers its classes and loads its library modules, and that
 * it can be terminated and initialized again. The test works on the process-wide instance, so what
 * it changes is seen by other script tests in the same process.
 */
#include "engine/core/scripting/utility_scripting.h"

#include <gtest/gtest.h>

#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/async_process.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/core/scripting/script_method.h"
#include "engine/core/scripting/script_modules.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace Zizuz::PScripting;

TEST(UtilityScripting, RegistersTheScriptClassesAndTheLibraryModules) {
    ZizuzTest::ensureScriptTestsStarted();
    for (Zizuz::PClassDescriptor* descriptor :
         {PScript::getStaticClassDescriptor(), PScheduler::getStaticClassDescriptor(),
          PScriptCallbackHandler::getStaticClassDescriptor(), PAsyncProcessHeader::getStaticClassDescriptor(),
          PClassCallableMethodScript::getStaticClassDescriptor()}) {
        // The class name is streamed so that a failure tells which descriptor of the list is not
        // registered.
        EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagRegistered)) << descriptor->m_name;
    }
    EXPECT_EQ(getScriptModuleResolver(), &findScriptByModuleName);

    // Terminating empties the module list, so the initialize below has to follow before the test
    // ends, or later script tests in this process would find no library modules.
    EXPECT_EQ(getUtilityScripting().terminate(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getScriptModuleCount(), 0u);
    EXPECT_EQ(getScriptModuleResolver(), &findScriptByModuleName) << "the resolver stays";
    EXPECT_EQ(getUtilityScripting().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getScriptModuleCount(), 4u);
    EXPECT_STREQ(getUtilityScripting().getName(), "Scripting");
}

}  // namespace
