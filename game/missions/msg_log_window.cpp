// The message log's window: opening and closing (the field or the event
// held meanwhile), the two tabs' cursors, pages and scrolls, and the voice
// replays with the music turned down.
#include <algorithm>

#include "framework/sound/sound_base.h"
#include "game/app/active_voice_manager.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/msg_log.h"
#include "game/missions/msg_log_view.h"

namespace {

constexpr std::int32_t kLogAction = 0;
constexpr std::int32_t kConfirmAction = 1000;
constexpr std::int32_t kCancelAction = 1001;
constexpr std::uint32_t kTabLeft = 4;
constexpr std::uint32_t kTabRight = 5;
constexpr std::uint32_t kFirstAction = 6;
constexpr std::uint32_t kLastAction = 7;
constexpr std::uint32_t kUpAction = 12;
constexpr std::uint32_t kPageDownAction = 13;
constexpr std::uint32_t kDownAction = 14;
constexpr std::uint32_t kPageUpAction = 15;
constexpr std::uint16_t kOpenSound = 35044;
constexpr std::uint16_t kCloseSound = 35003;
constexpr std::uint16_t kCursorSound = 35005;
constexpr std::uint16_t kTabSound = 35006;
constexpr float kLoweredMusic = 0.6f;
constexpr float kMusicFadeTime = 0.6f;
constexpr float kViewHeight = MsgLog::kListBottom - MsgLog::kListTop;
constexpr std::int32_t kCaptureFixedFilter = 2;

void setMusicVolume(KX3App& app, float volume) {
    if (FSoundBase* sound = app.getSoundManager(); sound != nullptr) {
        (void)sound->fadeCategoryVolume(0, volume, kMusicFadeTime);
    }
}

bool pressed(KX3App& app, std::uint32_t action) { return app.isPadAction(action, 1, true); }
bool repeated(KX3App& app, std::uint32_t action) { return app.isPadAction(action, 2, true); }

}  // namespace

void MsgLog::resetWindow() {
    m_window = WindowState{};
    m_window.tabFade[0].set(1.0f, 0.0f, 0);
    m_window.tabFade[1].set(0.0f, 0.0f, 0);
    m_window.slide.set(0.0f, 0.0f, 0);
}

// A text 44 high without a name gives content 44, pad 124 - 104 = 20, a box of 124 and a row of
// 100. A text of 100 with a name of 30 gives content 138, pad 0, a box of 198 and a row of 174.
// The list thus advances 24 less than the box is high.
MsgLog::RowMetrics MsgLog::messageRow(const MsgLogLayout& layout) {
    RowMetrics row;
    if (layout.textWidth == 0) {
        return row;
    }
    const float name = layout.nameHeight > 0 ? static_cast<float>(layout.nameHeight) + 8.0f : 0.0f;
    row.content = static_cast<float>(layout.textHeight) + name;
    row.pad = std::max(kShortBox - (row.content + 60.0f), 0.0f);
    row.boxHeight = row.content + 60.0f + row.pad;
    row.rowHeight = row.content + 36.0f + row.pad;
    return row;
}

float MsgLog::entryHeight(std::uint32_t index) const {
    return index < m_count ? messageRow(m_layouts[slotOf(index)]).rowHeight : 0.0f;
}

// An empty entry also has link 1600 and passes, so in an empty log seekSelectable stops at index 0
// at once.
bool MsgLog::isSelectable(std::uint32_t index) const { return m_entries[slotOf(index)].link >= kNoLink; }

// Adds up the heights before the index, so an index of m_count or more gives the list's lower end.
// The input code passes scroll.target and not the moving value, so it reckons with where the list
// will come to rest.
float MsgLog::entryTop(std::uint32_t index, float scroll) const {
    float top = kListTop + scroll;
    for (std::uint32_t k = 0; k < index && k < m_count; ++k) {
        top += entryHeight(k);
    }
    return top;
}

float MsgLog::totalHeight() const { return entryTop(m_count, 0.0f) - kListTop; }

