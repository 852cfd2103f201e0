// The mode's lotteries: the draws of items, characters and episodes into
// the draw list, the results handed out one by one as the scripts ask, the
// candidate lists, which lotteries can be drawn and the catalogue the
// lottery screen shows. Every draw takes its numbers from the run's GACHA
// streams, rewound before it and moved on after it, so that a lottery's
// outcome follows from the seeds it starts with.
#include <algorithm>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/map_jump.h"
#include "game/missions/mission_mgr.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/tables/infinity_item_data.h"
#include "game/tables/maze_make_data_table.h"
#include "game/tables/status_table.h"
#include "game/title/quest_mgr.h"

namespace {

// The id for no item: it clears the item on show and fills blank places in the catalogue, and it
// is also what pickReplacementItem returns when it finds no row.
constexpr std::uint16_t kNoLotteryItem = 9999;
constexpr std::uint32_t kLotteryResultWork = 88;
constexpr std::uint16_t kEpisodesOnlyFlag = 29351;
constexpr std::uint16_t kAnyStatusFlag = 29287;
constexpr std::uint16_t kFirstEpisodeDrawnFlag = 29295;
constexpr std::uint32_t kRosterBit = 0x20000000u;
constexpr std::uint8_t kLastItemDraw = 11;
constexpr std::uint8_t kCharacterDraw = 12;
constexpr std::uint8_t kEpisodeDraw = 13;
constexpr std::uint8_t kSingleEpisodeDraw = 14;
constexpr std::uint8_t kOtherEpisodeDraw = 15;
constexpr std::uint8_t kLastDraw = 16;
constexpr std::uint32_t kCharacterStream = 12;
constexpr std::uint32_t kEpisodeStream = 13;
constexpr std::uint32_t kOtherEpisodeStream = 14;
constexpr std::uint32_t kFixedListStreams[4] = {15, 16, 17, 18};
constexpr std::uint32_t kPremiumMissionKind = 34;
constexpr std::uint32_t kCharacterMissionKind = 35;
constexpr std::uint16_t kFirstEpisode = 2;

// One draw of the item lotteries: its category, the replacement key, the
// rarity floor and, for a fixed list, the stream it draws with.
struct ItemDrawStep {
    // A mask tested against a row's flags, so one step may accept several kinds of row; 15 accepts
    // any row with one of the four low bits.
    std::uint32_t category;
    std::uint16_t replacement;
    std::uint32_t rarityFloor;
    std::uint32_t fixedStream;  // 0: an ordinary category
};
// Draws 0-5 of a premium lottery; every later draw, and every draw of the
// plain ones, takes any ordinary item.
constexpr ItemDrawStep kPremiumSteps[6] = {
    {32, 3, 2, 16}, {16, 3, 1, 15}, {64, 2, 0, 17}, {1, 1, 0, 0}, {2, 2, 0, 0}, {8, 8, 0, 0},
};
constexpr ItemDrawStep kAnyItemStep = {15, 15, 0, 0};

// The fixed lists' obtained-bits arrays: category 16 -> 0, 32 -> 1, 64 -> 2.
std::uint32_t obtainedArray(std::uint32_t category) { return category == 16 ? 0 : category == 32 ? 1 : 2; }

// Episode chains: a drawn episode gives way to an earlier one of its chain
// that is still waiting, the earliest winning.
struct EpisodeChain {
    std::uint16_t episode;
    // Ordered from the latest to the earliest, because the loop that uses it overwrites the result
    // on each match and the last match stays.
    std::uint16_t earlier[3];
    std::uint32_t count;
};
constexpr EpisodeChain kEpisodeChains[] = {
    {24, {23, 22}, 2}, {23, {22}, 1}, {29, {28, 27, 26}, 3}, {28, {27, 26}, 2}, {27, {26}, 1}, {31, {30}, 1},
};

// The weight the row's rate selector of the column picks; 0 when it names
// no rate row.
std::uint32_t rowWeight(const Infinity::MazeMakeDataTable& table, const InfinityItemData& row, std::uint32_t column) {
    // Six rate columns serve both the premium kinds 0-5 and the plain kinds 6-11, which
    // drawLottery maps onto the same columns.
    if (column >= 6) {
        return 0;
    }
    // The row holds an index into itemRates and not the weight itself. A weight of 0 keeps the row
    // out of both the lottery and the catalogue.
    const std::uint32_t rate = row.rankValues[column];
    return rate < table.itemRates.count() && table.itemRates[rate].used ? table.itemRates[rate].rate : 0;
}

// Restarts the stream's sequence from its current seed; advance(0) after a draw is what moves it
// on for the next one.
void rewind(RandMgr& stream) { stream.seed(stream.getSeed()); }

// Draws into a local list and appends it, so entries already in out are kept.
void drawInto(LotteryList<InfinityDrawEntry>& lottery, std::uint32_t count, RandMgr& stream,
              Zizuz::PArray<InfinityDrawEntry>& out, Zizuz::PArray<InfinityDrawEntry>* rest = nullptr) {
    Zizuz::PArray<InfinityDrawEntry> drawn;
    lottery.draw(count, &stream, &drawn, rest);
    for (const InfinityDrawEntry& entry : drawn) {
        (void)out.pushBack(entry);
    }
}

}  // namespace

