/*
 * Runs the report screen as a state machine, from gathering the rows to the closing fade. open
 * fills the entry list with quests, and in mode 0 with missions too, and marks mode 0 rows as
 * reported; the points are credited later, as showEntries brings in each row. update is called
 * with the frame time and lets runStep act on m_state only when no message, awaited voice, effect
 * or step timer holds it. In mode 0 the steps go on to rank-ups and their rewards, in other modes
 * to a grade. Rank and rank points live in the host's work values, and m_index is reused as the
 * cursor over entries and then over rank-ups.
 */
#include "game/title/quest_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/missions/table_text_format.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_mgr.h"

namespace {

constexpr std::int32_t kOpenSe = 35034;
constexpr std::int32_t kRankUpSe = 35033;
constexpr std::int32_t kRewardSe = 35010;
constexpr std::int32_t kCountSe = 35032;
// The base of four consecutive sounds: showGrade adds the grade 0-3, so grade 2 plays 35037.
constexpr std::int32_t kGradeSe = 35035;
constexpr std::int32_t kScrollSe = 35005;
constexpr std::uint16_t kStartVoice = 26899;
constexpr std::uint16_t kNoRankVoice = 26900;
constexpr std::uint32_t kHookSituationWork = 83;
constexpr std::uint32_t kHookVoiceWork = 246;
constexpr std::uint32_t kMissionReportedFlag = 32;
constexpr std::uint32_t kRankAchievement = 2;
constexpr std::uint32_t kMissionCapacity = 400;
constexpr std::uint32_t kFormatBytes = 256;
// Row j sits at kRowTop + kRowPitch * j, so row 13 is at 160 + 38.5 * 13 = 660.5. getEntryAlpha
// holds that bottom edge and half the pitch (19.25) as plain numbers, which must change along with
// these two.
constexpr float kRowTop = 160.0f;
constexpr float kRowPitch = 38.5f;

// Chapter -1 takes every row. The row's chapter is read as a signed 16-bit number before it is
// compared.
bool inChapter(const QuestTable::QuestTitleData& row, std::int32_t chapter) {
    return chapter == -1 || static_cast<std::int16_t>(row.chapter) == chapter;
}

}  // namespace

