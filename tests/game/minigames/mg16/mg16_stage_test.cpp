// Stage 1 played for ten seconds on bare field characters: the course is
// built and streams, the formation brings its enemies on, their shots fly
// and the player's homing shots hit and score.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/game/minigames/mg16/mg16_fixture.h"
#include "tests/game/minigames/mg16/mg16_stage_rows.h"

namespace {

using Zizuz::Math::Vector3;

// Swaps the fixture's table for the shared stage rows and readies characters by hand, so the stage
// can run without field characters set up by the game.
class Mg16Stage : public Mg16Test::Mg16Game {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        // Stage 1 in place of the fixture's own rows.
        rows = Mg16Rows::stageOne();
    }
    Mg16::Chr& made(const char* key, std::uint16_t id, const Vector3& at) {
        Mg16::Chr& c = character(key, id, at);
        // A bare field character may carry these flags; cleared, it counts as present and visible.
        c.charWork->clearFlags(CharWork::kFlagInactive | CharWork::kFlagHidden, true);
        // The key is written before the hit spheres are built, because buildHitSpheres is handed
        // the charWork and no key. A key too long for the field is cut, still ending in a zero.
        std::snprintf(c.charWork->m_keyName, sizeof c.charWork->m_keyName, "%s", key);
        // Shots are taken in table order, so shots[0] is the character's first row. The list keeps
        // addresses into the data table, which must stay in place as long as the character.
        for (const MG16Shot& shot : game().dataTable->shots) {
            if (shot.used && shot.owner == c.chara) {
                (void)c.shots.pushBack(&shot);
            }
        }
        game().buildHitSpheres(c.charWork, c.hitRows, c.hitNodes);
        return c;
    }
};

TEST_F(Mg16Stage, StageOneRunsItsCourseFormationAndCombat) {
    game().state = MG16::PLAY;
    game().playing = 1;
    Mg16::Chr& player = made("quill", 1, Vector3(0, 0, 0));
    player.hp = player.maxHp;
    player.setOnStage(true);
    game().play.party[0] = &player;
    Mg16::Chr& enemy = made("enemy_a", 4400, Vector3(0, 0, 30));
    enemy.setOnStage(true);
    // Hp starts at 0 damage taken; the firing loop below stops once it runs out.
    enemy.hp = enemy.maxHp;
    (void)game().loadStage(1);
    ASSERT_EQ(game().course.pieces[0].count(), 2u) << "two floors";
    EXPECT_EQ(game().course.pieces[2].count(), 1u);
    game().setComposition(0, 0.0f);
    game().startFormation(0);
    // Read before the first frame, as the check at the end needs a value to compare the travelled
    // effect with.
    const float startParam = game().course.pieces[2][0].param;
    int fired = 0;
    for (int frame = 0; frame < 300; ++frame) {
        game().blendComposition(1.0f / 30.0f);
        game().updateCourse(1.0f / 30.0f, game().play, true);
        game().updateAppearance(1.0f / 30.0f);
        // One shot every fifth frame is at most 60 in the 300 frames, far below the pool's size,
        // and none are added after the kill.
        if (frame % 5 == 0 && enemy.hp > 0) {
            // The player's homing row, flown as its controls would.
            Mg16::Shot* shot = game().findFreeShot();
            ASSERT_NE(shot, nullptr);
            // A record may have been used before, so it is reset first and filled in afterwards;
            // the other order would wipe the new values.
            shot->reset();
            shot->owner = &player;
            shot->row = player.shots[0];
            shot->active = true;
            shot->position = shot->previousPosition = shot->origin = Vector3(0, 0, 1);
            shot->velocity = Vector3(0, 0, MG16::shotSpeed(*shot->row, 1));
            // A window as far as 512 is open from the start for an enemy at z 30.
            shot->windowStart = shot->windowEnd = 512.0f;
            shot->turnRate = 4.0f;
            ++fired;
        }
        // Cleared on every frame, so combat runs on whatever the frame before has set.
        game().frozen = game().pauseOpen = 0;
        game().updateCombat(1.0f / 30.0f);
        // Deaths are handled after the combat step that causes them; this is where the beaten
        // enemy can leave the stage, as the last check expects.
        game().processDeaths();
    }
    EXPECT_NE(game().course.pieces[2][0].param, startParam) << "the effect travelled";
    // Either of the first two rows will do, since they are due at 2 s and 5 s, well inside the ten
    // seconds.
    EXPECT_TRUE(game().course.rowDone[0][0] != 0 || game().course.rowDone[0][1] != 0) << "rows came on";
    EXPECT_GT(fired, 0);
    EXPECT_EQ(enemy.hp, 0) << "the homing shots brought it down";
    EXPECT_GT(game().play.score, 0);
    EXPECT_EQ(enemy.onStage, 0);
}

}  // namespace
