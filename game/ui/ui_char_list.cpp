/*
 * Runs a horizontal row of character faces in groups with header bars, with a cursor, a scrolling
 * window and an arrow at each end. build() refills three parallel arrays (entries, entryIds,
 * entryGroups) from the camp queries and derives the group counts and widths that entryBaseX(),
 * faceShift() and the header drawing read. The selected index is top + cursor: next() and
 * previous() change that pair, and moveEntries() slides the entry nodes to match. update()
 * advances the slide, the edge fade and the cursor glow, and render() draws headers and faces
 * where the nodes currently are.
 */
#include "game/ui/ui_char_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_camp_queries.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Header bars of the groups (member order), texels of "I_WINDOW4".
struct CharListHeader {
    float srcX;
    float srcY;
    float leftCap;
    float minimum;
};
// Indexed by group, not by kind. The minimum is the least width a header keeps while it slides out
// at the left edge.
constexpr CharListHeader kCharListHeaders[UIItem_CharList::kGroups] = {
    {740, 576, 59, 93},  {623, 480, 145, 161}, {623, 528, 101, 117}, {623, 576, 101, 117},
    {623, 576, 101, 117}, {740, 528, 101, 117}, {740, 528, 101, 117},
};

}  // namespace

UIItem_CharList::~UIItem_CharList() { release(); }

// No kind leads to group 4. An unlisted kind gives -1, which entryBaseX() lays out as group 0 and
// faceShift() leaves unshifted.
std::int32_t UIItem_CharList::groupOfKind(std::int16_t kind) {
    switch (kind) {
    case 6: return 0;
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 4: return 5;
    case 5: return 6;
    default: return -1;
    }
}

UIItem* UIItem_CharList::addRow(std::uint16_t id, std::int16_t kind) {
    if (entries.count() >= kCapacity) {
        Zizuz::logPrintf(1, "UIItem_CharList::addRow list full chrid[%d]\n", id);
        return nullptr;
    }
    UIItem* row = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    if (row == nullptr) {
        return nullptr;
    }
    if (entries.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR || entryIds.pushBack(id) != Zizuz::ZE_RESULT_NO_ERROR ||
        entryGroups.pushBack(kind) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete row;
        release();
        return nullptr;
    }
    // Rows past the first window start transparent, because update() sets alpha by position only
    // once the list is fully opaque.
    if (entries.count() > static_cast<std::uint32_t>(kWindow)) {
        row->fadeTo(0.0f, 0.0f, 0);
    }
    return row;
}

// The old arrows go first, so this can run again on a live list. A slot whose arrow cannot be made
// stays null, and leftEdge() and rightEdge() then fall back on the arrowX values kept here.
void UIItem_CharList::createArrows(float leftX, float rightX) {
    delete leftArrow;
    delete rightArrow;
    leftArrow = rightArrow = nullptr;
    arrowX[0] = leftX;
    arrowX[1] = rightX;
    const std::int32_t actions[2] = {4, 5};
    const float xs[2] = {leftX, rightX};
    const float amplitudes[2] = {6.0f, -6.0f};
    UIItem_WaveSprite** slots[2] = {&leftArrow, &rightArrow};
    for (int side = 0; side < 2; ++side) {
        float w = 0.0f;
        float h = 0.0f;
        UIItem_WaveSprite* arrow = UIItem_WaveSprite::createButtonArrow(this, actions[side], false, &w, &h);
        if (arrow == nullptr) {
            continue;
        }
        arrow->sizeTo(w, h, 0.0f, 0);
        arrow->setWave(amplitudes[side], 0.0f, 1.0f, true, 3);
        arrow->moveTo(xs[side], 81.0f, 0.0f, 0);
        arrow->fadeTo(1.0f, 0.0f, 0);
        *slots[side] = arrow;
    }
}

void UIItem_CharList::release() {
    for (UIItem* entry : entries) {
        delete entry;
    }
    (void)entries.reset();
    (void)entryGroups.reset();
    (void)entryIds.reset();
    delete leftArrow;
    delete rightArrow;
    leftArrow = rightArrow = nullptr;
    // The cursor widget is let go but not deleted, as the list does not own it. cursorEntry has to
    // go because it may point at a row deleted above.
    cursorWidget = nullptr;
    cursorEntry = nullptr;
    cursor = -1;
    std::fill(std::begin(groupCounts), std::end(groupCounts), 0);
    std::fill(std::begin(groupWidths), std::end(groupWidths), 0);
}

