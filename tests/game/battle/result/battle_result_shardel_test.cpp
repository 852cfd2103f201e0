// The shardel result panel: its rows' gains and capped totals, its idle
// state, and the shard effects a falling enemy plays from the queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/battle/result/ui_btl_result_shardel.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tools/eff/eff_presets.h"
#include "tools/eff/eff_writer.h"

namespace {

// Drives the shardel result panel by setting its public gains and state, stepping it frame by
// frame, and reading back row texts, states and recorded draw calls. The drop-effect tests first
// register real effect files with the app's effect manager, then queue records per character and
// call showDropEffects. Playing effects are held both by that manager and by the panel's slots, so
// teardown stops them while the app is still at hand, before the base teardown runs.
class ShardelPanel : public ResultTest::ResultPanelTest {
protected:
    void TearDown() override {
        m_app->getEffectMgr().stopAllEffects(true);
        ResultPanelTest::TearDown();
    }
    // The three shard effects registered under their ids.
    void registerShardEffects() {
        // The manager has to be created before any effect can be loaded into it. ASSERT in this
        // helper only leaves the helper, so callers check HasFatalFailure afterwards.
        KX3EffectMgr& effects = m_app->getEffectMgr();
        ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        std::filesystem::create_directories("data/effects/result");
        // One preset model is written out three times, so the three effects differ only in id and
        // file name.
        EffTool::EffectModel effect;
        ASSERT_TRUE(EffTool::presetEffect("sprite", effect));
        for (std::uint32_t id : {2000u, 2001u, 2002u}) {
            // The file is saved under data/effects/, but the loader gets the name without that
            // prefix.
            const std::string name = "result/shard" + std::to_string(id) + ".eff";
            ASSERT_TRUE(EffTool::saveFile("data/effects/" + name, EffTool::writeEffect(effect, {})));
            ASSERT_TRUE(effects.loadEffectFileWidtId(id, name.c_str()));
        }
    }
    // A slot holds a pointer while its effect is in use and null when free, so the non-null slots
    // are the count.
    std::uint32_t filledSlots(const BattleResultShardel& panel) const {
        std::uint32_t n = 0;
        for (const EffectPlayWork* slot : panel.effectSlots) {
            n += slot != nullptr ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ShardelPanel, RowsShowEveryKindsGainAndTheCappedTotal) {
    ItemManager* items = m_app->getItemManager();
    // The party's counts are set before the panel is built, because held is checked straight after
    // construction without a step.
    items->setShardel(2, 99990);
    items->setShardel(5, 40);
    BattleResultShardel panel(m_table.get(), nullptr);
    EXPECT_EQ(panel.held[2], 99990u) << "taken from the party";
    panel.gained[2] = 20;
    panel.gained[5] = 999;
    panel.state = BattleResultShardel::kOpen;
    step(panel, 2);
    EXPECT_EQ(panel.rows[2]->total, 99999u) << "99990 + 20 is held to the cap";
    EXPECT_EQ(panel.rows[5]->total, 1039u);
    // The texts are padded on the left to six characters: "+999" gets two spaces, "+0" four and
    // "99999" one.
    EXPECT_STREQ(panel.rows[5]->gainedText->getText(), "  +999");
    EXPECT_STREQ(panel.rows[0]->gainedText->getText(), "    +0") << "a kind gained nothing shows +0";
    EXPECT_STREQ(panel.rows[2]->totalText->getText(), " 99999");
    EXPECT_EQ(panel.rows[7]->iconId, 94);
    step(panel, 10);
    EXPECT_EQ(panel.state, BattleResultShardel::kShowing);
    m_recorder.calls.clear();
    panel.render();
    // Both kinds of call are added together, so the check holds for whatever mix of them draws the
    // lines, as long as six or more are recorded.
    EXPECT_EQ(m_recorder.ofKind(UIDraw::Call::kThreeSlice).size() + m_recorder.ofKind(UIDraw::Call::kTexture).size() >= 6,
              true)
        << "both lines' slices";
    panel.state = BattleResultShardel::kClose;
    step(panel, 12);
    EXPECT_EQ(panel.state, BattleResultShardel::kIdle);
    // The gain changes from 999 to 1 after the panel has gone idle, so a row still updated by the
    // idle state would show up as 1.
    panel.gained[5] = 1;
    step(panel, 3);
    EXPECT_EQ(panel.rows[5]->gained, 999) << "idle, the rows are not touched";
    m_recorder.calls.clear();
    panel.render();
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(ShardelPanel, AFallingEnemyPlaysFiveOfItsEffectsAndDropsTheRest) {
    registerShardEffects();
    ASSERT_FALSE(HasFatalFailure());
    BattleResultShardel panel(m_table.get(), nullptr);
    BattleCharWork enemy(nullptr);
    BattleCharWork other(nullptr);
    // The kinds run from 0 to 7 and the ids cycle through 2000, 2001 and 2002, so eight records
    // wait for one enemy, three more than may play.
    for (std::uint8_t n = 0; n < 8; ++n) {
        ASSERT_EQ(panel.effectQueue.pushBack({&enemy, static_cast<std::uint8_t>(n % 8), 2000u + n % 3}),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    // A record of another character at the end of the queue shows that only the fallen enemy's
    // records are removed.
    ASSERT_EQ(panel.effectQueue.pushBack({&other, 1, 2001}), Zizuz::ZE_RESULT_NO_ERROR);
    (void)takeSounds();
    panel.showDropEffects(&enemy);
    EXPECT_EQ(filledSlots(panel), 5u);
    ASSERT_EQ(panel.effectQueue.count(), 1u) << "the enemy's eight records are gone";
    EXPECT_EQ(panel.effectQueue[0].character, &other);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35752})) << "one sound";
    // Slot 39 is the last of the forty and takes the first queued record, which is why kind 0's
    // colour is expected there.
    const EffectPlayWork* play = panel.effectSlots[39];
    ASSERT_NE(play, nullptr) << "the last free slot first";
    EXPECT_NEAR(play->colour.current.getX(), 128.0f / 255.0f, 1e-6f) << "kind 0's colour";
    EXPECT_NEAR(play->addColour.current.getW(), 0.5f, 1e-6f);
    // The added colour is a fifth of the kind's colour: 0.2 * 128 / 255 is about 0.1.
    EXPECT_NEAR(play->addColour.current.getX(), 0.2f * 128.0f / 255.0f, 1e-6f);
    panel.showDropEffects(&enemy);
    EXPECT_TRUE(takeSounds().empty()) << "nothing left to take, no sound";
    // A null character matches no record, so the other character's one stays queued.
    panel.showDropEffects(nullptr);
    EXPECT_EQ(panel.effectQueue.count(), 1u);
}

TEST_F(ShardelPanel, NeverMoreThanFortyPlayAtOnce) {
    registerShardEffects();
    ASSERT_FALSE(HasFatalFailure());
    BattleResultShardel panel(m_table.get(), nullptr);
    KX3EffectMgr& effects = m_app->getEffectMgr();
    const Zizuz::Math::Vector3 at(0.0f, 0.0f, 0.0f);
    // Slots 0 to 37 are filled by hand with effects that really play, leaving just 38 and 39 free.
    for (std::uint32_t n = 0; n < 38; ++n) {
        panel.effectSlots[n] = effects.playEffectById(2000, nullptr, &at, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      0, 0.0f);
        ASSERT_NE(panel.effectSlots[n], nullptr);
    }
    BattleCharWork enemy(nullptr);
    // Four records are below the limit of five for one enemy, so only the lack of free slots can
    // hold effects back.
    for (std::uint8_t n = 0; n < 4; ++n) {
        ASSERT_EQ(panel.effectQueue.pushBack({&enemy, n, 2001}), Zizuz::ZE_RESULT_NO_ERROR);
    }
    panel.showDropEffects(&enemy);
    EXPECT_EQ(filledSlots(panel), 40u) << "two more start";
    // The two records that found no slot are dropped as well, not kept for a later call.
    EXPECT_EQ(panel.effectQueue.count(), 0u);
    panel.resetEffects();
    EXPECT_EQ(filledSlots(panel), 0u);
}

}  // namespace
