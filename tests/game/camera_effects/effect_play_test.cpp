// Play works on the null device: playing and its placements, the end of a
// work (stop, finish, fade, children, handles), pause, freeze and the
// owner-updated works, and the transform under each parent flag.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/objects/object_base.h"
#include "tests/game/camera_effects/effect_play_support.h"

namespace {

using namespace EffectPlayTest;

// The root node lives for 1 s, which is 30 updates of 1/30 s. Tests that need a work to last
// longer set that life to 0, which never runs out.
class EffectPlayWorkTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        addNode(m_effect, "root", 0, 1.0f);
    }
};

// The end callback is a plain function pointer without captures, so it reports through this
// global. A test resets it before counting, since the value outlives a single test.
struct EndRecord {
    int calls = 0;
    std::uint64_t value = 0;
};
EndRecord g_end;
void recordEnd(EffectPlayWork*, std::uint64_t value) {
    ++g_end.calls;
    g_end.value = value;
}

TEST_F(EffectPlayWorkTest, The321stPlayFindsNoWork) {
    for (std::uint32_t n = 0; n < KX3EffectMgr::kPlayWorkCount; ++n) {
        ASSERT_NE(play(), nullptr) << n;
    }
    m_sink.clear();
    // A made-up address, compared but never dereferenced. Starting from null would hide a failed
    // play that cleared the handle.
    EffectPlayWork* slot = reinterpret_cast<EffectPlayWork*>(0x1);
    EXPECT_EQ(play(0, &slot), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "エフェクト再生ワークが足りません\n"));
    EXPECT_EQ(slot, reinterpret_cast<EffectPlayWork*>(0x1)) << "a failed play leaves the handle alone";
    // A work stopped at once is finished but waits for the next update.
    m_manager->getPlayWork(7).stop(true);
    EXPECT_EQ(m_manager->getPlayWork(7).state, EffectPlayWork::kStateFinished);
    EXPECT_EQ(play(), nullptr);
    // Zero seconds pass, so the other works do not age and work 7 alone goes back to the pool.
    // That is why the next play can be checked against its exact address.
    m_manager->update(0.0f);
    EXPECT_EQ(play(), &m_manager->getPlayWork(7));
    EXPECT_EQ(m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                    nullptr, 0, 0, 0.0f),
              nullptr);
}

