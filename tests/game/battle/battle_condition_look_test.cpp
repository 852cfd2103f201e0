// The condition look (the first row in order decides the effect and tint,
// rows that show nothing still stop the later ones, one set of effects
// however often it is built), possession ending, take-in release and the
// death checks after an action.
#include <gtest/gtest.h>

#include "game/battle/battle_ai_work.h"
#include "game/field/char_work.h"
#include "tests/game/battle/battle_condition_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// Drives the look and the clean-up that conditions bring with them on fighters made by the shared
// fixture. The look tests add conditions first and then call refreshConditionLook, which turns the
// slots into a tint, a list of effect IDs and the lookSet mark; resetConditionLook takes these
// back. The later tests build the links between fighters by hand (possessed characters, those
// taken in, targets) and check that ending one link updates both sides, the list of the holder and
// the condition flags of the held.
class ConditionLook : public ConditionFixture {};

TEST_F(ConditionLook, FirstRowDecides) {
    struct Case {
        const char* what;
        std::uint32_t first;
        std::uint32_t second;
        std::uint32_t effect;  // 0: none
        float tint[4];
    };
    // Each row names the one condition whose look must win. With poison and freeze together the
    // effect is 2053 and the tint is freeze's; with poison and berserk there is neither effect nor
    // tint, although poison alone would give 2050.
    const Case cases[] = {
        {"freeze comes before poison", COND_POISON | COND_FREEZE, 0, 2053, {0.63f, 0.63f, 1.0f, 1.0f}},
        {"berserk shows nothing and hides poison", COND_POISON, COND2_BERSERK, 0, {1, 1, 1, 1}},
        {"hidden draws nothing", COND_SLEEP, COND2_HIDDEN, 0, {1, 1, 1, 0}},
        {"poison", COND_POISON, 0, 2050, {1.0f, 0.75f, 1.0f, 1.0f}},
        {"stealth", COND_STEALTH | COND_BURN, 0, 2062, {1, 1, 1, 0.5f}},
        {"seal tints only", COND_SEAL, 0, 0, {0.88f, 1.0f, 0.88f, 1.0f}},
        {"death shows nothing", COND_DEATH | COND_POISON, 0, 0, {1, 1, 1, 1}},
    };
    // A new enemy for each case, from 2600 upwards, keeps the conditions and look of one case out
    // of the next.
    std::uint16_t id = 2600;
    for (const Case& c : cases) {
        BattleCharWork* t = enemy(id++);
        // A mask of 0 means that nothing goes into that list, so the call is skipped rather than
        // made with no kind.
        ASSERT_TRUE(c.first == 0 || t->magicWork->addCondition(c.first, false, 3, 0, 100));
        ASSERT_TRUE(c.second == 0 || t->magicWork->addCondition(c.second, true, 3, 0, 100));
        t->magicWork->refreshConditionLook(0);
        // The tint is checked apart from the effect because a row may set one without the other:
        // seal tints to (0.88, 1, 0.88, 1) and has no effect ID.
        for (int n = 0; n < 4; ++n) {
            EXPECT_FLOAT_EQ(t->magicWork->tint[n], c.tint[n]) << c.what << " channel " << n;
        }
        if (c.effect == 0) {
            EXPECT_EQ(t->magicWork->lookEffectIds.count(), 0u) << c.what;
        } else {
            ASSERT_EQ(t->magicWork->lookEffectIds.count(), 1u) << c.what;
            EXPECT_EQ(t->magicWork->lookEffectIds[0], c.effect) << c.what;
        }
    }
}

// Hiding takes channel 3, the opacity, to 0 while sleep is also held. Unlike the rows that show
// nothing, this one still counts as a look, so lookSet becomes 1 and there is something for the
// reset to undo.
TEST_F(ConditionLook, HiddenSleeperIsDrawnClear) {
    BattleCharWork* t = enemy(2600);
    ASSERT_TRUE(t->magicWork->addCondition(COND_SLEEP, false, 3, 0, 100));
    ASSERT_TRUE(t->magicWork->addCondition(COND2_HIDDEN, true, 3, 0, 100));
    t->magicWork->refreshConditionLook(0);
    EXPECT_FLOAT_EQ(t->magicWork->tint[3], 0.0f);
    EXPECT_EQ(t->magicWork->lookSet, 1) << "the hidden row goes on to the pose and popup";
    // The reset closes it and leaves the look unset.
    t->magicWork->resetConditionLook();
    EXPECT_EQ(t->magicWork->lookSet, 0);
    EXPECT_FLOAT_EQ(t->magicWork->tint[3], 1.0f);
}

TEST_F(ConditionLook, RefreshingTwiceKeepsOneSet) {
    BattleCharWork* t = enemy(2600);
    ASSERT_TRUE(t->magicWork->addCondition(COND_BURN, false, 3, 0, 100));
    t->magicWork->refreshConditionLook(0);
    // The count is kept and compared with itself because an ID is listed even when no play has
    // started: 0 or 1 plays are both accepted, but the second refresh must not add one.
    const std::uint32_t plays = t->magicWork->lookEffectPlays.count();
    t->magicWork->refreshConditionLook(0);
    EXPECT_EQ(t->magicWork->lookEffectIds.count(), 1u);
    EXPECT_EQ(t->magicWork->lookEffectPlays.count(), plays);
    EXPECT_LE(plays, 1u);
    EXPECT_EQ(t->magicWork->lookSet, 1);
}

