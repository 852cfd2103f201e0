// The game data areas a save holds besides the application's own tables:
// the carry-over copies, the skill lists, the link data's carry-over copies,
// the brave order, the item-info list and the blocks whose meaning belongs
// to the subsystems that write them (the save only fixes where they lie).
// Kept in the engine heap with the application's managers, since together
// they are far larger than a stack should hold.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/app/services/rider_seats.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/link/link_data_services.h"
#include "game/camp/highest_link_level.h"
#include "game/camp/team_roster.h"
#include "game/camp/team_support_slots.h"
#include "game/minigames/fish_record.h"
#include "game/modes/infinity/infinity.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/title/minigame_record.h"

// A u16 id list with a fixed capacity.
template <std::uint32_t N>
struct FixedIdList {
    static constexpr std::uint32_t kCapacity = N;
    std::uint16_t m_ids[N] = {};
    std::uint32_t m_count = 0;

    bool add(std::uint16_t id) {
        if (m_count >= N) {
            return false;
        }
        m_ids[m_count++] = id;
        return true;
    }
    void clear() { m_count = 0; }
    std::uint16_t at(std::uint32_t n) const { return n < m_count ? m_ids[n] : 0xFFFF; }
};

struct KX3App::SaveAreas : public Zizuz::PMemoryBase {
    static constexpr std::uint32_t kBraveOrderCapacity = ItemArea::kBraveOrderCapacity;
    // The fishing notebook's 48 records inside the application tables.
    static constexpr std::uint32_t kFishRecordsByte = 1032;
    // The first of the two pair tables (10 entries of {u16 key, u16 value})
    // inside the application tables; the second is secondPairTable.
    static constexpr std::uint32_t kFirstPairTableByte = 8712;
    static constexpr std::uint32_t kPairEntries = 10;
    // Before them the 64 fishing-spot records of 16 bytes: a 16-bit bite
    // counter (999 after a reset) and a 32-bit count of the fish landed there.
    static constexpr std::uint32_t kFishSpotsByte = 0;
    static constexpr std::uint32_t kFishSpotCount = 64;
    static constexpr std::uint32_t kFishSpotSize = 16;
    static constexpr std::uint32_t kFishSpotCounter = 0;
    static constexpr std::uint32_t kFishSpotLanded = 4;
    // After the spots, the current rod (i32 item id, 0 or 9999 none) and the
    // total of fish landed (u32); after the fish records the fishers' first
    // catch list (ten pairs of u16 character id, 0xFFFF free, and u16
    // count), the second being secondPairTable.
    static constexpr std::uint32_t kFishRodItemByte = kFishSpotCount * kFishSpotSize;
    static constexpr std::uint32_t kFishLandedTotalByte = kFishRodItemByte + 4;
    static_assert(kFishLandedTotalByte + 4 == kFishRecordsByte, "the fishing values fill the bytes before the records");
    static_assert(kFishRecordsByte + kFishRecordCount * kFishRecordSize == kFirstPairTableByte,
                  "the first catch list follows the fish records");

    explicit SaveAreas(KX3App& app) : itemManager(app, itemArea), rosterFacts(app), linkFacts(app, *this) {
        teamRoster.attach(&rosterFacts);
        supportSlots.attach(&rosterFacts);
        // The mini-game records as their constructors leave them: empty
        // decks, no best results, no fish caught.
        MinigameRecord(cardDecks).construct();
        for (std::uint32_t n = 0; n < kFishRecordCount; ++n) {
            FishRecord(applicationTables + kFishRecordsByte + n * kFishRecordSize).init();
        }
    }
    SaveAreas(const SaveAreas&) = delete;
    SaveAreas& operator=(const SaveAreas&) = delete;

    std::uint8_t dlcReceivedBits[1024] = {};
    CharacterList altFixedMembers;
    CharacterStatus carryStatus[kCharacterCount];
    StatusBonus carryBonus[kCharacterCount];
    FixedIdList<64> carryCraftLists[kCharacterCount];
    FixedIdList<96> carryArtsLists[kCharacterCount];
    std::uint8_t carryLinkLevels[64][64] = {};
    std::uint32_t carryLinkExp[64][64] = {};
    std::uint8_t carryLinkByte = 0;
    std::uint8_t bravePointBytes[4] = {};
    // The per-character block after the item manager's two tables: the
    // formation positions with their copy and the camp menu's bytes (the
    // costume page's 64 views of 32 bytes).
    static constexpr std::uint32_t kCostumeViewOffset = 0xC00;
    static constexpr std::uint32_t kCostumeViewBytes = 2048;
    std::uint8_t characterBlockRest[5120] = {};
    BraveOrder carryBraveOrder[kBraveOrderCapacity];
    std::uint32_t carryBraveOrderCount = 0;
    std::uint8_t markedItemBits[625] = {};
    std::uint8_t flagEntryTable[160] = {};
    std::uint8_t applicationTables[8752] = {};
    std::uint8_t cardDecks[992] = {};
    std::uint8_t secondPairTable[40] = {};
    std::uint8_t notebookData[144] = {};
    // The navigation flags of the to-do list and the notebook lead this
    // block: 512 entries of {u16 navigation id (0 free), u32 flag bits}
    // from its first byte; the bytes after them stay as read. A save from
    // before they were kept has zeros there, so it loads with none set.
    static constexpr std::uint32_t kNaviFlagsByte = 0;
    static constexpr std::uint32_t kNaviFlagEntryBytes = 6;
    std::uint8_t block84F7C[3168] = {};
    // The recipe block after the 48 recipe words: the cooking totals and
    // per-recipe counts, the counters, the entry states and the help flags.
    static constexpr std::uint32_t kCookingBytes = 0;
    static constexpr std::uint32_t kCountersByte = 204;
    static constexpr std::uint32_t kEntryStatesByte = 404;
    static constexpr std::uint32_t kHelpFlagsByte = 1428;
    std::uint8_t recipeBlockRest[2644 - 192] = {};
    // The monster notes (512 entries of 8 bytes), then the character notes
    // (128 entries of 8 bytes).
    static constexpr std::uint32_t kCharacterNotesByte = 4096;
    std::uint8_t noteStates[5120] = {};
    std::uint8_t questRecords[16384] = {};
    std::uint8_t shortRecords[720] = {};
    std::uint8_t block94D80[248] = {};
    std::uint8_t namedRecords[576] = {};
    std::int32_t placeId = 0;
    std::uint8_t teamRecords[kTeamCount][4352] = {};
    std::uint8_t notebookStates[6] = {};
    std::uint8_t block1A38E0[536] = {};

