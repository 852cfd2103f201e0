// The quest report's steps on a quest table written by tools/tbl: what it
// lists and counts, the ranks it reaches with their texts, rewards and
// voices, the chapter review's grade, scrolling and the voice queue.
#include "game/title/quest_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/tables/quest_tables.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/title/quest_table_rows.h"
#include "tests/test_folder.h"

namespace {

using QuestTest::QuestRow;

// One update's time step. The loops below count updates, so 60 turns stand for one second and the
// default limit of 2000 for about 33.
constexpr float kFrame = 1.0f / 60.0f;

// Keeps in memory what the report reads and records what it does. A test fills works, flags,
// missions, pad or hookVoice beforehand and afterwards compares the recorded sounds, voices,
// messages, items and trophies in call order.
class ReportServices : public QuestServices {
public:
    // A work that was not written reads as 0. The lookup uses find because the method is const and
    // must not insert an entry.
    std::int32_t getWork(std::uint32_t n) const override {
        auto found = works.find(n);
        return found != works.end() ? found->second : 0;
    }
    void setWork(std::uint32_t n, std::int32_t value) override { works[n] = value; }
    // A flag counts as set once its key is in the map; the stored bool is not looked at, so
    // clearing a flag means erasing its key.
    bool checkFlag(std::uint16_t flag) const override { return flags.count(flag) != 0; }
    void addVuve(std::uint32_t) override {}
    void addPartyItem(std::uint16_t item) override { items.push_back(item); }
    void setMissionCondition(std::uint32_t, std::int32_t) override {}
    void unlockTrophy(std::uint32_t n) override { trophies.push_back(n); }
    std::uint32_t listReportableMissionPoints(std::uint32_t*, std::uint32_t) override { return 0; }
    // Fills ids and points in parallel, by ascending mission number, and returns how many were
    // written. A mission whose flag bit 32 is set is skipped. The report sets that bit through
    // setMissionFlag, so a mission handed in once is not listed again.
    std::uint32_t listReportableMissions(std::uint16_t* ids, std::uint32_t* points, std::uint32_t capacity) override {
        std::uint32_t n = 0;
        for (const auto& [id, value] : missions) {
            if (n < capacity && (missionFlags[id] & 32) == 0) {
                ids[n] = id;
                points[n++] = value;
            }
        }
        return n;
    }
    void setMissionFlag(std::uint16_t mission, std::uint32_t flag) override { missionFlags[mission] |= flag; }
    // The player reads each message at once and confirms when told to.
    bool isPadAction(std::uint32_t action, std::uint32_t mode) override {
        // Action 2 is the confirm. It also holds while a message is open, so messages pass without
        // a test's help, while the final prompt waits for confirm to be set. Other actions answer
        // in mode 2 alone and must equal pad.
        return (action == 2 && (confirm || messageOpen)) || (mode == 2 && static_cast<std::int32_t>(action) == pad);
    }
    void raiseMasterQuartzLevel(std::uint16_t item, std::uint32_t level) override {
        // Item and level are packed into one number for a short comparison: item 3607 raised to
        // level 9 is recorded as 360709.
        raised.push_back(item * 100 + static_cast<std::int32_t>(level));
    }
    void playSe(std::int32_t id) override { sounds.push_back(id); }
    const char* findText(std::int32_t text) const override {
        // The returned pointer belongs to the string in the map, so it holds only while that entry
        // stays unchanged.
        auto found = texts.find(text);
        return found != texts.end() ? found->second.c_str() : "";
    }
    void showMessageText(const char* text) override {
        // The text is copied, so the record does not depend on how long the caller keeps its
        // buffer.
        messages.emplace_back(text);
        messageOpen = true;
    }
    bool isMessageOpen() const override { return messageOpen; }
    // Every message is read as soon as the report lets it go.
    void closeMessage() override { messageOpen = false; }
    bool playVoice(std::uint16_t, std::uint16_t voice) override {
        voices.push_back(voice);
        // Each voice is reported as started, so the queue's progress depends on the report's own
        // timing and not on a refused voice.
        return true;
    }
    void runSystemFunction(const char* name) override {
        hooks.emplace_back(name);
        // The hook's answer comes back through work 246. Whatever hookVoice holds at this moment
        // is what the report finds there after the call.
        works[246] = hookVoice;
    }
    // Neither 0 nor 9999 is an item. 0 is the reward that rankRow writes by default, and 9999 is
    // what a rank without a row gives.
    bool hasItem(std::uint16_t item) const override { return item != 0 && item != 9999; }
    const char* getItemName(std::uint16_t) const override { return "Tonic"; }
    std::int32_t getItemIcon(std::uint16_t) const override { return 12; }
    std::int32_t getModeWord() const override { return modeWord; }
    void setModeWord(std::int32_t value) override { modeWord = value; }

