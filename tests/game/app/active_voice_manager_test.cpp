// The party chatter on a "t_active" written by tools/tbl: the table's rows
// and letters, a conversation played line by line on the field's frames,
// interruption by priority, the speaker's pick, alternatives, deferred
// requests, the history and the ways chatter ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/active_voice_manager.h"
#include "game/camp/field_menus.h"
#include "game/field/field_map.h"
#include "tests/game/app/field_entered_app.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using GameAppTest::TestApp;
using Manager = ActiveVoiceManager;

constexpr float kVoiceFrame = 0.1f;

struct Line {
    std::int64_t group, lineId, order, speaker, kind;
    std::string letters = "";
    std::int64_t lineFlags = 0;
    std::int64_t playedFlag = 0;
    std::int64_t doneFlag = 0;
    float extraTime = 0.5f;
    std::int64_t requiredFlag = 0;
    std::int64_t excludingFlag = 0;
};

TblTool::Row lineRow(const Line& l) {
    return TblTool::schemaRow("ActiveVoiceTableData",
                              {{"group", l.group},
                               {"lineId", l.lineId},
                               {"order", l.order},
                               {"face", std::string()},
                               {"speaker", l.speaker},
                               {"text", "line " + std::to_string(l.lineId)},
                               {"extraTime", double{l.extraTime}},
                               {"volume", 1.0},
                               {"letterFlags", l.letters},
                               {"lineFlags", l.lineFlags},
                               {"playedFlag", l.playedFlag},
                               {"doneFlag", l.doneFlag},
                               {"requiredFlag", l.requiredFlag},
                               {"excludingFlag", l.excludingFlag},
                               {"kind", l.kind}});
}

class ActiveVoice : public GameAppTest::FieldEnteredApp {
protected:
    void SetUp() override {
        FieldEnteredApp::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code would go on with an application that has not entered its field.
        if (HasFatalFailure()) {
            return;
        }
        m_chatter = m_app->getActiveVoiceManager();
        ASSERT_NE(m_chatter, nullptr);
    }
    // Writes the rows to the first map's folder and has the manager read them again, so a test may
    // call it a second time to replace its table. The extra rows follow the lines, which keeps the
    // entry of lines[n] at index n.
    void writeLines(const std::vector<Line>& lines, std::vector<TblTool::Row> extra = {}) {
        TblTool::Table table;
        for (const Line& l : lines) {
            table.rows.push_back(lineRow(l));
        }
        table.rows.insert(table.rows.end(), extra.begin(), extra.end());
        const std::filesystem::path path = m_firstMap.folder().path() / "data/text/dat/t_active.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
        // The file has to be complete on disk before this, as init is what loads the table.
        m_chatter->init(m_app.get());
        ASSERT_NE(m_chatter->getTable(), nullptr);
    }
    void party(std::initializer_list<std::uint16_t> ids) {
        for (const std::uint16_t id : ids) {
            ASSERT_TRUE(m_app->addPartyMember(id));
        }
    }
    // Advances the chatter alone. What the field itself starts, such as a mission's voice or the
    // camp menu's talk, needs m_field->update instead.
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            m_chatter->update(kVoiceFrame);
        }
    }
    // The line ids the chatter shows until it falls silent.
    std::vector<std::uint16_t> playAll(int limit = 400) {
        std::vector<std::uint16_t> shown;
        // Goes on while a conversation is current or a line still shows, because the last line may
        // outlast its group. The limit of 400 frames, 40 s, keeps chatter that does not end from
        // hanging the test.
        for (int n = 0; n < limit && (m_chatter->getCurrentGroup() != 0 || (m_chatter->getStatus() & Manager::kShowing) != 0); ++n) {
            m_chatter->update(kVoiceFrame);
            const std::uint32_t count = m_chatter->getHistoryCount();
            // History row 0 is the newest line, so a change of its id means that another line has
            // appeared. Of the lines shown before the call just the newest is taken: with 101 and
            // 102 already in the history and 103 to come, the result is {102, 103}. The same id
            // twice in a row is recorded once.
            if (count != 0 && (shown.empty() || shown.back() != m_chatter->getHistoryRow(0)->lineId) &&
                shown.size() < count) {
                shown.push_back(m_chatter->getHistoryRow(0)->lineId);
            }
        }
        return shown;
    }

    Manager* m_chatter = nullptr;
};

