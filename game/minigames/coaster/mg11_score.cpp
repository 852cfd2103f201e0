/*
 * Adds up the ride's points and counts up the result screen's tally. During the ride, update moves
 * pendingPoints into score and lets displayedScore catch up. finalize must run before the tally,
 * which counts its base up to displayedScore and takes the bonuses from the best chain. The tally
 * handles its counters in order, at most one advance a call, so each waits for the one before it.
 */
#include "game/minigames/coaster/mg11_score.h"

#include <algorithm>

namespace {

constexpr std::int32_t kCounterMax = 65535;
constexpr std::uint16_t kStep = 10;
constexpr std::int32_t kChainPoints = 100;
// The tally's waits (seconds of the state) before a counter with nothing
// to count is passed over.
constexpr float kScoreWait = 1.0f;
constexpr float kChainWait = 2.0f;
constexpr float kTotalWait = 3.0f;

// Callers add in 64 bits, so a sum cannot wrap before the clamp: 65530 + 10 gives 65535.
std::uint16_t saturated(std::int64_t value) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, kCounterMax));
}

}  // namespace

void Mg11Score::reset() {
    displayedScore = 0;
    currentChain = 0;
    bestChain = 0;
    pendingPoints = 0;
    score = 0;
    tallyBase = tallyChain = tallyPerfect = tallyTotal = 0;
    counting = true;
}

// displayedScore must be copied before the bonuses go in. With a score of 5000 and a perfect best
// chain of 20, score becomes 5000 + 2000 + 10000 = 17000 and displayedScore stays 5000.
void Mg11Score::finalize() {
    displayedScore = score;
    counting = false;
    score = saturated(std::int64_t{score} + std::int64_t{kChainPoints} * bestChain + (perfect() ? kPerfectBonus : 0));
}

std::int32_t Mg11Score::litStars(std::uint16_t total) {
    return total >= 12000 ? 3 : total >= 8000 ? 2 : total >= 6000 ? 1 : 0;
}

bool Mg11Score::advance(std::uint16_t& counter, std::uint16_t target, bool& jumped) {
    jumped = owner != nullptr && owner->confirmPressed();
    counter = jumped ? target : static_cast<std::uint16_t>(std::min<std::int32_t>(counter + kStep, target));
    const bool reached = counter == target;
    if (owner != nullptr) {
        owner->playSe(reached ? kSeCounted : kSeTick);
    }
    return reached;
}

bool Mg11Score::update(std::int32_t gameState, float t) {
    if (gameState == kRideState) {
        if (counting) {
            score = saturated(std::int64_t{score} + pendingPoints);
            pendingPoints = 0;
            // The step may overshoot for one frame: 995 on the way to 998 shows 1005, and the next
            // call sets 998.
            displayedScore = displayedScore < score ? saturated(std::int64_t{displayedScore} + kStep) : score;
        }
        return false;
    }
    if (gameState != kResultState) {
        return false;
    }
    bool jumped = false;
    if (tallyBase < displayedScore) {
        (void)advance(tallyBase, displayedScore, jumped);
        return false;
    }
    if (score == 0 && t < kScoreWait) {
        return false;
    }
    const std::uint16_t chainTarget = saturated(std::int64_t{kChainPoints} * bestChain);
    if (tallyChain < chainTarget) {
        (void)advance(tallyChain, chainTarget, jumped);
        return false;
    }
    if (bestChain == 0 && t < kChainWait) {
        return false;
    }
    if (perfect() && tallyPerfect < kPerfectBonus) {
        (void)advance(tallyPerfect, kPerfectBonus, jumped);
        return false;
    }
    const std::uint16_t total = saturated(std::int64_t{tallyBase} + tallyChain + tallyPerfect);
    if (tallyTotal == total) {
        // A total of 0 equals the fresh counter at once, so only the wait holds the screen, and no
        // stars fade in.
        return total != 0 || t >= kTotalWait;
    }
    if (advance(tallyTotal, total, jumped) && owner != nullptr) {
        owner->fadeStarsIn(jumped ? 1.0f : 0.5f);
    }
    return false;
}
