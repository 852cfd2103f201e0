// The colours the fighters show on a real field as the battle goes: the
// normal colour while turns and actions run, and while the player chooses
// targets the lit actor, marked fighters and targets (tinted and glowing by
// the side the action aims at) against everyone else dimmed, with the status
// windows lit for the targets.
#include <gtest/gtest.h>

#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_colours.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/field/char_work.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

struct Shown {
    float r, g, b, a;
    float glowR, glowG, glowB;
};

class FighterColours : public BattleTest::BattleOnField {
protected:
    void SetUp() override {
        BattleOnField::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_battle->setupBattle(0, 0);
        for (std::uint16_t id : {1, 2, 3, 4}) {
            CharWork* model = fieldCharacter(static_cast<std::uint16_t>(200 + id), static_cast<float>(id));
            ASSERT_NE(model, nullptr);
            BattleCharWork* c = BattleTest::joinBattle(*m_battle, *model);
            ASSERT_NE(c, nullptr);
            m_fighters.push_back(c);
        }
        actor()->stateFlags = 0;
        target()->stateFlags = BattleCharWork::kEnemySide;
        bystander()->stateFlags = BattleCharWork::kEnemySide;
        marked()->stateFlags = BattleCharWork::kEnemySide;
        ASSERT_NE(m_battle->atManager, nullptr);
        m_battle->atManager->currentActor = actor();
        (void)actor()->magicWork->targets.append(target());
        ASSERT_NE(m_battle->statusManager, nullptr);
        for (BattleCharWork* c : m_fighters) {
            ASSERT_NE(m_battle->statusManager->addWindow(c), nullptr);
        }
    }
    BattleCharWork* actor() { return m_fighters[0]; }
    BattleCharWork* target() { return m_fighters[1]; }
    BattleCharWork* bystander() { return m_fighters[2]; }
    BattleCharWork* marked() { return m_fighters[3]; }
    // Every fighter's colour pass, its eases run out.
    void showAll() {
        for (BattleCharWork* c : m_fighters) {
            showFighterColour(*m_battle, *c, actor());
            (void)c->chara->updateColors(1.0f);
        }
    }
    static Shown shown(const BattleCharWork* c) {
        Vector4 colour;
        Vector4 additive;
        c->chara->getFinalColors(colour, additive);
        return {colour.getX(), colour.getY(), colour.getZ(), colour.getW(),
                additive.getX(), additive.getY(), additive.getZ()};
    }
    static void expectShown(const BattleCharWork* c, const Shown& want, const char* what) {
        const Shown got = shown(c);
        EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
        EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
        EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
        EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
        EXPECT_NEAR(got.glowR, want.glowR, 1e-4f) << what;
        EXPECT_NEAR(got.glowG, want.glowG, 1e-4f) << what;
        EXPECT_NEAR(got.glowB, want.glowB, 1e-4f) << what;
    }
    bool windowLit(const BattleCharWork* c) {
        const BattleStatusManager::StatusWindow* window = m_battle->statusManager->findStatusWindow(c);
        return window != nullptr && window->highlighted != 0;
    }
    std::vector<BattleCharWork*> m_fighters;
};

TEST_F(FighterColours, ChoosingTargetsLightsTheActorMarkedAndTargetsByTheSideTheActionAims) {
    (void)m_battle->markedChars.append(marked());
    m_battle->phase = 3;
    m_battle->commandStep = 23;
    struct Case {
        std::uint32_t actionFlags;
        bool markerShown;
        Shown targetShows;
    };
    const Case cases[] = {
        {0x0, false, {1.0f, 0.8f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f}},  // at the other side: red
        {0x0, true, {1.0f, 0.8f, 0.8f, 1.0f, 0.1f, 0.0f, 0.0f}},   // the marker shows: a faint glow
        {0x1, false, {0.8f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f}},  // the own side: blue
        {0x4, true, {0.8f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f, 0.1f}},   // the user itself
    };
    for (const Case& c : cases) {
        actor()->magicWork->action.flags = c.actionFlags;
        if (c.markerShown) {
            m_battle->marker->show();
        } else {
            m_battle->marker->hide();
        }
        showAll();
        expectShown(target(), c.targetShows, "the target");
        EXPECT_TRUE(windowLit(target()));
        expectShown(actor(), {1, 1, 1, 1, 0, 0, 0}, "the actor");
        expectShown(marked(), {1, 1, 1, 1, 0, 0, 0}, "a marked fighter");
        expectShown(bystander(), {0.3f, 0.3f, 0.3f, 1, 0, 0, 0}, "everyone else");
        EXPECT_FALSE(windowLit(bystander()));
        EXPECT_FALSE(windowLit(actor()));
    }
    // A fighter one of whose parts is marked is lit too.
    m_battle->markedChars.clear();
    (void)bystander()->parts.pushBack(marked());
    (void)m_battle->markedChars.append(marked());
    showAll();
    expectShown(bystander(), {1, 1, 1, 1, 0, 0, 0}, "the owner of a marked part");
}

TEST_F(FighterColours, TurnsActionsAndOtherStagesShowTheNormalColourAndLeaveTheWindowsPlain) {
    // The normal colour leaves the glow to the action's start; another
    // stage of the command input takes it off.
    struct Case {
        std::int32_t state;
        std::int32_t stage;
        float glowLeft;
    };
    for (const Case& c : {Case{2, 0, 1.0f}, Case{4, 0, 1.0f}, Case{11, 0, 1.0f}, Case{3, 26, 1.0f},
                          Case{3, 28, 1.0f}, Case{3, 5, 0.0f}}) {
        m_battle->phase = 3;
        m_battle->commandStep = 23;
        showAll();
        ASSERT_TRUE(windowLit(target()));
        m_battle->phase = c.state;
        m_battle->commandStep = c.stage;
        showAll();
        for (const BattleCharWork* f : m_fighters) {
            const float glow = f == target() ? c.glowLeft : 0.0f;
            expectShown(f, {1, 1, 1, 1, glow, 0, 0}, "normal");
            EXPECT_FALSE(windowLit(f)) << c.state << " " << c.stage;
        }
    }
    // The rules' tint is the normal colour, set at once by the frame's pass.
    target()->magicWork->tint[1] = 0.5f;
    m_battle->phase = 2;
    m_battle->updateChars(0.0f);
    Vector4 colour;
    Vector4 additive;
    target()->chara->getFinalColors(colour, additive);
    EXPECT_NEAR(colour.getY(), 0.5f, 1e-4f);
    // Outside turns, actions and the command input the colours stay.
    bystander()->chara->setColor(Vector4(0.2f, 0.2f, 0.2f, 1.0f), 0.0f, 0);
    for (const std::int32_t state : {1, 5, 9, 10}) {
        m_battle->phase = state;
        showFighterColour(*m_battle, *bystander(), actor());
        (void)bystander()->chara->updateColors(1.0f);
        EXPECT_NEAR(shown(bystander()).r, 0.2f, 1e-4f) << state;
    }
}

}  // namespace
