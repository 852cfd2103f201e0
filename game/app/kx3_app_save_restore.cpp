// Restoring the game state from the save image in the three phases of the
// field's set-up. The image is a file the player can edit: ids that index
// 64-entry areas are checked, the character count is held to the records
// there are and every text is terminated before it is used.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/kx3_app_save_records.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_characters.h"
#include "game/app/save/save_image_lists.h"
#include "game/app/field_scene.h"
#include "game/app/minimap_work.h"
#include "game/minigames/fish_record.h"
#include "game/missions/msg_log.h"

using namespace SaveBytes;

namespace {

// Unpacks a save image into the live game state: the application's own members, the SaveAreas
// object and the current field scene. Small readers turn saved slot arrays into lists, and
// restoreSaveData walks the image's sections with them and the shared byte getters. It is called
// once per phase: phase 0 fills most of the application data, phase 1 the scene's script
// variables, phase 2 the field's characters. The team lists and a closing group of field values
// are read in each call, so that code has to clear or overwrite, not add.
// refreshItemListFromSaveImage is the short path that reads just the party's items again.
constexpr std::uint16_t kEmptySlot = 0xFFFF;

// The extra offset counts bytes from the start of the section, not entries, so callers multiply by
// the entry size themselves. Nothing is checked against the section's length here.
const std::uint8_t* readAt(const std::uint8_t* image, const FSaveSection& section, std::uint32_t offset = 0) {
    return image + section.offset + offset;
}

// Replaces the list's content; with count 0 the list ends up empty.
void fillList(CharacterList& list, const std::uint16_t* ids, std::uint32_t count) {
    list.clear();
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)list.add(ids[n]);
    }
}

// Empty slots are skipped and do not end the list, so gaps close up: saved slots 5, 0xFFFF, 9 are
// added as 5, then 9. slots must match the width of the saved row, or the read runs into the next
// character's ids.
template <std::uint32_t N>
void readSkillList(FixedIdList<N>& list, const std::uint8_t* in, std::uint32_t slots) {
    list.clear();
    for (std::uint32_t n = 0; n < slots; ++n) {
        const std::uint16_t id = getU16(in + 2 * n);
        if (id != kEmptySlot) {
            (void)list.add(id);
        }
    }
}

// Same slot rules as readSkillList, for the list type that is emptied with reset and filled with
// pushBack.
void readMagicList(MagicIdList& list, const std::uint8_t* in, std::uint32_t slots) {
    list.reset();
    for (std::uint32_t n = 0; n < slots; ++n) {
        const std::uint16_t id = getU16(in + 2 * n);
        if (id != kEmptySlot) {
            (void)list.pushBack(id);
        }
    }
}

// Unlike the id lists, this one stops at the first entry with count 0, so whatever lies behind a
// gap is not loaded. When the list cannot take an entry, reading stops as well and the items added
// so far stay.
void readItemList(ItemList& list, const std::uint8_t* in) {
    list.reset();
    for (std::uint32_t n = 0; n < kInventoryEntryMax; ++n) {
        ItemStack item;
        SaveRecords::getInventoryEntry(in + n * kInventoryEntrySize, item);
        if (item.count == 0) {
            break;
        }
        if (list.pushBack(item) != Zizuz::ZE_RESULT_NO_ERROR) {
            frameworkLog(1, "restoreSaveData: no memory for item list entry %u\n", n);
            break;
        }
    }
}

// The level is the byte at 0 and the experience the u32 at 4; bytes 1 to 3 are not read. Callers
// step 16 bytes from record to record.
void getMasterQuartzRecord(const std::uint8_t* in, MasterQuartzProgress& record) {
    record.level = getU8(in);
    record.exp = getU32(in + 4);
}

// Unpacks a bit field into one byte of 0 or 1 per flag, lowest bit first: flag 10 comes from byte
// 1, bit 2. flags must have room for count bytes.
void readBits(std::uint8_t* flags, const std::uint8_t* in, std::uint32_t count) {
    for (std::uint32_t n = 0; n < count; ++n) {
        flags[n] = (in[n / 8] >> (n % 8)) & 1;
    }
}

}  // namespace

