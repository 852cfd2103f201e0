/*
 * Keeps each quest's progress in fixed-size byte records and runs the quest board on top of them.
 * QuestMgr finds a record through getQuestSave, changes its state bits, step list and bonus points
 * in place, and works out rewards, achievements and ranks from the table and those records.
 * QuestBoard lists some quests and moves through opening, browsing, detail and closing, reading
 * and setting states through its owner. Input, sounds, flags and work values go through
 * QuestServices. attach has to come before reset, which clears the records where attach placed
 * them.
 */
#include "game/title/quest_mgr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_text.h"

namespace {

constexpr std::uint32_t kStateByte = 2;
constexpr std::uint32_t kStepListByte = 4;
constexpr std::uint32_t kBonusByte = 36;
constexpr std::uint32_t kStepBitsByte = 40;
constexpr std::uint8_t kKnownStep = 31;
// Quests the achievement leaves out (they count for the mission condition).
constexpr std::uint32_t kNotForAchievement[] = {10, 19, 20, 21, 29};
constexpr std::uint32_t kMissionCapacity = 400;
// The master quartz a rank hands out at level 9.
constexpr std::uint16_t kRankQuartz = 3607;

std::uint32_t stepBits(const std::uint8_t* record) {
    std::uint32_t bits = 0;
    // Copied rather than read through a cast pointer, since the record is a plain byte array that
    // promises no alignment.
    std::memcpy(&bits, record + kStepBitsByte, sizeof bits);
    return bits;
}

void setStepBits(std::uint8_t* record, std::uint32_t bits) { std::memcpy(record + kStepBitsByte, &bits, sizeof bits); }

void clearRecord(std::uint8_t* record) {
    std::memset(record, 0, QuestMgr::kRecordBytes);
    // Has to follow the zero fill: getStepCount looks for kNoStep, and a list of zeros would read
    // as steps already added.
    std::memset(record + kStepListByte, QuestMgr::kNoStep, QuestMgr::kSteps);
}

// The quest rows are set 1 of the table, in file order.
const QuestTable::QuestTitleData* questRow(const QuestTable* table, std::uint32_t quest) {
    if (table == nullptr) {
        return nullptr;
    }
    for (const QuestTable::QuestTitleData& row : table->titles[1]) {
        if (row.used && row.id == quest) {
            return &row;
        }
    }
    return nullptr;
}

// Compares the whole value, not one bit: a row with flags 3 is counted.
bool notCounted(const QuestTable::QuestTitleData& row) { return row.flags == 1; }

QuestScreenViewMaker g_questViewMaker = nullptr;

}  // namespace

void setQuestScreenViewMaker(QuestScreenViewMaker maker) { g_questViewMaker = maker; }

QuestScreenView* makeQuestScreenView() { return g_questViewMaker != nullptr ? g_questViewMaker() : nullptr; }

QuestServices* QuestBoard::services() const { return m_owner != nullptr ? m_owner->getServices() : nullptr; }

void QuestBoard::open(const QuestTable* table, std::uint8_t variant, const std::uint16_t* quests) {
    m_table = table;
    m_variant = variant;
    m_count = 0;
    // Reads kListSize entries whatever they hold, so the caller's array must be that long. Empty
    // and unknown ids are dropped and the rest move up, so the cursor never meets a gap.
    for (std::uint32_t i = 0; i < kListSize; ++i) {
        if (quests[i] == kEmpty) {
            continue;
        }
        if (questRow(table, quests[i]) == nullptr) {
            frameworkLog(1, "未登録QuestID: %d", quests[i]);
            continue;
        }
        m_quests[m_count++] = quests[i];
    }
    m_cursor = 0;
    m_detailQuest = kEmpty;
    (void)m_lines.reset();
    m_listAlpha.set(0.0f, 0.0f, 0);
    m_panelAlpha.set(0.0f, 0.0f, 0);
    m_frameAlpha.set(0.0f, 0.0f, 0);
    // Only the frame fades in now; the list waits until update leaves kOpening.
    m_frameAlpha.set(1.0f, 0.25f, 3);
    m_timer = 0.0f;
    m_state = kOpening;
    // Comes last, since the view is handed the board and may read any field set above.
    if (m_owner != nullptr && m_owner->getView() != nullptr) {
        m_owner->getView()->openBoard(*this);
    }
}

