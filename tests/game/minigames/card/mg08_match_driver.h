// Plays a whole card match as a test or a fuzz target needs it: the
// match's own frame step at a fixed dt, the player's side played through
// its input by a fixed policy (the first affordable unit onto the first
// free front cell, each unit that can attack at the first target it may
// strike, then the turn ended), each step entered written to a move log,
// and on every frame of play the match's invariants checked: the mana
// within its ceiling, the cards the lists hold on the board the cards on
// the cells, every card step handing on through nextStep.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class KX3App;
class MiniGame08;

namespace Mg08Drive {

// One step entered: the turn, the acting side, the step, the actor and
// target cells and both leaders' hp.
struct Move {
    std::uint16_t turn;
    std::int16_t side;
    std::int32_t step;
    std::int16_t actor;
    std::int16_t target;
    std::int16_t playerHp;
    std::int16_t enemyHp;
    bool operator==(const Move&) const = default;
};

// The log a line a step, for a failure's message.
std::string describe(const std::vector<Move>& log);

// The player's presses: one a frame, read from the match's state.
class Policy {
public:
    // The press for this frame, 0 for none.
    std::uint32_t choosePress(MiniGame08& g);

private:
    std::int16_t nextAttacker(MiniGame08& g) const;

    std::uint16_t m_turn = 0xFFFF;
    std::set<std::int16_t> m_tried;
    bool m_placingDone = false;
    std::int32_t m_aimPresses = 0;
};

// The first invariant the match breaks on this frame of play, empty while
// all hold.
std::string brokenInvariant(MiniGame08& g);

struct MatchRun {
    std::vector<Move> log;
    std::int16_t result = 0;
    std::int32_t frames = 0;
    std::uint32_t playFrames = 0;
    // The match ended by itself within the bound.
    bool ended = false;
    // The first broken invariant with its frame; empty when none broke.
    std::string fault;
};

// Steps the set-up match until it ends, an invariant breaks or the frame
// bound is reached; the end-turn question is answered with its first
// choice. A match whose phase, step, action, sub-step, side and turn stay
// the same for stallFrames frames has hung (a fault). The match is not
// released.
MatchRun playMatch(KX3App& app, MiniGame08& g, float dt, std::int32_t frameBound, std::int32_t stallFrames);

}  // namespace Mg08Drive