std::uint8_t Infinity::getDrawKind() const { return m_run != nullptr ? m_run->drawKind : 0; }

// Only the pointer is kept, so the sink must outlive its use by giveNextLotteryResult or be
// replaced with null first. Without a run the call has no effect.
void Infinity::setLotteryResultSink(LotteryResultSink* sink) {
    if (m_run != nullptr) {
        m_run->resultSink = sink;
    }
}

// Lists the characters whose progress is reached, whose roster bit is not set and whose status row
// does not rule them out. Out is emptied first, so a missing run or table gives an empty list.
void Infinity::listGachaCharacters(Zizuz::PArray<std::uint16_t>& out) const {
    out.reset();
    if (m_run == nullptr || m_run->table == nullptr || m_run->app == nullptr) {
        return;
    }
    const KX3App& app = *m_run->app;
    const std::int32_t progress = getProgressLevel();
    const StatusTable* status = app.getTables().status;
    const bool anyStatus = app.checkFlag(kAnyStatusFlag);
    for (const InfinityGachaCharaData& row : m_run->table->gachaCharas) {
        // The required value is one above the progress level: value1 of 3 needs level 2, while 0
        // and 1 pass from the start. The cast makes bytes from 128 up negative, and those pass as
        // well.
        if (!row.used || static_cast<std::int8_t>(row.value1) - 1 > progress ||
            app.check_menu_chr_flag(row.charId, kRosterBit, -1)) {
            continue;
        }
        // A character without a status row stays a candidate.
        const StatusData* statusRow = status != nullptr && !anyStatus ? status->find(row.charId) : nullptr;
        // With kAnyStatusFlag set no row is looked up, so this test drops nobody.
        if (statusRow != nullptr && statusRow->byte2 == 0) {
            continue;
        }
        (void)out.pushBack(row.charId);
    }
}

namespace {

// Both episode lists share this filter and differ only in typeOne, so a row that passes the other
// tests lands in exactly one of them. Started episodes are left out.
void listEpisodeRows(const Infinity& mode, const InfinityRun* run, bool typeOne, Zizuz::PArray<std::uint16_t>& out) {
    out.reset();
    if (run == nullptr || run->table == nullptr || run->app == nullptr) {
        return;
    }
    const std::int32_t progress = mode.getProgressLevel();
    QuestMgr& quests = run->app->getQuestManager();
    for (const InfinityEpisodeData& row : run->table->episodes) {
        // The row's first byte is its required progress, the second its type.
        if (!row.used || static_cast<std::int8_t>(row.first) - 1 > progress || (row.second == 1) != typeOne ||
            quests.isStarted(row.value)) {
            continue;
        }
        (void)out.pushBack(row.value);
    }
}

}  // namespace

void Infinity::listEpisodes(Zizuz::PArray<std::uint16_t>& out) const { listEpisodeRows(*this, m_run, true, out); }

void Infinity::listOtherEpisodes(Zizuz::PArray<std::uint16_t>& out) const { listEpisodeRows(*this, m_run, false, out); }

std::int32_t Infinity::isLotteryAvailable(std::uint8_t kind) const {
    if (m_run == nullptr || m_run->app == nullptr) {
        return 0;
    }
    // While this flag is set only kind 13 can be available, and it still needs a candidate.
    if (m_run->app->checkFlag(kEpisodesOnlyFlag) && kind != kEpisodeDraw) {
        return 0;
    }
    Zizuz::PArray<std::uint16_t> candidates;
    switch (kind) {
    case kCharacterDraw: listGachaCharacters(candidates); break;
    case kEpisodeDraw: listEpisodes(candidates); break;
    case kOtherEpisodeDraw: listOtherEpisodes(candidates); break;
    // Kinds without a candidate list count as available, whatever their number.
    default: return 1;
    }
    return candidates.count() != 0 ? 1 : 0;
}

