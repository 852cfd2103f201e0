/*
 * Plays voiced conversations in a text window, one group of table lines at a time. A trigger picks
 * a speaker, finds that speaker's line and either starts its group at once or leaves a request,
 * which the frame update serves while no line is showing. Starting a group copies its usable lines
 * into slots, and the update takes each slot through waiting, starting, shown and closing. Two
 * members steer this: m_nextOrder names the line whose turn it is, and m_activeSlot holds the
 * index of the slot on screen plus one, or 0. Triggers and slot updates do nothing until init has
 * supplied the application and the table.
 */
#include "game/app/active_voice_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"

namespace {

// Slot timers stop growing here, so a start delay, or a voice length plus its extra time, must not
// exceed it or the wait would never end.
constexpr float kTimerLimit = 10000.0f;
// Spent twice on a shown line: between opening the window and playing the voice, and between
// closing the window and freeing the slot.
constexpr float kStepTime = 0.5f;
constexpr float kDefaultVoiceLength = 3.5f;
constexpr float kLoweredLevel = 0.6f;
constexpr float kLevelFadeTime = 0.6f;
constexpr std::uint32_t kCandidateCapacity = 64;
// A face name shorter than this loads no texture, and the line shows without a face.
constexpr std::uint32_t kFaceNameMinimum = 5;

constexpr std::uint16_t kGreetingSpeakers[] = {0, 1, 4, 7, 10, 11, 12, 13, 14, 23, 26, 29, 46, 47};
constexpr std::uint16_t kKind21Speakers[] = {0,  2,  3,  7,  9,  11, 13, 15, 16, 17, 18, 19,
                                             23, 24, 26, 28, 30, 31, 36, 38, 41, 43, 44, 47, 48};
// Splits the party in two for kind 20: group index 0 takes the ids listed here, another index the
// ids that are not.
constexpr std::uint16_t kGroup0Speakers[] = {2,  4,  7,  8,  10, 12, 13, 15, 18, 19, 20, 21,
                                             22, 23, 25, 27, 30, 32, 34, 35, 38, 44, 46, 49};

template <std::size_t N>
bool listed(const std::uint16_t (&ids)[N], std::uint32_t id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Chatter modes in which a line flagged kRestricted keeps waiting for its turn.
bool holdsRestricted(std::int32_t mode) { return mode == 10 || mode == 11 || (mode >= 20 && mode <= 22); }

}  // namespace

// ---- Life ----

void ActiveVoiceManager::init(KX3App* app) {
    // Must come before m_app changes: a face still held goes back through the texture manager of
    // the application that loaded it. It also frees the old table, so init may be called again.
    shutdown();
    m_app = app;
    m_window.app = app;
    m_table = new ActiveVoiceTable();
    clear();
    // clear leaves the turn marks and the last speaker alone, so a fresh start has to wipe them
    // here.
    std::memset(m_spoken, 0, sizeof m_spoken);
    m_lastSpeaker = 0xFFFF;
}

// Forgets slots, history and requests on the spot. Unlike reset it sets no done flags, stops no
// voice and leaves the window as it is.
void ActiveVoiceManager::clear() {
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        m_slots[n] = Slot();
        // A new Slot does not know its place, and updateSlot compares index + 1 with m_activeSlot,
        // so the index is written back after each wipe.
        m_slots[n].index = static_cast<std::uint16_t>(n);
    }
    std::memset(m_history, 0, sizeof m_history);
    m_activeSlot = 0;
    m_nextOrder = 0;
    m_currentGroup = 0;
    m_status = 0;
    m_currentVoice = 0;
    m_alternativeTaken = 0;
    m_slotCount = 0;
    m_startDelay = 0.0f;
    for (Request& r : m_requests) {
        r = Request();
    }
}

// May be called repeatedly, as the table pointer is nulled and the face and mesh are checked. The
// slots and m_app stay as they were; without a table, update and trigger return early.
void ActiveVoiceManager::shutdown() {
    delete m_table;
    m_table = nullptr;
    releaseFace();
    if (m_window.hasMesh()) {
        m_window.close(0.0f);
        m_window.release();
    }
}

// ---- Picking a speaker ----

bool ActiveVoiceManager::isPartyMember(std::int32_t id) const {
    // Negative ids are turned away before the cast, which would make 65535 out of -1.
    return m_app != nullptr && id >= 0 && m_app->getPartyList().contains(static_cast<std::uint16_t>(id));
}