// The list is emptied before it is read, so a change made to the live list but not to the image is
// dropped. Equipment, stores and counters are left as they are.
void KX3App::refreshItemListFromSaveImage() {
    // The party's list as the image holds it: entries brought to 0 are gone.
    // Without a field map no image was built, and a stale one would lose items.
    if (getFieldMap() != nullptr && m_saveImage != nullptr && m_saveAreas != nullptr) {
        readItemList(m_saveAreas->itemArea.partyItems, m_saveImage + SaveImage::kInventory.offset);
    }
}

// Returns false with nothing changed when the field map, the image or the areas are absent.
// Otherwise it returns true, also for a phase other than 0, 1 or 2, which runs just the shared
// parts at the start and end. Phase 0 must not be repeated after play has gone on, since it
// overwrites live progress with the image's values.
bool KX3App::restoreSaveData(std::int32_t phase) {
    FieldScene* field = getFieldMap();
    if (field == nullptr || m_saveImage == nullptr || m_saveAreas == nullptr) {
        return false;
    }
    frameworkLog(2, "restoreSaveData[%d]\n", phase);
    const std::uint8_t* image = m_saveImage;
    SaveAreas& areas = *m_saveAreas;
    // Scratch buffer for the id readers below; its size is also the limit handed to them.
    std::uint16_t ids[KX3App::kCharacterCount];

    // Done in each phase. fillList clears first, so a repeated call does not double the members.
    for (std::uint32_t team = 0; team < kTeamCount; ++team) {
        // ids is passed as a pointer, so the order in which the arguments are evaluated does not
        // matter: the reader has filled the buffer before fillList's body looks at it.
        fillList(m_teams[team], ids, readSavedTeamList(image, team, ids, KX3App::kCharacterCount));
    }

    if (phase == 0) {
        ItemArea& items = areas.itemArea;
        m_stateFlags = getU32(readAt(image, SaveImage::kFieldStateFlags));
        field->setPlayerChr(getU16(readAt(image, SaveImage::kPlayerCharacterId)));
        field->m_previousPlayerChrId = getU16(readAt(image, SaveImage::kPreviousPlayerCharacterId));
        field->m_furtherChrId = getU16(readAt(image, SaveImage::kFurtherCharacterId));
        getVector3(readAt(image, SaveImage::kPlayerPosition), field->m_storedPlayerPosition);
        getVector3(readAt(image, SaveImage::kPlayerRotation), field->m_storedPlayerRotation);
        for (std::uint32_t n = 0; n < 3; ++n) {
            items.vardanEquipment[n] = getU16(readAt(image, SaveImage::kVardanEquipment, 2 * n));
        }

        // getBraveOrder may write 64 entries, so the buffer needs at least that capacity. Skipped
        // entries leave no holes, and just the first orderCount elements are set afterwards.
        BraveOrder orders[ItemArea::kBraveOrderCapacity];
        const std::uint32_t orderCount = SaveRecords::getBraveOrder(readAt(image, SaveImage::kBraveOrderList), orders);
        items.braveOrders.reset();
        for (std::uint32_t n = 0; n < orderCount; ++n) {
            (void)items.braveOrders.pushBack(orders[n]);
        }
        // The carried orders go straight into their array with a separate count; entries beyond
        // that count are not part of the list.
        areas.carryBraveOrderCount = SaveRecords::getBraveOrder(readAt(image, SaveImage::kCarryBraveOrderList), areas.carryBraveOrder);

        fillList(m_party, ids, readSavedPartyIds(image, SaveImage::kPartyList, ids, KX3App::kCharacterCount));
        fillList(m_fixedMembers, ids, readSavedPartyIds(image, SaveImage::kFixedMemberList, ids, KX3App::kCharacterCount));
        fillList(m_altParty, ids, readSavedPartyIds(image, SaveImage::kAltPartyList, ids, KX3App::kCharacterCount));
        fillList(areas.altFixedMembers, ids, readSavedPartyIds(image, SaveImage::kAltFixedMemberList, ids, KX3App::kCharacterCount));

        // One pass per character over parallel tables, each with its own row size in bytes. The
        // literals 80 and 20 for status and bonus equal SaveRecords::kStatusSize and kBonusSize
        // and have to change along with them.
        for (std::uint32_t id = 0; id < KX3App::kCharacterCount; ++id) {
            SaveRecords::getStatus(readAt(image, SaveImage::kCharacterStatus, 80 * id), m_characterStatus[id]);
            SaveRecords::getBonus(readAt(image, SaveImage::kStatusBonus, 20 * id), m_statusBonus[id]);
            SaveRecords::getStatus(readAt(image, SaveImage::kCarryCharacterStatus, 80 * id), areas.carryStatus[id]);
            SaveRecords::getBonus(readAt(image, SaveImage::kCarryStatusBonus, 20 * id), areas.carryBonus[id]);
            // A row is 20 bytes, room for ten u16 slots, so character 2, slot 3 is at byte 46.
            // With more than ten slots the rows would overlap.
            for (std::uint32_t slot = 0; slot < ItemArea::kEquipSlots; ++slot) {
                items.equipment[id][slot] = getU16(readAt(image, SaveImage::kEquipmentSlots, 20 * id + 2 * slot));
                items.equipmentSnapshot[id][slot] = getU16(readAt(image, SaveImage::kEquipmentSnapshot, 20 * id + 2 * slot));
            }
            // Here a row is 18 bytes, room for nine u16 slots. Current values and snapshots have
            // sections of their own with the same layout.
            for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
                items.quartzSlotLevel[id][slot] = getU16(readAt(image, SaveImage::kQuartzSlotLevels, 18 * id + 2 * slot));
                items.quartzSlotLevelSnapshot[id][slot] =
                    getU16(readAt(image, SaveImage::kQuartzSlotLevelSnapshot, 18 * id + 2 * slot));
                items.quartz[id][slot] = getU16(readAt(image, SaveImage::kQuartzSlots, 18 * id + 2 * slot));
                items.quartzSnapshot[id][slot] = getU16(readAt(image, SaveImage::kQuartzSnapshot, 18 * id + 2 * slot));
            }
            items.specialItem[id] = getU16(readAt(image, SaveImage::kSpecialItems, 2 * id));
            items.battleStyle[id] = getU16(readAt(image, SaveImage::kBattleStyles, 2 * id));
            // The character block opens with two arrays of 64 u16 values: the current ones at byte
            // 0 and the snapshot at byte 128.
            items.sCraft[id] = getU16(readAt(image, SaveImage::kCharacterBlock, 2 * id));
            items.sCraftSnapshot[id] = getU16(readAt(image, SaveImage::kCharacterBlock, 128 + 2 * id));

            // Row size and slot count belong together: 30 bytes are 15 ids for crafts, 160 bytes
            // are 80 ids for arts.
            readMagicList(items.crafts[id], readAt(image, SaveImage::kCraftLists, 30 * id), 15);
            readSkillList(areas.carryCraftLists[id], readAt(image, SaveImage::kCarryCraftLists, 30 * id), 15);
            readMagicList(items.arts[id], readAt(image, SaveImage::kArtsLists, 160 * id), 80);
            readSkillList(areas.carryArtsLists[id], readAt(image, SaveImage::kCarryArtsLists, 160 * id), 80);
        }
        // What follows the two u16 arrays, from byte 256 of the block, is kept as raw bytes. The
        // end of this method copies part of it again, so this copy has to come first.
        std::memcpy(areas.characterBlockRest, readAt(image, SaveImage::kCharacterBlock, 256),
                    sizeof areas.characterBlockRest);

        readItemList(items.partyItems, readAt(image, SaveImage::kInventory));
        // Store 3 has a section of its own; stores 0 to 2 lie one after another in the further
        // lists, each taking the full kInventoryEntryMax entries even when it holds fewer.
        readItemList(items.itemStores[3], readAt(image, SaveImage::kCarryInventory));
        for (std::uint32_t n = 0; n < 3; ++n) {
            readItemList(items.itemStores[n],
                         readAt(image, SaveImage::kFurtherItemLists, n * kInventoryEntryMax * kInventoryEntrySize));
        }
        // The count restarts at 0 because entries are appended through it. An id of 9999 ends the
        // saved list; without one the loop stops at the capacity, so the count cannot pass the
        // array's end.
        items.itemInfoCount = 0;
        for (std::uint32_t n = 0; n < ItemArea::kItemInfoCapacity; ++n) {
            const std::uint8_t* entry = readAt(image, SaveImage::kItemInfoList, 8 * n);
            if (getU16(entry) == 9999) {
                break;
            }
            items.itemInfoFlags[items.itemInfoCount++] = {getU16(entry), getU32(entry + 4)};
        }

        // The snapshot records follow the current ones in the same section, so snapshot n is at
        // record kMasterQuartzCount + n.
        for (std::uint32_t n = 0; n < ItemArea::kMasterQuartzCount; ++n) {
            getMasterQuartzRecord(readAt(image, SaveImage::kMasterQuartzRecords, 16 * n), items.masterQuartzRecords[n]);
            getMasterQuartzRecord(readAt(image, SaveImage::kMasterQuartzRecords, 16 * (ItemArea::kMasterQuartzCount + n)),
                                  items.masterQuartzSnapshot[n]);
        }
        for (std::uint32_t n = 0; n < ItemArea::kMasterQuartzCount2; ++n) {
            getMasterQuartzRecord(readAt(image, SaveImage::kMasterQuartzRecords2, 16 * n), items.masterQuartzRecords2[n]);
        }
        SaveRecords::getItemCounters(readAt(image, SaveImage::kItemCounters), items);
        // The flags are stored set by set: all characters of set 0, then those of set 1. Swapping
        // the two indices would mix the sets.
        for (std::uint32_t set = 0; set < kMenuChrFlagSets; ++set) {
            for (std::uint32_t id = 0; id < kMenuCharacters; ++id) {
                m_menuChrFlags[set][id] = getU32(readAt(image, SaveImage::kMenuChrFlags, 4 * (set * kMenuCharacters + id)));
            }
        }
        // Bits in the image, one byte per item in memory, unlike the marked-item bits below, which
        // stay packed.
        readBits(m_itemObtained, readAt(image, SaveImage::kItemObtainedBits), kItemIdLimit);
        std::memcpy(areas.markedItemBits, readAt(image, SaveImage::kMarkedItemBits), sizeof areas.markedItemBits);
        // The levels begin one byte into their section, hence the offset of 1.
        std::memcpy(m_infRfLevels, readAt(image, SaveImage::kInfRfLevels, 1), sizeof m_infRfLevels);
        std::memcpy(areas.lotteryObtainedBits, readAt(image, SaveImage::kLotteryObtainedBits),
                    sizeof areas.lotteryObtainedBits);
        std::memcpy(areas.flagEntryTable, readAt(image, SaveImage::kFlagEntryTable), sizeof areas.flagEntryTable);
        std::memcpy(areas.applicationTables, readAt(image, SaveImage::kApplicationTables), sizeof areas.applicationTables);
        std::memcpy(areas.cardDecks, readAt(image, SaveImage::kCardDecks), sizeof areas.cardDecks);
        std::memcpy(areas.secondPairTable, readAt(image, SaveImage::kSecondPairTable), sizeof areas.secondPairTable);
        std::memcpy(areas.notebookData, readAt(image, SaveImage::kNotebookData), sizeof areas.notebookData);
        std::memcpy(areas.block84F7C, readAt(image, SaveImage::kApplicationBlock84F7C), sizeof areas.block84F7C);
        // Reads the same section that was just copied raw. The counters take 24 x 4 = 96 bytes
        // from byte 3072, so they end at 3168, and block84F7C and m_battleRecords both come from
        // these bytes.
        SaveRecords::getBattleRecords(readAt(image, SaveImage::kApplicationBlock84F7C), m_battleRecords);
        for (std::uint32_t n = 0; n < kRecipeCount; ++n) {
            m_recipeWords[n] = getU32(readAt(image, SaveImage::kRecipeBlock, 4 * n));
        }
        // The raw remainder starts at byte 192, which is 48 u32 words. It joins the recipe words
        // without gap or overlap just when kRecipeCount is 48.
        std::memcpy(areas.recipeBlockRest, readAt(image, SaveImage::kRecipeBlock, 192), sizeof areas.recipeBlockRest);
        std::memcpy(areas.noteStates, readAt(image, SaveImage::kNoteStates), sizeof areas.noteStates);
        std::memcpy(areas.questRecords, readAt(image, SaveImage::kQuestRecords), sizeof areas.questRecords);
        std::memcpy(areas.shortRecords, readAt(image, SaveImage::kShortRecords), sizeof areas.shortRecords);
        std::memcpy(areas.block94D80, readAt(image, SaveImage::kApplicationBlock94D80), sizeof areas.block94D80);
        std::memcpy(areas.notebookStates, readAt(image, SaveImage::kNotebookStates), sizeof areas.notebookStates);
        std::memcpy(areas.block1A38E0, readAt(image, SaveImage::kApplicationBlock1A38E0), sizeof areas.block1A38E0);

        field->m_fieldValue = getI32(readAt(image, SaveImage::kFieldValue));

        // Flags and works are written directly here, ahead of the calls below that set or consult
        // them; a later copy would undo those changes.
        std::memcpy(m_flags, readAt(image, SaveImage::kScenarioFlags), kFlagBytes);
        for (std::uint32_t n = 0; n < kWorkCount; ++n) {
            m_works[n] = getI32(readAt(image, SaveImage::kWorks, 4 * n));
        }
        // Work 21 counts the fishing notebook's finished entries: counted
        // again from the records just restored, whatever the save says.
        setWork(21, static_cast<std::int32_t>(
                        countNoteFishEntries(areas.applicationTables + SaveAreas::kFishRecordsByte)));
        // Comes after the flag copy, which would otherwise replace it with the saved bit.
        setFlag(791);
        refreshViewerUnlocks();
        // After the flags and works: the restore asks the mode flag.
        areas.infinity.restoreRun(readAt(image, SaveImage::kInfinityBlock));
        // Records are 144 bytes long and open with a text of up to 15 characters. Byte 15 is
        // forced to 0 so that the text ends inside its field; for record 2 that is byte 303.
        for (std::uint32_t n = 0; n < 4; ++n) {
            std::memcpy(areas.namedRecords + 144 * n, readAt(image, SaveImage::kNamedRecords, 144 * n), 144);
            areas.namedRecords[144 * n + 15] = 0;
        }

        LinkDataMgr& link = areas.linkData;
        // Clears the old links before the tables are read, so nothing of the previous state mixes
        // with the saved pairs.
        link.reset();
        areas.carryLinkByte = getU8(readAt(image, SaveImage::kCarryMaxLinkLevel));
        // The current brave points are written for reference only: the
        // game data's bytes of the modes are the record's value.
        std::memcpy(areas.bravePointBytes, readAt(image, SaveImage::kBravePointBytes), 4);
        link.setMaxLinkLevel(getU8(readAt(image, SaveImage::kMaxLinkLevel)));
        // Asked once before the loops, so each link call below gets the same answer. The team
        // lists have been refilled by then.
        const bool forceLinks = getTeamCount() > 0;
        for (std::uint32_t m = 0; m < 64; ++m) {
            for (std::uint32_t n = 0; n < 64; ++n) {
                // The pair tables are 64 by 64, row by row. For m = 2 and n = 5 the pair is 133:
                // its level is byte 133 and its experience the u32 at byte 532.
                const std::uint32_t pair = 64 * m + n;
                link.setLinkLevel(m, n, getU8(readAt(image, SaveImage::kLinkLevels, pair)), false);
                link.setRestriction(m, n, getU8(readAt(image, SaveImage::kLinkRestrictions, pair)));
                link.setLinkExp(m, n, getU32(readAt(image, SaveImage::kLinkExp, 4 * pair)), false);
                areas.carryLinkLevels[m][n] = getU8(readAt(image, SaveImage::kCarryLinkLevels, pair));
                areas.carryLinkExp[m][n] = getU32(readAt(image, SaveImage::kCarryLinkExp, 4 * pair));
            }
            for (std::uint32_t team = 0; team < LinkDataMgr::kTeams; ++team) {
                // The calls below name no team, so the index has to be set before them. Per team
                // the partner tables take 128 bytes and the colour tables 64: for team 1, m = 3
                // they are read at bytes 134 and 67.
                link.setTeamIndex(team);
                const std::uint16_t live = getU16(readAt(image, SaveImage::kLivePartners, 128 * team + 2 * m));
                (void)link.link(m, live, false, LinkDataMgr::kNoColour, forceLinks);
                // A partner or colour out of range is read as none.
                const std::uint16_t edit = getU16(readAt(image, SaveImage::kEditPartners, 128 * team + 2 * m));
                link.setEditPartnerId(m, edit < 64 ? edit : LinkDataMgr::kNoPartner);
                const std::uint8_t liveColour = getU8(readAt(image, SaveImage::kLiveColours, 64 * team + m));
                const std::uint8_t editColour = getU8(readAt(image, SaveImage::kEditColours, 64 * team + m));
                link.setLiveColour(m, liveColour < LinkDataMgr::kColours ? liveColour : LinkDataMgr::kNoColour);
                link.setEditColour(m, editColour < LinkDataMgr::kColours ? editColour : LinkDataMgr::kNoColour);
            }
        }
        // The loops leave the last team selected. Going to 0 first means that this leftover does
        // not stay if the saved index is turned down.
        link.setTeamIndex(0);
        link.setTeamIndex(getU32(readAt(image, SaveImage::kLinkTeamIndex)));
        link.resetCampLinkPages();
        // A page row is 24 bytes, room for twelve u16 ids. The pages were emptied above; empty
        // slots are skipped, so the remaining ids are added in their saved order.
        for (std::uint32_t row = 0; row < LinkDataMgr::kPageRows; ++row) {
            for (std::uint32_t slot = 0; slot < LinkDataMgr::kPageColumns; ++slot) {
                const std::uint16_t id = getU16(readAt(image, SaveImage::kCampLinkPages, 24 * row + 2 * slot));
                if (id != LinkDataMgr::kNoPartner) {
                    (void)link.addToCampLinkPage(static_cast<std::int32_t>(row), id);
                }
            }
        }

        // Just the clearing belongs to phase 0; the saved points are set at the end of the method.
        areas.likeLv.clearPoints();
        areas.monsInfo.clear();
        // setInfo gets no index: the record itself has to tell which monster it belongs to, and
        // its position in the image is not passed on.
        for (std::uint32_t n = 0; n < MonsDataInfoManager::kEntryCount; ++n) {
            const MonsInfo record =
                MonsDataInfoManager::readRecord(readAt(image, SaveImage::kMonsterInfo, MonsDataInfoManager::kEntrySize * n));
            areas.monsInfo.setInfo(&record);
        }
        std::memcpy(areas.dlcReceivedBits, readAt(image, SaveImage::kDlcReceivedBits), sizeof areas.dlcReceivedBits);
        m_playTime = getF64(readAt(image, SaveImage::kPlayTime));
        // The works were written straight into m_works, so the dependent copy is updated here by
        // hand. It is one byte wide: a work value of 300 would be kept as 44.
        m_systemSaveData.data()[2] = static_cast<std::uint8_t>(getWork(26));
        // Both value arguments are the restored value, since the value from before the load is not
        // kept.
        m_missionTracker.notifyChange(MissionMgr::kWorkChange, 26, getWork(26), getWork(26));

        areas.teamRoster.importRanks(readAt(image, SaveImage::kTeamSlotTable), TeamRoster::kTeams, TeamRoster::kCharacters);
        areas.supportSlots.importSlots(readAt(image, SaveImage::kTeamPairs1), readAt(image, SaveImage::kTeamPairs2),
                                       TeamSupportSlots::kTeams, TeamSupportSlots::kSlots);
        m_missionTracker.restore(readAt(image, SaveImage::kMissionData));
        areas.placeId = getI32(readAt(image, SaveImage::kPlaceId));
    } else if (phase == 1) {
        for (std::uint32_t n = 0; n < FieldScene::kSceneScriptVars; ++n) {
            field->setSceneScriptVar(n, getI32(readAt(image, SaveImage::kSceneScriptVars, 4 * n)));
        }
    } else if (phase == 2) {
        // Gets the whole image rather than a section; the field finds its character data in it by
        // itself.
        field->restoreSavedCharacters(m_saveImage);
    }

    // From here on the code runs in each phase, so these values return to the saved ones with each
    // call.
    field->m_modeFlagA = getU8(readAt(image, SaveImage::kModeFlagA));
    // Flag B is not read from the image here. It is cleared together with flag A and otherwise
    // keeps its current value.
    if (field->m_modeFlagA == 0) {
        field->m_modeFlagB = 0;
    }
    for (std::uint32_t n = 0; n < FieldScene::kSavedU16Values; ++n) {
        field->m_savedU16Values[n] = getU16(readAt(image, SaveImage::kFieldU16Values, 2 * n));
    }
    if (MsgLog* log = field->getMessageLog()) {
        // Needed because this part runs in each phase: without the clear, three calls would append
        // the backlog three times.
        log->clear();
        for (std::uint32_t n = 0; n < kBacklogEntryCount; ++n) {
            MsgLogEntry record;
            // A byte copy into the struct, so the layout of MsgLogEntry must match the saved entry
            // and hold at least kBacklogEntrySize bytes. Entries are appended blank or not, in
            // their saved order.
            std::memcpy(&record, readAt(image, SaveImage::kMessageBacklog, kBacklogEntrySize * n), kBacklogEntrySize);
            log->append(&record);
        }
    }
    MinimapWork* minimap = field->getMinimapWork();
    if (minimap != nullptr) {
        // The records in use come back; the others are cleared.
        for (std::uint32_t n = 0; n < MinimapWork::kLargeRecords; ++n) {
            std::memcpy(&minimap->revealRecords[n],
                        readAt(image, SaveImage::kMinimapLargeRecords, MinimapWork::kLargeRecordSize * n),
                        MinimapWork::kLargeRecordSize);
            // A place group of 0 marks a record not in use. It is reset after the copy, so
            // leftover bytes from the image do not stay in it.
            if (minimap->revealRecords[n].placeGroup == 0) {
                minimap->revealRecords[n] = RevealRecord{};
            }
        }
    }
    // The records are copied raw in one piece, then the last byte of each 8-byte map name is set
    // to 0.
    std::memcpy(areas.teamRecords, readAt(image, SaveImage::kTeamRecords), sizeof areas.teamRecords);
    for (std::uint32_t team = 0; team < kTeamCount; ++team) {
        // The map name is read back as a C text.
        areas.teamRecords[team][TeamRecord::kMapName + 7] = 0;
    }
    areas.riderSeats.load(readAt(image, SaveImage::kRiderSeats));
    // Refreshes 2048 bytes of the raw remainder in each phase. The source is 0xD00 bytes into the
    // block and the remainder starts at 0x100, so the target is 0xC00; both offsets have to move
    // together.
    std::memcpy(areas.characterBlockRest + (0x17704 - 0x16B04), readAt(image, SaveImage::kCharacterBlock, 0x17704 - 0x16A04),
                2048);
    for (std::uint32_t n = 0; n < 32; ++n) {
        // The cast keeps the bits: a saved -1 is handed on as 0xFFFFFFFF.
        areas.likeLv.setSlotPoints(n, static_cast<std::uint32_t>(getI32(readAt(image, SaveImage::kAffectionLevels, 4 * n))));
    }
    if (minimap != nullptr) {
        minimap->m_value = getI32(readAt(image, SaveImage::kMinimapValue));
    }
    return true;
}
