// The object's life cycle, placement, update, view test, bounds and packages
// on the model kit and the real model controller.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_rigid_body.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/model_nodes.h"
#include "framework/core/asset_loader.h"
#include "framework/core/math_helpers.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using ObjectTest::ObjectFixture;
using Zizuz::Math::Vector3;

// Drives ObjectBase from creation to release: each test builds objects through the fixture, sets
// state, steps update or a narrower call, and reads the getters back. m_world plays the
// application's part. Tests write its view limit, draw range, game state and known packages before
// a call, and read the unloaded hashes and stopped owners after it. Setters mostly take effect at
// the next update, so the order of set, update and check matters throughout. m_log holds the
// reports that refused or clamped requests leave behind.
class ObjectBaseTest : public ObjectFixture {};

// The matrix is stored by columns, so elements 12 to 14 are the first three of the fourth column,
// the translation. The root matrix is read without a check, so the object needs a model.
Vector3 rootTranslation(const ObjectBase& object) {
    const float* m = object.getRootMatrix()->m_elements;
    return Vector3(m[12], m[13], m[14]);
}

TEST_F(ObjectBaseTest, WithoutAModelOnlyHairControlsAndNeutralAnswers) {
    ObjectBase* object = makeBareObject();
    object->setPosition(Vector3(1, 2, 3));
    object->update(1.0f / 30.0f, 0);
    EXPECT_EQ(object->getModel(), nullptr);
    EXPECT_FLOAT_EQ(object->getPosition().getX(), 1.0f);
    // With a limit this low, an object at x 1 that had a bounding sphere would be out of view.
    // Staying visible therefore shows that the view test is passed over, not that it succeeded.
    m_world.m_viewLimitX = -1e9f;
    object->updateVisibility();
    EXPECT_TRUE(object->isVisible()) << "no bounding sphere: visible";
    EXPECT_TRUE(object->isReady()) << "nothing pending";
    // Without a model the animation queries still answer: -1 for no clip, false for a play request
    // and true for finished, so code that waits for an animation to end is not held up.
    EXPECT_EQ(object->getClipIndex(0), -1);
    EXPECT_FALSE(object->playAnimation("bent", 0, 1, 0, -1, -1, -1, 0, 0, 0, 1, 0, 0, 0));
    EXPECT_TRUE(object->isAnimationFinished(0.0f, 0));
    EXPECT_EQ(object->checkNode("Arm", 0), 0);
}

TEST_F(ObjectBaseTest, AnUnattachedObjectDrivesItsModelRoot) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    object->setPosition(Vector3(4, 5, 6));
    // A quarter turn about y together with a scale of 2 makes a wrong order of scale, rotation and
    // translation show up in the matrix.
    object->setRotation(Vector3(0, 1.5707964f, 0));
    object->setScale(Vector3(2, 2, 2));
    object->update(1.0f / 30.0f, 0);
    Zizuz::Math::Matrix4 expected;
    composeTransform(expected, Vector3(4, 5, 6), Vector3(0, 1.5707964f, 0), Vector3(2, 2, 2));
    const float* m = object->getRootMatrix()->m_elements;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Column c, row r lies at c * 4 + r. For c 3 and r 1 that is element 13, the y
            // translation, which must be 5.
            EXPECT_NEAR(m[c * 4 + r], expected.getCol(c)[r], 1e-5f) << c << "," << r;
        }
    }
    EXPECT_TRUE(object->isModelUpdated());
}

