// Building the save image from the live game data: one bounded pass of
// copies into the fixed layout, sealed by the hash over everything after
// the header. Nothing is allocated.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/kx3_app_save_records.h"
#include "game/app/save/save_image.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/field_scene.h"
#include "game/app/minimap_work.h"
#include "game/missions/msg_log.h"
#include "game/tables/small_tables.h"

using namespace SaveBytes;

namespace {

// Bounds the per-character loop in buildSaveImage. The strides used there (80, 20, 18 and 2 bytes
// per id) must leave room for this many characters in their sections.
constexpr std::uint32_t kCharacters = KX3App::kCharacterCount;

// Turns a section and a byte offset within it into an address. The offset is not checked against
// the section's size, so the caller's stride times its count has to stay inside the section, or
// the write lands in the next one. The status of character 3, for instance, is asked for with
// offset 80 * 3 = 240.
std::uint8_t* at(std::uint8_t* image, const FSaveSection& section, std::uint32_t offset = 0) {
    return image + section.offset + offset;
}

// Entries brought to 0 wait for the next sort; the image skips them, since
// a saved list ends at its first count of 0 and would lose what follows.
void putItemList(std::uint8_t* out, const ItemList& list) {
    // Counts entries written, not entries read, so kept items close up. Counts of 2, 0 and 5 in
    // the live list become image entries 0 and 1 with counts 2 and 5, and filling goes on from
    // entry 2.
    std::uint32_t n = 0;
    for (const ItemStack& item : list) {
        // Checked before each item is looked at, so a list with more non-empty entries than the
        // image has room for is cut at kInventoryEntryMax and never writes past its section.
        if (n == kInventoryEntryMax) {
            break;
        }
        if (item.count != 0) {
            SaveRecords::putInventoryEntry(out + n++ * kInventoryEntrySize, item);
        }
    }
    // The rest of the list is written as default ItemStack entries, so what an empty slot looks
    // like is decided by that type and not by whatever the buffer held before.
    for (; n < kInventoryEntryMax; ++n) {
        SaveRecords::putInventoryEntry(out + n * kInventoryEntrySize, ItemStack());
    }
}

// Fills 5 bytes of a 16-byte slot: the level at byte 0 and the experience at bytes 4 to 7. The
// other bytes are not touched and keep the zeros of the clear at the start of the build.
void putMasterQuartzRecord(std::uint8_t* out, const MasterQuartzProgress& record) {
    putU8(out, record.level);
    putU32(out + 4, record.exp);
}

// Writes 64 entries of 16 bytes whatever the count is: entries past the count are default ones,
// and live entries past the 64th are left out. The list is not read beyond its count. No count is
// stored; SaveRecords::getBraveOrder finds the used entries again by a chrId other than 0xFFFF.
void putBraveOrder(std::uint8_t* out, const BraveOrder* entries, std::uint32_t count) {
    for (std::uint32_t n = 0; n < 64; ++n) {
        const BraveOrder entry = n < count ? entries[n] : BraveOrder();
        putU16(out + 16 * n, entry.magicId);
        putU16(out + 16 * n + 2, entry.chrId);
        putU32(out + 16 * n + 4, entry.reserved0);
        putU64(out + 16 * n + 8, entry.reserved1);
    }
}

// Packs one byte per flag into one bit per flag, lowest bit first: flag 10 becomes bit 2 of byte
// 1. Any non-zero byte counts as set. Bits are only ever switched on here, so the target must
// already be zero, or old bits would survive.
void putBits(std::uint8_t* out, const std::uint8_t* flags, std::uint32_t count) {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (flags[n] != 0) {
            out[n / 8] = static_cast<std::uint8_t>(out[n / 8] | (1u << (n % 8)));
        }
    }
}

