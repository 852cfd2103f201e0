// Clone histories as scripts see them: references of the abstract classes.
#include <gtest/gtest.h>

#include "engine/core/clone_history.h"
#include "engine/core/script_accessors.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCloning::PCloneHistory;
using Zizuz::PCloning::PCloneHistoryBase;
using Zizuz::PScripting::PScriptAccessors::PObjectAccessor;

// Adds the two clone history classes to what the common script set-up provides, since the tests
// need their descriptors to push and recognize objects.
class CloneHistoryScript : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        for (Zizuz::PClassDescriptor* descriptor :
             {PCloneHistoryBase::getStaticClassDescriptor(), PCloneHistory::getStaticClassDescriptor()}) {
            // SetUp runs before each test of the fixture, but a registration lasts for the whole
            // process, so later runs skip it.
            if (!descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagRegistered)) {
                descriptor->initializeClass();
            }
        }
    }
};

TEST_F(CloneHistoryScript, HistoriesCrossAsReferencesAndComeBackThroughTheAccessors) {
    PCloneHistory history;
    setObject("history", &history);
    EXPECT_EQ(typeOf("history"), "userdata");
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(history) == Zizuz.PCloneHistory"));
    ASSERT_EQ(run("return history"), "");
    EXPECT_EQ(PObjectAccessor<PCloneHistory*>::Get(m_context), &history);
    // The script returns the object afresh, so that the second read does not depend on what the
    // first left on the stack.
    ASSERT_EQ(run("return history"), "");
    // The cast gives the address of the base part, which is what an accessor for the base class
    // has to return.
    EXPECT_EQ(PObjectAccessor<PCloneHistoryBase*>::Get(m_context), static_cast<PCloneHistoryBase*>(&history))
        << "a recording history passes for its base class";
    ASSERT_EQ(run("return nil"), "");
    // nil is a valid reference and arrives as a null pointer.
    EXPECT_EQ(PObjectAccessor<PCloneHistoryBase*>::Get(m_context), nullptr);
}

}  // namespace
