// The demo's battle in process on freshly generated demo data: the walkable
// map's encounter set up and run by the field's frames, the test giving the
// party's first member its attack on its turn as the battle
// command would (its action, its target, the command closed): the hero's
// turn starts task 70, the run-up and the strike of the attack function
// waited out, the wait pose after it, and the turn cycle going on to the
// enemies. The frame's state record carries the
// task ids and steps it went through.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "game/app/frame_state_record.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "platform/os/process.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/app/system_data.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tests/tools/demo/demo_data_copy.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_tables.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;
constexpr std::uint16_t kAttack = 0;

// The fighters' task ids and steps as the frame's record names them.
class TaskRecorder : public FrameStateWriter {
public:
    void addU32(const char* name, std::uint32_t value) override {
        if (std::strcmp(name, "fighterTask") == 0) {
            m_task = value;
        } else if (std::strcmp(name, "fighterTaskStep") == 0) {
            seen.insert({m_task, value});
        }
    }
    void addFloat(const char*, float) override {}
    void addDouble(const char*, double) override {}
    void addBytes(const char*, const void*, std::uint32_t) override {}
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;

private:
    std::uint32_t m_task = 0;
};

class DemoBattleTasks : public D3D11Test::NullDeviceTest {
protected:
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        ASSERT_TRUE(Platform::getCurrentDirectory(m_previousDirectory, sizeof m_previousDirectory));
        m_root = m_user.folder().path().string() + "/game/";
        ASSERT_TRUE(m_demoData.writeData(m_root));
        overrideGameRootPath(m_root.c_str());
    }
    void TearDown() override {
        overrideGameRootPath(nullptr);
        ASSERT_TRUE(Platform::setCurrentDirectory(m_previousDirectory));
    }
    GameAppTest::UserFolder m_user;
    DemoTest::DemoDataCopy m_demoData{KORVANE_DEMO_COMMAND};
    ZizuzTest::RecordingSink m_sink;
    std::string m_root;
    char m_previousDirectory[4096] = {};
};

TEST_F(DemoBattleTasks, TheFirstMemberAttacksOnItsTurnAndTheTurnsGoOn) {
    GameAppTest::TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    app.requestScene(0);
    ASSERT_EQ(app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* field = static_cast<FieldMap*>(app.getFieldMap());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(app.addPartyMember(DemoTool::kDemoLeader));
    ASSERT_TRUE(app.requestMapChange(DemoTool::kDemoFieldMap, "EN_start", 0, false, false));
    for (int step = 0; step < 10 && app.isMapChangeRequested(); ++step) {
        (void)field->update(kStep);
    }
    ASSERT_FALSE(app.isMapChangeRequested());
    (void)field->update(kStep);
    ASSERT_NE(field->setBattle(0, DemoTool::kDemoCommandBattleSet, 0), 0xFFFF);
    BattleProc* battle = asBattleProc(field->getBattleProc());
    ASSERT_NE(battle, nullptr);
    battle->setupBattle(1, 0);
    ASSERT_FALSE(battle->activeParty.empty());
    BattleCharWork* hero = battle->activeParty[0];
    ASSERT_NE(hero->chara, nullptr);
    // The basic attack of the magic table with the hero's attack function.
    const BattleActionRow* basic = hero->aiWork->findAction(kAttack);
    ASSERT_NE(basic, nullptr);
    auto* attack = new BattleActionRow(*basic);
    (void)attack->aniName.assign("AniBtlAttack");
    ASSERT_EQ(hero->aiWork->actionRows.pushBack(attack), Zizuz::ZE_RESULT_NO_ERROR);

    TaskRecorder record;
    int attacks = 0;
    int attackFrames = 0;
    int enemyTurns = 0;
    bool idleAfterAttack = false;
    bool waitShown = false;
    const BattleCharWork* lastActor = nullptr;
    for (int frame = 0; frame < 1500 && !(attacks != 0 && battle->resultManager->turnCount >= 3); ++frame) {
        BattleCharWork* actor = battle->getCurrentActor();
        if (actor != lastActor && actor != nullptr && actor->isEnemy()) {
            ++enemyTurns;
        }
        lastActor = actor;
        // The hero's turn waits for a command: the attack on the first enemy.
        if (actor == hero && battle->phase == 3 && hero->taskId != 70) {
            BattleCharWork* target = nullptr;
            for (BattleCharWork* c : battle->chars) {
                if (c->isEnemy() && !c->isParked() && target == nullptr) {
                    target = c;
                }
            }
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(battle->takeAction(hero, kAttack));
            hero->magicWork->currentTarget = target;
            hero->magicWork->setTargetPoint(target->getPosition());
            // The command closed: the hero's turn starts the action task.
            hero->aiWork->markDecided();
            battle->enterState(4);
            ++attacks;
        }
        const std::uint8_t before = hero->taskId;
        (void)field->update(kStep);
        // The application's frame: the battle's interface after the field
        // (its popups run out there).
        battle->updateInterface(kStep);
        battle->writeFrameState(record);
        if (hero->taskId == 70 && hero->isAniRunning(0, "AniBtlAttack")) {
            ++attackFrames;
        }
        if (before == 70 && hero->taskId != 70) {
            idleAfterAttack = true;
        }
        // Between turns the fighter idles a frame at a time in its wait pose.
        if (idleAfterAttack && hero->taskId != 70 && hero->idlePose == 1) {
            waitShown = true;
        }
        ASSERT_LT(battle->phase, 5) << "no side can win without the damage pass";
    }
    EXPECT_EQ(attacks, 1) << "the hero acts first";
    EXPECT_GE(enemyTurns, 1) << "the enemies' turns follow";
    // The run-up and the strike, a second at 30 frames a second.
    EXPECT_GE(attackFrames, 28) << "the action waits out the attack function's run-up and strike";
    EXPECT_TRUE(idleAfterAttack) << "the action task ends after the attack";
    EXPECT_TRUE(waitShown) << "and its wait pose";
    EXPECT_FALSE(m_sink.contains(2, "create route is failed"));
    EXPECT_TRUE(record.seen.count({70, 1}) != 0) << "the record shows the action task playing its function";
    EXPECT_EQ(hero->aiWork->actFlag, 0) << "and the hero's turn is over";
    EXPECT_EQ(hero->aiWork->lastAction, hero->aiWork->findAction(kAttack));
    EXPECT_GE(battle->resultManager->turnCount, 3);
    battle->finishBattle();
    EXPECT_EQ(app.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
