// The rewards of won battles in the dungeon: the prize draw with its fixed
// first kinds, its fall-backs and the gold pick; the sealing stones by the
// layer half's rank (a landing's from its name); the party's accessory
// materials under their cap from layer 3 on; the stream-20 seed the save
// image keeps during a battle.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/app/battle_proc_base.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/modes/infinity/infinity_run_block.h"
#include "game/modes/infinity/prize_entry.h"
#include "game/modes/infinity/rand_mgr.h"
#include "tests/game/app/bare_field_scene.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// Prizes: kind 2 numbers 0-1 on group 0 and 2-3 on group 1, kind 8 number
// 0 on layer 0 and 1 on layer 1, kind 4 number 0 on layer 0. Three gold
// picks, sure on layer 0's first half. Materials: 5 a batch on layer 3, at
// most 20 a character. Ranks: 2 on layer 0's first half, 4 on layer 6's
// second; characters 0 and 2 have material rows.
const std::string kRewardTable = R"(
InfinityDefine i32 110 f32 2
InfinityDefine i32 111 f32 2
InfinityDefine i32 118 f32 1
InfinityDefine i32 119 f32 1
InfinityDefine i32 126 f32 1
InfinityDefine i32 178 f32 3
InfinityDefine i32 179 f32 100
InfinityDefine i32 196 f32 20
InfinityDefine i32 198 f32 5
InfinityItemRank i32 2 s "1"
InfinityItemRank i32 4 s "g"
InfinityChara u16 0 u16 700 u16 701 u16 702
InfinityChara u16 2 u16 710 u16 9999 u16 9999
)";

constexpr std::uint16_t kPrizeBattle = 29267;
constexpr std::uint16_t kMaterialBattle = 29269;
constexpr std::uint16_t kFirstStoneDrawn = 29283;
constexpr std::uint16_t kFixedDraws[3] = {29284, 29285, 29286};

// The battle as the reward draw sees it: its party-side characters in order.
class PartyBattle : public BattleProcBase {
public:
    void listPartyCharIds(Zizuz::PArray<std::uint16_t>& out) const override {
        out.reset();
        for (const std::uint16_t id : party) {
            (void)out.pushBack(id);
        }
    }
    std::vector<std::uint16_t> party;
};

class InfinityBattleRewards : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable(kRewardTable);
        m_app.m_currentScene = &m_field;
        at(0, 0);
        for (std::uint32_t l = 0; l < Infinity::kLayerCount; ++l) {
            run().layerDrawOffsets[l] = 1000u * l;
        }
        run().streams[19].seed(0x1234567u);
        run().streams[20].seed(0x7654321u);
    }
    void TearDown() override {
        m_app.m_currentScene = nullptr;
        m_field.setBattleProc(nullptr);
        InfinityFixture::TearDown();
    }
    void at(std::int8_t layer, std::uint8_t half) {
        run().layer = layer;
        run().half = half;
        run().atLanding = 0;
    }
    // A battle of the party running on the field.
    void fight(std::vector<std::uint16_t> party) {
        m_battle.party = std::move(party);
        m_battle.phase = 1;
        m_field.setBattleProc(&m_battle);
        m_field.setBattleRunning(true);
    }
    struct Reward {
        std::uint16_t item;
        std::uint32_t count;
    };
    Reward draw() {
        Reward r{0, 0};
        Zizuz::PArray<std::uint16_t> a;
        Zizuz::PArray<std::uint16_t> b;
        (void)a.pushBack(1);
        (void)b.pushBack(2);
        infinity().drawBattleReward(r.item, r.count, &a, &b);
        EXPECT_EQ(a.count() + b.count(), 0u) << "the two lists are emptied";
        return r;
    }
    // The two rolls of the material draw on the layer: the candidate pick
    // and the chance below 100.
    std::pair<std::uint32_t, std::uint32_t> rolls(std::uint32_t seed, std::uint32_t layer) const {
        RandMgr stream;
        stream.seed(seed);
        stream.setOffset(static_cast<std::int32_t>(1000u * layer));
        const std::uint32_t a = stream.next();
        return {a, stream.next() % 100u};
    }
    // A seed of stream 20 whose chance roll on the layer is below 60 (or not).
    std::uint32_t seedWithChance(std::uint32_t layer, bool below) const {
        for (std::uint32_t seed = 1;; ++seed) {
            if ((rolls(seed, layer).second < 60) == below) {
                return seed;
            }
        }
    }

    BareFieldScene m_field{&m_app};
    PartyBattle m_battle;
};