void UIItem_CharList::build(std::uint32_t flags) {
    // release() clears the cursor widget and the count of group 4, and nothing below works them
    // out again, so both are carried over the rebuild.
    UIItem* keptCursor = cursorWidget;
    const std::int32_t keptGroup4 = groupCounts[4];
    release();
    groupCounts[4] = keptGroup4;
    cursorWidget = keptCursor;
    const UICampQueries& camp = getUICampQueries();
    const UIPartyTeamSelection* teams = (flags & kPartyTeams) != 0 ? camp.getPartyTeamSelection() : nullptr;
    std::uint16_t remembered = 0xFFFF;
    std::int32_t kindCounts[3] = {};
    std::int32_t candidates = 0;
    if (teams != nullptr) {
        for (int list = 0; list < 3; ++list) {
            const CharacterList* members = teams->lists[list];
            for (std::uint32_t n = 0; members != nullptr && n < members->m_count; ++n) {
                if (addRow(members->m_ids[n], static_cast<std::int16_t>(list)) != nullptr) {
                    ++kindCounts[list];
                }
            }
        }
        remembered = teams->current;
        candidates = kindCounts[0] + kindCounts[1] + kindCounts[2];
    } else {
        CharacterList set;
        // The default buildMemberList reads just bits 1 and 2, which 23, 15 and 3 all contain; the
        // further bits are for an installed override.
        camp.buildMemberList(set, (flags & kSetFirst) != 0 ? 23u : (flags & kCompact) != 0 ? 3u : 15u);
        candidates = static_cast<std::int32_t>(set.m_count);
        if ((flags & kSpecialEntry) != 0 && addRow(kSpecialId, 6) != nullptr) {
            groupCounts[0] = 1;
        }
        for (std::uint32_t n = 0; n < set.m_count; ++n) {
            const std::uint16_t id = set.m_ids[n];
            if (camp.isFrontMember(id)) {
                kindCounts[0] += addRow(id, 0) != nullptr ? 1 : 0;
            } else if (camp.isSupportMember(id)) {
                kindCounts[1] += addRow(id, 1) != nullptr ? 1 : 0;
            }
        }
        // Supporters come in a second pass so that they follow the front and support rows even if
        // the set mixes them. Ids that already have a row are skipped; with the default queries
        // the first pass has normally taken the whole set, and nothing is left for this one.
        for (std::uint32_t n = 0; n < set.m_count; ++n) {
            const std::uint16_t id = set.m_ids[n];
            bool listed = false;
            for (std::uint16_t held : entryIds) {
                listed = listed || held == id;
            }
            if (!listed && camp.acceptsSupporter(id) && addRow(id, 2) != nullptr) {
                ++kindCounts[2];
            }
        }
    }
    cursorPulse = (flags & kOwnPulse) != 0 ? 1 : 0;
    groupCounts[1] = kindCounts[0];
    groupCounts[2] = kindCounts[1];
    groupCounts[5] = groupCounts[6] = 0;
    // The supporter count is held to the candidates left after front and support: 10 candidates
    // with 4 front and 3 support leave at most 3. A compact list counts none.
    groupCounts[3] =
        (flags & kCompact) != 0 ? 0 : std::min(kindCounts[2], candidates - groupCounts[1] - groupCounts[2]);
    groupCounts[3] = std::max(groupCounts[3], 0);

    const std::int32_t w = static_cast<std::int32_t>(kEntryWidth);
    // A group that has members also has a least width: at 60 units an entry, two front members
    // take 120 and are widened to 161, and a lone support member gets 117. An empty group gets 0.
    // faceShift() uses the spare room to centre a lone face.
    groupWidths[0] = groupCounts[0] != 0 ? std::max(w * groupCounts[0], 75) : 0;
    if (groupWidths[0] != 0 && groupWidths[0] < 73) {
        groupWidths[0] = 75;
    }
    // An empty front group keeps only its header's caps.
    groupWidths[1] = groupCounts[1] != 0 ? std::max(w * groupCounts[1], 161) : 0;
    groupWidths[2] = groupCounts[2] != 0 ? std::max(w * groupCounts[2], 117) : 0;
    const std::int32_t late = groupCounts[3] + groupCounts[4];
    groupWidths[3] = late != 0 ? std::max(w * late, 117) : 0;
    groupWidths[4] = w * groupCounts[3];
    groupWidths[5] = groupWidths[6] = 0;
    entryStep = 0;
    groupGap = 30;
    labelWidth = 60;

    totalWidth = static_cast<float>((groupCounts[0] != 0 ? groupWidths[0] + groupGap : 0) + groupWidths[1] +
                                    (groupCounts[2] != 0 ? groupWidths[2] + groupGap : 0) +
                                    (late != 0 ? groupWidths[3] + groupGap : 0));

    const std::int32_t early = groupCounts[0] + groupCounts[1] + groupCounts[2] + groupCounts[3] + groupCounts[4];
    // A short or compact list has its right arrow 16 units past its end. A compact list hides the
    // arrows but still makes them, because leftEdge() and rightEdge() read their positions when
    // headers and faces are drawn.
    if ((flags & kCompact) != 0 || early < kWindow) {
        createArrows(-62.0f, totalWidth + 16.0f);
        showArrows = (flags & kCompact) != 0 ? 0 : 1;
    } else {
        // A long list has its arrow at the end of the window, not of the row. With 60-unit entries
        // and 4 front, 3 support and 10 supporter rows, totalWidth is 1080; taking off 600 and
        // adding (15 - 7) * 60 = 480 gives 960, the room of 15 entries and two gaps, and then 16
        // more.
        createArrows(-62.0f, totalWidth - static_cast<float>(groupWidths[3]) -
                                 static_cast<float>(groupWidths[0] * groupCounts[0]) +
                                 static_cast<float>((15 - groupCounts[2] - groupCounts[1]) * 60) + 16.0f);
        showArrows = 1;
    }

    // Without kOwnPulse the list centres itself: a width of 600 on 1920 gives x = 660. Unless
    // compact, a row wider than the screen or of more than 14 entries starts at 180 instead.
    if ((flags & kOwnPulse) == 0) {
        const float screen = getUICampQueries().isNarrowLayout() ? 1344.0f : 1920.0f;
        float x = (screen - totalWidth) * 0.5f;
        float y = 28.0f;
        if ((flags & kCompact) != 0) {
            x -= 40.0f;
            y = 149.0f;
        } else if (x < 0.0f || count() > 14) {
            x = 180.0f;
        }
        moveTo(x, y, 0.0f, 0);
    } else {
        moveTo(0.0f, 0.0f, 0.0f, 0);
    }

    cursor = 0;
    top = 0;
    moveEntries(-1);
    if (teams != nullptr && remembered != 0xFFFF) {
        for (std::int32_t i = 0; i < count(); ++i) {
            if (entryIds[static_cast<std::uint32_t>(i)] != remembered) {
                continue;
            }
            const std::int32_t old = top + cursor;
            const std::int32_t window = std::min(count(), kWindow);
            // A marked character beyond the window is put in the last slot: in a window of 15,
            // index 17 gives cursor 14 and top 3. As top then differs from laidTop, the
            // moveEntries() call below slides the row there.
            if (i < window) {
                cursor = static_cast<std::int16_t>(i);
            } else {
                cursor = static_cast<std::int16_t>(window - 1);
                top = static_cast<std::int16_t>(i - cursor);
            }
            moveEntries(old);
            break;
        }
    }
}

