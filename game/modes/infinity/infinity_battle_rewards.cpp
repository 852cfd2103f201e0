// The rewards of won battles in the dungeon: the prize pools and the prize
// draw, the sealing stones and the party's accessory materials, the
// prize battle's draw kept in works 68 and 109 for the scripts, the kept
// item handed out and the half's reward mark. Every draw comes from the
// run's streams 19 and 20, so a reward follows from the saved seeds.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "framework/core/text_helpers.h"
#include "game/app/battle_proc_base.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/infinity_run_block.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/prize_entry.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// A won battle's reward is settled by drawBattleReward, which fixes the layer, the half and the
// rank, lets the battle's flag choose between drawPrize and drawMaterialOrStone, and turns the
// kind it gets back into an item number. App flags are the shared memory: a set prize flag takes
// that prize out of later pools, and other flags mark draws that happen once. drawRewardForScript
// runs the same draw with the prize battle flag raised and parks the item in a work, from which
// giveDrawnReward later hands it to the party. countBattle stands apart and only counts battles
// towards a flag.
constexpr std::uint16_t kNoRewardItem = 9999;
constexpr std::uint32_t kRewardItemWork = 68;
constexpr std::uint32_t kRewardCountWork = 109;
constexpr std::uint16_t kPrizeBattleFlag = 29267;
constexpr std::uint16_t kFirstPrizeFlag = 29276;
constexpr std::uint16_t kHalfRewardFlag = 37616;
constexpr std::uint16_t kMaterialBattleFlag = 29269;
constexpr std::uint16_t kSecondPrizeFlag = 29277;
constexpr std::uint16_t kFirstStoneDrawnFlag = 29283;
// The first three prize draws of a game: kinds 8, 2 and 4 in that order.
constexpr std::uint16_t kFixedDrawFlags[3] = {29284, 29285, 29286};
// Each kind is a single bit, so the same number serves as an entry's kind and as a mask for
// buildPrizePool.
constexpr std::uint32_t kFixedDrawKinds[3] = {8, 2, 4};
constexpr std::uint16_t kGoldPickFlag = 769;
constexpr std::uint16_t kGoldExtraFlag = 29435;
constexpr std::uint16_t kGoldFirstFlag = 29205;
constexpr std::uint16_t kStonePrize = 1;
constexpr std::uint32_t kPrizeStream = 19;
constexpr std::uint32_t kMaterialStream = 20;
constexpr std::uint32_t kMaterialCountWork = 256;
constexpr std::uint32_t kMaterialChance = 60;
constexpr std::uint16_t kFirstStoneItem = 323;
constexpr std::uint16_t kLastStoneItem = 328;

// The single prize of the kind-16 and kind-64 pools (all layers).
PrizeEntry singlePrize(std::uint8_t kind, std::uint16_t flag) {
    PrizeEntry entry;
    entry.kind = kind;
    entry.flag = flag;
    // Every layer number is listed so that the layer filter in drawPrize does not tie the prize to
    // one layer.
    entry.layerCount = PrizeEntry::kMaxLayers;
    for (std::uint8_t n = 0; n < PrizeEntry::kMaxLayers; ++n) {
        entry.layers[n] = n;
    }
    return entry;
}

// The item a prize of the kind gives; 9999 for none.
std::uint16_t prizeItem(std::uint8_t kind) {
    // A stone (kind 1) also ends in the default case; drawBattleReward handles stones by rank
    // before it asks here.
    switch (kind) {
    case 2: return 320;
    case 4: return 321;
    case 8: return 322;
    case 16: return 319;
    case 64: return 338;
    default: return kNoRewardItem;
    }
}

// A material batch one party member can be given.
struct MaterialCandidate {
    std::uint16_t chara;
    std::uint16_t item;
    std::int32_t batch;
};

// A prize kind's numbers, their flags and the defines that hand them out
// to the layer groups.
struct PrizeKind {
    std::uint8_t kind;
    std::uint16_t firstFlag;
    std::int32_t firstDefine;
    // One define is read per group, and the group number becomes the entry's layer: kind 2 has 4
    // groups and so offers prizes on layers 0 to 3 only.
    std::uint32_t groups;
    std::uint32_t limit;  // numbers 0 to limit - 1
};
constexpr PrizeKind kPrizeKinds[] = {
    {2, 29200, 110, 4, 10},
    {4, 29238, 126, 8, 10},
    {8, 29214, 118, 8, 21},
};

}  // namespace