// Placed at 200 and then aimed at 300, it returns 245 and then 269.75; the step is per call and
// takes no time into account.
float MsgLog::followPointer(float aimedY) {
    if (!m_window.pointerPlaced) {
        m_window.pointerY = aimedY;
        m_window.pointerPlaced = true;
    } else {
        m_window.pointerY += (aimedY - m_window.pointerY) * 0.45f;
    }
    return m_window.pointerY;
}

std::int32_t MsgLog::voiceRowCount() const {
    const KX3App* app = getApp();
    const ActiveVoiceManager* voices = app != nullptr ? app->getActiveVoiceManager() : nullptr;
    return voices != nullptr ? static_cast<std::int32_t>(voices->getHistoryCount()) : 0;
}

// Tries at most m_count entries, so it ends even if none is selectable. With one page in entries 4
// to 6, a search from 4 down reaches 6, while one from 5 up passes 4 and returns 3 if that ends a
// page.
std::uint32_t MsgLog::seekSelectable(std::uint32_t index, std::int32_t direction) const {
    const std::uint32_t span = m_count != 0 ? m_count : 1;
    for (std::uint32_t step = 0; step < span; ++step) {
        if (isSelectable(index)) {
            return index;
        }
        index = direction < 0 ? (index == 0 ? lastIndex() : index - 1) : (index >= lastIndex() ? 0 : index + 1);
    }
    return index;
}

bool MsgLog::tryOpen(bool eventOnly) {
    KX3App* app = getApp();
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    // The null test stands first: a field also proves that app is not null, which the later tests
    // rely on. The log action is asked about last, when nothing else forbids opening.
    if (field == nullptr || field->isVrMode() || m_enabled == 0 || (eventOnly && !app->isInEvent()) ||
        field->isBattleRunning() || m_open != 0 || !app->checkAction(kLogAction, 1)) {
        return false;
    }
    open();
    return true;
}

void MsgLog::open() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    FieldScene* field = app->getFieldMap();
    m_window.savedModeWord = app->getModeWord();
    app->setModeWord(0);
    app->getNowLoadingRenderer().setMode(0);
    if (!app->isFadeState(255, 1)) {
        app->requestSceneCapture(kCaptureFixedFilter);
    }
    if (m_view != nullptr) {
        m_view->loadFaces();
    }
    // In an event the pending pages stay where they are, since the player has not reached them.
    // Outside one they are committed, and before the cursor is placed, because the newest index
    // depends on m_count.
    if (app->isInEvent()) {
        app->setFilterLerp(0.0f, true, 0.0f, 3);
        app->stopCharacterVoice(-2, 0.0f);
    } else {
        commitPending();
        if (field != nullptr) {
            field->holdFieldForLog(true);
        }
    }
    scrollLogToCursor(0, true);
    const std::int32_t rows = voiceRowCount();
    m_window.voiceCursor = rows > 0 ? rows - 1 : 0;
    m_window.scroll[1].set(0.0f, 0.0f, 0);
    // The cursor starts on the last row and the list scrolls just far enough to show it: with five
    // rows its bottom is 200 + 632 + 158 = 990, so the scroll becomes -110; four rows end at 832
    // and need none.
    const float rowBottom = kVoiceListTop + kVoiceRowHeight * static_cast<float>(m_window.voiceCursor) + kVoiceRowHeight;
    if (rowBottom > kListBottom) {
        m_window.scroll[1].set(kListBottom - rowBottom, 0.0f, 0);
    }
    m_window.tab = 0;
    m_window.tabFade[0].set(1.0f, 0.0f, 0);
    m_window.tabFade[1].set(0.0f, 0.0f, 0);
    (void)app->playSe(kOpenSound, 1.0f);
    m_window.slide.set(-128.0f, 0.0f, 0);
    m_window.slide.set(0.0f, 0.2f, 2);
    m_window.pointerPlaced = false;
    m_open = 1;
}

void MsgLog::close() {
    KX3App* app = getApp();
    m_open = 0;
    if (app == nullptr) {
        return;
    }
    app->setModeWord(m_window.savedModeWord);
    if (app->isInEvent()) {
        app->setFilterLerp(1.0f, false, 0.0f, 0);
    } else if (FieldScene* field = app->getFieldMap(); field != nullptr) {
        field->holdFieldForLog(false);
    }
    // A replay may still be sounding, so the voice is stopped and the music raised whether or not
    // one was started.
    app->stopCharacterVoice(0, 0.0f);
    setMusicVolume(*app, 1.0f);
    m_window.replayVoice = 0;
    m_window.replayCursor = kNoLink;
    if (m_view != nullptr) {
        m_view->releaseFaces();
    }
}

