// Carry-over into a new game: the clear-data store fills the carry-over
// copies from the cleared game, and the carry-over kinds 0-4 move the
// chosen parts into the new game's live data.
#include <algorithm>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_clear_items.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/kx3_app_save_records.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_flags.h"
#include "game/app/save/save_image_layout.h"
#include "game/minigames/fish_record.h"
#include "game/tables/item_table.h"

using namespace SaveBytes;

namespace {

// Moves progress from a cleared game into a new one in two stages. storeClearData gathers the
// cleared game's values, partly from the save image and partly from live data, into item store 3
// and a set of carry copies and snapshots. applyCarryOver then writes them back by kind: 0 to 2
// restore groups picked by option bits, 3 adds items and currency, and 4 merges flags, works and
// collections straight from the image. The copies live in m_saveAreas, so they must be filled
// before a kind that reads them is applied.
constexpr std::uint32_t kOptionByte = 190;  // saved flags 1520-1527
constexpr std::uint32_t kClearStore = 3;
// Limit for vuve and medals; each kind of Shardel has the lower limit below.
constexpr std::uint32_t kCountCap = 9999999;
constexpr std::uint32_t kShardelCap = 99999;
// 1536 bytes. characterBlockRest holds the live formation in its first 1536 bytes and the carried
// copy in the next 1536.
constexpr std::uint32_t kFormationBytes = 3 * 64 * 8;

// The carry options, as bits.
constexpr std::uint32_t kVitals = 1u << 0;
constexpr std::uint32_t kPoints = 1u << 1;
constexpr std::uint32_t kFullStatus = 1u << 2;
constexpr std::uint32_t kCrafts = 1u << 3;
constexpr std::uint32_t kBraveOrders = 1u << 4;
constexpr std::uint32_t kArts = 1u << 5;
// The ten equipment slots, the quartz slot levels and the nine quartz slots.
constexpr std::uint32_t kEquipment = 1u << 6;
constexpr std::uint32_t kFormation = 1u << 7;
constexpr std::uint32_t kQuartzLevels = 1u << 8;
constexpr std::uint32_t kQuartz = 1u << 9;
// Covers the master quartz records.
constexpr std::uint32_t kTable = 1u << 10;
constexpr std::uint32_t kLinks = 1u << 11;
constexpr std::uint32_t kStyle = 1u << 12;

// The flags of a cleared game that a new game of the alternative story
// keeps, as inclusive ranges.
constexpr std::uint16_t kCarriedFlags[][2] = {
    {769, 769},     {1185, 1186},   {1195, 1195},   {6064, 6081},   {9610, 9656},   {9660, 9683},
    {9690, 9696},   {25555, 25561}, {26064, 26064}, {26069, 26069}, {26071, 26071}, {26432, 26623},
    {26901, 26901}, {27090, 27090}, {27119, 27119}, {27424, 27427}, {27885, 27903}, {27920, 27920},
    {27924, 27927}, {27931, 27931}, {27937, 27950}, {27966, 27966}, {27969, 27975}, {27978, 27978},
    {27980, 27995}, {28000, 28015}, {28025, 28030}, {28032, 28042}, {28046, 28046}, {28048, 28105},
    {28110, 28110}, {28144, 28147}, {28191, 28191}, {28198, 28236}, {28240, 28251}, {28416, 28443},
    {28448, 28457}, {28480, 28489}, {28514, 28515}, {28544, 28547}, {28560, 28583}, {28672, 28733},
    {28928, 28975}, {29184, 29255}, {29274, 29275}, {29281, 29327}, {29348, 29350}, {29352, 29352},
    {29426, 29438},
};

std::uint32_t addCappedCount(std::uint32_t held, std::uint32_t more, std::uint32_t cap = kCountCap) {
    // The sum is taken in 64 bits so it cannot wrap before the comparison. Holding 9999990 and
    // adding 20 gives 9999999, and a held value already above the cap comes down to it.
    const std::uint64_t sum = static_cast<std::uint64_t>(held) + more;
    return static_cast<std::uint32_t>(sum < cap ? sum : cap);
}

void copyFromImage(std::uint8_t* out, const std::uint8_t* image, const FSaveSection& section, std::uint32_t from,
                   std::uint32_t size) {
    // Neither from nor size is checked against the section, so callers must keep their sum within
    // the section's size and the output buffer.
    std::memcpy(out, image + section.offset + from, size);
}

}  // namespace

