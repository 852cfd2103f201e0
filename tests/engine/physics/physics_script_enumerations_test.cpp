/*
 * Registers the physics enumerations for scripts and looks them up by name, both the enumerations
 * and their values. Registration adds to a list shared by the program, so each test calls it for
 * itself and relies on repeated calls adding nothing.
 */
#include "engine/physics/physics_script_enumerations.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scripting/script_enumeration.h"
#include "tests/engine/core/scripting/script_enumeration_listing.h"

namespace {

using Zizuz::PScripting::findScriptEnumeration;
using Zizuz::PScripting::firstScriptEnumeration;
using Zizuz::PScripting::PScriptEnumeration;

TEST(PhysicsScriptEnumerations, AreListedOnceAcrossRepeatedStarts) {
    Zizuz::PPhysics::registerPhysicsScriptEnumerations();
    Zizuz::PPhysics::registerPhysicsScriptEnumerations();
    EXPECT_EQ(ZizuzTest::countListedScriptEnumerations("PCollisionGroup"), 1);
    EXPECT_EQ(ZizuzTest::countListedScriptEnumerations("PRigidBodyType"), 1);
    // Registered last, so it stands at the front.
    ASSERT_NE(firstScriptEnumeration(), nullptr);
    EXPECT_STREQ(firstScriptEnumeration()->getName(), "PRigidBodyType");
}

// With found false, expected is not used: the test then wants the output left untouched.
struct ValueCase {
    const char* enumeration;
    const char* value;
    bool found;
    std::uint32_t expected;
};

TEST(PhysicsScriptEnumerations, ValuesAreFoundByExactName) {
    Zizuz::PPhysics::registerPhysicsScriptEnumerations();
    // Layers count on from 3: LAYER1 is 4 and LAYER11 is 14, and LAYER12 does not exist. The other
    // misses are a name in the wrong case and a name from the other enumeration.
    const ValueCase cases[] = {
        {"PRigidBodyType", "ZE_RIGIDBODYTYPE_KINEMATIC", true, 2},
        {"PRigidBodyType", "ZE_RIGIDBODYTYPE_STATIC", true, 0},
        {"PRigidBodyType", "ze_rigidbodytype_kinematic", false, 0},
        {"PRigidBodyType", "ZE_COLLISIONGROUP_STATIC", false, 0},
        {"PCollisionGroup", "ZE_COLLISIONGROUP_DYNAMIC", true, 0},
        {"PCollisionGroup", "ZE_COLLISIONGROUP_CHARACTER", true, 2},
        {"PCollisionGroup", "ZE_COLLISIONGROUP_LAYER1", true, 4},
        {"PCollisionGroup", "ZE_COLLISIONGROUP_LAYER11", true, 14},
        {"PCollisionGroup", "ZE_COLLISIONGROUP_LAYER12", false, 0},
    };
    for (const ValueCase& c : cases) {
        const PScriptEnumeration* e = findScriptEnumeration(c.enumeration);
        ASSERT_NE(e, nullptr) << c.enumeration;
        // A marker no case expects, so a failed lookup that writes to its output is noticed.
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(e->lookupValue(c.value, value), c.found) << c.value;
        EXPECT_EQ(value, c.found ? c.expected : 0xDEADBEEF) << c.value;
    }
    // Enumeration names must match in case too, and a null name finds nothing.
    EXPECT_EQ(findScriptEnumeration("prigidbodytype"), nullptr);
    EXPECT_EQ(findScriptEnumeration(nullptr), nullptr);
}

}  // namespace