// Fills out with the ids that may speak for this kind and returns how many; a kind not handled
// gives 0. Needs m_app, which trigger has checked.
std::uint32_t ActiveVoiceManager::collectCandidates(std::int32_t kind, std::int32_t groupIndex, std::uint16_t* out,
                                                    std::uint32_t capacity) const {
    std::uint32_t count = 0;
    const auto add = [&](std::uint16_t id) {
        if (count < capacity) {
            out[count++] = id;
        }
    };
    const auto partyWhere = [&](auto&& keep) {
        const CharacterList& party = m_app->getPartyList();
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            // Party ids above 50 are never candidates. The team lists below are taken without this
            // limit.
            if (party.m_ids[n] <= 50 && keep(party.m_ids[n])) {
                add(party.m_ids[n]);
            }
        }
    };
    const auto team = [&](std::uint32_t t) {
        const CharacterList& list = m_app->getTeamList(t);
        for (std::uint32_t n = 0; n < list.m_count; ++n) {
            add(list.m_ids[n]);
        }
    };
    const FieldScene* field = m_app->getFieldMap();
    switch (kind) {
    case 1:
    case 2:
        partyWhere([](std::uint16_t id) { return listed(kGreetingSpeakers, id); });
        break;
    case 13:
        team(8);
        break;
    case 14:
        team(0);
        break;
    case 15:
        count = field != nullptr ? field->getHurtMembers(out, capacity) : 0;
        break;
    case 16: {
        const MissionNotifier& notifier = m_app->getMissionNotifier();
        if (notifier.getMode() == MissionNotifier::kPartyWide) {
            partyWhere([](std::uint16_t) { return true; });
        } else if (notifier.getCurrentCharacter() != MissionNotifier::kNoCharacter) {
            add(notifier.getCurrentCharacter());
        }
        break;
    }
    case 20: {
        // An index other than 0 means the second half, whatever its value.
        const bool first = groupIndex == 0;
        partyWhere([first](std::uint16_t id) { return listed(kGroup0Speakers, id) == first; });
        // Stays true for an empty half, so a party with nobody in the wanted half can still reach
        // the draw below.
        bool allSpoken = true;
        for (std::uint32_t n = 0; n < count; ++n) {
            allSpoken = allSpoken && hasSpoken(out[n]);
        }
        // Once the whole half has spoken, 20 of 100 draws add the other half to the candidates.
        if (allSpoken && randomUint() % 100 < 20) {
            partyWhere([first](std::uint16_t id) { return listed(kGroup0Speakers, id) != first; });
        }
        break;
    }
    case 21:
        partyWhere([](std::uint16_t id) { return listed(kKind21Speakers, id); });
        break;
    case 22:
        partyWhere([](std::uint16_t id) { return !listed(kKind21Speakers, id); });
        break;
    case 24:
    case 25:
    case 26:
        if (field != nullptr) {
            // Kinds 24, 25 and 26 ask the field for lists 0, 1 and 2.
            count = field->getTalkObjectIds(static_cast<std::uint32_t>(kind - 24), out, capacity);
        }
        break;
    default:
        if (kind == 0 || (kind >= 3 && kind <= 12) || (kind >= 17 && kind <= 19) || kind == 23) {
            partyWhere([](std::uint16_t) { return true; });
        }
        break;
    }
    // The field's own functions set count directly, past the check in add, so the result is held
    // to the array's size here.
    return std::min(count, capacity);
}

