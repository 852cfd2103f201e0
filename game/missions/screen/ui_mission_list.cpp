/*
 * Runs the scrolling mission list behind four tabs, two of limited and two of master missions.
 * rebuild loads the ids for the tab and makes a row node with its widgets for each, kept by kind
 * in rowWidgets and looked up by row index. The cursor methods change top and cursor between
 * beginCursorMove and endCursorMove, which starts a scroll when top has changed; update plays that
 * scroll and places and fades the rows from it, and render draws those still visible. Rewards and
 * faces per row live in separate arrays that rebuild empties, so they are filled after it.
 */
#include "game/missions/screen/ui_mission_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_scroll_track.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kContainerX = 410.0f;
constexpr float kContainerY = 259.0f;
constexpr float kIndicatorX = 1543.0f;
constexpr float kIndicatorY = 254.0f;
constexpr float kTrackLength = 685.0f;
constexpr std::uint16_t kCursorSound = 35005;
constexpr std::uint32_t kPadUp = 12;
constexpr std::uint32_t kPadDown = 14;
// Work values: the slot limit, the player's sorts of the two active lists.
constexpr std::uint32_t kSlotLimitWork = 125;
constexpr std::uint32_t kLimitedSortWork = 149;
constexpr std::uint32_t kMasterSortWork = 201;
// The master capacity serves tabs 1 and 3 and the history capacity tab 2; tab 0 takes its limit
// from a work value instead.
constexpr std::int16_t kMasterCapacity = 137;
constexpr std::int16_t kHistoryCapacity = 50;

KX3App* listApp() { return getApp(); }


// A fresh press of the pad action this frame, not a repeat.
bool freshPress(std::uint32_t action) {
    KX3App* app = listApp();
    // A hold of exactly one frame is the first frame of a press. The cursor methods ask this
    // before wrapping, so a held button stops at the end of the list.
    return app != nullptr && app->getActionHoldFrames(action) == 1;
}

// One row widget of the table: a sprite, a double image or a text.
struct RowSprite {
    float width, height, u1, v1, u2, v2, x, y;
    bool hidden;
};

// Takes the source rectangle in texture pixels and divides it by the texture's size, as the draw
// call is given fractions; it also turns width and height into the right and bottom edges.
void quad(PTexture2D* texture, float x, float y, float width, float height, float u1, float v1, float u2, float v2,
          const float* colour, const float* add) {
    const float tw = UIDraw::textureWidth(texture);
    const float th = UIDraw::textureHeight(texture);
    (void)UIDraw::textureRect(texture, x, y, x + width, y + height, u1 / tw, v1 / th, u2 / tw, v2 / th, 0.0f, colour,
                              add, nullptr, 0);
}

}  // namespace

UIItem_MissionList::~UIItem_MissionList() { releaseAll(); }

// Drops the rewards, faces and progress values of all rows. The counts return to 0 with the arrays
// because growRowLists and appendRowRewards use them as bounds.
void UIItem_MissionList::freeRowLists() {
    freeArrayOfArrays(m_rowRewards, m_rowRewardCount);
    m_rowRewardCount = 0;
    freeArrayOfArrays(m_faceLists, m_faceListCount);
    m_faceListCount = 0;
    (void)currentValues.reset();
    (void)totalValues.reset();
}