bool KX3App::isItemObtainedInSaveImage(std::uint32_t item) const {
    // One bit per item, lowest bit first: item 681 is bit 1 of byte 85. A missing image or an id
    // at or past the limit counts as not obtained.
    return m_saveImage != nullptr && item < kItemIdLimit &&
           ((m_saveImage[SaveImage::kItemObtainedBits.offset + item / 8] >> (item % 8)) & 1u) != 0;
}

void KX3App::applyCarryOver(std::uint32_t kind) {
    // The three methods called below use the image and the save areas without testing them, so
    // they depend on this check.
    if (kind > 4 || m_saveImage == nullptr || m_saveAreas == nullptr) {
        return;
    }
    if (kind <= 2) {
        std::uint32_t options = 0;
        if (kind == 0) {
            // Kind 0 follows the choices saved in the image. Byte 0x84, for example, selects
            // crafts and quartz slot levels, while 0x01 selects full status, brave orders and
            // crafts together.
            const std::uint8_t byte = m_saveImage[SaveImage::kScenarioFlags.offset + kOptionByte];
            options |= (byte & 0x01) != 0 ? kFullStatus | kBraveOrders | kCrafts : 0;
            options |= (byte & 0x80) != 0 ? kCrafts : 0;
            options |= (byte & 0x02) != 0 ? kLinks : 0;
            options |= (byte & 0x04) != 0 ? kQuartzLevels : 0;
            options |= (byte & 0x08) != 0 ? kTable : 0;
        } else if (kind == 1) {
            options = kVitals | kPoints;
        } else {
            // Sets every option bit. Arts, equipment, formation, quartz and style are restored by
            // this kind alone, since kinds 0 and 1 do not select them.
            options = ~0u;
        }
        carryOptions(options);
    } else if (kind == 3) {
        carryItemsAndWorks();
    } else {
        carryIntoNewGame();
    }
}

