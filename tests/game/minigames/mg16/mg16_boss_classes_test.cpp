// The stage shooter's boss classes on bare field characters: their
// decisions on given hit points, history and flags, their one-shot attacks,
// their rests, and Orsela's companions and her request-bound action.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::N;
using Mg16Test::S;
using Mg16Test::Vector3;

// Builds one or two bosses on bare field characters, writes hit points, flags, history or state
// straight into their fields, and checks what their own methods make of them. think takes one
// decision and sets the next state, updateAction, update and die carry states out or react to
// requests, and the cases call them by hand in the order under test. Consecutive calls are not
// independent: spent one-shots, the state history and the rest timer carry over from one to the
// next. The play state is shared by all bosses of a case, so difficulty, the requested boss and
// the partner id stay as last set.
class Mg16BossClasses : public Mg16Test::Mg16Game {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        // These two rows serve the Orsela cases, which look their characters up under the boss_11
        // keys; the other cases use boss_10, which is not added here.
        rows.push_back(Mg16Test::chara("boss_11", 4561, 3, 1000, "L", 10));
        rows.push_back(Mg16Test::chara("boss_11_otomo", 4556, 2, 100));
    }
    // A boss of the class on a bare field character of the id, at full hit points.
    template <typename Boss>
    Boss& make(const char* key, std::uint16_t id) {
        // The boss holds a plain pointer to its field character, while m_charas owns that
        // character. Growing the vector moves the unique_ptrs, not the characters, so pointers of
        // bosses made earlier stay valid.
        auto* b = new Boss();
        m_charas.push_back(std::make_unique<CharWork>(id));
        b->charWork = m_charas.back().get();
        b->init(game().dataTable->findChara(-1, key), game().play);
        // Set after init so that the row's own figures cannot win. With 1000 as the full amount,
        // hit points in the cases read as tenths of a per cent: 500 is half, 250 a quarter.
        b->maxHp = b->hp = 1000;
        (void)game().chars.pushBack(b);
        return *b;
    }
    // Leaves the boss in its rest with the history given, oldest first.
    static void history(Mg16::ChrBoss& b, std::initializer_list<std::uint32_t> states) {
        // Going through setState records each value, so the last one given is both the current
        // state and the newest history entry. The lists end with the rest state for that reason: a
        // decision taken right after an attack would go to the rest rule instead.
        for (std::uint32_t s : states) {
            b.setState(s);
        }
    }
};

TEST_F(Mg16BossClasses, MordrakeRestsFirstThenTakesHisAttacksByHalf) {
    auto& m = make<Mg16::ChrBoss_Mordrake>("boss_10", 4560);
    game().play.difficulty = 1;
    // A direct assignment leaves the history and the entered mark alone, which setState would both
    // change.
    m.state = Mg16::ChrBoss::READY;
    m.think(0.0f, game().play);
    EXPECT_EQ(m.state, Mg16::ChrBoss::IDLE);
    EXPECT_FLOAT_EQ(m.actionTimer, 3.0f) << "the first rest";
    // This is one and a half times pi, three quarters of a full turn in radians.
    EXPECT_FLOAT_EQ(m.phase, 4.712389f);
    // Above half: the first attack, then (after a rest) the second.
    m.think(0.0f, game().play);
    EXPECT_EQ(m.state, 6u);
    m.think(0.0f, game().play);
    EXPECT_EQ(m.state, Mg16::ChrBoss::IDLE) << "a rest between attacks";
    // The rest is a random part from 1.0 up to 1.5 plus 0.8 for each difficulty step below 3.
    // Difficulty 1 is two steps below, so the bounds are 2.6 and 3.1 seconds.
    EXPECT_GE(m.actionTimer, 1.0f + 1.6f);
    EXPECT_LT(m.actionTimer, 1.5f + 1.6f) << "two difficulty steps below 3";
    m.think(0.0f, game().play);
    EXPECT_EQ(m.state, 7u);
    // At exactly half: the second half's rules; 8 is not among the newest.
    m.hp = 500;
    m.state = Mg16::ChrBoss::IDLE;
    // Records a rest as the newest entry after attack 7, so that the next decision is free to pick
    // an attack.
    m.setState(Mg16::ChrBoss::IDLE);
    m.think(0.0f, game().play);
    EXPECT_EQ(m.state, 8u);
    EXPECT_TRUE(m.halfTold);
    EXPECT_TRUE(m.isScripted()) << "state 8 plays out by its script";
    // At a quarter: 8 once more, whatever the history.
    m.hp = 250;
    // The boss is still in attack 8 with no rest in between, so getting 8 again shows that the
    // quarter-health one-shot is looked at before the rest rule.
    m.think(0.0f, game().play);
    EXPECT_EQ(m.state, 8u);
    EXPECT_TRUE(m.lowDone);
    m.think(0.0f, game().play);
    EXPECT_EQ(m.state, Mg16::ChrBoss::IDLE) << "the one-shot is spent: the rest rule";
}

