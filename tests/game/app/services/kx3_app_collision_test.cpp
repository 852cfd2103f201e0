// Ray and contact queries of the application on a real Bullet world.
#include <gtest/gtest.h>

#include <functional>

#include "game/app/services/ray_test_callback.h"
#include "game/objects/collision_owner.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/app/services/physics_world_fixture.h"

namespace {

using GameAppTest::BulletBoxes;
using GameAppTest::TestApp;
using Zizuz::Math::Vector3;

// What the front box carries as its Bullet user pointer: nothing, a bare pointer set directly, or
// a CollisionOwner attached through attachCollisionOwner.
enum class Data { None, EngineBody, Owner };

// One row of the filter table. The fields from ownerFlags to state describe the front box's owner
// and its character, and rayFlags is what the ray brings. The owner fields have no effect unless
// data is Owner, because otherwise the owner is built but not attached to the box.
struct FilterCase {
    const char* what;
    Data data;
    std::uint32_t ownerFlags;
    bool hasCharacter;
    // Non-zero refuses the character; the row that sets it has kind 3, which neither of the state
    // rules below concerns.
    std::uint8_t disabled;
    // Selects which bit of state matters. Kind 1 is refused when bit 5 is set: 0x20 fails, while
    // 0xDF, which is every low bit except that one, passes. Kind 2 is refused when bit 1 is clear:
    // 0xFD fails and 0x02 passes. Kind 5 passes even with 0x20 set.
    std::int32_t kind;
    std::uint32_t state;
    // Bits 0 and 8 ask for the same bits in the owner's flags. Bit 8 also works the other way: an
    // owner that has it is refused by a ray that lacks it, whereas an owner with bit 0 still
    // accepts a plain ray.
    std::uint32_t rayFlags;
    bool accepted;
};

// Every rule of the owner filter, on a box in front of a plain box behind.
const FilterCase kFilterCases[] = {
    {"no user data", Data::None, 0, false, 0, 0, 0, 0x101, true},
    {"engine body, plain ray", Data::EngineBody, 0, false, 0, 0, 0, 0, true},
    {"engine body, ray bit 0", Data::EngineBody, 0, false, 0, 0, 0, 0x1, false},
    {"engine body, ray bit 8", Data::EngineBody, 0, false, 0, 0, 0, 0x100, false},
    {"owner, plain ray", Data::Owner, 0, false, 0, 0, 0, 0, true},
    {"ray bit 0 needs owner bit 0", Data::Owner, 0, false, 0, 0, 0, 0x1, false},
    {"owner bit 0, ray bit 0", Data::Owner, 0x1, false, 0, 0, 0, 0x1, true},
    {"owner bit 0, plain ray", Data::Owner, 0x1, false, 0, 0, 0, 0, true},
    {"owner bit 8 needs ray bit 8", Data::Owner, 0x100, false, 0, 0, 0, 0, false},
    {"ray bit 8 needs owner bit 8", Data::Owner, 0, false, 0, 0, 0, 0x100, false},
    {"both bit 8", Data::Owner, 0x100, false, 0, 0, 0, 0x100, true},
    {"both bits", Data::Owner, 0x101, false, 0, 0, 0, 0x101, true},
    {"owner bit 8 without bit 0, ray both", Data::Owner, 0x100, false, 0, 0, 0, 0x101, false},
    {"disabled character", Data::Owner, 0, true, 1, 3, 0, 0, false},
    {"character with state bit 5", Data::Owner, 0, true, 0, 1, 0x20, 0, false},
    {"character without state bit 5", Data::Owner, 0, true, 0, 1, 0xDF, 0, true},
    {"object without state bit 1", Data::Owner, 0, true, 0, 2, 0xFD, 0, false},
    {"object with state bit 1", Data::Owner, 0, true, 0, 2, 0x02, 0, true},
    {"other kind", Data::Owner, 0, true, 0, 5, 0x20, 0, true},
};

// Each row is checked twice: by asking the filter directly, and by casting a real ray, which shows
// that a refused box is passed over and does not end the search.
TEST(KX3AppCollision, TheRayFilterOverUserDataFlagsAndCharacters) {
    TestApp app;
    BulletBoxes boxes(app);
    ASSERT_NE(boxes.world(), nullptr);
    // Its address serves as user data that is not an owner; the value is not used.
    int engineBody = 0;
    for (const FilterCase& c : kFilterCases) {
        btCollisionObject& front = boxes.addBox(btVector3(3, 0, 0), btVector3(0.5f, 0.5f, 0.5f));
        boxes.addBox(btVector3(6, 0, 0), btVector3(0.5f, 0.5f, 0.5f));
        CollisionCharacter character{c.disabled, c.kind, c.state};
        CollisionOwner owner;
        owner.m_flags = c.ownerFlags;
        owner.m_character = c.hasCharacter ? &character : nullptr;
        if (c.data == Data::EngineBody) {
            front.setUserPointer(&engineBody);
        } else if (c.data == Data::Owner) {
            // Attaching goes through the helper, not through setUserPointer, since a bare pointer
            // is the EngineBody case and is judged by different rules.
            attachCollisionOwner(front, &owner);
        }
        EXPECT_EQ(RayTestResultCallback::acceptsObject(&front, c.rayFlags), c.accepted) << c.what;

        KX3App::RayHitResult hit{};
        // Starts as the owner instead of null, so that the null expected for a refused box, or for
        // one without an owner, proves that the query wrote the output.
        CollisionOwner* hitOwner = &owner;
        ASSERT_TRUE(app.rayTest(&hit, &hitOwner, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, c.rayFlags)) << c.what;
        // The near faces lie half a unit before the centres: 3 - 0.5 = 2.5 for the front box and 6
        // - 0.5 = 5.5 for the one behind. The x value therefore tells which box was hit.
        EXPECT_NEAR(hit.point[0], c.accepted ? 2.5f : 5.5f, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal[0], -1.0f, 1e-4f) << c.what;
        EXPECT_EQ(hitOwner, c.accepted && c.data == Data::Owner ? &owner : nullptr) << c.what;
        // Both boxes must go before the next row adds its own at the same places, and before the
        // owner and character, which are locals of this pass, go out of scope.
        boxes.clear();
    }
}

// The last two addBox arguments are the box's group and mask. A hit needs agreement both ways: the
// ray's mask must contain the box's group, and the box's mask must contain the ray's group, which
// is 1.
TEST(KX3AppCollision, GroupsAndMasksDecideBeforeTheFilter) {
    TestApp app;
    BulletBoxes boxes(app);
    boxes.addBox(btVector3(3, 0, 0), btVector3(0.5f, 0.5f, 0.5f), 4, 1);
    boxes.addBox(btVector3(6, 0, 0), btVector3(0.5f, 0.5f, 0.5f), 4, 2);
    KX3App::RayHitResult hit{};
    // Mask 2 shares no bit with group 4, so both boxes are missed although the front one would
    // accept the ray.
    EXPECT_FALSE(app.rayTest(&hit, nullptr, Vector3(0, 0, 0), Vector3(10, 0, 0), 2, 0)) << "mask without group 4";
    ASSERT_TRUE(app.rayTest(&hit, nullptr, Vector3(0, 0, 0), Vector3(10, 0, 0), 4, 0));
    EXPECT_NEAR(hit.point[0], 2.5f, 1e-3f);
    boxes.clear();
    boxes.addBox(btVector3(3, 0, 0), btVector3(0.5f, 0.5f, 0.5f), 4, 2);
    EXPECT_FALSE(app.rayTest(&hit, nullptr, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0))
        << "a box whose mask leaves out group 1";
}

TEST(KX3AppCollision, ARayStartingInsideAFilteredOwnerFindsWhatLiesBehind) {
    TestApp app;
    BulletBoxes boxes(app);
    // A mesh is used so that there are wall triangles to hit from within; the ray starts at the
    // centre and meets the wall at x = 1.
    btCollisionObject& around = boxes.addMeshBox(btVector3(0, 0, 0), 1.0f);
    CollisionOwner owner;
    attachCollisionOwner(around, &owner);
    KX3App::RayHitResult hit{};
    CollisionOwner* hitOwner = nullptr;
    ASSERT_TRUE(app.rayTest(&hit, &hitOwner, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0));
    EXPECT_EQ(hitOwner, &owner) << "taken while it passes the filter";
    EXPECT_NEAR(hit.point[0], 1.0f, 1e-3f) << "its far wall";
    // The flag is changed on the attached owner without attaching it again, so the filter has to
    // read it at query time. A ray with flags 0 now refuses this owner, and the next query finds
    // nothing until the box at 5, with its near face at 4.5, is added.
    owner.m_flags = 0x100;
    EXPECT_FALSE(app.rayTest(&hit, nullptr, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0)) << "nothing behind";
    boxes.addBox(btVector3(5, 0, 0), btVector3(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(app.rayTest(&hit, nullptr, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0));
    EXPECT_NEAR(hit.point[0], 4.5f, 1e-3f);
}

// A step in flight owns the Bullet world: each query waits for it first.
TEST(KX3AppCollision, QueriesWaitForAStepInFlight) {
    TestApp app;
    BulletBoxes boxes(app);
    boxes.addBox(btVector3(3, 0, 0), btVector3(0.5f, 0.5f, 0.5f));
    Zizuz::PPhysics::PPhysicsWorld& world = *app.getPhysicsWorld();
    // Every query here must hit, so that a true result shows it ran against the world after the
    // wait. The box's face is at 2.5 and the round shapes reach from 2.2 to 2.7. Null outputs are
    // passed because the points do not matter.
    const std::function<bool()> queries[] = {
        [&] { return app.rayTest(nullptr, nullptr, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0); },
        [&] { return app.sphereContactTest(nullptr, Vector3(2.2f, 0, 0), 0.5f, 0xFFFF); },
        [&] { return app.cylinderContactTest(nullptr, Vector3(2.2f, 0, 0), 0.5f, 0.5f, 0xFFFF); },
    };
    for (const auto& query : queries) {
        // A new step is put in flight for each query, because the query before it has already
        // brought the pending count back to 0.
        ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(world, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(world.m_simulationPending, 1);
        EXPECT_TRUE(query());
        EXPECT_EQ(world.m_simulationPending, 0);
    }
}

TEST(KX3AppCollision, WithoutAWorldNothingIsHitAndTheOutputsStay) {
    TestApp app;
    ASSERT_EQ(app.getPhysicsWorld(), nullptr);
    // The sevens and the sentinel owner are values no query here would produce, so finding them
    // afterwards shows that the outputs were not written.
    KX3App::RayHitResult hit{{7, 7, 7}, 7, {7, 7, 7}};
    CollisionOwner sentinel;
    CollisionOwner* owner = &sentinel;
    EXPECT_FALSE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0));
    EXPECT_EQ(hit.point[0], 7.0f);
    EXPECT_EQ(hit.normal[2], 7.0f);
    EXPECT_EQ(owner, &sentinel);
    Vector3 point(7, 7, 7);
    EXPECT_FALSE(app.sphereContactTest(&point, Vector3(0, 0, 0), 5.0f, 0xFFFF));
    EXPECT_FALSE(app.cylinderContactTest(&point, Vector3(0, 0, 0), 5.0f, 5.0f, 0xFFFF));
    EXPECT_EQ(point.getX(), 7.0f);
}

TEST(KX3AppCollision, SphereAndCylinderContactsAgainstABox) {
    TestApp app;
    BulletBoxes boxes(app);
    boxes.addBox(btVector3(0, 0, 0), btVector3(1, 1, 1), 2);
    Vector3 point(0, 0, 0);
    // The sphere spans x from 0.5 to 2.5 and the box ends at 1. The reported point is the sphere's
    // deepest one, 1.5 - 1 = 0.5, not the box's face at 1.
    ASSERT_TRUE(app.sphereContactTest(&point, Vector3(1.5f, 0, 0), 1.0f, 0xFFFF));
    EXPECT_NEAR(point.getX(), 0.5f, 0.05f) << "the point on the sphere's side";
    EXPECT_NEAR(point.getY(), 0.0f, 0.05f);
    // 2.2 - 1 = 1.2 leaves a gap of 0.2 to the box's face.
    EXPECT_FALSE(app.sphereContactTest(&point, Vector3(2.2f, 0, 0), 1.0f, 0xFFFF));
    EXPECT_FALSE(app.sphereContactTest(&point, Vector3(1.5f, 0, 0), 1.0f, 0)) << "mask 0 never hits";
    EXPECT_FALSE(app.sphereContactTest(&point, Vector3(1.5f, 0, 0), 1.0f, 1)) << "the box is in group 2";
    EXPECT_TRUE(app.sphereContactTest(nullptr, Vector3(0, 0, 0), 0.25f, 2)) << "inside, no point asked";

    // The two sizes are the radius and then the half height along y. The bottom is at 2.4 - 1.5 =
    // 0.9, just inside the box's top at 1; from 2.6 it would be at 1.1 and miss.
    ASSERT_TRUE(app.cylinderContactTest(&point, Vector3(0, 2.4f, 0), 0.5f, 1.5f, 0xFFFF));
    EXPECT_NEAR(point.getY(), 0.9f, 0.05f) << "the cylinder's bottom";
    EXPECT_FALSE(app.cylinderContactTest(&point, Vector3(0, 2.6f, 0), 0.5f, 1.5f, 0xFFFF));
    EXPECT_FALSE(app.cylinderContactTest(&point, Vector3(0, 2.4f, 0), 0.5f, 1.5f, 0));
    // Here the radius does the reaching: 1.4 - 0.5 = 0.9 is inside the face at x = 1, while the
    // half height is just 0.1.
    EXPECT_TRUE(app.cylinderContactTest(&point, Vector3(1.4f, 0, 0), 0.5f, 0.1f, 0xFFFF)) << "reaches sideways";
}

}  // namespace
