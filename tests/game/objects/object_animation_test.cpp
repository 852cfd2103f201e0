// The object's animation slots over the model kit's clips "straight" and
// "bent" (one second each) on the real animation controller.
#include <gtest/gtest.h>

#include "framework/animation/animation_controller.h"
#include "framework/animation/joint_drivers.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using ObjectTest::ObjectFixture;

// The two clips run at 30 frames a second, so times and frames convert directly: 0.5 s is frame
// 15. "straight" is clip 0 and "bent" clip 1, the indices getClipIndex() gives for plain clips.
class ObjectAnimationTest : public ObjectFixture {
protected:
    // Looping, no blend, on the slot.
    bool play(ObjectBase& object, const char* name, float speed = 1.0f, std::uint32_t slot = 0,
              std::uint8_t force = 0, std::uint8_t loop = 1, float blend = 0.0f) {
        // The order differs from the helper's own parameters: playAnimation takes blend, loop and
        // force first, and speed and slot near the end. The three -1 arguments set no frames or
        // range of their own.
        return object.playAnimation(name, blend, loop, force, -1, -1, -1, 0, 0, 0, speed, slot, 0, 0);
    }
    // Counts over all sounds logged in the world, whichever object played them. The log grows
    // through a test, so the expected numbers are running totals unless it is cleared.
    std::size_t soundsWithId(std::uint16_t id) const {
        std::size_t n = 0;
        for (const ObjectTest::PlayedSound& sound : m_world.m_sounds) {
            n += sound.id == id ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ObjectAnimationTest, PlayingTheSameClipAgainWithoutForceKeepsItsTimeButFiresItsStartEvents) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // The arguments are the sound id, the frame and the clip name; null ties the event to no clip.
    // Frame 0 makes it fire as soon as a clip starts.
    ASSERT_TRUE(object->addFrameSoundEvent(41, 0, nullptr));
    ASSERT_TRUE(play(*object, "bent"));
    EXPECT_EQ(object->getClipIndex(0), 1);
    EXPECT_STREQ(object->getClipName(0), "bent");
    EXPECT_EQ(soundsWithId(41), 1u) << "the start frame fires at once";
    object->update(0.5f, 0);
    ASSERT_NEAR(object->getCurrentTime(0, nullptr), 0.5f, 1e-4f);
    // The events' last frame is now 15; the replay fires frame 0 again.
    ASSERT_TRUE(play(*object, "bent"));
    EXPECT_NEAR(object->getCurrentTime(0, nullptr), 0.5f, 1e-4f) << "not restarted";
    EXPECT_EQ(soundsWithId(41), 2u);
    ASSERT_TRUE(play(*object, "bent", 1.0f, 0, 1));
    EXPECT_NEAR(object->getCurrentTime(0, nullptr), 0.0f, 1e-4f) << "forced: restarted";
    // The failed call leaves "bent" on slot 0 and writes nothing to the log, as the last check
    // confirms.
    EXPECT_FALSE(play(*object, "missing"));
    EXPECT_EQ(object->getClipIndex(0), 1) << "an unknown name changes nothing";
    EXPECT_TRUE(m_log.lines().empty());
}

// On slot 0 the requested speed is ignored for a plain clip. For an alias row, 1 means the row's
// own timescale and other speeds replace it.
TEST_F(ObjectAnimationTest, SpeedsOfPlainClipsAndAliasRows) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    const FAnimationController& animation = *object->getModel()->getAnimationController();
    ObjectBase::AliasRow* walk = object->addAnimationAlias("walk");
    ASSERT_NE(walk, nullptr);
    // Alias ids start at 10000, and getClipIndex() returns them as they are, so a playing alias
    // can be told from a plain clip index.
    EXPECT_EQ(walk->m_id, 10000);
    walk->m_timescale = 2.0f;
    walk->m_soundId = 77;

    ASSERT_TRUE(play(*object, "straight", 2.0f));
    EXPECT_EQ(animation.getSlot(0).m_speed, 1.0f) << "a plain clip plays at speed 1";
    ASSERT_TRUE(play(*object, "walk", 1.0f));
    EXPECT_EQ(object->getClipIndex(0), 10000);
    EXPECT_EQ(animation.getSlot(0).m_speed, 2.0f) << "the row's timescale for speed 1";
    EXPECT_NEAR(object->getDurationOfCurrentClip(0), 1.0f, 1e-5f) << "-1 everywhere: the first clip whole";
    // The controller knows only the real clip it runs, while the object reports the alias name it
    // was asked for.
    EXPECT_STREQ(animation.getCurrentClipName(0), "straight");
    EXPECT_STREQ(object->getPlayingClipName(0), "walk");
    ASSERT_EQ(soundsWithId(77), 1u);
    EXPECT_TRUE(m_world.m_sounds.back().positioned) << "the row's sound plays at the object";
    // Force is 1 because "walk" is already on slot 0, where an unforced replay would not restart
    // it.
    ASSERT_TRUE(play(*object, "walk", 3.0f, 0, 1));
    EXPECT_EQ(animation.getSlot(0).m_speed, 3.0f) << "any other speed is taken as given";