// Places the rows from the groupSize, firstWidth and gap fields, where moveEntries() uses
// groupCounts and groupWidths. Within a group x runs on by entryStep, and the last row of a group
// sends the next one to a computed group start. A previousIndex of -1 places everything at once.
void UIItem_CharList::layoutEntries(std::int32_t previousIndex) {
    const std::int32_t n = count();
    if (n == 0) {
        return;
    }
    const bool instant = previousIndex == -1;
    const float step = static_cast<float>(entryStep);
    const float pitch = static_cast<float>(groupPitch);
    const float x0 = -step * static_cast<float>(top);
    const std::int32_t ga = groupSize1, gb = groupSize2, gc = groupSize3, gd = groupSize4, ge = groupSize5;
    const float b = static_cast<float>(firstWidth) + x0 + static_cast<float>(ga) * pitch + static_cast<float>(gap1) + pitch;
    const float c = b + (gc > 0 ? static_cast<float>(gap2) + pitch : 0.0f);
    const KX3App* app = getApp();
    const bool teams = app != nullptr && app->isTeamModeActive();
    const bool raising = getUICampQueries().getMenuState() != 5;
    cursorEntry = nullptr;
    float x = x0;
    for (std::int32_t i = 0; i < n; ++i) {
        UIItem* entry = entries[static_cast<std::uint32_t>(i)];
        entry->moveTo(x, 0.0f, instant ? 0.0f : 0.2f, 3);
        const float raise = instant ? 0.0f : 0.075f;
        if (i == top + cursor && raising) {
            entry->offsetTo(0.0f, -15.0f, raise, 2);
            cursorEntry = entry;
        } else {
            entry->offsetTo(0.0f, 0.0f, raise, 2);
            entry->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        }
        float next = x + step;
        if (i == 0 && ga > 0) {
            next = static_cast<float>(firstWidth) + x0 + pitch;
        }
        // With an empty third group both tests match the same row; the else keeps b, so no gap is
        // added for the group that is not there.
        if (i == ga + gb - 1) {
            next = b;
        } else if (i == ga + gb + gc - 1) {
            next = b + static_cast<float>(gap2) + pitch;
        }
        if (teams) {
            // The size checks matter because the last index of an empty group equals that of the
            // group before it, whose jump would be overwritten.
            if (gd > 0 && i == ga + gb + gc + gd - 1) {
                next = c + static_cast<float>(gap3) + pitch;
            }
            if (ge > 0 && i == ga + gb + gc + gd + ge - 1) {
                next = c + static_cast<float>(gap3) + pitch + static_cast<float>(gap4) + pitch;
            }
        }
        x = next;
    }
    inputWait = 0.08f;
}

