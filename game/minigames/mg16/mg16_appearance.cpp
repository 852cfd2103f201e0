// Ordinary enemies come on stage by the formation time-line: each row of
// the running group names a whole second of play and its cells; when it is
// due, an idle enemy of each cell's kind is reset, placed through its
// script variables and started on its attack loop. An empty screen never
// waits more than five seconds for the next row.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/script/kx3_script.h"

namespace {

// The enemy kinds' character id ranges, a to f.
constexpr std::uint16_t kKindRanges[6][2] = {{4400, 4429}, {4430, 4459}, {4460, 4489},
                                              {4490, 4519}, {4520, 4539}, {4540, 4548}};

// Its attack loop runs on thread 2; a busy enemy is one whose loop runs.
constexpr std::int32_t kAttackThread = 2;

}  // namespace

std::int32_t MG16::enemyTypeOf(std::uint16_t id) {
    for (std::int32_t kind = 0; kind < 6; ++kind) {
        if (id >= kKindRanges[kind][0] && id <= kKindRanges[kind][1]) {
            return kind;
        }
    }
    return 6;
}

bool MG16::stepTimeline(float dt, float& wait) {
    dueCells.clear();
    wait = 0.0f;
    if (!course.timelineOn) {
        return true;
    }
    course.timelineTime += dt;
    const auto second = static_cast<std::int64_t>(course.timelineTime);
    const std::uint32_t which = static_cast<std::uint32_t>(course.runningGroup) % 2;
    const Zizuz::PArray<const MG16Arrange*>* group = course.formationGroups[which];
    if (second == 0) {
        return true;
    }
    if (group == nullptr) {
        return false;
    }
    Zizuz::PArray<std::uint8_t>& done = course.rowDone[which];
    bool pending = false;
    for (std::uint32_t r = 0; r < group->count() && r < done.count(); ++r) {
        const MG16Arrange& row = *(*group)[r];
        if (done[r] != 0) {
            continue;
        }
        if (row.interval == second) {
            done[r] = 1;
            if (row.cellCount != 0) {
                for (std::uint32_t c = 0; c < row.cellCount && c < MG16Arrange::kColumns; ++c) {
                    dueCells.push_back(row.cells[c]);
                }
                pending = true;
            }
        } else if (row.interval > second && row.cellCount != 0) {
            pending = true;
            if (wait == 0.0f) {
                wait = static_cast<float>(row.interval - second);
            }
        }
    }
    return pending;
}

void MG16::updateAppearance(float dt) {
    std::int32_t busy = 0;
    for (const Mg16::Chr* c : chars) {
        if (c != nullptr && c->charWork != nullptr && !c->isPartyKind() && c->charaKind() != MG16Chara::kBoss &&
            c->charWork->isScriptThreadRunning(kAttackThread)) {
            ++busy;
        }
    }
    float wait = 0.0f;
    const bool pending = stepTimeline(dt, wait);
    if (pending && dueCells.empty() && busy == 0 && wait > 5.0f) {
        course.timelineTime += wait - 5.0f;
        frameworkLog(0, "add time: %.1f\n", static_cast<double>(wait - 5.0f));
    }
    if (!pending && busy == 0) {
        course.timelineOn = false;
    }
    for (const ArrangeCell& cell : dueCells) {
        Mg16::Chr* found = nullptr;
        for (Mg16::Chr* c : chars) {
            if (c != nullptr && c->charWork != nullptr && !c->charWork->isScriptThreadRunning(kAttackThread) &&
                enemyTypeOf(c->charWork->getId()) == cell.enemyType) {
                found = c;
                break;
            }
        }
        if (found == nullptr) {
            frameworkLog(1, "同時出現キャラ数が多すぎます（index:%d）。\n", static_cast<int>(cell.enemyType));
            continue;
        }
        CharWork& body = *found->charWork;
        for (std::int32_t thread = 0; thread < 4; ++thread) {
            body.stopScriptThread(thread);
        }
        body.endMove();
        found->stopMotion();
        if (KX3Script* script = body.getAniScript()) {
            const float height = found->chara != nullptr ? found->chara->height : 0.0f;
            const std::int32_t difficulty = play.difficulty >= 0 && play.difficulty < 4 ? play.difficulty : 0;
            // Thousandths, stopping at the integers' ends for a table's huge height.
            const auto thousandths = [](float value) { return FMath::toInt32Saturated(static_cast<double>(value) * 1000.0); };
            script->setVar(2, thousandths(static_cast<float>(cell.column) * -3.0f));
            script->setVar(3, thousandths(static_cast<float>(cell.heightStep) - height * 0.5f - 2.0f));
            script->setVar(4, thousandths(static_cast<float>(cell.depthStep) * 3.0f + 25.0f));
            script->setVar(5, found->chara != nullptr ? found->chara->levelValues[difficulty] : 0);
            script->setVar(6, found->chara != nullptr ? found->chara->levelValues[0] : 0);
        }
        // The cell's count, which the character's script reads as its attribute 9.
        body.setScriptValue9(cell.count);
        (void)body.play_ani(kAttackThread, "AniStgAtkLoop", true, true, false, -1.0f, 1.0f, 0.0f, 0);
    }
}