// An attached object, or one whose model moves it, takes its position from
// the model root whatever was set.
TEST_F(ObjectBaseTest, AnAttachedObjectTakesTheRootsPosition) {
    ObjectBase* parent = makeObject();
    ObjectBase* child = makeObject();
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    parent->setPosition(Vector3(10, 0, 0));
    child->attachToParent(parent, "", "Body", 0);
    ASSERT_EQ(child->getParent(), parent);
    // A decoy: none of these values may survive the update, because the attachment decides where
    // the child stands.
    child->setPosition(Vector3(-50, -50, -50));
    // The parent goes first so that its root already stands at x 10 when the child is placed from
    // the Body node.
    parent->update(1.0f / 30.0f, 0);
    child->update(1.0f / 30.0f, 0);
    // Body sits 3 behind the parent's root.
    EXPECT_NEAR(child->getPosition().getX(), 10.0f, 1e-4f);
    EXPECT_NEAR(child->getPosition().getY(), 0.0f, 1e-4f);
    EXPECT_NEAR(child->getPosition().getZ(), -3.0f, 1e-4f);
    // The stored position and the root matrix must agree, since one is read from the other.
    EXPECT_NEAR(rootTranslation(*child).getX(), 10.0f, 1e-4f);
}

// One easing kind and how much of the change is done at half time. The test eases from 1 to 0, so
// the weight it expects is 1 - half: kind 1 has 0.25 done and leaves 0.75. Kind 5 has nothing done
// at half time and still ends on the target.
struct EasingCase {
    std::int32_t kind;
    // The shaped value halfway.
    float half;
};

TEST_F(ObjectBaseTest, ASlotWeightReachesItsTargetExactlyAfterItsTime) {
    const EasingCase cases[] = {{0, 0.5f}, {1, 0.25f}, {2, 0.75f}, {3, 0.5f}, {4, 0.5f}, {5, 0.0f},
                                {6, 0.5f}, {7, 0.5f}, {9, 0.5f}};
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    FAnimationController* animation = object->getModel()->getAnimationController();
    ASSERT_NE(animation, nullptr);
    for (const EasingCase& c : cases) {
        // The last case left the weight at 0, so each case first puts it back to 1. Duration 0
        // does that at once, with no ease left running.
        object->setSlotBlendWeight(1, 1.0f, 0.0f, 0);
        object->setSlotBlendWeight(1, 0.0f, 0.5f, c.kind);
        // 0.25 of 0.5 seconds is the halfway point the table describes.
        object->update(0.25f, 0);
        EXPECT_NEAR(object->getSlotBlendWeight(1), 1.0f - c.half, 1e-5f) << "kind " << c.kind;
        EXPECT_NEAR(animation->getSlot(1).m_baseBlendWeight, 1.0f - c.half, 1e-5f) << "kind " << c.kind;
        // The second quarter second completes the ease. The check is for equality, so the end
        // value has to be the target itself and not a rounded result of the curve.
        object->update(0.25f, 0);
        EXPECT_EQ(object->getSlotBlendWeight(1), 0.0f) << "kind " << c.kind;
        // One more update after the end: a finished ease must hold its target, neither running
        // past it nor starting again, and the controller must hold it too.
        object->update(0.25f, 0);
        EXPECT_EQ(animation->getSlot(1).m_baseBlendWeight, 0.0f) << "kind " << c.kind;
    }
    // Duration 0: the controller has it at once, before any update.
    object->setSlotBlendWeight(0, 0.3f, 0.0f, 0);
    EXPECT_EQ(animation->getSlot(0).m_baseBlendWeight, 0.3f);
    EXPECT_EQ(object->getSlotBlendWeight(0), 0.3f);
    // Slots past the controller's and past 7 are ignored.
    object->setSlotBlendWeight(2, 0.5f, 0.0f, 0);
    // Two kinds of ignored slot answer differently. Slot 2 is within the object's eight but not in
    // the controller, and keeps its weight of 1. Slot 8 is outside the eight and reads as 0.
    EXPECT_EQ(object->getSlotBlendWeight(2), 1.0f);
    object->setSlotBlendWeight(8, 0.5f, 0.0f, 0);
    EXPECT_EQ(object->getSlotBlendWeight(8), 0.0f);
}

