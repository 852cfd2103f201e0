// The command phase in a battle on a real field (battle_setup_fixture.h):
// the battle tutorials the map's scene script holds, each started once by
// its command while the tutorials are on, the escape tutorial queued so that
// it plays before the escape question, and the aimed point of a field
// action kept within its reach and off ground the battle area refuses.
#include "tests/game/battle/battle_setup_fixture.h"

#include <cmath>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_magic.h"

namespace {

using BattleTest::PlainBattle;
using BattleTest::hook;

// The hooks in the map's script write to these works, so a value other than 0 shows that the
// tutorial's function ran.
constexpr std::uint32_t kAttackTutorialWork = 230;
constexpr std::uint32_t kEscapeTutorialWork = 231;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kCircle = 2;
constexpr int kDown = 14;
constexpr int kLeft = 15;
constexpr int kUp = 12;

// Puts a battle on the field straight into the command phase, with the first party member as the
// actor and the top menu waiting for a button.
class CommandOnField : public PlainBattle {
protected:
    void writeFiles() override {
        PlainBattle::writeFiles();
        // Written after the base's files, so that the map script with the two tutorial functions
        // added is the one left on disk.
        writeScript("scripts/scena/dat/m0100.dat", BattleTest::kMapScript +
                                                       hook("BattleTutorial01", kAttackTutorialWork) +
                                                       hook("BattleTutorial04", kEscapeTutorialWork));
    }
    void SetUp() override {
        PlainBattle::SetUp();
        // A failed ASSERT in the base's SetUp ends that function alone; going on from here would
        // use a battle that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_FALSE(m_battle->partyChars.empty());
        m_actor = m_battle->partyChars[0];
        // The menu takes its commands from the actor's own action records: 0 is the attack and 1
        // the move.
        for (const std::uint16_t id : {0, 1}) {
            auto* made = new BattleActionRow;
            made->data.id = id;
            made->data.category = id == 0 ? 1 : 33;
            made->data.waitClass() = 20;
            made->data.targetKind() = 10;
            ASSERT_EQ(m_actor->aiWork->actionRows.pushBack(made), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_battle->atManager->currentActor = m_actor;
        m_battle->enterState(3);
        m_battle->commandStep = 2;
        // Cleared at the very end, so that a test sees what its own frames write and nothing left
        // from the set-up.
        for (const std::uint32_t w : {kAttackTutorialWork, kEscapeTutorialWork, 199u}) {
            m_app.setWork(w, 0);
        }
    }
    // One battle frame with the buttons pressed anew and those held.
    void frame(std::initializer_list<int> pressed = {}, std::initializer_list<int> held = {}, float dt = kFrame) {
        // A hold count of 1 means newly pressed and 5 means held for a while. The pressed buttons
        // are set last, so one named in both lists counts as newly pressed.
        for (std::uint32_t b = 0; b < 26; ++b) {
            m_app.setActionHoldFrames(b, 0);
        }
        for (const int b : held) {
            m_app.setActionHoldFrames(static_cast<std::uint32_t>(b), 5);
        }
        for (const int b : pressed) {
            m_app.setActionHoldFrames(static_cast<std::uint32_t>(b), 1);
        }
        ASSERT_EQ(m_battle->update(dt), 1);
    }
    BattleCharWork* m_actor = nullptr;
};

TEST_F(CommandOnField, ATutorialStartsOnceWhileTheTutorialsAreOn) {
    frame({kCircle});
    ASSERT_EQ(m_battle->commandStep, 22);
    EXPECT_EQ(work(kAttackTutorialWork), 0) << "flag 768 is off";
    struct Case {
        bool on;
        bool seen;
        bool runs;
    };
    // Flag 768 switches the tutorials on and flag 945 marks this one as seen. Both cases have them
    // on, so the seen flag alone decides.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}}) {
        m_app.setWork(kAttackTutorialWork, 0);
        c.on ? m_app.setFlag(768) : m_app.resetFlag(768);
        c.seen ? m_app.setFlag(945) : m_app.resetFlag(945);
        // The previous press left the phase at step 22; this takes it back to the menu so that the
        // same button can be pressed again.
        m_battle->enterState(3);
        m_battle->commandStep = 2;
        frame({kCircle});
        EXPECT_EQ(m_battle->commandStep, 22);
        EXPECT_EQ(work(kAttackTutorialWork) != 0, c.runs) << "on " << c.on << " seen " << c.seen;
    }
}

TEST_F(CommandOnField, TheEscapeTutorialPlaysBeforeTheQuestionWithoutFlag768) {
    m_app.resetFlag(768);
    m_app.resetFlag(948);
    frame({kDown});
    ASSERT_EQ(m_battle->commandStep, 11);
    EXPECT_EQ(work(kEscapeTutorialWork), 0) << "queued, not run at once";
    // The limit of 20 frames makes a tutorial that does not end fail the next check instead of
    // hanging the test.
    for (int n = 0; n < 20 && m_battle->commandStep == 11; ++n) {
        frame();
    }
    ASSERT_EQ(m_battle->commandStep, 12);
    EXPECT_NE(work(kEscapeTutorialWork), 0) << "it ran before the question opened";
    EXPECT_TRUE(m_app.isChoiceOpen());
    m_app.closeSystemDialog(true);
}

TEST_F(CommandOnField, AnAimedPointStaysWithinItsReachAndOffRefusedGround) {
    m_actor->chara->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, -6.0f));
    m_actor->status.mov = 3;
    BattleMagic& work = *m_actor->magicWork;
    work.action.targetKind() = 14;
    work.action.setReach(2);
    // Movement 3 less 0.25 plus the action's reach 2 gives 4.75 units from the actor.
    const float reach = 3.0f - 0.25f + 2.0f;
    work.setTargetPoint(m_actor->getPosition());
    // Four long steps of a whole second each push the point well against the limit.
    for (int n = 0; n < 4; ++n) {
        m_app.setActionHoldFrames(kLeft, 5);
        (void)m_battle->moveTargetCursor(1.0f);
    }
    const Zizuz::Math::Vector3 from = m_actor->getPosition();
    const float dx = work.targetPoint.getX() - from.getX();
    const float dz = work.targetPoint.getZ() - from.getZ();
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), reach, 0.01f) << "pulled back onto the circle of the reach";
    // Beside the hole: a step into it is refused and the old point stays.
    m_actor->chara->setPosition(Zizuz::Math::Vector3(8.0f, 0.0f, -3.0f));
    // A reach of 20 takes the circle out of play, so the refused ground is what stops the next
    // step. With the yaw at 0, Up moves the point along z toward the hole.
    work.action.setReach(20);
    m_battle->battleArea->yaw = 0.0f;
    const Zizuz::Math::Vector3 edge(8.0f, 0.0f, -1.2f);
    work.setTargetPoint(edge);
    m_app.setActionHoldFrames(kLeft, 0);
    m_app.setActionHoldFrames(kUp, 5);
    // The refused step reports no movement and leaves z at -1.2, rather than moving the point part
    // of the way.
    EXPECT_FALSE(m_battle->moveTargetCursor(0.1f));
    EXPECT_FLOAT_EQ(work.targetPoint.getZ(), -1.2f);
}

}  // namespace