// Returns an id, or -1 when nobody can speak. Kind 0 draws evenly; other kinds take turns and
// avoid the last speaker when there are two or more candidates. With candidates 2, 5, 9 and only 2
// marked and last, the draw is between 5 and 9. With all three marked and 9 last, the marks are
// cleared and it is between 2 and 5.
std::int32_t ActiveVoiceManager::pickSpeaker(std::int32_t kind, const std::uint16_t* candidates,
                                             std::uint32_t count) {
    if (count == 0) {
        return -1;
    }
    if (kind == 0) {
        return candidates[randomUint() % count];
    }
    const bool excludeLast = count >= 2;
    // Large enough as long as count is at most kCandidateCapacity, since neither loop stores more
    // than count ids.
    std::uint16_t fresh[kCandidateCapacity];
    std::uint32_t freshCount = 0;
    // Walking the ids rather than the candidates counts a repeated candidate once. Ids from
    // kSpeakerMarks up have no mark and can only enter through the refill below.
    for (std::uint32_t id = 0; id < kSpeakerMarks; ++id) {
        if (std::find(candidates, candidates + count, id) != candidates + count && m_spoken[id] == 0 &&
            !(excludeLast && id == m_lastSpeaker)) {
            fresh[freshCount++] = static_cast<std::uint16_t>(id);
        }
    }
    if (freshCount == 0) {
        // Everybody has had a turn: the turns start afresh.
        std::memset(m_spoken, 0, sizeof m_spoken);
        // Can still leave nothing, when every candidate is the last speaker repeated; the result
        // is then -1.
        for (std::uint32_t n = 0; n < count; ++n) {
            if (!(excludeLast && candidates[n] == m_lastSpeaker)) {
                fresh[freshCount++] = candidates[n];
            }
        }
    }
    return freshCount != 0 ? fresh[randomUint() % freshCount] : -1;
}

// Called after queueGroup has accepted the group, so a refused line does not cost its speaker a
// turn. Kind 0 leaves no trace, as its draw ignores the turns.
void ActiveVoiceManager::markSpoken(std::int32_t kind, std::int32_t speaker) {
    if (kind == 0) {
        return;
    }
    if (speaker >= 0 && speaker < static_cast<std::int32_t>(kSpeakerMarks)) {
        m_spoken[speaker] = 1;
    }
    m_lastSpeaker = static_cast<std::uint16_t>(speaker);
}

// With defer the line becomes a request, otherwise its group starts now or not at all, and delay
// and condition go unused. Returns whether the line of this kind was taken.
bool ActiveVoiceManager::trigger(std::int32_t kind, std::int32_t groupIndex, bool defer, float delay,
                                 Condition condition) {
    if (m_app == nullptr || m_table == nullptr) {
        return false;
    }
    std::uint16_t candidates[kCandidateCapacity];
    const std::uint32_t count = collectCandidates(kind, groupIndex, candidates, kCandidateCapacity);
    // Kind 13 also asks for a kind 14 line, even if its own fails below. That result is dropped,
    // and the call cannot recurse further.
    if (kind == 13) {
        (void)trigger(14, 0, true, 0.0f, nullptr);
    }
    const std::int32_t speaker = pickSpeaker(kind, candidates, count);
    if (speaker < 0) {
        return false;
    }
    const Entry* line = m_table->findForSpeaker(speaker, static_cast<std::uint16_t>(kind));
    if (line == nullptr) {
        return false;
    }
    if (!defer) {
        if (!queueGroup(line->group, 0.0f, false)) {
            return false;
        }
        markSpoken(kind, speaker);
        return true;
    }
    // A group is ranked by its line of order 1, not by the line that led to it, so all its
    // speakers compete equally.
    const auto priorityOfGroup = [this](const Entry& e) {
        const Entry* first = m_table->findGroupLine(e.group, 1);
        return ActiveVoiceTable::priorityOf(first != nullptr ? *first : e);
    };
    const std::uint32_t priority = priorityOfGroup(*line);
    Request* target = nullptr;
    std::uint32_t highest = 0;
    for (Request& r : m_requests) {
        // Sequence 0 marks a free place, and a new request gets the highest sequence plus one.
        // With 3, 0, 5 queued, it takes the middle place as number 6.
        highest = std::max(highest, r.sequence);
        if (target == nullptr && r.sequence == 0) {
            target = &r;
        }
    }
    // When the queue is full, the first request of lower priority, or one whose line cannot be
    // found, gives way. Equal priority does not displace, and priority 0 displaces nothing.
    if (target == nullptr && priority > 0) {
        for (Request& r : m_requests) {
            const Entry* queued = m_table->findForSpeaker(r.speaker, r.kind);
            if (queued == nullptr || priorityOfGroup(*queued) < priority) {
                target = &r;
                break;
            }
        }
    }
    if (target == nullptr) {
        return false;
    }
    *target = Request{static_cast<std::uint16_t>(speaker), static_cast<std::uint16_t>(kind), highest + 1,
                      delay > 0.0f ? delay : 0.0f, condition};
    return true;
}