TEST_F(InfinityBattleRewards, TheFirstMaterialDrawOfAGameIsAlwaysAStoneOfTheHalfsRank) {
    m_app.setFlag(kMaterialBattle);
    fight({0, 2});
    at(3, 0);
    const Reward first = draw();
    EXPECT_EQ(first.item, 323) << "layer 3's half has no rank row: rank 0";
    EXPECT_EQ(first.count, 1u);
    EXPECT_TRUE(m_app.checkFlag(kFirstStoneDrawn));
    EXPECT_TRUE(m_log.contains(0, "100 < 100 で封印石を引きました"));
    EXPECT_EQ(m_app.getWork(256), 0) << "no material was given";
}

TEST_F(InfinityBattleRewards, MaterialsComeFromLayerThreeOnInBatchesUnderTheCap) {
    m_app.setFlag(kMaterialBattle);
    m_app.setFlag(kFirstStoneDrawn);
    fight({0, 2});
    at(3, 1);
    m_app.setWork(256 + 0, 17);
    m_app.setWork(256 + 2, 20);
    // Only character 0 is a candidate: 3 below the cap, so a batch of 3.
    run().streams[20].seed(seedWithChance(3, true));
    Reward won = draw();
    EXPECT_EQ(won.item, 700);
    EXPECT_EQ(won.count, 3u);
    EXPECT_EQ(m_app.getWork(256), 20);
    EXPECT_TRUE(m_log.contains(0, "でアクセサリ素材を引きました"));

    // The chance missed: a sealing stone instead.
    m_app.setWork(256, 0);
    run().streams[20].seed(seedWithChance(3, false));
    won = draw();
    EXPECT_EQ(won.item, 323);
    EXPECT_EQ(m_app.getWork(256), 0);
    EXPECT_TRUE(m_log.contains(0, "でアクセサリ素材の抽選に失敗しました"));

    // Every member at the cap: the plain stone draw.
    m_app.setWork(256, 20);
    run().streams[20].seed(seedWithChance(3, false));
    won = draw();
    EXPECT_EQ(won.item, 9999) << "no candidate and the chance missed: nothing";
    EXPECT_TRUE(m_log.contains(0, "で封印石の抽選に失敗しました"));
}

TEST_F(InfinityBattleRewards, LayersZeroToTwoNeverGiveMaterials) {
    m_app.setFlag(kMaterialBattle);
    m_app.setFlag(kFirstStoneDrawn);
    fight({0, 2});
    for (std::int8_t layer = 0; layer <= 2; ++layer) {
        at(layer, 0);
        for (const bool below : {true, false}) {
            run().streams[20].seed(seedWithChance(static_cast<std::uint32_t>(layer), below));
            const Reward r = draw();
            const std::uint16_t stone = layer == 0 ? 325 : 323;
            EXPECT_EQ(r.item, below ? stone : 9999) << "layer " << int{layer};
        }
    }
    EXPECT_EQ(m_app.getWork(256), 0);
}

TEST_F(InfinityBattleRewards, ALandingTakesItsLayerAndHalfFromTheMapsName) {
    m_app.setFlag(kMaterialBattle);
    at(0, 0);
    run().atLanding = 1;
    m_app.setCurrentMapName("d8071");
    EXPECT_EQ(draw().item, 327) << "layer 6, half 1: rank 4";
}

TEST_F(InfinityBattleRewards, TheStreamsSeedGoesIntoTheSaveImageDuringABattle) {
    using namespace InfinityRunBlock;
    m_app.setFlag(kMaterialBattle);
    const std::uint32_t slot = SaveImage::kInfinityBlock.offset + kLotterySeeds + 4 * 22;
    SaveBytes::putU32(m_app.getSaveImage() + slot, 0xDEADBEEFu);
    at(3, 0);
    (void)draw();
    EXPECT_EQ(SaveBytes::getU32(m_app.getSaveImage() + slot), 0xDEADBEEFu) << "no battle: the image is left";
    const std::uint32_t before = run().streams[20].getSeed();
    fight({0});
    (void)draw();
    EXPECT_NE(run().streams[20].getSeed(), before) << "the draw moves the stream on";
    EXPECT_EQ(SaveBytes::getU32(m_app.getSaveImage() + slot), run().streams[20].getSeed());
}