// Makes the reward and face arrays long enough for rowCount rows, keeping what they hold. Both end
// up with the same length; when memory runs out it returns false and the old arrays and counts
// stay as they were.
bool UIItem_MissionList::growRowLists(std::uint32_t rowCount) {
    if (rowCount <= m_rowRewardCount && rowCount <= m_faceListCount) {
        return true;
    }
    // Taking the largest of the three keeps either array from shrinking, so the copies below stay
    // within the new ones.
    const std::uint32_t n = std::max({rowCount, m_rowRewardCount, m_faceListCount});
    auto* rewards = new (std::nothrow) Zizuz::PArray<std::uint32_t>[n];
    auto* faces = new (std::nothrow) Zizuz::PArray<std::int16_t>[n];
    // One allocation may have succeeded while the other failed; deleting both covers this, as
    // delete[] on null does nothing.
    if (rewards == nullptr || faces == nullptr) {
        delete[] rewards;
        delete[] faces;
        return false;
    }
    for (std::uint32_t k = 0; k < m_rowRewardCount; ++k) {
        for (const std::uint32_t value : m_rowRewards[k]) {
            (void)rewards[k].pushBack(value);
        }
    }
    for (std::uint32_t k = 0; k < m_faceListCount; ++k) {
        for (const std::int16_t face : m_faceLists[k]) {
            (void)faces[k].pushBack(face);
        }
    }
    // The old arrays are freed with their old counts, so the counts may change only after this.
    freeArrayOfArrays(m_rowRewards, m_rowRewardCount);
    freeArrayOfArrays(m_faceLists, m_faceListCount);
    m_rowRewards = rewards;
    m_faceLists = faces;
    m_rowRewardCount = n;
    m_faceListCount = n;
    return true;
}

// Deletes the widgets before the row nodes they hang from, then empties the lists so that no row
// index reaches a deleted item.
void UIItem_MissionList::clearRows() {
    for (Zizuz::PArray<UIItem*>& widgets : rowWidgets) {
        for (UIItem*& widget : widgets) {
            deleteItem(widget);
        }
        (void)widgets.reset();
    }
    for (UIItem*& row : rows) {
        deleteItem(row);
    }
    (void)rows.reset();
}

// The container goes after the rows, the empty text and the scroll bar, which all hang from it.
void UIItem_MissionList::releaseAll() {
    clearRows();
    deleteItem(emptyText);
    deleteItem(scrollBar);
    deleteItem(container);
    (void)ids.reset();
    freeRowLists();
    count = 0;
}

// Reloads the ids and makes every row anew, even when the list has not changed. top and cursor are
// not touched; clampCursor is what brings them back inside a list that has become shorter. Without
// an app the ids stay empty and the list shows its empty text.
void UIItem_MissionList::rebuild() {
    (void)ids.reset();
    KX3App* app = listApp();
    if (app != nullptr) {
        const MissionMgr& missions = app->getMissionTracker();
        switch (tab) {
        case 0: {
            const std::int32_t sort = app->getWork(kLimitedSortWork);
            // Sort values below 2 are replaced by 5: 0 and 1 both ask for 5, while 3 is passed on
            // as it is.
            missions.getLimitedList(ids, 0, sort < 2 ? 5 : sort, 6, 0, false);
            capacity = static_cast<std::int16_t>(app->getWork(kSlotLimitWork));
            break;
        }
        case 1: {
            const std::int32_t sort = app->getWork(kMasterSortWork);
            // Here just 0 is replaced, by 1. Tabs 2 and 3 do not read the player's sort and pass a
            // fixed 1.
            missions.getMasterList(ids, sort == 0 ? 1 : sort, 6, 0, false);
            capacity = kMasterCapacity;
            break;
        }
        case 2:
            missions.getLimitedList(ids, 1, 1, 8, 0, false);
            capacity = kHistoryCapacity;
            break;
        case 3:
            missions.getMasterList(ids, 1, 8, 0, false);
            capacity = kMasterCapacity;
            break;
        default: break;
        }
    }
    // count has 16 bits with a sign, so the length is held to 32767; 40000 ids would otherwise
    // turn into a negative count.
    count = static_cast<std::int16_t>(std::min<std::uint32_t>(ids.count(), 0x7FFF));
    // Rows, empty text and scroll bar are deleted ahead of the old container, their parent, and
    // before the new one is made.
    clearRows();
    deleteItem(emptyText);
    deleteItem(scrollBar);
    deleteItem(container);
    container = UIItem::createNode(this, kContainerX, kContainerY, 1.0f);
    if (container != nullptr) {
        container->show();
        scrollBar = UIItem_VScrollbar::create(container);
    }
    for (std::int32_t n = 0; n < count; ++n) {
        addRow(n);
    }
    if (count == 0 && container != nullptr) {
        // Tabs 2 and 3 share text 1379.
        const std::int32_t text = tab == 0 ? 1380 : tab == 1 ? 1381 : 1379;
        emptyText = UIItem_Text::create(container, MissionScreenText::text(text, &m_missedText), 40.0f, true, false, 550.0f, 328.0f, 0.0f);
        if (emptyText != nullptr) {
            emptyText->align = 2;
            emptyText->show();
        }
    }
    // These lists are indexed by row and belonged to the previous ids. Values set before a rebuild
    // are lost, so setRowRewards has to be called after it.
    freeRowLists();
}

