/*
 * Makes, steps, tests and frees the flags of a run. They are built from the table's record for a
 * course and difficulty along the route the boat holds at that moment, so the boat's course must
 * be set up first. During the run updateFlags steps their states, and checkFlagHits then moves
 * touched ones to kCollected and adds to the counts and the board's score.
 */
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_game.h"
#include "game/objects/object_work.h"

namespace Mg12 {

void Game::createFlags(std::int32_t course, std::int32_t difficulty) {
    releaseFlags();
    const CourseRecord* record = table != nullptr ? table->courseRecord(course, difficulty) : nullptr;
    const DifficultyParam* level = table != nullptr ? table->difficultyParam(difficulty) : nullptr;
    // The old flags are gone by now, so a missing input leaves the course with none.
    if (record == nullptr || level == nullptr || boat == nullptr || boat->boatModel == nullptr) {
        return;
    }
    if (flags.resize(record->flags.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    const MovePath& route = boat->boatModel->getMovePath();
    for (std::uint32_t i = 0; i < record->flags.count(); ++i) {
        Flag* flag = new Flag(i, host);
        if (flag != nullptr) {
            flag->setup(record->flags[i], table->base, *level, route, field);
        }
        flags[i] = flag;
    }
}

void Game::releaseFlags() {
    for (Flag*& flag : flags) {
        if (flag != nullptr) {
            flag->release(field);
            delete flag;
            flag = nullptr;
        }
    }
    flags.resize(0);
}

void Game::updateFlags(float dt) {
    for (Flag* flag : flags) {
        if (flag != nullptr) {
            flag->states.step(dt);
        }
    }
}

void Game::checkFlagHits() {
    if (banana == nullptr || banana->model == nullptr) {
        return;
    }
    const Zizuz::Math::Vector3 p = banana->model->getPosition();
    const float radius = banana->model->getCollisionRadius();
    for (Flag* flag : flags) {
        if (flag == nullptr || flag->model == nullptr || flag->states.current() != Flag::kStanding) {
            continue;
        }
        // The centre distance must be below the sum of both radii: with 1.0 and 1.5, a distance of
        // 2.4 counts and 2.5 does not.
        if (Zizuz::Math::length(p - flag->model->getPosition()) - radius - flag->hitRadius >= 0.0f) {
            continue;
        }
        // Leaving kStanding is what stops the same flag from counting again on the next frame.
        flag->states.restart(Flag::kCollected);
        const std::int32_t points = flag->points();
        if (flag->isSpecial()) {
            ++specialFlags;
        } else {
            ++normalFlags;
        }
        // Misses are not taken off here: 5 normal flags, 2 special ones and 1 miss give 9 on the
        // board, while score() gives 8.
        hudScore += points;
        if (host != nullptr) {
            (void)host->playEffectOn(kEffectCollected, banana->rider2, "NODE_CENTER");
            host->vibrate(0.2f, 0.2f, 0.05f);
            host->playSe(kPickUpSe, nullptr, nullptr);
            host->showScorePopup(points);
            if (flag->isSpecial()) {
                host->callScript("Mg12_FlagGetVoice");
            }
        }
    }
}

}  // namespace Mg12