void QuestReport::open(std::uint8_t mode, std::uint16_t speaker, std::int32_t chapter, std::int32_t endVoice) {
    // Closing first puts the host's mode word back when a report is still open. Otherwise the word
    // saved below would be the 0 written by the previous open, and the real one would be lost.
    close();
    QuestServices* host = m_owner != nullptr ? m_owner->getServices() : nullptr;
    const QuestTable* table = m_owner != nullptr ? m_owner->getTable() : nullptr;
    if (host == nullptr) {
        return;
    }
    m_savedModeWord = host->getModeWord();
    host->setModeWord(0);
    m_mode = mode;
    m_speaker = speaker;
    m_chapter = chapter;
    m_endVoice = endVoice;
    m_earned = 0;
    m_counting = 0;
    m_grade = 0;
    m_scroll = 0;
    m_scrolledOnce = false;
    // Without a matching chapter row the thresholds stay 0, and getGrade then answers 3 for any
    // number of points.
    m_thresholds[0] = m_thresholds[1] = m_thresholds[2] = 0;
    if (table != nullptr) {
        for (const ChapterData& row : table->chapters[1]) {
            if (row.used && static_cast<std::int16_t>(row.id) == chapter) {
                std::copy(row.thresholds, row.thresholds + 3, m_thresholds);
                break;
            }
        }
    }
    host->loadReportEffects();
    m_root.set(0.0f, 0.0f, 0);
    // The zero-time set above fixes the start, so the screen fades in from 0 over a quarter of a
    // second.
    m_root.set(1.0f, 0.25f, 3);
    m_scrollBar.set(0.0f, 0.0f, 0);
    m_prompt.set(0.0f, 0.0f, 0);
    m_pulsePhase = 0.0f;
    m_promptPulse = 1.0f;
    (void)m_entries.reset();
    if (table != nullptr) {
        for (const QuestTable::QuestTitleData& row : table->titles[1]) {
            if (!row.used || !inChapter(row, chapter)) {
                continue;
            }
            const std::uint8_t state = m_owner->getState(row.id);
            // Mode 0 takes quests that are accepted, taken and not yet reported; any other mode
            // lists those already reported and changes no quest state.
            const bool take = mode == 0 ? (state & QuestMgr::kAccepted) != 0 && (state & QuestMgr::kReported) == 0 &&
                                              m_owner->isTaken(row.id)
                                        : (state & QuestMgr::kReported) != 0;
            if (!take) {
                continue;
            }
            if (mode == 0) {
                m_owner->setState(row.id, QuestMgr::kReported);
            }
            Entry entry;
            entry.quest = row.id;
            entry.missed = (m_owner->getState(row.id) & QuestMgr::kMissed) != 0;
            // A missed quest still gets its row, but with neither points nor bonus.
            entry.points = entry.missed ? 0 : row.param2;
            entry.bonus = entry.missed ? 0 : m_owner->getBonusPoints(row.id);
            (void)m_entries.pushBack(entry);
        }
    }
    if (mode == 0) {
        // Static storage keeps about 2,400 bytes off the stack. The arrays are shared by all
        // calls, and values from an earlier report may remain past count, so only the first count
        // elements may be read.
        static std::uint16_t ids[kMissionCapacity];
        static std::uint32_t points[kMissionCapacity];
        const std::uint32_t count = host->listReportableMissions(ids, points, kMissionCapacity);
        for (std::uint32_t n = 0; n < count && n < kMissionCapacity; ++n) {
            host->setMissionFlag(ids[n], kMissionReportedFlag);
            Entry entry;
            entry.mission = ids[n];
            entry.points = static_cast<std::uint16_t>(points[n]);
            (void)m_entries.pushBack(entry);
        }
    }
    // Needs m_scroll at 0 and the list complete: it puts each row, still invisible, at the place
    // it will appear from.
    layoutEntries(0, 0);
    m_rankAtOpening = host->getWork(QuestMgr::kRankWork);
    m_rankPointsAtOpening = host->getWork(QuestMgr::kRankPointsWork);
    for (std::uint32_t rank = 0; rank < kRanks; ++rank) {
        m_highlights[rank].set(static_cast<std::int32_t>(rank) == m_rankAtOpening ? 1.0f : 0.0f, 0.0f, 0);
    }
    (void)m_rankUps.reset();
    m_voiceRead = m_voiceWrite = 0;
    m_currentVoice = kNoVoice;
    m_waitForVoice = false;
    m_badgeRequested = m_badgeStarted = false;
    m_badgeTime = 0.0f;
    m_gradeShown = false;
    m_gradeTime = 0.0f;
    m_stepTimer = 0.0f;
    m_messageTimer = 0.0f;
    m_rewardGiven = false;
    host->setWork(QuestMgr::kReportWork, 0);
    host->playSe(kOpenSe);
    m_state = 1;
    if (m_owner->getView() != nullptr) {
        m_owner->getView()->openReport(*this);
    }
}

// Does nothing when already closed, so a stale mode word is never written back. The view is told
// before the lists are emptied.
void QuestReport::close() {
    if (m_state == 0) {
        return;
    }
    QuestServices* host = m_owner != nullptr ? m_owner->getServices() : nullptr;
    if (host != nullptr) {
        host->setModeWord(m_savedModeWord);
        host->releaseReportEffects();
    }
    if (m_owner != nullptr && m_owner->getView() != nullptr) {
        m_owner->getView()->closeReport();
    }
    m_state = 0;
    (void)m_entries.reset();
    (void)m_rankUps.reset();
}

void QuestReport::render() {
    if (m_state == 0 || m_root.current <= 0.0f || m_owner == nullptr || m_owner->getView() == nullptr) {
        return;
    }
    m_owner->getView()->renderReport(*this);
}

// Tests from the highest threshold down, which relies on them rising. With 10, 20 and 30, 25
// points give grade 2 and 9 points give grade 0.
std::uint32_t QuestReport::getGrade() const {
    if (m_earned >= m_thresholds[2]) {
        return 3;
    }
    if (m_earned >= m_thresholds[1]) {
        return 2;
    }
    return m_earned >= m_thresholds[0] ? 1 : 0;
}

float QuestReport::getEntryAlpha(const Entry& entry) const {
    const float y = entry.y.current;
    float band = 1.0f;
    if (y >= 660.5f) {
        band = (19.25f - (y - 660.5f)) / 19.25f;
    } else if (y < kRowTop) {
        band = (y - kRowTop + 19.25f) / 19.25f;
    }
    return std::max(0.0f, band) * entry.alpha.current * m_root.current;
}