TEST_F(Mg16BossClasses, MordrakeWeighsHisFirstTwoAttacksOnceTheOthersAreRecent) {
    auto& m = make<Mg16::ChrBoss_Mordrake>("boss_10", 4560);
    // With both opening attacks marked as taken, the decision falls through to the weighted draw.
    m.firstDone = m.secondDone = true;
    history(m, {8, 5, 9, 5});
    std::uint32_t six = 0;
    std::uint32_t seven = 0;
    // Fixed counters make the draws repeatable. Weights of 8 and 2 should give about 160 to 40
    // over 200 draws; the check below asks only for more than two to one, which leaves room for an
    // uneven run.
    for (std::uint32_t counter = 0; counter < 200; ++counter) {
        setRandomCounter(counter);
        m.think(0.0f, game().play);
        six += m.state == 6 ? 1u : 0u;
        seven += m.state == 7 ? 1u : 0u;
        (void)m.stateHistory.reset();
        // think has put its own pick at the head of the history, so the history is emptied and
        // filled again. Otherwise the next round would start from an attack and its weights would
        // differ.
        history(m, {8, 5, 9, 5});
    }
    // The sum matters as much as the ratio: a single rest or other attack among the 200 decisions
    // would make it fall short.
    EXPECT_EQ(six + seven, 200u) << "6 weighs 8, 7 weighs 2";
    EXPECT_GT(six, seven * 2);
}

TEST_F(Mg16BossClasses, OrselasOneShotsComeOnePerDecisionInTheirOrder) {
    auto& o = make<Mg16::ChrBoss_Orsela>("boss_11", 4561);
    // Dropping straight to half makes four of the five steps due at the same moment. Each decision
    // spends one of them, so none is lost when a large hit crosses several bounds at once.
    o.hp = 500;
    const std::uint32_t expected[] = {7, 9, 9, 9};
    for (std::uint32_t want : expected) {
        o.think(0.0f, game().play);
        EXPECT_EQ(o.state, want);
    }
    EXPECT_TRUE(o.steps[0] && o.steps[1] && o.steps[2] && o.steps[3]);
    EXPECT_FALSE(o.steps[4]) << "25 % not reached";
    o.think(0.0f, game().play);
    EXPECT_EQ(o.state, Mg16::ChrBoss::IDLE) << "then the rest rule";
    // The rest is at most 0.3 seconds before the difficulty term, for which 1.6 is the amount at
    // difficulty 1.
    EXPECT_LT(o.actionTimer, 0.3f + 1.6f);
}

TEST_F(Mg16BossClasses, OrselaActsOnlyWhileSheIsTheRequestedBoss) {
    auto& o = make<Mg16::ChrBoss_Orsela>("boss_11", 4561);
    o.setState(Mg16::ChrBoss::IDLE);
    o.actionTimer = 1.0f;
    // The timer is set beforehand so that a frozen rest can be told from one that runs: without
    // the request it has to stay at 1.0.
    EXPECT_FALSE(o.updateAction(0.5f, game().play));
    EXPECT_FLOAT_EQ(o.actionTimer, 1.0f) << "not even the base part runs";
    game().play.bossRequest = 1;
    game().play.bossRequestValue = 4561;
    EXPECT_FALSE(o.updateAction(0.5f, game().play));
    EXPECT_FLOAT_EQ(o.actionTimer, 0.5f);
    EXPECT_TRUE(o.seekY) << "she hovers while resting";
    // The first half second left 0.5, and this one uses it up. A true result from updateAction
    // tells the caller that think is due.
    EXPECT_TRUE(o.updateAction(0.5f, game().play)) << "rested: the next decision";
    EXPECT_FLOAT_EQ(o.maxSpeed, 5.0f);
}

