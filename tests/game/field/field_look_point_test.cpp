// Look-point actions over a real field: each kind starts its own function
// or the system script's shared one on the event thread without running it,
// and ducts take "In" and "Out" by the duct mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/field/char_work.h"
#include "game/field/field_state_flags.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

struct Shared {
    const char* name;
    std::uint32_t work;
};
constexpr Shared kShared[] = {{"LP_climbup", 200},  {"LP_climbdown", 201}, {"LP_tbox", 202},
                              {"LP_ductin", 203},   {"LP_ductout", 204},   {"LP_jumpdown", 205},
                              {"LP_fishingHelp", 206}};
constexpr Shared kOwn[] = {{"lp_ladder", 210}, {"lp_special", 211}, {"lp_talk", 212}};
constexpr Shared kTalk[] = {{"TK_merel", 220}, {"TK_merel_CardGame", 221}};

std::string recordingScript(const char* script, const Shared* functions, std::size_t count) {
    std::string source = std::string(".script ") + script + "\n";
    for (std::size_t n = 0; n < count; ++n) {
        source += ".function \"" + std::string(functions[n].name) + "\" @f" + std::to_string(n) + "\n";
    }
    for (std::size_t n = 0; n < count; ++n) {
        const std::string w = std::to_string(functions[n].work);
        source += "f" + std::to_string(n) + ":\n  set_work " + w + " [ work:" + w + " 1 + ]\n  return\n";
    }
    return source;
}

constexpr const char* kLookPointMap = R"(Ops version=1
  MapSetting
  LookPoints
    LookPoint name="lp_fish" pos=1.0,0.0,3.0 type=7
    LookPoint name="lp_ladder" objName="ladder" pos=5.0,0.0,3.0 type=2
)";

// A ledge to climb down, whose second action jumps down.
constexpr const char* kLedgeMap = R"(Ops version=1
  MapSetting
  LookPoints
    LookPoint name="lp_down" pos=1.0,0.0,3.0 type=3
)";

class FieldLookPoints : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kLookPointMap);
        writeMap("m0200", kLedgeMap);
        writeScript("scripts/scena/dat/system.dat", recordingScript("system", kShared, std::size(kShared)));
        writeScript("scripts/scena/dat/m0100.dat", recordingScript("m0100", kOwn, std::size(kOwn)));
        writeScript("scripts/talk/dat/tk_merel.dat", recordingScript("tk_merel", kTalk, std::size(kTalk)));
    }
    static LookPoint point(const char* name, std::uint16_t type) {
        LookPoint p;
        std::strncpy(p.name, name, sizeof p.name);
        p.type = type;
        return p;
    }
    std::int32_t works(std::uint32_t work) const { return m_app.getWork(work); }
    // The map entered with the leader controlled and Merel beside it, her
    // talk script loaded (null when either could not be made).
    CharWork* standMerelBesideTheLeader() {
        enter("m0100", "DefaultEntry");
        CharWork* leader = m_field->addCharacter(0);
        CharWork* merel = m_field->addCharacter(1);
        if (leader == nullptr || merel == nullptr) {
            return nullptr;
        }
        m_field->setPlayerChr(0);
        m_field->m_player = leader;
        merel->loadTalkScript("tk_merel");
        return merel;
    }
    // The function the event thread holds, then one update runs it.
    void expectStarted(const char* function, std::uint32_t work) {
        EXPECT_TRUE(m_field->getFieldThread(0).isCurrentFunction(function)) << function;
        EXPECT_EQ(works(work), 0) << function << " waits for the thread's update";
        m_field->getFieldThread(0).update(1.0f / 60.0f);
        EXPECT_EQ(works(work), 1) << function;
        m_app.setWork(work, 0);
    }
};

