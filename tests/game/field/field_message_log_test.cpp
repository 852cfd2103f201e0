// The message log on a real field: what the filter keeps of a shown page,
// how pages wait during an event, long pages in linked parts, the ring's
// overwrite of whole pages, cut names, and the window's cursor, replay and
// music volume.
#include <cstring>
#include <string>

#include "framework/sound/sound_base.h"
#include "game/missions/msg_log.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/field_message_fixture.h"
#include "tools/sound/sound_writer.h"

namespace {

using namespace FieldMessageTest;

// The mark a cut name ends in.
constexpr const char* kCutMark = "~~";
// The pad action of game action 0 (open the log) and the up action.
constexpr std::uint32_t kLogPad = 12;
// The value equals kLogPad, so the press that opens the log would also count as up. openLog puts
// the hold count back to 0 before the window's first update for that reason.
constexpr std::uint32_t kUpPad = 12;

// Adds what the log looks up by id to the message fixture: a text table with the cut mark and a
// voice table with one playable voice. m_log is borrowed from the field, so the tests use it but
// do not delete it.
class FieldMessageLog : public FieldMessages {
protected:
    void writeFiles() override {
        FieldMessages::writeFiles();
        TblTool::Table texts;
        // Row 1105 is where the mark for cut names comes from.
        // LongNamesAreCutAtACharacterAndMarked expects this very string at the end of a shortened
        // name, and its byte length decides how much of the name is left.
        texts.rows.push_back(
            TblTool::schemaRow("TextTableData", {{"id", std::int64_t{1105}}, {"text", std::string(kCutMark)}}));
        const auto bytes = TblTool::writeTable(texts);
        writeText("data/text/dat/t_text.tbl", std::string(bytes.begin(), bytes.end()));
        // Voice 5: one second.
        TblTool::Table voices;
        voices.rows.push_back(TblTool::schemaRow(
            "voice", {{"id", std::int64_t{5}}, {"fileName", std::string("v005")}, {"volumeScale", 1.0}}));
        const auto voiceBytes = TblTool::writeTable(voices);
        writeText("data/text/dat/t_voice.tbl", std::string(voiceBytes.begin(), voiceBytes.end()));
        SoundTool::WavSpec spec;
        spec.rate = 48000;
        // 48000 samples at 48000 a second give the one second, so a replay is still running when a
        // test closes the log one update after starting it.
        spec.samples = SoundTool::tone(880.0, 48000, 48000, 1, 0.3);
        const auto wav = SoundTool::writeWav(spec);
        writeText("data/voice/wav/v005.wav", std::string(wav.begin(), wav.end()));
    }
    void SetUp() override {
        FieldMessages::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code below would go on with a field or log that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        // The tables are held by plain pointers, so the old one is deleted before its replacement
        // is stored. The new tables are made here because the files they need are written by this
        // fixture.
        delete m_app.getTables().text;
        m_app.getTables().text = new TextTable();
        delete m_app.getTables().voice;
        m_app.getTables().voice = new SeTable(1);
        m_log = m_field->getMessageLog();
    }
    // The log is closed first, while its tables and the sound layer still exist: closing during a
    // replay queues sound commands, and the base TearDown ends m_sound.
    void TearDown() override {
        m_field->setEventScriptRunning(false);
        if (m_log != nullptr && m_log->isOpen()) {
            m_log->close();
        }
        delete m_app.getTables().text;
        // Cleared after the delete so that a later delete through the same pointer does nothing.
        m_app.getTables().text = nullptr;
        delete m_app.getTables().voice;
        m_app.getTables().voice = nullptr;
        FieldMessages::TearDown();
    }
    // One message as the commands hand it over (embedded NULs kept).
    void add(const std::string& text, std::int32_t colour = 0, const char* name = "Rena") {
        // The size is passed along because a voice code or an inserted character id can hold zero
        // bytes, where a length taken from the terminator would stop short. Colour 0 adds no
        // colour tag to the logged text.
        m_log->addMessage(name, text.data(), colour, text.size());
    }
    // Reads up to the terminator, so it suits the last part of a page. A part that is continued
    // fills its whole buffer and has no terminator; joined is the one to use for long pages.
    std::string textOf(std::uint32_t index) const { return m_log->getEntry(index)->text; }
    // Entry indices count from the oldest entry, while joinText wants a place in the ring, hence
    // slotOf. Given a page's last part it collects the earlier ones too; given another part it
    // leaves an empty string.
    std::string joined(std::uint32_t index) const {
        char page[MsgLog::kPageSize];
        m_log->joinText(m_log->slotOf(index), page);
        return page;
    }
    MsgLog* m_log = nullptr;
};

TEST_F(FieldMessageLog, TheFilterKeepsDropsAndReplacesAsTheLogShowsIt) {
    m_field->setLastDrawnCharacter(42);
    struct Case {
        const char* what;
        std::string text;
        std::int32_t colour;
        std::string logged;
        std::uint32_t voice;
    };
    // Bytes 01, 0A and 02 stay; 03, 06, 08, 16 and 1A go. The literals are split because a hex
    // escape would swallow a following b or c. Code 11 takes four bytes, low byte first, so 34 12
    // 00 00 is voice 0x1234. Code 10 has its two bytes replaced by 2A 00, the 42 set above. Of the
    // tags, #12C stays and #3V goes, #Bx and #B_x go with their one letter, and #B[a[b]c] goes up
    // to the matching outer bracket. Colours become three digits, capped at 999.
    const Case cases[] = {
        {"control bytes kept and dropped", "a\x01\x03" "b\x06\x08\x16\x1A" "c\x0A\x02", 0,
         std::string("a\x01" "bc\x0A\x02"), 0},
        {"a voice code becomes the page's voice", std::string("\x11\x34\x12\x00\x00hi\x02", 8), 0, "hi\x02", 0x1234},
        {"the drawn character's insertion", std::string("\x10\x0E\x27!\x02", 5), 0, std::string("\x10\x2A\x00!\x02", 5),
         0},
        {"kept, dropped and argument tags", "#12Ckept#3Vgone#Bxz#B_xyw#B[a[b]c]q\x02", 0, "#12Ckeptgonezywq\x02", 0},
        {"a ruby tag with its text", "#Rrb#base\x02", 0, "#Rrb#base\x02", 0},
        {"an escape and a UTF-8 character", "\\#\xE3\x81\x82\x02", 0, "\\#\xE3\x81\x82\x02", 0},
        {"a colour over 999", "x\x02", 1200, "#999cx\x02", 0},
        {"a small colour", "x\x02", 7, "#007cx\x02", 0},
        {"text after the last page end", "kept\x02lost", 0, "kept\x02", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log->clear();
        add(c.text, c.colour);
        ASSERT_EQ(m_log->getCount(), 1u);
        // Compared by length and not as a C string, since the inserted character id leaves a zero
        // byte inside the logged text. The next check then finds the real terminator right behind
        // it.
        EXPECT_EQ(std::string(m_log->getEntry(0)->text, c.logged.size()), c.logged);
        EXPECT_EQ(m_log->getEntry(0)->text[c.logged.size()], 0);
        EXPECT_EQ(m_log->getEntry(0)->voice, c.voice);
    }
    m_log->clear();
    add("no end");
    EXPECT_EQ(m_log->getCount(), 0u) << "a text without a page end logs nothing";
    // Set last, because the flag would also stop the messages of the cases above.
    m_app.setFlag(MsgLog::kNoLogFlag);
    add("quiet\x02");
    EXPECT_EQ(m_log->getCount(), 0u) << "flag 919 stops the logging";
}

TEST_F(FieldMessageLog, EventPagesEnterOneAdvanceAtATime) {
    add("one\x02two\x02three\x02");
    EXPECT_EQ(m_log->getCount(), 3u) << "outside an event every page goes in at once";
    m_log->clear();
    m_field->setEventScriptRunning(true);
    add("one\x02two\x02three\x02");
    EXPECT_EQ(m_log->getCount(), 1u);
    EXPECT_EQ(m_log->getPendingCount(), 2u);
    // A commit moves one waiting page, oldest first: one entry and two waiting become two and one,
    // then three and none.
    m_log->commitPage();
    ASSERT_EQ(m_log->getCount(), 2u);
    EXPECT_EQ(textOf(1), "two\x02");
    m_log->commitPage();
    ASSERT_EQ(m_log->getCount(), 3u);
    EXPECT_EQ(textOf(2), "three\x02");
    // A new message flushes what still waits.
    add("a\x02" "b\x02");
    m_log->commitPage();
    add("c\x02");
    EXPECT_EQ(m_log->getCount(), 6u);
    EXPECT_EQ(m_log->getPendingCount(), 0u);
}

TEST_F(FieldMessageLog, TheMessageWaitCommitsTheNextEventPage) {
    TextWindow& window = m_field->m_msgWindow;
    (void)window.create(&m_app.windowLists[0]);
    // The event has to be running before the text is added, or both pages would enter at once and
    // the wait would have nothing to commit.
    m_field->setEventScriptRunning(true);
    window.setText("Page one\x02Page two\x02");
    window.openPopup(0.0f);
    add(window.getShownText());
    ASSERT_EQ(m_log->getCount(), 1u);
    load("  message_wait\n  set_int_var 63 [ 1 ]");
    frames(3);
    // The frame updates the windows before the thread sees the press, so the plain frame after it
    // lets the window act on the confirm before the count is checked.
    frame(kConfirm);
    frame();
    EXPECT_EQ(m_log->getCount(), 1u) << "completing the typing is no advance";
    frame(kConfirm);
    frame();
    EXPECT_EQ(m_log->getCount(), 2u) << "past the first page the second goes in";
    EXPECT_EQ(textOf(1), "Page two\x02");
}

TEST_F(FieldMessageLog, ALongPageIsStoredInLinkedPartsAndShownAsOneEntry) {
    // A part holds 384 bytes. The 800 bytes here split into 384, 384 and 32, which makes three
    // entries for one page.
    add(std::string(799, 'x') + "\x02");
    ASSERT_EQ(m_log->getCount(), 3u);
    EXPECT_EQ(m_log->getEntry(0)->link, m_log->slotOf(1));
    EXPECT_EQ(m_log->getEntry(1)->link, m_log->slotOf(2));
    EXPECT_EQ(m_log->getEntry(2)->link, MsgLog::kNoLink);
    EXPECT_EQ(std::strlen(m_log->getEntry(2)->text), 32u) << "33 bytes with the terminator";
    EXPECT_EQ(joined(2), std::string(799, 'x') + "\x02");
    EXPECT_EQ(joined(1), "") << "not a page's last part";
    // The joined page is measured once, at its last part. The earlier parts have no width, no
    // height and no cursor stop, so the list shows the page as one entry although it takes three
    // places.
    EXPECT_EQ(m_log->getLayout(m_log->slotOf(0)).textWidth, 0);
    EXPECT_GT(m_log->getLayout(m_log->slotOf(2)).textWidth, 0);
    EXPECT_FLOAT_EQ(m_log->entryHeight(0), 0.0f);
    EXPECT_GT(m_log->entryHeight(2), 36.0f);
    EXPECT_FALSE(m_log->isSelectable(0));
    EXPECT_TRUE(m_log->isSelectable(2));

    // A page filling the whole buffer keeps its page end and terminator in
    // four parts.
    m_log->clear();
    // The 2001 bytes do not fit the page buffer, so the y's are cut short. The last byte kept must
    // still be the page end, and the terminator takes the remaining place.
    add(std::string(2000, 'y') + "\x02");
    ASSERT_EQ(m_log->getCount(), 4u);
    const std::string page = joined(3);
    EXPECT_EQ(page.size(), MsgLog::kPageSize - 1);
    EXPECT_EQ(page.back(), '\x02');
}

TEST_F(FieldMessageLog, TheRingOverwritesTheOldestPageWhole) {
    add(std::string(799, 'x') + "\x02");
    // The long page sits in slots 0 to 2, and these one-part pages fill the rest, so the ring is
    // full with its head still at slot 0.
    for (std::uint32_t n = 0; n < MsgLog::kEntryCount - 3; ++n) {
        add("p\x02");
    }
    ASSERT_EQ(m_log->getCount(), MsgLog::kEntryCount);
    ASSERT_EQ(m_log->getHead(), 0u);
    // This goes into slot 0, the start of the long page. Slots 1 and 2 would then be parts without
    // a beginning, so they are emptied and unlinked but still count as entries. The head moves to
    // 1, which makes slot 0 the last entry.
    add("newest\x02");
    EXPECT_EQ(m_log->getCount(), MsgLog::kEntryCount);
    EXPECT_EQ(m_log->getHead(), 1u);
    EXPECT_STREQ(m_log->getSlot(1).text, "") << "the old page's other parts are cleared";
    EXPECT_STREQ(m_log->getSlot(2).text, "");
    EXPECT_EQ(m_log->getSlot(2).link, MsgLog::kNoLink);
    EXPECT_STREQ(m_log->getEntry(MsgLog::kEntryCount - 1)->text, "newest\x02");
}

TEST_F(FieldMessageLog, LongNamesAreCutAtACharacterAndMarked) {
    struct Case {
        const char* what;
        std::string name;
        std::string stored;
    };
    // 32 characters of three bytes are 96 bytes, one more than a name can hold.
    std::string kana;
    for (int n = 0; n < 32; ++n) {
        kana += "\xE3\x81\x82";
    }
    // A stored name has at most 95 bytes. The two-byte mark leaves 93 for the name itself, which
    // is 31 whole three-byte characters, so no character is split.
    const Case cases[] = {
        {"95 bytes whole", std::string(95, 'n'), std::string(95, 'n')},
        {"96 bytes cut", std::string(96, 'n'), std::string(93, 'n') + kCutMark},
        {"three-byte characters", kana, kana.substr(0, 93) + kCutMark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log->clear();
        add("x\x02", 0, c.name.c_str());
        EXPECT_EQ(std::string(m_log->getEntry(0)->name), c.stored);
    }
}

TEST_F(FieldMessageLog, RestoredRecordsRelinkAndSkipEmptyOnes) {
    MsgLogEntry first;
    std::memset(first.text, 'a', sizeof first.text);  // a continued part has no terminator
    // An in-range link says that the page continues, but its number is stale after restoring.
    // append points it to the slot the next kept record really gets, here slot 1 although an empty
    // record came between.
    first.link = 7;
    MsgLogEntry empty;
    MsgLogEntry last;
    std::strcpy(last.text, "end\x02");
    last.link = 5000;  // out of range: the last part
    m_log->append(&first);
    m_log->append(&empty);
    m_log->append(&last);
    ASSERT_EQ(m_log->getCount(), 2u);
    EXPECT_EQ(m_log->getEntry(0)->link, m_log->slotOf(1));
    EXPECT_EQ(m_log->getEntry(1)->link, MsgLog::kNoLink);
    EXPECT_EQ(joined(1), std::string(384, 'a') + "end\x02");
}

class FieldMessageLogWindow : public FieldMessageLog {
protected:
    // A hold count of 1 is a fresh press; the reset to 0 makes the next call fresh again.
    void press(std::uint32_t action) {
        m_app.setActionHoldFrames(action, 1);
        m_log->update(kDt);
        m_app.setActionHoldFrames(action, 0);
    }
    // The count grows with the updates, so the first is a fresh press and the rest are a key held
    // down. The cursor treats the two differently at the ends of the list.
    void hold(std::uint32_t action, std::uint32_t frames) {
        for (std::uint32_t n = 1; n <= frames; ++n) {
            m_app.setActionHoldFrames(action, n);
            m_log->update(kDt);
        }
        m_app.setActionHoldFrames(action, 0);
    }
    void openLog() {
        m_app.setActionHoldFrames(kLogPad, 1);
        ASSERT_TRUE(m_log->tryOpen(false));
        m_app.setActionHoldFrames(kLogPad, 0);
        m_app.clearSceneCaptureRequest(3);
    }
    // The tests read the newest command: values[0] is the volume group and values[1] the volume it
    // goes to.
    std::vector<QueuedSoundCommand> musicVolumes() {
        return queuedSoundCommands(m_sound, FSoundBase::kFadeCategoryVolume);
    }
};

TEST_F(FieldMessageLogWindow, OpensOnTheNewestEntryAndItsCursorWrapsOnlyOnAFreshPress) {
    EXPECT_FALSE(m_log->tryOpen(false)) << "no log action";
    // The log action stays pressed through the next two refusals, so the missing press cannot be
    // what causes them.
    m_app.setActionHoldFrames(kLogPad, 1);
    m_log->setEnabled(false);
    EXPECT_FALSE(m_log->tryOpen(false)) << "disabled by a mini-game";
    m_log->setEnabled(true);
    EXPECT_FALSE(m_log->tryOpen(true)) << "no event while it asks for one";
    m_app.setActionHoldFrames(kLogPad, 0);

    for (int n = 0; n < 30; ++n) {
        add("line\x02");
    }
    openLog();
    EXPECT_TRUE(m_log->isOpen());
    // A reference to the live state, so the checks below see the cursor after each update without
    // asking again.
    const MsgLog::WindowState& state = m_log->getWindowState();
    EXPECT_EQ(state.cursor, 29u);
    // The list top plus the scroll is where entry 0 begins. Adding all 30 heights gives the bottom
    // of the newest entry.
    float bottom = MsgLog::kListTop + state.scroll[0].current;
    for (std::uint32_t k = 0; k < 30; ++k) {
        bottom += m_log->entryHeight(k);
    }
    EXPECT_FLOAT_EQ(bottom, MsgLog::kListBottom) << "the newest entry's bottom at the view's";

    press(6);
    EXPECT_EQ(state.cursor, 0u);
    // Action 14 moves one stop down, so the hold starts from entry 2 and has to run into the first
    // entry by its repeats.
    press(14);
    press(14);
    hold(kUpPad, 200);
    EXPECT_EQ(state.cursor, 0u) << "holding up into the first entry stays there";
    press(kUpPad);
    EXPECT_EQ(state.cursor, 29u) << "a fresh press wraps";
    press(kUpPad);
    EXPECT_EQ(state.cursor, 28u);
}

TEST_F(FieldMessageLogWindow, APageInThreePartsIsOneCursorStop) {
    // The entries are 0 for the first page, 1 to 3 for the long one and 4 for the last, so the
    // cursor can stand on 0, 3 and 4.
    add("a\x02");
    add(std::string(799, 'x') + "\x02");
    add("b\x02");
    openLog();
    const MsgLog::WindowState& state = m_log->getWindowState();
    EXPECT_EQ(state.cursor, 4u);
    press(kUpPad);
    EXPECT_EQ(state.cursor, 3u) << "the long page's last part";
    press(kUpPad);
    EXPECT_EQ(state.cursor, 0u) << "its other parts are passed over";
    press(14);
    EXPECT_EQ(state.cursor, 3u);
}

TEST_F(FieldMessageLogWindow, ClosingDuringAReplayStopsItAndGivesTheMusicBack) {
    // Five bytes of voice code, six letters and the page end make the 12. The length must be given
    // because the code contains zero bytes.
    add(std::string("\x11\x05\x00\x00\x00voiced\x02", 12));
    openLog();
    (void)musicVolumes();
    press(kConfirm);
    EXPECT_EQ(m_log->getWindowState().replayVoice, 5u);
    EXPECT_EQ(m_log->getWindowState().replayCursor, m_log->lastIndex());
    auto volumes = musicVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_DOUBLE_EQ(volumes.back().values[0], 0.0);
    EXPECT_NEAR(volumes.back().values[1], 0.6, 1e-6);
    // No update runs between the press and this call, so close itself has to end the replay and
    // queue the music's return.
    m_log->close();
    EXPECT_FALSE(m_log->isOpen());
    EXPECT_EQ(m_log->getWindowState().replayVoice, 0u);
    volumes = musicVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_NEAR(volumes.back().values[1], 1.0, 1e-6) << "group 0 back to 1.0";
    EXPECT_NEAR(volumes.back().values[2], 0.6, 1e-6);
}

}  // namespace