void QuestBoard::close() {
    // The state test lets reset and release call close at any time without telling the view twice.
    if (m_state != kClosed && m_owner != nullptr && m_owner->getView() != nullptr) {
        m_owner->getView()->closeBoard();
    }
    (void)m_lines.reset();
    m_count = 0;
    m_detailQuest = kEmpty;
    m_state = kClosed;
}

void QuestBoard::render() {
    if (m_state != kClosed && m_owner != nullptr && m_owner->getView() != nullptr) {
        m_owner->getView()->renderBoard(*this);
    }
}

void QuestBoard::update(float frameTime) {
    if (m_state == kClosed) {
        return;
    }
    m_timer += frameTime;
    m_frameAlpha.update(frameTime);
    QuestServices* host = services();
    if (m_state == kOpening) {
        if (m_timer > 1.0f) {
            m_listAlpha.set(1.0f, 0.25f, 3);
            if (host != nullptr) {
                host->playSe(30449);
            }
            m_state = kBrowsing;
        }
        return;
    }
    m_listAlpha.update(frameTime);
    m_panelAlpha.update(frameTime);
    // Input waits until both fades are over. This also delays the close in kClosing until the list
    // has faded out, and it guarantees a host for the code below, updateBrowsing included, which
    // does not check for one.
    if (m_listAlpha.isRunning() || m_panelAlpha.isRunning() || host == nullptr) {
        return;
    }
    const bool busy = host->isEventBusy();
    // An open message takes all input. The update that closes it does nothing more, so the same
    // press cannot also act on the board.
    if (host->isMessageOpen()) {
        if (host->isPadAction(1, 1) || host->isPadAction(2, 1) || busy) {
            host->closeMessage();
        }
        return;
    }
    if (m_state == kBrowsing) {
        updateBrowsing();
    } else if (m_state == kDetail) {
        if (host->isGameAction(1001)) {
            host->playSe(m_variant == 1 ? 35003 : 35028);
            m_panelAlpha.set(0.0f, 0.25f, 3);
            m_state = kBrowsing;
        }
    } else if (m_state == kClosing) {
        close();
    }
}

void QuestBoard::updateBrowsing() {
    QuestServices* host = services();
    // A busy event opens the detail just as action 1000 does, without waiting for the player.
    if (host->isGameAction(1000) || host->isEventBusy()) {
        host->playSe(m_variant == 1 ? 35002 : 35027);
        showDetail();
        return;
    }
    if (host->isGameAction(1001)) {
        for (std::uint32_t n = 0; n < m_count; ++n) {
            // One quest still at state 0 keeps the board open. showDetail sets kKnown on a quest
            // not yet taken, so opening each detail once is enough to let the board close.
            if (m_owner != nullptr && m_owner->getState(m_quests[n]) == 0) {
                // Every listed quest is looked at before the board closes.
                host->showMessage(466);
                host->playSe(35004);
                return;
            }
        }
        host->playSe(m_variant == 1 ? 35003 : 35028);
        m_listAlpha.set(0.0f, 0.25f, 3);
        m_frameAlpha.set(0.0f, 0.0f, 0);
        m_state = kClosing;
        return;
    }
    // Without this, m_count - 1 below would wrap round on an empty list.
    if (m_count == 0) {
        return;
    }
    // Single steps stop at both ends of the list; the other two actions jump to the first and the
    // last quest.
    if (host->isPadAction(12, 2) && m_cursor > 0) {
        --m_cursor;
    } else if (host->isPadAction(14, 2) && m_cursor + 1 < m_count) {
        ++m_cursor;
    } else if (host->isPadAction(15, 2)) {
        m_cursor = 0;
    } else if (host->isPadAction(13, 2)) {
        m_cursor = m_count - 1;
    }
}

void QuestBoard::showDetail() {
    if (m_cursor >= m_count || m_owner == nullptr) {
        return;
    }
    const std::uint16_t quest = m_quests[m_cursor];
    // Accepting or missing a quest clears kKnown, and setting it here again would undo that.
    if (!m_owner->isTaken(quest)) {
        m_owner->setState(quest, QuestMgr::kKnown);
    }
    m_detailQuest = quest;
    const QuestTable::QuestTextData* step = m_table != nullptr ? m_table->findText(quest, 31, 1) : nullptr;
    const char* text = step != nullptr ? step->text.text() : "";
    QuestServices* host = services();
    // Without services the text is taken as UTF-8.
    splitQuestText(text, host == nullptr || host->isUtf8Text(text), m_lines);
    m_panelAlpha.set(1.0f, 0.25f, 3);
    m_state = kDetail;
}