TEST_F(InfinityBattleRewards, ThePrizeDrawsFirstKindsThenAnyPrizeOfTheLayerThenAStone) {
    m_app.setFlag(kPrizeBattle);
    at(1, 0);
    // The first three prizes of a game: kinds 8, 2 and 4 (no kind-4 prize
    // on layer 1: the draw falls back to every kind of the layer).
    EXPECT_EQ(draw().item, 322);
    EXPECT_TRUE(m_app.checkFlag(29215)) << "kind 8, number 1 is layer 1's";
    EXPECT_EQ(draw().item, 320);
    const bool second = m_app.checkFlag(29202) || m_app.checkFlag(29203);
    EXPECT_TRUE(second) << "kind 2, a number of group 1";
    const std::uint16_t third = draw().item;
    EXPECT_TRUE(third == 320) << third << ": layer 1's last kind-2 prize";
    for (const std::uint16_t flag : kFixedDraws) {
        EXPECT_TRUE(m_app.checkFlag(flag));
    }
    // Every prize of the layer taken and no gold pick: a sealing stone.
    const Reward stone = draw();
    EXPECT_EQ(stone.item, 323);
    // With the gold pick on, the sure chance of layer 0's first half gives one.
    m_app.setFlag(769);
    at(0, 0);
    for (const std::uint16_t flag : {29200, 29201, 29214, 29238}) {
        m_app.setFlag(flag);
    }
    EXPECT_EQ(draw().item, 320);
    EXPECT_TRUE(m_log.contains(0, "pick gold[100]: succeed"));
    EXPECT_TRUE(m_app.checkFlag(29205) || m_app.checkFlag(29206) || m_app.checkFlag(29207));
}

TEST_F(InfinityBattleRewards, APrizeDrawConsumesNothingSoTheSameSeedPicksTheSamePrize) {
    for (const std::uint16_t flag : kFixedDraws) {
        m_app.setFlag(flag);
    }
    RandMgr& stream = run().streams[19];
    const std::uint32_t seed = stream.getSeed();
    PrizeEntry first;
    PrizeEntry second;
    infinity().drawPrize(19, 500, 0, 0, first);
    infinity().drawPrize(19, 500, 0, 0, second);
    EXPECT_NE(first.kind, 1) << "layer 0 still has prizes";
    EXPECT_EQ(first.flag, second.flag);
    EXPECT_EQ(stream.getSeed(), seed);
    EXPECT_EQ(stream.getState(), seed) << "the stream is left at its seed";
    // Other seeds pick among the layer's four prizes.
    std::set<std::uint16_t> picked;
    for (std::uint32_t s = 1; s <= 40; ++s) {
        stream.seed(s * 7919u);
        PrizeEntry out;
        infinity().drawPrize(19, 500, 0, 0, out);
        picked.insert(out.flag);
    }
    EXPECT_EQ(picked, (std::set<std::uint16_t>{29200, 29201, 29214, 29238}));
}

TEST_F(InfinityBattleRewards, TheSecondAndFirstPrizeFlagsAskForTheirSinglePrizes) {
    m_app.setFlag(kPrizeBattle);
    m_app.setFlag(29276);
    EXPECT_EQ(draw().item, 319);
    EXPECT_TRUE(m_app.checkFlag(29213));
    m_app.resetFlag(29276);
    m_app.setFlag(29277);
    EXPECT_EQ(draw().item, 338);
    EXPECT_TRUE(m_app.checkFlag(29212));
    EXPECT_FALSE(m_app.checkFlag(kFixedDraws[0])) << "the fixed first kinds are still to come";
}

TEST_F(InfinityBattleRewards, NoRewardOutsideTheLayersOrWithoutARewardBattle) {
    EXPECT_EQ(draw().item, 9999) << "neither flag set";
    m_app.setFlag(kMaterialBattle);
    at(-1, 0);
    EXPECT_EQ(draw().item, 9999) << "outside the layers";
}

}  // namespace

namespace {

TEST_F(InfinityBattleRewards, EveryWonBattleCountsTowardTheNextRewardBattleByTheStage) {
    // The cycle is 10 battles below stage 4, 5 at it and 1 from 5; a count
    // the save holds below 0 starts from 0.
    struct Case {
        std::int32_t stage;
        std::int32_t count;
        bool rewardNext;
    } cases[] = {{0, 8, false}, {3, 9, true}, {4, 3, false}, {4, 4, true}, {5, 0, true}, {9, -7, true}, {0, -7, false}};
    for (const Case& c : cases) {
        m_app.resetFlag(29270);
        m_app.setWork(124, c.stage);
        m_app.setWork(90, c.count);
        m_app.getInfinity()->countBattle();
        EXPECT_EQ(m_app.checkFlag(29270), c.rewardNext) << "stage " << c.stage << " count " << c.count;
        EXPECT_EQ(m_app.getWork(90), c.rewardNext ? 0 : std::max(c.count, 0) + 1);
    }
}

}  // namespace