    // A row with frames plays that range of clip 0, one-shot unless it loops.
    ObjectBase::AliasRow* wave = object->addAnimationAlias("wave");
    // Frames 6 and 24 at 30 a second give the range 0.2 s to 0.8 s checked below.
    wave->m_start = 6.0f;
    wave->m_end = 24.0f;
    wave->m_flags = ObjectBase::AliasRow::kFlagReverse;
    // The loop argument is 0 and the row sets only the reverse flag, so nothing asks for a loop
    // and the clip is one-shot.
    ASSERT_TRUE(play(*object, "wave", 1.0f, 0, 0, 0));
    EXPECT_NEAR(object->getStartTimeOfCurrentClip(0), 0.2f, 1e-5f);
    EXPECT_NEAR(object->getEndTimeOfCurrentClip(0), 0.8f, 1e-5f);
    EXPECT_TRUE(animation.getIsReverse(0));
    EXPECT_TRUE(animation.getIsOneShot(0));
    EXPECT_EQ(object->findAnimationAlias("WAVE"), nullptr) << "alias names are compared exactly";
    EXPECT_EQ(object->findAnimationAlias("wave"), wave);

    // Other slots take the speed they are given and never resolve aliases.
    ASSERT_TRUE(play(*object, "bent", 1.0f, 1));
    EXPECT_EQ(object->getClipIndex(1), 1);
    EXPECT_STREQ(object->getClipName(1), "") << "only slot 0 remembers its name";
    // Slot 1 looks up clip names only, so the alias "walk" is unknown there and the call fails.
    EXPECT_FALSE(play(*object, "walk", 1.0f, 1));
}

// An event fires when its frame lies between the last event frame and the new one. The updates
// keep the clip half a frame past a whole number (10.5, 14.5, 2.5, 13.5, 14.5), so rounding cannot
// move it to a neighbouring frame.
TEST_F(ObjectAnimationTest, FrameEventsFireWhenTheirFrameIsPassed) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->addFrameSoundEvent(12, 12, nullptr));
    ASSERT_TRUE(play(*object, "bent"));
    object->update(10.5f / 30.0f, 0);
    EXPECT_EQ(object->getLastEventFrame(), 10);
    EXPECT_EQ(soundsWithId(12), 0u);
    object->update(4.0f / 30.0f, 0);
    EXPECT_EQ(object->getLastEventFrame(), 14);
    EXPECT_EQ(soundsWithId(12), 1u) << "10 to 14 passes 12";
    EXPECT_FALSE(m_world.m_sounds.back().positioned);
    // 14.5 + 18 is 32.5, which wraps in the 30-frame clip to 2.5. The new frame is below the last
    // one, so the passage over the end is not searched for events.
    object->update(18.0f / 30.0f, 0);
    EXPECT_EQ(object->getLastEventFrame(), 2) << "wrapped";
    EXPECT_EQ(soundsWithId(12), 1u) << "14 back to 2 fires nothing";
    // From 2 to 13 the clip passes 12 a second time, in its second round.
    object->update(11.0f / 30.0f, 0);
    EXPECT_EQ(object->getLastEventFrame(), 13);
    EXPECT_EQ(soundsWithId(12), 2u);
    // Frame 13 goes to 14, and 12 lies behind both, so the total stays at 2.
    object->update(1.0f / 30.0f, 0);
    EXPECT_EQ(soundsWithId(12), 2u) << "a step of one frame fires only on the frame itself";

    // The first sample after a start only primes the frame.
    ObjectBase* other = makeObject();
    ASSERT_TRUE(other->addFrameSoundEvent(5, 5, nullptr));
    ASSERT_TRUE(play(*other, "bent"));
    EXPECT_EQ(other->getLastEventFrame(), 0);
    // Empties slot 0 without an update, so the last event frame is still the old one until the
    // next update sees that there is no clip.
    other->clearMainClip();
    EXPECT_EQ(other->getClipIndex(0), -1);
    other->update(0.1f, 0);
    EXPECT_EQ(other->getLastEventFrame(), -1) << "no clip: the frame is forgotten";
}