void MsgLog::update(float dt) {
    KX3App* app = getApp();
    // The low two bits of the capture request hold everything, input included; render tests the
    // same bits, so the window neither reacts nor draws until they are clear.
    if (m_open == 0 || app == nullptr || (app->getSceneCaptureRequest() & 3) != 0) {
        return;
    }
    (void)m_window.slide.update(dt);
    if (m_view != nullptr) {
        m_view->update(dt);
    }
    const std::int32_t tab = m_window.tab;
    if (app->checkAction(kCancelAction, 1)) {
        close();
        (void)app->playSe(kCloseSound, 1.0f);
        return;
    }
    // With two tabs, left and right do the same: any nonzero direction toggles.
    if (pressed(*app, kTabLeft) || pressed(*app, kTabRight)) {
        switchTab(m_window.tab, 1);
    } else if (m_window.tab == 0) {
        handleLogInput();
    } else {
        handleActiveVoiceInput();
    }
    if (m_window.tab != tab) {
        (void)app->playSe(kTabSound, 1.0f);
    }
    for (std::uint32_t n = 0; n < 2; ++n) {
        (void)m_window.tabFade[n].update(dt);
        (void)m_window.scroll[n].update(dt);
    }
    // Once the replayed message voice has ended, the music goes back up and the replay's cursor is
    // dropped.
    if (m_window.replayVoice != 0 && !app->isVoicePlaying(static_cast<std::int32_t>(m_window.replayVoice))) {
        m_window.replayVoice = 0;
        m_window.replayCursor = kNoLink;
        setMusicVolume(*app, 1.0f);
    }
}

// With direction 0 the given tab is taken and the fades are set with no time; otherwise tab is
// read as the current one and swapped for the other over 0.1.
void MsgLog::switchTab(std::int32_t tab, std::int32_t direction) {
    if (direction != 0) {
        tab = tab == 0 ? 1 : 0;
    }
    m_window.tab = tab;
    const float time = direction != 0 ? 0.1f : 0.0f;
    m_window.tabFade[0].set(tab == 0 ? 1.0f : 0.0f, time, 3);
    m_window.tabFade[1].set(tab == 1 ? 1.0f : 0.0f, time, 3);
}

// Scrolls by the least amount that brings the cursor's row inside the edge that move points to.
// With target -300 and a row bottom at 950, moving down gives -300 + 880 - 950 = -370. A move of 0
// without reset changes nothing, which is the case after confirm.
void MsgLog::scrollLogToCursor(std::int32_t move, bool reset) {
    LerpedValue<float>& scroll = m_window.scroll[0];
    if (reset) {
        scroll.set(0.0f, 0.0f, 0);
        m_window.cursor = lastIndex();
    }
    const float top = entryTop(m_window.cursor, scroll.target);
    const float bottom = top + entryHeight(m_window.cursor);
    const float time = reset ? 0.0f : kScrollTime;
    if (reset) {
        if (bottom > kListBottom) {
            scroll.set(scroll.target + kListBottom - bottom, 0.0f, 0);
        }
        return;
    }
    if (move < 0 && top < kListTop) {
        scroll.set(scroll.target + kListTop - top, time, 0);
    } else if (move > 0 && bottom > kListBottom) {
        scroll.set(scroll.target + kListBottom - bottom, time, 0);
    }
}