void UIItem_CharList::setFocus(bool unfocused, float duration, std::int32_t curve) {
    for (UIItem* mark : cursorMarks) {
        if (mark != nullptr) {
            mark->fadeTo(unfocused ? 0.0f : 1.0f, duration, curve);
        }
    }
    if (unfocused) {
        if (cursorEntry != nullptr) {
            cursorEntry->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        }
        cursorEntry = nullptr;
        return;
    }
    const std::int32_t index = top + cursor;
    if (index >= 0 && index < count()) {
        cursorEntry = entries[static_cast<std::uint32_t>(index)];
    }
}

std::uint16_t UIItem_CharList::getSelectedId() const {
    const std::int32_t index = top + cursor;
    return index >= 0 && index < count() ? entryIds[static_cast<std::uint32_t>(index)] : 0xFFFF;
}

// Walks the cursor to the window's last slot, then scrolls the window, then wraps to the first
// row. Input is refused while a slide runs, so a new move does not start from half-moved rows.
bool UIItem_CharList::next() {
    if (count() < 2 || scrollTime > 0.0f) {
        return false;
    }
    const std::int32_t old = top + cursor;
    if (cursor < std::min(count(), kWindow) - 1) {
        ++cursor;
    } else if (top < count() - kWindow) {
        ++top;
    } else {
        cursor = 0;
        top = 0;
    }
    moveEntries(old);
    return top + cursor != old;
}

// This is not the mirror of next(): while the window is scrolled, the window moves back first and
// the cursor keeps its slot. With 17 rows and a window of 15, index 16 (top 2, cursor 14) goes to
// top 1, cursor 14. From index 0 it wraps to top 2, cursor 14.
bool UIItem_CharList::previous() {
    if (count() < 2 || scrollTime > 0.0f) {
        return false;
    }
    const std::int32_t old = top + cursor;
    if (top > 0) {
        --top;
    } else if (cursor <= 0) {
        cursor = static_cast<std::int16_t>(count() < 16 ? count() - 1 : kWindow - 1);
        top = static_cast<std::int16_t>(count() < kWindow ? 0 : count() - kWindow);
    } else {
        --cursor;
    }
    moveEntries(old);
    return top + cursor != old;
}