TEST_F(EffectPlayWorkTest, ScreenPlacements) {
    // Pixels of a 1920 by 1080 screen become units of half the screen height, with the origin at
    // the centre and y pointing up. Pixel (0, 1080) gives x = (0 - 960) / 540 = -1.7777778 and y =
    // (540 - 1080) / 540 = -1. Angle and scale do not move the position; a quarter turn sends
    // column 0 to +y and column 1 to -x.
    const struct {
        float x, y, angle, scale;
        Vector3 position;
        Vector3 column0, column1;
    } cases[] = {
        {960.0f, 540.0f, 0.0f, 1.0f, Vector3(0.0f, 0.0f, 0.0f), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {0.0f, 1080.0f, 0.0f, 2.0f, Vector3(-1.7777778f, -1.0f, 0.0f), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {0.0f, 0.0f, 1.5707964f, 1.0f, Vector3(-1.7777778f, 1.0f, 0.0f), Vector3(0, 1, 0), Vector3(-1, 0, 0)},
        {1920.0f, 1080.0f, 0.0f, 1.0f, Vector3(1.7777778f, -1.0f, 0.0f), Vector3(1, 0, 0), Vector3(0, 1, 0)},
    };
    for (const auto& c : cases) {
        EffectPlayWork* work = m_manager->playEffect2D(nullptr, c.x, c.y, c.angle, c.scale, &m_effect, 0x1, 5);
        ASSERT_NE(work, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(work->position[i], c.position[i], 1e-5f) << c.x << "," << c.y;
            EXPECT_NEAR(work->baseRotation.getCol(0)[i], c.column0[i], 1e-6f);
            EXPECT_NEAR(work->baseRotation.getCol(1)[i], c.column1[i], 1e-6f);
            EXPECT_FLOAT_EQ(work->scale[i], c.scale);
        }
        // The caller passed 0x1 and the 2D play added 0x8810 by itself. The matrix form below
        // passes no flags and must show the same added bits.
        EXPECT_EQ(work->playFlags, 0x8811u);
        EXPECT_EQ(work->key, 5);
        EXPECT_EQ(work->parent, nullptr);
        work->stop(true);
    }
    const float pixel[2] = {960.0f, 0.0f}, angles[3] = {0.0f, 0.0f, 0.0f}, scale[3] = {1.0f, 2.0f, 3.0f};
    EffectPlayWork* work = m_manager->playEffect2DMatrix(nullptr, pixel, angles, scale, &m_effect, 0, 9, 0);
    ASSERT_NE(work, nullptr);
    EXPECT_NEAR(work->position.getY(), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(work->scale.getZ(), 3.0f);
    EXPECT_EQ(work->playFlags & 0x8810u, 0x8810u);
}

TEST_F(EffectPlayWorkTest, NullPlacementAndGroundAtStart) {
    EffectPlayWork* work = play();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->position.getX(), 0.0f);
    EXPECT_EQ(work->scale.getY(), 1.0f);
    EXPECT_EQ(work->rotation.getCol(2).getZ(), 1.0f);
    EXPECT_EQ(work->state, EffectPlayWork::kStatePlaying);
    EXPECT_STREQ(work->name, "play_test");
    ASSERT_NE(work->nodes, nullptr);
    EXPECT_EQ(work->nodes->instanceFlags & 0x1B000u, 0x1B000u);

    // The start height 5, the caller's 7 and the floor's 2.5 all differ, so groundHeight tells
    // which source was used: the start height with ground collision off, the caller's value when
    // the search finds nothing, the floor when there is one.
    const Vector3 at(1.0f, 5.0f, 2.0f);
    m_manager->setGroundCollisionEnabled(false);
    EffectPlayWork* off = m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &m_effect, 0, nullptr,
                                                nullptr, nullptr, EffectPlayWork::kGroundAtStart, 0, 7.0f);
    EXPECT_EQ(off->groundHeight, 5.0f);
    m_manager->setGroundCollisionEnabled(true);
    EffectPlayWork* miss = m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &m_effect, 0, nullptr,
                                                 nullptr, nullptr, EffectPlayWork::kGroundAtStart, 0, 7.0f);
    EXPECT_EQ(miss->groundHeight, 7.0f) << "no ground keeps the caller's height";
    m_world.floor = true;
    m_world.floorHeight = 2.5f;
    EffectPlayWork* hit = m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &m_effect, 0, nullptr,
                                                nullptr, nullptr, EffectPlayWork::kGroundAtStart, 0, 7.0f);
    EXPECT_EQ(hit->groundHeight, 2.5f);
}

TEST_F(EffectPlayWorkTest, StopWithAndWithoutImmediate) {
    g_end = EndRecord();
    EffectPlayWork* slot = nullptr;
    EffectPlayWork* work = m_manager->playEffect(&slot, nullptr, nullptr, nullptr, nullptr, &m_effect, 0, &recordEnd,
                                                 nullptr, nullptr, 0, 0, 0.0f);
    ASSERT_EQ(slot, work);
    work->userValue = 42;
    // A stop without immediate is just a request. The state gains kStateEnding, while the callback
    // and the clearing of the slot wait for the next update.
    work->stop(false);
    EXPECT_EQ(work->state, EffectPlayWork::kStatePlaying | EffectPlayWork::kStateEnding);
    EXPECT_EQ(g_end.calls, 0);
    EXPECT_EQ(slot, work);
    m_manager->update(1.0f / 30.0f);
    EXPECT_EQ(g_end.calls, 1);
    EXPECT_EQ(g_end.value, 42u);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(work->state, EffectPlayWork::kStateFinished);
    EXPECT_EQ(work->effect, nullptr);
    EXPECT_EQ(work->nodes, nullptr);

    g_end = EndRecord();
    work = m_manager->playEffect(&slot, nullptr, nullptr, nullptr, nullptr, &m_effect, 0, &recordEnd, nullptr,
                                 nullptr, 0, 0, 0.0f);
    // An immediate stop clears the slot inside the call and skips the callback altogether. The
    // call count is read after two more updates, so a late callback would be noticed too.
    work->stop(true);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(work->state, EffectPlayWork::kStateFinished);
    EXPECT_EQ(work->effect, &m_effect) << "kept until the next update";
    frames(2);
    EXPECT_EQ(g_end.calls, 0);
    EXPECT_EQ(work->state, 0u);
}