// ---- Conversations ----

const ActiveVoiceManager::Entry* ActiveVoiceManager::lineOf(const Slot& slot) const {
    return m_table != nullptr && slot.lineId != 0 ? m_table->findLine(slot.lineId) : nullptr;
}

// Finds the earliest line still in a slot. Lines that have ended have had their slots wiped, so
// the answer moves on with the conversation. Null when the group was queued without slots.
const ActiveVoiceManager::Entry* ActiveVoiceManager::firstLineOfCurrent() const {
    const Slot* first = nullptr;
    for (const Slot& slot : m_slots) {
        if (slot.state != kFree && slot.group == m_currentGroup &&
            (first == nullptr || slot.playOrder < first->playOrder)) {
            first = &slot;
        }
    }
    return first != nullptr ? lineOf(*first) : nullptr;
}

std::uint16_t ActiveVoiceManager::getGroupLetterFlags() const {
    if (m_currentGroup == 0) {
        return 0;
    }
    const Entry* first = firstLineOfCurrent();
    return first != nullptr ? first->letterFlags : 0;
}

// Makes a group the current one, or returns false and changes nothing. With withoutSlots the group
// is only entered as current and its lines are not loaded. The start delay is in the same unit as
// update's dt.
bool ActiveVoiceManager::queueGroup(std::uint16_t group, float startDelay, bool withoutSlots) {
    if (m_table == nullptr || m_app == nullptr || group == 0) {
        return false;
    }
    const Entry* first = m_table->findGroupLine(group, 1);
    if (first == nullptr) {
        return false;
    }
    bool interrupts = false;
    // A group does not interrupt itself: queued again while current, it is refused below.
    if (m_currentGroup != 0 && m_currentGroup != group) {
        const std::uint16_t mine = first->letterFlags;
        const Entry* current = firstLineOfCurrent();
        if (current == nullptr) {
            interrupts = (mine & (ActiveVoiceTable::kLetterF | ActiveVoiceTable::kLetterO)) != 0;
        } else {
            const std::uint16_t theirs = current->letterFlags;
            // F breaks into any group without F, O only into one with neither letter. So F
            // interrupts O, while O interrupts neither F nor another O.
            interrupts = ((mine & ActiveVoiceTable::kLetterF) != 0 && (theirs & ActiveVoiceTable::kLetterF) == 0) ||
                         ((mine & ActiveVoiceTable::kLetterO) != 0 &&
                          (theirs & (ActiveVoiceTable::kLetterF | ActiveVoiceTable::kLetterO)) == 0);
        }
    }
    if (!interrupts && (m_currentGroup != 0 || isLineShowing())) {
        return false;
    }
    // A flag id of 0 means no condition. These tests come before the abort, so a group that may
    // not play leaves the running one untouched.
    if ((first->requiredFlag != 0 && !m_app->checkFlag(first->requiredFlag)) ||
        (first->excludingFlag != 0 && m_app->checkFlag(first->excludingFlag)) ||
        (first->playedFlag != 0 && m_app->checkFlag(first->playedFlag))) {
        return false;
    }
    // The old slots must be intact here, as aborting reads them to set done flags and stop the
    // voice. The wipe follows.
    if (interrupts) {
        abortGroup(m_currentGroup);
    }
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        m_slots[n] = Slot();
        m_slots[n].index = static_cast<std::uint16_t>(n);
    }
    if (first->playedFlag != 0) {
        m_app->setFlag(first->playedFlag);
    }
    m_currentGroup = group;
    m_nextOrder = first->order;
    m_startDelay = startDelay;
    m_alternativeTaken = 0;
    m_slotCount = 0;
    if (withoutSlots) {
        return true;
    }
    Slot* previous = nullptr;
    // Missing orders are skipped. One slot at most is filled per order, so m_slotCount cannot run
    // past the array.
    for (std::uint16_t order = 1; order <= kSlotCount; ++order) {
        const Entry* line = m_table->findGroupLine(group, order);
        if (line == nullptr) {
            continue;
        }
        if ((line->lineFlags & ActiveVoiceTable::kNeedsPartySpeaker) != 0 && !isPartyMember(line->speaker)) {
            continue;
        }
        // If orders 2, 3 and 4 are alternatives and the speaker of 2 is absent, 3 is taken and 4
        // dropped. An ordinary line that is kept ends the run.
        if ((line->lineFlags & ActiveVoiceTable::kAlternative) != 0) {
            // One of a run of alternatives: the first whose speaker is here.
            if (m_alternativeTaken != 0 || !isPartyMember(line->speaker)) {
                continue;
            }
            m_alternativeTaken = 1;
        } else {
            m_alternativeTaken = 0;
        }
        Slot& slot = m_slots[m_slotCount];
        slot.group = group;
        slot.lineId = line->lineId;
        slot.order = line->order;
        slot.state = kWaiting;
        slot.timer = 0.0f;
        // Every line gets the delay, and its timer runs only once its turn has come, so the pause
        // precedes each line and not just the first.
        slot.startDelay = startDelay;
        slot.playOrder = order;
        slot.nextOrder = -1;
        // Links only the lines that were kept. With orders 1, 3 and 4 left, m_nextOrder is 1 and
        // the slots point to 3, 4 and -1, where -1 ends the conversation.
        if (previous != nullptr) {
            previous->nextOrder = static_cast<std::int16_t>(slot.order);
        } else {
            m_nextOrder = slot.order;
        }
        previous = &slot;
        ++m_slotCount;
    }
    return true;
}