void KX3App::carryOptions(std::uint32_t options) {
    SaveAreas& areas = *m_saveAreas;
    ItemArea& items = areas.itemArea;
    if ((options & kVitals) != 0) {
        for (std::uint32_t id = 0; id < kCharacterCount; ++id) {
            const CharacterStatus& carried = areas.carryStatus[id];
            CharacterStatus& status = m_characterStatus[id];
            // Just these five values are taken; the rest of the new game's status record stays as
            // it is.
            status.hp = carried.hp;
            status.maxHp = carried.maxHp;
            status.ep = carried.ep;
            status.maxEp = carried.maxEp;
            status.cp = carried.cp;
        }
    }
    if ((options & kPoints) != 0) {
        // Both point values were put aside by storeClearData, the brave points in
        // bravePointBytes[0] and the AP in appValues[1].
        setBravePoints(areas.linkData.bravePoints, areas.bravePointBytes[0]);
        // The AP a new game carries is the value before the three counters.
        areas.itemManager.setAP(items.appValues[1], false);
    }
    if ((options & kFullStatus) != 0) {
        for (std::uint32_t id = 0; id < kCharacterCount; ++id) {
            // Replaces the whole record, including the five values the vitals option may just have
            // written.
            m_characterStatus[id] = areas.carryStatus[id];
        }
    }
    for (std::uint32_t id = 0; id < kCharacterCount; ++id) {
        if ((options & kCrafts) != 0) {
            // The live list is emptied first so that the carried crafts replace the new game's
            // instead of being appended to them. Arts and brave orders below work the same way.
            items.crafts[id].reset();
            for (std::uint32_t n = 0; n < areas.carryCraftLists[id].m_count; ++n) {
                (void)items.crafts[id].pushBack(areas.carryCraftLists[id].m_ids[n]);
            }
            items.sCraft[id] = items.sCraftSnapshot[id];
        }
        if ((options & kArts) != 0) {
            items.arts[id].reset();
            for (std::uint32_t n = 0; n < areas.carryArtsLists[id].m_count; ++n) {
                (void)items.arts[id].pushBack(areas.carryArtsLists[id].m_ids[n]);
            }
        }
        if ((options & kEquipment) != 0) {
            std::copy(items.equipmentSnapshot[id], items.equipmentSnapshot[id] + ItemArea::kEquipSlots,
                      items.equipment[id]);
        }
        if ((options & kStyle) != 0) {
            items.battleStyle[id] = items.battleStyleSnapshot[id];
        }
        if ((options & kQuartzLevels) != 0) {
            std::copy(items.quartzSlotLevelSnapshot[id], items.quartzSlotLevelSnapshot[id] + ItemArea::kQuartzSlots,
                      items.quartzSlotLevel[id]);
        }
        if ((options & kQuartz) != 0) {
            std::copy(items.quartzSnapshot[id], items.quartzSnapshot[id] + ItemArea::kQuartzSlots, items.quartz[id]);
        }
    }
    if ((options & kBraveOrders) != 0) {
        items.braveOrders.reset();
        for (std::uint32_t n = 0; n < areas.carryBraveOrderCount; ++n) {
            (void)items.braveOrders.pushBack(areas.carryBraveOrder[n]);
        }
    }
    if ((options & kFormation) != 0) {
        // Copies the second 1536 bytes back over the first, the reverse of the copy in
        // storeClearData. The two halves touch but do not overlap, as memcpy requires.
        std::memcpy(areas.characterBlockRest, areas.characterBlockRest + kFormationBytes, kFormationBytes);
    }
    if ((options & kTable) != 0) {
        std::copy(items.masterQuartzSnapshot, items.masterQuartzSnapshot + ItemArea::kMasterQuartzCount,
                  items.masterQuartzRecords);
    }
    if ((options & kLinks) != 0) {
        areas.linkData.setMaxLinkLevel(areas.carryLinkByte);
        // Covers each ordered pair, so the link from a to b and the link from b to a are restored
        // separately.
        for (std::uint32_t a = 0; a < kCharacterCount; ++a) {
            for (std::uint32_t b = 0; b < kCharacterCount; ++b) {
                areas.linkData.setLinkLevel(a, b, areas.carryLinkLevels[a][b], false);
                areas.linkData.setLinkExp(a, b, areas.carryLinkExp[a][b], false);
            }
        }
        setFlag(1025);
        setFlag(1026);
    }
}

void KX3App::carryItemsAndWorks() {
    SaveAreas& areas = *m_saveAreas;
    ItemArea& items = areas.itemArea;
    const bool alternative = checkSaveImageFlag(1533);
    // The clear-data store keeps what the cleared game carries.
    const ItemList& carried = items.itemStores[kClearStore];
    for (const ItemStack& entry : carried) {
        if (entry.itemId == kNoItem || entry.count == 0) {
            continue;
        }
        const ItemData* row = m_tables.item != nullptr ? m_tables.item->find(entry.itemId) : nullptr;
        // Items of category 138 pass only when image flag 1533 is set. An item without a table row
        // is not filtered here and is still handed to the party.
        if (row != nullptr && row->action.category == 138 && !alternative) {
            continue;
        }
        (void)areas.itemManager.addPartyItem(entry.itemId, entry.count, false, true);
    }
    // Works 256 to 306 inclusive, 51 in all, are copied whatever the option flags say.
    for (std::uint32_t work = 256; work <= 306; ++work) {
        setWork(work, getSaveImageWork(work));
    }
    if (checkSaveImageFlag(1524)) {
        for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
            // Adds to what is held instead of replacing it, so applying kind 3 twice would count
            // the store twice, up to the cap. Holding 90000 with 15000 stored gives 99999.
            items.shardel[n] = addCappedCount(items.shardel[n], items.storedShardel[kClearStore][n], kShardelCap);
        }
        items.vuve = addCappedCount(items.vuve, items.storedVuve[kClearStore]);
        items.medals = addCappedCount(items.medals, items.storedMedals[kClearStore]);
    }
}

