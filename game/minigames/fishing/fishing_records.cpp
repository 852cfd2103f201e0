// What a landed fish leaves behind: the spot's and the fish's records, the
// fishers' catch lists, the collection count with its mission event and
// achievement, the reward with its message, and the fisher's voices.
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/minigames/fishing/fishing_bytes.h"
#include "game/minigames/fishing/fishing_counts.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/minigames/fish_record.h"

using namespace FishingBytes;

namespace {

// The counters stop at these caps instead of wrapping; a stored value already above its cap is
// written back as the cap.
constexpr std::uint32_t kSpotLandedCap = 99999;
constexpr std::uint32_t kLandedTotalCap = 9999999;
constexpr std::uint16_t kFisherCountCap = 999;
constexpr std::uint16_t kFreeSlot = 0xFFFF;
constexpr std::uint16_t kNoReward = 9999;

// The fisher's pair in one catch list: found, or else the first free one,
// gets the id and one more catch; false when the list has neither.
bool countInList(std::uint8_t* list, std::uint16_t fisher) {
    std::uint8_t* slot = nullptr;
    // The scan runs on past a free pair, because the fisher's own pair may stand later in the
    // list; stopping early would give one fisher two pairs.
    for (std::uint32_t n = 0; n < KX3App::SaveAreas::kPairEntries; ++n) {
        std::uint8_t* pair = list + 4 * n;
        if (readU16(pair) == fisher) {
            slot = pair;
            break;
        }
        // Only the first free pair is remembered, and a match found later replaces it.
        if (slot == nullptr && readU16(pair) == kFreeSlot) {
            slot = pair;
        }
    }
    if (slot == nullptr) {
        return false;
    }
    // A pair is the id in its first two bytes and the count in the next two. The count is read
    // from a free pair too, so a fisher's first catch shows 1 only if free pairs hold a count of
    // 0.
    const std::uint16_t count = readU16(slot + 2);
    writeU16(slot, fisher);
    writeU16(slot + 2, count < kFisherCountCap ? static_cast<std::uint16_t>(count + 1) : kFisherCountCap);
    return true;
}

// The group bits of the current group mask: 0x200, 0x100 and 0x400 for
// members 1, 2 and 4.
std::uint32_t groupBits(const KX3App& app) {
    const std::uint32_t groups = app.expandWorkMask(static_cast<std::uint32_t>(app.getWork(92)));
    // The two lower bits swap their order, so this cannot be a plain shift: a mask of 5 gives
    // 0x200 | 0x400 = 0x600.
    return ((groups & 1) != 0 ? 0x200u : 0u) | ((groups & 2) != 0 ? 0x100u : 0u) | ((groups & 4) != 0 ? 0x400u : 0u);
}

}  // namespace

void MiniGame01::recordCatch(std::int32_t result) {
    // Cleared before the checks, so a fish that got away never leaves the flag of an earlier catch
    // standing.
    newRecord = 0;
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    if (result != kLanded || areas == nullptr || fishRow == nullptr || pointRecord == nullptr || pointRow == nullptr) {
        return;
    }
    std::uint8_t* landed = pointRecord + KX3App::SaveAreas::kFishSpotLanded;
    // PickUpFish reads this same counter: while it is 0 the spot offers its fixed fish, so the
    // first landing here opens the spot to the random draw.
    const std::uint32_t atSpot = readU32(landed);
    writeU32(landed, atSpot < kSpotLandedCap ? atSpot + 1 : kSpotLandedCap);

    // A catch writes at the row's record number; one beyond the records
    // writes nothing there.
    const std::uint16_t record = fishRow->shorts[0];
    const bool recordable = record < kFishRecordCount;
    if (recordable) {
        FishRecord fishRecord(areas->applicationTables + KX3App::SaveAreas::kFishRecordsByte + record * kFishRecordSize);
        // The old largest size is read before recordCatch is handed the new one. A size equal to
        // the old one is no new record.
        newRecord = fishSize > fishRecord.getLargestSize() ? 1 : 0;
        // Both halves of the place share one word, value2 in the upper 16 bits: value1 5 and
        // value2 2 give 0x20005.
        const std::uint32_t place = static_cast<std::uint32_t>(pointRow->value1) |
                                    (static_cast<std::uint32_t>(pointRow->value2) << 16);
        fishRecord.recordCatch(record, place, static_cast<std::uint16_t>(sizeClass), fishSize, fisherCharId);
    } else {
        frameworkLog(1, "MiniGame01::recordCatch: fish %d has record number %d of %d; its record is not written\n",
                     static_cast<int>(fishRow->id), static_cast<int>(record), static_cast<int>(kFishRecordCount));
    }
    updateFishCollectionAchievement(*app);

    std::uint8_t* total = areas->applicationTables + KX3App::SaveAreas::kFishLandedTotalByte;
    const std::uint32_t landedTotal = readU32(total);
    writeU32(total, landedTotal < kLandedTotalCap ? landedTotal + 1 : kLandedTotalCap);
    // The same bound as above keeps a record number out of range from reaching the counter bits.
    // The spot's count, the total and the fisher's lists go up regardless.
    if (recordable) {
        app->setCounterBits(record, groupBits(*app));
    }
    // The second list is an overflow, tried only when the first has neither the fisher nor a free
    // pair. With both full the catch goes uncounted per fisher, and nothing else here depends on
    // that.
    if (!countInList(areas->applicationTables + KX3App::SaveAreas::kFirstPairTableByte, fisherCharId)) {
        (void)countInList(areas->secondPairTable, fisherCharId);
    }
    // Counted last, after this catch's record and counter bits are written, and kept both in the
    // game and in work 21.
    caughtKinds = countCaughtFishKinds(*app, false);
    app->setWork(21, caughtKinds);
}