TEST_F(ActiveVoice, TheTableReadsItsRowsLettersAndFlags) {
    // By position: line flags 0x22, played flag 900, done flag 901, 0.25 s extra, required flag
    // 902 and excluding flag 903. The lower-case x and q in the letters add no flag.
    writeLines({{5, 51, 1, 3, 7, "xFqOE", 0x22, 900, 901, 0.25f, 902, 903}},
               {TblTool::schemaRow("TextTableData", {{"id", std::int64_t{1}}, {"text", std::string("other")}})});
    const ActiveVoiceTable& table = *m_chatter->getTable();
    // The foreign row keeps a place of its own, so an entry's index equals its row's index in the
    // file.
    ASSERT_EQ(table.m_entries.count(), 2u) << "one entry a row";
    const ActiveVoiceTable::Entry& e = table.m_entries[0];
    EXPECT_EQ(e.group, 5);
    EXPECT_EQ(e.lineId, 51);
    EXPECT_EQ(e.speaker, 3);
    EXPECT_STREQ(e.text.text(), "line 51");
    EXPECT_FLOAT_EQ(e.extraTime, 0.25f);
    EXPECT_EQ(e.letterFlags, ActiveVoiceTable::kLetterF | ActiveVoiceTable::kLetterO | ActiveVoiceTable::kLetterE);
    EXPECT_EQ(ActiveVoiceTable::priorityOf(e), 2u);
    EXPECT_EQ(e.lineFlags, 0x22);
    EXPECT_EQ(e.playedFlag, 900);
    EXPECT_EQ(e.doneFlag, 901);
    EXPECT_EQ(e.kind, 7);
    EXPECT_EQ(table.m_entries[1].lineId, 0) << "a row of another kind is empty";

    // Only the first 16 letters count.
    EXPECT_EQ(ActiveVoiceTable::parseLetters("................B"), 0);
    // Fifteen dots put the B at index 15, the last place read; the sixteen dots above push it to
    // index 16, where it is ignored.
    EXPECT_EQ(ActiveVoiceTable::parseLetters("...............B"), ActiveVoiceTable::kLetterB);

    // The speaker's line needs its required flag and lacks its excluding one.
    EXPECT_EQ(table.findForSpeaker(3, 7), nullptr);
    m_app->setFlag(902);
    EXPECT_EQ(table.findForSpeaker(3, 7), &e);
    // Flag 902 is still set here, so the excluding flag wins over a required flag that is met.
    m_app->setFlag(903);
    EXPECT_EQ(table.findForSpeaker(3, 7), nullptr);
    // With 902 and 903 both set the speaker's search finds nothing, yet the search by group and
    // order returns the row: it does not look at these two flags.
    EXPECT_EQ(table.findGroupLine(5, 1), &e);
    EXPECT_EQ(table.findGroupLine(5, 2), nullptr);
}