TEST_F(FieldLookPoints, EachKindStartsItsFunction) {
    enter("m0100", "DefaultEntry");
    struct Case {
        const char* what;
        const char* name;
        std::uint16_t type;
        bool second;
        const char* function;
        std::uint32_t work;
    };
    const Case cases[] = {
        {"a ladder with its own function", "lp_ladder", 2, false, "lp_ladder", 210},
        {"a ladder without one", "lp_up", 2, false, "LP_climbup", 200},
        {"climbing down", "lp_down", 3, false, "LP_climbdown", 201},
        {"climbing down, second action", "lp_down", 3, true, "LP_jumpdown", 205},
        {"a box of one character", "b", 4, false, "LP_tbox", 202},
        {"a box named after its function", "lp_special", 4, false, "lp_special", 211},
        {"kind 6 from the map's script", "lp_special", 6, false, "lp_special", 211},
        {"a jump down", "lp_edge", 18, false, "LP_jumpdown", 205},
        {"kind 19 climbs down", "lp_down2", 19, false, "LP_climbdown", 201},
        {"another kind runs its own", "lp_talk", 9, false, "lp_talk", 212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LookPoint p = point(c.name, c.type);
        ASSERT_TRUE(m_field->runLookPointAction(p, c.second));
        expectStarted(c.function, c.work);
    }
    // Kinds 19 and 20 set flag 797, 2 and 3 clear it.
    (void)m_field->runLookPointAction(point("lp_up2", 20), false);
    EXPECT_TRUE(m_app.checkFlag(797));
    (void)m_field->runLookPointAction(point("lp_up", 2), false);
    EXPECT_FALSE(m_app.checkFlag(797));
    EXPECT_FALSE(m_field->runLookPointAction(point("lp_nothing", 2), true)) << "kind 2 has no second action";
}

TEST_F(FieldLookPoints, DuctsTakeInAndOutByTheDuctMode) {
    enter("m0100", "DefaultEntry");
    m_app.setStateFlags(m_app.getStateFlags() & ~StateFlag::kDuct.mask);
    EXPECT_FALSE(m_field->runLookPointAction(point("duct_Out", 13), false)) << "out of a duct: no way out";
    ASSERT_TRUE(m_field->runLookPointAction(point("duct_In_Ent", 13), false));
    expectStarted("LP_ductin", 203);
    EXPECT_FALSE(m_app.checkFlag(790)) << "an entrance clears 790";
    m_app.setStateFlags(m_app.getStateFlags() | StateFlag::kDuct.mask);
    EXPECT_FALSE(m_field->runLookPointAction(point("duct_In", 13), false)) << "in a duct \"In\" does nothing";
    ASSERT_TRUE(m_field->runLookPointAction(point("duct_out", 13), false));
    expectStarted("LP_ductout", 204);
    EXPECT_TRUE(m_app.checkFlag(790));
    m_app.setStateFlags(m_app.getStateFlags() & ~StateFlag::kDuct.mask);
}

// The action input beside a character talks to it: its talk function starts
// on the event thread acting for it, from its talk script (or the map's
// script), and both popups close. Without the button popup, or with a talk
// function no script holds, nothing talks.
TEST_F(FieldLookPoints, TheActionInputTalksToTheTalkTarget) {
    CharWork* merel = standMerelBesideTheLeader();
    ASSERT_NE(merel, nullptr);
    ASSERT_NE(merel->getTalkScript(), nullptr);
    const struct {
        const char* what;
        const char* function;
        bool popup;
        const char* started;
        std::uint32_t work;
    } cases[] = {
        {"its talk script's function", "TK_merel", true, "TK_merel", 220},
        {"the map script's function", "lp_talk", true, "lp_talk", 212},
        {"no button popup", "TK_merel", false, nullptr, 0},
        {"a function no script holds", "TK_nobody", true, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_field->getFieldThread(0).init();
        merel->setTalkFunctionName(c.function);
        m_field->m_talkTargetId = 1;
        m_field->m_lookPointTarget = 0xFFFF;
        m_field->openActionPopup(1, c.popup ? 3 : 255, 26, 128, 1.0f, false);
        if (!c.popup) {
            m_field->m_buttonPopup.close(0.0f);
        }
        m_app.setActionHoldFrames(2, 1);  // game action 1000
        m_field->updatePlayerControl(1.0f / 60.0f);
        m_app.setActionHoldFrames(2, 0);
        if (c.started == nullptr) {
            EXPECT_FALSE(m_field->getFieldThread(0).isRunning());
            continue;
        }
        ASSERT_TRUE(m_field->getFieldThread(0).isCurrentFunction(c.started));
        EXPECT_EQ(m_field->getFieldThread(0).m_chrId, 1) << "the event thread acts for the character";
        EXPECT_FALSE(m_field->m_buttonPopup.isOpen());
        EXPECT_FALSE(m_field->m_actionPopup.isOpen());
        expectStarted(c.started, c.work);
    }
}

// The card-game button (pad action 7) beside a character that offers the
// card game starts its card-game talk as the action input starts its talk;
// while the function is gone it is refused; a character without one lets
// the button go on to the field.
TEST_F(FieldLookPoints, TheCardGameButtonStartsTheCardGameTalk) {
    CharWork* merel = standMerelBesideTheLeader();
    ASSERT_NE(merel, nullptr);
    merel->setTalkFunctionName("TK_merel");
    const auto press = [&] {
        m_field->getFieldThread(0).init();
        m_field->m_talkTargetId = 1;
        m_field->m_lookPointTarget = 0xFFFF;
        m_field->openActionPopup(1, 3, 26, 128, 1.0f, false);
        m_app.setActionHoldFrames(7, 1);
        m_field->updatePlayerControl(1.0f / 60.0f);
        m_app.setActionHoldFrames(7, 0);
    };
    merel->selectCardGameTalkFunction(false);
    press();
    EXPECT_FALSE(m_field->getFieldThread(0).isRunning()) << "no card game offered";
    EXPECT_TRUE(m_field->m_buttonPopup.isOpen());

    merel->selectCardGameTalkFunction(true);
    ASSERT_STREQ(merel->getCardGameTalkFunctionName(), "TK_merel_CardGame");
    press();
    ASSERT_TRUE(m_field->getFieldThread(0).isCurrentFunction("TK_merel_CardGame"));
    EXPECT_EQ(m_field->getFieldThread(0).m_chrId, 1);
    EXPECT_FALSE(m_field->m_buttonPopup.isOpen());
    expectStarted("TK_merel_CardGame", 221);

    // The talk script gone: the name stays, the talk check fails.
    merel->releaseTalkScript();
    ASSERT_FALSE(merel->hasCardGameTalkFunction());
    press();
    EXPECT_FALSE(m_field->getFieldThread(0).isRunning()) << "refused";
    EXPECT_EQ(works(221), 0);
}

// Pad action 0 at a fishing spot whose button popup shows starts the
// shared help on the event thread; without the popup nothing starts.
TEST_F(FieldLookPoints, TheFishingSpotsHelpStartsOnPadActionZero) {
    enter("m0100", "DefaultEntry");
    CharWork* leader = m_field->addCharacter(0);
    ASSERT_NE(leader, nullptr);
    m_field->setPlayerChr(0);
    m_field->m_player = leader;
    ASSERT_EQ(m_field->getLookPoints().count(), 2u);
    for (const bool popup : {false, true}) {
        SCOPED_TRACE(popup);
        m_field->getFieldThread(0).init();
        m_field->m_lookPointTarget = 0;
        m_field->m_talkTargetId = 0xFFFF;
        m_field->openActionPopup(0xFFFF, popup ? 3 : 255, 0, 128, 1.0f, false);
        if (!popup) {
            m_field->m_buttonPopup.close(0.0f);
        }
        m_app.setActionHoldFrames(0, 1);  // pad action 0
        m_field->updatePlayerControl(1.0f / 60.0f);
        m_app.setActionHoldFrames(0, 0);
        if (!popup) {
            EXPECT_FALSE(m_field->getFieldThread(0).isCurrentFunction("LP_fishingHelp"));
            continue;
        }
        expectStarted("LP_fishingHelp", 206);
    }
}

// A screen that closes on cancel (the route screen, the deck menu) gives the
// field half a second in which the same cancel is not taken again: the
// ledge's second action waits for the cool-down to run out, which the
// field's frames count down and a map entry clears.
TEST_F(FieldLookPoints, TheCancelCoolDownHoldsTheSecondAction) {
    enter("m0200", "DefaultEntry");
    CharWork* leader = m_field->addCharacter(0);
    ASSERT_NE(leader, nullptr);
    m_field->setPlayerChr(0);
    m_field->m_player = leader;
    ASSERT_EQ(m_field->getLookPoints().count(), 1u);
    const auto cancelAtTheLedge = [&] {
        m_field->getFieldThread(0).init();
        m_field->m_lookPointTarget = 0;
        m_field->m_talkTargetId = 0xFFFF;
        m_field->openActionPopup(0xFFFF, 3, 0, 128, 1.0f, false);
        m_app.setActionHoldFrames(1, 1);  // pad action 1: cancel
        m_field->updatePlayerControl(1.0f / 60.0f);
        m_app.setActionHoldFrames(1, 0);
        return m_field->getFieldThread(0).isCurrentFunction("LP_jumpdown");
    };
    const struct {
        float coolDown;
        bool jumps;
    } cases[] = {{0.5f, false}, {0.01f, false}, {0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coolDown);
        m_field->m_menuCloseDelay = c.coolDown;
        EXPECT_EQ(cancelAtTheLedge(), c.jumps);
        m_app.setWork(205, 0);
    }
    // The field's frames count it down by their time, not below 0.
    m_field->m_menuCloseDelay = 0.5f;
    ASSERT_EQ(m_field->update(0.3f), 0);
    EXPECT_NEAR(m_field->m_menuCloseDelay, 0.2f, 1e-5f);
    ASSERT_EQ(m_field->update(0.3f), 0);
    EXPECT_EQ(m_field->m_menuCloseDelay, 0.0f);
    // A map entry starts without one.
    m_field->m_menuCloseDelay = 0.5f;
    enter("m0100", "DefaultEntry");
    EXPECT_EQ(m_field->m_menuCloseDelay, 0.0f);
}

// The end of a climb for the field view: the view comes back outside duct
// mode only and the ladder the player stands at is recorded; that ladder,
// faded out by the climb, comes back at full colour at once.
TEST_F(FieldLookPoints, EndingAClimbForTheViewRestoresTheViewAndTheLadder) {
    enter("m0100", "DefaultEntry");
    CharWork* leader = m_field->addCharacter(0);
    m_field->setPlayerChr(0);
    m_field->m_player = leader;
    leader->setPosition(Zizuz::Math::Vector3(5.0f, 0.0f, 3.5f));  // within the ladder's 1.5
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* ladder = m_field->createMapObject("O_NONE", "ladder", 0, zero, zero, one);
    ASSERT_NE(ladder, nullptr);
    for (const bool duct : {false, true}) {
        SCOPED_TRACE(duct);
        m_app.setStateFlags(duct ? m_app.getStateFlags() | StateFlag::kDuct.mask
                                 : m_app.getStateFlags() & ~StateFlag::kDuct.mask);
        m_field->m_lookPointTarget = 0xFFFF;
        m_field->m_climbLookPoint = 255;
        m_field->m_viewFlag = duct ? 1 : 0;
        m_field->endClimbForView();
        EXPECT_EQ(m_field->m_viewFlag, duct ? 0 : 1);
        EXPECT_EQ(m_field->m_climbLookPoint, 1) << "the ladder it stands at";
    }
    m_app.setStateFlags(m_app.getStateFlags() & ~StateFlag::kDuct.mask);

    ladder->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.2f), 0.0f, 0);
    ladder->setFlags(0x200);
    m_field->m_climbLookPoint = 255;
    m_field->restoreLookPointObject();
    EXPECT_NE(ladder->getFlags() & 0x200u, 0u) << "no climb look point: nothing";
    m_field->m_climbLookPoint = 0;
    m_field->restoreLookPointObject();
    EXPECT_NE(ladder->getFlags() & 0x200u, 0u) << "the fishing spot names no object";
    m_field->m_climbLookPoint = 1;
    m_field->restoreLookPointObject();
    EXPECT_EQ(ladder->getFlags() & 0x200u, 0u);
    Zizuz::Math::Vector4 colour, additive;
    ladder->getFinalColors(colour, additive);
    EXPECT_FLOAT_EQ(colour.getW(), 1.0f) << "at once";
}

}  // namespace
