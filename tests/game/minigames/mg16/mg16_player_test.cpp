// The stage shooter's party characters and the player's controls on bare
// field characters: tilt and soft bounds, the velocity's decay, the roll's
// burst, intangibility and dip, the hurt flash; charging and its release,
// rapid fire, the character change, the assist buttons, the healing assist
// and the bomb button, with pad actions pressed on the application.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/math_helpers.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/minigames/mg16/mg16_combat_fixture.h"

namespace {

using Mg16Test::N;
using Mg16Test::S;
using Mg16Test::Vector3;

// Checks the party characters at two levels. The lower one calls steer(), act() and startRoll()
// directly with made-up stick samples: steer() turns the stick into velocity and tilt, act()
// limits and decays that velocity and applies it to the position, so a test can set the velocity
// between the two. The upper one writes button hold counts to the application and runs
// updatePlayerControl(), which reads them together with the input delays, gauges and party order.
// State is often written by hand before a call, so that the expected number follows from that one
// call.
constexpr float kTwoPi = 6.2831853f;
// Pad actions and the framework actions under the game's 1000 and 1001.
constexpr std::uint32_t kFirstAssist = 0;
constexpr std::uint32_t kSecondAssist = 3;
constexpr std::uint32_t kChange = 4;
constexpr std::uint32_t kRoll = 5;
constexpr std::uint32_t kBomb = 7;
constexpr std::uint32_t kRapidFire = 2;
constexpr std::uint32_t kCharge = 1;

class Mg16Player : public Mg16Test::Mg16Combat {
protected:
    // The base rows stay in place. Ids 12 and 13 fill the third and fourth party slots, and 20 is
    // an id without a hurt voice.
    void addRows(std::vector<TblTool::Row>& rows) override {
        Mg16Combat::addRows(rows);
        rows.push_back(Mg16Test::chara("orsela", 12, 1, 600));
        rows.push_back(Mg16Test::chara("nerith", 13, 1, 400));
        rows.push_back(Mg16Test::chara("zed", 20, 1, 300));
        rows.push_back(TblTool::schemaRow("MG16Shot", {{"owner", S{"quill"}}, {"shotFlags", N{0x08000001}},
                                                       {"damage", N{40}}, {"speed", 30.0}, {"power", 1.0},
                                                       {"hitRadius", 0.5}}));
    }
    void SetUp() override {
        Mg16Combat::SetUp();
        float* c = game().play.compositionValues;
        // Values 14 and 15 are the x and y bounds the movement test steps over. Value 16 scales
        // the stick's speed; at 1 the expected velocities are just moveSpeed x dt.
        c[14] = 10.0f;
        c[15] = 6.0f;
        c[16] = 1.0f;
    }
    Mg16::ChrPlayer& player() { return static_cast<Mg16::ChrPlayer&>(*game().play.player()); }
    // The controlled character with its own copy of its row, moving at the speed.
    Mg16::ChrPlayer& steered(float moveSpeed) {
        armedParty();
        // The character reads its row through a pointer, so the speed is changed on a copy and the
        // shared table row stays as it was. The copy is a fixture member because it has to outlive
        // this call.
        m_row = *player().chara;
        // The row holds whole numbers, so a fraction in the argument is cut off: 11.5 would steer
        // as 11.
        m_row.moveSpeed = static_cast<std::int32_t>(moveSpeed);
        player().chara = &m_row;
        return player();
    }
    // All four members, quill controlled, each on stage as its slot says.
    void fourMembers() {
        armedParty();
        Mg16::Chr& c = armed("orsela", 12, Vector3(0, 0, 0));
        Mg16::Chr& d = armed("nerith", 13, Vector3(0, 0, 0));
        // The character change passes over members at 0 hp, so the added two are filled up to
        // count as alive.
        c.hp = c.maxHp;
        d.hp = d.maxHp;
        game().play.party[2] = &c;
        game().play.party[3] = &d;
    }
    // A count of 1 stands for a button that has just gone down, 5 for one held for a while and 0
    // for one that is up.
    void press(std::uint32_t action) { m_app.setActionHoldFrames(action, 1); }
    void hold(std::uint32_t action) { m_app.setActionHoldFrames(action, 5); }
    void release(std::uint32_t action) { m_app.setActionHoldFrames(action, 0); }
    // Counts over the whole pool and not up to the first free slot, so a shot in a later slot is
    // not missed.
    std::uint32_t activeShots() {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < MG16::kShotCount; ++k) {
            n += game().shots[k].active ? 1u : 0u;
        }
        return n;
    }
    // A ready assist of the id in HUD slot s.
    void readyAssist(std::uint32_t s, const MG16Assist& row) {
        Mg16::UIItem_assistGuage& slot = *game().uiMgr->assistSlots[s];
        // The slot keeps using the row it is given here, so the row must live as long as the test
        // updates the game. This call comes before the charge is filled, because maxValue()
        // depends on the assist set.
        slot.setAssistAndMax(&row);
        slot.show();
        slot.charge = slot.maxValue();
        game().play.assistSlot[s] = row.assistId;
    }