// An owner that frees the memory holding its slot stops its work first;
// nothing writes into the freed slot afterwards (AddressSanitizer watches).
TEST_F(EffectPlayWorkTest, AHeapHeldSlotIsLetGoWhenTheWorkStops) {
    auto* slot = new EffectPlayWork*(nullptr);
    EffectPlayWork* work = play(0, slot);
    ASSERT_EQ(*slot, work);
    work->stop(true);
    EXPECT_EQ(*slot, nullptr);
    // The work forgets the slot's address as well as writing null into it. Otherwise an update
    // after the delete could write through a dangling pointer.
    EXPECT_EQ(work->handleSlot, nullptr);
    delete slot;
    frames(3);
    EXPECT_EQ(work->state, 0u);
}

TEST_F(EffectPlayWorkTest, FadeOutEndsTheWork) {
    m_effect.nodes[0]->life = 0.0f;
    EffectPlayWork* slot = nullptr;
    EffectPlayWork* work = play(0, &slot);
    work->fadeOut(0.5f);
    // A fade of 0.5 s is 15 updates of 1/30 s. After 14 the alpha is still above 0, the 15th
    // brings it to 0, and the work ends and clears its handle one update later.
    for (int n = 0; n < 14; ++n) {
        m_manager->update(1.0f / 30.0f);
        ASSERT_GT(work->finalColour.getW(), 0.0f) << n;
    }
    m_manager->update(1.0f / 30.0f);
    EXPECT_NEAR(work->finalColour.getW(), 0.0f, 1e-6f);
    m_manager->update(1.0f / 30.0f);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(work->state, EffectPlayWork::kStateFinished);

    // A negative time would keep the fade running for ever.
    work = play(0, &slot);
    work->fadeOut(-1.0f);
    EXPECT_EQ(work->state, EffectPlayWork::kStateFinished);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(EffectPlayWorkTest, AChildKeepsItsParentAlive) {
    addNode(m_effect, "endless", 0, 0.0f);
    EffectPlayWork* parent = play();
    // The last argument starts this work at node 1, the endless one. Writing it into children[0]
    // by hand makes it a child without needing a spawn event.
    EffectPlayWork* longLived = play(0, nullptr, nullptr, 1);
    parent->children[0] = longLived;
    // 40 updates outlast the root's 30, so the parent has no nodes left and stays in kStatePlaying
    // for its child alone.
    frames(40);
    EXPECT_EQ(parent->nodes, nullptr);
    EXPECT_TRUE(parent->isPlaying(false));
    EXPECT_NE(parent->state & EffectPlayWork::kStatePlaying, 0u);
    longLived->finish();
    EXPECT_FALSE(longLived->isPlaying(true));
    frames(2);
    EXPECT_EQ(parent->state, EffectPlayWork::kStateFinished) << "ended once the child had";
    m_manager->update(0.0f);
    EXPECT_EQ(parent->state, 0u);
}

TEST_F(EffectPlayWorkTest, StaleHandlesDoNothing) {
    EffectPlayWork* work = play();
    // The serials are set by hand so that their values are known. The pool gives out the same work
    // again, so the pointer in the old handle still matches; the serial, 11 against 12, is what
    // turns it away.
    work->serial = 11;
    const EffectHandle old{work, 11};
    work->stop(true);
    m_manager->update(0.0f);
    EffectPlayWork* again = play();
    ASSERT_EQ(again, work);
    again->serial = 12;
    m_manager->stopEffectHandle(&old, true);
    m_manager->finishEffectHandle(&old);
    EXPECT_EQ(again->state, EffectPlayWork::kStatePlaying);
    EXPECT_EQ(again->finishRequested, 0);
    const EffectHandle current{again, 12};
    m_manager->stopEffectHandle(&current, true);
    EXPECT_EQ(again->state, EffectPlayWork::kStateFinished);
    m_manager->stopEffectHandle(nullptr, true);
}

TEST_F(EffectPlayWorkTest, PauseFreezeAndOwnerUpdates) {
    m_effect.nodes[0]->life = 0.0f;
    EffectPlayWork* work = play();
    m_manager->setPaused(true);
    frames(3);
    EXPECT_EQ(work->elapsed, 0.0f);
    EXPECT_EQ(work->nodes->age, 0.0f);
    m_manager->setPaused(false);
    m_manager->freezeEffects(true);
    EXPECT_NE(work->state & EffectPlayWork::kStateFrozen, 0u);
    frames(3);
    EXPECT_EQ(work->nodes->age, 0.0f) << "frozen works are not updated";
    // A stop of this kind completes in an update, and frozen works get none. It has to lift the
    // freeze, or the work would never end.
    work->stop(false);
    EXPECT_EQ(work->state & EffectPlayWork::kStateFrozen, 0u);

    // kNotFrozen keeps the freeze off this work and kOwnerUpdates makes the manager skip it. With
    // both set, an elapsed time of 0 after three frames must come from the owner rule and not from
    // freezing.
    EffectPlayWork* survivor = play(EffectPlayWork::kNotFrozen | EffectPlayWork::kOwnerUpdates);
    m_manager->freezeEffects(true);
    EXPECT_EQ(survivor->state & EffectPlayWork::kStateFrozen, 0u);
    frames(3);
    EXPECT_EQ(survivor->elapsed, 0.0f) << "the manager leaves it to its owner";
    survivor->update(0.25f);
    EXPECT_FLOAT_EQ(survivor->nodes->age, 0.25f);
    // advance adds 0.1 s, three frames of 1/30 s, to the 0.25 s already passed, which makes 0.35
    // s.
    survivor->advance(0.1f);
    EXPECT_NEAR(survivor->elapsed, 0.25f + 3.0f / 30.0f, 1e-5f);
}

TEST_F(EffectPlayWorkTest, FinishAndStopAll) {
    m_effect.nodes[0]->life = 0.0f;
    EffectPlayWork* work = play();
    frames(5);
    EXPECT_TRUE(work->isPlaying(true));
    work->finish();
    // The two questions differ here: asked with true, a work told to finish no longer counts as
    // playing; asked with false, it counts until it has really ended.
    EXPECT_FALSE(work->isPlaying(true));
    EXPECT_TRUE(work->isPlaying(false));
    frames(2);
    EXPECT_EQ(work->state, 0u);

    EffectPlayWork* inactive = play();
    inactive->setActive(false);
    inactive->finish();
    EXPECT_EQ(inactive->state, EffectPlayWork::kStateFinished) << "an inactive work stops at once";

    EffectPlayWork* keeps = play(EffectPlayWork::kSurvivesStopAll);
    EffectPlayWork* goes = play();
    m_manager->stopAllEffects(false);
    EXPECT_EQ(keeps->state, EffectPlayWork::kStatePlaying);
    EXPECT_EQ(goes->state, EffectPlayWork::kStateFinished);
    m_manager->stopAllEffects(true);
    EXPECT_EQ(keeps->state, EffectPlayWork::kStateFinished);
}

// A callback that tries to clear every work inside the update.
KX3EffectMgr* g_manager = nullptr;
void stopAllInside(EffectPlayWork*, std::uint64_t) { g_manager->stopAllEffects(true); }

TEST_F(EffectPlayWorkTest, StopAllInsideTheUpdateIsIgnored) {
    g_manager = m_manager.get();
    EffectPlayWork* ending = m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &m_effect, 0,
                                                   &stopAllInside, nullptr, nullptr, 0, 0, 0.0f);
    m_effect.nodes[0]->life = 0.0f;
    EffectPlayWork* other = play();
    // The stop has to be the deferred kind, because an immediate one skips the callback and
    // stopAllInside would not run. Were its call honoured, the other work would end up in
    // kStateFinished too.
    ending->stop(false);
    m_manager->update(1.0f / 30.0f);
    EXPECT_EQ(ending->state, EffectPlayWork::kStateFinished);
    EXPECT_EQ(other->state, EffectPlayWork::kStatePlaying);
}

