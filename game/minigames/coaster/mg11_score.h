// The coaster ride's score: points of destroyed targets and the chain of
// hits during the ride, the bonuses at its end, and the result screen's
// tally, which counts four counters up in steps of 10 and rates the total
// with up to three stars. Every counter is 16 bits and saturates at 65535.
#pragma once

#include <cstdint>

// What the score asks of its game: the confirm press of the tally, the
// tally's sounds and the stars' fade once the total is reached.
class Mg11ScoreOwner {
public:
    virtual ~Mg11ScoreOwner() = default;
    // Action 1000 pressed this frame (the press is consumed).
    virtual bool confirmPressed() = 0;
    virtual void playSe(std::uint16_t id) = 0;
    // Fades the six star sprites (dark and lit) to alpha 1, easing kind 3.
    virtual void fadeStarsIn(float seconds) = 0;
};

class Mg11Score {
public:
    static constexpr std::int32_t kRideState = 4;
    static constexpr std::int32_t kResultState = 8;
    static constexpr std::uint16_t kSeTick = 35755;
    static constexpr std::uint16_t kSeCounted = 35010;
    static constexpr std::uint16_t kPerfectBonus = 10000;

    explicit Mg11Score(Mg11ScoreOwner* owner = nullptr) : owner(owner) {}

    // A ride's start: chains, points, score, shown score and tally to 0,
    // counting on.
    void reset();
    // One frame of the game state 4 (ride) or 8 (result tally) at the
    // state's time t: the ride adds the pending points and moves the shown
    // score; the tally advances its first unfinished counter. True once the
    // tally is done.
    bool update(std::int32_t gameState, float t);
    // The ride's end: the shown score keeps the score before bonuses,
    // counting stops, and the score gains 100 a hit of the best chain and
    // 10000 when the best chain took every hit point of the ride.
    void finalize();
    // Lit stars for a tally total: none below 6000, one from 6000, two
    // from 8000, three from 12000 (lit from the third star to the first).
    static std::int32_t litStars(std::uint16_t total);

    Mg11ScoreOwner* owner;
    // Follows the score in steps of 10 during the ride; after it the score
    // before bonuses.
    std::uint16_t displayedScore = 0;
    // Hits since the last target left unhit.
    std::uint16_t currentChain = 0;
    // Sum of the targets' hit points, set at set-up.
    std::int16_t totalHitPoints = 0;
    std::uint16_t bestChain = 0;
    // Points of the last destroyed target, not yet added.
    std::int16_t pendingPoints = 0;
    // Points of destroyed targets; after the ride the final score.
    std::uint16_t score = 0;
    std::uint16_t tallyBase = 0;
    std::uint16_t tallyChain = 0;
    std::uint16_t tallyPerfect = 0;
    std::uint16_t tallyTotal = 0;
    bool counting = true;

private:
    bool perfect() const { return std::int32_t{bestChain} == std::int32_t{totalHitPoints}; }
    // Moves a counter towards its target (at once on the confirm press)
    // with its sound; true when it got there in this call.
    bool advance(std::uint16_t& counter, std::uint16_t target, bool& jumped);
};