    MG16Chara m_row;
};

// A stick sample holds x, y, the angle in radians and the deflection; full left is therefore x -1
// at angle pi with deflection 1.
const float kFull[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float kFullLeft[4] = {-1.0f, 0.0f, 3.1415927f, 1.0f};
const float kNone[4] = {};

TEST_F(Mg16Player, TheSideTiltGrowsToItsLimitAndReturnsWhenReleased) {
    Mg16::ChrPlayer& p = steered(11.0f);
    const float dt = 0.01f;
    p.steer(dt, true, game().play, kFull, 1.0f);
    EXPECT_NEAR(p.rotation.getZ(), 2.05f * dt, 1e-6f) << "2.5 rad/s in, 0.45 back";
    // At a net 0.0205 rad per call the limit of 0.384 is reached after about 19 calls; the rest
    // show that it holds.
    for (int n = 0; n < 100; ++n) {
        p.steer(dt, true, game().play, kFull, 1.0f);
    }
    // The limit is applied before the return is taken off, so the held tilt rests one return step
    // below it: 0.38397 - 0.0045 = 0.37947.
    EXPECT_NEAR(p.rotation.getZ(), 0.38397244f - 0.45f * dt, 1e-6f) << "held at 22 degrees";
    const float held = p.rotation.getZ();
    p.steer(dt, true, game().play, kNone, 1.0f);
    EXPECT_NEAR(p.rotation.getZ(), held - 0.45f * dt, 1e-6f);
    // The 0.99 is the sum of two steps since the held value: 0.45 from the call before and 0.54
    // from this one.
    p.steer(dt, false, game().play, kNone, 1.0f);
    EXPECT_NEAR(p.rotation.getZ(), held - 0.99f * dt, 1e-6f) << "without control it returns at 0.54";
    // The stick's speed: moveSpeed x composition value 16 x dt, the speed
    // assist's factor on top.
    p.velocity = Vector3(0, 0, 0);
    p.steer(dt, true, game().play, kFull, 2.0f);
    EXPECT_FLOAT_EQ(p.velocity.getX(), 11.0f * 2.0f * dt);
}

TEST_F(Mg16Player, MovementDecaysPerCallAndPullsBackPastTheBounds) {
    Mg16::ChrPlayer& p = steered(11.0f);
    const float dt = 0.01f;
    // x moves against the velocity; the velocity loses 8 % per call.
    p.velocity = Vector3(10, 5, 0);
    // The decay comes before the move, so the position uses the reduced velocity: 10 x 0.92 = 9.2
    // gives x -0.092, and 5 x 0.92 = 4.6 gives y +0.046. Only x is mirrored.
    p.act(dt, true, game().play);
    EXPECT_FLOAT_EQ(p.velocity.getX(), 9.2f);
    EXPECT_FLOAT_EQ(p.position.getX(), -9.2f * dt);
    EXPECT_FLOAT_EQ(p.position.getY(), 4.6f * dt);
    // 0.0105 x 0.92 = 0.00966, just under the limit, so a start value barely above 0.01 is enough
    // to reach rest.
    p.velocity = Vector3(0.0105f, 0, 0);
    p.act(dt, true, game().play);
    EXPECT_EQ(p.velocity.getX(), 0.0f) << "below 0.01 it snaps to rest";
    // Two units past x bound 10: pulled back at 20 u/s, never clamped.
    p.setPosition(12.0f, 0.0f, 0.0f);
    p.act(dt, true, game().play);
    EXPECT_FLOAT_EQ(p.position.getX(), 12.0f - 20.0f * dt);
    p.setPosition(0.0f, 8.0f, 0.0f);
    p.act(dt, true, game().play);
    EXPECT_FLOAT_EQ(p.position.getY(), 8.0f - 20.0f * dt) << "y bound 6";
    // Past the left bound, a push further out counts ten times (then full).
    p.setPosition(-11.0f, 0.0f, 0.0f);
    p.velocity = Vector3(0, 0, 0);
    // Ten times 0.05 is 0.5, still short of full deflection, so the factor shows in the result and
    // is not hidden by the cap. A positive x is the outward push here because x moves against the
    // velocity.
    const float small[4] = {0.05f, 0.0f, 0.0f, 0.05f};
    p.steer(dt, true, game().play, small, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity.getX(), 0.5f * 11.0f * dt);
    p.setPosition(0.0f, 0.0f, 0.0f);
    p.velocity = Vector3(0, 0, 0);
    p.steer(dt, true, game().play, small, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity.getX(), 0.05f * 11.0f * dt) << "inside the bounds as it is";
    // While the script moves the character its glide is used instead.
    p.velocity = Vector3(30, 0, 0);
    // With a duration of 0 the glide has its value at once, so this one call moves z by 5 x 0.01.
    p.glide.set(Vector3(0, 0, 5), 0.0f, 0);
    p.act(dt, false, game().play);
    EXPECT_FLOAT_EQ(p.position.getZ(), 5.0f * dt);
    EXPECT_FLOAT_EQ(p.velocity.getX(), 30.0f) << "the velocity is kept";
}

TEST_F(Mg16Player, ARollBurstsThenBoostsAndOnlyOneSideIsIntangible) {
    Mg16::ChrPlayer& p = steered(11.0f);
    const float dt = 1.0f / 60.0f;
    p.velocity = Vector3(20, 10, 0);
    p.startRoll(kFull);
    EXPECT_TRUE(p.isRolling());
    EXPECT_FLOAT_EQ(p.velocity.getX(), 0.0f) << "a held stick stops the character";
    EXPECT_GE(game().inputDelay[0], 0.0f);
    // First frame: S = 950 with the boost factor 1.57, up to 120.
    p.velocity = Vector3(110, 0, 0);
    // 950 x 1.57 / 60 adds about 24.9, which would make 134.9; starting at 110 makes sure that the
    // cap of 120 is what is measured.
    p.steer(dt, true, game().play, kFull, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity.getX(), 120.0f);
    p.act(dt, true, game().play);
    EXPECT_TRUE(p.isIntangible()) << "toward +2 pi";
    // Past 5 % of the spin: the normal speed with the falling boost.
    for (int n = 0; n < 5; ++n) {
        p.act(dt, true, game().play);
    }
    // Everything below depends on the burst being over, so the test stops here if the spin has not
    // got that far.
    ASSERT_GT(std::fabs(p.roll.current) / kTwoPi, 0.05f);
    p.velocity = Vector3(0, 0, 0);
    // The boost falls in a straight line from 1.57 at 0 to 1 at a full turn; at pi it would be
    // 1.285.
    const float boost = (1.0f - p.rollBoost.current / kTwoPi) * 0.57f + 1.0f;
    EXPECT_GT(boost, 1.0f);
    EXPECT_LT(boost, 1.57f);
    p.steer(dt, true, game().play, kFull, 1.0f);
    EXPECT_NEAR(p.velocity.getX(), 11.0f * boost * dt, 1e-4f);
    // Over after 0.45 s: both eases clear, speed limit 40 again.
    for (int n = 0; n < 30; ++n) {
        p.act(dt, true, game().play);
    }
    EXPECT_FALSE(p.isRolling());
    EXPECT_EQ(p.roll.current, 0.0f);
    EXPECT_FALSE(p.isIntangible());
    // The limit is applied first and the decay after it: 200 is cut to 40, then 40 x 0.92 = 36.8.
    p.velocity = Vector3(200, 0, 0);
    p.act(dt, true, game().play);
    EXPECT_FLOAT_EQ(p.velocity.getX(), 40.0f * 0.92f);

    // Toward -2 pi: never intangible.
    p.startRoll(kFullLeft);
    EXPECT_FLOAT_EQ(p.roll.target, -kTwoPi);
    // 27 steps of 1/60 s make up the 0.45 s of a roll, so the check covers the spin from start to
    // end.
    for (int n = 0; n < 27; ++n) {
        p.act(dt, true, game().play);
        EXPECT_FALSE(p.isIntangible()) << n;
    }
}

TEST_F(Mg16Player, RollStartFoldsTheBoostAndTheChangeHandsTheRollOver) {
    armedParty();
    Mg16::ChrPlayer& p = player();
    // Left over from an earlier roll and past half a turn, 5.0 is mirrored to 2 pi - 5 = 1.283, so
    // the new roll starts with a larger boost than 5.0 would give.
    p.rollBoost.current = 5.0f;
    p.startRoll(kNone);
    EXPECT_FLOAT_EQ(p.rollBoost.start, kTwoPi - 5.0f) << "above pi it folds";
    EXPECT_FLOAT_EQ(p.rollBoost.duration, 1.35f);
    EXPECT_FLOAT_EQ(p.roll.target, kTwoPi) << "no stick: toward +2 pi";
    // The roll is advanced before the copy; with it still at its start, equal values could also
    // come from a freshly started roll.
    p.act(0.1f, true, game().play);
    auto& next = static_cast<Mg16::ChrPlayer&>(*game().play.party[1]);
    p.copyStateTo(next);
    EXPECT_TRUE(next.isRolling());
    EXPECT_FLOAT_EQ(next.roll.current, p.roll.current);
    EXPECT_FLOAT_EQ(next.rollBoost.elapsed, p.rollBoost.elapsed);
}

TEST_F(Mg16Player, TheFadeAndTheHurtFlashColourTheCharacter) {
    armedParty();
    Mg16::ChrPlayer& p = player();
    p.fade.set(0.4f, 0.0f, 0);
    p.act(0.01f, true, game().play);
    EXPECT_FLOAT_EQ(p.alpha, 0.4f);
    EXPECT_FLOAT_EQ(p.brightness, 0.4f);
    EXPECT_FLOAT_EQ(p.charWork->getColor().current.getW(), 0.4f);
    // No act() follows, so the fade must be set to 1 by setOnStage() itself, replacing the 0.4
    // from above.
    p.setOnStage(true);
    EXPECT_FLOAT_EQ(p.fade.current, 1.0f) << "on stage: shown at once";
    EXPECT_FALSE(p.onDamage(10));
    EXPECT_FLOAT_EQ(p.flashTime, 0.9f);
    // The flash drops the colour to 0.9 and eases it back to 1. onDamage() sets this up on its
    // own, again without an act() in between.
    EXPECT_FLOAT_EQ(p.charWork->getColor().current.getX(), 0.9f);
    EXPECT_FLOAT_EQ(p.charWork->getColor().target.getX(), 1.0f) << "fades back over 0.9 s";
}

TEST_F(Mg16Player, AHurtMemberCriesOutByItsCharacterId) {
    const struct {
        const char* key;
        std::uint16_t id;
        std::int32_t first;
    } cases[] = {{"quill", 1, 5229}, {"ravel", 10, 2934}, {"orsela", 12, 3536}, {"nerith", 13, 3734}, {"zed", 20, 0}};
    for (const auto& c : cases) {
        Mg16::Chr& member = character(c.key, c.id);
        // The same counter is set twice, once to draw the number here and once so that
        // playHurtVoice() draws it again. The remainder 0 to 2 is added to the first voice, so id
        // 1 asks for one of 5229 to 5231.
        setRandomCounter(40 + c.id);
        const std::int32_t n = static_cast<std::int32_t>(randomUint() % 3u);
        setRandomCounter(40 + c.id);
        // Without this, a message from the previous character could satisfy the check, or break
        // the one that expects none.
        m_log.clear();
        member.playHurtVoice();
        // No voice table here: the voice asked for is reported by its id.
        if (c.first != 0) {
            EXPECT_TRUE(logged(1, "未定義のボイスを参照しました: " + std::to_string(c.first + n))) << c.key;
        } else {
            EXPECT_FALSE(logged(1, "未定義のボイスを参照しました")) << "no voice for another id";
        }
    }
}

TEST_F(Mg16Player, AShortChargeFiresNothingAndALongerOneAPartialVolley) {
    armedParty();
    player().chargeFullTime = 2.5f;
    hold(kCharge);
    game().updatePlayerControl(0.1f);
    EXPECT_FLOAT_EQ(game().chargeTime, 0.1f);
    release(kCharge);
    // A step of 0 lets the release be seen without adding any time, so the charge judged is
    // exactly the 0.1 s from before.
    game().updatePlayerControl(0.0f);
    EXPECT_EQ(activeShots(), 0u) << "4 % of the charge";
    EXPECT_EQ(game().chargeTime, 0.0f) << "the release resets the charge";

    hold(kCharge);
    // 0.125 of 2.5 s is 5 %, which fires, while the 4 % above does not. The same 5 % then sets the
    // power scale.
    game().updatePlayerControl(0.125f);
    release(kCharge);
    game().updatePlayerControl(0.0f);
    ASSERT_EQ(activeShots(), 1u) << "the normal row only";
    EXPECT_FLOAT_EQ(game().shots[0].powerScale, 1.09f) << "1 + 0.05 x 1.8 for character 1";
}

TEST_F(Mg16Player, AFullChargeFiresTheChargeRowsAndHoldsTheButtons) {
    armedParty();
    player().chargeFullTime = 2.5f;
    hold(kCharge);
    // The charge time passes 2.5 s in the third step, and it takes a fourth update to raise
    // chargeFull.
    for (int n = 0; n < 3; ++n) {
        game().updatePlayerControl(1.0f);
    }
    EXPECT_EQ(game().chargeFull, 0) << "full is seen on the frame after the time is reached";
    game().updatePlayerControl(1.0f);
    EXPECT_EQ(game().chargeFull, 1);
    release(kCharge);
    game().updatePlayerControl(0.0f);
    ASSERT_EQ(activeShots(), 1u);
    EXPECT_TRUE(game().shots[0].row->hasAny(MG16Shot::kCharge));
    EXPECT_FLOAT_EQ(game().inputDelay[0], 0.75f);
    EXPECT_FLOAT_EQ(game().inputDelay[2], 0.75f);
    EXPECT_EQ(game().chargeFull, 0);
}

TEST_F(Mg16Player, BothHeldIsRapidFireAtTheRowsInterval) {
    armedParty();
    hold(kCharge);
    hold(kRapidFire);
    // For this row moveScale acts as the time between shots: a wait of 0.4 s fires nothing, one of
    // 0.5 s fires a single shot and starts again from 0.
    player().timeSinceShot = 0.4f;
    game().updatePlayerControl(0.1f);
    EXPECT_EQ(activeShots(), 0u) << "moveScale 0.5 not reached";
    EXPECT_EQ(game().chargeTime, 0.0f) << "no charging";
    player().timeSinceShot = 0.5f;
    game().updatePlayerControl(0.1f);
    EXPECT_EQ(activeShots(), 1u);
    EXPECT_EQ(player().timeSinceShot, 0.0f);
}

TEST_F(Mg16Player, TheChangeRotatesTheLiveMembers) {
    fourMembers();
    Mg16::Chr* a = game().play.party[0];
    Mg16::Chr* b = game().play.party[1];
    Mg16::Chr* c = game().play.party[2];
    Mg16::Chr* d = game().play.party[3];
    // A place away from the origin, so that the newcomer having taken it over can be told from one
    // that stayed where it was.
    a->setPosition(3.0f, 1.0f, 0.0f);
    press(kChange);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().play.party[0], b);
    EXPECT_EQ(game().play.party[1], c);
    EXPECT_EQ(game().play.party[2], d);
    EXPECT_EQ(game().play.party[3], a);
    EXPECT_FLOAT_EQ(b->position.getX(), 3.0f) << "the newcomer takes the place";
    EXPECT_EQ(b->onStage, 1);
    EXPECT_EQ(a->onStage, 0);
    EXPECT_FLOAT_EQ(game().uiMgr->partyBars[0]->maxValue, static_cast<float>(b->maxHp)) << "the newcomer's bar";
    EXPECT_FLOAT_EQ(game().uiMgr->partyBars[3]->maxValue, static_cast<float>(a->maxHp));
    for (float delay : game().inputDelay) {
        EXPECT_FLOAT_EQ(delay, 0.2f);
    }

    // [B, C, D, A] with C down: [B, D, A, C]; B stays, yet the change counts.
    c->hp = 0;
    // The 0.2 s of the first change is cleared by hand, so it cannot hold back the next press, and
    // a 0.2 read afterwards must come from the second change.
    std::fill(std::begin(game().inputDelay), std::end(game().inputDelay), 0.0f);
    press(kChange);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().play.party[0], b);
    EXPECT_EQ(game().play.party[1], d);
    EXPECT_EQ(game().play.party[2], a);
    EXPECT_EQ(game().play.party[3], c);
    EXPECT_FLOAT_EQ(game().inputDelay[0], 0.2f);

    // Nobody else alive: nothing moves and no delay.
    a->hp = d->hp = 0;
    // Cleared once more, so that the delay still being 0 at the end proves that no change took
    // place.
    std::fill(std::begin(game().inputDelay), std::end(game().inputDelay), 0.0f);
    press(kChange);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().play.party[0], b);
    EXPECT_EQ(game().inputDelay[0], 0.0f);
}