// Each define says how many prizes of the kind its layer gets, and numbers and flags follow from
// the running index. If defines 110 and 111 held 3 and 2, layer 0 would get numbers 0 to 2 with
// flags 29200 to 29202, and layer 1 numbers 3 and 4 with flags 29203 and 29204. Taken prizes stay
// in the pool, marked, and the caller filters them.
void Infinity::buildPrizePool(std::uint32_t kindMask, Zizuz::PArray<PrizeEntry>& pool) const {
    (void)pool.reset();
    const KX3App* app = m_run != nullptr ? m_run->app : nullptr;
    for (const PrizeKind& k : kPrizeKinds) {
        if ((kindMask & k.kind) == 0) {
            continue;
        }
        // The index runs on across the groups; restarting it per group would give two layers the
        // same flags.
        std::uint32_t index = 0;
        for (std::uint32_t group = 0; group < k.groups; ++group) {
            const std::int32_t n = static_cast<std::int32_t>(getDefine(k.firstDefine + static_cast<std::int32_t>(group)));
            // The limit ends the numbering even if the defines add up to more: kind 2 stops after
            // number 9, flag 29209. A define of 0 or less adds nothing.
            for (std::int32_t m = 0; m < n && index < k.limit; ++m, ++index) {
                PrizeEntry entry;
                entry.kind = k.kind;
                entry.index = static_cast<std::uint16_t>(index);
                entry.flag = static_cast<std::uint16_t>(k.firstFlag + index);
                entry.taken = app != nullptr && app->checkFlag(entry.flag) ? 1 : 0;
                entry.layers[0] = static_cast<std::uint8_t>(group);
                entry.layerCount = 1;
                (void)pool.pushBack(entry);
            }
        }
    }
}

// The sources are tried in a fixed order: a pending single prize, the next of the three fixed
// draws, the pool of all three kinds, the gold prizes, and last a stone. A stone result sets only
// the kind in out, so its flag must not be used.
void Infinity::drawPrize(std::uint32_t stream, std::int32_t offset, std::uint32_t layer, std::uint32_t half,
                         PrizeEntry& out) {
    if (m_run == nullptr || m_run->app == nullptr || stream >= kStreamCount) {
        out.kind = kStonePrize;
        return;
    }
    KX3App& app = *m_run->app;
    RandMgr& random = m_run->streams[stream];
    Zizuz::PArray<PrizeEntry> pool;
    // Flag 29213 is set by drawBattleReward when the prize is handed out, which makes this prize,
    // like the kind 64 one below, a single one.
    if (app.checkFlag(kFirstPrizeFlag) && !app.checkFlag(29213)) {
        (void)pool.pushBack(singlePrize(16, 29213));
    } else if (app.checkFlag(kSecondPrizeFlag) && !app.checkFlag(29212)) {
        (void)pool.pushBack(singlePrize(64, 29212));
    } else {
        for (std::uint32_t n = 0; n < 3; ++n) {
            if (!app.checkFlag(kFixedDrawFlags[n])) {
                // The step is used up here, before it is known whether the layer has such a prize.
                // The second fixed draw asks for kind 2; on layer 4 no entry fits, and the draw
                // falls through to the full pool.
                app.setFlag(kFixedDrawFlags[n]);
                buildPrizePool(kFixedDrawKinds[n], pool);
                break;
            }
        }
    }
    LotteryList<PrizeEntry> candidates;
    auto takeCandidates = [&]() {
        // The list is emptied first because this can run twice in one call, the second time over a
        // rebuilt pool.
        candidates.rewind();
        for (const PrizeEntry& entry : pool) {
            if (entry.taken == 0 && entry.hasLayer(layer)) {
                (void)candidates.add(entry, 1.0f);
            }
        }
    };
    takeCandidates();
    // This is also the normal path once the three fixed draws are used up, as the pool is then
    // still empty.
    if (candidates.count() == 0) {
        buildPrizePool(2 | 4 | 8, pool);
        takeCandidates();
    }
    // Gold prizes come into play only when the layer has no untaken prize left.
    if (candidates.count() == 0 && app.checkFlag(kGoldPickFlag)) {
        std::int32_t gold = static_cast<std::int32_t>(getDefine(178));
        if (app.checkFlag(kGoldExtraFlag)) {
            gold += static_cast<std::int32_t>(getDefine(211));
        }
        for (std::int32_t k = 0; k < gold && k < 0x10000; ++k) {
            const std::uint16_t flag = static_cast<std::uint16_t>(kGoldFirstFlag + k);
            if (!app.checkFlag(flag)) {
                PrizeEntry entry = singlePrize(2, flag);
                // Gold numbers share kind 2's numbering, where the flag is 29200 plus the number:
                // k = 0 gives number 5 and flag 29205.
                entry.index = static_cast<std::uint16_t>(k + 5);
                (void)candidates.add(entry, 1.0f);
            }
        }
        if (candidates.count() != 0) {
            random.seed(random.getSeed());
            random.setOffset(offset);
            // The chance has its own define per layer and half: layer 2, half 1 reads define 184.
            // As r runs from 0 to 99, a chance of 0 fails on every roll and 100 succeeds on every
            // roll.
            const std::int32_t chance =
                std::clamp(static_cast<std::int32_t>(getDefine(179 + 2 * static_cast<std::int32_t>(layer) +
                                                               static_cast<std::int32_t>(half))),
                           0, 100);
            const std::uint32_t r = random.next() % 100u;
            if (static_cast<std::int32_t>(r) < chance) {
                frameworkLog(0, "pick gold[%d]: succeed\n", chance);
            } else {
                frameworkLog(0, "pick gold[%d]: failed\n", chance);
                // Emptying the list turns a failed roll into a stone just below.
                candidates.rewind();
            }
            random.seed(random.getSeed());
        }
    }
    if (candidates.count() == 0) {
        out.kind = kStonePrize;
        return;
    }
    random.seed(random.getSeed());
    random.setOffset(offset);
    Zizuz::PArray<PrizeEntry> drawn;
    candidates.draw(1, &random, &drawn);
    if (drawn.count() != 0) {
        out = drawn[0];
    } else {
        out.kind = kStonePrize;
    }
    random.seed(random.getSeed());
}