// One event and one clip to play. eventClip is the name the event is bound to, or null for none,
// and what is the text shown when the case fails.
struct ClipNameCase {
    const char* what;
    const char* eventClip;
    const char* played;
    bool alias;
    bool fires;
};

TEST_F(ObjectAnimationTest, EventsNamingAClipFireOnlyOnIt) {
    const ClipNameCase cases[] = {
        {"plain clip, same name in another case", "BENT", "bent", false, true},
        {"plain clip, other name", "straight", "bent", false, false},
        {"plain clip, empty name blocks", "", "bent", false, false},
        {"no name passes", nullptr, "bent", false, true},
        {"alias row of that name", "walk", "walk", true, true},
        {"alias row of another name", "run", "walk", true, false},
    };
    for (const ClipNameCase& c : cases) {
        ObjectBase* object = makeObject();
        ASSERT_NE(object, nullptr);
        // Each case's object gets the "walk" row, since the last two cases play it. "run" is only
        // ever an event's name here.
        object->addAnimationAlias("walk");
        // The event sits on frame 0, so starting the clip is enough to test it and no update is
        // needed.
        ASSERT_TRUE(object->addFrameSoundEvent(9, 0, c.eventClip));
        // The world and its log are shared by all the cases. Without clearing, sounds from earlier
        // cases would be counted in this one.
        m_world.m_sounds.clear();
        ASSERT_TRUE(play(*object, c.played)) << c.what;
        EXPECT_EQ(soundsWithId(9), c.fires ? 1u : 0u) << c.what;
    }
}

TEST_F(ObjectAnimationTest, AOneShotClipEmptiesSlotZeroWhenItEnds) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // Loop 0 makes this one-shot, so it can run out; the clip lasts one second.
    ASSERT_TRUE(play(*object, "straight", 1.0f, 0, 0, 0));
    EXPECT_FALSE(object->isAnimationFinished(0.0f, 0));
    // The margin is in seconds. At time 0 a whole second remains, and 1.5 covers it, so the clip
    // already counts as finished.
    EXPECT_TRUE(object->isAnimationFinished(1.5f, 0)) << "within the margin";
    EXPECT_FALSE(object->isSlotFinished(0)) << "the slot query takes no margin";
    object->update(0.5f, 0);
    EXPECT_EQ(object->getClipIndex(0), 0);
    // 0.5 + 0.6 passes the one-second end, and the update itself clears the slot's clip and name.
    // An empty slot then counts as finished in both queries.
    object->update(0.6f, 0);
    EXPECT_EQ(object->getClipIndex(0), -1);
    EXPECT_STREQ(object->getClipName(0), "");
    EXPECT_TRUE(object->isAnimationFinished(0.0f, 0));
    EXPECT_TRUE(object->isSlotFinished(0));
    ASSERT_TRUE(play(*object, "bent"));
    EXPECT_FALSE(object->isAnimationFinished(0.0f, 0)) << "a looping clip never finishes";
    // This does not end the clip at once. It only stops the looping, so the clip still has to play
    // to its end, which the 1.1 s update carries it past.
    object->finishLoopAt(-1.0f);
    EXPECT_FALSE(object->isAnimationFinished(0.0f, 0));
    object->update(1.1f, 0);
    EXPECT_TRUE(object->isAnimationFinished(0.0f, 0)) << "made one-shot, it runs out";
}

TEST_F(ObjectAnimationTest, SlotQueriesPastSevenAndStops) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // Slot 8 is the first past the object's range of 0 to 7. The queries answer with the values of
    // an empty slot, except the name, which is null and not an empty string.
    EXPECT_EQ(object->getClipIndex(8), -1);
    // Starts at 5 so that the check for 0 proves the query writes the frame even for a bad slot.
    float frame = 5.0f;
    EXPECT_EQ(object->getCurrentTime(8, &frame), 0.0f);
    EXPECT_EQ(frame, 0.0f);
    EXPECT_EQ(object->getClipName(8), nullptr);
    EXPECT_FALSE(object->isClipNameOnSlot("bent", 8));
    EXPECT_TRUE(object->isAnimationFinished(0.0f, 8));
    ASSERT_TRUE(play(*object, "bent"));
    // Clip names match in any case, unlike alias names, which are compared exactly.
    EXPECT_TRUE(object->isClipNameOnSlot("BENT", 0));
    object->update(0.5f, 0);
    object->getCurrentTime(0, &frame);
    EXPECT_NEAR(frame, 15.0f, 1e-3f);
    object->stopAnimation(0.0f, 0);
    EXPECT_EQ(object->getClipIndex(0), -1);
    EXPECT_STREQ(object->getClipName(0), "");
    // The controller has two slots: slot 2 is reported by it.
    object->getStartTimeOfCurrentClip(2);
    EXPECT_TRUE(m_log.contains(2, "invalid anim slot index(getStartTimeOfCurrentClip): 2 >= 2"));
}