TEST_F(ActiveVoice, AConversationPlaysLineByLineAndMayPlayAgain) {
    party({2, 4});
    // The line flags steer the run: 0x02 on the first line makes the conversation repeatable, 0x10
    // on the second leaves the field free and 0x20 on the third marks the last line, so order 4 is
    // not reached.
    writeLines({
        {10, 101, 1, 2, 0, "", 0x02, 700, 710},
        {10, 102, 2, 4, 0, "", 0x10, 0, 711},
        {10, 103, 3, 2, 0, "", 0x20, 0, 712},
        {10, 104, 4, 4, 0},  // after the last line: never reached
    });
    ASSERT_TRUE(m_chatter->queueGroup(10, 0.2f, false));
    // The played flag is set as the group is queued, before anything shows. The done flags 710 to
    // 712 belong to the single lines and are set when each starts to show, not when it closes.
    EXPECT_TRUE(m_app->checkFlag(700)) << "marked played";
    EXPECT_EQ(m_chatter->getCurrentGroup(), 10);
    frames(1);
    EXPECT_EQ(m_chatter->getStatus() & Manager::kShowing, 0) << "the start delay first";
    frames(2);
    EXPECT_NE(m_chatter->getStatus() & Manager::kShowing, 0);
    EXPECT_NE(m_chatter->getStatus() & Manager::kHoldsField, 0);
    EXPECT_TRUE(m_app->checkFlag(710));
    EXPECT_FALSE(m_app->checkFlag(711));
    EXPECT_STREQ(m_chatter->getWindow().getShownText(), "line 101");
    // 0.5 s starting, 3.5 s without a voice and 0.5 s more, 0.5 s closing.
    frames(48);
    EXPECT_FALSE(m_app->checkFlag(711)) << "the second line waits its turn";
    frames(8);
    EXPECT_TRUE(m_app->checkFlag(711));
    EXPECT_EQ(m_chatter->getStatus() & Manager::kHoldsField, 0) << "its line flag keeps the field free";
    EXPECT_EQ(playAll(), (std::vector<std::uint16_t>{102, 103}));
    EXPECT_EQ(m_chatter->getCurrentGroup(), 0);
    EXPECT_EQ(m_chatter->getHistoryCount(), 3u) << "nothing after the last line";
    EXPECT_FALSE(m_app->checkFlag(700)) << "repeatable: its played flag is cleared";
    EXPECT_TRUE(m_chatter->queueGroup(10, 0.0f, false)) << "plays again";
}

TEST_F(ActiveVoice, ARepeatableLineOfKindThreeStaysPlayedWhenItEndsNormally) {
    party({2});
    // Both rows carry 0x22, repeatable and last, and differ in their kind alone. That shows it is
    // kind 3 that keeps flag 720 set after a normal end, while kind 0 clears 721.
    writeLines({{11, 111, 1, 2, 3, "", 0x22, 720}, {12, 121, 1, 2, 0, "", 0x22, 721}});
    ASSERT_TRUE(m_chatter->queueGroup(11, 0.0f, false));
    (void)playAll();
    EXPECT_TRUE(m_app->checkFlag(720)) << "kind 3";
    ASSERT_TRUE(m_chatter->queueGroup(12, 0.0f, false));
    (void)playAll();
    EXPECT_FALSE(m_app->checkFlag(721)) << "kind 0";
}

// The Infinity mode's floor kinds 3 and 4 answer party members 0-50.
TEST_F(ActiveVoice, TheFloorKindsAnswerTheFirstFiftyOneMembers) {
    // Member 51 is alone in the party and has a row of kind 3, so the refusal can come from the
    // range of ids alone, not from a missing line or an absent speaker.
    party({51});
    writeLines({{63, 631, 1, 51, 3}, {64, 641, 1, 3, 4}});
    EXPECT_FALSE(m_app->triggerActiveVoice(3)) << "51 is beyond the chatter's members";
    party({3});
    ASSERT_TRUE(m_app->triggerActiveVoice(4));
    EXPECT_EQ(m_chatter->getLastSpeaker(), 3);
}

// Kind 20 answers the members of the group its index names until that
// group has all spoken.
TEST_F(ActiveVoice, TheVisitKindPicksItsSpeakersByGroup) {
    party({2, 3, 5, 51});
    // Member 51 has a line of this kind too and is in the party, yet the two picks from the second
    // group must be 3 and 5.
    writeLines({{60, 601, 1, 2, 20}, {61, 611, 1, 3, 20}, {62, 621, 1, 5, 20}, {65, 651, 1, 51, 20}});
    ASSERT_TRUE(m_app->triggerActiveVoice(20, 0));
    EXPECT_EQ(m_chatter->getLastSpeaker(), 2) << "2 is of the first group";
    // Ends all chatter between two requests. A conversation still running would refuse the next
    // one, since an equal priority does not interrupt.
    m_app->endActiveVoiceGroup(9999);
    std::vector<std::uint16_t> second;
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(m_app->triggerActiveVoice(20, 1)) << n;
        second.push_back(m_chatter->getLastSpeaker());
        m_app->endActiveVoiceGroup(9999);
    }
    // Which of the two speaks first is left open, so the speakers are sorted before the
    // comparison.
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<std::uint16_t>{3, 5})) << "the second group, each once";
}