// Returns 1 for a stone. A return of 0 means either that a material was won, with outItem and
// outCount filled, or that nothing was, so the caller has to look at outItem first. The run, the
// app and the range of layer are not checked here; drawBattleReward has done that.
std::uint8_t Infinity::drawMaterialOrStone(std::uint32_t layer, std::uint16_t& outItem, std::uint32_t& outCount) {
    KX3App& app = *m_run->app;
    RandMgr& random = m_run->streams[kMaterialStream];
    random.setOffset(static_cast<std::int32_t>(m_run->layerDrawOffsets[layer]));
    Zizuz::PArray<MaterialCandidate> candidates;
    FieldScene* field = app.getFieldMap();
    const BattleProcBase* battle = field != nullptr ? field->getBattleProc() : nullptr;
    // Below layer 3, or without a battle to name the party, there are no candidates and only the
    // stone roll remains.
    if (layer >= 3 && battle != nullptr) {
        std::int32_t cap = static_cast<std::int32_t>(getDefine(196));
        if (app.checkFlag(kGoldExtraFlag)) {
            cap += static_cast<std::int32_t>(getDefine(197));
        }
        // Layer 3 reads define 198, the first one after the two that make up the cap.
        const std::int32_t amount = static_cast<std::int32_t>(getDefine(195 + static_cast<std::int32_t>(layer)));
        Zizuz::PArray<std::uint16_t> party;
        battle->listPartyCharIds(party);
        for (const std::uint16_t chara : party) {
            std::uint16_t material = 0;
            std::uint16_t second = 0;
            std::uint16_t third = 0;
            if (!getCharaItems(chara, material, second, third)) {
                continue;
            }
            const std::int32_t given = app.getWork(kMaterialCountWork + chara);
            // The batch is cut so that the member's total stops at the cap: with a cap of 10, 8
            // given and an amount of 5, the batch is 2. A member already at the cap gets 0 and is
            // left out.
            const std::int32_t batch = given + amount > cap ? cap - given : amount;
            if (batch > 0) {
                (void)candidates.pushBack({chara, material, batch});
            }
        }
    }
    // Both numbers are drawn before any branch, so a call uses the same two whatever comes out.
    // The first picks the member, the second decides success.
    const std::uint32_t a = random.next();
    const std::uint32_t r = random.next() % 100u;
    std::uint8_t kind = 0;
    // The first draw of all gives a stone whatever was rolled.
    if (!app.checkFlag(kFirstStoneDrawnFlag)) {
        app.setFlag(kFirstStoneDrawnFlag);
        kind = kStonePrize;
        frameworkLog(0, "%d < %d で封印石を引きました\n", 100, 100);
    } else if (candidates.count() != 0) {
        // Rolls 0 to 59 win the material and 60 to 99 give a stone, so with candidates the draw
        // does not come up empty. Without them, the same 60 in 100 win a stone and the rest
        // nothing.
        if (r < kMaterialChance) {
            // With 3 candidates, a = 7 picks entry 1.
            const MaterialCandidate& c = candidates[a % candidates.count()];
            app.setWork(kMaterialCountWork + c.chara, app.getWork(kMaterialCountWork + c.chara) + c.batch);
            outItem = c.item;
            outCount = static_cast<std::uint32_t>(c.batch);
            frameworkLog(0, "%d < %d でアクセサリ素材を引きました\n", static_cast<int>(r), static_cast<int>(kMaterialChance));
        } else {
            kind = kStonePrize;
            frameworkLog(0, "%d < %d でアクセサリ素材の抽選に失敗しました\n", static_cast<int>(r),
                         static_cast<int>(kMaterialChance));
        }
    } else if (r < kMaterialChance) {
        kind = kStonePrize;
        frameworkLog(0, "%d < %d で封印石を引きました\n", static_cast<int>(r), static_cast<int>(kMaterialChance));
    } else {
        frameworkLog(0, "%d < %d で封印石の抽選に失敗しました\n", static_cast<int>(r), static_cast<int>(kMaterialChance));
    }
    random.advance(0);
    // A draw during a battle goes into the current save image's run block
    // at once, so that the saved run carries the consumed draw.
    if (battle != nullptr && battle->isActive()) {
        if (std::uint8_t* image = app.getSaveImage()) {
            // Seeds lie 4 bytes apart in the order of kLotterySeedStreams; the assertion stops the
            // build if stream 20 is moved from the last slot, as the write would then land on
            // another stream's seed.
            constexpr std::uint32_t kSlot = static_cast<std::uint32_t>(std::size(InfinityRunBlock::kLotterySeedStreams)) - 1;
            static_assert(InfinityRunBlock::kLotterySeedStreams[kSlot] == kMaterialStream, "stream 20 is the last slot");
            SaveBytes::putU32(image + SaveImage::kInfinityBlock.offset + InfinityRunBlock::kLotterySeeds + 4 * kSlot,
                              random.getSeed());
        }
    }
    return kind;
}