// Makes one row at the container's origin with one widget of each kind; update moves it to its
// place. The title and the second and third lines start empty. The row's number is not needed,
// since appending gives it its index.
void UIItem_MissionList::addRow(std::int32_t) {
    UIItem* row = UIItem::createNode(container, 0.0f, 0.0f, 1.0f);
    if (row == nullptr) {
        return;
    }
    row->show();
    // A row that cannot be stored would have no owner, so it is deleted at once and gets no
    // widgets.
    if (rows.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete row;
        return;
    }
    const bool master = !isLimitedTab(tab);
    const RowSprite sprites[] = {
        {1110, 165, 375, 0, 1485, 165, 0, 0, false},
        {1110, 10, 375, master ? 205.0f : 215.0f, 1485, master ? 215.0f : 225.0f, 0, 96, false},
    };
    // Stores a widget under its kind, where its position is the row index. Hidden widgets are
    // shown and stored too and merely get alpha 0, so a later fade is enough to bring them up.
    const auto add = [&](RowWidget kind, UIItem* widget, bool hidden) {
        if (widget == nullptr) {
            return;
        }
        widget->show();
        if (hidden) {
            widget->fadeTo(0.0f, 0.0f, 0);
        }
        if (rowWidgets[kind].pushBack(widget) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete widget;
        }
    };
    const auto sprite = [&](const RowSprite& s) {
        return UIItem_Sprite::create(row, 0, 0, s.width, s.height, s.u1, s.v1, s.u2, s.v2, s.x, s.y, texture,
                                     s.hidden ? 0.0f : 1.0f);
    };
    const auto text = [&](const char* string, float size, bool shadow, float x, float y, std::int32_t align,
                          float alpha) {
        UIItem_Text* t = UIItem_Text::create(row, string, size, shadow, true, x, y, alpha);
        if (t != nullptr) {
            t->align = align;
        }
        return t;
    };
    add(kPlate, sprite(sprites[0]), false);
    add(kSeparator, sprite(sprites[1]), false);
    add(kTitle, text("", 36, true, 49, 12, 0, 1), false);
    add(kSecondLine, text("", 32, false, 62, 64, 0, 1), false);
    add(kThirdLine, text("", 32, false, 68, 110, 0, 1), false);
    add(kLabel, text(MissionScreenText::text(1386, &m_missedText), 26, true, 876, 17, 0, 1), false);
    add(kCountText, text(MissionScreenText::text(1387, &m_missedText), 26, true, 1076, 17, 1, 1), false);
    add(kGaugeFrame, sprite({153, 20, 375, 165, 553, 185, 708, 22, false}), false);
    add(kGauge,
        UIItem_Sprite2::create(row, 0, 0, 148, 20, 375, 185, 553, 205, 708, 22, texture, 1.0f), false);
    // The widgets from here on start unseen. Of these, update raises the new mark for missions
    // still flagged as new.
    add(kBadge, sprite({66, 34, 0, 302, 66, 336, 752, 13, true}), true);
    add(kStamp, sprite({152, 42, 0, 423, 152, 465, 915, 107, true}), true);
    add(kNote, text(MissionScreenText::text(1388, &m_missedText), 26, true, 1040, 116, 1, 0), true);
    // The two images are 61 wide and lie side by side, 183 to 244 and 244 to 305; tabs 0 and 1
    // take the right one.
    const float cornerU = tab <= 1 ? 244.0f : 183.0f;
    add(kCornerMark,
        UIItem_Sprite2::create(row, 0, 0, 61, 62, cornerU, 240, cornerU + 61, 302, -20, -5, texture, 0.0f), true);
    add(kNewMark, sprite({61, 62, 305, 240, 366, 302, -29, 1, true}), true);
}