// Handles one action per call, the first that matches in this order; update has already checked
// that the app exists. Page moves set the scroll themselves, so they leave follow false.
void MsgLog::handleLogInput() {
    KX3App& app = *getApp();
    const std::uint32_t before = m_window.cursor;
    std::int32_t move = 0;
    bool follow = false;
    if (app.checkAction(kConfirmAction, 1)) {
        const MsgLogEntry& entry = m_entries[slotOf(m_window.cursor)];
        // In an empty log cursor 0 still names a slot, hence the test against m_count.
        if (entry.voice != 0 && m_window.cursor < m_count) {
            (void)app.playVoice(static_cast<std::uint16_t>(entry.voice), 0, 1.0f);
            m_window.replayVoice = entry.voice;
            m_window.replayCursor = m_window.cursor;
            setMusicVolume(app, kLoweredMusic);
        }
        follow = true;
    } else if (repeated(app, kUpAction)) {
        std::uint32_t cursor = m_window.cursor;
        // At index 0 a fresh press goes on to the newest entry, while a held button stays.
        if (cursor == 0) {
            cursor = pressed(app, kUpAction) ? lastIndex() : 0;
        } else {
            --cursor;
        }
        m_window.cursor = seekSelectable(cursor, -1);
        move = -1;
        follow = true;
    } else if (repeated(app, kDownAction)) {
        std::uint32_t cursor = m_window.cursor;
        if (cursor >= lastIndex()) {
            cursor = pressed(app, kDownAction) ? 0 : lastIndex();
        } else {
            ++cursor;
        }
        m_window.cursor = seekSelectable(cursor, 1);
        move = 1;
        follow = true;
    } else if (repeated(app, kPageUpAction)) {
        LerpedValue<float>& scroll = m_window.scroll[0];
        if (entryTop(0, scroll.target) >= kListTop) {
            m_window.cursor = seekSelectable(0, 1);
        } else {
            // The entry cut by the top edge.
            std::uint32_t target = 0;
            for (std::uint32_t k = 0; k < m_count; ++k) {
                if (entryTop(k, scroll.target) + entryHeight(k) >= kListTop) {
                    target = k;
                    break;
                }
            }
            m_window.cursor = seekSelectable(target, -1);
            // Puts the bottom of the row at the top edge onto the list's bottom edge: at scroll
            // -1000 with that bottom at 324, the new scroll is -1000 + 880 - 324 = -444. The limit
            // of 0 keeps the first entry from sinking below the list's top.
            const float bottom = entryTop(target, scroll.target) + entryHeight(target);
            scroll.set(std::min(scroll.target + kListBottom - bottom, 0.0f), kScrollTime, 0);
        }
    } else if (repeated(app, kPageDownAction)) {
        LerpedValue<float>& scroll = m_window.scroll[0];
        // m_count stands for no entry reaching past the bottom edge; then only the cursor moves.
        std::uint32_t target = m_count;
        for (std::uint32_t k = 0; k < m_count; ++k) {
            if (entryTop(k, scroll.target) + entryHeight(k) > kListBottom) {
                target = k;
                break;
            }
        }
        if (target == m_count) {
            m_window.cursor = seekSelectable(lastIndex(), -1);
        } else {
            const float top = entryTop(target, scroll.target);
            const float rest = entryTop(m_count, scroll.target) - top;
            // The cut row moves to the top: from 800 to 188 is a shift of -612. If only 500 remain
            // from there, the list's end at 1300 goes to 880 instead, a shift of -420, so no gap
            // opens below the last entry.
            const float shift = rest < kViewHeight ? kListBottom - (top + rest) : kListTop - top;
            scroll.set(scroll.target + shift, kScrollTime, 0);
            m_window.cursor = seekSelectable(target, 1);
        }
    } else if (pressed(app, kFirstAction)) {
        m_window.cursor = seekSelectable(0, 1);
        move = -1;
        follow = true;
    } else if (pressed(app, kLastAction)) {
        m_window.cursor = seekSelectable(lastIndex(), -1);
        move = 1;
        follow = true;
    }
    if (m_window.cursor != before) {
        (void)app.playSe(kCursorSound, 1.0f);
    }
    if (follow) {
        scrollLogToCursor(move, false);
    }
}

// With the fixed row height, row 4 of an unscrolled list spans 832 to 990, and moving down to it
// sets the scroll to -110.
void MsgLog::scrollActiveVoiceToCursor(std::int32_t move) {
    LerpedValue<float>& scroll = m_window.scroll[1];
    const float top = kVoiceListTop + scroll.target + kVoiceRowHeight * static_cast<float>(m_window.voiceCursor);
    const float bottom = top + kVoiceRowHeight;
    if (move < 0 && top < kVoiceListTop) {
        scroll.set(scroll.target + kVoiceListTop - top, kScrollTime, 0);
    } else if (move > 0 && bottom > kListBottom) {
        scroll.set(scroll.target + kListBottom - bottom, kScrollTime, 0);
    }
}