// Fills the run's draw list for one lottery and returns; nothing is given to the party here.
// giveNextLotteryResult then hands the entries out one call at a time, reading the kind stored
// here to know what the ids mean.
void Infinity::drawLottery(std::uint8_t kind, std::uint32_t count) {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    if (FieldScene* field = app.getFieldMap()) {
        field->setItemToShow(kNoLotteryItem);
    }
    Zizuz::PArray<InfinityDrawEntry>& results = m_run->drawList;
    // Cleared before the kind is checked, so an unknown kind leaves an empty list and not the
    // results of the previous lottery.
    results.reset();
    m_run->drawIndex = 0;
    m_run->drawKind = kind;
    if (kind > kLastDraw) {
        return;
    }
    RandMgr* streams = m_run->streams;
    LotteryList<InfinityDrawEntry> lottery;
    Zizuz::PArray<std::uint16_t> ids;
    // Every id gets the same weight; row 0 is a filler, as these entries do not come from the item
    // table.
    auto fillLottery = [&](const Zizuz::PArray<std::uint16_t>& from) {
        lottery.rewind();
        for (const std::uint16_t id : from) {
            (void)lottery.add({id, 0}, 1.0f);
        }
    };
    switch (kind) {
    case kCharacterDraw: {
        RandMgr& stream = streams[kCharacterStream];
        rewind(stream);
        listGachaCharacters(ids);
        fillLottery(ids);
        drawInto(lottery, count, stream, results);
        stream.advance(0);
        // Counts one lottery, whatever the number of draws and even if there was no candidate.
        app.getMissionTracker().addCondValue(kCharacterMissionKind, 1);
        return;
    }
    case kEpisodeDraw: {
        RandMgr& stream = streams[kEpisodeStream];
        rewind(stream);
        listEpisodes(ids);
        if (ids.count() != 0) {
            lottery.rewind();
            // The first episode lottery of a game gives episode 2 when it can.
            if (!app.checkFlag(kFirstEpisodeDrawnFlag)) {
                for (const std::uint16_t id : ids) {
                    if (id == kFirstEpisode) {
                        (void)lottery.add({id, 0}, 1.0f);
                    }
                }
                // Set as soon as there are candidates, whether or not episode 2 is among them, so
                // the preference applies to one lottery only. If it is not, the count below is 0
                // and the full list is used.
                app.setFlag(kFirstEpisodeDrawnFlag);
            }
            if (lottery.count() == 0) {
                fillLottery(ids);
            }
            drawInto(lottery, count, stream, results);
        }
        // Moved on even when nothing could be drawn, so the stream changes once for each call of
        // this kind.
        stream.advance(0);
        return;
    }
    case kOtherEpisodeDraw: {
        RandMgr& stream = streams[kOtherEpisodeStream];
        rewind(stream);
        listOtherEpisodes(ids);
        if (ids.count() != 0) {
            fillLottery(ids);
            Zizuz::PArray<InfinityDrawEntry> rest;
            // The rest list receives the entries left undrawn, which the chain check needs to see
            // which earlier episodes are still waiting.
            drawInto(lottery, count, stream, results, &rest);
            if (results.count() != 0) {
                QuestMgr& quests = app.getQuestManager();
                for (const EpisodeChain& chain : kEpisodeChains) {
                    // Only the first result is checked against the chains; any further results
                    // stay as drawn.
                    if (chain.episode != results[0].id) {
                        continue;
                    }
                    for (std::uint32_t n = 0; n < chain.count; ++n) {
                        const std::uint16_t earlier = chain.earlier[n];
                        const bool waiting = std::any_of(rest.begin(), rest.end(),
                                                         [&](const InfinityDrawEntry& e) { return e.id == earlier; });
                        if (waiting && !quests.isStarted(earlier)) {
                            // No break here: with 29 drawn and both 28 and 26 waiting, the result
                            // becomes 28 and then 26.
                            results[0].id = earlier;
                        }
                    }
                    break;
                }
            }
        }
        stream.advance(0);
        return;
    }
    // The last two kinds have one fixed result each, taking no random number and ignoring count.
    case kSingleEpisodeDraw: (void)results.pushBack({34, 0}); return;
    case kLastDraw: (void)results.pushBack({36, 0}); return;
    default: break;
    }

    // The item lotteries: a premium one (kinds 0-5) draws ten a ticket in
    // its fixed sequence, a plain one (6-11) one a ticket of any item.
    const bool premium = kind <= 5;
    // Kind 3 with two tickets uses column 3 and makes 20 draws; kind 9 with two tickets uses the
    // same column and makes 2.
    const std::uint32_t column = premium ? kind : kind - 6u;
    const std::uint32_t draws = premium ? count * 10u : count;
    if (premium) {
        app.getMissionTracker().addCondValue(kPremiumMissionKind, 1);
    }
    RandMgr& stream = streams[kind];
    rewind(stream);
    // The fixed lists' streams are shared by all the item kinds, so they are restarted together
    // with the kind's own stream.
    for (const std::uint32_t fixed : kFixedListStreams) {
        rewind(streams[fixed]);
    }
    const MazeMakeDataTable* table = m_run->table;
    ItemManager* items = app.getItemManager();
    Zizuz::PArray<InfinityDrawEntry> fixedCandidates;
    Zizuz::PArray<InfinityDrawEntry> drawn;
    for (std::uint32_t u = 0; u < draws; ++u) {
        // A copy, because an empty fixed list changes the category below. The index runs through
        // the whole lottery, so with two premium tickets draws 6 to 19 take any item.
        ItemDrawStep step = premium && u < 6 ? kPremiumSteps[u] : kAnyItemStep;
        bool fromFixedList = false;
        drawn.reset();
        if (step.fixedStream != 0) {
            // Built anew for each fixed draw, after earlier draws of this lottery have marked
            // their entries as obtained.
            buildGachaCandidates(step.category, column, fixedCandidates, true);
            if (fixedCandidates.count() != 0) {
                lottery.rewind();
                for (const InfinityDrawEntry& entry : fixedCandidates) {
                    (void)lottery.add(entry, 1.0f);
                }
                lottery.draw(1, &streams[step.fixedStream], &drawn);
                fromFixedList = drawn.count() != 0;
            } else {
                // With the fixed list empty, the replacement key serves as the category for an
                // ordinary draw: step 0 changes from 32 to 3, accepting rows with bit 1 or 2, and
                // keeps its rarity floor of 2.
                step.category = step.replacement;
            }
        }
        if (!fromFixedList && table != nullptr) {
            lottery.rewind();
            for (std::uint32_t n = 0; n < table->items.count(); ++n) {
                const InfinityItemData& row = table->items[n];
                const std::uint32_t weight = rowWeight(*table, row, column);
                // Without an item manager the rarity floor is not applied.
                if (row.used && (row.flags & step.category) != 0 && weight != 0 &&
                    (items == nullptr || items->getItemKindMax(row.itemId) >= step.rarityFloor)) {
                    (void)lottery.add({row.itemId, n}, static_cast<float>(weight));
                }
            }
            if (lottery.count() != 0) {
                lottery.draw(1, &stream, &drawn);
            }
        }
        // The category is still 16, 32 or 64 here, as it changes only when the fixed list was
        // empty. The entry is marked before the test below, so it counts as obtained even if a
        // replacement is given for it.
        if (fromFixedList) {
            app.setLotteryEntryObtained(obtainedArray(step.category), drawn[0].row);
        }
        // An empty draw and an item the party cannot receive both end in a replacement, so each
        // pass adds exactly one result, which may be 9999.
        if (drawn.count() != 0 && items != nullptr && items->canReceiveItem(drawn[0].id, true, true)) {
            (void)results.pushBack(drawn[0]);
        } else {
            (void)results.pushBack({pickReplacementItem(step.replacement, &stream), 0});
        }
        // Every pass moves on all the streams, used or not, so the seeds after a lottery do not
        // depend on which list a draw came from.
        stream.advance(0);
        for (const std::uint32_t fixed : kFixedListStreams) {
            streams[fixed].advance(0);
        }
    }
    // The results in a shuffled order.
    Zizuz::PArray<InfinityDrawEntry> shuffled;
    // Moves a random entry over until none is left: from A, B, C a pick of 1 takes B and closes
    // the gap to A, C. The loop condition keeps the remainder from dividing by zero.
    while (results.count() != 0) {
        const std::uint32_t pick = stream.next() % results.count();
        (void)shuffled.pushBack(results[pick]);
        for (std::uint32_t n = pick; n + 1 < results.count(); ++n) {
            results[n] = results[n + 1];
        }
        results.m_count = results.count() - 1;
    }
    (void)results.assign(shuffled);
    stream.advance(0);
}

