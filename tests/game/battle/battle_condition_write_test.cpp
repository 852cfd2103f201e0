// The slot writer: count modes and turn limits per kind, default values,
// the sound priority of one damage pass, the kinds that take no slot or
// reach beyond their own (vanish releasing the held), a full list, and the
// deflection mark of a hit.
#include <gtest/gtest.h>

#include "tests/game/battle/battle_condition_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// Calls writeConditionSlot on the adder's magic work with the target as an argument, then reads
// the slot, flags and pending sound from the target. Most tests make new fighters, because the
// outcome depends on what the target already holds. The writer stores a condition without making
// it active, and some kinds do more than fill a slot or do not fill one at all. Sounds are
// gathered in one pending value that later writes may replace, until flushPendingSe empties it.
class ConditionWrite : public ConditionFixture {};

TEST_F(ConditionWrite, CountModesAndTurnLimits) {
    struct Case {
        const char* what;
        std::uint32_t kind;
        bool second;
        std::int32_t value;
        std::int32_t turns;
        std::int32_t mode;
        std::int32_t storedTurns;
        std::int32_t storedValue;
        // True if the turns asked for were over the limit and the writer logs that 9 is the most.
        bool cutLine;
    };
    // The number of turns also picks the count mode. Poison cuts 255 to 9 and keeps counting in
    // mode 0, while blindness at 255 and a reflection at 254 are held in mode 2. Stat values stay
    // within 50 either way, so 70 becomes 50 and -70 becomes -50, and a value of 0 is filled with
    // the limit.
    const Case cases[] = {
        {"poison for 255 turns is cut to 9", COND_POISON, false, 0, 255, 0, 9, 0, true},
        {"blindness for 255 turns is held", COND_BLIND, false, 0, 255, 2, 255, 0, false},
        {"a stat change of value 0 is stored at its limit", COND_STR, false, 0, 3, 0, 3, 50, false},
        {"a stat change is held to its limit", COND_DEF, false, 70, 3, 0, 3, 50, false},
        {"a lowered stat is held to its limit", COND_STR, false, -70, 3, 0, 3, -50, false},
        {"a reflection counts uses", COND_MAGIC_REFLECT, false, 0, 2, 1, 2, 0, false},
        {"a held reflection", COND_MAGIC_REFLECT, false, 0, 254, 2, 254, 0, false},
        {"petrify has no count", COND_PETRIFY, false, 0, 5, 2, 0, 0, false},
        {"regeneration keeps its default amount", COND_HP_REGEN, false, 0, 3, 0, 3, 10, false},
        {"link break's default value", COND2_LINK_BREAK, true, 0, 3, 0, 3, 10, false},
        {"berserk recovers at random", COND2_BERSERK, true, 30, 3, 4, 3, 0, false},
        {"a guard for 12 uses is cut to 9", COND2_PERFECT_GUARD, true, 0, 12, 1, 9, 0, true},
    };
    std::uint16_t id = 2600;
    BattleCharWork* adder = member(1);
    for (const Case& c : cases) {
        BattleCharWork* t = enemy(id++);
        // A capture for each case, so that the limit line of an earlier case cannot answer for
        // this one.
        FrameworkTest::LogCapture log;
        adder->magicWork->writeConditionSlot(t, c.kind, c.value, c.turns, c.second, false);
        const ConditionSlot* s = slot(t, c.kind, c.second);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->countMode, c.mode) << c.what;
        EXPECT_EQ(s->turns, c.storedTurns) << c.what;
        EXPECT_EQ(s->value, c.storedValue) << c.what;
        // The writer alone leaves the slot inactive.
        EXPECT_EQ(s->active, 0) << c.what;
        EXPECT_EQ(s->isCond2, c.second ? 1 : 0) << c.what;
        EXPECT_EQ(log.contains("状態異常系の最大ターンは９です。"), c.cutLine) << c.what;
        // Berserk's 30 is a recovery chance, not an amount: it goes to the rate, and the value
        // stays 0.
        if (c.kind == COND2_BERSERK) {
            EXPECT_EQ(s->rate, 30);
        }
    }
}