// The id under the cursor, where top is the first visible row and cursor the place below it: top 3
// and cursor 2 give ids[5]. 0xFFFF means no mission, as on an empty list.
std::uint16_t UIItem_MissionList::currentId() const {
    const std::int32_t at = top + cursor;
    return at >= 0 && at < count && static_cast<std::uint32_t>(at) < ids.count() ? ids[static_cast<std::uint32_t>(at)]
                                                                                  : 0xFFFF;
}

// Opens every cursor or page move. It refuses while the list is empty or a scroll is still
// playing, which holds repeated input to the pace of the scroll. Otherwise the mission being left
// loses its new flag, the cursor sound plays, and top is remembered for endCursorMove; the caller
// must not change top before this.
bool UIItem_MissionList::beginCursorMove() {
    if (count == 0 || scrolling != 0) {
        return false;
    }
    KX3App* app = listApp();
    const std::uint16_t id = currentId();
    if (app != nullptr && id != 0xFFFF && tab <= 1) {
        MissionMgr& missions = app->getMissionTracker();
        if (tab == 0) {
            missions.clearLimitedNew(id);
        } else {
            missions.clearMasterNew(id);
        }
        const std::uint32_t row = static_cast<std::uint32_t>(top + cursor);
        if (row < rowWidgets[kNewMark].count()) {
            // update touches a new mark just while its mission is flagged, so without this the
            // mark would stay at its last pulse alpha.
            rowWidgets[kNewMark][row]->fadeTo(0.0f, 0.0f, 0);
        }
    }
    if (app != nullptr) {
        (void)app->playSe(kCursorSound, 1.0f);
    }
    prevTop = top;
    return true;
}

// Starts the scroll from prevTop to top. A move of the cursor within the page leaves top alone and
// needs none.
void UIItem_MissionList::endCursorMove() {
    if (top != prevTop) {
        scrolling = 1;
        scrollTime = 0.0f;
    }
}

// Moves the cursor to the last place of the page first, then scrolls the list under it, and at the
// very end wraps to the first mission on a fresh press.
void UIItem_MissionList::cursorDown() {
    if (!beginCursorMove()) {
        return;
    }
    const std::int16_t page = pageSize();
    if (cursor < page - 1) {
        ++cursor;
    } else if (top < count - page) {
        ++top;
    } else if (freshPress(kPadDown)) {
        top = 0;
        cursor = 0;
    }
    endCursorMove();
}

void UIItem_MissionList::cursorUp() {
    if (!beginCursorMove()) {
        return;
    }
    const std::int16_t page = pageSize();
    if (cursor > 0) {
        --cursor;
    } else if (top > 0) {
        --top;
    } else if (freshPress(kPadUp)) {
        // With ten missions and a page of four this gives top 6 and cursor 3, the last mission. A
        // list shorter than the page keeps top at 0.
        top = static_cast<std::int16_t>(std::max(count - page, 0));
        cursor = static_cast<std::int16_t>(page - 1);
    }
    endCursorMove();
}

// Scrolls up a page, stopping at 0: top 2 with a page of four goes to 0. When the list is already
// at its top, the cursor jumps to the first place instead.
void UIItem_MissionList::pageUp() {
    if (!beginCursorMove()) {
        return;
    }
    const std::int16_t page = pageSize();
    if (top > 0) {
        top = top < page ? 0 : static_cast<std::int16_t>(top - page);
    } else {
        cursor = 0;
    }
    endCursorMove();
}

void UIItem_MissionList::pageDown() {
    if (!beginCursorMove()) {
        return;
    }
    const std::int16_t page = pageSize();
    const std::int16_t maxTop = static_cast<std::int16_t>(std::max(count - page, 0));
    if (top == page - 1 || top == maxTop) {
        cursor = static_cast<std::int16_t>(page - 1);
    } else {
        // Holds the last page full: with ten missions and a page of four, top 4 goes to 6 and not
        // to 8.
        top = std::min(static_cast<std::int16_t>(top + page), maxTop);
    }
    endCursorMove();
}