TEST_F(EffectPlayWorkTest, NoCameraNoAdvance) {
    EffectPlayWork* work = play();
    m_manager->setEffectCamera(nullptr, false);
    frames(3);
    EXPECT_EQ(work->elapsed, 0.0f);
    m_manager->setEffectCamera(&m_camera, true);
}

TEST_F(EffectPlayWorkTest, TransformUnderParentFlags) {
    ObjectBase parent;
    parent.setPosition(Vector3(10.0f, 0.0f, 0.0f));
    parent.setRotation(Vector3(0.0f, 1.5707964f, 0.0f));
    parent.setScale(Vector3(2.0f, 2.0f, 2.0f));
    const Vector3 base(0.0f, 0.0f, 1.0f);
    // The parent sits at x = 10, turned a quarter about y and scaled by 2. Bit 0x1 adds its
    // position. Bit 0x2 also turns the offset, so (0, 0, 1) becomes (1, 0, 0) and x is 11. Bit
    // 0x100 hands the scale to the work but does not stretch the offset, so x stays 11 and not 12.
    // 0x4000000 takes over the turn and leaves the position alone.
    const struct {
        std::uint32_t flags;
        Vector3 position;
        float scaleX;
        float rotationC2X;
    } cases[] = {
        {0x0, Vector3(0.0f, 0.0f, 1.0f), 1.0f, 0.0f},
        {0x1, Vector3(10.0f, 0.0f, 1.0f), 1.0f, 0.0f},
        {0x3, Vector3(11.0f, 0.0f, 0.0f), 1.0f, 1.0f},
        {0x103, Vector3(11.0f, 0.0f, 0.0f), 2.0f, 1.0f},
        {0x4000000, Vector3(0.0f, 0.0f, 1.0f), 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, &base, nullptr, nullptr, &m_effect, 0, nullptr,
                                                     &parent, nullptr, c.flags, 0, 0.0f);
        ASSERT_NE(work, nullptr);
        work->updateTransform(false);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(work->position[i], c.position[i], 1e-5f) << std::hex << c.flags << " " << i;
        }
        EXPECT_NEAR(work->scale.getX(), c.scaleX, 1e-6f) << std::hex << c.flags;
        EXPECT_NEAR(work->rotation.getCol(2).getX(), c.rotationC2X, 1e-5f) << std::hex << c.flags;
        work->stop(true);
    }
    // A parent matrix: translated and scaled by 3.
    const Matrix4 matrix(Vector4(3, 0, 0, 0), Vector4(0, 3, 0, 0), Vector4(0, 0, 3, 0), Vector4(4, 5, 6, 1));
    // 0x101 takes position and scale, and again the offset is not stretched: z = 1 + 6 = 7, where
    // a full matrix product would give 3 + 6 = 9. The play applies this at once, without a call to
    // updateTransform.
    EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, &base, nullptr, nullptr, &m_effect, 0, nullptr,
                                                 nullptr, &matrix, 0x101, 0, 0.0f);
    EXPECT_NEAR(work->position.getZ(), 7.0f, 1e-5f);
    EXPECT_NEAR(work->scale.getX(), 3.0f, 1e-5f);
    // Mirrored: the nodes see -x while the scale matrix stays positive.
    EffectPlayWork* mirrored = play(EffectPlayWork::kMirror);
    EXPECT_EQ(mirrored->scale.getX(), -1.0f);
    EXPECT_EQ(mirrored->scaleMatrix.getCol(0).getX(), 1.0f);
    m_manager->stopAllEffects(true);
}