// Kind 0 places all rows at once for the start; any other kind glides the shown rows to their
// places for the current m_scroll. step only picks the duration: 0.25 for 0, 0.015 for one row,
// 0.075 for more.
void QuestReport::layoutEntries(std::uint32_t kind, std::int32_t step) {
    for (std::uint32_t i = 0; i < m_entries.count(); ++i) {
        Entry& entry = m_entries[i];
        // Signed, because rows scrolled off the top have a negative place: row 0 with m_scroll 2
        // gives -2 and y 83.
        const float j = static_cast<float>(static_cast<std::int32_t>(i) - static_cast<std::int32_t>(m_scroll));
        if (kind == 0) {
            entry.x.set(30.0f, 0.0f, 0);
            // Rows beyond the 13th place wait stacked at the bottom one, y 660.5, until
            // showEntries reaches them.
            entry.y.set(kRowTop + kRowPitch * std::min(j, 13.0f), 0.0f, 0);
            entry.alpha.set(0.0f, 0.0f, 0);
            continue;
        }
        if (!entry.shown) {
            continue;
        }
        const float time = step == 0 ? 0.25f : (std::abs(step) == 1 ? 0.015f : 0.075f);
        entry.x.set(80.0f, time, 3);
        entry.y.set(kRowTop + kRowPitch * j, time, 3);
        entry.alpha.set(1.0f, time, 3);
    }
}

// atOnce plays straight away and drops whatever is waiting; otherwise the voice joins a ring that
// updateVoices plays in order.
void QuestReport::queueVoice(std::uint16_t voice, bool atOnce) {
    QuestServices* host = m_owner != nullptr ? m_owner->getServices() : nullptr;
    if (atOnce) {
        if (host != nullptr) {
            (void)host->playVoice(m_speaker, voice);
        }
        m_voiceRead = m_voiceWrite = 0;
        return;
    }
    // One slot always stays free, so that equal read and write positions can only mean an empty
    // queue.
    const std::uint32_t next = (m_voiceWrite + 1) % kVoiceSlots;
    if (next == m_voiceRead) {
        // Seven wait already: the new one is dropped.
        return;
    }
    m_voices[m_voiceWrite] = Voice{m_speaker, voice, 1, 0.5f};
    m_voiceWrite = next;
}

// Asks the system script which voice fits the situation. The exchange goes through two work
// values: the situation in one, the voice number out of the other, with 0xFFFF for none.
void QuestReport::playHookVoice(std::int32_t situation, bool wait) {
    QuestServices* host = m_owner != nullptr ? m_owner->getServices() : nullptr;
    if (host == nullptr) {
        return;
    }
    // Cleared before the call so that an answer from an earlier call is not taken for this one.
    host->setWork(kHookVoiceWork, 0);
    host->setWork(kHookSituationWork, situation);
    host->runSystemFunction("FC_GetQuestReportVoice");
    const std::int32_t voice = host->getWork(kHookVoiceWork);
    if (voice == 0xFFFF) {
        return;
    }
    (void)host->playVoice(m_speaker, static_cast<std::uint16_t>(voice));
    m_currentVoice = static_cast<std::uint16_t>(voice);
    // If the voice could not be played, update finds it not playing and drops the wait, so the
    // steps do not get stuck.
    m_waitForVoice = wait;
}

// Moves the head of the queue one state per frame: 1 to be played, 2 playing, 3 the half-second
// pause after it, 4 done and its slot freed. A voice that fails to play goes from 1 straight to 4
// without the pause. Queued voices never set m_waitForVoice themselves.
void QuestReport::updateVoices(float dt) {
    if (m_voiceRead == m_voiceWrite) {
        return;
    }
    QuestServices* host = m_owner->getServices();
    Voice& head = m_voices[m_voiceRead];
    switch (head.state) {
        case 1:
            head.state = host->playVoice(head.speaker, head.voice) ? 2 : 4;
            if (head.state == 2) {
                m_currentVoice = head.voice;
            }
            break;
        case 2:
            if (!host->isVoicePlaying(head.voice)) {
                head.state = 3;
            }
            break;
        case 3:
            head.delay -= dt;
            if (head.delay <= 0.0f) {
                head.state = 4;
            }
            break;
        default: m_voiceRead = (m_voiceRead + 1) % kVoiceSlots; break;
    }
}