TEST_F(ObjectBaseTest, AWeightChangeToTheCurrentValueIsIgnoredWithItsEasing) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    object->setSlotBlendWeight(1, 0.5f, 1.0f, 1);
    // The full second brings the weight to rest at 0.5, which makes the next request one for the
    // current value.
    object->update(1.0f, 0);
    ASSERT_EQ(object->getSlotBlendWeight(1), 0.5f);
    // Neither the 2 seconds nor kind 5 may stick. The change after it runs from 0.5 to 0 over 1
    // second, so half a second gives 0.25. Under kind 5 the weight would still be 0.5 there, and
    // with 2 seconds it would be 0.375.
    object->setSlotBlendWeight(1, 0.5f, 2.0f, 5);
    object->setSlotBlendWeight(1, 0.0f, 1.0f, 0);
    object->update(0.5f, 0);
    EXPECT_NEAR(object->getSlotBlendWeight(1), 0.25f, 1e-5f) << "linear, from 0.5";
}

TEST_F(ObjectBaseTest, TheViewTestAndTheFarFlag) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // The bounds must exist before the view test, as an object without a bounding sphere counts as
    // visible wherever it stands.
    object->computeBounds();
    ASSERT_GT(object->getBounds().m_radius, 0.5f);
    object->setPosition(Vector3(500, 0, 0));
    object->update(0.0f, 0);
    // The object at x 500 lies well past the limit of 100, by far more than its radius.
    m_world.m_viewLimitX = 100.0f;
    object->updateVisibility();
    EXPECT_FALSE(object->isVisible());
    m_world.m_vr = true;
    object->updateVisibility();
    EXPECT_TRUE(object->isVisible()) << "the head-mounted view sees everything";
    m_world.m_vr = false;
    m_world.m_viewLimitX = 1e9f;
    object->updateVisibility();
    EXPECT_TRUE(object->isVisible());

    // The far flag compares the draw range with the near edge of the sphere, not its centre. With
    // a radius of 2 the edge of an object 500 away is at 498: a range of 497 makes it far, 499
    // does not. The flag is renewed by update, so each new range needs one.
    const float reach = object->getBounds().m_radius * 1.0f;
    m_world.m_drawRange = 500.0f - reach - 1.0f;
    object->update(0.0f, 0);
    EXPECT_TRUE(object->isFar());
    m_world.m_drawRange = 500.0f - reach + 1.0f;
    object->update(0.0f, 0);
    EXPECT_FALSE(object->isFar());
    // Only y is stretched, yet the whole radius counts three times. With a radius of 2 the edge
    // comes to 494, inside the range of 495. The unscaled edge at 498 would have been far.
    object->setScale(Vector3(1, 3, 1));
    m_world.m_drawRange = 500.0f - 3.0f * reach + 1.0f;
    object->update(0.0f, 0);
    EXPECT_FALSE(object->isFar()) << "the radius grows with the largest scale";
}

TEST_F(ObjectBaseTest, BoundsIncludeTheOriginOnlyWhenComputedSo) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    object->computeBounds();
    const ObjectBase::Bounds& bounds = object->getBounds();
    EXPECT_LE(bounds.m_min.getX(), 0.0f);
    // The radius is half the box's diagonal, and the horizontal one leaves out y. A box of 3 by 12
    // by 4 has radius 13 / 2 = 6.5 and horizontal radius 5 / 2 = 2.5.
    const float size = Zizuz::Math::length(bounds.m_size);
    EXPECT_NEAR(bounds.m_radius, size / 2.0f, 1e-5f);
    const float x = bounds.m_size.getX();
    const float z = bounds.m_size.getZ();
    EXPECT_NEAR(bounds.m_horizontalRadius, std::sqrt(x * x + z * z) / 2.0f, 1e-5f);
    // A node's box alone, in world space after a move.
    object->setPosition(Vector3(0, 10, 0));
    // The position reaches the root matrix here. Without this call the world-space box would still
    // be that of the old place.
    object->updateModelMatrix(0);
    const ObjectBase::Box box =
        object->computeNodeBounds(object->findTreeNode("CKbox"), false, nullptr, nullptr, false, false);
    EXPECT_GT(box.m_min.getY(), 8.0f) << "moved with the root";
    // The same node with the fifth argument true: the box stays in the object's own space, so the
    // 10 units of height are absent.
    const ObjectBase::Box local =
        object->computeNodeBounds(object->findTreeNode("CKbox"), false, nullptr, nullptr, true, false);
    EXPECT_LT(local.m_min.getY(), 1.0f);
    // With no node nothing is folded in, and the minimum keeps its high starting value. Callers
    // have to tell this apart from a real box.
    const ObjectBase::Box none = object->computeNodeBounds(nullptr, true, nullptr, nullptr, true, true);
    EXPECT_EQ(none.m_min.getX(), 9999999.0f) << "the untouched accumulators";
}