TEST_F(Mg16Player, AnUnreadyFirstAssistKeepsTheSecondFromStartingThatFrame) {
    armedParty();
    MG16Assist heal;
    heal.assistId = 4;
    heal.gaugeAmount = 30.0f;
    heal.duration = 12.0f;
    heal.used = true;
    readyAssist(1, heal);
    // Hiding the slot is what makes the first assist unready. The second is fully charged, so only
    // the first button pressed in the same frame can keep it from starting.
    game().uiMgr->assistSlots[0]->hide();
    press(kFirstAssist);
    press(kSecondAssist);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().play.assistEffectRow, Mg16::kNoAssist);
    press(kSecondAssist);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().play.assistEffectRow, 4);
    EXPECT_EQ(game().uiMgr->runningAssistSlot, 1);
    EXPECT_FLOAT_EQ(game().uiMgr->assistTime, 12.0f);
    const Mg16::UIItem_assistUse& use = *game().uiMgr->assistUse;
    EXPECT_FALSE(isUIItemHidden(&use));
    EXPECT_FLOAT_EQ(use.bar->maxValue, 12.0f);
    EXPECT_FLOAT_EQ(use.bar->value.current, 12.0f);
    EXPECT_FLOAT_EQ(use.backImage->getImageUv(0).getY(), 448.0f + 96.0f * 4.0f) << "the row of assist 4";
    EXPECT_FLOAT_EQ(game().uiMgr->assistStartTime, 0.85f);
    EXPECT_FALSE(isUIItemHidden(game().uiMgr->assistEffectA)) << "the cut-in shows";
    // One runs: another press starts nothing.
    readyAssist(0, heal);
    // Slot 0 has just been made ready, so the running assist is all that stands in its way; had it
    // started, the running slot would read 0 and not 1.
    game().uiMgr->runningAssistSlot = 1;
    press(kFirstAssist);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().uiMgr->runningAssistSlot, 1);
}

