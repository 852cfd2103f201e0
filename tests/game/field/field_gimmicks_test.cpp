// The gimmick step on an entered map: entry boxes with their latch, traps,
// proximity triggers, special-monster latches and the collected flags.
#include <gtest/gtest.h>

#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr const char* kMapScript = R"(.script m0200
.function "OS_once" @once
.function "AV_hello" @hello
.function "EV_box" @event
once:
  set_work 230 [ 1 + ]
  return
hello:
  set_work 231 [ 1 + ]
  return
event:
  set_work 232 [ 1 + ]
  return
)";

constexpr const char* kSystemScript = R"(.script system
.function "FC_near" @near
near:
  set_work 233 [ 1 + ]
  return
)";

constexpr const char* kMap = R"(Ops version=1
  MapSetting
  Entrys
    EntryBox name="EN_a" pos=0.0,0.0,-40.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="OS_once" type="EB_ONESHOT" flag=0x1 pos=10.0,0.0,0.0,0.0,0.0,0.0,2.0,4.0,2.0
    EntryBox name="TRAP_Fire2" type="EB_ONESHOT" flag=0x1 pos=20.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
    EntryBox name="TRAP_Poison" type="EB_ONESHOT" flag=0x1 pos=20.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
    EntryBox name="TRAP_blind" type="EB_ONESHOT" flag=0x1 pos=20.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
    EntryBox name="AV_hello" flag=0x1 pos=30.0,0.0,0.0,0.0,0.0,0.0,2.0,4.0,2.0
    EntryBox name="EV_box" type="EB_EVENT" flag=0x1 pos=40.0,0.0,0.0,0.0,0.0,0.0,2.0,4.0,2.0
    EntryBox name="EN_round" flag=0x9 pos=50.0,0.0,0.0,0.0,0.0,0.0,2.0,3.0,2.0
)";

class FieldGimmicks : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0200", kMap);
        writeScript("scripts/scena/dat/m0200.dat", kMapScript);
        writeScript("scripts/scena/dat/system.dat", kSystemScript);
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        enter("m0200", "EN_a");
        m_player = m_field->addCharacter(1);
        ASSERT_NE(m_player, nullptr);
        m_field->setPlayerChr(1);
    }
    void standAt(float x, float y, float z) {
        m_player->setPosition(Vector3(x, y, z));
        m_field->updateGimmicks();
    }
    EntryBox* box(const char* name) const {
        for (EntryBox* b : m_field->getEntryBoxes()) {
            if (std::strcmp(b->name, name) == 0) {
                return b;
            }
        }
        return nullptr;
    }
    CharWork* m_player = nullptr;
};

TEST_F(FieldGimmicks, BoxesAreStrictlyInsideAndCylindersEndBelowTheirTop) {
    const EntryBox* cube = box("OS_once");
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->contains(Vector3(10.99f, 1.0f, 0.0f)));
    EXPECT_FALSE(cube->contains(Vector3(11.0f, 1.0f, 0.0f))) << "a point on a face is outside";
    const EntryBox* round = box("EN_round");
    ASSERT_NE(round, nullptr);
    EXPECT_TRUE(round->contains(Vector3(50.5f, 2.9f, 0.5f)));
    EXPECT_FALSE(round->contains(Vector3(50.0f, 3.0f, 0.0f))) << "the cylinder's top is outside";
    EXPECT_FALSE(round->contains(Vector3(50.0f, 0.0f, 0.0f))) << "and so is its bottom";
    EXPECT_FALSE(round->contains(Vector3(51.0f, 1.0f, 0.0f)));
}

