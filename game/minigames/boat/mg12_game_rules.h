// The boat course's rules of a run that hold no state of their own: the
// score, the result mode, the verdict the reward scene reads, the course
// voices by progress, the stored best per course and difficulty, and what
// the pause menu's and the reward scene's answers (work value 246) mean.
#pragma once

#include <cstdint>

class MinigameRecord;

namespace Mg12 {

// Normal flags count 1, special flags 2, each miss takes 1; never below 0.
std::int32_t runScore(std::int32_t normalFlags, std::int32_t specialFlags, std::int32_t misses);
// The result screen's and the reward table's mode.
inline std::int32_t runMode(std::int32_t course, std::int32_t difficulty) { return difficulty + 2 * course; }
// 2 cleared, 1 not: course 3 is cleared without a miss, the others at the
// difficulty's threshold.
std::int32_t runVerdict(std::int32_t course, std::int32_t score, std::int32_t target, std::int32_t misses);
// The scenario flag a rank of 7 or more sets for a course.
inline std::int32_t rankFlag(std::int32_t course) { return 28544 + course; }

// The course voices at a quarter, half and three quarters of the route.
struct CourseVoices {
    bool played[3] = {};
    // The voice due at this progress, at most one a call, marked played;
    // null when none is due.
    const char* next(float progress);
};

// The stored best of a course and difficulty; a better score is stored.
// Returns the best as it was before.
std::uint32_t keepBest(MinigameRecord& record, std::int32_t course, std::int32_t difficulty, std::int32_t score);

// The same on the application's save data (0 and nothing kept without one).
std::uint32_t storedBest(std::int32_t course, std::int32_t difficulty);
std::uint32_t keepStoredBest(std::int32_t course, std::int32_t difficulty, std::int32_t score);

// The pause menu's choice: 1 retry, 2 title, 3 quit, 0 back to the game.
std::int32_t pauseChoice(std::int32_t work);

// What follows the reward scene.
enum class AfterReward { Wait, Setup, Ready, End };
AfterReward afterReward(std::int32_t work);

}  // namespace Mg12