void QuestReport::formatMessage(std::int32_t text, const char* a, const char* b) {
    QuestServices* host = m_owner->getServices();
    const char* format = host->findText(text);
    // The table's text is the format: only its own conversions take the
    // arguments, and the result is cut to the buffer.
    BoundedText<kFormatBytes> line;
    // A missing text or argument becomes an empty string; rankMessage passes null for the second
    // argument.
    line.appendf(format != nullptr ? format : "", a != nullptr ? a : "", b != nullptr ? b : "");
    host->showMessageText(line.c_str());
}

// Adds the row to the report's total in every mode, but raises rank points and rank only in mode
// 0, so viewing reported quests again credits nothing twice. The sums are kept to 16 bits.
void QuestReport::addEntryPoints(const Entry& entry) {
    QuestServices* host = m_owner->getServices();
    const std::uint16_t points = static_cast<std::uint16_t>(entry.points + entry.bonus);
    m_earned = static_cast<std::uint16_t>(m_earned + points);
    if (m_mode != 0) {
        return;
    }
    const std::int32_t rankPoints =
        static_cast<std::uint16_t>(host->getWork(QuestMgr::kRankPointsWork) + static_cast<std::int32_t>(points));
    host->setWork(QuestMgr::kRankPointsWork, rankPoints);
    const QuestTable* table = m_owner->getTable();
    std::int32_t rank = host->getWork(QuestMgr::kRankWork);
    const std::int32_t limit = m_owner->getRankLimit();
    // One row can lift several ranks, and each is recorded for its own message and reward. From
    // rank 2, with rows 3 and 4 needing 50 and 80 points, 85 points record 3 and 4, if the limit
    // allows and rank 5 needs more.
    while (rank < limit && table != nullptr) {
        const QuestTable::QuestRankData* row = table->findRank(static_cast<std::uint16_t>(rank + 1));
        if (row == nullptr || rankPoints < row->points) {
            break;
        }
        ++rank;
        (void)m_rankUps.pushBack(rank);
        host->setWork(QuestMgr::kRankWork, rank);
    }
    if (rank >= 7) {
        host->unlockTrophy(kRankAchievement);
    }
}

void QuestReport::scrollBy(std::int32_t rows) {
    const std::int32_t maxOffset = static_cast<std::int32_t>(m_entries.count()) - static_cast<std::int32_t>(kVisibleRows);
    const std::int32_t offset = std::clamp(static_cast<std::int32_t>(m_scroll) + rows, 0, std::max(0, maxOffset));
    // The distance really moved, after clamping: with a largest offset of 6, scrolling 13 from 4
    // gives a step of 2. At either end it is 0, and the sound still plays.
    const std::int32_t step = offset - static_cast<std::int32_t>(m_scroll);
    m_scroll = static_cast<std::uint32_t>(offset);
    m_owner->getServices()->playSe(kScrollSe);
    layoutEntries(1, step);
}

// Brings in one row per call, 0.2 seconds apart, and credits its points. One more call after the
// last row marks that row shown and chooses the next state. An empty list passes through in a
// single call.
void QuestReport::showEntries() {
    if (m_index == 0) {
        queueVoice(kStartVoice, false);
    }
    // A row counts as shown only from the next call on, so layoutEntries does not disturb the
    // slide-in of the newest one.
    if (m_index > 0 && m_index - 1 < m_entries.count()) {
        m_entries[m_index - 1].shown = true;
    }
    if (m_index < m_entries.count()) {
        // From index 14 on the list moves up a row for each new one. There m_scroll becomes 1, row
        // 13 glides to place 12, and row 14 slides in at place 13, where it was already waiting.
        if (m_index > 13) {
            ++m_scroll;
            if (!m_scrolledOnce) {
                m_scrolledOnce = true;
                m_scrollBar.set(1.0f, 0.25f, 3);
            }
            layoutEntries(1, 1);
        }
        Entry& entry = m_entries[m_index];
        entry.x.set(80.0f, 0.25f, 3);
        entry.alpha.set(1.0f, 0.25f, 3);
        addEntryPoints(entry);
        ++m_index;
        m_stepTimer = 0.2f;
        return;
    }
    m_stepTimer = m_entries.count() != 0 ? 0.4f : 0.0f;
    m_index = 0;
    m_state = m_mode == 0 ? 4 : 13;
}