// Gives out one entry for each call, in draw list order. Once all are given, or if there were
// none, it only clears the item on show.
void Infinity::giveNextLotteryResult() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    FieldScene* field = app.getFieldMap();
    if (m_run->drawIndex >= m_run->drawList.count()) {
        if (field != nullptr) {
            field->setItemToShow(kNoLotteryItem);
        }
        return;
    }
    const std::uint16_t id = m_run->drawList[m_run->drawIndex].id;
    bool isNew = false;
    if (m_run->drawKind == kCharacterDraw) {
        // Sets the same roster bit that listGachaCharacters tests, which takes the character out
        // of later lotteries.
        app.set_menu_chr_flag(id, kRosterBit, -1);
    } else if (m_run->drawKind > kCharacterDraw) {
        // Kinds 13 to 16 carry episode ids. The unlock goes through the field's map jump, so it
        // needs a field.
        if (MapJump* jumps = field != nullptr ? field->getMapJump() : nullptr) {
            jumps->setEpisodeUnlocked(id, true);
        }
    } else {
        // Read before the item is added, so that it tells whether the party had obtained it before
        // this result.
        isNew = !app.isItemObtained(id);
        if (ItemManager* items = app.getItemManager()) {
            (void)items->addPartyItem(id, 1, true, true);
        }
        if (field != nullptr) {
            field->setItemToShow(id);
        }
    }
    app.setWork(kLotteryResultWork, id);
    if (m_run->resultSink != nullptr) {
        // The last argument marks the final result, and it is worked out before the index moves
        // on.
        m_run->resultSink->addResult(id, isNew, m_run->drawIndex + 1 == m_run->drawList.count());
    }
    ++m_run->drawIndex;
}

