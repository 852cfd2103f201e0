/*
 * Exercises calcHeal, which reads a HealRequest, changes the HP, EP and CP pools it is handed and
 * returns an amount. The request's kind selects the pool and whether the values are flat points,
 * percentages of the maximum or a cost. The returned amount and the pool change are checked
 * separately because they can differ: the return ignores the cap, and combined kinds return 0
 * while still healing. Quartz bonuses and the random source also come in through the request, so
 * results are repeatable.
 */
#include "game/app/rules/heal_rules.h"

#include <gtest/gtest.h>

#include "tests/engine/core/recording_sink.h"

namespace {

using CharacterRules::calcHeal;
using CharacterRules::HealPools;
using CharacterRules::HealQuartz;
using CharacterRules::HealRequest;

// Current values lie well inside their maxima, so both a gain and a loss show up. The maxima also
// make percentages easy to trace: 25 percent of 1000 HP is 250.
HealPools pools() {
    HealPools p;
    p.hp = 500;
    p.maxHp = 1000;
    p.ep = 50;
    p.maxEp = 200;
    p.cp = 20;
    p.maxCp = 200;
    return p;
}

// The random source a test injects: counts its calls, answering the count.
std::uint32_t counter(void* state) { return (*static_cast<std::uint32_t*>(state))++; }

// Kind 100 with 900 returns 900 although HP only climbs from 500 to the maximum of 1000. Kinds 118
// to 121 and 124 fill several pools in one call and return 0. Kinds 362 to 364 are costs and are
// taken even when apply is false: 80 EP from 50 leaves 0, while an HP cost of 1000 leaves 1. An
// unknown kind such as 999 changes nothing.
TEST(CalcHeal, KindsChangeTheirPoolsWithinTheMaxima) {
    const std::int32_t ats = 400;
    const struct {
        std::int32_t kind;
        std::int32_t v0, v1, v2;
        bool apply;
        bool withUser;
        std::int32_t result;
        std::int32_t hp;
        std::uint16_t ep, cp;
    } cases[] = {
        {100, 300, 0, 0, true, false, 300, 800, 50, 20},   {100, 900, 0, 0, true, false, 900, 1000, 50, 20},
        {101, 30, 0, 0, true, false, 30, 500, 80, 20},     {102, 500, 0, 0, true, false, 500, 500, 50, 200},
        {103, 25, 0, 0, true, false, 250, 750, 50, 20},    {104, 10, 0, 0, true, false, 20, 500, 70, 20},
        {105, 50, 0, 0, true, false, 100, 500, 50, 120},   {106, 300, 0, 0, true, false, 300, 800, 50, 20},
        {107, 25, 0, 0, true, false, 250, 750, 50, 20},    {123, 25, 0, 0, true, false, 250, 750, 50, 20},
        {100, 300, 0, 0, false, false, 300, 500, 50, 20},  {108, 100, 5, 0, true, true, 300, 800, 50, 20},
        {116, 100, 5, 0, true, false, 0, 500, 50, 20},     {118, 100, 10, 0, true, false, 0, 600, 60, 20},
        {119, 100, 10, 0, true, false, 0, 600, 50, 30},    {120, 100, 10, 0, true, false, 0, 500, 150, 30},
        {121, 100, 10, 5, true, false, 0, 600, 60, 25},    {124, 10, 7, 0, true, false, 0, 600, 50, 27},
        {362, 80, 0, 0, false, false, 80, 500, 0, 20},     {363, 5, 0, 0, false, false, 5, 500, 50, 15},
        {364, 30, 0, 0, false, false, 300, 200, 50, 20},   {364, 100, 0, 0, true, false, 1000, 1, 50, 20},
        {999, 100, 0, 0, true, false, 0, 500, 50, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        HealPools target = pools();
        HealRequest request;
        request.kind = c.kind;
        request.values[0] = c.v0;
        request.values[1] = c.v1;
        request.values[2] = c.v2;
        request.apply = c.apply;
        // Kinds 108 and 116 depend on the user's value: with 400, kind 108 turns 100 and 5 into
        // 300. Without a user, kind 116 returns 0 and leaves the pools alone.
        request.userAts = c.withUser ? &ats : nullptr;
        EXPECT_EQ(calcHeal(request, target), c.result);
        EXPECT_EQ(target.hp, c.hp);
        EXPECT_EQ(target.ep, c.ep);
        EXPECT_EQ(target.cp, c.cp);
    }
}

// The cost is 50 percent of 1000 and is reported as 500 in both rounds. HP 1 must stay 1, and HP 0
// must stay 0: a plain clamp to at least 1 would bring a fallen character back.
TEST(CalcHeal, TheCostOfKind364NeverFellsOrRaisesACharacter) {
    for (std::int32_t hp : {1, 0}) {
        HealPools target = pools();
        target.hp = hp;
        HealRequest request;
        request.kind = 364;
        request.values[0] = 50;
        EXPECT_EQ(calcHeal(request, target), 500);
        EXPECT_EQ(target.hp, hp);
    }
}

// The source returns its count before raising it, so successive calls see 0, 1, 2, 3 and alternate
// between the two outcomes. Even adds the 40 to CP and returns 0; odd returns 9999 and drops HP to
// 1.
TEST(CalcHeal, Kind122DecidesByTheRandomNumbersLowestBit) {
    std::uint32_t count = 0;
    HealRequest request;
    request.kind = 122;
    request.values[0] = 40;
    request.apply = true;
    request.random = &counter;
    request.randomState = &count;
    HealPools target = pools();
    EXPECT_EQ(calcHeal(request, target), 0) << "count 0: even";
    EXPECT_EQ(target.cp, 60);
    EXPECT_EQ(target.hp, 500);
    EXPECT_EQ(calcHeal(request, target), 9999) << "count 1: odd";
    EXPECT_EQ(target.hp, 1);
    EXPECT_EQ(target.cp, 60);

    // The pools are reset but the counter is not, so these calls draw 2 and 3. The final count of
    // 4 shows that a number is drawn even when nothing is applied.
    target = pools();
    request.apply = false;
    EXPECT_EQ(calcHeal(request, target), 0);
    EXPECT_EQ(calcHeal(request, target), 9999);
    EXPECT_EQ(target.hp, 500) << "not applied";
    EXPECT_EQ(count, 4u);
}

// The third number of a quartz is its craft multiplier, the fourth its item multiplier. Craft
// bonuses chain: 100 * 1.5 = 150, then * 1.5 = 225. The switch turns off either bonus for HP but
// leaves the item bonus on EP alone.
TEST(CalcHeal, MasterQuartzMultipliesCraftAndItemRecovery) {
    const HealQuartz quartz[2] = {{"Aurora", 3, 1.5f, 2.0f}, {"Zephyr", 1, 1.5f, 0.0f}};
    const struct {
        std::int32_t kind;
        std::uint8_t source;
        bool skipHp;
        std::uint32_t count;
        std::int32_t result;
    } cases[] = {
        {100, 20, false, 1, 150},  // craft bonus of the first quartz
        {100, 20, false, 2, 225},  // both, each truncating
        {100, 20, true, 2, 100},   // HP bonuses off
        {101, 20, false, 2, 100},  // EP never takes the craft bonus
        {101, 200, true, 1, 200},  // the item bonus on EP ignores the switch
        {100, 200, false, 1, 200}, {100, 200, true, 1, 100},
        {100, 128, false, 1, 100},  // item bonus from source kinds above 128 only
        {102, 200, false, 1, 100},  // CP has no bonus
        {106, 20, false, 1, 150},
        {108, 20, false, 1, 100},  // not one of the bonus kinds
    };
    // Kind 108 needs a user to return anything; a value of 0 supplies one without adding to the
    // 100 under test.
    const std::int32_t ats = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " source " << int(c.source) << " quartz " << c.count);
        HealPools target = pools();
        target.maxHp = 100000;
        target.maxEp = 1000;
        target.maxCp = 1000;
        HealRequest request;
        request.kind = c.kind;
        request.values[0] = 100;
        request.sourceKind = c.source;
        request.skipHpBonus = c.skipHp;
        request.quartz = quartz;
        request.quartzCount = c.count;
        request.userAts = &ats;
        EXPECT_EQ(calcHeal(request, target), c.result);
    }

    // Combined kinds clear the switch for their parts: the HP part gains.
    HealPools target = pools();
    HealRequest request;
    request.kind = 118;
    request.values[0] = 100;
    request.values[1] = 10;
    request.sourceKind = 20;
    request.skipHpBonus = true;
    request.apply = true;
    request.quartz = quartz;
    request.quartzCount = 1;
    // Has to exist before the call whose log lines it is to catch.
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(calcHeal(request, target), 0);
    // 500 + 100 * 1.5 = 650, so the bonus was applied despite the switch being set in the request.
    EXPECT_EQ(target.hp, 650);
    EXPECT_TRUE(sink.contains(0, "MasterQuartz(Aurora)(lv:3)"));
    EXPECT_TRUE(sink.contains(0, "calcHeal::HP(150)"));
}

}  // namespace
