// The game-data reset that gives a new game its starting state, and the
// refresh of the save image's flags from the live ones.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_flags.h"
#include "game/app/field_scene.h"
#include "game/app/minimap_work.h"
#include "game/missions/msg_log.h"
#include "game/minigames/fish_record.h"

using namespace SaveBytes;

namespace {

constexpr std::uint16_t kNoId = 0xFFFF;
// The formation positions inside the per-character block after its two
// u16 tables: three link sets of 64 {x, y}, then their carry-over copy.
constexpr std::uint32_t kFormationSets = 3;
constexpr std::uint32_t kFormationSetBytes = 64 * 8;
constexpr std::uint32_t kPairEntries = KX3App::SaveAreas::kPairEntries;

void resetPairTable(std::uint8_t* table) {
    for (std::uint32_t n = 0; n < kPairEntries; ++n) {
        putU16(table + 4 * n, kNoId);
        putU16(table + 4 * n + 2, 0);
    }
}

}  // namespace

void KX3App::resetGameData() {
    FieldScene* field = getFieldMap();
    SaveAreas* areas = m_saveAreas;
    // 1. The lists of the party and of the giant robots, the field's player.
    m_party.clear();
    m_fixedMembers.clear();
    m_cookCharacters.clear();
    m_altParty.clear();
    if (field != nullptr) {
        field->setPlayerChr(kNoId);
        field->m_modeFlagA = 0;
        field->m_modeFlagB = 0;
        field->m_modeByte = 0;
        field->m_followingModeByte = 0;
        field->m_onePersonPlayer = -1;
    }
    clearVardanParty();
    m_vardanExcludedList.clear();
    discardPartySnapshot();
    m_onePersonByte = 0;
    m_defaultLeader = 0;

    // 2. Flags and works from nothing, then the two every game starts with.
    m_stateFlags = 0;
    std::memset(m_flags, 0, sizeof m_flags);
    std::memset(m_works, 0, sizeof m_works);
    setFlag(791);
    setFlag(770);
    // A new game has fought no battle yet.
    std::memset(m_battleRecords, 0, sizeof m_battleRecords);

    // 3. The characters at level 1 with full pools.
    ItemArea* items = areas != nullptr ? &areas->itemArea : nullptr;
    if (items != nullptr) {
        items->reset();
    }
    setStatusMessageSuppressed(true);
    for (std::uint32_t id = 0; id < kCharacterCount; ++id) {
        m_characterStatus[id] = CharacterStatus();
        m_statusBonus[id] = StatusBonus();
        m_characterStatus[id].exp = m_levelCap != 0 ? static_cast<std::uint32_t>(getExpForLevel(id, 1, false)) : 0;
        refreshCharacterStatus(id);
        CharacterStatus& status = m_characterStatus[id];
        status.hp = status.maxHp;
        status.ep = status.maxEp;
        status.cp = status.maxCp;
        if (areas != nullptr) {
            areas->carryStatus[id] = CharacterStatus();
            areas->carryBonus[id] = StatusBonus();
            areas->carryCraftLists[id].clear();
            areas->carryArtsLists[id].clear();
        }
        if (items != nullptr) {
            for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
                items->quartzSlotLevel[id][slot] = 1;
                items->quartzSlotLevelSnapshot[id][slot] = 1;
            }
            items->specialItem[id] = kNoItem;
            items->battleStyle[id] = 0;
            items->battleStyleSnapshot[id] = 0;
            items->crafts[id].reset();
            items->arts[id].reset();
            items->sCraft[id] = kNoId;
            items->sCraftSnapshot[id] = kNoId;
        }
    }
    setStatusMessageSuppressed(false);
    if (areas != nullptr) {
        std::memset(areas->carryLinkLevels, 0, sizeof areas->carryLinkLevels);
        std::memset(areas->carryLinkExp, 0, sizeof areas->carryLinkExp);
    }

    // 4. Item lists and master quartz; the item manager's reset emptied the
    // lists and the counters (money, medals, Shardel and their copies).
    if (items != nullptr) {
        items->braveOrders.reset();
        for (MasterQuartzProgress& record : items->masterQuartzRecords) {
            record = {1, 0};
        }
        for (MasterQuartzProgress& record : items->masterQuartzSnapshot) {
            record = {1, 0};
        }
        for (MasterQuartzProgress& record : items->masterQuartzRecords2) {
            record = {1, 0};
        }
    }
    if (areas != nullptr) {
        areas->carryBraveOrderCount = 0;
        areas->placeId = 0;

        // 5. Link data.
        areas->linkData.reset();
        areas->linkData.clearSnapshot();
        areas->linkData.resetCampLinkPages();

        // 6. Formation positions: five to a row, four rows.
        for (std::uint32_t copy = 0; copy < 2; ++copy) {
            for (std::uint32_t set = 0; set < kFormationSets; ++set) {
                std::uint8_t* table = areas->characterBlockRest + (copy * kFormationSets + set) * kFormationSetBytes;
                for (std::uint32_t k = 0; k < 64; ++k) {
                    putF32(table + 8 * k, static_cast<float>(k % 5) - 2.0f);
                    putF32(table + 8 * k + 4, static_cast<float>((k / 5) % 4));
                }
            }
        }
    }

    // 7. Market stock, menu flags, item bits and reward levels.
    for (std::uint16_t& slot : m_bargainSlots) {
        slot = kNoItem;
    }
    std::memset(m_bargainSlotFlags, 0, sizeof m_bargainSlotFlags);
    std::memset(m_bargainSlotKinds, 0, sizeof m_bargainSlotKinds);
    std::memset(m_menuChrFlags, 0, sizeof m_menuChrFlags);
    clearNaviFlags();
    std::memset(m_tempMenuChrFlags, 0, sizeof m_tempMenuChrFlags);
    m_tempMenuChrFlagsSaved = false;
    std::memset(m_itemObtained, 0, sizeof m_itemObtained);
    std::memset(m_infRfLevels, 0, sizeof m_infRfLevels);
    std::memset(m_recipeWords, 0, sizeof m_recipeWords);

    if (areas != nullptr) {
        std::memset(areas->markedItemBits, 0, sizeof areas->markedItemBits);
        // 8. Pair tables, the notebook's state lists and bits, receipts.
        resetPairTable(areas->applicationTables + SaveAreas::kFirstPairTableByte);
        resetPairTable(areas->secondPairTable);
        // The fishing spots (bite counter 999, nothing landed), the rod and
        // the landed total, and the fish records with no holder.
        for (std::uint32_t spot = 0; spot < SaveAreas::kFishSpotCount; ++spot) {
            std::uint8_t* record = areas->applicationTables + SaveAreas::kFishSpotsByte + spot * SaveAreas::kFishSpotSize;
            std::memset(record, 0, SaveAreas::kFishSpotSize);
            putU16(record + SaveAreas::kFishSpotCounter, 999);
        }
        std::memset(areas->applicationTables + SaveAreas::kFishRodItemByte, 0, 8);
        for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
            FishRecord(areas->applicationTables + SaveAreas::kFishRecordsByte + fish * kFishRecordSize).init();
        }
        std::memset(areas->noteStates, 0, sizeof areas->noteStates);
        for (std::uint32_t n = 0; n < kCharacterNoteCount; ++n) {
            putU16(areas->noteStates + SaveAreas::kCharacterNotesByte + 8 * n, kNoId);
        }
        std::memset(areas->recipeBlockRest + SaveAreas::kCountersByte, 0,
                    sizeof areas->recipeBlockRest - SaveAreas::kCountersByte);
        std::memset(areas->dlcReceivedBits, 0, sizeof areas->dlcReceivedBits);

        // 9. The stores that reset themselves.
        areas->monsInfo.clear();
        areas->teamRoster.resetAll();
        areas->supportSlots.reset();

        // 10. Teams and seats.
        std::memset(areas->teamRecords, 0, sizeof areas->teamRecords);
        areas->riderSeats.resetForNewGame();
    }
    m_missionTracker.reset();
    m_questMgr.reset(m_tables.quest);
    m_playTime = 0.0;
    for (CharacterList& team : m_teams) {
        team.clear();
    }

    // 11. The field's minimap and party.
    if (field != nullptr) {
        if (MinimapWork* minimap = field->getMinimapWork()) {
            for (RevealRecord& record : minimap->revealRecords) {
                record = RevealRecord{};
            }
            minimap->forgetCharacters();
        }
        if (MsgLog* log = field->getMessageLog()) {
            log->clear();
        }
        field->refreshPartyObjects();
    }
}

void KX3App::refreshSaveImageFlags(std::uint8_t* image) const {
    if (image != nullptr) {
        ::refreshSaveImageFlags(image, m_flags, m_menuChrFlags);
    }
}