// ---- The frame ----

void ActiveVoiceManager::update(float dt) {
    m_status &= static_cast<std::uint16_t>(~kUpdated);
    if (m_window.hasMesh()) {
        m_window.update(dt);
    }
    const FieldScene* field = m_app != nullptr ? m_app->getFieldMap() : nullptr;
    if (field == nullptr || m_table == nullptr) {
        return;
    }
    // Here the conversation stands still: no slot timer or request delay runs, while the window
    // above has still been updated. kShowing and kHoldsField keep their values from the last full
    // pass.
    if ((field->isMenuOpen(-1) && field->getEventObjectState() != 2) || m_app->getMinigameMgr().isBusy() ||
        ActiveVoiceWindow::stopsChatter(field->getChatterMode()) || m_app->isMapChangeRequested()) {
        return;
    }
    m_status |= kUpdated;
    // Going by play order lets a slot that ends hand over to the next within the same call, so a
    // control line costs no frame.
    for (std::uint16_t order = 1; order <= kSlotCount; ++order) {
        for (Slot& slot : m_slots) {
            if (slot.state != kFree && slot.playOrder == order) {
                updateSlot(slot, dt);
            }
        }
    }
    if (isLineShowing()) {
        m_status |= kShowing;
        const Entry* line = lineOf(m_slots[m_activeSlot - 1]);
        // A line that cannot be found holds the field, like one without the flag.
        if (line == nullptr || (line->lineFlags & ActiveVoiceTable::kKeepsFieldFree) == 0) {
            m_status |= kHoldsField;
        }
        return;
    }
    m_status &= static_cast<std::uint16_t>(~(kShowing | kHoldsField));
    serveRequests(dt);
}