    RiderSeats riderSeats;
    ItemArea itemArea;
    ItemManager itemManager;
    LinkDataMgr linkData;
    LikeLvMgr likeLv;
    MonsDataInfoManager monsInfo;
    // What the team roster and the support slots read of the application.
    class RosterFacts final : public TeamRosterFacts, public TeamSupportFacts {
    public:
        explicit RosterFacts(const KX3App& app) : m_app(app) {}
        std::int32_t getWork(std::uint32_t n) const override { return m_app.getWork(n); }
        std::int32_t findInTeam(std::uint32_t team, std::uint16_t character) const override;
        bool isAvailable(std::uint16_t character, std::uint32_t team, bool includeParty,
                         bool allowReserve) const override;
        std::uint16_t getSortKey(std::uint16_t character) const override;
        bool checkFlag(std::uint32_t flag) const override { return m_app.checkFlag(static_cast<std::uint16_t>(flag)); }
        bool checkMenuChrFlag(std::uint16_t character, std::uint32_t bits, std::int32_t set) const override {
            return m_app.check_menu_chr_flag(character, bits, set);
        }
        std::uint32_t expandFlagMask(std::uint32_t mask) const override { return m_app.expandFlagMask(mask); }
        std::uint32_t fillDungeonParty(std::uint16_t* out, std::uint32_t capacity) const override;

    private:
        const KX3App& m_app;
    };
    RosterFacts rosterFacts;
    // What the link data read of the application (installed with the areas).
    class LinkFacts final : public LinkDataServices {
    public:
        LinkFacts(const KX3App& app, SaveAreas& areas) : m_app(app), m_areas(areas) {}
        bool checkFlag(std::uint32_t flag) const override { return m_app.checkFlag(static_cast<std::uint16_t>(flag)); }
        std::int32_t getWork(std::uint32_t n) const override { return m_app.getWork(n); }
        std::int32_t getLinkLevelExp(std::uint8_t level) const override;
        bool isFrontMember(std::uint16_t id, bool editing) const override;
        bool isPartyMember(std::uint16_t id, bool editing) const override;
        bool isTeamMode() const override { return m_app.isTeamModeActive(); }
        std::int32_t findTeamOfCharacter(std::uint16_t id) const override { return m_app.findTeamOfCharacter(id); }
        std::uint16_t getLinkIndexCharacter(std::uint32_t index) const override;
        void reportHighestLinkLevel() override;
        bool isVardanBattle() const override;
        std::uint8_t* getModeBravePoints() override { return m_areas.bravePointBytes + 1; }
        std::uint32_t getLikeCharaCount() const override;
        bool getLikeChara(std::uint32_t index, LikeCharaRow& out) const override;
        std::int32_t getLikeLevelPoints(std::uint8_t level) const override;
        void playSe(std::uint16_t id) override;
        bool isConfirmPressed() override;
        bool isPadPressed(std::uint32_t action) override;
        bool isMessageAutoMode() const override { return m_app.getAutoMode(); }
        float getAutoWaitTimer() const override { return m_app.getAutoWaitTimer(); }
        void setAutoWaitTimer(float seconds) override;
        bool toggleAutoMode() override;
        bool showLikeLevelMessage(std::uint16_t charId, std::uint32_t level, bool atMax, bool instant) override;
        bool isLikeMessageBusy() const override;
        void closeLikeMessage() override;
        float getMessageWindowBottom() const override;
        void drawLikePiece(float x, float y, float w, float h, float u0, float v0, float u1, float v1, float alpha,
                           float flash) override;
        void drawLikeBackdrop(float x, float y, float w, float h, float alpha) override;
        void drawLikeFace(std::uint16_t charId, float x, float y, float alpha) override;
        void drawLikeIcon(std::uint32_t icon, float x, float y, float alpha) override;
        void drawLikeWaitMarker(float x, float y, float alpha) override;

    private:
        const KX3App& m_app;
        SaveAreas& m_areas;
    };
    LinkFacts linkFacts;
    LinkStatistic highestLinkLevel;
    TeamRoster teamRoster;
    TeamSupportSlots supportSlots;
    // The endless dungeon's run state, made with the areas.
    Infinity infinity;
    std::uint8_t lotteryObtainedBits[kLotteryListCount][kLotteryListEntries / 8] = {};
};