// A limited mission completed in a battle: back on the field the notifier
// queues kind 16 for the party, 0.1 s later one of them says it.
TEST_F(ActiveVoice, AMissionsCompletionVoiceIsThePartys) {
    party({2, 4});
    writeLines({{70, 701, 1, 2, 16}, {71, 711, 1, 4, 16}});
    EXPECT_FALSE(m_app->triggerActiveVoice(16)) << "the notifier names nobody yet";
    MissionNotifier& notifier = m_app->getMissionNotifier();
    notifier.markCompletionVoice(0, 0);
    m_app->fadeOut(0, 0, 1.0f, 1.0f);
    ASSERT_EQ(m_field->update(kVoiceFrame), 0);
    EXPECT_TRUE(notifier.isVoiceDue()) << "a darkening screen holds it";
    m_app->fadeIn(0, 0, 0.0f, 1.0f);
    // Makes sure that the darkening is over, as the field would otherwise hold the voice for
    // another update and the request looked for below would not exist.
    ASSERT_FALSE(m_app->isFadeState(255, 1));
    // A frame shorter than the delay leaves the request waiting.
    ASSERT_EQ(m_field->update(0.05f), 0);
    EXPECT_FALSE(notifier.isVoiceDue());
    const Manager::Request* queued = nullptr;
    // Looks through all the slots because the test does not rely on which one is used; a sequence
    // of 0 marks a free slot.
    for (std::uint32_t n = 0; n < Manager::kRequestCount; ++n) {
        if (m_chatter->getRequest(n).sequence != 0) {
            EXPECT_EQ(queued, nullptr) << "one request";
            queued = &m_chatter->getRequest(n);
        }
    }
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->kind, 16);
    EXPECT_TRUE(queued->speaker == 2 || queued->speaker == 4) << queued->speaker;
    EXPECT_EQ(m_chatter->getCurrentGroup(), 0);
    frames(1);
    EXPECT_TRUE(m_chatter->getCurrentGroup() == 70 || m_chatter->getCurrentGroup() == 71)
        << m_chatter->getCurrentGroup();
}

TEST_F(ActiveVoice, OnlyAStrictlyHigherPriorityInterrupts) {
    // Every party member has a line of each kind, so that whoever is
    // picked leads to the kind's conversation.
    party({2, 3});
    // The letters rank the groups: F over O, and O over none. Group 20 is queued directly and
    // plays although its speaker 1 is not in the party; kinds 6 to 8 are asked for by kind and
    // need a member who has a line.
    writeLines({
        {20, 201, 1, 1, 0, "O"},
        {21, 211, 1, 2, 6, "O"},
        {21, 212, 2, 3, 6, "O"},
        {22, 221, 1, 3, 7, "F"},
        {22, 222, 2, 2, 7, "F"},
        {23, 231, 1, 3, 8, ""},
        {23, 232, 2, 2, 8, ""},
    });
    ASSERT_TRUE(m_chatter->queueGroup(20, 0.0f, false));
    frames(2);
    // The two refused requests come first and must leave group 20 current. Only then does kind 7
    // replace it with group 22, whose letters become the current ones.
    EXPECT_FALSE(m_app->triggerActiveVoice(6)) << "same priority";
    EXPECT_FALSE(m_app->triggerActiveVoice(8)) << "lower priority";
    EXPECT_EQ(m_chatter->getCurrentGroup(), 20);
    EXPECT_TRUE(m_app->triggerActiveVoice(7)) << "'F' over 'O'";
    EXPECT_EQ(m_chatter->getCurrentGroup(), 22);
    EXPECT_EQ(m_chatter->getHistoryRow(0)->lineId, 201) << "the interrupted line was shown";
    EXPECT_EQ(m_chatter->getGroupLetterFlags(), ActiveVoiceTable::kLetterF);
}