TEST_F(EffectPlayWorkTest, VisibilityAndFinders) {
    EffectPlayWork* work = play();
    work->key = 77;
    EXPECT_EQ(m_manager->findEffectByKey(77), work);
    EXPECT_EQ(m_manager->findEffectByKey(78), nullptr);
    // The first call picks works by their effect data. The second passes null for both filters,
    // which matches this work as well and shows it again.
    m_manager->setEffectsVisible(false, &m_effect, nullptr);
    EXPECT_NE(work->state & EffectPlayWork::kStateHidden, 0u);
    EXPECT_FALSE(work->nodes->isVisible());
    m_manager->setEffectsVisible(true, nullptr, nullptr);
    EXPECT_TRUE(work->nodes->isVisible());
    EXPECT_EQ(work->findNode("ROOT"), work->nodes);
    EXPECT_EQ(work->findNodeByIndex(0), work->nodes);
    EXPECT_EQ(work->findNodeByIndex(-1), nullptr) << "a negative index names no node";
    EXPECT_TRUE(m_manager->isEffectPlaying(&m_effect, nullptr, true));
    // Unlike in setEffectsVisible, a null effect matches nothing here: the work is still playing,
    // yet the answer is false.
    EXPECT_FALSE(m_manager->isEffectPlaying(nullptr, nullptr, false));
    m_manager->stopEffectsOfData(&m_effect, true);
    EXPECT_FALSE(m_manager->isEffectPlaying(&m_effect, nullptr, false));
}

}  // namespace