// Appends one packed value for each cleared mission and leaves what out already holds. The id
// takes bits 0 to 15, the tab bits 16 to 31 and the row index the bits from 32 up: id 7 on tab 1
// in row 2 becomes 0x200010007.
void UIItem_MissionList::collectCompleted(Zizuz::PArray<std::uint64_t>& out) const {
    KX3App* app = listApp();
    if (app == nullptr) {
        return;
    }
    const MissionMgr& missions = app->getMissionTracker();
    for (std::int32_t i = 0; i < count && static_cast<std::uint32_t>(i) < ids.count(); ++i) {
        const std::uint16_t id = ids[static_cast<std::uint32_t>(i)];
        const std::uint8_t state = isLimitedTab(tab) ? missions.getLimitedState(id) : missions.getMasterState(id);
        if (state == MissionMgr::kCleared) {
            const std::uint64_t value = std::uint64_t{id} + (std::uint64_t(static_cast<std::uint16_t>(tab)) << 16) +
                                        (std::uint64_t(static_cast<std::uint32_t>(i)) << 32);
            (void)out.pushBack(value);
        }
    }
}

// Replaces the rewards of one row, growing the arrays when the row lies past their end: row 4
// needs a length of 5. A negative row or a failed allocation changes nothing.
void UIItem_MissionList::setRowRewards(std::int32_t row, const std::uint32_t* values, std::uint32_t n) {
    if (row < 0 || !growRowLists(static_cast<std::uint32_t>(row) + 1)) {
        return;
    }
    Zizuz::PArray<std::uint32_t>& list = m_rowRewards[row];
    (void)list.reset();
    for (std::uint32_t k = 0; k < n; ++k) {
        (void)list.pushBack(values[k]);
    }
}

// Returns the row it was given, also when that row has no list and nothing was appended.
std::int32_t UIItem_MissionList::appendRowRewards(std::int32_t row, Zizuz::PArray<std::uint32_t>& out) const {
    if (row >= 0 && static_cast<std::uint32_t>(row) < m_rowRewardCount) {
        for (const std::uint32_t value : m_rowRewards[row]) {
            (void)out.pushBack(value);
        }
    }
    return row;
}

// Pulls the selection back inside the list, giving up top before cursor: with count 5, top 3 and
// cursor 3 become top 1 and cursor 3. On an empty list it ends with cursor -1, for which currentId
// returns 0xFFFF.
void UIItem_MissionList::clampCursor() {
    while (top + cursor >= count) {
        if (top > 0) {
            --top;
        } else if (cursor >= count) {
            --cursor;
        } else {
            break;
        }
    }
}

void UIItem_MissionList::drawScrollIndicator() {
    // Four rows fit the view, so a shorter list has nothing to scroll.
    if (count < 5) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    const Vector4 worldColour = getWorldColor(true);
    const Vector4 worldAdd = getWorldAddColor();
    const float colour[4] = {worldColour.getX(), worldColour.getY(), worldColour.getZ(), worldColour.getW()};
    const float add[4] = {worldAdd.getX(), worldAdd.getY(), worldAdd.getZ(), worldAdd.getW()};
    const float x = at.getX() + kIndicatorX;
    const float y = at.getY() + kIndicatorY;
    const float length = kTrackLength;
    // top's share of the track: for ten missions and top 3 the thumb starts 205.5 units down.
    const float thumbY = y + length / count * top;
    // The thumb covers four rows' share of the track but at least 48 units, and the part beyond
    // those 48 is passed on: 226 for ten missions, 0 for a hundred.
    const float middle = std::max(0.0f, std::max(48.0f, 4.0f * length / count) - 48.0f);
    UIScrollTrack::draw(*this, x, y, length, thumbY, middle);
    const float t = arrowTime;
    // Over arrowTime from 0 to 1 and at full list alpha, the arrows fade in until 0.25, stay full
    // until 0.5 and fade out to 0 at 1. Values above 1 in between are cut by the clamp below.
    float e = 2.0f * (1.0f - t);
    if (e > 1.5f) {
        e = 2.0f * (2.0f - e);
    }
    const float opacity = std::clamp(getWorldAlpha(true) * e, 0.0f, 1.0f);
    // Runs from -8 to 8 and is subtracted for the upper arrow and added for the lower one, so they
    // drift apart. Each is drawn only while there are rows beyond its end.
    const float shift = 16.0f * (t - 0.5f);
    float arrowColour[4] = {colour[0], colour[1], colour[2], opacity};
    if (top > 0) {
        quad(texture, 928, 219 - shift, 61, 42, 152, 423, 213, 465, arrowColour, add);
    }
    if (top < count - 4) {
        quad(texture, 928, 954 + shift, 61, 42, 213, 423, 274, 465, arrowColour, add);
    }
}