// Orders by higher rarity, then lower rank, then lower id. The id decides ties, so different items
// never compare as equal, and an item is not before itself, as std::sort requires.
bool Infinity::compareLotteryItems(std::uint16_t a, std::uint16_t b) const {
    const ItemManager* items = m_run != nullptr && m_run->app != nullptr ? m_run->app->getItemManager() : nullptr;
    if (items != nullptr) {
        const std::uint32_t rarityA = items->getItemKindMax(a);
        const std::uint32_t rarityB = items->getItemKindMax(b);
        if (rarityA != rarityB) {
            return rarityA > rarityB;
        }
        const std::uint32_t keyA = items->getItemRank(a);
        const std::uint32_t keyB = items->getItemRank(b);
        if (keyA != keyB) {
            return keyA < keyB;
        }
    }
    return a < b;
}

// Lays the column's items out as a grid of the given width: each group is sorted, filled up to
// whole rows and set apart by blank rows. Width 0 gives the bare ids.
void Infinity::listLotteryItems(std::uint32_t column, Zizuz::PArray<std::uint16_t>& out, std::uint32_t width) const {
    out.reset();
    if (m_run == nullptr || m_run->table == nullptr) {
        return;
    }
    const MazeMakeDataTable& table = *m_run->table;
    // A row whose flags match several masks is listed in each of those groups; flags 3 put it in
    // the first and the second.
    constexpr std::uint32_t kGroups[4] = {2, 1, 0x44, 8};
    auto blanks = [&](std::uint32_t n) {
        for (std::uint32_t k = 0; k < n; ++k) {
            (void)out.pushBack(kNoLotteryItem);
        }
    };
    Zizuz::PArray<std::uint16_t> group;
    for (std::uint32_t g = 0; g < 4; ++g) {
        group.reset();
        for (const InfinityItemData& row : table.items) {
            if (row.used && (row.flags & kGroups[g]) != 0 && rowWeight(table, row, column) != 0) {
                (void)group.pushBack(row.itemId);
            }
        }
        if (group.count() == 0) {
            continue;
        }
        std::sort(group.begin(), group.end(),
                  [this](std::uint16_t a, std::uint16_t b) { return compareLotteryItems(a, b); });
        if (g == 0) {
            blanks(width);
        }
        for (const std::uint16_t id : group) {
            (void)out.pushBack(id);
        }
        // Fills the last row: 7 items at width 5 leave a remainder of 2 and add 3 blanks. Width is
        // tested first because a remainder by 0 is undefined.
        if (width != 0 && group.count() % width != 0) {
            blanks(width - group.count() % width);
        }
        if (g < 3) {
            blanks(width);
        }
    }
}