void QuestMgr::attach(QuestServices* services, std::uint8_t* savedRecords) {
    m_services = services;
    // Only the pointer is kept, so the memory must hold kSavedQuests records and outlive its use
    // here.
    m_saved = savedRecords;
    m_board.setOwner(this);
    m_report.setOwner(this);
}

void QuestMgr::reset(const QuestTable* table) {
    m_table = table;
    m_board.setOwner(this);
    m_report.setOwner(this);
    m_board.close();
    m_report.close();
    for (std::uint32_t quest = 0; quest < kSavedQuests; ++quest) {
        // clearRecord does not check for null, so kSavedQuests must not exceed kQuestCount, where
        // getQuestSave stops.
        clearRecord(getQuestSave(quest));
    }
    m_rankUpCache = false;
    // A count of 0 makes the next canRankUp compute afresh.
    m_rankUpCalls = 0;
}

void QuestMgr::release() {
    m_board.close();
    m_report.release();
}

std::uint16_t QuestMgr::getRankRewardItem(std::uint32_t rank, bool allowAlternative) {
    // The range test comes before the cast, which would otherwise turn rank 65537 into rank 1.
    const QuestTable::QuestRankData* row =
        m_table != nullptr && rank <= 0xFFFF ? m_table->findRank(static_cast<std::uint16_t>(rank)) : nullptr;
    if (row == nullptr) {
        return QuestBoard::kEmpty;
    }
    std::uint16_t item = row->rewardItem;
    // A flag number of 0 means the row has no alternative, so it is not looked up.
    if (allowAlternative && row->altRewardFlag != 0 && m_services != nullptr && m_services->checkFlag(row->altRewardFlag)) {
        item = row->altRewardItem;
    }
    // Asking for this item has a side effect: each call passes it on to have its level raised.
    if (item == kRankQuartz && m_services != nullptr) {
        m_services->raiseMasterQuartzLevel(item, 9);
    }
    return item;
}

std::uint8_t* QuestMgr::getQuestSave(std::uint32_t quest) {
    if (quest >= kQuestCount) {
        frameworkLog(1, "getQuestSave QuestNo[%d]\n", static_cast<int>(quest));
        return nullptr;
    }
    // Both stores use the same offset for a quest. Low numbers live in the attached memory when
    // there is some, the rest in m_own. The pointer leads into the live store, so writes through
    // it take effect at once.
    if (quest < kSavedQuests && m_saved != nullptr) {
        return m_saved + quest * kRecordBytes;
    }
    return m_own + quest * kRecordBytes;
}

std::int32_t QuestMgr::work(std::uint32_t n) const { return m_services != nullptr ? m_services->getWork(n) : 0; }

void QuestMgr::setWorkValue(std::uint32_t n, std::int32_t value) {
    if (m_services != nullptr) {
        m_services->setWork(n, value);
    }
}

void QuestMgr::setState(std::uint32_t quest, std::uint8_t bits) {
    std::uint8_t* record = getQuestSave(quest);
    if (record == nullptr) {
        return;
    }
    // Must run before the bits are stored, as the old state tells whether this is the first
    // acceptance. Accepting the same quest twice therefore counts once. The test is for exactly
    // kAccepted, so a combination of bits is not counted here.
    if (bits == kAccepted && (record[kStateByte] & kAccepted) == 0 && questRow(m_table, quest) != nullptr) {
        setWorkValue(kAcceptedWork, work(kAcceptedWork) + 1);
    }
    // Seeing a quest also records step 31, the step whose text showDetail looks up.
    if (bits == kKnown) {
        addStep(quest, kKnownStep);
    }
    record[kStateByte] |= bits;
    if (bits == kAccepted || bits == kMissed) {
        record[kStateByte] &= static_cast<std::uint8_t>(~kKnown);
    }
    // Comes after the store, so that the quest just accepted is included in the count.
    if ((bits & kAccepted) != 0) {
        checkAchievement();
    }
}