void KX3App::carryIntoNewGame() {
    SaveAreas& areas = *m_saveAreas;
    std::uint8_t* image = m_saveImage;
    // Flag 1533 opens steps 3 and 8 and the longer list of works in step 6. Flag 1525 keeps the
    // marked item bits and, without 1533, enables the item flags of steps 4 and 5.
    const bool alternative = checkSaveImageFlag(1533);
    const bool collected = checkSaveImageFlag(1525);

    // Flags that stand for items of the cleared game (steps 4 and 5) read
    // the image's obtained bits as the cleared game left them, before step 1
    // clears them.
    struct ItemFlag {
        std::uint16_t flag;
        std::uint16_t item;
    };
    static constexpr ItemFlag kItemFlags[] = {{1528, 3604}, {1529, 3607}, {1168, 3603}, {1169, 3605},
                                              {1170, 681},  {1171, 687},  {1172, 3606}, {1173, 674}};
    bool obtained[8];
    // 8 is the length of kItemFlags. The array, this loop and the loop of steps 4 and 5 must
    // change together if the table grows.
    for (std::uint32_t n = 0; n < 8; ++n) {
        obtained[n] = isItemObtainedInSaveImage(kItemFlags[n].item);
    }

    // 1. What the new game starts without.
    std::memset(image + SaveImage::kItemObtainedBits.offset, 0, SaveImage::kItemObtainedBits.size);
    std::memset(image + SaveImage::kInfRfLevels.offset, 0, SaveImage::kInfRfLevels.size);
    if (collected) {
        copyFromImage(areas.markedItemBits, image, SaveImage::kMarkedItemBits, 0, sizeof areas.markedItemBits);
    } else {
        std::memset(areas.markedItemBits, 0, sizeof areas.markedItemBits);
    }
    std::memset(areas.dlcReceivedBits, 0, sizeof areas.dlcReceivedBits);
    for (const std::uint32_t flag : {771u, 844u, 1532u}) {
        // Set in the image so that step 2, which reads the image, always finds these three and
        // sets them in the live flags.
        setSaveImageFlag(flag);
    }

    // 2. The option flags.
    for (const std::uint16_t flag : {771, 844, 1532, 1521, 1520, 1527, 1522, 1523, 1524, 1525, 1526, 1533, 1534, 1535}) {
        // Flags are only ever switched on here; one that is clear in the image leaves the live
        // flag alone.
        if (checkSaveImageFlag(flag)) {
            setFlag(flag);
        }
    }

    // 3. The alternative story keeps more.
    if (alternative) {
        // Flags 6064 to 6081 need one of these two options as well, although they are in the
        // carried ranges.
        const bool extraRange = checkSaveImageFlag(1520) || checkSaveImageFlag(1527);
        for (const auto& range : kCarriedFlags) {
            // Both ends are included, so an entry such as {769, 769} tests one flag.
            for (std::uint32_t flag = range[0]; flag <= range[1]; ++flag) {
                if (flag >= 6064 && flag <= 6081 && !extraRange) {
                    continue;
                }
                if (checkSaveImageFlag(flag)) {
                    setFlag(static_cast<std::uint16_t>(flag));
                }
            }
        }
        // The first 64 bytes of the live quest records are left as the new game has them.
        copyFromImage(areas.questRecords + 64, image, SaveImage::kQuestRecords, 64, sizeof areas.questRecords - 64);
        for (std::uint32_t id = 0; id < kCharacterCount; ++id) {
            // The image holds 32-bit words in runs of kMenuCharacters, and the roster bit is read
            // from the third run. With id 5 the word index is 2 * kMenuCharacters + 5.
            const std::uint32_t word = getU32(image + SaveImage::kMenuChrFlags.offset + 4 * (2 * kMenuCharacters + id));
            if ((word & kRosterBit) != 0) {
                set_menu_chr_flag(id, kRosterBit, -1);
            }
        }
        carryTeamEight();
        m_missionTracker.restore(image + SaveImage::kMissionData.offset);
        for (std::uint32_t n = 0; n < kMonsterNoteCount; ++n) {
            const std::uint8_t* saved = image + SaveImage::kNoteStates.offset + 8 * n;
            const std::uint16_t key = getU16(saved);
            // Of the 8-byte note records, those with keys 85 to 99 and the low bit of the second
            // halfword set are taken. Four bytes are copied, so the other half of the live record
            // survives.
            if (key >= 85 && key <= 99 && (getU16(saved + 2) & 1u) != 0) {
                std::memcpy(areas.noteStates + 8 * n, saved, 4);
            }
        }
    }

    // 4, 5. Flags the cleared game earned, or its items stood for.
    for (std::uint32_t n = 0; n < 8; ++n) {
        const bool saved = checkSaveImageFlag(kItemFlags[n].flag);
        // With flag 1533 the saved flag alone decides. Without it, flag 1525 must be set, and then
        // either the saved flag or the item is enough: having obtained item 681 sets flag 1170
        // even if the image has it clear.
        if ((alternative && saved) || (!alternative && collected && (saved || obtained[n]))) {
            setFlag(kItemFlags[n].flag);
        }
    }

    // 6. Works.
    setWork(22, getSaveImageWork(22));
    // Work 22 is carried in any case, the ranges below only with flag 1533. Ends are inclusive and
    // gaps are left out: 136 and 201, for example, keep the new game's values.
    if (alternative) {
        static constexpr std::uint16_t kWorkRanges[][2] = {{14, 15},   {18, 21},   {23, 23},   {48, 49},
                                                           {93, 96},   {105, 105}, {118, 135}, {137, 165},
                                                           {170, 200}, {202, 203}};
        for (const auto& range : kWorkRanges) {
            for (std::uint32_t work = range[0]; work <= range[1]; ++work) {
                setWork(work, getSaveImageWork(work));
            }
        }
    }

    // 7. The level offset and the play time.
    setLevelOffsetOption(checkSaveImageFlag(1534) ? 1 : checkSaveImageFlag(1535) ? 2 : 0);
    m_playTime = getF64(image + SaveImage::kPlayTime.offset);

    // 8. The alternative story's collections.
    if (alternative) {
        copyFromImage(areas.applicationTables, image, SaveImage::kApplicationTables, 0, sizeof areas.applicationTables);
        copyFromImage(areas.secondPairTable, image, SaveImage::kSecondPairTable, 0, sizeof areas.secondPairTable);
        // Copies bytes 88 to 287 and leaves the first 88 bytes of the live decks untouched.
        copyFromImage(areas.cardDecks + 88, image, SaveImage::kCardDecks, 88, 200);
        copyFromImage(areas.block84F7C, image, SaveImage::kApplicationBlock84F7C, 0, sizeof areas.block84F7C);
        copyFromImage(areas.block1A38E0, image, SaveImage::kApplicationBlock1A38E0, 0, sizeof areas.block1A38E0);
        for (std::uint32_t n = 0; n < kRecipeCount; ++n) {
            m_recipeWords[n] = getU32(image + SaveImage::kRecipeBlock.offset + 4 * n);
        }
        // recipeBlockRest starts at byte 192 of the image's recipe block, after the recipe words.
        // The copy stops where the help flags begin, because step 9 merges those one by one.
        copyFromImage(areas.recipeBlockRest, image, SaveImage::kRecipeBlock, 192, SaveAreas::kHelpFlagsByte);
        // Starts at the character notes. The records ahead of them are not copied whole, so step
        // 3's selection by key stands.
        copyFromImage(areas.noteStates + SaveAreas::kCharacterNotesByte, image, SaveImage::kNoteStates,
                      SaveAreas::kCharacterNotesByte, sizeof areas.noteStates - SaveAreas::kCharacterNotesByte);
        copyFromImage(areas.block94D80 + 48, image, SaveImage::kApplicationBlock94D80, 48, 200);
        copyFromImage(areas.namedRecords, image, SaveImage::kNamedRecords, 0, sizeof areas.namedRecords);
        for (std::uint32_t n = 0; n < 768; ++n) {
            // 768 records of 48 bytes each, decoded one at a time from the image.
            const MonsInfo record = MonsDataInfoManager::readRecord(image + SaveImage::kMonsterInfo.offset + 48 * n);
            areas.monsInfo.setInfo(&record);
        }
        // Counts the fish entries in the live application tables, so it must follow the copy of
        // those tables above. It also replaces the value step 6 gave work 21.
        setWork(21, static_cast<std::int32_t>(
                        countNoteFishEntries(areas.applicationTables + SaveAreas::kFishRecordsByte)));
        setFlag(887);
    }

    // 9. Always: the permanent bonuses and the unlocked help.
    for (std::uint32_t id = 0; id < kCharacterCount; ++id) {
        // Reads the copy made by storeClearData, not the image.
        m_statusBonus[id] = areas.carryBonus[id];
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
        const std::uint32_t word =
            getU32(image + SaveImage::kRecipeBlock.offset + 192 + SaveAreas::kHelpFlagsByte + 4 * n);
        // Only words with the low bit set are written, so help already unlocked in the new game is
        // not lost to a clear word in the image.
        if ((word & 1u) != 0) {
            putU32(areas.recipeBlockRest + SaveAreas::kHelpFlagsByte + 4 * n, word);
        }
    }
}