void Infinity::countBattle() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    constexpr std::uint32_t kCountWork = 90;
    constexpr std::uint32_t kStageWork = 124;
    constexpr std::uint16_t kRewardFlag = 29270;
    const std::int32_t stage = app->getWork(kStageWork);
    // A reward falls due after 10 battles up to stage 3, after 5 at stage 4 and after each battle
    // beyond that.
    const std::int32_t length = stage < 4 ? 10 : stage == 4 ? 5 : 1;
    // A count the save holds below 0 starts again from 0.
    const std::int32_t count = std::max(app->getWork(kCountWork), 0) + 1;
    // The test is not for equality because the stage can rise in mid-count: 7 battles counted at
    // stage 3 become 8 at stage 4, already past its 5.
    if (count >= length) {
        app->setFlag(kRewardFlag);
        app->setWork(kCountWork, 0);
    } else {
        app->setWork(kCountWork, count);
    }
}

// An outItem of 9999 on return means no reward. The two lists are only emptied, not filled.
void Infinity::drawBattleReward(std::uint16_t& outItem, std::uint32_t& outCount, Zizuz::PArray<std::uint16_t>* list1,
                                Zizuz::PArray<std::uint16_t>* list2) {
    if (list1 != nullptr) {
        list1->reset();
    }
    if (list2 != nullptr) {
        list2->reset();
    }
    outItem = kNoRewardItem;
    outCount = 1;
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    std::int32_t layer = m_run->layer;
    std::int32_t half = m_run->half;
    // On a landing ("d8" and three more) the map's digits tell the layer
    // (less one, a 0 giving layer 0) and the half.
    const char* map = app.getCurrentMapName();
    if (m_run->atLanding != 0 && map != nullptr && std::strlen(map) == 5 && map[0] == 'd' && map[1] == '8' &&
        map[3] >= '0' && map[3] <= '9' && map[4] >= '0' && map[4] <= '9') {
        // "d8031" gives layer 2 and half 1.
        layer = std::max(map[3] - '0' - 1, 0);
        half = map[4] - '0';
    }
    std::int32_t rank = 0;
    // The bounds keep the shift within 32 bits. Layer 2, half 1 tests bit 5; the first used row
    // with that bit wins, and without one the rank stays 0.
    if (m_run->table != nullptr && half >= 0 && half + 2 * layer >= 0 && half + 2 * layer < 32) {
        const std::uint32_t bit = 1u << static_cast<std::uint32_t>(half + 2 * layer);
        for (const InfinityItemRankData& row : m_run->table->itemRanks) {
            if (row.used && (row.rankMask & bit) != 0) {
                rank = row.value;
                break;
            }
        }
    }
    // startDungeon leaves the layer at -1 until a floor is entered, so this has to stand before
    // layer is used as an index below.
    if (layer < 0 || layer >= static_cast<std::int32_t>(kLayerCount)) {
        return;
    }
    std::uint8_t kind = 0;
    std::uint16_t prizeFlag = 0;
    // The prize flag wins if both are set; with neither, kind stays 0 and no item results.
    if (app.checkFlag(kPrizeBattleFlag)) {
        PrizeEntry prize;
        drawPrize(kPrizeStream, static_cast<std::int32_t>(m_run->layerDrawOffsets[layer]),
                  static_cast<std::uint32_t>(layer), static_cast<std::uint32_t>(half), prize);
        kind = prize.kind;
        prizeFlag = prize.flag;
    } else if (app.checkFlag(kMaterialBattleFlag)) {
        kind = drawMaterialOrStone(static_cast<std::uint32_t>(layer), outItem, outCount);
    }
    if (outItem != kNoRewardItem) {
        return;
    }
    if (kind == kStonePrize) {
        // Ranks 0 to 4 give items 323 to 327, and a rank outside that range gives 328.
        outItem = rank >= 0 && rank <= 4 ? static_cast<std::uint16_t>(kFirstStoneItem + rank) : kLastStoneItem;
        return;
    }
    const std::uint16_t item = prizeItem(kind);
    if (item != kNoRewardItem) {
        // The prize counts as taken from the draw on, not from the moment the item reaches the
        // party.
        app.setFlag(prizeFlag);
        outItem = item;
    }
}