TEST_F(Mg16BossClasses, OrselaLaunchesOnlyHerDownOrUnlaunchedCompanions) {
    auto& o = make<Mg16::ChrBoss_Orsela>("boss_11", 4561);
    Mg16::Chr& first = character("boss_11_otomo", 4556);
    // She is alive from the start, so the first launch can come only from companionOut still being
    // false, not from her being down.
    first.hp = 100;
    game().play.bossRequestValue = 4561;
    o.setPosition(1.0f, 2.0f, 20.0f);
    // The request is a one-time flag: updateCompanions clears it on handling it, even when nobody
    // is launched, so it is raised again before each call.
    o.companionsRequested = true;
    o.updateCompanions(game().play, game().chars);
    EXPECT_FALSE(o.companionsRequested);
    EXPECT_EQ(o.companions[0], &first);
    EXPECT_TRUE(o.companionOut[0]);
    EXPECT_EQ(o.companions[1], nullptr) << "no character carries 4557: skipped";
    EXPECT_FALSE(o.companionOut[1]);
    // Offsets from the rows' heights: 1.5 x 2 = 3 for both.
    EXPECT_FLOAT_EQ(first.followOffset.getX(), -3.0f);
    EXPECT_FLOAT_EQ(first.followOffset.getY(), 3.0f - 3.0f);
    // Still up: left alone; down: out again.
    first.followOffset = Vector3(0, 0, 0);
    o.companionsRequested = true;
    o.updateCompanions(game().play, game().chars);
    EXPECT_FLOAT_EQ(first.followOffset.getX(), 0.0f) << "alive: not launched again";
    EXPECT_FALSE(o.companionsRequested);
    first.hp = 0;
    o.companionsRequested = true;
    o.updateCompanions(game().play, game().chars);
    EXPECT_FLOAT_EQ(first.followOffset.getX(), -3.0f);
    // Her death takes the companions still up with her.
    first.hp = 40;
    o.die(game().play);
    EXPECT_EQ(first.hp, 0);
    EXPECT_EQ(o.state, Mg16::ChrBoss::DYING);
}

TEST_F(Mg16BossClasses, HaldursChargeRunsItsThreeStepsAndTracksThePlayersSide) {
    auto& h = make<Mg16::ChrBoss_Haldur>("boss_10", 4562);
    game().play.difficulty = 2;
    // Starts inside the charge by direct assignment. Its steps 7, 8 and 9 follow one another
    // without consulting the rest rule or the weights, and only the end of 9 leads to a rest.
    h.state = 7;
    h.think(0.0f, game().play);
    EXPECT_EQ(h.state, 8u);
    h.think(0.0f, game().play);
    EXPECT_EQ(h.state, 9u);
    h.think(0.0f, game().play);
    EXPECT_EQ(h.state, Mg16::ChrBoss::IDLE);
    // Difficulty 2 is one step below 3, so 0.8 is added once and the rest lies between 2.8 and 3.3
    // seconds.
    EXPECT_GE(h.actionTimer, 2.0f + 0.8f);
    EXPECT_LT(h.actionTimer, 2.5f + 0.8f);
    // The tracking: toward 2 units inside the player's side, by the
    // difficulty's divisor (4 - difficulty), 10 u/s more beyond 2 units.
    Mg16::Chr& p = character("quill", 1);
    game().play.party[0] = &p;
    const struct {
        float playerX;
        std::int32_t difficulty;
        float moved;
    } cases[] = {
        {0.0f, 3, 2.0f * 0.1f},                    // target 2, divisor 1
        {0.0f, 1, 2.0f / 3.0f * 0.1f},             // divisor 3
        {-1.0f, 3, 1.0f * 0.1f},                   // target 1
        {10.0f, 3, 10.0f * 0.1f + (8.0f - 1.0f) * 0.1f},  // target 8: catch-up first
    };
    // In the last case the target is 10 - 2 = 8 and the gap is 8, so the catch-up moves 10 x 0.1 =
    // 1 first; the remaining 7 then give 7 x 0.1 = 0.7, 1.7 in all. A gap of exactly 2, as in the
    // first case, gets no catch-up. At or left of the middle the 2 units are added instead: -1
    // gives 1.
    for (const auto& c : cases) {
        p.setPosition(c.playerX, 0.0f, 0.0f);
        game().play.difficulty = c.difficulty;
        // track moves on from the current offset, so each case has to begin at zero again.
        h.offsetX.set(0.0f, 0.0f, 0);
        h.track(0.1f, game().play);
        EXPECT_NEAR(h.offsetX.current, c.moved, 1e-5f) << c.playerX << " " << c.difficulty;
        EXPECT_EQ(h.offsetX.duration, 0.0f) << "set at once";
    }
}