// The call is made on the possessed fighter and reaches the enemies that list her. An enemy left
// with an empty list is given task 19 and AI state 15; one that still holds somebody keeps going
// with the rest of its list.
TEST_F(ConditionLook, PossessionEndsForThoseHoldingOnlyTheFallen) {
    BattleCharWork* possessed = member(1);
    BattleCharWork* other = member(2);
    BattleCharWork* onlyHer = enemy(2600);
    BattleCharWork* both = enemy(2601);
    ASSERT_TRUE(possessed->magicWork->addCondition(COND2_POSSESSED, true, 255, 0, 100));
    ASSERT_TRUE(onlyHer->magicWork->possessedChars.append(possessed));
    ASSERT_TRUE(both->magicWork->possessedChars.append(possessed));
    ASSERT_TRUE(both->magicWork->possessedChars.append(other));
    // A value other than 0, so that the timer's return to 0 can be seen below.
    both->magicWork->actionTimer = 2.5f;
    possessed->magicWork->endPossessionsOf();
    EXPECT_EQ(flags(possessed, true) & COND2_POSSESSED, 0u);
    EXPECT_EQ(onlyHer->magicWork->possessedChars.count(), 0u);
    EXPECT_EQ(onlyHer->taskId, 19);
    EXPECT_EQ(onlyHer->aiWork->state, 15u);
    ASSERT_EQ(both->magicWork->possessedChars.count(), 1u);
    EXPECT_EQ(both->magicWork->possessedChars[0], other);
    EXPECT_NE(both->taskId, 19);
    EXPECT_EQ(both->magicWork->currentTarget, possessed);
    EXPECT_EQ(both->magicWork->actionTimer, 0.0f) << "its aim starts afresh on the one released";
}

TEST_F(ConditionLook, TakeInReleaseModes) {
    BattleCharWork* holder = enemy(2600);
    BattleCharWork* held[3] = {member(1), member(2), member(3)};
    // The holder carries this flag while it has someone taken in; it must be gone once the list is
    // empty.
    holder->stateFlags |= 0x2000;
    for (BattleCharWork* c : held) {
        ASSERT_TRUE(holder->magicWork->takenIn.append(c));
        ASSERT_TRUE(c->magicWork->addCondition(COND_CLING, false, 255, 0, 100));
    }
    // With no fighter named, mode 1 lets go of the first entry only and cures its cling; the
    // others move up in their order. Mode 2, further down, empties the list.
    holder->magicWork->releaseTakenIn(nullptr, 1);
    ASSERT_EQ(holder->magicWork->takenIn.count(), 2u);
    EXPECT_EQ(holder->magicWork->takenIn[0], held[1]);
    EXPECT_EQ(holder->magicWork->takenIn[1], held[2]);
    EXPECT_EQ(flags(held[0]) & COND_CLING, 0u);
    EXPECT_NE(flags(held[1]) & COND_CLING, 0u);
    // A cure of the cling lets its holder let go of it.
    held[2]->magicWork->cureCondition(COND_CLING, false);
    ASSERT_EQ(holder->magicWork->takenIn.count(), 1u);
    EXPECT_EQ(holder->magicWork->takenIn[0], held[1]);
    holder->magicWork->releaseTakenIn(nullptr, 2);
    EXPECT_EQ(holder->magicWork->takenIn.count(), 0u);
    EXPECT_EQ(holder->stateFlags & 0x2000u, 0u);
}

// The user's targets are a and b, and each of these leads on to the other, so following the links
// without remembering who was visited would go round for ever. Returning from the call is itself
// part of what is tested.
TEST_F(ConditionLook, DeathChecksVisitEachFighterOnce) {
    // Two targets whose extra flag points each at the other: the checks end.
    BattleCharWork* user = member(1);
    BattleCharWork* a = enemy(2600);
    BattleCharWork* b = enemy(2601);
    a->aiWork->extraFlag = 1;
    b->aiWork->extraFlag = 1;
    ASSERT_TRUE(a->magicWork->targets.append(b));
    ASSERT_TRUE(b->magicWork->targets.append(a));
    ASSERT_TRUE(user->magicWork->targets.append(a));
    ASSERT_TRUE(user->magicWork->targets.append(b));
    // Only a is at 0 HP, so the checks must knock out a and leave b standing although both are
    // reached.
    a->status.hp = 0;
    user->magicWork->runDeathChecks();
    EXPECT_NE(a->stateFlags & BattleCharWork::kKnockedOut, 0u);
    EXPECT_EQ(b->stateFlags & BattleCharWork::kKnockedOut, 0u);
}

}  // namespace