TEST_F(FieldGimmicks, AOneShotBoxRunsOncePerStay) {
    standAt(10.0f, 0.0f, 0.0f);
    standAt(10.2f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(230), 1) << "standing inside runs it once";
    EXPECT_NE(box("OS_once")->flags & EntryBox::kPlayerInside, 0u);
    standAt(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(box("OS_once")->flags & EntryBox::kPlayerInside, 0u) << "the latch clears outside";
    standAt(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(230), 2) << "re-entering runs it again";
}

TEST_F(FieldGimmicks, TrapPrefixesMatchWithCaseAndTheirVoicePlaysOnlyWithFlag580Clear) {
    m_steps.clear();
    standAt(20.0f, 0.0f, 0.0f);
    EXPECT_TRUE(m_app.checkFlag(822)) << "TRAP_Fire2 counts as TRAP_Fire";
    EXPECT_TRUE(m_app.checkFlag(819));
    EXPECT_FALSE(m_app.checkFlag(818)) << "TRAP_blind differs in case";
    EXPECT_TRUE(m_app.checkFlag(580));
    EXPECT_TRUE(recorded("activeVoice18"));
    m_app.resetFlag(822);
    m_app.resetFlag(819);
    m_steps.clear();
    EXPECT_EQ(m_field->applyTrapAreas(Vector3(20.0f, 0.0f, 0.0f)), 2u);
    EXPECT_FALSE(recorded("activeVoice18")) << "580 was already set";
}

TEST_F(FieldGimmicks, AvAndEventBoxesRunTheirFunctions) {
    standAt(30.0f, 0.0f, 0.0f);
    standAt(30.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(231), 1);
    standAt(40.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(232), 1) << "started at once on the event thread";
}

TEST_F(FieldGimmicks, ATriggerFiresEveryFrameUntilABlockFlagIsSet) {
    CharWork* guide = m_field->addCharacter(20);
    ASSERT_NE(guide, nullptr);
    guide->setPosition(Vector3(-10.0f, 0.0f, 0.0f));
    auto* trigger = new ProximityTriggerRecord();
    trigger->radius = 3.0f;
    trigger->height = 1.0f;
    trigger->flag = 650;
    trigger->character = guide;
    std::strcpy(trigger->function, "FC_near");
    ASSERT_TRUE(m_field->addProximityTrigger(trigger));
    standAt(-8.0f, 0.0f, 0.0f);
    standAt(-8.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2) << "no latch";
    standAt(-8.0f, 1.5f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2) << "too far above";
    m_app.setFlag(650);
    standAt(-8.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2) << "a block flag stops it";
}

TEST_F(FieldGimmicks, TheRareLatchHoldsBackStrongMonsters) {
    CharWork* rare = m_field->addCharacter(2500);
    CharWork* strong = m_field->addCharacter(2501);
    for (CharWork* monster : {rare, strong}) {
        ASSERT_NE(monster, nullptr);
        monster->m_characterRole = CharWork::kRoleMonster;
        monster->setPosition(Vector3(5.0f, 0.0f, -20.0f));
    }
    rare->m_charDataFlags = 0x20000000u;
    strong->m_charDataFlags = 0x80000u;
    m_app.setFlag(577);
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_TRUE(recorded("rareMonsterEffect"));
    EXPECT_FALSE(recorded("strongMonsterEffect")) << "not while the rare latch is set";
    rare->m_charDataFlags = 0;
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_TRUE(recorded("strongMonsterEffect"));
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_FALSE(recorded("strongMonsterEffect")) << "once until it leaves the range";
    standAt(40.0f, 0.0f, 40.0f);
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_TRUE(recorded("strongMonsterEffect"));
}

TEST_F(FieldGimmicks, TwoHundredAndThreeCollectedFlagsUnlockTheAchievement) {
    GameAppTest::StoreFixture store;
    for (std::uint16_t n = 0; n < 202; ++n) {
        m_app.setFlag(static_cast<std::uint16_t>(5120 + 2 * n));
    }
    m_app.setFlag(5121);
    m_field->checkCollectionAchievement();
    EXPECT_FALSE(m_app.isTrophyReported(6)) << "202 even flags (the odd one does not count)";
    m_app.setFlag(static_cast<std::uint16_t>(5120 + 2 * 202));
    m_field->checkCollectionAchievement();
    EXPECT_TRUE(m_app.isTrophyReported(6));
}

}  // namespace