TEST_F(ActiveVoice, SpeakersTakeTurnsUntilEveryoneHasSpoken) {
    party({1, 2});
    writeLines({{30, 301, 1, 1, 4}, {31, 311, 1, 2, 4}});
    std::vector<std::uint16_t> speakers;
    // With two members the speakers run 1, 2, 1 or 2, 1, 2. The third request finds both marked,
    // so the marks are cleared and the one who has just spoken is left out, which leaves the first
    // speaker.
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(m_app->triggerActiveVoice(4)) << n;
        speakers.push_back(m_chatter->getLastSpeaker());
        m_app->endActiveVoiceGroup(9999);
    }
    EXPECT_NE(speakers[0], speakers[1]);
    EXPECT_EQ(speakers[2], speakers[0]) << "turns start afresh, the last speaker left out";
    EXPECT_TRUE(m_chatter->hasSpoken(speakers[0]));
    EXPECT_FALSE(m_chatter->hasSpoken(speakers[1])) << "the marks were cleared";

    // A sole candidate speaks again although it spoke last.
    writeLines({{32, 321, 1, 5, 9}});
    party({5});
    m_app->removePartyMember(1);
    m_app->removePartyMember(2);
    // Member 5 is now the whole party. Leaving out the last speaker would leave nobody for the
    // second request, so that rule gives way when there is a single candidate.
    ASSERT_TRUE(m_app->triggerActiveVoice(9));
    m_app->endActiveVoiceGroup(9999);
    EXPECT_TRUE(m_app->triggerActiveVoice(9));
    EXPECT_FALSE(m_app->triggerActiveVoice(10)) << "nobody has a line of that kind";
}

TEST_F(ActiveVoice, OnlyTheFirstPresentAlternativePlays) {
    party({1, 3, 4});
    // The 0x80 rows form one run of alternatives: speaker 2 is absent, 3 is present and plays, and
    // 4 is skipped although present, because the run already has its line. Row 405 needs speaker 6
    // in the party and is dropped, and 406 carries neither flag and plays.
    writeLines({
        {40, 401, 1, 1, 0},
        {40, 402, 2, 2, 0, "", 0x80},  // absent
        {40, 403, 3, 3, 0, "", 0x80},
        {40, 404, 4, 4, 0, "", 0x80},
        {40, 405, 5, 6, 0, "", 0x40},  // must be in the party
        {40, 406, 6, 1, 0},
    });
    ASSERT_TRUE(m_chatter->queueGroup(40, 0.0f, false));
    EXPECT_EQ(playAll(), (std::vector<std::uint16_t>{401, 403, 406}));
}

TEST_F(ActiveVoice, DeferredRequestsWaitForTheirDelayAndCondition) {
    party({1, 2, 3, 4, 5});
    writeLines({{50, 501, 1, 1, 3}, {51, 511, 1, 2, 3}, {52, 521, 1, 3, 3}, {53, 531, 1, 4, 3},
                {54, 541, 1, 5, 3}});
    // The condition is a lambda without captures, so it can read this variable only because it is
    // static. A static is initialised once per process, hence the separate assignment that makes a
    // repeated run start from false.
    static bool s_ready = false;
    s_ready = false;
    ASSERT_TRUE(m_app->triggerActiveVoice(3, 0, true, 0.3f, [](KX3App&, std::uint16_t) { return s_ready; }));
    // Five frames are 0.5 s, past the delay of 0.3 s, so from then on nothing but the condition
    // holds the request back.
    frames(5);
    EXPECT_EQ(m_chatter->getCurrentGroup(), 0) << "the condition holds it";
    s_ready = true;
    frames(1);
    EXPECT_NE(m_chatter->getCurrentGroup(), 0);
    m_app->endActiveVoiceGroup(9999);
    // With a delay of 5 s and no frames in between, all four requests are still waiting when the
    // fifth arrives. The rows have no letters, so they share priority 0, which has room for four.
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(m_app->triggerActiveVoice(3, 0, true, 5.0f, nullptr)) << n;
    }
    EXPECT_FALSE(m_app->triggerActiveVoice(3, 0, true, 5.0f, nullptr)) << "a fifth of priority 0";
    m_app->endActiveVoiceGroup(9999);
    EXPECT_EQ(m_chatter->getRequest(0).sequence, 0u) << "a reset frees the requests";
}