// Goes to state 5 in both cases; without rank-ups rankMessage then passes straight on to the end.
void QuestReport::rankResult() {
    QuestServices* host = m_owner->getServices();
    if (m_rankUps.count() != 0) {
        const std::int32_t rank = host->getWork(QuestMgr::kRankWork);
        host->playReportEffect(0, 960.0f, 540.0f);
        host->playSe(kRankUpSe);
        queueVoice(rank <= 6 ? 26901 : (rank == 7 ? 26902 : (rank == 8 ? 26903 : 26904)), false);
        m_badgeRequested = true;
        m_stepTimer = 0.4f;
    } else {
        queueVoice(kNoRankVoice, false);
    }
    m_index = 0;
    m_state = 5;
}

// Shares m_index with rankReward, which advances it. The states go 5, 6, 7 and back to 5 for each
// rank, and the open message holds back the reward until it is closed.
void QuestReport::rankMessage() {
    if (m_index >= m_rankUps.count()) {
        m_stepTimer = 0.3f;
        m_index = 0;
        m_state = 14;
        return;
    }
    // Each rank reached has its message and then its reward.
    const QuestTable* table = m_owner->getTable();
    const QuestTable::QuestRankData* row =
        table != nullptr ? table->findRank(static_cast<std::uint16_t>(m_rankUps[m_index])) : nullptr;
    if (row != nullptr) {
        formatMessage(914, row->name.text(), nullptr);
        // The shortest time the message stays up before a button can close it.
        m_messageTimer = 0.5f;
    }
    m_stepTimer = 0.2f;
    m_state = 6;
}

void QuestReport::rankReward() {
    QuestServices* host = m_owner->getServices();
    if (m_index < m_rankUps.count()) {
        const std::int32_t rank = m_rankUps[m_index];
        const std::uint16_t item = m_owner->getRankRewardItem(static_cast<std::uint32_t>(rank), true);
        // 9999 also stands for no reward. Such a rank, or an item without a row, gets no message,
        // but the index still moves on.
        if (item != QuestBoard::kEmpty && host->hasItem(item)) {
            if (!m_rewardGiven) {
                // Ranks were recorded in rising order, so the last is the highest. The voice plays
                // with the first reward only and is chosen by that rank: ranks 5 and 6 together
                // give 26906.
                const std::int32_t highest = m_rankUps[m_rankUps.count() - 1];
                queueVoice(highest > 8 ? 26907 : (highest > 5 ? 26906 : 26905), false);
            }
            host->playSe(kRewardSe);
            // formatMessage takes only strings, so the icon number is turned into text; 16 bytes
            // hold any 32-bit value with its sign.
            char icon[16];
            (void)std::snprintf(icon, sizeof icon, "%d", static_cast<int>(host->getItemIcon(item)));
            formatMessage(916, icon, host->getItemName(item));
            host->addPartyItem(item);
            m_messageTimer = m_rewardGiven ? 1.0f : 0.5f;
            m_rewardGiven = true;
        }
        ++m_index;
        // The next rank's message, then its reward.
        m_stepTimer = m_index < m_rankUps.count() ? 0.2f : 0.3f;
        m_state = m_index < m_rankUps.count() ? 7 : 14;
        return;
    }
    m_stepTimer = 0.3f;
    m_state = 14;
}

void QuestReport::showGrade() {
    m_grade = getGrade();
    m_gradeShown = true;
    m_gradeTime = 0.0f;
    playHookVoice(1, true);
    m_owner->getServices()->playSe(kGradeSe + static_cast<std::int32_t>(m_grade));
    m_state = 14;
}

// Waits for decide, cancel or an event, then leaves; in mode 0 a parting voice holds state 17, and
// so the fade-out, until it ends. Scrolling is possible only when the rows do not all fit.
void QuestReport::waitForEnd() {
    QuestServices* host = m_owner->getServices();
    if (host->isPadAction(2, 1) || host->isPadAction(1, 1) || host->isEventBusy()) {
        if (m_mode == 0 && m_endVoice != 1) {
            playHookVoice(0, true);
        }
        m_prompt.set(0.0f, 0.1f, 3);
        m_state = 17;
        return;
    }
    if (m_entries.count() <= kVisibleRows) {
        return;
    }
    if (host->isPadAction(12, 2)) {
        scrollBy(-1);
    } else if (host->isPadAction(14, 2)) {
        scrollBy(1);
    } else if (host->isPadAction(15, 2)) {
        scrollBy(-13);
    } else if (host->isPadAction(13, 2)) {
        scrollBy(13);
    }
}

