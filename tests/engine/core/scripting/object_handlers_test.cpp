/*
 * Checks how scripts read, assign and compare engine objects: hidden and read-only members,
 * members of parent classes, static data reached through a class descriptor, and instances looked
 * up by class name on a world. The tests publish a local C++ object as a global, run a snippet,
 * and then check the error text or the C++ field itself. Refusals are checked from both sides,
 * since an error message alone would not show that the field kept its value. The static data and
 * world tests link things into shared lists and take them out again at the end.
 */
#include "engine/core/scripting/object_handlers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/type_of.h"
#include "engine/core/world.h"
#include "tests/engine/core/caller_test_classes.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PClassDescriptor;

using ObjectHandlers = ScriptTest;

TEST_F(ObjectHandlers, HiddenAndReadOnlyMembersAreRefused) {
    PCallerTestCounter counter;
    // Set from C++, where the read-only flag has no say. The flag binds scripts alone, and the 4
    // must still be there after the refused assignment.
    counter.m_calls = 4;
    setObject("counter", &counter);
    EXPECT_NE(run("return counter.m_secret").find("Member 'm_secret' from 'PCallerTestCounter' is hidden"),
              std::string::npos);
    EXPECT_NE(run("counter.m_secret = 1").find("Member 'm_secret' from 'PCallerTestCounter' is hidden"),
              std::string::npos);
    // 7 is the value the counter starts with, so the refused write did not reach the member.
    EXPECT_EQ(counter.m_secret, 7u);
    EXPECT_EQ(number("counter.m_calls"), 4.0) << "a read-only member can be read";
    EXPECT_NE(run("counter.m_calls = 1").find("Class member 'm_calls' from 'PCallerTestCounter' is read only"),
              std::string::npos);
    EXPECT_EQ(counter.m_calls, 4);
}

TEST_F(ObjectHandlers, UnknownNamesReadAsNilAndCannotBeAssigned) {
    PTestScalars scalars;
    setObject("s", &scalars);
    // Reading an unknown name behaves like reading a missing key of a Lua table, but assigning to
    // one is an error, so a misspelled member does not vanish silently.
    EXPECT_EQ(typeOf("s.m_nothing"), "nil");
    EXPECT_EQ(typeOf("s[1]"), "nil");
    EXPECT_NE(run("s.m_nothing = 1").find("Cannot access member 'm_nothing' from 'PTestScalars'"), std::string::npos);
    EXPECT_EQ(typeOf("Zizuz.PTestScalars.m_nothing"), "nil");
    // Behind a descriptor object there are two places to look, the members of the descriptor and
    // the static data of the class it describes. The message names both.
    EXPECT_NE(run("Zizuz.PTestScalars.m_nothing = 1")
                  .find("Cannot access member 'm_nothing' from 'PClassDescriptor' or static data from 'PTestScalars'"),
              std::string::npos);
    // The handlers are fetched from the metatable and called by hand, since ordinary indexing of a
    // table or a number would not lead here.
    EXPECT_NE(run("getmetatable(s).__index({}, 'm_int')")
                  .find("Trying to get member 'm_int' on non user data object"),
              std::string::npos);
    EXPECT_NE(run("getmetatable(s).__newindex(5, 'm_int', 1)")
                  .find("Trying to set member 'm_int' on non user data object"),
              std::string::npos);
}

TEST_F(ObjectHandlers, MembersOfParentClassesAreFound) {
    PTestRoundedBox box;
    box.m_id = 9;
    setObject("box", &box);
    EXPECT_EQ(number("box.m_id"), 9.0);
    // The second assignment goes through a nested member. It must write into the box itself, as a
    // copy of m_extent would leave the C++ field unchanged.
    ASSERT_EQ(run("box.m_cornerRadius = 2 box.m_extent.m_x = 3"), "");
    EXPECT_EQ(box.m_cornerRadius, 2.0f);
    EXPECT_EQ(box.m_extent.m_x, 3.0f);
}

TEST_F(ObjectHandlers, ObjectsAreEqualWhenTheyAreTheSameObject) {
    PTestRoundedBox box;
    PTestRoundedBox other;
    // The same box is published twice under different classes. Both globals must compare equal
    // because they mean one object.
    setObject("asBox", static_cast<PTestBox*>(&box));
    setObject("asShape", static_cast<PTestShape*>(&box));
    setObject("other", &other);
    EXPECT_TRUE(boolean("asBox == asShape")) << "descriptors are not compared";
    EXPECT_FALSE(boolean("asBox == other"));
    // Lua does not consult __eq for values of different types, so this is false without any
    // handler.
    EXPECT_FALSE(boolean("asBox == 5"));
}