TEST_F(ActiveVoice, TheHistoryKeepsTheNewestHundred) {
    std::vector<Line> lines;
    for (std::int64_t n = 1; n <= 101; ++n) {
        // Groups 601 to 701 hold one line each, with ids 1 to 101, one more than the history can
        // keep.
        lines.push_back({600 + n, n, 1, 1, 0, "", 0, 0, 0, 0.0f});
    }
    writeLines(lines);
    for (std::uint16_t n = 1; n <= 101; ++n) {
        ASSERT_TRUE(m_chatter->queueGroup(static_cast<std::uint16_t>(600 + n), 0.0f, false)) << n;
        // Aborted while waiting: the line enters the history as it ends.
        m_chatter->abortGroup(static_cast<std::uint16_t>(600 + n));
    }
    // Row 0 is the newest and row 99 the oldest: after 101 lines these are ids 101 and 2, and id 1
    // has fallen out.
    EXPECT_EQ(m_chatter->getHistoryCount(), 100u);
    EXPECT_EQ(m_chatter->getHistoryRow(0)->lineId, 101);
    EXPECT_EQ(m_chatter->getHistoryRow(99)->lineId, 2) << "the first was dropped";
}

TEST_F(ActiveVoice, ChatterStopsOrWaitsForTheField) {
    party({1});
    writeLines({{70, 701, 1, 1, 0, "", 0x01}, {71, 711, 1, 1, 0}, {71, 712, 2, 1, 0}});
    // The two results are separate: without updated the chatter does not run at all, while updated
    // without shows means that it runs but holds back a line flagged 0x01.
    struct Case {
        const char* name;
        std::int32_t mode;
        std::int32_t eventState;
        bool updated;
        bool shows;
    };
    const Case cases[] = {
        {"mode 0 stops", 0, -1, false, false},
        {"mode 30 stops", 30, -1, false, false},
        {"mode 10 holds a restricted line", 10, -1, true, false},
        {"event object state 2 holds it", 1, 2, true, false},
        {"plain field", 1, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, so that a line still showing or waiting cannot
        // decide the next result.
        m_chatter->reset();
        m_field->m_chatterMode = c.mode;
        m_field->m_eventObjectState = c.eventState;
        ASSERT_TRUE(m_chatter->queueGroup(70, 0.0f, false));
        frames(2);
        EXPECT_EQ((m_chatter->getStatus() & Manager::kUpdated) != 0, c.updated);
        EXPECT_EQ((m_chatter->getStatus() & Manager::kShowing) != 0, c.shows);
    }

    // 9998 closes what shows and leaves the waiting lines; 9999 ends them.
    m_field->m_chatterMode = 1;
    m_field->m_eventObjectState = -1;
    m_chatter->reset();
    ASSERT_TRUE(m_chatter->queueGroup(71, 0.0f, false));
    frames(2);
    // Two frames are 0.2 s, inside the 0.5 s a line takes to start. The group's lines hold slots 0
    // and 1 in their order, so 9998 frees slot 0 and leaves the waiting slot 1 to keep the group
    // current.
    ASSERT_EQ(m_chatter->getSlot(0).state, Manager::kStarting);
    m_app->endActiveVoiceGroup(9998);
    EXPECT_EQ(m_chatter->getSlot(0).state, Manager::kFree) << "the showing line is closed";
    EXPECT_EQ(m_chatter->getCurrentGroup(), 71) << "the second line still waits";
    EXPECT_EQ(m_chatter->getSlot(1).state, Manager::kWaiting);
    m_app->endActiveVoiceGroup(9999);
    EXPECT_EQ(m_chatter->getCurrentGroup(), 0);
    EXPECT_EQ(m_chatter->getSlot(1).state, Manager::kFree);
}

}  // namespace

