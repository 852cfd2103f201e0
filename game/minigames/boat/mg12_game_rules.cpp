/*
 * Turns the counts of a run into a score and a verdict, picks the voice due at a point of the
 * route, and maps script answers to what happens next. Best scores are read and written through a
 * MinigameRecord built on the application's save areas; without an application or its areas the
 * result is 0.
 */
#include "game/minigames/boat/mg12_game_rules.h"

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/title/minigame_record.h"

namespace Mg12 {

std::int32_t runScore(std::int32_t normalFlags, std::int32_t specialFlags, std::int32_t misses) {
    const std::int32_t score = normalFlags + 2 * specialFlags - misses;
    // 1 normal flag and 3 misses would make -2 and give 0.
    return score > 0 ? score : 0;
}

std::int32_t runVerdict(std::int32_t course, std::int32_t score, std::int32_t target, std::int32_t misses) {
    if (course == 3) {
        // Score and target play no part for this course.
        return misses == 0 ? 2 : 1;
    }
    return score >= target ? 2 : 1;
}

const char* CourseVoices::next(float progress) {
    static const char* const kVoices[3] = {"Mg12_QuarterVoice1", "Mg12_MiddleVoice", "Mg12_QuarterVoice2"};
    static const float kAt[3] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; ++i) {
        // A jump from 0.2 to 0.8 leaves all three due; they come out in route order over three
        // calls.
        if (!played[i] && progress >= kAt[i]) {
            played[i] = true;
            return kVoices[i];
        }
    }
    return nullptr;
}

std::uint32_t keepBest(MinigameRecord& record, std::int32_t course, std::int32_t difficulty, std::int32_t score) {
    const auto row = static_cast<std::uint32_t>(course);
    const auto column = static_cast<std::uint32_t>(difficulty);
    const std::uint32_t best = record.getBest12(row, column);
    // Testing for a positive score first keeps a negative one from turning into a huge unsigned
    // value. With 10 stored, 12 is written and 10 returned; an equal score writes nothing.
    if (score > 0 && best < static_cast<std::uint32_t>(score)) {
        record.setBest12(row, column, static_cast<std::uint32_t>(score));
    }
    return best;
}

namespace {

KX3App::SaveAreas* saveAreas() {
    KX3App* app = getApp();
    return app != nullptr ? app->getSaveAreas() : nullptr;
}

}  // namespace

std::uint32_t storedBest(std::int32_t course, std::int32_t difficulty) {
    KX3App::SaveAreas* areas = saveAreas();
    return areas != nullptr ? MinigameRecord(areas->cardDecks).getBest12(static_cast<std::uint32_t>(course),
                                                                        static_cast<std::uint32_t>(difficulty))
                            : 0u;
}

std::uint32_t keepStoredBest(std::int32_t course, std::int32_t difficulty, std::int32_t score) {
    KX3App::SaveAreas* areas = saveAreas();
    if (areas == nullptr) {
        return 0;
    }
    MinigameRecord record(areas->cardDecks);
    return keepBest(record, course, difficulty, score);
}

// Answers 0, 1 and 2 become 1, 2 and 3; -1 or 3 gives 0.
std::int32_t pauseChoice(std::int32_t work) { return work >= 0 && work <= 2 ? work + 1 : 0; }

AfterReward afterReward(std::int32_t work) {
    switch (work) {
        case 0:
        case 3:
            return AfterReward::Setup;
        case 1:
        case 4:
            return AfterReward::End;
        case 2:
            return AfterReward::Ready;
        default:
            // While this comes back, stateResultReward stays and asks again on the next frame.
            return AfterReward::Wait;
    }
}

}  // namespace Mg12
