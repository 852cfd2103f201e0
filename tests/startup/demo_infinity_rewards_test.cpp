// The endless dungeon's reward menu played by the program itself on the
// demo data with the infinity_rewards session's command file: from the
// walkable map into the dungeon's gate, to its reward stone, whose look
// point hands the party its medals and opens the menu; an item bought, an
// upgrade bought with its presentation run by the gate's field function
// through the script command's two waits, the menu closed and the field
// given back. Every frame notes the map, where the player stands, the
// menu's state, the medals and the first upgrade's work value.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/field_heap_members.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/screens/inf_rf_menu.h"
#include "tests/game/title/program_run_fixture.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_dungeon_maps.h"
#include "tools/demo/demo_inf_rf.h"

namespace {

std::string rewardsScript() {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/data/sessions/infinity_rewards.script");
    std::string text;
    for (std::string line; std::getline(in, line);) {
        text += line + "\n";
    }
    return text;
}

struct RewardFrame {
    std::string map;
    float position[3] = {};
    // -1 while the field holds no reward menu.
    std::int32_t menuState = -1;
    std::int32_t resultPhase = 0;
    std::uint32_t medals = 0;
    std::uint32_t salves = 0;
    std::int32_t firstUpgradeWork = 0;
    bool eventRunning = false;
};

class RewardRoadApp : public KX3App {
public:
    void addPlaySessionState(Zizuz::PFramework::PSessionState& state) override {
        KX3App::addPlaySessionState(state);
        RewardFrame frame;
        frame.map = getCurrentMapName();
        const auto* field = static_cast<const FieldMap*>(getFieldMap());
        if (const CharWork* player = field != nullptr ? field->getPlayerChara() : nullptr) {
            player->getPosition(frame.position);
        }
        if (field != nullptr) {
            const ExtraMenuSet* extra = field->getHeapMembers().extraMenuSet;
            if (const auto* menu = extra != nullptr ? static_cast<const InfRFMenu*>(
                                                          extra->getExtraScreen(ExtraMenuSet::kRewardScreen))
                                                    : nullptr) {
                frame.menuState = menu->state;
                frame.resultPhase = menu->resultPhase;
            }
            frame.eventRunning = field->isEventScriptRunning();
        }
        if (const ItemManager* items = getItemManager()) {
            frame.medals = items->getPartyItemCount(static_cast<std::uint16_t>(DemoTool::kDemoInfRfCurrency));
            frame.salves = items->getPartyItemCount(DemoTool::kDemoBattleSalve.id);
        }
        frame.firstUpgradeWork = getWork(static_cast<std::uint32_t>(DemoTool::kDemoInfRfFirstWork));
        m_frames.push_back(frame);
    }
    std::vector<RewardFrame> m_frames;
};

class DemoInfinityRewards : public ProgramTest::ProgramRun {
protected:
    DemoInfinityRewards() { m_extraArguments = {"-session", "-log=" + m_scratch.file("rewards.session")}; }
    std::unique_ptr<KX3App> makeApp() override {
        auto app = std::make_unique<RewardRoadApp>();
        m_app = app.get();
        return app;
    }
    void afterRun(KX3App&) override { m_frames = m_app->m_frames; }

    RewardRoadApp* m_app = nullptr;
    std::vector<RewardFrame> m_frames;
};

TEST_F(DemoInfinityRewards, TheGatesStoneOpensTheMenuWhereAnItemAndAnUpgradeAreBought) {
    ASSERT_EQ(run(rewardsScript()), 0);
    ASSERT_FALSE(m_frames.empty());
    // The menu's states while the field holds it, each once a stay.
    std::vector<std::int32_t> states;
    std::int32_t workBeforeConfirm = -1;
    std::uint32_t medalsWhileRunning = 0;
    for (const RewardFrame& frame : m_frames) {
        if (frame.menuState != -1 && (states.empty() || states.back() != frame.menuState)) {
            states.push_back(frame.menuState);
        }
        if (frame.menuState == InfRFMenu::kResultShown) {
            workBeforeConfirm = frame.firstUpgradeWork;
        }
        if (frame.menuState == InfRFMenu::kResultRunning) {
            medalsWhileRunning = frame.medals;
            EXPECT_TRUE(frame.eventRunning) << "the presentation runs on the event thread";
        }
    }
    const std::vector<std::int32_t> expected = {InfRFMenu::kBrowse,        InfRFMenu::kItemBought, InfRFMenu::kBrowse,
                                                InfRFMenu::kResultRunning, InfRFMenu::kResultShown,
                                                InfRFMenu::kReturning,     InfRFMenu::kBrowse};
    ASSERT_GE(states.size(), expected.size());
    EXPECT_EQ(std::vector<std::int32_t>(states.begin(), states.begin() + expected.size()), expected);
    EXPECT_EQ(workBeforeConfirm, 0) << "the level rises only once the result is confirmed";
    EXPECT_EQ(medalsWhileRunning, 900u - 50u - 100u) << "the salve's 50, then the upgrade's 100 as it starts";
    const RewardFrame& last = m_frames.back();
    EXPECT_EQ(last.map, DemoTool::kDemoDungeonGate);
    EXPECT_EQ(last.menuState, -1) << "closed and deleted by the waiting function";
    EXPECT_FALSE(last.eventRunning);
    EXPECT_EQ(last.medals, 750u);
    EXPECT_EQ(last.salves, 1u);
    EXPECT_EQ(last.firstUpgradeWork, 1);
}

}  // namespace