bool UIItem_MissionList::update(float dt) {
    const bool result = UIItem::update(dt);
    // The rows, the marks and the empty text take the list's alpha through
    // the container they hang from.
    // The scroll from the previous top: longer across more than one row.
    float offset = 169.0f * static_cast<float>(top);
    if (scrolling != 0) {
        const float duration = std::abs(top - prevTop) > 1 ? 0.225f : 0.09375f;
        // Capping the time makes progress end at exactly 1, however long the frame.
        scrollTime = std::min(scrollTime + dt, duration);
        const float progress = scrollTime / duration;
        const float eased = 0.5f - 0.5f * std::cos(3.14159265f * progress);
        // Halfway from top 2 to top 3 the offset is 169 × 2.5 = 422.5. On the last frame it equals
        // 169 × top, so the list does not jump when scrolling is cleared.
        offset = 169.0f * (static_cast<float>(prevTop) + static_cast<float>(top - prevTop) * eased);
        if (progress >= 1.0f) {
            scrolling = 0;
        }
    }
    pulseTime += dt;
    if (pulseTime >= 2.0f) {
        pulseTime = std::fmod(pulseTime, 2.0f);
    }
    // The new marks pulse between 0.3 and 1: rising over the first second,
    // falling over the second.
    const float phase = pulseTime < 1.0f ? pulseTime : 2.0f - pulseTime;
    const float pulse = 0.3f + 0.7f * (0.5f - 0.5f * std::cos(3.14159265f * phase));
    const bool master = !isLimitedTab(tab);
    const std::int32_t current = top + cursor;
    KX3App* app = listApp();
    const MissionMgr* missions = app != nullptr ? &app->getMissionTracker() : nullptr;
    for (UIItem* item : {static_cast<UIItem*>(container), static_cast<UIItem*>(scrollBar)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    // Gives null when no widget is stored for the row, so each use below tests it first.
    const auto widget = [this](RowWidget kind, std::uint32_t row) {
        return row < rowWidgets[kind].count() ? rowWidgets[kind][row] : nullptr;
    };
    for (std::uint32_t n = 0; n < rows.count(); ++n) {
        const float y = 169.0f * static_cast<float>(n) - offset;
        float factor = 1.0f;
        // Rows fade out over half a row beyond the view, which spans y 0 to 507, the place of the
        // fourth row. Halfway through a one-row scroll the leaving row at -84.5 and the coming one
        // at 591.5 are both at 0, so the old row is gone before the new one appears.
        if (y < 0.0f) {
            factor = (y + 84.5f) / 84.5f;
        } else if (y > 507.0f) {
            factor = (84.5f - (y - 507.0f)) / 84.5f;
        }
        rows[n]->moveTo(0.0f, y, 0.0f, 0);
        rows[n]->fadeTo(std::max(factor, 0.0f), 0.0f, 0);
        if (UIItem* plate = widget(kPlate, n); plate != nullptr) {
            // The added colour is drawn as it stands: white at the add
            // alpha is given premultiplied.
            if (static_cast<std::int32_t>(n) == current) {
                // highlight 0 gives an alpha of 0.3 with colour 0.09, and highlight 1 gives 0.5
                // with 0.25.
                const float m = highlight * 0.2f + 0.3f;
                plate->addColorTo(m * m, m * m, m * m, m, 0.0f, 0);
            } else {
                plate->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
            }
        }
        const std::uint16_t id = n < ids.count() ? ids[n] : 0xFFFF;
        const bool pulsing = missions != nullptr && ((tab == 0 && missions->isLimitedNew(id)) ||
                                                     (tab == 1 && missions->isMasterNew(id)));
        if (UIItem* mark = widget(kNewMark, n); mark != nullptr && pulsing) {
            mark->fadeTo(pulse, 0.0f, 0);
        }
        // Long texts are squeezed to fit their column.
        const std::pair<RowWidget, float> fits[] = {{kTitle, 646.0f}, {kSecondLine, 633.0f}, {kThirdLine, 627.0f}};
        for (const auto& [kind, width] : fits) {
            // The cast holds because addRow stores nothing but UIItem_Text under these three
            // kinds.
            auto* text = static_cast<UIItem_Text*>(widget(kind, n));
            if (text != nullptr && text->getText() != nullptr && std::strlen(text->getText()) > width) {
                text->fitToWidth(width);
            }
        }
        if (auto* rewards = static_cast<UIItem_Text*>(widget(kThirdLine, n)); rewards != nullptr && tab >= 2) {
            rewards->colorTo(0.62f, 0.62f, 0.62f, 1.0f, 0.0f, 0);
        }
        if (master) {
            // No master mission carries an extra count: the note stays hidden.
            if (UIItem* note = widget(kNote, n); note != nullptr) {
                note->fadeTo(0.0f, 0.0f, 0);
            }
        }
        (void)rows[n]->update(dt);
        for (const Zizuz::PArray<UIItem*>& widgets : rowWidgets) {
            if (n < widgets.count()) {
                (void)widgets[n]->update(dt);
            }
        }
    }
    if (emptyText != nullptr) {
        emptyText->fadeTo(1.0f, 0.0f, 0);
        (void)emptyText->update(dt);
    }
    return result;
}

void UIItem_MissionList::render() {
    KX3App* app = listApp();
    const bool limited = isLimitedTab(tab);
    for (std::uint32_t n = 0; n < rows.count(); ++n) {
        // Rows outside the view were faded to 0 by update, so a long list costs little more to
        // draw than the rows in sight.
        if (rows[n]->getWorldAlpha(true) <= 0.0f) {
            continue;
        }
        // Goes through the kinds in the order of their RowWidget values, so a later kind lies over
        // an earlier one.
        for (const Zizuz::PArray<UIItem*>& widgets : rowWidgets) {
            if (n < widgets.count()) {
                widgets[n]->render();
            }
        }
        const Zizuz::PArray<std::int16_t>* faces = rowFaces(static_cast<std::int32_t>(n));
        if (!limited || app == nullptr || faces == nullptr) {
            continue;
        }
        const Vector2 at = rows[n]->getWorldPosition(true, true);
        const Vector4 c = rows[n]->getWorldColor(true);
        const Vector4 a = rows[n]->getWorldAddColor();
        const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
        const float add[4] = {a.getX(), a.getY(), a.getZ(), a.getW()};
        // Last first, so the first character's face lies on top.
        for (std::uint32_t j = faces->count(); j-- > 0;) {
            const std::int16_t face = (*faces)[j];
            // An empty place is skipped but still counts in j, so the other faces keep their
            // positions at 711, 771, 831 and so on from the row's left.
            if (face == kNoFace) {
                continue;
            }
            CampMenu::renderChrFace(face, at.getX() + 711.0f + 60.0f * static_cast<float>(j), at.getY() + 64.0f,
                                    colour, add, 2, 1.0f, 1.0f, false, 0);
        }
    }
    if (emptyText != nullptr) {
        emptyText->render();
    }
    if (scrollBar != nullptr) {
        scrollBar->render();
    }
    // Drawn last, over the rows and the scroll bar.
    drawScrollIndicator();
}