// Gives a row's place before scrolling; index must be that of an existing row. Counting the
// earlier rows of the same group keeps a row under its header even if the arrays mix the groups.
// With 60-unit entries, four front members and no special row, the second support member lies at
// 240 + 30 + 60 = 330.
float UIItem_CharList::entryBaseX(std::int32_t index) const {
    // Group starts in screen order 0, 1, 2, 5, 6, then 3 and 4 together.
    float starts[kGroups] = {};
    float x = 0.0f;
    const float gap = static_cast<float>(groupGap);
    if (groupCounts[0] != 0) {
        x += static_cast<float>(groupWidths[0]) + gap;
    }
    starts[1] = x;
    x += static_cast<float>(groupWidths[1]);
    for (const std::int32_t group : {2, 5, 6}) {
        if (groupCounts[group] != 0) {
            x += gap;
        }
        starts[group] = x;
        x += static_cast<float>(groupWidths[group]);
    }
    if (groupCounts[3] + groupCounts[4] != 0) {
        x += gap;
    }
    starts[3] = starts[4] = x;
    const std::int16_t kind = entryGroups[static_cast<std::uint32_t>(index)];
    const std::int32_t group = std::max(groupOfKind(kind), 0);
    std::int32_t before = 0;
    for (std::int32_t i = 0; i < index; ++i) {
        before += std::max(groupOfKind(entryGroups[static_cast<std::uint32_t>(i)]), 0) == group ? 1 : 0;
    }
    return starts[group] + kEntryWidth * static_cast<float>(before);
}

void UIItem_CharList::moveEntries(std::int32_t oldIndex) {
    if (count() == 0) {
        return;
    }
    const std::int32_t first = std::clamp<std::int32_t>(top, 0, count() - 1);
    // Taking off the first visible row's own place puts that row at x = 0, whatever gaps and
    // widened groups lie before it.
    const float scroll = entryBaseX(first);
    // Only a moved window scrolls; a cursor moving inside it does not.
    const bool scrolls = oldIndex >= 0 && top != laidTop;
    laidTop = top;
    const float time = scrolls ? kScrollTime : 0.0f;
    for (std::int32_t i = 0; i < count(); ++i) {
        entries[static_cast<std::uint32_t>(i)]->moveTo(entryBaseX(i) - scroll, 0.0f, time, 2);
    }
    if (time > 0.0f) {
        scrollTime = time;
    }
    const std::int32_t selected = top + cursor;
    if (cursorWidget != nullptr && selected >= 0 && selected < count()) {
        const float x = entryBaseX(selected) - scroll;
        // A cursor that is a child of the list moves in the list's coordinates; one with another
        // parent needs the list's world position added.
        if (cursorWidget->getParent() == this) {
            cursorWidget->moveTo(x, 0.0f, time, 2);
        } else {
            const Vector2 at = getTargetWorldPosition(true, true);
            cursorWidget->moveTo(at.getX() + x, at.getY(), time, 2);
        }
    }
}

bool UIItem_CharList::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    scrollTime = std::max(0.0f, scrollTime - dt);
    advancePulse(pulse, dt);
    const bool opaque = getWorldAlpha(true) >= 1.0f;
    for (UIItem* entry : entries) {
        (void)entry->update(dt);
        if (!opaque) {
            continue;
        }
        // Rows fade over 60 units beyond either side: x = -30 gives 0.5 and -60 gives 0, while 840
        // is still full and 870 gives 0.5. At 60 units an entry, 840 is the fifteenth slot when no
        // gaps lie between.
        const float x = entry->getLocalPosition(false).getX();
        float alpha = 1.0f;
        if (x < 0.0f) {
            alpha = (x + 60.0f) / 60.0f;
        } else if (x >= 840.0f) {
            alpha = (60.0f - (x - 840.0f)) / 60.0f;
        }
        entry->fadeTo(std::clamp(alpha, 0.0f, 1.0f), 0.0f, 0);
    }
    if (leftArrow != nullptr) {
        (void)leftArrow->update(dt);
    }
    if (rightArrow != nullptr) {
        (void)rightArrow->update(dt);
    }
    if (cursorWidget != nullptr) {
        const float g = cursorPulse != 0 ? pulseValue(pulse, 0.4f, 0.8f) : (UIServices::appTimeSin(3.14159265f) + 1.0f) * 0.5f;
        cursorWidget->addColorTo(g, g, g, g, 0.0f, 0);
    }
    return true;
}