void MiniGame01::giveReward() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr || fishRow == nullptr || table == nullptr) {
        return;
    }
    (void)items->addPartyItem(fishRow->value2, 1);
    PieceText message;
    message.appendf(table->getText(25), fishRow->text.text());
    // The size class set by strike picks the reward column; a class outside 0 to 2 falls back to
    // column 0.
    const std::uint32_t slot = sizeClass >= 0 && sizeClass < 3 ? static_cast<std::uint32_t>(sizeClass) : 0;
    const std::uint16_t reward = fishRow->groupC[slot];
    const std::uint16_t count = fishRow->groupD[slot];
    // The fish itself is already in the party's items here. Without a further reward no message is
    // shown and messagesShown stays as it was.
    if (reward == kNoReward) {
        return;
    }
    (void)app->playSe(35010, 1.0f);
    // Rewards 310 to 317 are shardel kinds 0 to 7, so 313 adds kind 3. 318 passes 254 as the kind,
    // and its message lists kinds 0 to 6 with the same count each.
    if (reward >= 310 && reward <= 317) {
        items->addShardel(reward - 310, count);
    } else if (reward == 318) {
        items->addShardel(254, count);
    } else {
        (void)items->addPartyItem(reward, count);
    }
    BoundedText<16> kindNames[8];
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        kindNames[kind].append(table->getText(static_cast<std::uint16_t>(27 + kind)));
    }
    const auto kindIcon = [](std::uint32_t kind) { return TableTextArg::of(static_cast<std::uint8_t>(87 + kind)); };
    const bool language1 = app->getLanguage() == 1;
    // In language 1 the joining text goes ahead of the reward line and the format gets an empty
    // string; in the others the format itself receives it as its last argument.
    const char* joining = table->getText(26);
    if (reward >= 310 && reward <= 316) {
        const std::uint32_t kind = reward - 310u;
        PieceText line;
        line.appendf(table->getText(35), kindIcon(kind), kindNames[kind].c_str(), count, language1 ? "" : joining);
        if (language1) {
            message.append(joining);
        }
        message.append(line.c_str());
    } else if (reward == 318) {
        if (language1) {
            message.append(joining);
            for (std::uint32_t kind = 0; kind < 7; ++kind) {
                message.append(table->getText(37));
                message.appendf(table->getText(36), kindIcon(kind), kindNames[kind].c_str(), count);
            }
        } else {
            // Here text 37 stands before the first kind and after each one, with text 38 closing
            // the list; language 1 puts 37 only before each kind.
            message.append(table->getText(37));
            for (std::uint32_t kind = 0; kind < 7; ++kind) {
                message.appendf(table->getText(36), kindIcon(kind), kindNames[kind].c_str(), count);
                message.append(table->getText(37));
            }
            message.append(table->getText(38));
        }
    } else if (reward != 317) {
        const ItemTable* itemTable = app->getTables().item;
        const ItemData* row = itemTable != nullptr ? itemTable->find(reward, 0) : nullptr;
        if (row == nullptr) {
            frameworkLog(1, "MiniGame01::giveReward: reward item %d has no item row; the message names no item\n",
                         static_cast<int>(reward));
        } else {
            const auto icon = TableTextArg::of(static_cast<std::uint8_t>(items->getItemIconId(row->action.category, row)));
            PieceText line;
            // The argument order depends on the language: count, icon, name in language 1, but
            // icon, name, count elsewhere. Text 39 must take its arguments in the matching order.
            if (language1) {
                line.appendf(table->getText(39), count, icon, row->action.name.text(), "");
                message.append(joining);
            } else {
                line.appendf(table->getText(39), icon, row->action.name.text(), count, joining);
            }
            message.append(line.c_str());
        }
    }
    (void)app->showSystemMessage(message.c_str(), 3, true);
    ++messagesShown;
}

void MiniGame01::playFishVoice(std::uint16_t chrId, std::uint16_t situation) {
    KX3App* app = getApp();
    if (app == nullptr || table == nullptr) {
        return;
    }
    for (const FishDataTable::FishVoice& record : table->voices) {
        // The first used record for this character and situation decides; later matches are not
        // looked at, even if this one holds no voice.
        if (!record.used || record.chrId != chrId || record.situation != situation) {
            continue;
        }
        std::uint16_t list[3] = {};
        std::uint32_t count = 0;
        for (std::uint16_t voice : record.voices) {
            if (voice != 0) {
                // Zero entries are squeezed out so that the draw is even among the real voices: 0,
                // 7, 9 becomes 7, 9 with a count of 2. The count check below also keeps the modulo
                // from dividing by zero.
                list[count++] = voice;
            }
        }
        if (count != 0) {
            (void)app->playVoice(list[randomUint() % count], chrId, 1.0f);
        }
        return;
    }
}

std::uint16_t MiniGame01::resultVoiceSituation() const {
    // This value overrides class and strike grade alike.
    if (fishRow != nullptr && fishRow->shorts[1] == 12) {
        return 7;
    }
    switch (fishClass()) {
        // Grade 1 is the strike that gives size class 2 and grade 3 the one that gives class 0, so
        // a class 2 fish answers 5 only for its smallest size class and 6 otherwise.
        case 2: return strikeGrade == 3 ? 5 : 6;
        case 1: return strikeGrade == 1 ? 6 : 5;
        default: return strikeGrade == 1 ? 5 : 4;
    }
}