// Advances one slot by one state at most. It uses the field unchecked because update returns early
// without one.
void ActiveVoiceManager::updateSlot(Slot& slot, float dt) {
    const Entry* line = lineOf(slot);
    if (line == nullptr) {
        slot = Slot{slot.index};
        return;
    }
    const FieldScene* field = m_app->getFieldMap();
    const bool mine = m_activeSlot == slot.index + 1;
    switch (slot.state) {
    case kWaiting: {
        // The timer does not start until the line's turn has come and the window is free.
        if (m_nextOrder != slot.order || isLineShowing()) {
            return;
        }
        if ((line->lineFlags & ActiveVoiceTable::kRestricted) != 0 &&
            (holdsRestricted(field->getChatterMode()) || field->getEventObjectState() == 2)) {
            return;
        }
        slot.timer = std::min(slot.timer + dt, kTimerLimit);
        if (slot.timer < slot.startDelay) {
            return;
        }
        slot.done = 1;
        // The done flag is set as the line starts, not when it has been heard.
        if (line->doneFlag != 0) {
            m_app->setFlag(line->doneFlag);
        }
        if (ActiveVoiceTable::isSilentLine(*line)) {
            // A control line: the conversation goes on (or ends) at once.
            endLine(slot, true, false);
            return;
        }
        if (line->kind == 0) {
            pushHistory(line->lineId);
        }
        slot.state = kStarting;
        slot.timer = 0.0f;
        showLine(*line);
        // Order 0 matches no loaded line, so the others wait until endLine names the next.
        m_nextOrder = 0;
        m_activeSlot = static_cast<std::uint16_t>(slot.index + 1);
        // Asked for now, the voice has the 0.5 of kStepTime before kStarting plays it.
        if (line->voice != 0) {
            (void)m_app->preloadVoice(line->voice);
        }
        return;
    }
    case kStarting: {
        if (!mine) {
            return;
        }
        // Without a mesh the window is built again and the line goes straight to shown, with no
        // voice and the default length.
        if (!m_window.hasMesh()) {
            showLine(*line);
            slot.state = kShown;
            slot.timer = 0.0f;
            slot.voiceLength = kDefaultVoiceLength;
            return;
        }
        slot.timer = std::min(slot.timer + dt, kTimerLimit);
        if (slot.timer < kStepTime) {
            return;
        }
        slot.state = kShown;
        slot.timer = 0.0f;
        if (m_currentVoice != 0 && m_app->isVoicePlaying(m_currentVoice)) {
            (void)m_app->stopVoice(m_currentVoice, 0.0f);
        }
        slot.voiceLength = kDefaultVoiceLength;
        if (line->voice != 0) {
            const float volume = std::clamp(line->volume, 0.0f, 1.0f);
            const SeTableData* row = m_app->getVoiceRow(line->voice);
            const int played = m_app->playVoice(line->voice, -1, volume, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr,
                                                -1, false);
            FSoundBase* sound = m_app->getSoundManager();
            // The sound's real length counts only if the voice did start and the length is above
            // 0; otherwise the line stays for 3.5.
            if (row != nullptr && played == 0 && sound != nullptr) {
                const float length = sound->getSoundDuration(row->getPath());
                if (length > 0.0f) {
                    slot.voiceLength = length;
                }
            }
        }
        m_currentVoice = line->voice;
        // Lowered for a line without a voice too, and kept between lines: endLine raises it again
        // only when the conversation is over.
        setMixLevel(kLoweredLevel);
        return;
    }
    case kShown:
        if (!mine) {
            return;
        }
        if (!m_window.hasMesh()) {
            showLine(*line);
            slot.timer = 0.0f;
            slot.voiceLength = kDefaultVoiceLength;
            return;
        }
        slot.timer = std::min(slot.timer + dt, kTimerLimit);
        // A voice of 2.0 with an extra time of 0.5 closes the window at 2.5, and kClosing frees
        // the slot at about 3.0.
        if (slot.timer >= slot.voiceLength + line->extraTime) {
            slot.timer = 0.0f;
            slot.state = kClosing;
            if (FieldScene* f = m_app->getFieldMap(); f != nullptr && line->speaker >= 0) {
                f->resetCharacterMouth(line->speaker);
            }
            m_window.close(0.0f);
        }
        return;
    case kClosing:
        slot.timer = std::min(slot.timer + dt, kTimerLimit);
        if (slot.timer >= kStepTime) {
            endLine(slot, true, false);
        }
        return;
    default:
        return;
    }
}

// Puts the line's text and face in the window, building the mesh on first use. Called again when
// the mesh has gone missing during a line.
void ActiveVoiceManager::showLine(const Entry& line) {
    if (!m_window.hasMesh()) {
        (void)m_window.create(nullptr);
    }
    m_window.setText(line.text.text());
    m_window.lineKind = line.kind;
    const FieldScene* field = m_app->getFieldMap();
    const bool minigame = field != nullptr && m_app->getMinigameMgr().isShooterLayout();
    m_window.setPosition(minigame ? 1792.0f : 252.0f, minigame ? 140.0f : 740.0f, 0.0f);
    (void)m_window.open(0.0f);
    if (FieldScene* f = m_app->getFieldMap(); f != nullptr && line.speaker >= 0) {
        f->resetCharacterMouth(line.speaker);
    }
    // m_face holds one texture entry at most, so the old one is given back before another is
    // loaded.
    releaseFace();
    const char* face = line.face.text();
    if (std::strlen(face) >= kFaceNameMinimum) {
        TextureEntry* entry = m_app->getTextureMgr().loadTexture(face, nullptr, 0, -1);
        if (entry != nullptr && entry->texture != nullptr) {
            m_face = entry;
            m_window.face = entry->texture;
            std::snprintf(m_faceName, sizeof m_faceName, "%s", face);
        } else if (entry != nullptr) {
            // An entry without a texture is returned at once, as m_face keeps only entries that
            // can be drawn.
            m_app->getTextureMgr().releaseTexture(entry);
        }
    }
}