TEST_F(ObjectBaseTest, MoreThanEightSlotsAreClampedWithAReport) {
    ObjectBase* object = makeObject(12);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_slotCount, 8u);
    EXPECT_EQ(object->getModel()->getAnimationController()->getSlotCount(), 8u);
    EXPECT_TRUE(m_log.contains(2, "12 animation slots"));
    // Index 7 is the last slot left after clamping and must work like the others.
    object->setSlotBlendWeight(7, 0.5f, 0.0f, 0);
    EXPECT_EQ(object->getSlotBlendWeight(7), 0.5f);
}

TEST_F(ObjectBaseTest, ReleaseTwiceLeavesNothing) {
    m_world.m_knownPackages = {"PKG_A"};
    ObjectBase* parent = makeObject();
    ObjectBase* object = makeObject();
    ObjectBase* child = makeObject();
    ASSERT_NE(object, nullptr);
    object->addAnimationAlias("walk");
    ASSERT_TRUE(object->addFrameSoundEvent(3, 4, "bent"));
    // addNodeInfo hands the record to the object, which disposes of it on release. The pointer is
    // used below only to compare addresses.
    auto* record = new CollisionOwner;
    record->setMapCamera("cam");
    ASSERT_TRUE(object->addNodeInfo(record));
    // A non-zero hash means loaded, and 0 means the load failed. Both requests leave an entry, but
    // only the first has something to unload later.
    EXPECT_NE(object->loadPackage("PKG_A", 7, -1), 0u);
    EXPECT_EQ(object->loadPackage("PKG_MISSING", 8, -1), 0u);
    EXPECT_EQ(object->getLoadedPackageCount(), 2u) << "the failed load is remembered";
    // The object becomes the middle of a chain, with a parent above and a child below, so release
    // has to undo an attachment in both directions.
    object->attachToParent(parent, "", "Body", 1);
    child->attachToParent(object, "", "Body", 0);
    ASSERT_EQ(object->getAttachmentCount(), 1u);
    // controlHair works on a joint that already exists. The first call finds none, returns null
    // and reports it. After createControlJoint the same call succeeds.
    EXPECT_EQ(object->controlHair("Elbow", "kit.inf"), nullptr);
    EXPECT_TRUE(m_log.contains(1, "controlHair:: Elbow"));
    ASSERT_NE(object->getModel()->createControlJoint("Elbow", false), nullptr);
    ASSERT_NE(object->controlHair("Elbow", "kit.inf"), nullptr);

    object->release();
    EXPECT_EQ(object->getModel(), nullptr);
    EXPECT_EQ(object->getAliasCount(), 0u);
    EXPECT_EQ(object->getFrameSoundEventCount(), 0u);
    EXPECT_EQ(object->getNodeInfoCount(), 0u);
    EXPECT_EQ(object->getLoadedPackageCount(), 0u);
    EXPECT_EQ(object->getAttachmentCount(), 0u);
    EXPECT_EQ(countClusterObjects(&object->getOwnCluster()), 0u);
    EXPECT_EQ(m_world.m_unloadedHashes, std::vector<std::uint32_t>{hashAssetName("PKG_A", true)})
        << "hash 0 is passed over";
    ASSERT_EQ(m_world.m_stoppedOwners.size(), 1u);
    EXPECT_EQ(m_world.m_stoppedOwners[0], record) << "the record's effects stop before it goes";
    EXPECT_EQ(parent->getAttachmentCount(), 0u) << "the parent's record went with the child";
    EXPECT_EQ(parent->getModel()->getNodeHandleCount(), 0u);
    // The child is detached, not destroyed: its parent and binding are null, so its later update
    // does not reach into the released object.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getAttachBinding(), nullptr);

    object->release();
    EXPECT_EQ(object->getModel(), nullptr);
    // The second release unloads nothing again, so the count stays at 1.
    EXPECT_EQ(m_world.m_unloadedHashes.size(), 1u);
    // Reusable: a new model loads.
    ASSERT_TRUE(object->createModel(&m_source, "kit", nullptr, 0));
    object->update(1.0f / 30.0f, 0);
    // The children the released object had still update on their own.
    child->update(1.0f / 30.0f, 0);
}