TEST_F(Mg16BossClasses, HaldurTakesHisFourthAttackAtEachQuarterAndAlternatesSides) {
    auto& h = make<Mg16::ChrBoss_Haldur>("boss_10", 4562);
    // 70 % is under the first bound but over the second, so one fourth attack is due here and the
    // other waits for the drop to 400.
    h.hp = 700;
    h.think(0.0f, game().play);
    EXPECT_EQ(h.state, 11u) << "75 %";
    h.think(0.0f, game().play);
    EXPECT_EQ(h.state, 6u) << "above half: the first attack";
    h.hp = 400;
    h.think(0.0f, game().play);
    EXPECT_EQ(h.state, 11u) << "50 %";
    h.think(0.0f, game().play);
    EXPECT_EQ(h.state, 7u) << "below half: the first charge";
    EXPECT_TRUE(h.isScripted());
    // The third attack flips the side on each entry.
    const bool before = h.side;
    for (bool expected : {!before, before}) {
        // Entering the state anew matters although it is the same state: the flip belongs to the
        // entry, which is why it shows even with no time passing.
        h.setState(10);
        h.updateAction(0.0f, game().play);
        EXPECT_EQ(h.side, expected);
    }
    // Dying during the charge: placed on the ground at the end.
    h.setPosition(2.0f, 1.0f, 30.0f);
    h.state = 8;
    // Clears the mark of a fresh state. With it still set, the first updateAction after die would
    // just clear it and the boss would be DEAD one frame later.
    h.stateEntered = false;
    h.die(game().play);
    EXPECT_FLOAT_EQ(h.anchorPosition.getY(), -5.9f);
    h.updateAction(0.1f, game().play);
    EXPECT_EQ(h.state, Mg16::ChrBoss::DEAD);
    EXPECT_FLOAT_EQ(h.position.getY(), -5.9f);
}

TEST_F(Mg16BossClasses, KoltaHeldAtHalfRunsTheChangeBeforeAnything) {
    auto& k = make<Mg16::ChrBoss_Kolta>("boss_10", 4566);
    Zizuz::PArray<Mg16::Chr*>& chars = game().chars;
    // Without the half guard nothing holds it: no change.
    (void)game().changeHp(k, -600, false, true, false);
    k.update(0.1f, true, game().play, chars);
    EXPECT_FALSE(k.changeRequested);
    // With it the hit points stop at half plus 2 and the change is asked for.
    k.hp = k.maxHp;
    k.onStage = 1;
    // The guard flag makes the difference from the first hit: 1000 - 600 would be 400, past half,
    // so the loss is cut short at 500 + 2.
    k.flags |= Mg16::Chr::kHalfGuard;
    (void)game().changeHp(k, -600, false, true, false);
    EXPECT_EQ(k.hp, 502);
    // update is what notices the held hit points and raises the request; think only acts on it, so
    // update has to run first.
    k.update(0.1f, true, game().play, chars);
    EXPECT_TRUE(k.changeRequested);
    EXPECT_FLOAT_EQ(k.appearPosition.getX(), 6.0f);
    EXPECT_FLOAT_EQ(k.rangeX, 10.0f);
    EXPECT_NE(k.charWork->getObjectFlags() & 0x80u, 0u);
    // Even as the partner the change comes first, then 12 and 13.
    game().play.specialBossId = 4566;
    for (std::uint32_t want : {14u, 12u, 13u}) {
        k.think(0.0f, game().play);
        EXPECT_EQ(k.state, want);
    }
    EXPECT_FALSE(k.isScripted() && k.state == 14) << "the change's own state is not scripted";
    // Then, the partner, it supports for 8, 11 or 14 s by difficulty.
    for (const auto& [difficulty, seconds] : {std::pair{3, 8.0f}, std::pair{2, 11.0f}, std::pair{1, 14.0f}}) {
        game().play.difficulty = difficulty;
        k.state = 6;
        k.think(0.0f, game().play);
        EXPECT_EQ(k.state, 11u);
        EXPECT_FLOAT_EQ(k.actionTimer, seconds);
    }
}