// Centres a lone face in a group wider than the face: a single front member has 161 - 60 = 101 to
// spare and moves by 50.5. Group 0 moves by a tenth of its spare room, 1.5 for a width of 75.
// build() sets entryStep to 0, so its terms then add nothing.
float UIItem_CharList::faceShift(std::int32_t group) const {
    if (group < 0) {
        return 0.0f;
    }
    const auto spare = [this](std::int32_t g) { return static_cast<float>(groupWidths[g] - labelWidth); };
    switch (group) {
    case 0: return groupCounts[0] == 1 ? spare(0) * 0.1f : 0.0f;
    case 1: return 0.3f * static_cast<float>(entryStep) + (groupCounts[1] == 1 ? spare(1) * 0.5f : 0.0f);
    case 2: return groupCounts[2] == 1 ? spare(2) * 0.5f - static_cast<float>(entryStep) : 0.0f;
    case 3:
    case 4: return groupCounts[3] + groupCounts[4] == 1 ? spare(3) * 0.5f : 0.0f;
    default: return groupCounts[group] == 1 ? spare(group) * 0.5f : 0.0f;
    }
}

float UIItem_CharList::leftEdge() const {
    return leftArrow != nullptr ? leftArrow->getWorldState().positionWithOffset().getX()
                                : getWorldState().positionWithOffset().getX() + arrowX[0];
}

float UIItem_CharList::rightEdge() const {
    return rightArrow != nullptr ? rightArrow->getWorldState().positionWithOffset().getX()
                                 : getWorldState().positionWithOffset().getX() + arrowX[1];
}

void UIItem_CharList::drawHeaders(float y, const float* colour, const float* add) {
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow4);
    const float L = leftEdge();
    const float R = rightEdge();
    // The list must not be empty here, which render() checks. The bars are placed from the first
    // row's current world position, so they slide along with the rows.
    const float F = entries[0]->getWorldState().positionWithOffset().getX();
    const float gap = static_cast<float>(groupGap);
    const auto bar = [&](std::int32_t group, float x, float width) {
        const CharListHeader& header = kCharListHeaders[group];
        UIDraw::threeSlice(sheet, x, y + 90.0f, width, 48.0f, header.srcX, header.srcY, header.leftCap, 0.0f, 16.0f,
                           colour, add, 48.0f, 1.0f, 0);
    };
    // Left of the window's edge a header stays pinned while its group is in
    // view, at least its minimum wide.
    const auto pinned = [&](std::int32_t group, float X, float W, bool inView, bool firstGroup) {
        if (X >= L) {
            bar(group, X, W);
            return;
        }
        if (!inView) {
            return;
        }
        // What is left of the group shrinks as it scrolls off. Below the minimum the bar keeps
        // width m and is pushed left so that its right end still meets the group's: for W = 273, X
        // = L - 150 and m = 161, 123 units are left, so x is L - 38 and the bar ends at L + 123.
        const float m = kCharListHeaders[group].minimum;
        float w = W - (L - X);
        float x = L;
        if (w <= m) {
            x = L - (m - w);
            w = m;
        }
        if (L - X < W || (x + w < L + 93.0f && (firstGroup ? x > L - w : x > L - 93.0f))) {
            bar(group, x, w);
        }
    };
    // Bars begin 17 units left of their rows, so the 33 added to a width leaves 16 past the
    // group's right side, while the bar of group 0 ends flush.
    float x = F - 17.0f;
    std::int32_t seen = 0;
    if (groupCounts[0] != 0) {
        seen += groupCounts[0];
        pinned(0, x, static_cast<float>(groupWidths[0]) + 17.0f, top == 0 || top < seen + 1, true);
        x += static_cast<float>(groupWidths[0]) + gap;
    }
    // seen counts the rows up to this group's end. The + 1 keeps the header for one more step:
    // with four front rows it is still allowed at top = 4, while the last of them slides out.
    seen += groupCounts[1];
    pinned(1, x, static_cast<float>(groupWidths[1]) + 33.0f, top == 0 || top < seen + 1, false);
    x += static_cast<float>(groupWidths[1]);
    if (groupCounts[2] != 0) {
        x += gap;
        seen += groupCounts[2];
        const std::int32_t extra = groupCounts[2] == 1 || groupCounts[0] != 0 ? 2 : 1;
        pinned(2, x, static_cast<float>(groupWidths[2]) + 33.0f, top == 0 || top < seen + extra, false);
    }
    x += static_cast<float>(groupWidths[2]);

    // The right end of the window for the later groups.
    const std::int32_t c0 = groupCounts[0], c1 = groupCounts[1], c2 = groupCounts[2];
    std::int32_t k = 0;
    if (c0 + c1 < top) {
        k = 1;
    }
    if (c0 + c1 + c2 < top) {
        k = 2;
    }
    // These tests overlap and the last match wins: with no special row, 4 front and 1 support, top
    // = 5 passes the first test and this one, and k ends at 4.
    if (c0 + c1 + c2 <= top && c2 == 1) {
        k = 4;
    }
    const std::int32_t u = c0 != 0 ? k + 1 : k;
    const float E = static_cast<float>(groupWidths[1]) + F + static_cast<float>(groupWidths[2]) + 2.0f * gap +
                    static_cast<float>((16 - c1 - c2) * 60);
    const float rightEnd = static_cast<float>(top) * 60.0f + E + gap * static_cast<float>(u);
    // The groups come in the screen order entryBaseX() uses. x and seen move on before the
    // visibility tests, so a group that is not drawn still pushes the later ones along.
    for (const std::int32_t group : {5, 6, 3}) {
        const std::int32_t members = group == 3 ? groupCounts[3] + groupCounts[4] : groupCounts[group];
        if (members == 0) {
            continue;
        }
        x += gap;
        const float X = x;
        const float W = std::min(static_cast<float>(groupWidths[group]) + 33.0f, R + 60.0f - X);
        x += static_cast<float>(groupWidths[group]);
        seen += members + (group == 3 ? groupCounts[5] + groupCounts[6] : 0);
        if (X >= rightEnd || W <= 0.0f) {
            continue;
        }
        if (X >= L) {
            bar(group, X, W);
            continue;
        }
        if (!(top == 0 || top < seen + 1)) {
            continue;
        }
        float w = W - (L - X);
        float px = L;
        if (w <= 117.0f) {
            px = L - (117.0f - w);
            w = 117.0f;
        }
        if (L - X < W || px + w < L + 93.0f) {
            bar(group, px, w);
        }
    }
}