void KX3App::carryTeamEight() {
    const std::uint8_t* image = m_saveImage;
    CharacterList& team = m_teams[8];
    // The list is rebuilt from up to three sources: the image's own list for team 8, its
    // alternative party list, then a fixed line-up. The next source is used when the last one gave
    // four members or fewer.
    team.clear();
    for (std::uint32_t n = 0; n < 64; ++n) {
        // Each team has 64 two-byte ids, so team 8 starts 1024 bytes into the section.
        const std::uint16_t id = getU16(image + SaveImage::kTeamLists.offset + 2 * (8 * 64 + n));
        if (id != 0xFFFF && id < kMenuCharacters) {
            (void)team.add(id);
        }
    }
    const std::int32_t w = getSaveImageWork(49);
    if (team.m_count <= 4) {
        team.clear();
        // Image work 49 gives the length of this list. Zero or less reads nothing, and the limit
        // of 64 bounds the read when the work holds a larger number.
        for (std::int32_t n = 0; n < w && n < 64; ++n) {
            const std::uint16_t id = getU16(image + SaveImage::kAltPartyList.offset + 2 * static_cast<std::uint32_t>(n));
            if (id != 0xFFFF && id < kMenuCharacters) {
                (void)team.add(id);
            }
        }
    }
    if (team.m_count <= 4) {
        team.clear();
        for (const std::uint16_t id : {29, 30, 0, 12, 44}) {
            (void)team.add(id);
        }
        for (std::int32_t n = 0; n < 3; ++n) {
            // The same work decides how many of 45, 46 and 47 join the fixed five: 6 adds 45, 7
            // adds 45 and 46, and 8 or more adds all three.
            if (w > 5 + n) {
                (void)team.add(static_cast<std::uint16_t>(45 + n));
            }
        }
    }
    if (std::uint8_t* record = getTeamRecord(8)) {
        // The leader is the first member of the final list, so this comes after the fallbacks. It
        // is skipped when the team has no record.
        putU16(record + TeamRecord::kLeaderId, team.at(0));
    }
}