TEST_F(Mg16BossClasses, BrisaChangesInWhereHerPartnerStoodOnceSheIsNoLongerThePartner) {
    auto& b = make<Mg16::ChrBoss_Brisa>("boss_10", 4564);
    auto& k = make<Mg16::ChrBoss_Kolta>("boss_10", 4565);
    // The position is put on the field character and not on the boss, because that is where Brisa
    // reads her partner's place from when she takes over.
    k.charWork->ObjectBase::setPosition(Vector3(4, 1, 33));
    Mg16::PlayState& play = game().play;
    play.specialBossId = 4564;
    b.think(0.0f, play);
    EXPECT_EQ(b.state, 11u) << "the partner supports";
    b.update(0.1f, true, play, game().chars);
    EXPECT_TRUE(b.waitingForPartner) << "still the partner";
    // Handing the partner id to the other boss ends her support. The next update finds that boss,
    // copies its place into swapPosition and zeroes her timer, so that the next decision need not
    // wait.
    play.specialBossId = 4565;
    b.update(0.1f, true, play, game().chars);
    EXPECT_FALSE(b.waitingForPartner);
    EXPECT_EQ(b.partner, &k);
    EXPECT_FLOAT_EQ(b.swapPosition.getZ(), 33.0f);
    EXPECT_FLOAT_EQ(b.appearPosition.getZ(), 18.0f);
    EXPECT_FLOAT_EQ(b.rangeX, 7.0f);
    EXPECT_EQ(b.actionTimer, 0.0f);
    b.think(0.0f, play);
    EXPECT_EQ(b.state, 12u) << "she changes in before her first attack";
    b.think(0.0f, play);
    EXPECT_EQ(b.state, 13u);
    // swapPosition is applied by state 13 when it runs, not when it is chosen, so an updateAction
    // is needed before her place can be checked.
    b.updateAction(0.0f, play);
    EXPECT_FLOAT_EQ(b.position.getZ(), 33.0f);
    // Her death ends her partner too.
    k.setState(6);
    b.die(play);
    EXPECT_EQ(k.state, Mg16::ChrBoss::DYING);
}

TEST_F(Mg16BossClasses, BrisaAloneFightsWithoutHoverAndChangesInAtTheOrigin) {
    auto& b = make<Mg16::ChrBoss_Brisa>("boss_10", 4564);
    // An id that no character carries makes the search for the partner come back empty, and the
    // change-in has to work with a null partner.
    b.partnerId = 4599;
    Mg16::PlayState& play = game().play;
    b.setState(11);
    b.update(0.1f, true, play, game().chars);
    EXPECT_FALSE(b.waitingForPartner) << "no longer the partner";
    EXPECT_EQ(b.partner, nullptr) << "no character carries the id";
    b.think(0.0f, play);
    b.think(0.0f, play);
    b.updateAction(0.0f, play);
    EXPECT_EQ(b.position.getZ(), 0.0f) << "swapPosition stays the origin";
    // The half-health attack once, with the retreat pending.
    b.joined = true;
    b.hp = 500;
    b.think(0.0f, play);
    EXPECT_EQ(b.state, 9u);
    EXPECT_TRUE(b.retreatPending);
    // With no partner to end as well, her death has to cope with the null pointer.
    b.die(play);
    EXPECT_EQ(b.state, Mg16::ChrBoss::DYING);

    auto& alone = make<Mg16::ChrBoss_Brisa>("boss_10", 4563);
    alone.setState(Mg16::ChrBoss::IDLE);
    alone.updateAction(0.1f, play);
    EXPECT_FALSE(alone.seekY) << "waiting for her partner she does not hover";
}