TEST_F(Mg16Player, TheHealingAssistTicksByItsIntervalAndAnEmptyIntervalHealsNothing) {
    armedParty();
    MG16Assist heal;
    heal.assistId = 2;
    // For the healing assist these two fields have other uses: shotPowerScale is the seconds
    // between ticks and moveSpeedScale the percentage of maximum hp given by each tick.
    heal.shotPowerScale = 1.0f;
    heal.moveSpeedScale = 10.0f;
    heal.used = true;
    readyAssist(0, heal);
    // The assist is put into its running state directly, so no button press or start time comes
    // before the first tick.
    game().uiMgr->runningAssistSlot = 0;
    game().play.assistEffectRow = 2;
    game().play.lastAssistResult = 5;
    Mg16::Chr& a = *game().play.party[0];
    Mg16::Chr& b = *game().play.party[1];
    a.hp = 100;
    b.hp = 0;
    // 2.5 s at one tick per second gives two ticks, and the remaining 0.5 s is carried over in
    // assistHealTime. Each member heals by its own maximum: 50 a tick for the first, 70 for the
    // second.
    game().updatePlayerControl(2.5f);
    EXPECT_EQ(a.hp, 100 + 2 * 50) << "two ticks of 10 % of 500";
    EXPECT_EQ(b.hp, 2 * 70) << "a member at 0 comes back";
    EXPECT_FLOAT_EQ(game().play.assistHealTime, 0.5f);
    // The change reaches the game through the row's address. Ticks of no length would never use up
    // the elapsed time, so this case has to be left out whole: no healing, and the carried 0.5 s
    // stays. With the old interval, 0.5 + 2.5 s would have given three more ticks.
    heal.shotPowerScale = 0.0f;
    game().updatePlayerControl(2.5f);
    EXPECT_EQ(a.hp, 200);
    EXPECT_FLOAT_EQ(game().play.assistHealTime, 0.5f) << "the interval unchanged";
}