void QuestMgr::checkAchievement() {
    if (m_table == nullptr) {
        return;
    }
    std::int32_t accepted = 0;
    std::int32_t counted = 0;
    for (const QuestTable::QuestTitleData& row : m_table->titles[1]) {
        // The id test also guarantees a record, which is read below without a null check.
        if (!row.used || notCounted(row) || row.id >= kQuestCount) {
            continue;
        }
        const std::uint8_t* record = getQuestSave(row.id);
        if ((record[kStateByte] & kAccepted) == 0) {
            continue;
        }
        // Two totals are kept: with quests 9, 10 and 11 accepted, accepted is 3 and goes to the
        // mission condition, while counted is 2 and decides the trophy.
        ++accepted;
        bool left = false;
        for (std::uint32_t quest : kNotForAchievement) {
            left = left || row.id == quest;
        }
        counted += left ? 0 : 1;
    }
    frameworkLog(0, "check Quest Trophy %d/%d\n", counted, m_table->trophyQuestCount);
    if (m_services == nullptr) {
        return;
    }
    m_services->setMissionCondition(kAchievementCondition, accepted);
    // Stays true once reached, so later acceptances ask for the unlock again.
    if (counted >= m_table->trophyQuestCount) {
        m_services->unlockTrophy(kQuestAchievement);
    }
}

void QuestMgr::clearState(std::uint32_t quest, std::uint8_t bits) {
    if (std::uint8_t* record = getQuestSave(quest)) {
        // Only the state byte changes; the step list and the work value raised at acceptance stay
        // as they are.
        record[kStateByte] &= static_cast<std::uint8_t>(~bits);
    }
}

std::uint8_t QuestMgr::getState(std::uint32_t quest) {
    const std::uint8_t* record = getQuestSave(quest);
    return record != nullptr ? record[kStateByte] : 0;
}

void QuestMgr::markMissed(std::uint32_t quest) {
    // Of the low three bits only kKnown may be set, so a quest that has moved on is left alone.
    // setState then clears kKnown, and a second call does nothing.
    if ((getState(quest) & 0x7) == kKnown) {
        setState(quest, kMissed);
    }
}

bool QuestMgr::isStarted(std::uint32_t quest) { return (getState(quest) & 0xF) != 0; }

bool QuestMgr::isTaken(std::uint32_t quest) { return (getState(quest) & (kAccepted | kReported | kMissed)) != 0; }

bool QuestMgr::testState(std::uint32_t quest, std::uint8_t bits) {
    const std::uint8_t state = getState(quest);
    // kKnown is special: it holds only while the quest is not accepted, reported or missed. For
    // other values one matching bit is enough.
    if (bits == kKnown) {
        return (state & (kAccepted | kReported | kMissed)) == 0 && (state & kKnown) != 0;
    }
    return (state & bits) != 0;
}

void QuestMgr::addStep(std::uint32_t quest, std::uint32_t step) {
    std::uint8_t* record = getQuestSave(quest);
    if (record == nullptr) {
        return;
    }
    // Numbers that differ by kSteps share one bit, so only steps below kSteps can be told apart.
    const std::uint32_t bit = 1u << (step % kSteps);
    const std::uint32_t bitsNow = stepBits(record);
    // The list keeps the order in which steps were added, and the bit keeps out duplicates.
    // getStepCount gives the first free place.
    if ((bitsNow & bit) == 0) {
        const std::uint32_t place = getStepCount(quest);
        if (place < kSteps) {
            record[kStepListByte + place] = static_cast<std::uint8_t>(step);
        }
    }
    setStepBits(record, bitsNow | bit);
}

void QuestMgr::removeStep(std::uint32_t quest, std::uint32_t step) {
    std::uint8_t* record = getQuestSave(quest);
    if (record == nullptr) {
        return;
    }
    const std::uint32_t bit = 1u << (step % kSteps);
    const std::uint32_t bitsNow = stepBits(record);
    if ((bitsNow & bit) != 0) {
        std::uint8_t* list = record + kStepListByte;
        for (std::uint32_t i = 0; i < kSteps; ++i) {
            if (list[i] != static_cast<std::uint8_t>(step)) {
                continue;
            }
            // Closes the gap, because getStepCount stops at the first kNoStep and would miss what
            // follows. Removing 31 from 3, 31, 5 leaves 3, 5. The ranges overlap, hence memmove.
            std::memmove(list + i, list + i + 1, kSteps - i - 1);
            list[kSteps - 1] = kNoStep;
            break;
        }
    }
    setStepBits(record, bitsNow & ~bit);
}

