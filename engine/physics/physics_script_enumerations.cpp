// Value tables of the physics enumerations published to scripts.
#include "engine/physics/physics_script_enumerations.h"

#include "engine/core/scripting/script_enumeration.h"

namespace Zizuz {
namespace PPhysics {
namespace {

using PScripting::PScriptEnumeration;
using PScripting::PScriptEnumerationValue;

// The three named groups come first, so layer n has the value n + 3: LAYER0 is 3 and LAYER11 is
// 14.
const PScriptEnumerationValue kCollisionGroupValues[] = {
    {"ZE_COLLISIONGROUP_DYNAMIC", 0},   {"ZE_COLLISIONGROUP_STATIC", 1},   {"ZE_COLLISIONGROUP_CHARACTER", 2},
    {"ZE_COLLISIONGROUP_LAYER0", 3},    {"ZE_COLLISIONGROUP_LAYER1", 4},   {"ZE_COLLISIONGROUP_LAYER2", 5},
    {"ZE_COLLISIONGROUP_LAYER3", 6},    {"ZE_COLLISIONGROUP_LAYER4", 7},   {"ZE_COLLISIONGROUP_LAYER5", 8},
    {"ZE_COLLISIONGROUP_LAYER6", 9},    {"ZE_COLLISIONGROUP_LAYER7", 10},  {"ZE_COLLISIONGROUP_LAYER8", 11},
    {"ZE_COLLISIONGROUP_LAYER9", 12},   {"ZE_COLLISIONGROUP_LAYER10", 13}, {"ZE_COLLISIONGROUP_LAYER11", 14},
};

const PScriptEnumerationValue kRigidBodyTypeValues[] = {
    {"ZE_RIGIDBODYTYPE_STATIC", 0},
    {"ZE_RIGIDBODYTYPE_DYNAMIC", 1},
    {"ZE_RIGIDBODYTYPE_KINEMATIC", 2},
};

// Takes the table by reference to an array, so N is deduced from its type and a bare pointer does
// not compile. A row added to a table raises the registered count by itself.
template <std::size_t N>
constexpr std::uint32_t countOf(const PScriptEnumerationValue (&)[N]) {
    return static_cast<std::uint32_t>(N);
}

}  // namespace

void registerPhysicsScriptEnumerations() {
    // Function statics are built at the first call and live until the program ends, so a later
    // call registers the same two objects again instead of new ones.
    static PScriptEnumeration collisionGroup("PCollisionGroup");
    static PScriptEnumeration rigidBodyType("PRigidBodyType");
    PScripting::registerScriptEnumeration(collisionGroup, kCollisionGroupValues, countOf(kCollisionGroupValues));
    PScripting::registerScriptEnumeration(rigidBodyType, kRigidBodyTypeValues, countOf(kRigidBodyTypeValues));
}

}  // namespace PPhysics
}  // namespace Zizuz