TEST_F(ObjectBaseTest, PackagesLoadAtOnceOrWaitOnThePendingList) {
    m_world.m_knownPackages = {"PKG_A"};
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->findLoadedPackage("PKG_A"), 0u);
    const std::uint32_t hash = object->loadPackage("PKG_A", 1, -1);
    EXPECT_EQ(hash, hashAssetName("pkg_a", true));
    EXPECT_EQ(object->findLoadedPackage("pkg_a"), hash) << "names hash upper-cased";
    // Unloading and forgetting are separate. With the last argument 0 the world is told to unload,
    // but the object keeps its entry. With 1 the entry goes too. Both calls reach the world, hence
    // the two hashes below.
    object->unloadPackage("PKG_A", 0, 0);
    EXPECT_EQ(object->getLoadedPackageCount(), 1u) << "kept without the forget flag";
    object->unloadPackage("", hash, 1);
    EXPECT_EQ(object->getLoadedPackageCount(), 0u);
    EXPECT_EQ(m_world.m_unloadedHashes.size(), 2u);

    object->setDeferPackageLoads(1);
    // While loads are deferred, 0 means queued and not failed, so the result alone does not tell
    // the two apart. The pending count does.
    EXPECT_EQ(object->loadPackage("PKG_A", 1, 3), 0u);
    EXPECT_EQ(object->getPendingPackageCount(), 1u);
    EXPECT_EQ(object->getLoadedPackageCount(), 0u);
    EXPECT_FALSE(object->isReady()) << "no asset loader: the package waits";
    object->release();
    EXPECT_EQ(object->getPendingPackageCount(), 0u);
}

// A game state with object flags, and the mark they must give. Flag 0x20000 sets the mark and
// 0x10000 clears it, whatever the state. With neither, the state's top bit decides: 0x80000000
// marks, 0 does not.
struct MarkCase {
    std::uint32_t state;
    std::uint32_t flags;
    bool marked;
};

TEST_F(ObjectBaseTest, TheStateMarkFollowsTheGameStateFlags) {
    const MarkCase cases[] = {
        {0x80000000u, 0, true},      {0x80000000u, 0x10000, false}, {0x80000000u, 0x20000, true},
        {0, 0, false},               {0, 0x20000, true},            {0, 0x10000, false},
        {0x7FFFFFFFu, 0x20000, true},
    };
    ObjectBase* object = makeBareObject();
    for (const MarkCase& c : cases) {
        // The mark starts as the opposite of what is expected, so the first update must change it,
        // return true and set the dirty value cleared here.
        object->setObjectFlags(c.flags | (c.marked ? 0u : ObjectBase::kFlagStateMark));
        object->m_drawParametersDirty = 0;
        m_world.m_gameState = c.state;
        EXPECT_TRUE(object->updateStateMark());
        EXPECT_EQ((object->getObjectFlags() & ObjectBase::kFlagStateMark) != 0, c.marked) << std::hex << c.state;
        EXPECT_EQ(object->m_drawParametersDirty, 1);
        EXPECT_FALSE(object->updateStateMark()) << "unchanged the second time";
    }
}

}  // namespace