TEST_F(ConditionWrite, SoundPriority) {
    struct Case {
        std::int32_t pending;
        std::uint16_t offered;
        std::uint16_t result;
    };
    // A pending sound gives way to 35792 only if it is the lowered-value sound 35791 or there is
    // none; deathblow and vanish replace what is pending.
    const Case cases[] = {
        {-1, 35792, 35792},    // none pending
        {35791, 35792, 35792}, // over a lowered value
        {35792, 35795, 35792}, // the first stays
        {35792, 35799, 35799}, // deathblow
        {35790, 35804, 35804}, // vanish
    };
    BattleCharWork* c = member(1);
    for (const Case& k : cases) {
        // These IDs do not fit a signed 16-bit field as they are: 35792 is stored as -29744 and
        // pendingSeId gives back the unsigned number. -1 is kept for no sound.
        c->magicWork->pendingSe = static_cast<std::int16_t>(k.pending);
        c->magicWork->setPendingSe(k.offered);
        EXPECT_EQ(c->magicWork->pendingSeId(), k.result) << k.pending << " then " << k.offered;
    }
    // Through the writer: lowered value then poison, poison then faint.
    BattleCharWork* t = enemy(2600);
    t->magicWork->pendingSe = -1;
    // The lowered value queues its sound first, and poison then takes its place; faint after
    // poison changes nothing.
    c->magicWork->writeConditionSlot(t, COND_STR, -10, 3, false, false);
    c->magicWork->writeConditionSlot(t, COND_POISON, 0, 3, false, false);
    EXPECT_EQ(t->magicWork->pendingSeId(), 35792);
    c->magicWork->writeConditionSlot(t, COND_FAINT, 0, 3, false, false);
    EXPECT_EQ(t->magicWork->pendingSeId(), 35792);
    t->magicWork->flushPendingSe(false);
    EXPECT_EQ(t->magicWork->pendingSe, -1);
}

TEST_F(ConditionWrite, DelayTakesNoSlotAndAFullListDrops) {
    BattleCharWork* adder = member(1);
    BattleCharWork* t = enemy(2600);
    adder->magicWork->writeConditionSlot(t, COND_DELAY, 0, 3, false, false);
    EXPECT_EQ(flags(t), 0u);
    // Setting the kind alone is enough to make a slot count as taken, so this fills the list
    // without going through the writer.
    for (ConditionSlot& s : t->magicWork->cond2) {
        s.kind = COND2_ELATION;
    }
    adder->magicWork->writeConditionSlot(t, COND2_FERVOR, 0, 3, true, false);
    EXPECT_EQ(flags(t, true), COND2_ELATION) << "a 33rd condition is dropped";
}

TEST_F(ConditionWrite, VanishReleasesTheHeldAndEmptiesEp) {
    BattleCharWork* adder = member(1);
    BattleCharWork* holder = enemy(2600);
    BattleCharWork* a = member(2);
    BattleCharWork* b = member(3);
    // EP starts full, so that its fall to 0 is the work of the vanish.
    holder->status.ep = holder->status.maxEp = 40;
    holder->stateFlags |= 0x2000;
    ASSERT_TRUE(holder->magicWork->takenIn.append(a));
    ASSERT_TRUE(holder->magicWork->takenIn.append(b));
    ASSERT_TRUE(a->magicWork->addCondition(COND_CLING, false, 255, 0, 100));
    ASSERT_TRUE(b->magicWork->addCondition(COND_CLING, false, 255, 0, 100));
    // Writing vanish also ends what the holder was doing to others: both taken in are let go and
    // lose their cling, and the holder's 0x2000 flag goes with them.
    adder->magicWork->writeConditionSlot(holder, COND_VANISH, 0, 3, false, false);
    EXPECT_EQ(holder->magicWork->takenIn.count(), 0u);
    EXPECT_EQ(flags(a) & COND_CLING, 0u);
    EXPECT_EQ(flags(b) & COND_CLING, 0u);
    EXPECT_EQ(holder->status.ep, 0);
    EXPECT_EQ(holder->stateFlags & 0x2000u, 0u);
    EXPECT_EQ(main(holder), nullptr) << "off the AT bar";
    EXPECT_TRUE(holder->isParked());
}

TEST_F(ConditionWrite, MarkDeflectedTakesTheLastRecord) {
    BattleCharWork* c = member(1);
    BattleCharWork* t = enemy(2600);
    BattleCharWork* u = enemy(2601);
    BattleHitRecord first;
    first.target = t;
    BattleHitRecord other;
    other.target = u;
    ASSERT_EQ(c->magicWork->hitRecords.pushBack(first), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(c->magicWork->hitRecords.pushBack(other), Zizuz::ZE_RESULT_NO_ERROR);
    // The same target now has records 0 and 2 with another target's between them, so a search from
    // the front would mark the wrong hit.
    ASSERT_EQ(c->magicWork->hitRecords.pushBack(first), Zizuz::ZE_RESULT_NO_ERROR);
    c->magicWork->markDeflected(t, 1);
    EXPECT_EQ(c->magicWork->hitRecords[0].deflected, 0);
    EXPECT_EQ(c->magicWork->hitRecords[2].deflected, 1);
    EXPECT_EQ(c->magicWork->hitRecords[2].deflectKind, 1);
    BattleCharWork* v = enemy(2602);
    // There is no record for this target yet, so the mark adds one at index 3 instead of being
    // lost.
    c->magicWork->markDeflected(v, 0);
    ASSERT_EQ(c->magicWork->hitRecords.count(), 4u);
    EXPECT_EQ(c->magicWork->hitRecords[3].target, v);
    EXPECT_EQ(c->magicWork->hitRecords[3].deflected, 1);
}

}  // namespace