// The place's display name: the Infinity floor, else the row of the place
// id, else the row of the map, else the row of id 0, else nothing.
const char* placeName(const KX3App& app, const char* mapName, std::int32_t placeId, const Infinity& infinity,
                      const PlaceTable* places) {
    // Tested before the table, so the floor name is available even when no place table is loaded.
    if (infinity.isInInfinityMap()) {
        return infinity.getFloorName();
    }
    if (places == nullptr) {
        return "";
    }
    (void)app;
    // A place id of 0 means that no place is set, and the map name decides instead. Row 0 is
    // therefore reached only through the fallback below, when the first lookup finds nothing.
    const char* name = placeId != 0 ? places->getName(placeId) : places->getNameByMap(mapName);
    if (name == nullptr) {
        name = places->getName(0);
    }
    // A failed lookup ends as an empty string, so the table path never hands a null pointer to
    // putText.
    return name != nullptr ? name : "";
}

}  // namespace

// Rewrites the whole image in place from the application, the field scene and the save areas. The
// parameter is unnamed and has no effect. The order matters in a few spots: the clear comes before
// all other writes, some raw blocks are copied before live values go over them, and the seal comes
// last.
void KX3App::buildSaveImage(std::int32_t) {
    // Counted before the checks below, so a call that returns early is counted too.
    ++m_saveImageBuilds;
    FieldScene* field = getFieldMap();
    // Without a field scene, an image buffer or the save areas nothing is written, and an existing
    // image keeps its previous content. The function returns nothing, so the caller gets no sign
    // of this from the call itself.
    if (field == nullptr || m_saveImage == nullptr || m_saveAreas == nullptr) {
        return;
    }
    std::uint8_t* image = m_saveImage;
    SaveAreas& areas = *m_saveAreas;
    const ItemArea& items = areas.itemArea;
    LinkDataMgr& link = areas.linkData;

    // Clears all but the first four bytes. Several later steps write only part of their section,
    // or nothing at all, and count on these zeros: the bit packing, the master quartz slots, the
    // player position and the minimap records. The header is written afterwards because the clear
    // would wipe most of it.
    std::memset(image + 4, 0, kSaveImageSize - 4);
    writeSaveImageHeader(image);

    putU32(at(image, SaveImage::kFieldStateFlags), m_stateFlags);
    std::memcpy(at(image, SaveImage::kDlcReceivedBits), areas.dlcReceivedBits, SaveImage::kDlcReceivedBits.size);
    putText(at(image, SaveImage::kMapName), SaveImage::kMapName.size, m_currentMapName);
    // The name is worked out at build time from the current map, the place id and the Infinity
    // state, so it describes where the player is when the image is built.
    putText(at(image, SaveImage::kPlaceName), SaveImage::kPlaceName.size,
            placeName(*this, m_currentMapName, areas.placeId, areas.infinity, m_tables.place));

    for (std::uint32_t n = 0; n < 3; ++n) {
        putU16(at(image, SaveImage::kVardanEquipment, 2 * n), items.vardanEquipment[n]);
    }
    putI32(at(image, SaveImage::kFieldValue), field->m_fieldValue);
    putU16(at(image, SaveImage::kPlayerCharacterId), field->getPlayerChrId());
    putU16(at(image, SaveImage::kPreviousPlayerCharacterId), field->m_previousPlayerChrId);
    putU16(at(image, SaveImage::kFurtherCharacterId), field->m_furtherChrId);
    putU8(at(image, SaveImage::kModeFlagA), field->m_modeFlagA);
    putU8(at(image, SaveImage::kFurtherFlag), field->m_furtherFlag);
    for (std::uint32_t n = 0; n < FieldScene::kSavedU16Values; ++n) {
        putU16(at(image, SaveImage::kFieldU16Values, 2 * n), field->m_savedU16Values[n]);
    }

    std::uint32_t characters = field->getCharacterCount();
    // The limit is applied before the count is stored, so the stored count matches the number of
    // records written below. Characters from index kSavedCharacterMax on are left out and only the
    // log line tells of it.
    if (characters > kSavedCharacterMax) {
        frameworkLog(6, "セーブできるキャラ数を超えました。%d/%d", static_cast<int>(characters),
                     static_cast<int>(kSavedCharacterMax));
        characters = kSavedCharacterMax;
    }
    putU16(at(image, SaveImage::kSavedCharacterCount), static_cast<std::uint16_t>(characters));
    // Records past the saved count are not written and stay zero.
    for (std::uint32_t k = 0; k < characters; ++k) {
        field->writeSavedCharacter(k, at(image, SaveImage::kSavedCharacters, k * kSavedCharacterSize));
    }

    // One pass per character id writes the live values next to their carry-over or snapshot twins,
    // which use the same stride in a section of their own. A change to one layout usually has to
    // be made to its twin as well.
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        SaveRecords::putStatus(at(image, SaveImage::kCharacterStatus, 80 * id), m_characterStatus[id]);
        SaveRecords::putBonus(at(image, SaveImage::kStatusBonus, 20 * id), m_statusBonus[id]);
        SaveRecords::putStatus(at(image, SaveImage::kCarryCharacterStatus, 80 * id), areas.carryStatus[id]);
        SaveRecords::putBonus(at(image, SaveImage::kCarryStatusBonus, 20 * id), areas.carryBonus[id]);
        for (std::uint32_t slot = 0; slot < ItemArea::kEquipSlots; ++slot) {
            // Each character has 20 bytes here, room for ten 16-bit ids: slot 3 of character 2 is
            // at 20 * 2 + 2 * 3 = 46. More than ten equipment slots would run into the next
            // character.
            putU16(at(image, SaveImage::kEquipmentSlots, 20 * id + 2 * slot), items.equipment[id][slot]);
            putU16(at(image, SaveImage::kEquipmentSnapshot, 20 * id + 2 * slot), items.equipmentSnapshot[id][slot]);
        }
        for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
            // The quartz sections give a character 18 bytes, or nine 16-bit values: slot 8 of
            // character 1 is at byte 34 and character 2 begins at 36. The slot count must
            // therefore not exceed nine.
            putU16(at(image, SaveImage::kQuartzSlotLevels, 18 * id + 2 * slot), items.quartzSlotLevel[id][slot]);
            putU16(at(image, SaveImage::kQuartzSlotLevelSnapshot, 18 * id + 2 * slot),
                   items.quartzSlotLevelSnapshot[id][slot]);
            putU16(at(image, SaveImage::kQuartzSlots, 18 * id + 2 * slot), items.quartz[id][slot]);
            putU16(at(image, SaveImage::kQuartzSnapshot, 18 * id + 2 * slot), items.quartzSnapshot[id][slot]);
        }
        putU16(at(image, SaveImage::kSpecialItems, 2 * id), items.specialItem[id]);
        putU16(at(image, SaveImage::kBattleStyles, 2 * id), items.battleStyle[id]);
        // The character block starts with two arrays of 128 bytes, the live ids and then their
        // snapshot. Each has room for 64 characters; with more, the live ids would run into the
        // snapshot.
        putU16(at(image, SaveImage::kCharacterBlock, 2 * id), items.sCraft[id]);
        putU16(at(image, SaveImage::kCharacterBlock, 128 + 2 * id), items.sCraftSnapshot[id]);

        // The image keeps the first 15 crafts and 80 arts of a character.
        SaveRecords::putIds(at(image, SaveImage::kCraftLists, 30 * id), 15, items.crafts[id].begin(),
                            items.crafts[id].count());
        SaveRecords::putIds(at(image, SaveImage::kCarryCraftLists, 30 * id), 15, areas.carryCraftLists[id].m_ids,
                            areas.carryCraftLists[id].m_count);
        SaveRecords::putIds(at(image, SaveImage::kArtsLists, 160 * id), 80, items.arts[id].begin(),
                            items.arts[id].count());
        SaveRecords::putIds(at(image, SaveImage::kCarryArtsLists, 160 * id), 80, areas.carryArtsLists[id].m_ids,
                            areas.carryArtsLists[id].m_count);
    }
    // Starts at byte 256, right behind the two 128-byte arrays filled in the loop above.
    std::memcpy(at(image, SaveImage::kCharacterBlock, 256), areas.characterBlockRest, sizeof areas.characterBlockRest);

    putBraveOrder(at(image, SaveImage::kBraveOrderList), items.braveOrders.begin(), items.braveOrders.count());
    putBraveOrder(at(image, SaveImage::kCarryBraveOrderList), areas.carryBraveOrder, areas.carryBraveOrderCount);

    FieldCharacterState player;
    // When the scene has no state for the player's character, position and rotation stay zero in
    // the image.
    if (field->findCharacterState(field->getPlayerChrId(), player)) {
        putFloat3(at(image, SaveImage::kPlayerPosition), player.position);
        putFloat3(at(image, SaveImage::kPlayerRotation), player.rotation);
    }

    // The lists carry no count of their own in the image: putIds fills the unused slots with
    // 0xFFFF.
    SaveRecords::putIds(at(image, SaveImage::kPartyList), 64, m_party.m_ids, m_party.m_count);
    SaveRecords::putIds(at(image, SaveImage::kFixedMemberList), 4, m_fixedMembers.m_ids, m_fixedMembers.m_count);
    SaveRecords::putIds(at(image, SaveImage::kAltPartyList), 64, m_altParty.m_ids, m_altParty.m_count);
    SaveRecords::putIds(at(image, SaveImage::kAltFixedMemberList), 4, areas.altFixedMembers.m_ids,
                        areas.altFixedMembers.m_count);

    // The carry-over list is store 3's; the three further lists stores 0-2.
    putItemList(at(image, SaveImage::kInventory), items.partyItems);
    putItemList(at(image, SaveImage::kCarryInventory), items.itemStores[3]);
    for (std::uint32_t n = 0; n < 3; ++n) {
        putItemList(at(image, SaveImage::kFurtherItemLists, n * kInventoryEntryMax * kInventoryEntrySize),
                    items.itemStores[n]);
    }
    // Every entry of the table is written. A used one has its id at byte 0 and its bits at byte 4,
    // with bytes 2 and 3 left zero.
    for (std::uint32_t n = 0; n < ItemArea::kItemInfoCapacity; ++n) {
        std::uint8_t* entry = at(image, SaveImage::kItemInfoList, 8 * n);
        if (n < items.itemInfoCount) {
            putU16(entry, items.itemInfoFlags[n].itemId);
            putU32(entry + 4, items.itemInfoFlags[n].bits);
        } else {
            // The unused tail holds 9999 over the full eight bytes in place of the zero fill, so
            // an unused entry differs from one with id 0 and no bits.
            putU64(entry, 9999);
        }
    }

    // The live side has one byte per item id and the image one bit, so kItemIdLimit flags take an
    // eighth as many bytes.
    putBits(at(image, SaveImage::kItemObtainedBits), m_itemObtained, kItemIdLimit);
    std::memcpy(at(image, SaveImage::kMarkedItemBits), areas.markedItemBits, sizeof areas.markedItemBits);
    // The levels begin at the second byte of the section; the first one is not written here and
    // stays zero.
    std::memcpy(at(image, SaveImage::kInfRfLevels, 1), m_infRfLevels, sizeof m_infRfLevels);
    std::memcpy(at(image, SaveImage::kLotteryObtainedBits), areas.lotteryObtainedBits,
                sizeof areas.lotteryObtainedBits);
    // Live records and snapshots share one section: all live records come first, then the
    // snapshots in the same order. Snapshot n is thus kMasterQuartzCount slots of 16 bytes behind
    // live record n.
    for (std::uint32_t n = 0; n < ItemArea::kMasterQuartzCount; ++n) {
        putMasterQuartzRecord(at(image, SaveImage::kMasterQuartzRecords, 16 * n), items.masterQuartzRecords[n]);
        putMasterQuartzRecord(at(image, SaveImage::kMasterQuartzRecords, 16 * (ItemArea::kMasterQuartzCount + n)),
                              items.masterQuartzSnapshot[n]);
    }
    for (std::uint32_t n = 0; n < ItemArea::kMasterQuartzCount2; ++n) {
        putMasterQuartzRecord(at(image, SaveImage::kMasterQuartzRecords2, 16 * n), items.masterQuartzRecords2[n]);
    }
    SaveRecords::putItemCounters(at(image, SaveImage::kItemCounters), items);
    std::memcpy(at(image, SaveImage::kScenarioFlags), m_flags, kFlagBytes);
    for (std::uint32_t n = 0; n < kWorkCount; ++n) {
        putI32(at(image, SaveImage::kWorks, 4 * n), m_works[n]);
    }
    for (std::uint32_t n = 0; n < FieldScene::kSceneScriptVars; ++n) {
        putI32(at(image, SaveImage::kSceneScriptVars, 4 * n), field->getSceneScriptVar(n));
    }
    std::memcpy(at(image, SaveImage::kFlagEntryTable), areas.flagEntryTable, sizeof areas.flagEntryTable);
    std::memcpy(at(image, SaveImage::kApplicationTables), areas.applicationTables, sizeof areas.applicationTables);
    std::memcpy(at(image, SaveImage::kCardDecks), areas.cardDecks, sizeof areas.cardDecks);
    std::memcpy(at(image, SaveImage::kSecondPairTable), areas.secondPairTable, sizeof areas.secondPairTable);
    std::memcpy(at(image, SaveImage::kNotebookData), areas.notebookData, sizeof areas.notebookData);
    // The raw block has to be copied before the battle records are written, because those lie
    // inside it. In the reverse order the copy would put the block's own bytes over the live
    // counts.
    std::memcpy(at(image, SaveImage::kApplicationBlock84F7C), areas.block84F7C, sizeof areas.block84F7C);
    SaveRecords::putBattleRecords(at(image, SaveImage::kApplicationBlock84F7C), m_battleRecords);
    for (std::uint32_t n = 0; n < kRecipeCount; ++n) {
        putU32(at(image, SaveImage::kRecipeBlock, 4 * n), m_recipeWords[n]);
    }
    // The live recipe words fill the front of the block and the raw remainder starts at byte 192.
    // That leaves room for 48 words of four bytes; a larger kRecipeCount would have its last words
    // overwritten by this copy.
    std::memcpy(at(image, SaveImage::kRecipeBlock, 192), areas.recipeBlockRest, sizeof areas.recipeBlockRest);
    std::memcpy(at(image, SaveImage::kNoteStates), areas.noteStates, sizeof areas.noteStates);
    std::memcpy(at(image, SaveImage::kQuestRecords), areas.questRecords, sizeof areas.questRecords);
    std::memcpy(at(image, SaveImage::kShortRecords), areas.shortRecords, sizeof areas.shortRecords);
    std::memcpy(at(image, SaveImage::kApplicationBlock94D80), areas.block94D80, sizeof areas.block94D80);
    for (std::uint32_t n = 0; n < 4; ++n) {
        // A name of at most 15 characters, then 128 bytes.
        std::uint8_t* record = at(image, SaveImage::kNamedRecords, 144 * n);
        std::memcpy(record, areas.namedRecords + 144 * n, 144);
        // Ends the name in the image even if the live bytes have no terminator. Only the copy is
        // changed. The name with its terminator takes 16 bytes, and the 128 bytes after it make up
        // the 144 of the record.
        record[15] = 0;
    }
    putI32(at(image, SaveImage::kPlaceId), areas.placeId);
    putF64(at(image, SaveImage::kPlayTime), m_playTime);
    for (std::uint32_t set = 0; set < kMenuChrFlagSets; ++set) {
        for (std::uint32_t id = 0; id < kMenuCharacters; ++id) {
            // The sets are laid end to end, so the flag index is the set times kMenuCharacters
            // plus the id, and the last id of one set is followed by id 0 of the next.
            putU32(at(image, SaveImage::kMenuChrFlags, 4 * (set * kMenuCharacters + id)), m_menuChrFlags[set][id]);
        }
    }

    refreshViewerUnlocks();

    putU8(at(image, SaveImage::kMaxLinkLevel), link.getMaxLinkLevel());
    putU8(at(image, SaveImage::kCarryMaxLinkLevel), areas.carryLinkByte);
    putU8(at(image, SaveImage::kBravePoints), getBravePoints(link.bravePoints));
    std::memcpy(at(image, SaveImage::kBravePointBytes), areas.bravePointBytes, 4);
    // Link data is a full 64 by 64 table, and both (a, b) and (b, a) are written, so no symmetry
    // is assumed. Pair (2, 5) has index 64 * 2 + 5 = 133: its level is at byte 133 and its
    // four-byte experience at byte 532.
    for (std::uint32_t a = 0; a < 64; ++a) {
        for (std::uint32_t b = 0; b < 64; ++b) {
            const std::uint32_t pair = 64 * a + b;
            putU8(at(image, SaveImage::kLinkLevels, pair), link.getLinkLevelOrOne(a, b));
            putU8(at(image, SaveImage::kCarryLinkLevels, pair), areas.carryLinkLevels[a][b]);
            putU8(at(image, SaveImage::kLinkRestrictions, pair), link.getRestriction(a, b));
            putU32(at(image, SaveImage::kLinkExp, 4 * pair), link.getLinkExp(a, b));
            putU32(at(image, SaveImage::kCarryLinkExp, 4 * pair), areas.carryLinkExp[a][b]);
        }
    }
    // The partner and colour getters take only a character id and work on the selected team, so
    // the loop has to switch the live team index to reach the others. The current index is kept
    // here to be put back.
    const std::uint32_t currentLinkTeam = link.getTeamIndex();
    for (std::uint32_t team = 0; team < LinkDataMgr::kTeams; ++team) {
        link.setTeamIndex(team);
        for (std::uint32_t id = 0; id < 64; ++id) {
            // A team takes 128 bytes in the partner tables, 64 ids of two bytes, but 64 in the
            // colour tables, which hold one byte per character.
            putU16(at(image, SaveImage::kLivePartners, 128 * team + 2 * id), link.getLivePartnerId(id));
            putU16(at(image, SaveImage::kEditPartners, 128 * team + 2 * id), link.getEditPartnerId(id));
            putU8(at(image, SaveImage::kLiveColours, 64 * team + id), link.getLiveColour(id));
            putU8(at(image, SaveImage::kEditColours, 64 * team + id), link.getEditColour(id));
        }
    }
    // Without this the running game would be left on the last team after a save. A new early exit
    // from the loop above would have to restore the index as well.
    link.setTeamIndex(currentLinkTeam);
    putU32(at(image, SaveImage::kLinkTeamIndex), currentLinkTeam);
    for (std::uint32_t row = 0; row < LinkDataMgr::kPageRows; ++row) {
        for (std::uint32_t slot = 0; slot < LinkDataMgr::kPageColumns; ++slot) {
            // A row takes 24 bytes, room for twelve 16-bit members, so kPageColumns must not
            // exceed twelve.
            putU16(at(image, SaveImage::kCampLinkPages, 24 * row + 2 * slot), link.getCampLinkPageMember(row, slot));
        }
    }

    // An empty record is still written at its own index, so the position of an entry in the image
    // equals its index in the manager.
    for (std::uint32_t n = 0; n < MonsDataInfoManager::kEntryCount; ++n) {
        // Records without an enemy are written as empty ones.
        const MonsInfo* record = areas.monsInfo.getInfoByIndex(n);
        MonsDataInfoManager::writeRecord(record != nullptr ? *record : MonsInfo(),
                                         at(image, SaveImage::kMonsterInfo, MonsDataInfoManager::kEntrySize * n));
    }

    // Without minimap data its sections are skipped and stay zero.
    if (const MinimapWork* minimap = field->getMinimapWork()) {
        std::memcpy(at(image, SaveImage::kMinimapSmallRecords), minimap->m_small, sizeof minimap->m_small);
        for (std::uint32_t n = 0; n < 3; ++n) {
            putI32(at(image, SaveImage::kMinimapValues, 4 * n), minimap->m_values[n]);
        }
        putI32(at(image, SaveImage::kMinimapValue), minimap->m_value);
        for (std::uint32_t n = 0; n < MinimapWork::kLargeRecords; ++n) {
            // An unused record is saved as zeros whatever it still holds.
            if (minimap->revealRecords[n].placeGroup != 0) {
                std::memcpy(at(image, SaveImage::kMinimapLargeRecords, MinimapWork::kLargeRecordSize * n),
                            &minimap->revealRecords[n], MinimapWork::kLargeRecordSize);
            }
        }
    }

    // The log in chronological order, each link rebased to the next part's
    // chronological index; without a log every record is saved cleared.
    const MsgLog* log = field->getMessageLog();
    for (std::uint32_t n = 0; n < kBacklogEntryCount; ++n) {
        std::uint8_t* out = at(image, SaveImage::kMessageBacklog, kBacklogEntrySize * n);
        MsgLogEntry record;
        // A missing log and a missing entry end the same way: the default record declared above is
        // what gets saved. The live entry is copied first, so the rebasing below changes only the
        // copy.
        if (const MsgLogEntry* entry = log != nullptr ? log->getEntry(n) : nullptr; entry != nullptr) {
            record = *entry;
            // Links below kNoLink are real positions in the log; other values mean no link and are
            // saved unchanged.
            if (record.link < MsgLog::kNoLink) {
                // The subtraction is signed so that a link before the head shows up as negative
                // and can be wrapped by adding kNoLink, which serves as the ring's length here.
                // With the head at 5, link 7 becomes 2, and link 3 becomes -2 and then kNoLink -
                // 2. Unsigned arithmetic would miss the wrap.
                const std::int32_t rebased = static_cast<std::int32_t>(record.link) - static_cast<std::int32_t>(log->getHead());
                record.link = static_cast<std::uint32_t>(rebased < 0 ? rebased + static_cast<std::int32_t>(MsgLog::kNoLink) : rebased);
            }
        }
        std::memcpy(out, &record, kBacklogEntrySize);
    }

    for (std::uint32_t team = 0; team < kTeamCount; ++team) {
        // 64 ids of two bytes make up the 128 bytes of a team.
        SaveRecords::putIds(at(image, SaveImage::kTeamLists, 128 * team), 64, m_teams[team].m_ids,
                            m_teams[team].m_count);
    }
    std::memcpy(at(image, SaveImage::kTeamRecords), areas.teamRecords, sizeof areas.teamRecords);
    areas.riderSeats.store(at(image, SaveImage::kRiderSeats));
    for (std::uint32_t n = 0; n < 32; ++n) {
        putI32(at(image, SaveImage::kAffectionLevels, 4 * n), static_cast<std::int32_t>(areas.likeLv.getSlotPoints(n)));
    }
    std::memcpy(at(image, SaveImage::kNotebookStates), areas.notebookStates, sizeof areas.notebookStates);
    areas.teamRoster.exportRanks(at(image, SaveImage::kTeamSlotTable), TeamRoster::kTeams, TeamRoster::kCharacters);
    // One call fills two sections, so both must be passed in this order.
    areas.supportSlots.exportSlots(at(image, SaveImage::kTeamPairs1), at(image, SaveImage::kTeamPairs2),
                                   TeamSupportSlots::kTeams, TeamSupportSlots::kSlots);
    m_missionTracker.copyImage(at(image, SaveImage::kMissionData));
    // writeRunBlock is given an address but no size, so this check at compile time is what keeps a
    // grown run block from spilling into the following section.
    static_assert(Infinity::kRunBlockSize <= SaveImage::kInfinityBlock.size, "the run block fits its section");
    areas.infinity.writeRunBlock(at(image, SaveImage::kInfinityBlock));
    std::memcpy(at(image, SaveImage::kApplicationBlock1A38E0), areas.block1A38E0, sizeof areas.block1A38E0);

    // Has to stay the last step: a byte changed after this call would no longer agree with the
    // stored hash. New sections belong above it.
    sealSaveImage(image);
}
