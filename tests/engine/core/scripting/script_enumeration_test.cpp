/*
 * Checks the process-wide list of script enumerations at its edges: one without values, one
 * without a name, and a second object under a name already taken.
 */
#include "engine/core/scripting/script_enumeration.h"
#include "tests/engine/core/scripting/script_enumeration_listing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Zizuz::PScripting::findScriptEnumeration;
using Zizuz::PScripting::firstScriptEnumeration;
using Zizuz::PScripting::PScriptEnumeration;

TEST(ScriptEnumeration, EmptyOrNamelessEnumerations) {
    // Static, because the list links the object itself and outlives the test.
    static PScriptEnumeration empty("TestEmptyEnumeration");
    Zizuz::PScripting::registerScriptEnumeration(empty, nullptr, 0);
    std::uint32_t value = 7;
    EXPECT_FALSE(empty.lookupValue("anything", value));
    EXPECT_FALSE(empty.lookupValue(nullptr, value));
    // A failed lookup leaves the caller's variable alone, so the 7 from above is still there.
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(findScriptEnumeration("TestEmptyEnumeration"), &empty);

    static PScriptEnumeration nameless(nullptr);
    const PScriptEnumeration* headBefore = firstScriptEnumeration();
    Zizuz::PScripting::registerScriptEnumeration(nameless, nullptr, 0);
    // An unchanged head stands for "not linked", as an enumeration without a name cannot be
    // searched for.
    EXPECT_EQ(firstScriptEnumeration(), headBefore);
}

TEST(ScriptEnumeration, SecondObjectWithListedNameIsNotLinked) {
    static const Zizuz::PScripting::PScriptEnumerationValue values[] = {{"A", 1}};
    static PScriptEnumeration first("TestDuplicateName");
    static PScriptEnumeration second("TestDuplicateName");
    Zizuz::PScripting::registerScriptEnumeration(first, values, 1);
    Zizuz::PScripting::registerScriptEnumeration(second, values, 1);
    // Counting is needed besides the lookup, which would find the first object even if both were
    // linked.
    EXPECT_EQ(ZizuzTest::countListedScriptEnumerations("TestDuplicateName"), 1);
    EXPECT_EQ(findScriptEnumeration("TestDuplicateName"), &first);
}

}  // namespace