// Harmless to repeat. The window's pointer is cleared along with the entry, so that it does not
// outlive the texture it borrowed.
void ActiveVoiceManager::releaseFace() {
    if (m_face != nullptr && m_app != nullptr) {
        m_app->getTextureMgr().releaseTexture(m_face);
    }
    m_face = nullptr;
    m_window.face = nullptr;
    m_faceName[0] = '\0';
}

// Frees a slot and passes the turn to the line it links to, or ends the conversation. fadeLevel
// matters only at that end, and so does aborted.
void ActiveVoiceManager::endLine(Slot& slot, bool fadeLevel, bool aborted) {
    const Entry* line = lineOf(slot);
    if (line != nullptr && (line->lineFlags & ActiveVoiceTable::kLastLine) == 0 && slot.nextOrder != -1) {
        m_nextOrder = static_cast<std::uint16_t>(slot.nextOrder);
    } else {
        if (fadeLevel) {
            setMixLevel(1.0f);
        }
        // The line that opened the conversation and was marked played.
        const Entry* first = m_table->findGroupLine(m_currentGroup, 1);
        // A repeatable group gets its played flag cleared so that it can play again. A last line
        // of kind 3, 4 or 5 keeps the flag when it ends normally and loses it when aborted.
        const bool replayKind = line == nullptr || (line->kind != 3 && line->kind != 4 && line->kind != 5);
        if (first != nullptr && (first->lineFlags & ActiveVoiceTable::kRepeatable) != 0 && first->playedFlag != 0 &&
            (aborted || replayKind)) {
            m_app->resetFlag(first->playedFlag);
        }
        m_nextOrder = 0;
        m_currentGroup = 0;
    }
    m_activeSlot = 0;
    m_currentVoice = 0;
    releaseFace();
    slot = Slot{slot.index};
}

// Ends a line on screen without the closing pause. The voice is stopped first because endLine
// wipes the slot, and the end counts as normal, not as aborted.
void ActiveVoiceManager::closeShowing(Slot& slot) {
    m_window.close(0.0f);
    const Entry* line = lineOf(slot);
    if (line != nullptr && line->voice != 0 && m_app->isVoicePlaying(line->voice)) {
        (void)m_app->stopVoice(line->voice, 0.0f);
    }
    endLine(slot, true, false);
}

// A line skipped while waiting still counts as done: its flag is set and, unless silent, it enters
// the history though it was never shown.
void ActiveVoiceManager::finishWaiting(Slot& slot) {
    const Entry* line = lineOf(slot);
    slot.done = 1;
    if (line != nullptr) {
        if (line->doneFlag != 0) {
            m_app->setFlag(line->doneFlag);
        }
        if (!ActiveVoiceTable::isSilentLine(*line)) {
            pushHistory(line->lineId);
        }
    }
    endLine(slot, false, true);
}

// Ends lines in play order, so each hands on to the next and the last closes the group. The group
// is passed by value, since callers give m_currentGroup or a slot's group and endLine clears both.
void ActiveVoiceManager::abortGroup(std::uint16_t group) {
    if (m_app == nullptr) {
        return;
    }
    for (std::uint16_t order = 1; order <= kSlotCount; ++order) {
        for (Slot& slot : m_slots) {
            if (slot.group != group || slot.playOrder != order) {
                continue;
            }
            if (slot.state == kStarting || slot.state == kShown || slot.state == kClosing) {
                closeShowing(slot);
            } else if (slot.state == kWaiting) {
                finishWaiting(slot);
            }
        }
    }
}

// Ends just the line on screen. Waiting lines and requests stay, so the conversation goes on with
// its next line at a later update.
void ActiveVoiceManager::stopAll() {
    if (m_app == nullptr) {
        return;
    }
    for (Slot& slot : m_slots) {
        if (slot.state == kStarting || slot.state == kShown || slot.state == kClosing) {
            closeShowing(slot);
        }
    }
}

