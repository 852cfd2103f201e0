// What a landed fish leaves behind: the capped counts, the recent places,
// the best size with its holder, the fishers' two catch lists, the reward
// and its message in both language orders, and the result voice.
#include "game/minigames/fishing/fishing_counts.h"
#include "tests/game/minigames/fishing/fishing_fixture.h"

namespace {

using namespace FishingTest;

// Fixture for what follows a catch. The tests write the hooked fish's size and class by hand and
// call recordCatch or giveReward directly, so no strike or reel fight decides the outcome.
class FishingRecords : public FishingGame {
protected:
    // The formats use different brackets so that an expected message shows which one was applied:
    // square for a single kind, angled for an entry in the list of kinds, a bar before each entry
    // and a dot at the end in language 0. The last %s of row 35 takes the " Got: " part in
    // language 0 and is empty in language 1.
    void describe() override {
        m_fishTable.insert(m_fishTable.end(),
                           {text(35, "[%c%s x%d]%s"), text(36, "<%c%s %d>"), text(37, "|"), text(38, "."),
                            text(27, "Red"), text(28, "Blue"), text(29, "Green"),
                            text(30, "Gold"), text(31, "Silver"), text(32, "Dusk"), text(33, "Dawn"),
                            text(34, "Void")});
        // Three spots offer only fish 0 and have no fixed fish (-1), so a catch at any of them
        // lands in the same record and only the place differs.
        m_spots = {spotRow(1, -1, {0}), spotRow(2, -1, {0}), spotRow(3, -1, {0})};
    }
    // A game at the spot with its fish hooked: size, class and fisher set.
    void hooked(std::uint16_t spot, float size) {
        // giveReward leaves its message open, and several tests hook one fish after another in the
        // same app.
        m_app.closeSystemMessage();
        start(spot);
        ASSERT_TRUE(runTo(1));
        game()->fishSize = size;
        // Class 1 is the index the reward tests rely on: they fill rewards[1] and counts[1] of the
        // fish.
        game()->sizeClass = 1;
    }
    // Ends the running game so that hooked() can start the next one, with new tables if the test
    // has written them.
    void finish() {
        games().end(false);
    }
    // An entry is four bytes: half 0 is the fisher's id, half 1 the fisher's count. Entry 0, half
    // 1 is thus read from bytes 2 and 3, copied because the list is plain bytes.
    std::uint16_t pair(const std::uint8_t* list, std::uint32_t n, std::uint32_t half) {
        std::uint16_t value = 0;
        std::memcpy(&value, list + 4 * n + 2 * half, sizeof value);
        return value;
    }
    std::uint8_t* firstList() { return tables() + KX3App::SaveAreas::kFirstPairTableByte; }
    // Gives each entry its own id, counting up from the first, and leaves the counts alone. The
    // run must not include the fisher under test, or the catch would find an entry of its own in
    // the full list.
    void fillList(std::uint8_t* list, std::uint16_t id) {
        for (std::uint32_t n = 0; n < KX3App::SaveAreas::kPairEntries; ++n) {
            std::memcpy(list + 4 * n, &id, sizeof id);
            ++id;
        }
    }
};

TEST_F(FishingRecords, ALandedFishCountsAtItsSpotInItsRecordAndInTheTotal) {
    m_app.setWork(92, 1);
    hooked(1, 55.5f);
    game()->recordCatch(MiniGame01::kLanded);
    EXPECT_EQ(landedAt(1), 1u);
    FishRecord record = fishRecord(0);
    EXPECT_EQ(record.getCounter(0), 1);
    // The key packs the spot into the high 16 bits and the place into the low ones: spot 1 gives
    // 0x10101, spot 3 gives 0x30103.
    EXPECT_EQ(record.getKey(0), 0x101u | (1u << 16));
    EXPECT_FLOAT_EQ(record.getLargestSize(), 55.5f);
    EXPECT_EQ(record.getLargestValue(), kLeader);
    EXPECT_EQ(record.getSlotFlag(1), 1);
    EXPECT_EQ(game()->newRecord, 1);
    std::uint32_t total = 0;
    std::memcpy(&total, tables() + KX3App::SaveAreas::kFishLandedTotalByte, sizeof total);
    EXPECT_EQ(total, 1u);
    EXPECT_EQ(pair(firstList(), 0, 0), kLeader);
    EXPECT_EQ(pair(firstList(), 0, 1), 1);
    EXPECT_EQ(m_app.getWork(21), 1) << "one registered kind caught";
    EXPECT_EQ(game()->caughtKinds, 1);
    EXPECT_NE(m_app.getCounter(0) & 0x200u, 0u) << "the group bit of member 1";
    // An escaped fish leaves everything as it was.
    game()->recordCatch(MiniGame01::kEscaped);
    EXPECT_EQ(landedAt(1), 1u);
    // The flag speaks for the latest call only: the landed fish set it, the escaped one clears it.
    EXPECT_EQ(game()->newRecord, 0);
}

// Each count is seeded at its cap, then one more fish is landed. A count that still added would
// read 100000, 10000000 or 1000.
TEST_F(FishingRecords, TheCountsStopAtTheirCaps) {
    const std::uint32_t spotCap = 99999;
    const std::uint32_t totalCap = 9999999;
    std::memcpy(spotRecord(1) + KX3App::SaveAreas::kFishSpotLanded, &spotCap, sizeof spotCap);
    std::memcpy(tables() + KX3App::SaveAreas::kFishLandedTotalByte, &totalCap, sizeof totalCap);
    const std::uint16_t leader = kLeader;
    const std::uint16_t fisherCap = 999;
    // Entry 0 must already carry the leader's id, so that the catch goes to this capped count and
    // not to a new entry.
    std::memcpy(firstList(), &leader, sizeof leader);
    std::memcpy(firstList() + 2, &fisherCap, sizeof fisherCap);
    hooked(1, 50.0f);
    game()->recordCatch(MiniGame01::kLanded);
    EXPECT_EQ(landedAt(1), spotCap);
    std::uint32_t total = 0;
    std::memcpy(&total, tables() + KX3App::SaveAreas::kFishLandedTotalByte, sizeof total);
    EXPECT_EQ(total, totalCap);
    EXPECT_EQ(pair(firstList(), 0, 1), fisherCap);
}

// The list runs newest first without duplicates. After spots 1, 2 and 3 it holds 3, 2, 1; the
// second visit to 1 moves that place to the front, giving 1, 3, 2, with neither 2 nor 3 pushed
// out.
TEST_F(FishingRecords, TheRecentPlacesKeepEveryIdOnARevisit) {
    for (std::uint16_t spot : {1, 2, 3, 1}) {
        hooked(spot, 50.0f);
        game()->recordCatch(MiniGame01::kLanded);
        finish();
    }
    FishRecord record = fishRecord(0);
    EXPECT_EQ(record.getKey(0), 0x101u | (1u << 16));
    EXPECT_EQ(record.getKey(1), 0x103u | (3u << 16));
    EXPECT_EQ(record.getKey(2), 0x102u | (2u << 16));
    // The counter adds up catches, not places: four fish from three spots.
    EXPECT_EQ(record.getCounter(0), 4);
}

TEST_F(FishingRecords, AnEqualSizeKeepsTheHolder) {
    hooked(1, 50.0f);
    game()->recordCatch(MiniGame01::kLanded);
    finish();
    hooked(1, 50.0f);
    // The second fish has the same size but another fisher, so a comparison that accepted equal
    // sizes would show up as a changed holder.
    game()->fisherCharId = kMember;
    game()->recordCatch(MiniGame01::kLanded);
    EXPECT_EQ(game()->newRecord, 0);
    EXPECT_EQ(fishRecord(0).getLargestValue(), kLeader);
    EXPECT_FLOAT_EQ(fishRecord(0).getLargestSize(), 50.0f);
}

TEST_F(FishingRecords, AFullFirstListSendsTheFisherToTheSecond) {
    // With ids from 20 upwards in all entries there is neither a free one nor one of the leader's,
    // which is the case that leads to the second list.
    fillList(firstList(), 20);
    hooked(1, 50.0f);
    game()->recordCatch(MiniGame01::kLanded);
    std::uint8_t* second = m_app.getSaveAreas()->secondPairTable;
    EXPECT_EQ(pair(second, 0, 0), kLeader);
    EXPECT_EQ(pair(second, 0, 1), 1);
    EXPECT_EQ(pair(firstList(), 0, 0), 20) << "the first list keeps its fishers";
}

TEST_F(FishingRecords, ARecordNumberBeyondTheRecordsWritesNoRecord) {
    m_fish[0].record = 48;
    // The changed row has to be written before hooked() starts the game. The sink is cleared after
    // that, so the message found below comes from recordCatch.
    writeTables();
    hooked(1, 50.0f);
    m_sink.clear();
    game()->recordCatch(MiniGame01::kLanded);
    EXPECT_TRUE(m_sink.contains(1, "record number 48"));
    EXPECT_EQ(landedAt(1), 1u) << "the spot still counts";
    for (std::uint16_t n = 0; n < kFishRecordCount; ++n) {
        EXPECT_EQ(fishRecord(n).getTotal(), 0) << n;
    }
}

// Language 0 puts the reward before " Got: ", language 1 after it. The icon byte follows the
// kind's index: reward 312 pays Green, index 2, so 87 + 2 = 89 prints as 'Y'.
TEST_F(FishingRecords, TheRewardMessageInEitherLanguageOrder) {
    struct Case {
        const char* what;
        std::uint16_t reward;
        std::int32_t language;
        const char* message;
    };
    // The item line's format shows its arguments in order; the kinds' icons
    // pass as one byte each (87 to 93 are 'W' to ']'), the item's icon id
    // of its row (65).
    const Case cases[] = {
        {"an item", 530, 0, "Caught Fish 0!{65|Item530|2| Got: }"},
        {"an item, language 1", 530, 1, "Caught Fish 0! Got: {2|65|Item530|}"},
        {"one kind", 312, 0, "Caught Fish 0![YGreen x2] Got: "},
        {"one kind, language 1", 312, 1, "Caught Fish 0! Got: [YGreen x2]"},
        {"every kind", 318, 0,
         "Caught Fish 0!|<WRed 2>|<XBlue 2>|<YGreen 2>|<ZGold 2>|<[Silver 2>|<\\Dusk 2>|<]Dawn 2>|."},
        {"every kind, language 1", 318, 1,
         "Caught Fish 0! Got: |<WRed 2>|<XBlue 2>|<YGreen 2>|<ZGold 2>|<[Silver 2>|<\\Dusk 2>|<]Dawn 2>"},
    };
    m_fishTable.push_back(text(39, "{%s|%s|%s|%s}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_fish[0].rewards[1] = c.reward;
        m_fish[0].counts[1] = 2;
        writeTables();
        m_app.setLanguage(c.language);
        hooked(1, 50.0f);
        // Closed once more after the start, so that the text compared below can only be the one
        // giveReward opens.
        m_app.closeSystemMessage();
        game()->giveReward();
        ASSERT_TRUE(m_app.isSystemMessageOpen(false));
        EXPECT_EQ(std::string(m_app.messageWindow.getShownText()), c.message);
        finish();
    }
    m_app.setLanguage(0);
}

TEST_F(FishingRecords, RewardsReachTheInventoryAndTheCurrency) {
    m_fish[0].rewards[1] = 9999;
    writeTables();
    hooked(1, 50.0f);
    m_app.closeSystemMessage();
    game()->giveReward();
    EXPECT_EQ(items().getPartyItemCount(500), 1u) << "the fish itself";
    EXPECT_FALSE(m_app.isSystemMessageOpen(false)) << "reward 9999 shows no message";
    finish();
    m_fish[0].rewards[1] = 318;
    m_fish[0].counts[1] = 3;
    writeTables();
    hooked(1, 50.0f);
    game()->giveReward();
    // The count is paid in full for each of the seven kinds, not shared out among them.
    for (std::uint32_t kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(items().getShardel(kind), 3u) << kind;
    }
    finish();
    m_fish[0].rewards[1] = 4321;
    writeTables();
    hooked(1, 50.0f);
    m_sink.clear();
    game()->giveReward();
    EXPECT_TRUE(m_sink.contains(1, "reward item 4321 has no item row"));
    EXPECT_EQ(std::string(m_app.messageWindow.getShownText()), "Caught Fish 0!") << "no item line";
}

TEST_F(FishingRecords, TheResultVoiceBySpeciesClassAndGrade) {
    hooked(1, 50.0f);
    struct Case {
        std::uint16_t kind;
        std::uint16_t fishClass;
        std::uint16_t grade;
        std::uint16_t situation;
    };
    // The kind is looked at before the class: class 3 with grade 1 gives 7 for kind 12 but 5 for
    // kind 0. Otherwise the grade splits each class at its own point: class 1 changes from 6 to 5
    // at grade 2, class 2 from 6 to 5 at grade 3, class 3 from 5 to 4 at grade 2.
    const Case cases[] = {{12, 3, 1, 7}, {0, 2, 3, 5}, {0, 2, 1, 6}, {0, 2, 2, 6}, {0, 1, 2, 5},
                          {0, 1, 1, 6}, {0, 3, 1, 5}, {0, 3, 2, 4}, {0, 3, 3, 4}};
    for (const Case& c : cases) {
        // The voice is worked out anew from the row and the grade on each call, so one hooked fish
        // serves for all cases.
        game()->fishRow->shorts[1] = c.kind;
        game()->fishRow->shorts[2] = c.fishClass;
        game()->strikeGrade = c.grade;
        EXPECT_EQ(game()->resultVoiceSituation(), c.situation) << c.kind << " " << c.fishClass << " " << c.grade;
    }
}

TEST_F(FishingRecords, TheCollectionCountsRegisteredKindsCaught) {
    hooked(1, 50.0f);
    // Fish 0 is registered; a caught but unregistered record does not count.
    fishRecord(5).recordCatch(5, 1, 0, 10.0f, 1);
    // Record 5 holds a catch by now, yet the count stays 0 because no fish row in the table points
    // to it.
    EXPECT_EQ(countCaughtFishKinds(m_app, true), 0);
    game()->recordCatch(MiniGame01::kLanded);
    EXPECT_EQ(countCaughtFishKinds(m_app, true), 1);
    EXPECT_EQ(countOwnedRodParts(m_app), 0);
    updateFishCollectionAchievement(m_app);
    EXPECT_FALSE(m_app.isTrophyReported(9)) << "every kind caught, but no rod parts";
}

}  // namespace