    std::map<std::uint32_t, std::int32_t> works;
    std::map<std::uint16_t, bool> flags;
    std::map<std::uint16_t, std::uint32_t> missions;
    std::map<std::uint16_t, std::uint32_t> missionFlags;
    // Text 914 takes the rank's name. Text 916 takes the icon number and then the item's name,
    // which gives "Got [12] Tonic" with the values above.
    std::map<std::int32_t, std::string> texts = {{914, "Rank %s!"}, {916, "Got [%s] %s"}};
    std::vector<std::uint16_t> items;
    std::vector<std::uint32_t> trophies;
    std::vector<std::int32_t> sounds;
    std::vector<std::string> messages;
    std::vector<std::uint16_t> voices;
    std::vector<std::string> hooks;
    std::int32_t hookVoice = 0xFFFF;
    // Starts at a value other than 0, so that clearing it on opening and giving it back on closing
    // can be told apart.
    std::int32_t modeWord = 5;
    bool messageOpen = false;
    bool confirm = false;
    // The pad action pressed in this frame; -1 means that none is.
    std::int32_t pad = -1;
    std::vector<std::int32_t> raised;
};

// Holds a quest manager over a real table file in a scratch folder. The manager is given pointers
// to the services, the records and the table; it is declared last and so destroyed first, while
// all three still exist.
class QuestReportTest : public ::testing::Test {
protected:
    void SetUp() override { m_scratch = std::make_unique<TestSupport::ScratchRoot>("quest_report"); }
    // The manager lets go before the table it was given is destroyed, and the folder with the
    // table's file goes last.
    void TearDown() override {
        m_quests.release();
        m_table.reset();
        m_scratch.reset();
    }
    void load(const std::vector<TblTool::Row>& rows) {
        // The rows are on disk before the table object is made and handed to the manager, so they
        // are there whenever it reads them.
        ASSERT_TRUE(QuestTest::writeQuestTable(rows));
        m_table = std::make_unique<QuestTable>();
        m_quests.attach(&m_services, m_records);
        m_quests.reset(m_table.get());
    }
    void accept(std::uint32_t quest) { m_quests.setState(quest, QuestMgr::kAccepted); }
    QuestReport& report() { return m_quests.getReport(); }
    // Frames until the report waits on the player's confirm (state 16).
    void runToPrompt(int limit = 2000) {
        // Also stops when the report closes by itself or the limit is used up. The state check
        // after the loop turns both into a failure.
        for (int i = 0; i < limit && report().getState() != 16 && report().isActive(); ++i) {
            report().update(kFrame);
        }
        ASSERT_EQ(report().getState(), 16);
    }
    void confirmAndClose() {
        // The confirm lasts for a single update, so one press must be enough. The report then has
        // up to 60 frames to close, and the caller checks whether it did.
        m_services.confirm = true;
        report().update(kFrame);
        m_services.confirm = false;
        for (int i = 0; i < 60 && report().isActive(); ++i) {
            report().update(kFrame);
        }
    }
    int count(const std::vector<std::int32_t>& list, std::int32_t value) const {
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    ZizuzTest::RecordingSink m_log;
    ReportServices m_services;
    std::unique_ptr<QuestTable> m_table;
    // The quests' save records, zeroed at the start. The manager works on this array directly, so
    // the array has to outlive its use.
    std::uint8_t m_records[QuestMgr::kSavedQuests * QuestMgr::kRecordBytes] = {};
    QuestMgr m_quests;
};

TEST_F(QuestReportTest, ADailyReportWithNothingToHandInGoesStraightToTheRankResult) {
    // Quest 1 is in the table but was not accepted, so there is nothing to list. The 0 points
    // earned stay below the 10 that rank 1 needs.
    load({QuestTest::questRow({1, 0, 0, 5}), QuestTest::rankRow(1, 10, "Bronze", 100)});
    report().open(0, 3, -1, 0);
    EXPECT_EQ(m_services.modeWord, 0) << "the mode word is cleared while the report is open";
    EXPECT_EQ(m_services.sounds, std::vector<std::int32_t>{35034});
    runToPrompt();
    // The queued voices play one after the other while the prompt waits.
    for (int i = 0; i < 120; ++i) {
        report().update(kFrame);
    }
    EXPECT_EQ(report().getEntries().count(), 0u);
    EXPECT_EQ(report().getRankUps().count(), 0u);
    EXPECT_NE(std::find(m_services.voices.begin(), m_services.voices.end(), 26900), m_services.voices.end());
    EXPECT_TRUE(m_services.messages.empty());
    confirmAndClose();
    EXPECT_FALSE(report().isActive());
    EXPECT_EQ(m_services.modeWord, 5) << "and given back at the end";
    EXPECT_EQ(m_services.hooks, std::vector<std::string>{"FC_GetQuestReportVoice"}) << "the end's hook voice";
    // Reading through the map's operator gives 0 for a missing work too, so this shows that no
    // grade situation is left set, not that 0 was written.
    EXPECT_EQ(m_services.works[83], 0);
}

// Quest 2 was missed: it is reported with 0 points and its mark; quest 1
// counts its row's points and its bonus; a rewarded mission counts its own.
TEST_F(QuestReportTest, EntriesCountTheirPointsAMissedQuestNone) {
    load({QuestTest::questRow({1, 0, 0, 5}), QuestTest::questRow({2, 0, 0, 7}), QuestTest::questRow({3, 0, 0, 9})});
    accept(1);
    accept(2);
    // The mark is set straight in byte 2 of the quest's record. It is or-ed in, so the other bits
    // of that byte stay as they were.
    m_quests.getQuestSave(2)[2] |= QuestMgr::kMissed;
    m_quests.addBonusPoints(1, 2);
    m_services.missions = {{40, 4}};
    report().open(0, 3, -1, 0);
    // An assertion that stops the test, because the lines after it index the entries. Quests are
    // listed before missions.
    ASSERT_EQ(report().getEntries().count(), 3u);
    EXPECT_EQ(report().getEntries()[0].quest, 1);
    EXPECT_TRUE(report().getEntries()[1].missed);
    EXPECT_EQ(report().getEntries()[1].points, 0);
    EXPECT_EQ(report().getEntries()[2].mission, 40);
    // The hand-in is already done by open: the quest's state and the mission's flag are checked
    // here before a single update has run.
    EXPECT_TRUE(m_quests.testState(1, QuestMgr::kReported));
    EXPECT_FALSE(m_quests.testState(3, QuestMgr::kReported)) << "never accepted";
    EXPECT_EQ(m_services.missionFlags[40], 32u);
    runToPrompt();
    // Quest 1 gives 5 and its bonus 2, mission 40 gives 4. The 7 points of the missed quest 2 and
    // the 9 of quest 3 stay out.
    EXPECT_EQ(report().getEarnedPoints(), 5 + 2 + 4);
    EXPECT_EQ(m_services.works[QuestMgr::kRankPointsWork], 11);
    // The counting display rose one a frame, each step with its sound.
    EXPECT_EQ(report().getCountingDisplay(), 11);
    EXPECT_EQ(count(m_services.sounds, 35032), 11);
}

TEST_F(QuestReportTest, TwoRanksAtOnceGiveTwoMessagesAndRewardsWithTheirVoices) {
    struct Case {
        int startRank;
        int points;
        std::uint16_t rankVoice;
        std::uint16_t rewardVoice;
    };
    // Ranks 5 and 6 (above 5: 26906); ranks 2 and 3 (26905).
    for (const Case& c : {Case{4, 60, 26901, 26906}, Case{1, 30, 26901, 26905}}) {
        // Assigned in place: the object's address stays the same while its records and inputs
        // start afresh.
        m_services = ReportServices();
        std::vector<TblTool::Row> rows = {QuestTest::questRow({1, 0, 0, static_cast<int>(c.points)})};
        for (int rank = 1; rank <= 9; ++rank) {
            // The reward's number tells its rank: rank 5 gives item 205, which is the 201 +
            // startRank expected below.
            rows.push_back(QuestTest::rankRow(rank, rank * 10, "R" + std::to_string(rank), 200 + rank));
        }
        load(rows);
        m_services.works[QuestMgr::kRankWork] = c.startRank;
        accept(1);
        report().open(0, 3, -1, 1);
        runToPrompt();
        // Four more seconds let the voices still queued at the prompt play out before they are
        // counted.
        for (int i = 0; i < 240; ++i) {
            report().update(kFrame);
        }
        const std::vector<std::int32_t> reached(report().getRankUps().begin(), report().getRankUps().end());
        EXPECT_EQ(reached, (std::vector<std::int32_t>{c.startRank + 1, c.startRank + 2})) << c.startRank;
        // Each rank shows its name first and then its reward, so two ranks give four messages.
        ASSERT_EQ(m_services.messages.size(), 4u) << c.startRank;
        EXPECT_EQ(m_services.messages[0], "Rank R" + std::to_string(c.startRank + 1) + "!");
        EXPECT_EQ(m_services.messages[1], "Got [12] Tonic");
        EXPECT_EQ(m_services.messages[2], "Rank R" + std::to_string(c.startRank + 2) + "!");
        EXPECT_EQ(m_services.items, (std::vector<std::uint16_t>{static_cast<std::uint16_t>(201 + c.startRank),
                                                                 static_cast<std::uint16_t>(202 + c.startRank)}));
        const std::vector<std::uint16_t>& v = m_services.voices;
        EXPECT_EQ(std::count(v.begin(), v.end(), c.rankVoice), 1) << c.startRank;
        EXPECT_EQ(std::count(v.begin(), v.end(), c.rewardVoice), 1) << "before the first reward only";
        EXPECT_EQ(count(m_services.sounds, 35033), 1);
        EXPECT_EQ(count(m_services.sounds, 35010), 2);
        // Trophy 2 belongs to rank 7, which neither case reaches.
        EXPECT_EQ(std::count(m_services.trophies.begin(), m_services.trophies.end(), 2u), 0);
        // The next turn's load destroys the current table, so the manager has to let go of it
        // first.
        m_quests.release();
    }
}

// From rank 6, 70 points meet rank 7's threshold exactly and miss the 80 of rank 8. The rank rows
// carry no reward item, and the rank's voice is 26902 here where the lower ranks have 26901.
TEST_F(QuestReportTest, ReachingRankSevenUnlocksItsAchievement) {
    std::vector<TblTool::Row> rows = {QuestTest::questRow({1, 0, 0, 70})};
    for (int rank = 1; rank <= 9; ++rank) {
        rows.push_back(QuestTest::rankRow(rank, rank * 10, "R"));
    }
    load(rows);
    m_services.works[QuestMgr::kRankWork] = 6;
    accept(1);
    report().open(0, 3, -1, 1);
    runToPrompt();
    for (int i = 0; i < 120; ++i) {
        report().update(kFrame);
    }
    EXPECT_EQ(m_services.works[QuestMgr::kRankWork], 7) << "the rank limit without flag 29435";
    EXPECT_EQ(std::count(m_services.trophies.begin(), m_services.trophies.end(), 2u), 1);
    EXPECT_NE(std::find(m_services.voices.begin(), m_services.voices.end(), 26902), m_services.voices.end());
}

// The chapter review lists the chapter's reported quests; earned points
// equal to t2 give grade 2 with sound 35037.
TEST_F(QuestReportTest, AChapterReviewGradesItsPoints) {
    // Quests 1 and 2 add up to 8 + 4 = 12, which is t2 itself and below t3 = 20. Counting quest 3
    // of chapter 4 by mistake would make 21 and change the grade.
    load({QuestTest::chapterGradeRow(3, 5, 12, 20), QuestTest::questRow({1, 0, 3, 8}), QuestTest::questRow({2, 0, 3, 4}),
          QuestTest::questRow({3, 0, 4, 9})});
    for (std::uint32_t q : {1u, 2u, 3u}) {
        // A review lists quests that were handed in before, so they are put in the reported state
        // here, where a daily report starts from accepted ones.
        m_quests.setState(q, QuestMgr::kReported);
    }
    m_services.hookVoice = 30123;
    report().open(1, 3, 3, 0);
    ASSERT_EQ(report().getEntries().count(), 2u) << "only chapter 3";
    runToPrompt();
    EXPECT_EQ(report().getEarnedPoints(), 12);
    EXPECT_EQ(report().getGradeResult(), 2u);
    EXPECT_EQ(count(m_services.sounds, 35037), 1);
    EXPECT_EQ(m_services.works[83], 1) << "the grade's hook situation";
    // The hook's voice comes after the others, so it is the last one recorded.
    EXPECT_EQ(m_services.voices.back(), 30123);
    EXPECT_EQ(m_services.works[QuestMgr::kRankPointsWork], 0) << "a review raises no rank points";
}

TEST_F(QuestReportTest, TwentyEntriesScrollAsTheyAreShownAndStopAtSix) {
    std::vector<TblTool::Row> rows;
    for (int q = 1; q <= 20; ++q) {
        rows.push_back(QuestTest::questRow({q, 0, 0, 1}));
    }
    load(rows);
    for (std::uint32_t q = 1; q <= 20; ++q) {
        accept(q);
    }
    report().open(0, 3, -1, 1);
    runToPrompt();
    // With 14 rows visible the largest offset is 20 - 14 = 6, and the list has moved there without
    // any input.
    EXPECT_EQ(report().getScrollOffset(), 6u) << "the last of 20 shown with 14 rows";
    EXPECT_GT(report().getScrollBarAlpha(), 0.0f);
    // Pairs of pad action and the offset after it, run in order from 6. Action 12 goes back one
    // row to 5, 15 goes to the start, where 12 changes nothing, and 13 goes to the end, where 14
    // changes nothing.
    const std::int32_t moves[][2] = {{14, 6}, {12, 5}, {15, 0}, {12, 0}, {13, 6}, {14, 6}};
    for (const auto& move : moves) {
        m_services.sounds.clear();
        m_services.pad = move[0];
        report().update(kFrame);
        m_services.pad = -1;
        EXPECT_EQ(report().getScrollOffset(), static_cast<std::uint32_t>(move[1])) << move[0];
        // The sound plays once for each press, even when the list is already at its end and the
        // offset stays.
        EXPECT_EQ(count(m_services.sounds, 35005), 1) << move[0];
    }
}

TEST_F(QuestReportTest, TheVoiceQueueHoldsSevenWaitingVoices) {
    load({});
    report().open(0, 3, -1, 1);
    // Ten voices are offered without an update in between, so none leaves the queue by being
    // played out and the limit shows in the count.
    for (std::uint16_t v = 0; v < 10; ++v) {
        report().queueVoice(static_cast<std::uint16_t>(100 + v), false);
    }
    EXPECT_EQ(report().getQueuedVoices(), 7u);
    // With true the voice goes ahead of everything: the waiting ones are dropped and it plays
    // inside the call, before the next update.
    report().queueVoice(500, true);
    EXPECT_EQ(report().getQueuedVoices(), 0u);
    EXPECT_EQ(m_services.voices.back(), 500);
}

TEST_F(QuestReportTest, RankRewardsPickTheirAlternativeAndRaiseTheRankQuartz) {
    // Written out field by field because rankRow has no parameters for the alternative item and
    // its flag.
    load({TblTool::schemaRow("QSRank", {{"rank", std::int64_t{1}},
                                        {"name", std::string("A")},
                                        {"points", std::int64_t{1}},
                                        {"rewardItem", std::int64_t{3607}},
                                        {"altRewardItem", std::int64_t{50}},
                                        {"altRewardFlag", std::int64_t{800}}})});
    EXPECT_EQ(m_quests.getRankRewardItem(1, true), 3607);
    EXPECT_EQ(m_services.raised, std::vector<std::int32_t>{360709});
    // Flag 800 is the row's altRewardFlag. Once it is set, a call with true gives the alternative
    // item 50, while a call with false still gives 3607.
    m_services.flags[800] = true;
    EXPECT_EQ(m_quests.getRankRewardItem(1, true), 50);
    EXPECT_EQ(m_quests.getRankRewardItem(1, false), 3607);
    EXPECT_EQ(m_quests.getRankRewardItem(2, true), 9999) << "no row";
}

}  // namespace