bool QuestMgr::hasStep(std::uint32_t quest, std::uint32_t step) {
    const std::uint8_t* record = getQuestSave(quest);
    return record != nullptr && (stepBits(record) & (1u << (step % kSteps))) != 0;
}

std::uint32_t QuestMgr::getStepCount(std::uint32_t quest) {
    const std::uint8_t* record = getQuestSave(quest);
    if (record == nullptr) {
        // An unknown quest counts as full, so no caller finds a free place in it.
        return kSteps;
    }
    for (std::uint32_t i = 0; i < kSteps; ++i) {
        if (record[kStepListByte + i] == kNoStep) {
            return i;
        }
    }
    return kSteps;
}

std::uint8_t QuestMgr::getStepAt(std::uint32_t quest, std::uint32_t index) {
    const std::uint8_t* record = getQuestSave(quest);
    return record != nullptr && index < kSteps ? record[kStepListByte + index] : kNoStep;
}

void QuestMgr::addBonusPoints(std::uint32_t quest, std::uint32_t n) {
    std::uint8_t* record = getQuestSave(quest);
    if (record == nullptr) {
        return;
    }
    std::uint16_t points = 0;
    std::memcpy(&points, record + kBonusByte, sizeof points);
    // The sum is kept in 16 bits: 65530 plus 10 is stored as 4.
    points = static_cast<std::uint16_t>(points + n);
    std::memcpy(record + kBonusByte, &points, sizeof points);
}

std::uint16_t QuestMgr::getBonusPoints(std::uint32_t quest) {
    const std::uint8_t* record = getQuestSave(quest);
    std::uint16_t points = 0;
    if (record != nullptr) {
        std::memcpy(&points, record + kBonusByte, sizeof points);
    }
    return points;
}

std::int32_t QuestMgr::giveVuveReward(std::uint32_t quest) {
    // getQuestSave serves as the range check here. Nothing records that the reward was given, so
    // every call pays again, and the caller has to see to it that it happens once. giveItemReward
    // works the same way.
    const QuestTable::QuestTitleData* row = getQuestSave(quest) != nullptr ? questRow(m_table, quest) : nullptr;
    if (row == nullptr) {
        return 0;
    }
    if (m_services != nullptr) {
        m_services->addVuve(static_cast<std::uint32_t>(row->rewardMoney));
    }
    return row->rewardMoney;
}

std::uint16_t QuestMgr::giveItemReward(std::uint32_t quest) {
    const QuestTable::QuestTitleData* row = getQuestSave(quest) != nullptr ? questRow(m_table, quest) : nullptr;
    if (row == nullptr) {
        return 9999;
    }
    const bool alternative = m_services != nullptr && m_services->checkFlag(row->altRewardFlag);
    const std::uint16_t item = alternative ? row->altRewardItem : row->rewardItem;
    if (m_services != nullptr) {
        m_services->addPartyItem(item);
    }
    return item;
}

bool QuestMgr::hasOpenQuest(std::int32_t chapter) {
    if (m_table == nullptr) {
        return false;
    }
    for (const QuestTable::QuestTitleData& row : m_table->titles[1]) {
        // A chapter of -1 takes in the quests of all chapters.
        if (!row.used || (chapter != -1 && static_cast<std::int16_t>(row.chapter) != chapter)) {
            continue;
        }
        const std::uint8_t state = getState(row.id);
        if ((state & kAccepted) != 0 && (state & kReported) == 0) {
            return true;
        }
    }
    return false;
}

std::uint32_t QuestMgr::countAcceptedQuests() {
    std::uint32_t n = 0;
    if (m_table == nullptr) {
        return 0;
    }
    for (const QuestTable::QuestTitleData& row : m_table->titles[1]) {
        // Counted afresh from the records and without the rows notCounted names. The work value
        // that setState raises includes those rows, so the two numbers can differ.
        if (row.used && !notCounted(row) && (getState(row.id) & kAccepted) != 0) {
            ++n;
        }
    }
    return n;
}

namespace {

// A script's points or levels added to a work value stop at the ends of its range.
std::int32_t saturatedSum(std::int32_t value, std::int32_t n) {
    // The sum is made in 64 bits, as a 32-bit one could overflow before the clamp: 2147483647 plus
    // 1 stays 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + n, INT32_MIN, INT32_MAX));
}

}  // namespace