namespace {

TEST_F(ActiveVoice, OnlyAConversationMarkedBGoesOnAcrossAMapChange) {
    party({1});
    // The two conversations differ in the letter B alone. Both are under way when the map change
    // is requested; group 80 stays current and 81 is dropped to 0.
    writeLines({{80, 801, 1, 1, 0, "B"}, {81, 811, 1, 1, 0}});
    for (const std::uint16_t group : {80, 81}) {
        SCOPED_TRACE(group);
        m_chatter->reset();
        ASSERT_TRUE(m_chatter->queueGroup(group, 0.0f, false));
        frames(1);
        ASSERT_TRUE(m_app->requestMapChange("m0100", "DefaultEntry", 0, false, false));
        m_app->clearMapChangePending();
        EXPECT_EQ(m_chatter->getCurrentGroup(), group == 80 ? 80 : 0);
    }
}

}  // namespace

namespace {

TEST_F(ActiveVoice, HurtMembersSpeakUpByTheirHealth) {
    party({1, 2, 3});
    writeLines({{90, 901, 1, 1, 15}, {91, 911, 1, 2, 15}, {92, 921, 1, 3, 15}});
    struct Case {
        const char* name;
        std::int32_t hp[3];
        std::int32_t speaker;
    };
    // The maximum is 100, so the points read as percent: 10 counts as low and 21 does not. In the
    // third case members 2 and 3 are equally weak at 30 and the earlier one speaks. In the last
    // case the worn member 3 does not make a fresh front line talk.
    const Case cases[] = {
        {"a low member still standing", {10, 100, 50}, 1},
        {"the low one is down: the weakest standing", {0, 30, 90}, 2},
        {"nobody low, the front line worn", {35, 30, 30}, 2},
        {"nobody low, the front line fresh", {90, 90, 21}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the line started by one case would refuse the next request, which has
        // the same priority.
        m_chatter->reset();
        for (std::uint32_t n = 0; n < 3; ++n) {
            KX3App::CharacterStatus* status = m_app->getCharacterStatus(n + 1);
            ASSERT_NE(status, nullptr);
            status->maxHp = 100;
            status->hp = c.hp[n];
        }
        // A speaker of -1 stands for a refused request, so the last speaker is compared only when
        // one is expected.
        EXPECT_EQ(m_app->triggerActiveVoice(15), c.speaker >= 0);
        if (c.speaker >= 0) {
            EXPECT_EQ(m_chatter->getLastSpeaker(), c.speaker);
        }
    }
}

TEST_F(ActiveVoice, AFieldEntryAsksTheHurtMembersOnceTheFieldIsReady) {
    party({1, 2});
    writeLines({{95, 951, 1, 1, 15}, {96, 961, 1, 2, 15}});
    for (const std::uint16_t id : {1, 2}) {
        KX3App::CharacterStatus* status = m_app->getCharacterStatus(id);
        ASSERT_NE(status, nullptr);
        status->maxHp = 100;
        status->hp = id == 1 ? 10 : 100;
    }
    m_field->queueEntryChatter();
    EXPECT_NE(m_chatter->getRequest(0).sequence, 0u) << "deferred";
    frames(1);
    EXPECT_EQ(m_chatter->getCurrentGroup(), 0) << "0.2 s first";
    // Not while a battle runs.
    m_field->setBattleRunning(true);
    // By now 0.4 s have passed, twice the delay, so it is the battle alone that holds the request.
    // It is kept rather than dropped, and one frame after the battle it starts.
    frames(3);
    EXPECT_EQ(m_chatter->getCurrentGroup(), 0);
    m_field->setBattleRunning(false);
    frames(1);
    EXPECT_EQ(m_chatter->getCurrentGroup(), 95) << "the low member speaks";
}

// The entry's line is for a member who is still low when the field is
// ready: healed meanwhile, or fallen while another is low, it says nothing.
TEST_F(ActiveVoice, TheEntryLineNeedsItsSpeakerStandingAndSomeoneStillLow) {
    struct Case {
        const char* what;
        std::int32_t speakerHp;
        std::int32_t otherHp;
    };
    const Case cases[] = {
        {"healed before the field was ready", 100, 100},
        {"fallen while the other is low", 0, 10},
    };
    party({1, 2});
    writeLines({{95, 951, 1, 1, 15}, {96, 961, 1, 2, 15}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app->endActiveVoiceGroup(9999);
        KX3App::CharacterStatus* speaker = m_app->getCharacterStatus(1);
        KX3App::CharacterStatus* other = m_app->getCharacterStatus(2);
        ASSERT_NE(speaker, nullptr);
        ASSERT_NE(other, nullptr);
        speaker->maxHp = other->maxHp = 100;
        // Member 1 is low at this point, so the request names it as the speaker. The values of the
        // case are set only afterwards, to change the party's state while the request waits.
        speaker->hp = 10;
        other->hp = 100;
        m_field->queueEntryChatter();
        ASSERT_NE(m_chatter->getRequest(0).sequence, 0u);
        EXPECT_EQ(m_chatter->getRequest(0).speaker, 1) << "the low member";
        speaker->hp = c.speakerHp;
        other->hp = c.otherHp;
        // 1.2 s is well past the entry's 0.2 s delay. In the second case member 2 is low and has a
        // line of its own in group 96, but it does not take over for the fallen speaker: the line
        // is dropped.
        frames(12);
        EXPECT_EQ(m_chatter->getCurrentGroup(), 0);
    }
}

// The camp menu names the speakers of kinds 24-26 (ids beyond the party's
// too); once it has closed the field asks the kind it recorded, one of
// those speakers talks, and the lists are emptied.
TEST_F(ActiveVoice, AClosedCampMenusKindTalksThroughItsOwnSpeakers) {
    // The first number is the group, the last the kind: group 26 is of kind 25, like group 25.
    // That gives speakers 71 and 72 of the second list a conversation each, and speaker 70 of the
    // first list the one for kind 24.
    writeLines({{24, 241, 1, 70, 24}, {25, 251, 1, 71, 25}, {26, 261, 1, 72, 25}});
    CampMenu* camp = m_field->getHeapMembers().campMenu;
    ASSERT_NE(camp, nullptr);
    ASSERT_EQ(camp->m_reactionMembers[0].pushBack(70), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(camp->m_reactionMembers[1].pushBack(71), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(camp->m_reactionMembers[1].pushBack(72), Zizuz::ZE_RESULT_NO_ERROR);
    camp->m_reactionKind = 25;
    std::uint16_t ids[4] = {};
    EXPECT_EQ(m_field->getTalkObjectIds(1, ids, 4), 2u);
    EXPECT_EQ(ids[1], 72);
    EXPECT_EQ(m_field->getTalkObjectIds(3, ids, 4), 0u) << "three lists only";

    // One update of the field does it all: it asks for the recorded kind, starts the conversation,
    // sets the kind back to 0 and empties the three lists, so the same visit is not talked about
    // twice.
    ASSERT_EQ(m_field->update(kVoiceFrame), 0);
    EXPECT_TRUE(m_chatter->getCurrentGroup() == 25 || m_chatter->getCurrentGroup() == 26)
        << "a speaker of the second list: " << m_chatter->getCurrentGroup();
    EXPECT_EQ(camp->m_reactionKind, 0);
    for (const auto& list : camp->m_reactionMembers) {
        EXPECT_EQ(list.count(), 0u);
    }
    EXPECT_EQ(m_field->getTalkObjectIds(1, ids, 4), 0u);

    // Without a recorded kind nothing is asked.
    m_app->getActiveVoiceManager()->reset();
    // Speaker 70 has a line of kind 24, but the recorded kind is 0, so nobody talks. The list is
    // emptied all the same and does not carry over to a later menu.
    ASSERT_EQ(camp->m_reactionMembers[0].pushBack(70), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_field->update(kVoiceFrame), 0);
    EXPECT_EQ(m_chatter->getCurrentGroup(), 0);
    EXPECT_EQ(camp->m_reactionMembers[0].count(), 0u);
}

}  // namespace