TEST_F(Mg16Player, TheBombButtonNeedsAFullGaugeAndItsEffect) {
    armedParty();
    Mg16::UIItem_bombGuage& gauge = *game().uiMgr->bombGauge;
    game().uiMgr->partyBars[0]->show();
    gauge.show();
    gauge.value = 200.0f;
    press(kBomb);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().bombUser, nullptr);
    // Full, but the effect of character 1's bomb (2338) is not loaded: the
    // button does nothing, the gauge stays full.
    gauge.value = 280.0f;
    // Rules out the gauge as the reason why nothing happens below, which leaves only the effect.
    ASSERT_TRUE(game().uiMgr->isBombReady());
    press(kBomb);
    game().updatePlayerControl(0.01f);
    EXPECT_EQ(game().bombUser, nullptr);
    EXPECT_FLOAT_EQ(gauge.value, 280.0f);
    EXPECT_EQ(game().pauseStep, 0);
}

TEST_F(Mg16Player, TheRollButtonWaitsForItsDelayAndDimsTheRoller) {
    armedParty();
    // The update takes 0.01 s, so most of the delay is still left when the button is read.
    game().inputDelay[1] = 0.1f;
    press(kRoll);
    game().updatePlayerControl(0.01f);
    EXPECT_FALSE(player().isRolling());
    game().inputDelay[1] = 0.0f;
    press(kRoll);
    game().updatePlayerControl(0.01f);
    EXPECT_TRUE(player().isRolling());
    EXPECT_FLOAT_EQ(game().inputDelay[0], 0.3f);
    // At roll pi the brightness dips to 0.6.
    player().roll.current = 3.1415927f;
    // The roll is placed at half a turn by hand, and the step of 0 keeps it there while the
    // brightness is worked out.
    game().updatePlayerControl(0.0f);
    EXPECT_NEAR(player().brightness, 0.6f, 1e-6f);
}

}  // namespace