void QuestMgr::addQuestPoints(std::int32_t n) { setWorkValue(kQuestPointsWork, saturatedSum(work(kQuestPointsWork), n)); }

void QuestMgr::setQuestPoints(std::int32_t n) { setWorkValue(kQuestPointsWork, n); }

void QuestMgr::setPointLevel(std::int32_t level) {
    // Point levels are the table's grade rows: key the grade, threshold its points.
    std::int32_t highest = 0;
    if (m_table != nullptr && m_table->grades.count() > 0) {
        // Takes the last row as the highest grade, so the rows must be in rising order. With no
        // rows the level is capped at 0.
        highest = m_table->grades[m_table->grades.count() - 1].grade;
    }
    if (level > highest) {
        level = highest;
    }
    std::int32_t threshold = 0;
    if (m_table != nullptr) {
        for (const QuestTable::SchoolGradeData& row : m_table->grades) {
            // The last row at or below the level wins. With rows of 0, 100 and 250 points for
            // grades 1 to 3, level 2 gives 100, and level 5 has been cut to 3 and gives 250.
            if (row.grade <= level) {
                threshold = row.points;
            }
        }
    }
    // Points are only ever raised to fit the level: with a threshold of 100, 40 becomes 100 and
    // 180 stays.
    if (work(kQuestPointsWork) < threshold) {
        setWorkValue(kQuestPointsWork, threshold);
    }
    setWorkValue(kPointLevelWork, level);
}

void QuestMgr::addPointLevels(std::int32_t n) { setPointLevel(saturatedSum(work(kPointLevelWork), n)); }

std::int32_t QuestMgr::getRankLimit() const {
    return m_services != nullptr && m_services->checkFlag(29435) ? 9 : 7;
}

const char* QuestMgr::getRankName(std::uint32_t rank) const {
    if (m_table == nullptr) {
        return nullptr;
    }
    for (const QuestTable::QuestRankData& row : m_table->ranks) {
        if (row.used && row.rank == rank) {
            return row.name.text();
        }
    }
    return nullptr;
}

bool QuestMgr::canRankUp(bool recompute) {
    // The full count walks the whole table, so calls 0, 11, 22 and so on refresh it and the others
    // return the kept answer, which may be out of date. Pass true when the answer must be current.
    if (recompute || m_rankUpCalls % 11 == 0) {
        m_rankUpCache = computeRankUp();
    }
    ++m_rankUpCalls;
    return m_rankUpCache;
}

bool QuestMgr::computeRankUp() {
    if (m_table == nullptr) {
        return false;
    }
    const std::int32_t rank = work(kRankWork);
    const QuestTable::QuestRankData* next = nullptr;
    for (const QuestTable::QuestRankData& row : m_table->ranks) {
        if (row.used && row.rank == rank + 1) {
            next = &row;
        }
    }
    // Already at the limit, or with no row for the next rank, no number of points helps.
    if (rank >= getRankLimit() || next == nullptr) {
        return false;
    }
    // Starts from the points already held and adds what could still be reported. With 80 held and
    // 100 needed, an open quest worth 5 plus 10 gives 95, and a mission worth 6 then makes 101,
    // which is enough.
    std::int64_t sum = work(kRankPointsWork);
    for (const QuestTable::QuestTitleData& row : m_table->titles[1]) {
        if (!row.used) {
            continue;
        }
        // A row past the records is counted with no bonus points.
        const std::uint8_t* record = getQuestSave(row.id);
        const std::uint8_t state = record != nullptr ? record[kStateByte] : 0;
        // Only quests accepted but not yet reported add points; the reported ones are passed over.
        if (record != nullptr && ((state & kAccepted) == 0 || (state & kReported) != 0)) {
            continue;
        }
        // A missed quest stays in the loop but adds nothing.
        if ((state & kMissed) == 0) {
            sum += getBonusPoints(row.id) + row.param2;
        }
        if (sum >= next->points) {
            return true;
        }
    }
    std::uint32_t points[kMissionCapacity];
    // The count returned must not exceed kMissionCapacity, since the loop reads that many entries
    // of the array. Without services it is 0 and the array is never read.
    const std::uint32_t count =
        m_services != nullptr ? m_services->listReportableMissionPoints(points, kMissionCapacity) : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        sum += points[i];
        if (sum >= next->points) {
            return true;
        }
    }
    return false;
}