void UIItem_CharList::drawFaces() {
    const Vector4 own = getWorldColor(false);
    const float leftWidth = leftArrow != nullptr ? leftArrow->getSize().getX() : 48.0f;
    const float leftLimit = leftEdge() + leftWidth - 33.0f;
    const float rightLimit = rightEdge() - 33.0f;
    for (std::int32_t i = 0; i < count(); ++i) {
        UIItem* entry = entries[static_cast<std::uint32_t>(i)];
        const Vector2 at = entry->getWorldState().positionWithOffset();
        const std::int32_t group = groupOfKind(entryGroups[static_cast<std::uint32_t>(i)]);
        const float x = at.getX() + faceShift(group);
        // This is the distance past the nearer limit. Up to 60 the face is drawn at half strength,
        // beyond that not at all: with the left limit at 100, x = 70 is 30 outside and drawn, x =
        // 30 is 70 outside and skipped.
        const float outside = x < leftLimit ? leftLimit - x : (x > rightLimit ? x - rightLimit : 0.0f);
        if (outside > 60.0f) {
            continue;
        }
        float colour[4] = {own.getX(), own.getY(), own.getZ(), own.getW()};
        const UIItem::WorldState& state = entry->getWorldState();
        float add[4] = {state.addColor[0], state.addColor[1], state.addColor[2], state.addColor[3]};
        if (outside > 0.0f) {
            colour[3] = 0.5f;
            add[3] = 0.5f;
        }
        CampMenu::renderChrFace(static_cast<std::int16_t>(entryIds[static_cast<std::uint32_t>(i)]), x, at.getY() + 30.0f,
                                colour, add, 2, 1.0f, 1.0f, false, 0);
    }
}

void UIItem_CharList::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f || getParent() == nullptr) {
        return;
    }
    if (count() != 0) {
        const UIItem::WorldState& parentState = getParent()->getWorldState();
        float colour[4];
        float add[4];
        for (int k = 0; k < 4; ++k) {
            colour[k] = parentState.color[k];
            add[k] = parentState.addColor[k];
        }
        // Headers go first so that the faces lie over them. The entry nodes are not rendered
        // themselves; they carry the position and added colour that drawFaces() reads.
        drawHeaders(getWorldState().positionWithOffset().getY(), colour, add);
        drawFaces();
    }
    if (count() >= 2 && showArrows != 0) {
        if (leftArrow != nullptr) {
            leftArrow->render();
        }
        if (rightArrow != nullptr) {
            rightArrow->render();
        }
    }
}