TEST_F(Mg16BossClasses, VeshsChannelIsItsRollWhateverTheIndex) {
    auto& v = make<Mg16::ChrBoss_Vesh>("boss_10", 4567);
    // Index 2 and index 0 are both given, and both end up in roll.
    v.setChannel(2, 30.0f, 0.0f);
    EXPECT_FLOAT_EQ(v.roll.current, 30.0f) << "time 0: at once";
    // A timed change starts from the current value, the 30 set just before, and not from zero.
    v.setChannel(0, -10.0f, 2.0f);
    EXPECT_FLOAT_EQ(v.roll.start, 30.0f);
    EXPECT_FLOAT_EQ(v.roll.target, -10.0f);
    EXPECT_FLOAT_EQ(v.roll.duration, 2.0f);
    EXPECT_FLOAT_EQ(v.channels[0].target, 0.0f) << "the channels stay as they were";
}

TEST_F(Mg16BossClasses, VeshsOrbitWrapsAtFourPiWithItsSideFlipped) {
    auto& v = make<Mg16::ChrBoss_Vesh>("boss_10", 4567);
    v.orbitReversed = true;
    const float pi = 3.14159265f;
    const struct {
        float phase;
        float x;
    } cases[] = {{0.0f, 40.0f}, {pi, 0.0f}, {2.0f * pi, -40.0f}, {3.0f * pi, 0.0f}, {4.0f * pi - 0.001f, 40.0f}};
    // x follows 40 x cos(phase / 2) and z follows 24 x sin(phase) + 55, so z swings twice while x
    // swings once. The path closes only after 4 pi; at 2 pi x is still at -40, and a wrap there
    // would make the target jump across. The last case stops just short of the wrap.
    for (const auto& c : cases) {
        // orbit first advances the phase by the time given, so starting 0.01 early lands exactly
        // on the phase to be checked.
        v.phase = c.phase - 0.01f;
        v.orbit(0.01f);
        EXPECT_NEAR(v.seekTarget.getX(), c.x, 0.01f) << c.phase;
        EXPECT_NEAR(v.seekTarget.getZ(), 24.0f * std::sin(c.phase) + 55.0f, 0.01f);
    }
    v.phase = 4.0f * pi + 0.001f;
    v.orbit(0.01f);
    // The phase restarts at 0 and the excess of about 0.011 is dropped, not carried over.
    EXPECT_NEAR(v.phase, 0.0f, 1e-6f) << "past 4 pi back to 0";
    EXPECT_TRUE(v.seekX && v.seekY && v.seekZ);
}