// The raised flag steers drawBattleReward into its prize branch and is lowered again afterwards,
// so that later battles choose by their own flags.
void Infinity::drawRewardForScript() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    app.setFlag(kPrizeBattleFlag);
    // Clearing the work first keeps an item from an earlier draw from being handed out when this
    // one gives nothing. The count work is written only along with an item.
    app.setWork(kRewardItemWork, kNoRewardItem);
    std::uint16_t item = kNoRewardItem;
    std::uint32_t count = 1;
    drawBattleReward(item, count, nullptr, nullptr);
    if (item != kNoRewardItem) {
        if (FieldScene* field = app.getFieldMap()) {
            field->setItemToShow(item);
        }
        app.setWork(kRewardItemWork, item);
        app.setWork(kRewardCountWork, static_cast<std::int32_t>(count));
    }
    app.resetFlag(kPrizeBattleFlag);
    // The request for the kind 16 prize lasts for one draw, whatever that draw gave.
    app.resetFlag(kFirstPrizeFlag);
}

void Infinity::giveDrawnReward() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    const std::int32_t item = app.getWork(kRewardItemWork);
    if (item != kNoRewardItem) {
        // One piece is right for what drawRewardForScript leaves here, since the prize branch
        // keeps the count at 1.
        if (ItemManager* items = app.getItemManager()) {
            (void)items->addPartyItem(static_cast<std::uint16_t>(item), 1, true, true);
        }
        // With 9999 back in the work, a second call gives nothing more.
        app.setWork(kRewardItemWork, kNoRewardItem);
    }
    // Layer 2, half 1 marks flag 37621. The mark is set even if no item was waiting, and it lies
    // in the range that startDungeon clears for a fresh run.
    app.setFlag(static_cast<std::uint16_t>(kHalfRewardFlag + 2 * m_run->layer + m_run->half));
}

bool Infinity::isHalfRewardTaken() const {
    return m_run != nullptr && m_run->app != nullptr &&
           m_run->app->checkFlag(static_cast<std::uint16_t>(kHalfRewardFlag + 2 * m_run->layer + m_run->half));
}