TEST_F(ObjectAnimationTest, HoldPauseAndSpeeds) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->setSlotSpeedCount(2));
    // Slot 1 gets base speed 2, so the factor 0.5 set below gives 0.5 on slot 0 and 0.5 * 2 = 1 on
    // slot 1.
    object->setSlotBaseSpeed(1, 2.0f);
    ASSERT_TRUE(play(*object, "bent"));
    ASSERT_TRUE(play(*object, "straight", 1.0f, 1));
    // Slot -1 applies the factor to both slots.
    object->setSlotSpeed(0.5f, -1);
    const FAnimationController& animation = *object->getModel()->getAnimationController();
    EXPECT_EQ(animation.getSlot(0).m_speed, 0.5f);
    EXPECT_EQ(animation.getSlot(1).m_speed, 1.0f) << "factor times base speed";
    object->setAnimationHold(1);
    object->update(0.25f, 0);
    EXPECT_NEAR(object->getCurrentTime(0, nullptr), 0.0f, 1e-5f) << "held";
    object->setAnimationHold(0);
    // 0.25 s at speed 0.5 moves the clip by 0.125 s. The time spent held is not made up.
    object->update(0.25f, 0);
    EXPECT_NEAR(object->getCurrentTime(0, nullptr), 0.125f, 1e-5f);
    object->pauseAnimation();
    // While this flag is set, resumeAnimation() has no effect, so the update below leaves the time
    // at 0.125. After the flag is cleared the test calls resume again.
    object->setKeepPaused(1);
    object->resumeAnimation();
    object->update(0.25f, 0);
    EXPECT_NEAR(object->getCurrentTime(0, nullptr), 0.125f, 1e-5f) << "kept paused";
    object->setKeepPaused(0);
    object->resumeAnimation();
    object->update(0.25f, 0);
    EXPECT_NEAR(object->getCurrentTime(0, nullptr), 0.25f, 1e-5f);
    EXPECT_EQ(object->getAnimationSpeed(), 0.5f);
}

TEST_F(ObjectAnimationTest, TheJointsFollowAtTheBlendRateAndANegativeBlendFollowsAtOnce) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // The joint is fetched before the first play so that its follow speed can be read after each
    // one.
    FDaeUniqueJoint* joint = object->getModel()->createUniqueJoint("Elbow");
    ASSERT_NE(joint, nullptr);
    // The plays here all loop and are forced, so only the blend time differs between them. A speed
    // of 1 means the joint takes the clip's pose at once.
    ASSERT_TRUE(play(*object, "bent", 1.0f, 0, 1, 1, 0.5f));
    EXPECT_NEAR(joint->m_speed, 1.0f / 30.0f, 1e-6f);
    ASSERT_TRUE(play(*object, "straight", 1.0f, 0, 1, 1, 0.0f));
    EXPECT_EQ(joint->m_speed, 1.0f);
    ASSERT_TRUE(play(*object, "bent", 1.0f, 0, 1, 1, -0.5f));
    EXPECT_EQ(joint->m_speed, 1.0f) << "a negative blend time is taken as none";
}

TEST_F(ObjectAnimationTest, RemembersAndReplaysItsClipsAndListsItsAliases) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    object->addAnimationAlias("walk");
    object->addAnimationAlias("run");
    ASSERT_TRUE(play(*object, "walk"));
    object->stopAnimation(0.0f, 1);
    // Slots other than 0 do not store a name when they play, so the test sets one by hand for the
    // replay to find.
    object->setClipName(1, "bent");
    // Stopped on the controller and not through the object, whose stopAnimation() would also clear
    // the remembered "walk" and leave slot 0 nothing to replay.
    object->getModel()->getAnimationController()->stop(0.0f, 0);
    object->replayAnimations();
    EXPECT_EQ(object->getClipIndex(0), 10000);
    EXPECT_EQ(object->getClipIndex(1), 1) << "slot 1's remembered name played there";
    Zizuz::PArray<char*> names;
    object->collectAnimationNames(names);
    // Only the two alias rows are listed, in the order they were added; the model's own clips are
    // not.
    ASSERT_EQ(names.count(), 2u);
    EXPECT_STREQ(names[0], "walk");
    EXPECT_STREQ(names[1], "run");
    // The caller has to free the collected names, and does so through PMemoryBase's operator
    // delete, not a plain delete.
    for (char* name : names) {
        Zizuz::PMemoryBase::operator delete(name);
    }
}

}  // namespace
