// The coaster ride's score: the ride's points and shown score, the bonuses
// at the end, the result tally's four counters with their waits, sounds,
// confirm jumps and the stars' fade, the star thresholds, and counters that
// saturate instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/minigames/coaster/mg11_score.h"

namespace {

// Stands in for the side that the score asks for input and tells about sounds and fades. It
// records each call in order, so the tests can check what happened and what did not.
struct Owner : Mg11ScoreOwner {
    bool confirmPressed() override {
        // A press is handed out once: the first question takes it and later ones get false. One
        // press can therefore make only one counter jump.
        const bool pressed = confirm;
        confirm = false;
        return pressed;
    }
    void playSe(std::uint16_t id) override { sounds.push_back(id); }
    void fadeStarsIn(float seconds) override { fades.push_back(seconds); }
    // How often one sound was played, since the ticks and the final sounds are mixed in one list.
    std::int32_t count(std::uint16_t id) const {
        std::int32_t n = 0;
        for (std::uint16_t s : sounds) {
            n += s == id ? 1 : 0;
        }
        return n;
    }
    bool confirm = false;
    std::vector<std::uint16_t> sounds;
    std::vector<float> fades;
};

constexpr std::int32_t kRide = Mg11Score::kRideState;
constexpr std::int32_t kResult = Mg11Score::kResultState;

// Tally calls at t until it is done (bounded); the number of calls.
std::int32_t tallyUntilDone(Mg11Score& score, float t, std::int32_t bound = 5000) {
    // The time stays the same for every call, so the caller passes one that lies beyond the waits
    // and each call is then a counting step. The bound keeps a tally that never ends from hanging
    // the test; -1 matches no expected number.
    for (std::int32_t n = 1; n <= bound; ++n) {
        if (score.update(kResult, t)) {
            return n;
        }
    }
    return -1;
}

// Pending points go into the score at once, while the shown score follows by 10 per call. For 25
// it goes 10, 20, 30 and then back to exactly 25.
TEST(Mg11Score, TheRideAddsPendingPointsAndTheShownScoreFollowsInTens) {
    Owner owner;
    Mg11Score score(&owner);
    score.reset();
    score.pendingPoints = 25;
    EXPECT_FALSE(score.update(kRide, 0.1f));
    EXPECT_EQ(score.score, 25);
    EXPECT_EQ(score.pendingPoints, 0);
    EXPECT_EQ(score.displayedScore, 10);
    (void)score.update(kRide, 0.2f);
    EXPECT_EQ(score.displayedScore, 20);
    (void)score.update(kRide, 0.3f);
    EXPECT_EQ(score.displayedScore, 30) << "a step of 10 passes the score for a frame";
    (void)score.update(kRide, 0.4f);
    EXPECT_EQ(score.displayedScore, 25);
    // Large points saturate instead of wrapping.
    score.pendingPoints = 32767;
    (void)score.update(kRide, 0.5f);
    // The second load makes 25 + 32767 + 32767 = 65559, more than 16 bits hold, so the score stops
    // at 65535.
    score.pendingPoints = 32767;
    (void)score.update(kRide, 0.6f);
    EXPECT_EQ(score.score, 65535);
    // Counting off: nothing moves.
    score.counting = false;
    score.pendingPoints = 10;
    (void)score.update(kRide, 0.7f);
    EXPECT_EQ(score.pendingPoints, 10);
    EXPECT_TRUE(owner.sounds.empty()) << "the ride counts without sound";
}

TEST(Mg11Score, FinalizeAddsTheChainAndThePerfectBonus) {
    struct Case {
        std::uint16_t points;
        std::uint16_t best;
        std::int16_t total;
        std::uint16_t final;
    };
    // Each link of the best chain adds 100, and a chain equal to the total adds 10000 more: 500
    // with 5 of 5 gives 500 + 500 + 10000 = 11000. A ride with no targets counts as perfect, 0 of
    // 0. 60000 with 50 of 50 would be 75000 and is held at 65535.
    for (const Case& c : {Case{500, 3, 5, 800}, Case{500, 5, 5, 11000}, Case{0, 0, 0, 10000},
                          Case{0, 0, 4, 0}, Case{60000, 50, 50, 65535}, Case{65535, 700, 9, 65535}}) {
        Mg11Score score;
        score.reset();
        score.score = c.points;
        // A stale value, to show that finalize replaces it instead of counting on from it.
        score.displayedScore = 7;
        score.bestChain = c.best;
        score.totalHitPoints = c.total;
        score.finalize();
        EXPECT_EQ(score.score, c.final) << c.points << " points, chain " << c.best << " of " << c.total;
        EXPECT_EQ(score.displayedScore, c.points) << "the shown score keeps the score before bonuses";
        EXPECT_FALSE(score.counting);
    }
}

// With 0 points, no chain and no perfect bonus there is nothing to count, so only the waits
// remain. The tally still may not end before 3.0, and it must stay silent and fade no stars.
TEST(Mg11Score, ARideWithoutHitsWaitsThenEndsItsTallyAtThreeSeconds) {
    Owner owner;
    Mg11Score score(&owner);
    score.reset();
    score.totalHitPoints = 6;
    score.finalize();
    ASSERT_EQ(score.score, 0);
    // The times lie just below and inside the whole seconds, where an early end would show.
    for (float t : {0.0f, 0.99f, 1.5f, 1.99f, 2.5f, 2.99f}) {
        EXPECT_FALSE(score.update(kResult, t)) << t;
    }
    EXPECT_TRUE(score.update(kResult, 3.0f));
    EXPECT_EQ(score.tallyTotal, 0);
    EXPECT_TRUE(owner.sounds.empty());
    EXPECT_TRUE(owner.fades.empty());
}

TEST(Mg11Score, APerfectRideCountsEveryCounterInTensWithItsSounds) {
    Owner owner;
    Mg11Score score(&owner);
    score.reset();
    score.totalHitPoints = 4;
    score.score = 120;
    score.bestChain = 4;
    score.finalize();
    // The chain of 4 out of 4 earns both bonuses, so none of the four counters is empty.
    ASSERT_EQ(score.score, 120 + 400 + 10000);
    // 12 calls for the base, 40 for the chain, 1000 for the perfect bonus,
    // 1052 for the total, and the call that ends it.
    EXPECT_EQ(tallyUntilDone(score, 5.0f), 12 + 40 + 1000 + 1052 + 1);
    EXPECT_EQ(score.tallyBase, 120);
    EXPECT_EQ(score.tallyChain, 400);
    EXPECT_EQ(score.tallyPerfect, 10000);
    EXPECT_EQ(score.tallyTotal, 10520);
    EXPECT_EQ(owner.count(Mg11Score::kSeCounted), 4) << "each counter's last step";
    // Each counter ticks on every step but its last, which has the other sound: 12 steps of the
    // base give 11 ticks.
    EXPECT_EQ(owner.count(Mg11Score::kSeTick), 11 + 39 + 999 + 1051);
    ASSERT_EQ(owner.fades.size(), 1u);
    EXPECT_FLOAT_EQ(owner.fades[0], 0.5f);
    // 10520 lies between the second threshold and the third.
    EXPECT_EQ(Mg11Score::litStars(score.tallyTotal), 2);
}

// A press finishes the counter that is running and no other. Here 300 points, 200 for the chain
// and 10000 for the perfect ride make a total of 10500.
TEST(Mg11Score, TheConfirmPressMakesTheCurrentCounterJump) {
    Owner owner;
    Mg11Score score(&owner);
    score.reset();
    score.totalHitPoints = 2;
    score.score = 300;
    score.bestChain = 2;
    score.finalize();
    // One tick of the base, then the press: the base jumps to 300 with the
    // counted sound; the chain counts on by itself.
    (void)score.update(kResult, 5.0f);
    EXPECT_EQ(score.tallyBase, 10);
    owner.confirm = true;
    (void)score.update(kResult, 5.0f);
    EXPECT_EQ(score.tallyBase, 300);
    EXPECT_EQ(owner.sounds.back(), Mg11Score::kSeCounted);
    (void)score.update(kResult, 5.0f);
    // Only one step of 10, so the press was used up by the base and did not carry over.
    EXPECT_EQ(score.tallyChain, 10);
    // The perfect bonus jumps at once, then the total.
    for (std::int32_t n = 0; n < 19; ++n) {
        (void)score.update(kResult, 5.0f);
    }
    // 10 from the step above and 19 more steps of 10: the chain is just full, so the next call
    // works on the perfect bonus.
    ASSERT_EQ(score.tallyChain, 200);
    owner.confirm = true;
    (void)score.update(kResult, 5.0f);
    EXPECT_EQ(score.tallyPerfect, 10000);
    owner.confirm = true;
    // The jump fills the total and starts the fade, but the tally is not done in the same call;
    // the one after it returns true.
    EXPECT_FALSE(score.update(kResult, 5.0f));
    EXPECT_EQ(score.tallyTotal, 10500);
    ASSERT_EQ(owner.fades.size(), 1u);
    EXPECT_FLOAT_EQ(owner.fades[0], 1.0f) << "after a jump the stars take a second";
    EXPECT_TRUE(score.update(kResult, 5.0f));
}

TEST(Mg11Score, StarsLightAtTheirThresholds) {
    // Each threshold is tested at its value and one below it, as the star lights at exactly 6000,
    // 8000 and 12000. The ends of the 16-bit range are there as well.
    const std::pair<std::uint16_t, std::int32_t> cases[] = {{0, 0},     {5999, 0},  {6000, 1},  {7999, 1},
                                                            {8000, 2},  {11999, 2}, {12000, 3}, {65535, 3}};
    for (const auto& [total, lit] : cases) {
        EXPECT_EQ(Mg11Score::litStars(total), lit) << total;
    }
}

TEST(Mg11Score, ResetClearsTheRideButKeepsTheTargetsHitPoints) {
    Mg11Score score;
    // Not part of what reset clears, so it may be set before or after it.
    score.totalHitPoints = 9;
    score.score = 50;
    score.displayedScore = 40;
    // Every field gets a value other than its reset value, so one that reset forgets would show.
    score.currentChain = score.bestChain = 3;
    score.pendingPoints = 5;
    score.tallyBase = score.tallyChain = score.tallyPerfect = score.tallyTotal = 10;
    score.counting = false;
    score.reset();
    EXPECT_EQ(score.score + score.displayedScore + score.currentChain + score.bestChain + score.tallyBase +
                  score.tallyChain + score.tallyPerfect + score.tallyTotal,
              0);
    EXPECT_EQ(score.pendingPoints, 0);
    EXPECT_TRUE(score.counting);
    EXPECT_EQ(score.totalHitPoints, 9);
}

}  // namespace