void ActiveVoiceManager::reset() {
    if (m_app == nullptr) {
        return;
    }
    for (std::uint16_t order = 1; order <= kSlotCount; ++order) {
        for (Slot& slot : m_slots) {
            if (slot.state != kFree && slot.playOrder == order) {
                // Frees every slot of that group, so later passes find only slots of other groups.
                abortGroup(slot.group);
            }
        }
    }
    for (Request& r : m_requests) {
        r = Request();
    }
}

void ActiveVoiceManager::onMapChange() {
    // A conversation with letter B survives the change, and the requests with it. With none
    // running the flags are 0, so the requests are dropped.
    if ((getGroupLetterFlags() & ActiveVoiceTable::kLetterB) == 0) {
        reset();
    }
}

// Silences the voice only; the line stays on screen for the rest of its time.
void ActiveVoiceManager::stopVoice(bool keepLevel) {
    if (m_app == nullptr) {
        return;
    }
    if (m_currentVoice != 0 && m_app->isVoicePlaying(m_currentVoice)) {
        (void)m_app->stopVoice(m_currentVoice, 0.0f);
    }
    if (!keepLevel) {
        setMixLevel(1.0f);
    }
}

// Uses m_app unchecked, so callers must have it set.
void ActiveVoiceManager::setMixLevel(float level) {
    if (FSoundBase* sound = m_app->getSoundManager(); sound != nullptr) {
        (void)sound->fadeCategoryVolume(0, level, kLevelFadeTime);
    }
}

void ActiveVoiceManager::drawOverlay() {
    const FieldScene* field = m_app != nullptr ? m_app->getFieldMap() : nullptr;
    // Draws only during event object state 2, and the background before the text so that the text
    // ends up on top.
    if (field == nullptr || field->getEventObjectState() != 2 || !m_window.hasMesh() || !m_window.isOpen()) {
        return;
    }
    m_window.drawBack();
    m_window.drawText();
}

void ActiveVoiceManager::render() {
    if (m_window.hasMesh() && m_window.isShown()) {
        m_window.render();
    }
}

// ---- Requests and history ----

void ActiveVoiceManager::serveRequests(float dt) {
    std::int32_t best = -1;
    for (std::uint32_t n = 0; n < kRequestCount; ++n) {
        Request& r = m_requests[n];
        // The newest ready request wins: with 4, 7 and 6 all ready, 7 is served and the others
        // wait for a later frame.
        if (r.sequence == 0 || (best >= 0 && r.sequence <= m_requests[best].sequence)) {
            continue;
        }
        // Held at exactly 0, which the equality test below relies on. A condition is then asked
        // again each time until it holds.
        r.delay = std::max(0.0f, r.delay - dt);
        if (r.delay == 0.0f && (r.condition == nullptr || r.condition(*m_app, r.speaker))) {
            best = static_cast<std::int32_t>(n);
        }
    }
    if (best < 0) {
        return;
    }
    const Request taken = m_requests[best];
    // Removed before the group is tried, so a request that queueGroup refuses is dropped and not
    // repeated.
    m_requests[best] = Request();
    const Entry* line = m_table->findForSpeaker(taken.speaker, taken.kind);
    if (line != nullptr && queueGroup(line->group, 0.0f, false)) {
        markSpoken(taken.kind, taken.speaker);
    }
}

// Newest first, the oldest falling out: 7, 5 becomes 9, 7, 5 after pushing 9. The ranges overlap,
// hence memmove.
void ActiveVoiceManager::pushHistory(std::uint16_t lineId) {
    std::memmove(m_history + 1, m_history, sizeof m_history - sizeof m_history[0]);
    m_history[0] = lineId;
}

std::uint32_t ActiveVoiceManager::getHistoryCount() const {
    std::uint32_t n = 0;
    // Line id 0 marks an empty place, and entries fill from the front, so the first 0 ends the
    // count.
    while (n < kHistoryCount && m_history[n] != 0) {
        ++n;
    }
    return n;
}

// Row 0 is the latest line. Null past the end of the history or once the table is gone.
const ActiveVoiceManager::Entry* ActiveVoiceManager::getHistoryRow(std::uint32_t n) const {
    return n < kHistoryCount && m_history[n] != 0 && m_table != nullptr ? m_table->findLine(m_history[n]) : nullptr;
}