TEST_F(ObjectHandlers, StaticDataOfTheDescribedClassIsReadAndWritten) {
    // These are static because the items get linked into descriptors that live on after the test.
    // If an ASSERT ends the test early, the links remain, and they must not point at dead locals.
    static std::int32_t level;
    static PTestScalars* shared;
    static Zizuz::PClassStaticData levelItem;
    static Zizuz::PClassStaticData sharedItem;
    // The values start again on every run of the test (--gtest_repeat).
    level = 3;
    shared = nullptr;
    PClassDescriptor* box = PTestBox::getStaticClassDescriptor();
    PClassDescriptor* shape = PTestShape::getStaticClassDescriptor();
    levelItem.m_name = "Level";
    levelItem.m_type = Zizuz::PTypeOf<std::int32_t>::get();
    levelItem.m_address = &level;
    sharedItem.m_name = "Shared";
    // With the pointer flag, the address is that of the pointer variable. Assigning an object
    // therefore stores its address in shared and leaves the object alone.
    sharedItem.m_flags = Zizuz::PClassMember::kFlagPointer;
    sharedItem.m_type = PTestScalars::getStaticClassDescriptor();
    sharedItem.m_address = &shared;
    // An item can be in a list once, so a run after an aborted one must not push it again. One
    // check covers both items because they are linked and unlinked together.
    if (!levelItem.isLinked()) {
        shape->m_staticData.pushBack(&levelItem);
        box->m_staticData.pushBack(&sharedItem);
    }
    PTestScalars scalars;
    setObject("scalars", &scalars);
    EXPECT_EQ(number("Zizuz.PTestRoundedBox.Level"), 3.0) << "found in an ancestor of the described class";
    ASSERT_EQ(run("Zizuz.PTestBox.Level = 8 Zizuz.PTestBox.Shared = scalars"), "");
    EXPECT_EQ(level, 8);
    EXPECT_EQ(shared, &scalars);
    EXPECT_TRUE(boolean("Zizuz.PTestRoundedBox.Shared == scalars"));
    // The search goes up through the parents and not sideways: Shared belongs to PTestBox, which
    // is no ancestor of the circle.
    EXPECT_EQ(typeOf("Zizuz.PTestCircle.Shared"), "nil");
    levelItem.unlink();
    sharedItem.unlink();
}

TEST_F(ObjectHandlers, AWorldHandsOutTheInstancesOfAClassByName) {
    ASSERT_EQ(Zizuz::PWorld::getStaticClassDescriptor()->m_offsetToBase, 0);
    Zizuz::PWorld world;
    ASSERT_EQ(world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PCluster cluster;
    world.addCluster(&cluster);
    // The first argument is the number of objects, and the two circles lie next to each other, so
    // the result can be used as an array.
    auto* circles = static_cast<PTestCircle*>(cluster.create(2, PTestCircle::getStaticClassDescriptor(), 0));
    auto* box = static_cast<PTestRoundedBox*>(cluster.create(1, PTestRoundedBox::getStaticClassDescriptor(), 0));
    ASSERT_NE(circles, nullptr);
    ASSERT_NE(box, nullptr);
    circles[0].m_radius = 2.0f;
    circles[1].m_radius = 3.0f;
    setObject("world", &world);
    // Several instances arrive as a list that has a length and counts from 1. The sum 2 + 3 = 5
    // holds in whichever order they are listed.
    EXPECT_EQ(number("#world.PTestCircle"), 2.0);
    EXPECT_EQ(number("world.PTestCircle[1].m_radius + world.PTestCircle[2].m_radius"), 5.0);
    // Instances of derived classes count too: two circles and one rounded box.
    EXPECT_EQ(number("#world.PTestShape"), 3.0);
    EXPECT_EQ(typeOf("world.PTestRoundedBox"), "userdata") << "a single instance is the object itself";
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(world.PTestRoundedBox) == Zizuz.PTestRoundedBox"))
        << "pushed with the class of its list";
    EXPECT_EQ(typeOf("world.PTestScalars"), "nil") << "no instances";
    EXPECT_EQ(typeOf("world.PTestNoSuchClass"), "nil");
    EXPECT_EQ(number("world:getInstanceCount('PTestShape')"), 3.0);
    // Locals are destroyed in reverse order, so the cluster goes before the world. It has to be
    // taken out first, or the world would still refer to it.
    world.removeCluster(&cluster);
}

}  // namespace