TEST_F(Mg16BossClasses, VeshsDiveSeriesAndItsAngleToThePlayer) {
    auto& v = make<Mg16::ChrBoss_Vesh>("boss_10", 4567);
    Mg16::Chr& p = character("quill", 1);
    game().play.party[0] = &p;
    // A series of three dives from the orbit's end (counter fixed to odd).
    std::uint32_t counter = 0;
    do {
        // Looks for a counter whose draw is odd, which gives the longest series, four dives.
        // Drawing uses the counter up, so it is set again after the loop.
        setRandomCounter(++counter);
    } while ((randomUint() & 1u) == 0);
    setRandomCounter(counter);
    v.state = 8;
    v.think(0.0f, game().play);
    ASSERT_EQ(v.diveCount, 4);
    v.diveCount = 3;
    std::vector<std::uint32_t> run = {v.state};
    // The size limit ends the loop if state 13 is never reached; the comparison then fails instead
    // of the test hanging.
    while (v.state != 13 && run.size() < 12) {
        v.think(0.0f, game().play);
        run.push_back(v.state);
    }
    EXPECT_EQ(run, (std::vector<std::uint32_t>{11, 12, 11, 12, 11, 12, 13}));
    // The angle folded into -90..90 and held within 14 degrees.
    v.charWork->ObjectBase::setPosition(Vector3(0, 10, 30));
    p.setPosition(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(v.angleToPlayer(game().play), -14.0f) << "straight below: -90";
    p.setPosition(10.0f, 9.0f, 0.0f);
    // The player is 10 across and 1 below, and atan(1 / 10) is 5.71 degrees, inside the limit. The
    // depth of 30 between them plays no part.
    EXPECT_NEAR(v.angleToPlayer(game().play), -5.71f, 0.05f);
    // A death in a dive anchors the body on the ground.
    v.setPosition(3.0f, 5.0f, 40.0f);
    v.state = 12;
    v.die(game().play);
    EXPECT_FLOAT_EQ(v.anchorPosition.getY(), -9.5f);
    EXPECT_FLOAT_EQ(v.roll.target, 0.0f);
}

TEST_F(Mg16BossClasses, VeshTakesOffAtHalfAndThenOnlyFliesOrDives) {
    auto& v = make<Mg16::ChrBoss_Vesh>("boss_10", 4567);
    v.hp = 900;
    v.think(0.0f, game().play);
    EXPECT_EQ(v.state, Mg16::ChrBoss::IDLE) << "the rest rule";
    v.think(0.0f, game().play);
    EXPECT_EQ(v.state, 9u);
    v.hp = 450;
    v.think(0.0f, game().play);
    EXPECT_EQ(v.state, 6u) << "the take-off is forced first";
    // Twenty rounds sample the random choice. Each begins at the end of a dive series and takes
    // two decisions, of which only the second is checked.
    for (std::uint32_t n = 0; n < 20; ++n) {
        v.state = 13;
        v.think(0.0f, game().play);
        v.think(0.0f, game().play);
        EXPECT_TRUE(v.state == 6 || v.state == 11 || v.state == 14) << v.state;
        if (v.state == 11) {
            // A series begun here has two or three dives, while one that follows state 8 can have
            // four.
            EXPECT_TRUE(v.diveCount == 2 || v.diveCount == 3);
        }
    }
}

TEST_F(Mg16BossClasses, TalvoPowersUpAtHalfAndThenRestsBriefly) {
    auto& t = make<Mg16::ChrBoss_Talvo>("boss_10", 4568);
    t.hp = 800;
    t.think(0.0f, game().play);
    EXPECT_EQ(t.state, Mg16::ChrBoss::IDLE);
    EXPECT_GE(t.actionTimer, 1.0f + 1.6f) << "above half: [1, 1.5) and the difficulty term";
    t.hp = 700;
    t.think(0.0f, game().play);
    EXPECT_EQ(t.state, 8u) << "75 %";
    t.hp = 500;
    t.think(0.0f, game().play);
    EXPECT_EQ(t.state, 11u) << "the power-up";
    EXPECT_TRUE(t.poweredUp);
    EXPECT_TRUE(t.isScripted());
    t.think(0.0f, game().play);
    EXPECT_EQ(t.state, Mg16::ChrBoss::IDLE);
    // The limit of 2.1 lies below the 2.6 seconds that a rest above half lasts at least, so the
    // two cannot be confused.
    EXPECT_LT(t.actionTimer, 0.5f + 1.6f);
    t.think(0.0f, game().play);
    EXPECT_EQ(t.state, 9u) << "its fourth attack first after the power-up";
}

TEST_F(Mg16BossClasses, DarkAttacksAtOnceAndWarpsInNearAPlayerWhoMoved) {
    auto& d = make<Mg16::ChrBoss_Dark>("boss_10", 4569);
    Mg16::Chr& p = character("quill", 1);
    game().play.party[0] = &p;
    d.state = Mg16::ChrBoss::READY;
    d.think(0.0f, game().play);
    EXPECT_EQ(d.state, 7u) << "no opening rest";
    EXPECT_TRUE(d.isScripted());
    // Far from where it left: beside the player, within 12.
    d.anchorPosition = Vector3(0, 0, 25);
    // The place is within 1 of the player and then limited to 12 on either side: a player at 20
    // would give 19 to 21, which becomes 12, and one at -30 becomes -12.
    for (const auto& [playerX, low, high] : {std::tuple{5.0f, 4.0f, 6.0f}, std::tuple{20.0f, 12.0f, 12.0f},
                                              std::tuple{-30.0f, -12.0f, -12.0f}}) {
        p.setPosition(playerX, 0.0f, 0.0f);
        const float x = d.warpInPlace(game().play).getX();
        EXPECT_GE(x, low) << playerX;
        EXPECT_LE(x, high) << playerX;
    }
    // Near: on the circle (phase 0 gives x 12, 12 away from the anchor).
    p.setPosition(1.0f, 0.0f, 0.0f);
    // Fixing the phase makes the place on the circle predictable.
    d.phase = 0.0f;
    EXPECT_FLOAT_EQ(d.warpInPlace(game().play).getX(), 12.0f);
    // The fourth attack at half leaves no rest: the warp-in follows the
    // warp-out's end at once.
    d.hp = 400;
    d.setState(12);
    d.updateAction(0.1f, game().play);
    // Two calls are needed: the first uses up the mark of the fresh state, the second finds the
    // attack over and goes to the rest by itself, without a think.
    d.updateAction(0.1f, game().play);
    EXPECT_EQ(d.state, Mg16::ChrBoss::IDLE);
    EXPECT_EQ(d.actionTimer, 0.0f);
    d.updateAction(0.1f, game().play);
    EXPECT_TRUE(d.updateAction(0.1f, game().play)) << "the warp-out has ended";
    d.think(0.0f, game().play);
    EXPECT_EQ(d.state, 6u);
    d.updateAction(0.1f, game().play);
    EXPECT_FALSE(d.stateEntered) << "warped in on its first frame";
    // Below half the fifth attack; its parts, none carried, stay unknown.
    d.steps[0] = d.steps[1] = true;
    d.think(0.0f, game().play);
    EXPECT_EQ(d.state, 13u);
    d.partsRequested = true;
    game().play.bossRequestValue = 4569;
    d.updateParts(game().play, game().chars);
    EXPECT_EQ(d.parts[0], nullptr);
    EXPECT_FALSE(d.partsRequested);
}

// The letters a shortcut test holds.
std::string g_held;
// The callback receives nothing but a letter, so the held keys have to reach it through the global
// string.
bool heldInTest(char letter) { return g_held.find(letter) != std::string::npos; }

TEST_F(Mg16BossClasses, ShortcutsStartTheirStatesTheLaterKeyOverriding) {
    auto& m = make<Mg16::ChrBoss_Mordrake>("boss_10", 4560);
    auto& v = make<Mg16::ChrBoss_Vesh>("boss_10", 4567);
    using Boss = Mg16::ChrBoss;
    const struct {
        Boss* boss;
        const Boss::Shortcut* keys;
        std::uint32_t count;
        const char* held;
        std::uint32_t state;
    } cases[] = {
        {&m, Mg16::ChrBoss_Mordrake::kShortcuts, 4, "F", 9},
        {&m, Mg16::ChrBoss_Mordrake::kShortcuts, 4, "AF", 6},
        {&m, Mg16::ChrBoss_Mordrake::kShortcuts, 4, "E", Boss::IDLE},
        {&v, Mg16::ChrBoss_Vesh::kShortcuts, 5, "E", 14},
        {&v, Mg16::ChrBoss_Vesh::kShortcuts, 5, "DE", 10},
        {&m, Mg16::ChrBoss_Orsela::kShortcuts, 5, "E", 10},
        {&m, Mg16::ChrBoss_Haldur::kShortcuts, 4, "F", 11},
        {&m, Mg16::ChrBoss_Brisa::kShortcuts, 5, "R", 10},
        {&m, Mg16::ChrBoss_Talvo::kShortcuts, 6, "RA", 6},
    };
    // The tables are plain data, so Mordrake can stand in for the other classes. Entries are
    // applied in table order: with A and F held, F sets 9 and A, further on, replaces it with 6,
    // whatever the order in the held string.
    for (const auto& c : cases) {
        // Back to the rest before each case, because a case without a matching key expects the
        // state to be left as it was.
        c.boss->setState(Boss::IDLE);
        g_held = c.held;
        EXPECT_EQ(c.boss->applyShortcuts(c.keys, c.count, &heldInTest), c.state != Boss::IDLE) << c.held;
        EXPECT_EQ(c.boss->state, c.state) << c.held;
    }
    // Vesh's dive key starts a series of 2 to 4 a second away.
    g_held = "F";
    v.setState(Boss::IDLE);
    (void)v.applyShortcuts(Mg16::ChrBoss_Vesh::kShortcuts, 5, &heldInTest);
    EXPECT_EQ(v.state, 11u);
    EXPECT_GE(v.diveCount, 2);
    EXPECT_LE(v.diveCount, 4);
    EXPECT_FLOAT_EQ(v.actionTimer, 1.0f);
    // The string outlives the test, so held letters must not be left in it.
    g_held.clear();
}

}  // namespace