void MsgLog::handleActiveVoiceInput() {
    KX3App& app = *getApp();
    const std::int32_t rows = voiceRowCount();
    const std::int32_t last = rows > 0 ? rows - 1 : 0;
    const std::int32_t before = m_window.voiceCursor;
    LerpedValue<float>& scroll = m_window.scroll[1];
    // scroll is captured by reference, so after a set the rows are reckoned from the new target;
    // the page branches take their positions first.
    const auto rowTop = [&](std::int32_t row) {
        return kVoiceListTop + scroll.target + kVoiceRowHeight * static_cast<float>(row);
    };
    std::int32_t move = 0;
    if (app.checkAction(kConfirmAction, 1)) {
        if (rows > 0 && m_view != nullptr) {
            // The second argument counts from the other end: of five rows, row 4 is history index
            // 0 and row 0 is index 4.
            m_view->replayActiveVoice(m_window.voiceCursor, rows - 1 - m_window.voiceCursor);
        }
    } else if (repeated(app, kUpAction)) {
        if (m_window.voiceCursor > 0) {
            --m_window.voiceCursor;
        } else if (pressed(app, kUpAction)) {
            m_window.voiceCursor = last;
        }
        move = -1;
    } else if (repeated(app, kDownAction)) {
        if (m_window.voiceCursor < last) {
            ++m_window.voiceCursor;
        } else if (pressed(app, kDownAction)) {
            m_window.voiceCursor = 0;
        }
        move = 1;
    } else if (repeated(app, kPageUpAction)) {
        if (rowTop(0) + kVoiceRowHeight >= kVoiceListTop + kVoiceRowHeight) {
            m_window.voiceCursor = 0;
        } else {
            std::int32_t target = 0;
            for (std::int32_t r = 0; r < rows; ++r) {
                if (rowTop(r) + kVoiceRowHeight >= kVoiceListTop) {
                    target = r;
                    break;
                }
            }
            const float bottom = rowTop(target) + kVoiceRowHeight;
            scroll.set(std::min(scroll.target + kListBottom - bottom, 0.0f), kScrollTime, 0);
            m_window.voiceCursor = target;
        }
    } else if (repeated(app, kPageDownAction)) {
        std::int32_t target = -1;
        for (std::int32_t r = 0; r < rows; ++r) {
            if (rowTop(r) + kVoiceRowHeight > kListBottom) {
                target = r;
                break;
            }
        }
        if (target < 0) {
            m_window.voiceCursor = last;
        } else {
            const float top = rowTop(target);
            const float end = rowTop(rows);
            // With 20 rows unscrolled, row 4 is cut at 832 and moves to 200, a shift of -632. With
            // 6 rows the list ends at 1148, only 316 below that top, so the end goes to 880, a
            // shift of -268.
            const float shift = end - top < kViewHeight ? kListBottom - end : kVoiceListTop - top;
            scroll.set(scroll.target + shift, kScrollTime, 0);
            m_window.voiceCursor = target;
        }
    } else if (pressed(app, kFirstAction)) {
        m_window.voiceCursor = 0;
        move = -1;
    } else if (pressed(app, kLastAction)) {
        m_window.voiceCursor = last;
        move = 1;
    }
    // After a page move, move is 0 and the call leaves the scroll just set alone.
    if (m_window.voiceCursor != before) {
        (void)app.playSe(kCursorSound, 1.0f);
        scrollActiveVoiceToCursor(move);
    }
    // The row count is read anew each call, so a cursor beyond a shortened list is brought back to
    // its last row, or to 0 without rows.
    m_window.voiceCursor = std::min(m_window.voiceCursor, last);
}

void MsgLog::render() {
    KX3App* app = getApp();
    if (m_open == 0 || app == nullptr || m_view == nullptr || (app->getSceneCaptureRequest() & 3) != 0) {
        return;
    }
    m_view->render();
}