// Mode 0 runs 1, 2, 4, 5, then 6 and 7 for the rank-ups, and 14 to 18; other modes go from 2 to 13
// and then 14 to 18. State 2 repeats for each row, and 16 until the player ends it.
void QuestReport::runStep() {
    switch (m_state) {
        case 1:
            m_index = 0;
            m_stepTimer = 0.5f;
            m_state = 2;
            break;
        case 2: showEntries(); break;
        case 4: rankResult(); break;
        case 5: rankMessage(); break;
        case 6: rankReward(); break;
        case 7: m_state = 5; break;
        case 13: showGrade(); break;
        case 14: m_state = 15; break;
        case 15:
            m_prompt.set(1.0f, 0.25f, 3);
            m_state = 16;
            break;
        case 16: waitForEnd(); break;
        case 17:
            m_root.set(0.0f, 0.25f, 3);
            m_state = 18;
            break;
        case 18:
            // The report is closed only once the fade is over, as close makes render stop at once.
            if (!m_root.isRunning()) {
                close();
            }
            break;
        default: break;
    }
}

void QuestReport::update(float frameTime) {
    if (m_state == 0 || m_owner == nullptr || m_owner->getServices() == nullptr) {
        return;
    }
    QuestServices* host = m_owner->getServices();
    m_pulsePhase += frameTime;
    while (m_pulsePhase >= 2.0f) {
        m_pulsePhase -= 2.0f;
    }
    // Folds the two-second phase into a rise and fall, so the prompt swings between 0.75 and 1.
    // Phases 0.5 and 1.5 both give t 0.5 and a pulse of 0.875.
    const float t = m_pulsePhase < 1.0f ? m_pulsePhase : 2.0f - m_pulsePhase;
    m_promptPulse = 0.75f + 0.25f * (0.5f - 0.5f * std::cos(t * 3.14159265f));
    bool wait = false;
    if (host->isMessageOpen()) {
        m_messageTimer = std::max(0.0f, m_messageTimer - frameTime);
        if (m_messageTimer <= 0.0f && (host->isPadAction(2, 1) || host->isPadAction(1, 1) || host->isEventBusy())) {
            host->closeMessage();
        }
        // Set even in the frame that closes the message, so the same button press cannot also
        // reach a step such as waitForEnd.
        wait = true;
    }
    if (m_waitForVoice && m_currentVoice != kNoVoice && host->isVoicePlaying(m_currentVoice)) {
        wait = true;
    } else {
        m_waitForVoice = false;
    }
    if (host->isReportEffectPlaying()) {
        wait = true;
    }
    // Runs down alongside messages and voices, not after them. The frame that takes it to zero
    // still waits, so the step comes a frame later at the earliest.
    if (m_stepTimer > 0.0f) {
        m_stepTimer -= frameTime;
        wait = true;
    }
    if (!wait) {
        runStep();
    }
    // runStep may just have closed the report, so nothing below may touch it.
    if (m_state == 0) {
        return;
    }
    // The displayed total climbs by one point per frame with a sound each time, so 30 points take
    // 30 frames. It does not hold back the steps.
    if (m_counting < m_earned) {
        host->playSe(kCountSe);
        ++m_counting;
    }
    // Happens once per report: the highlight moves from the rank at opening to the rank now
    // reached.
    if (m_badgeRequested && !m_badgeStarted) {
        m_badgeStarted = true;
        m_badgeTime = 0.0f;
        const std::int32_t rank = host->getWork(QuestMgr::kRankWork);
        for (std::uint32_t r = 0; r < kRanks; ++r) {
            m_highlights[r].set(static_cast<std::int32_t>(r) == rank ? 1.0f : 0.0f, 0.3f, 2);
        }
    }
    if (m_badgeStarted) {
        m_badgeTime += frameTime;
    }
    if (m_gradeShown) {
        m_gradeTime += frameTime;
    }
    // Movements and voices advance even while the steps wait.
    m_root.update(frameTime);
    m_prompt.update(frameTime);
    m_scrollBar.update(frameTime);
    for (Entry& entry : m_entries) {
        entry.x.update(frameTime);
        entry.y.update(frameTime);
        entry.alpha.update(frameTime);
    }
    for (LerpedValue<float>& highlight : m_highlights) {
        highlight.update(frameTime);
    }
    updateVoices(frameTime);
}
