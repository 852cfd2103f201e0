// The boat course's rules of a run as case tables: the score never below
// zero, the mode, the verdict with course 3's own rule, the course voices
// one a call, the best kept per course and difficulty in the game data's
// record, and the answers of the pause menu and the reward scene.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/minigames/boat/mg12_game_rules.h"
#include "game/title/minigame_record.h"

namespace {

TEST(Mg12Rules, ScoreModeAndVerdict) {
    struct Score {
        std::int32_t normal, special, misses, score;
    };
    for (const Score c : {Score{3, 2, 2, 5}, Score{0, 0, 1, 0}, Score{0, 0, 0, 0}, Score{1, 0, 5, 0}, Score{4, 3, 0, 10}}) {
        EXPECT_EQ(Mg12::runScore(c.normal, c.special, c.misses), c.score) << c.normal << " " << c.special << " " << c.misses;
    }
    EXPECT_EQ(Mg12::runMode(0, 0), 0);
    EXPECT_EQ(Mg12::runMode(0, 1), 1);
    EXPECT_EQ(Mg12::runMode(2, 1), 5);
    EXPECT_EQ(Mg12::runMode(3, 1), 7);
    struct Verdict {
        std::int32_t course, score, target, misses, verdict;
    };
    for (const Verdict c : {Verdict{0, 5, 5, 3, 2}, Verdict{0, 4, 5, 0, 1}, Verdict{2, 9, 7, 0, 2}, Verdict{3, 0, 0, 0, 2},
                            Verdict{3, 12, 0, 1, 1}}) {
        EXPECT_EQ(Mg12::runVerdict(c.course, c.score, c.target, c.misses), c.verdict) << c.course << " " << c.score;
    }
    EXPECT_EQ(Mg12::rankFlag(0), 28544);
    EXPECT_EQ(Mg12::rankFlag(3), 28547);
}

// A jump past several marks plays one voice a call, in order.
TEST(Mg12Rules, CourseVoicesPlayOneACallInOrder) {
    Mg12::CourseVoices voices;
    EXPECT_EQ(voices.next(0.2f), nullptr);
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) {
        const char* voice = voices.next(0.8f);
        played.push_back(voice != nullptr ? voice : "-");
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Mg12_QuarterVoice1", "Mg12_MiddleVoice", "Mg12_QuarterVoice2", "-"}));
    Mg12::CourseVoices half;
    EXPECT_STREQ(half.next(0.5f), "Mg12_QuarterVoice1");
    EXPECT_STREQ(half.next(0.5f), "Mg12_MiddleVoice");
    EXPECT_EQ(half.next(0.74f), nullptr);
}

TEST(Mg12Rules, TheBestIsKeptPerCourseAndDifficulty) {
    std::uint8_t bytes[MinigameRecord::kSize] = {};
    MinigameRecord record(bytes);
    record.construct();
    EXPECT_EQ(Mg12::keepBest(record, 1, 0, 6), 0u);
    EXPECT_EQ(Mg12::keepBest(record, 1, 0, 4), 6u) << "a lower score keeps the best";
    EXPECT_EQ(Mg12::keepBest(record, 1, 1, 3), 0u) << "the other difficulty is its own";
    EXPECT_EQ(Mg12::keepBest(record, 3, 1, 9), 0u);
    EXPECT_EQ(record.getBest12(1, 0), 6u);
    EXPECT_EQ(record.getBest12(1, 1), 3u);
    EXPECT_EQ(record.getBest12(3, 1), 9u);
    EXPECT_EQ(record.getBest12(0, 0), 0u);
    // Stored at 288 + 8 x course + 4 x difficulty.
    std::uint32_t word = 0;
    std::memcpy(&word, bytes + 288 + 8 * 3 + 4 * 1, 4);
    EXPECT_EQ(word, 9u);
}

TEST(Mg12Rules, AnswersOfThePauseMenuAndTheRewardScene) {
    struct Pause {
        std::int32_t work, choice;
    };
    for (const Pause c : {Pause{0, 1}, Pause{1, 2}, Pause{2, 3}, Pause{3, 0}, Pause{-1, 0}}) {
        EXPECT_EQ(Mg12::pauseChoice(c.work), c.choice) << c.work;
    }
    using A = Mg12::AfterReward;
    struct Reward {
        std::int32_t work;
        A next;
    };
    for (const Reward c : {Reward{0, A::Setup}, Reward{3, A::Setup}, Reward{1, A::End}, Reward{4, A::End},
                           Reward{2, A::Ready}, Reward{5, A::Wait}, Reward{-1, A::Wait}}) {
        EXPECT_EQ(Mg12::afterReward(c.work), c.next) << c.work;
    }
}

}  // namespace