// Most values come from the image, but quartz, equipment, arts, formation, brave points and AP are
// read from the live data. It must therefore run while the live data still holds the cleared game,
// before a carry-over kind overwrites it.
void KX3App::storeClearData() {
    if (m_saveImage == nullptr || m_saveAreas == nullptr) {
        return;
    }
    const std::uint8_t* image = m_saveImage;
    SaveAreas& areas = *m_saveAreas;
    ItemArea& items = areas.itemArea;
    // The items the image's options carry; without an item table nothing
    // has the carry marker.
    ItemList& carried = items.itemStores[kClearStore];
    // Emptied before the table is looked at, so without an item table the store ends up empty and
    // keeps nothing from an earlier run.
    carried.reset();
    const ClearItems::Options options{checkSaveImageFlag(1524), checkSaveImageFlag(1525), checkSaveImageFlag(1526),
                                      checkSaveImageFlag(1533)};
    for (std::uint32_t n = 0; n < kInventoryEntryMax && m_tables.item != nullptr; ++n) {
        const std::uint8_t* entry = image + SaveImage::kInventory.offset + n * kInventoryEntrySize;
        ItemStack item;
        SaveRecords::getInventoryEntry(entry, item);
        // The first entry with a count of zero ends the inventory; entries after it are not read.
        if (item.count == 0) {
            break;
        }
        const ItemData* row = m_tables.item->find(item.itemId);
        if (item.itemId != kNoItem && row != nullptr && ClearItems::takes(options, item.itemId, row->action.category)) {
            (void)carried.pushBack(item);
        }
    }
    // Money, medals and Shardel from the image into the clear-data store.
    ItemArea saved;
    // The counters are decoded into a temporary area so that the live vuve, medals and Shardel are
    // not disturbed.
    SaveRecords::getItemCounters(image + SaveImage::kItemCounters.offset, saved);
    items.storedVuve[kClearStore] = saved.vuve;
    items.storedMedals[kClearStore] = saved.medals;
    std::copy(saved.shardel, saved.shardel + ItemArea::kShardelKinds, items.storedShardel[kClearStore]);
    for (std::uint32_t n = 0; n < ItemArea::kMasterQuartzCount; ++n) {
        // Records are 16 bytes apart, with the level in byte 0 and the experience at byte 4.
        items.masterQuartzSnapshot[n].level = getU8(image + SaveImage::kMasterQuartzRecords.offset + 16 * n);
        items.masterQuartzSnapshot[n].exp = getU32(image + SaveImage::kMasterQuartzRecords.offset + 16 * n + 4);
    }
    for (std::uint32_t id = 0; id < kCharacterCount; ++id) {
        SaveRecords::getStatus(image + SaveImage::kCharacterStatus.offset + 80 * id, areas.carryStatus[id]);
        SaveRecords::getBonus(image + SaveImage::kStatusBonus.offset + 20 * id, areas.carryBonus[id]);
        items.battleStyleSnapshot[id] = getU16(image + SaveImage::kBattleStyles.offset + 2 * id);
        for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
            // Nine two-byte levels make the 18-byte stride per character.
            items.quartzSlotLevelSnapshot[id][slot] =
                getU16(image + SaveImage::kQuartzSlotLevels.offset + 18 * id + 2 * slot);
        }
        std::copy(items.quartz[id], items.quartz[id] + ItemArea::kQuartzSlots, items.quartzSnapshot[id]);
        std::copy(items.equipment[id], items.equipment[id] + ItemArea::kEquipSlots, items.equipmentSnapshot[id]);
        areas.carryCraftLists[id].clear();
        for (std::uint32_t n = 0; n < 15; ++n) {
            const std::uint16_t craft = getU16(image + SaveImage::kCraftLists.offset + 30 * id + 2 * n);
            // 0xFFFF marks an empty place and is skipped, not taken as the end, so crafts after a
            // gap are still carried. Each character has 15 places of two bytes.
            if (craft != 0xFFFF) {
                (void)areas.carryCraftLists[id].add(craft);
            }
        }
        areas.carryArtsLists[id].clear();
        for (std::uint16_t art : items.arts[id]) {
            (void)areas.carryArtsLists[id].add(art);
        }
        for (std::uint32_t other = 0; other < kCharacterCount; ++other) {
            // Both link tables have 64 entries per row. For id 2 and other 3 the index is 131, so
            // the level is at byte 131 and the experience at byte 524.
            areas.carryLinkLevels[id][other] = getU8(image + SaveImage::kLinkLevels.offset + 64 * id + other);
            areas.carryLinkExp[id][other] = getU32(image + SaveImage::kLinkExp.offset + 4 * (64 * id + other));
        }
    }
    // Puts the live formation into the second half of the block, where the formation option later
    // finds it.
    std::memcpy(areas.characterBlockRest + kFormationBytes, areas.characterBlockRest, kFormationBytes);
    areas.carryBraveOrderCount =
        SaveRecords::getBraveOrder(image + SaveImage::kBraveOrderList.offset, areas.carryBraveOrder);
    areas.carryLinkByte = getU8(image + SaveImage::kMaxLinkLevel.offset);
    areas.bravePointBytes[0] = getBravePoints(areas.linkData.bravePoints);
    items.appValues[1] = areas.itemManager.getAP();
}
