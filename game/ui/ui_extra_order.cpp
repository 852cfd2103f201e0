/*
 * Builds and runs two sliding panels for extra orders: a scrolling list of the orders that can be
 * issued, and an info panel that shows one order's name, figure and help. The list is filled by
 * rebuild from the app's flags, item manager and magic table; its update then reads the pad, and
 * the owner fetches the outcome with takeResult. Neighbouring entries of one character form a
 * group that is scrolled into view, highlighted and headed by its icon as a unit. In both panels
 * an alpha source node between the item and its frame carries the slide and the fade, and update
 * has to run for either to advance.
 */
#include "game/ui/ui_extra_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

// Characters 52 and 53 pass when either of two app flags is set; the others need both menu flags
// at once. Negative ids are turned away before the cast to unsigned, where -1 would become
// 4294967295.
bool canIssueExtraOrder(std::int32_t chrId) {
    const KX3App* app = getApp();
    if (app == nullptr || chrId < 0) {
        return false;
    }
    if (chrId == 52) {
        return app->checkFlag(29275) || app->checkFlag(906);
    }
    if (chrId == 53) {
        return app->checkFlag(29274) || app->checkFlag(907);
    }
    return app->check_menu_chr_flag(static_cast<std::uint32_t>(chrId), 0x20000000u, -1) &&
           app->check_menu_chr_flag(static_cast<std::uint32_t>(chrId), 0x8000000u, -1);
}

namespace {

// A hidden panel rests this far to the right of its place at alpha 0; a shown one stands at 0 with
// alpha 1.
constexpr float kSlideX = 128.0f;
constexpr float kSlideTime = 0.2f;
constexpr float kScrollTime = 0.1f;
// The last id that rebuild tries, itself included, so ids 0 to 54 are asked about.
constexpr std::uint16_t kLastOrderCharacter = 54;

// The hidden flag changes when the slide starts, not when it ends, so asking again for the same
// state leaves a running slide alone. An immediate call skips that test and uses time 0, which
// also cuts a running slide short.
void slidePanel(UIItem* source, std::uint8_t& hidden, bool hide, bool immediate) {
    if (source == nullptr || (!immediate && (hidden != 0) == hide)) {
        return;
    }
    const float time = immediate ? 0.0f : kSlideTime;
    source->fadeTo(hide ? 0.0f : 1.0f, time, 2);
    source->moveTo(hide ? kSlideX : 0.0f, 0.0f, time, 2);
    hidden = hide ? 1 : 0;
}

// The panel's alpha source moves on and its frame takes the source's alpha.
void followAlphaSource(UIItem* source, UIItem_Frame* frame, float dt) {
    // The source moves first, so that the frame gets this frame's alpha and not the one before.
    // The zero-time fade is a plain copy of that alpha.
    if (source != nullptr) {
        (void)source->update(dt);
        if (frame != nullptr) {
            frame->fadeTo(source->getColorValue().current.getW(), 0.0f, 0);
        }
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
}

}  // namespace

// ---- List ----

UIItem_ExtraOrderList::~UIItem_ExtraOrderList() {
    // The list owns these three and deletes them from the innermost outwards: the scrollbar was
    // created under the frame, and the frame under the alpha source.
    m_entryCount = 0;
    delete m_scrollbar;
    delete m_frame;
    delete m_alphaSource;
}

// The children are built before the list gets its parent, so init can't rely on anything that
// comes from the parent.
UIItem_ExtraOrderList* UIItem_ExtraOrderList::create(UIItem* parentItem) {
    UIItem_ExtraOrderList* list = new UIItem_ExtraOrderList;
    if (list == nullptr) {
        return nullptr;
    }
    list->init();
    list->setParent(parentItem);
    return list;
}

// Leaves the list hidden and without entries, not even the none entry; rebuild has to run before
// there is anything to choose.
void UIItem_ExtraOrderList::init() {
    colorTo(1.0f, 1.0f, 1.0f, getColorValue().current.getW(), 0.0f, 0);
    addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    m_entryCount = 0;
    m_scroll.set(0.0f, 0.0f, 0);
    // Slides and fades act on this node, which leaves the list's own position and colour free for
    // whoever placed it.
    m_alphaSource = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    m_frame = UIItem_Frame::create(m_alphaSource, 0, 0, 0, 0, 36, 36, 36, 36, 72, 72, window1, false);
    if (m_frame != nullptr) {
        m_frame->sizeTo(310, 568, 0.0f, 0);
        m_frame->moveTo(58, 76, 0.0f, 0);
        m_scrollbar = UIItem_VScrollbar::create(m_frame);
        if (m_scrollbar != nullptr) {
            m_scrollbar->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            m_scrollbar->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
            m_scrollbar->barTexture = window1;
        }
    }
    // The same resting state that slidePanel gives a hidden panel. It must agree with hidden = 1
    // below, or the first setHidden(false) would return early or start from the wrong place.
    if (m_alphaSource != nullptr) {
        m_alphaSource->fadeTo(0.0f, 0.0f, 2);
        m_alphaSource->moveTo(kSlideX, 0.0f, 0.0f, 2);
    }
    hidden = 1;
}

void UIItem_ExtraOrderList::setHidden(bool hide, bool immediate) { slidePanel(m_alphaSource, hidden, hide, immediate); }

// Drops any result and held direction left from an earlier activation, so an old choice can't be
// taken as a new one.
void UIItem_ExtraOrderList::activate() {
    m_inputActive = 1;
    m_result = kNothing;
    m_heldUp = m_heldDown = 0;
}

// A result not yet taken is lost here; from now on takeResult answers kInactive.
void UIItem_ExtraOrderList::deactivate() {
    m_inputActive = 0;
    m_result = kNothing;
    m_heldUp = m_heldDown = 0;
}

// Taking a result clears it, so each one is delivered once. While input is active, the next update
// writes over it, so it has to be fetched between two updates.
std::int32_t UIItem_ExtraOrderList::takeResult() {
    if (m_inputActive == 0) {
        return kInactive;
    }
    const std::int32_t taken = m_result;
    m_result = kNothing;
    return taken;
}

// Null for an index outside the filled part, with negatives caught before the unsigned compare.
// The pointer leads into m_entries, so after a rebuild the same address may hold another order.
ExtraOrderEntry* UIItem_ExtraOrderList::getEntry(std::int32_t index) {
    return index >= 0 && static_cast<std::uint32_t>(index) < m_entryCount ? &m_entries[index] : nullptr;
}

const ExtraOrderEntry* UIItem_ExtraOrderList::getEntry(std::int32_t index) const {
    return index >= 0 && static_cast<std::uint32_t>(index) < m_entryCount ? &m_entries[index] : nullptr;
}

// Clears only the first mark; the other two keep their values.
void UIItem_ExtraOrderList::clearTickMarks() {
    for (std::uint32_t n = 0; n < m_entryCount; ++n) {
        m_entries[n].marks[0] = 0;
    }
}

// The place, counted from 1, within a run of neighbours with the same charId; 0 for an entry that
// stands alone or a bad index. With charIds none, 3, 3, 3, 7, index 2 gives 2 and index 4 gives 0.
// Callers get the group's first index as index - position + 1, but only when the position is above
// 0.
std::int32_t UIItem_ExtraOrderList::groupPos(std::int32_t index) const {
    if (getEntry(index) == nullptr || groupSize(index) < 2) {
        return 0;
    }
    std::int32_t start = index;
    while (start > 0 && m_entries[start - 1].charId == m_entries[index].charId) {
        --start;
    }
    return index - start + 1;
}

// Walks both ways from the index while the charId stays the same. Only neighbours count: a
// character whose orders are split by another's in the sort has several groups.
std::int32_t UIItem_ExtraOrderList::groupSize(std::int32_t index) const {
    if (getEntry(index) == nullptr) {
        return 0;
    }
    const std::uint16_t id = m_entries[index].charId;
    std::int32_t start = index;
    while (start > 0 && m_entries[start - 1].charId == id) {
        --start;
    }
    std::int32_t end = index;
    while (static_cast<std::uint32_t>(end + 1) < m_entryCount && m_entries[end + 1].charId == id) {
        ++end;
    }
    return end - start + 1;
}

// With animated set, the row follows the scroll as it moves; without it, the result is where the
// row will be once the scroll has settled.
void UIItem_ExtraOrderList::getRowPosition(float out[2], std::int32_t index, bool animated) const {
    const Vector2 at = m_frame != nullptr ? m_frame->getWorldPosition(true, true) : Vector2(0.0f, 0.0f);
    const float top = animated ? m_scroll.current : m_scroll.target;
    out[0] = at.getX() + 20.0f;
    out[1] = (static_cast<float>(index) - top) * kRowHeight + at.getY() + 32.0f;
}

// Rows fade over the 32 units beyond either edge of the window. A row whose top is 16 units above
// the window gives -16 / 32 + 1 = 0.5, and so does one whose bottom is 16 units below it. With
// wholeGroup the bottom edge is measured for the height of the whole group.
float UIItem_ExtraOrderList::getRowAlpha(std::int32_t index, bool wholeGroup) const {
    const float n = wholeGroup ? static_cast<float>(groupSize(index)) : 1.0f;
    const float o = (static_cast<float>(index) - m_scroll.current) * kRowHeight;
    const float window = static_cast<float>(kVisibleRows) * kRowHeight;
    const float a = std::min((window - (n * kRowHeight + o)) / 32.0f + 1.0f, o / 32.0f + 1.0f);
    return std::clamp(a, 0.0f, 1.0f);
}

// Keeps m_entryCount within kCapacity. rebuild goes on after a refusal, so orders beyond the
// capacity are logged and left out.
bool UIItem_ExtraOrderList::appendEntry(const ExtraOrderEntry& entry) {
    if (m_entryCount == kCapacity) {
        Zizuz::logPrintf(1, "UIItem_ExtraOrderList::build list full\n");
        return false;
    }
    m_entries[m_entryCount++] = entry;
    return true;
}

// Fills the list anew from the current flags and orders, so marks set on the old entries are not
// carried over and have to be set again.
void UIItem_ExtraOrderList::rebuild() {
    m_entryCount = 0;
    // The none entry takes index 0, so the list has a row even when no character has an order, and
    // the sort below can start behind it.
    ExtraOrderEntry none;
    none.charId = kNoneId;
    none.iconId = 0;
    none.enabled = 1;
    (void)appendEntry(none);
    KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (magic != nullptr && items != nullptr) {
        for (std::uint16_t id = 0; id <= kLastOrderCharacter; ++id) {
            if (!canIssueExtraOrder(id)) {
                continue;
            }
            Zizuz::PArray<BraveOrder> orders;
            items->getBraveOrderList(orders, id);
            for (const BraveOrder& order : orders) {
                ExtraOrderEntry entry;
                entry.charId = id;
                entry.orderId = order.magicId;
                // The offset keeps the icon id of character 0 from being 0, which drawRow takes as
                // no icon. Character 52 gets 10052.
                entry.iconId = static_cast<std::int32_t>(id) + 10000;
                entry.row = magic->find(order.magicId, 0, id);
                // An order without a table row stays in the list with sort key 0; drawRow then
                // shows its icon but no name.
                entry.sortKey = entry.row != nullptr ? static_cast<std::int32_t>(entry.row->action.aux1) : 0;
                entry.enabled = 1;
                (void)appendEntry(entry);
            }
        }
    }
    // The none entry is left out and stays on top. Equal keys are ordered by character, which puts
    // a character's orders side by side, as groupPos and groupSize need. Where both are equal, the
    // stable sort keeps the item manager's order.
    std::stable_sort(m_entries + 1, m_entries + m_entryCount, [](const ExtraOrderEntry& a, const ExtraOrderEntry& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.charId < b.charId;
    });
    if (m_scrollbar != nullptr) {
        m_scrollbar->setRange(static_cast<float>(kVisibleRows), static_cast<float>(m_entryCount));
        m_scrollbar->setLength(600.0f);
        const float frameWidth = m_frame != nullptr ? m_frame->getSize().getX() : 0.0f;
        m_scrollbar->moveTo(frameWidth + 68.0f, 20.0f, 0.0f, 0);
    }
    // The cursor back on the remembered character; when it has no orders
    // any more, on the none entry with the scroll left as it stands.
    m_cursor = 0;
    for (std::uint32_t n = 0; n < m_entryCount; ++n) {
        // Only the character is remembered, not the order, so the cursor lands on that character's
        // first entry even if it stood on a later one.
        if (m_entries[n].charId == m_selectedId) {
            setCursor(static_cast<std::int32_t>(n));
            scrollToShow(static_cast<std::int32_t>(n));
            break;
        }
    }
}

// The new top is compared with the scroll's target, not its current value, so asking again for the
// same top does not restart a scroll that is under way.
void UIItem_ExtraOrderList::setTop(float top) {
    // Instant scrolls jump, and so does a scroll while hidden.
    if (m_instantScroll != 0 || hidden != 0) {
        m_scroll.set(top, 0.0f, 0);
    } else if (top != m_scroll.target) {
        m_scroll.set(top, kScrollTime, 2);
    }
}

void UIItem_ExtraOrderList::scrollToShow(std::int32_t index) {
    if (getEntry(index) == nullptr) {
        return;
    }
    // The whole group of the entry comes into view: from its first entry
    // when that lies above, else with its last entry on the bottom row.
    const std::int32_t n = static_cast<std::int32_t>(m_entryCount);
    // The target is used, so that a step made during a scroll is judged by where the list will
    // stop.
    const auto top = static_cast<std::int32_t>(m_scroll.target);
    const std::int32_t position = groupPos(index);
    const std::int32_t size = groupSize(index);
    std::int32_t first = index;
    std::int32_t last = index;
    // Position 0 means an entry on its own, for which first and last both stay at the index.
    if (position > 0) {
        first = index - position + 1;
        last = index + size - position;
    }
    first = std::clamp(first, 0, std::max(n - 1, 0));
    std::int32_t newTop = top;
    if (first >= top) {
        const std::int32_t shownLast = std::max(0, std::min(last, n - 1));
        if (shownLast < top + kVisibleRows) {
            return;
        }
        // If ten rows were visible and the last wanted row were 14, the top would become 14 - 9 =
        // 5, which shows rows 5 to 14.
        newTop = shownLast - (kVisibleRows - 1);
    } else {
        newTop = first;
    }
    setTop(static_cast<float>(newTop));
}

// The remembered character changes only with a valid index, and it is what lets rebuild find the
// cursor's place again after the entries have changed.
void UIItem_ExtraOrderList::setCursor(std::int32_t index) {
    m_cursor = index;
    if (const ExtraOrderEntry* entry = getEntry(index)) {
        m_selectedId = entry->charId;
    }
}

// Each entry of the character gets the mark, because a character may have several groups and each
// group draws the marks on its own first row.
void UIItem_ExtraOrderList::setMark(std::uint16_t charId, std::uint8_t value) {
    for (std::uint32_t n = 0; n < m_entryCount; ++n) {
        if (m_entries[n].charId == charId) {
            m_entries[n].marks[0] = value;
        }
    }
}

// Replaces the entry where it stands without sorting again. Groups are worked out from the charIds
// at each call, so a changed charId shows up in them at once.
void UIItem_ExtraOrderList::setEntry(std::int32_t index, const ExtraOrderEntry& entry) {
    if (ExtraOrderEntry* at = getEntry(index)) {
        *at = entry;
    }
}

// Handles one action per call, the first that matches: a page on, a page back, one down, one up,
// confirm, cancel. A confirm returns the cursor's index, the rest return a code.
std::int32_t UIItem_ExtraOrderList::handleInput() {
    KX3App* app = getApp();
    const std::int32_t n = static_cast<std::int32_t>(m_entryCount);
    if (app == nullptr || n == 0) {
        return kNothing;
    }
    // The top row of the last full page, or 0 when all entries fit.
    const std::int32_t lastTop = std::max(0, n - kVisibleRows);
    const std::int32_t top = static_cast<std::int32_t>(m_scroll.target);
    const auto moveTo = [this](std::int32_t index, std::int32_t newTop) {
        setCursor(index);
        setTop(static_cast<float>(newTop));
        return kMoved;
    };
    if (app->isPadAction(13, 2, true)) {
        if (top + kVisibleRows >= n) {
            // The last page is shown: the cursor goes to the last entry.
            setCursor(n - 1);
            scrollToShow(n - 1);
            return kMoved;
        }
        // The cursor moves by as many rows as the page does and so keeps its place on the screen.
        // If ten of 25 rows were visible, with top 10 and cursor 12, the top would go to 15 and
        // the cursor to 17.
        const std::int32_t newTop = std::min(top + kVisibleRows, lastTop);
        (void)moveTo(std::min(n - 1, m_cursor + (newTop - top)), newTop);
        // The cursor may have landed in a group that hangs over the window's edge; this brings the
        // whole group in.
        scrollToShow(m_cursor);
        return kMoved;
    }
    if (app->isPadAction(15, 2, true)) {
        // Already on the first page, so the cursor goes to the none entry, the counterpart of the
        // jump to the last entry above.
        if (top <= 0) {
            return moveTo(0, 0);
        }
        const std::int32_t newTop = std::max(0, top - kVisibleRows);
        (void)moveTo(std::max(0, m_cursor - (top - newTop)), newTop);
        scrollToShow(m_cursor);
        return kMoved;
    }
    if (app->isPadAction(14, 2, true)) {
        std::int32_t next = m_cursor + 1;
        if (next >= n) {
            // Wrapping to the top needs a fresh press: while the direction was held in the frame
            // before, a repeat stops at the last entry.
            if (m_heldDown != 0) {
                return kNothing;
            }
            next = 0;
        }
        setCursor(next);
        scrollToShow(next);
        return kMoved;
    }
    if (app->isPadAction(12, 2, true)) {
        std::int32_t next = m_cursor - 1;
        if (next < 0) {
            if (m_heldUp != 0) {
                return kNothing;
            }
            next = n - 1;
        }
        setCursor(next);
        scrollToShow(next);
        return kMoved;
    }
    if (app->checkAction(1000, 1)) {
        // The index goes out whatever the entry's enabled flag says; getEntry turns it into the
        // order.
        return m_cursor;
    }
    if (app->checkAction(1001, 1)) {
        return kCancelled;
    }
    return kNothing;
}

bool UIItem_ExtraOrderList::update(float dt) {
    KX3App* app = getApp();
    // With input off or skipped, m_result is left as it was, so a result still waiting is not
    // overwritten.
    if (m_inputActive != 0 && m_skipInput == 0) {
        m_result = handleInput();
    }
    if (app != nullptr) {
        // Sampled after the input: a direction still held next frame does
        // not wrap.
        m_heldUp = app->isPadAction(12, 0, true) ? 1 : 0;
        m_heldDown = app->isPadAction(14, 0, true) ? 1 : 0;
    }
    followAlphaSource(m_alphaSource, m_frame, dt);
    (void)m_scroll.update(dt);
    // Runs after the scroll has advanced, so the bar matches the rows drawn in this frame.
    if (m_scrollbar != nullptr) {
        m_scrollbar->setPosition(m_scroll.current);
        (void)m_scrollbar->update(dt);
    }
    // The skip lasts for one update only, whether or not input was active.
    m_skipInput = 0;
    return true;
}

// Mode 0 gives no highlight, mode 2 only while the list takes input, and other values give it
// regardless of input.
bool UIItem_ExtraOrderList::highlightAllowed() const {
    if (m_highlightMode == 0) {
        return false;
    }
    return m_highlightMode != 2 || m_inputActive != 0;
}

// Draws one row at a place and colour worked out by the caller. The flag first separates a group's
// heading row, with icon and marks, from the rows joined on below it.
void UIItem_ExtraOrderList::drawRow(float x, float y, const ExtraOrderEntry& entry, bool first, float textSize,
                                    float width, float iconSize, const float* colour) {
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (colour != nullptr) {
        std::copy(colour, colour + 4, tint);
    }
    // Darkens the colour to 40 percent but leaves the alpha, so a disabled row still fades with
    // the panel.
    if (entry.enabled == 0) {
        for (int k = 0; k < 3; ++k) {
            tint[k] *= 0.4f;
        }
    }
    KX3App* app = getApp();
    const bool none = entry.charId == kNoneId;
    float start = x + textSize / 2.0f;
    // Takes the source rectangle in texture pixels, divides it by the texture's size and draws it
    // at one unit per pixel; without a texture nothing is drawn.
    const auto region = [&tint](PTexture2D* texture, float dx, float dy, float u, float v, float w, float h) {
        if (texture == nullptr) {
            return;
        }
        const float tw = UIDraw::textureWidth(texture);
        const float th = UIDraw::textureHeight(texture);
        (void)UIDraw::textureRect(texture, dx, dy, dx + w, dy + h, u / tw, v / th, (u + w) / tw, (v + h) / th, 0.0f,
                                  tint, nullptr, nullptr, 0);
    };
    if (!none) {
        const float k = iconSize / 48.0f;
        // With an iconSize of 48, k is 1 and the name starts at x + 98. Of a width of 322 that
        // leaves 224 for the name, since the text is fitted into what remains after the start.
        start = x + 96.0f * k + 2.0f;
        if (entry.iconId != 0 && first) {
            if (app != nullptr) {
                // The icon's draw may fade the colour it is given.
                float iconColour[4] = {tint[0], tint[1], tint[2], tint[3]};
                (void)app->drawIcon(entry.iconId, x, y, 0.0f, 0.0f, iconColour, k);
            }
            if (entry.marks[0] != 0) {
                region(UIServices::systemTexture(UIServices::kImageWindow5), x + 64.0f, y + 16.0f, 1536.0f, 544.0f,
                       32.0f, 32.0f);
            }
            if (entry.marks[1] != 0) {
                region(m_texture, x - 4.0f, y + 20.0f, 184.0f, 688.0f, 24.0f, 24.0f);
            }
            // The second and third marks share a spot: the third moves up by 20 when the second is
            // shown, and otherwise takes its place.
            if (entry.marks[2] != 0) {
                region(m_texture, x - 4.0f, entry.marks[1] != 0 ? y : y + 20.0f, 208.0f, 688.0f, 24.0f, 24.0f);
            }
        } else if (entry.iconId != 0) {
            // A later row of its character's group: the connector instead of
            // the icon, without marks.
            region(m_texture, x, y, 192.0f, 640.0f, 96.0f, 48.0f);
        }
    }
    const char* label = none ? getSystemText(1295) : (entry.row != nullptr ? entry.row->action.name.c_str() : nullptr);
    if (label == nullptr) {
        return;
    }
    (void)drawFittedText(start, y + std::floor((48.0f - textSize) / 2.0f), label, packColourWord(tint), tint[3],
                         textSize, width - (start - x));
}

void UIItem_ExtraOrderList::render() {
    if (m_alphaSource == nullptr || isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f ||
        m_alphaSource->getWorldColor(true).getW() <= 0.0f) {
        return;
    }
    if (m_frame != nullptr) {
        m_frame->render();
    }
    const UIItem::WorldState& rootState = m_alphaSource->getWorldState();
    const Vector4 rootColour = rootState.color;
    const float top = m_scroll.current;
    // Rounding down here and up for the end takes in the rows that are partly in view during a
    // scroll. With top 2.5 and ten visible rows, rows 2 to 12 would be drawn.
    const std::int32_t first = static_cast<std::int32_t>(std::floor(top));
    const std::int32_t end = std::min(static_cast<std::int32_t>(m_entryCount), static_cast<std::int32_t>(std::ceil(top)) + kVisibleRows);
    const std::int32_t cursorPosition = groupPos(m_cursor);
    // The highlight belongs to the cursor's whole group, so rows are matched by their group's
    // first index rather than by the cursor itself.
    const std::int32_t cursorStart = cursorPosition > 0 ? m_cursor - cursorPosition + 1 : m_cursor;
    bool highlighted = false;
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    for (std::int32_t i = std::max(0, first); i < end; ++i) {
        float at[2];
        getRowPosition(at, i, true);
        const float rowColour[4] = {rootColour.getX(), rootColour.getY(), rootColour.getZ(),
                                    rootColour.getW() * getRowAlpha(i, false)};
        const std::int32_t position = groupPos(i);
        const std::int32_t start = position > 0 ? i - position + 1 : i;
        // The bar is drawn once per pass, at the first row reached of the cursor's group and
        // before that row's contents, so icons and names lie on top of it.
        if (!highlighted && start == cursorStart && getEntry(m_cursor) != nullptr && highlightAllowed()) {
            highlighted = true;
            const float rows = static_cast<float>(groupSize(start));
            // The pulse rides the play-time sine: kept within 0-1.
            const float pulse = std::clamp(UIServices::appTimeSin(1.0f) + 0.65f, 0.0f, 1.0f);
            const float barColour[4] = {rootColour.getX(), rootColour.getY(), rootColour.getZ(),
                                        getRowAlpha(i, true) * rootColour.getW() * pulse};
            UIDraw::threeSlice(window1, at[0] - 8.0f, at[1], 356.0f, 48.0f, 0.0f, 288.0f, 48.0f, 48.0f, 48.0f,
                               barColour, nullptr, rows * kRowHeight, 1.0f, 0);
        }
        // Position 0, an entry on its own, and position 1, the head of a group, both count as
        // first and get the icon.
        drawRow(at[0], at[1], m_entries[i], position < 2, 32.0f, 322.0f, kRowHeight, rowColour);
    }
    if (m_scrollbar != nullptr) {
        // followAlphaSource serves only the frame, so the scrollbar gets the source's world alpha
        // here, just before it is drawn.
        m_scrollbar->fadeTo(rootColour.getW(), 0.0f, 0);
        m_scrollbar->render();
    }
}

// ---- Info ----

UIItem_ExtraOrderInfo::~UIItem_ExtraOrderInfo() {
    delete m_frame;
    delete m_alphaSource;
}

UIItem_ExtraOrderInfo* UIItem_ExtraOrderInfo::create(UIItem* parentItem) {
    UIItem_ExtraOrderInfo* info = new UIItem_ExtraOrderInfo;
    if (info == nullptr) {
        return nullptr;
    }
    info->init();
    info->setParent(parentItem);
    return info;
}

// Builds the same chain as the list, a source under the item and a frame under the source, and
// leaves it in the hidden resting state with hidden set to match.
void UIItem_ExtraOrderInfo::init() {
    colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    m_alphaSource = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    m_frame = UIItem_Frame::create(m_alphaSource, 0, 0, 144, 144, 48, 48, 48, 48, 48, 48,
                                 UIServices::systemTexture(UIServices::kImageWindow1), false);
    if (m_frame != nullptr) {
        m_frame->sizeTo(960, 86, 0.0f, 0);
        m_frame->moveTo(-604, 0, 0.0f, 0);
    }
    if (m_alphaSource != nullptr) {
        m_alphaSource->fadeTo(0.0f, 0.0f, 2);
        m_alphaSource->moveTo(kSlideX, 0.0f, 0.0f, 2);
    }
    hidden = 1;
}

void UIItem_ExtraOrderInfo::setHidden(bool hide, bool immediate) { slidePanel(m_alphaSource, hidden, hide, immediate); }

// Removes each '#', digits and tagLetter sequence in place; the write position never passes the
// read position, so no second buffer is needed. With 's', "#32sFire #1" becomes "Fire #1": the
// last '#' has no letter after its digits and stays. A tag without digits, "#s", goes too.
void UIItem_ExtraOrderInfo::stripSizeTags(char* text, char tagLetter) {
    if (text == nullptr) {
        return;
    }
    const std::size_t length = std::strlen(text);
    std::size_t out = 0;
    for (std::size_t in = 0; in < length;) {
        if (text[in] == '#') {
            std::size_t end = in + 1;
            while (end < length && text[end] >= '0' && text[end] <= '9') {
                ++end;
            }
            if (end < length && text[end] == tagLetter) {
                in = end + 1;
                continue;
            }
        }
        text[out++] = text[in++];
    }
    text[out] = '\0';
}

// Gives an empty string when no order is shown. A size of 0 has to return first, as even the
// terminator would not fit. Longer results are cut to the caller's buffer.
void UIItem_ExtraOrderInfo::formatFigure(const MagicRow* shown, char* out, std::uint32_t size) {
    if (size == 0) {
        return;
    }
    out[0] = '\0';
    if (shown == nullptr) {
        return;
    }
    // The text table's format is data: only %d takes the value.
    BoundedText<64> figure;
    figure.appendf(getSystemText(1297), static_cast<std::int64_t>(shown->magicValueA));
    std::snprintf(out, size, "%s", figure.c_str());
}

// The same id again does nothing unless forced, so this can be called each frame; -1 empties the
// panel. m_order is the row that the table's find returned and is not owned here, so a change of
// table needs a forced call.
void UIItem_ExtraOrderInfo::showOrder(std::int16_t orderId, bool force) {
    if (!force && orderId == m_orderId) {
        return;
    }
    if (orderId == -1) {
        m_order = nullptr;
        m_orderId = -1;
        m_orderCharacter = -1;
        return;
    }
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    m_order = magic != nullptr ? magic->find(static_cast<std::uint16_t>(orderId)) : nullptr;
    // Kept even when the lookup found no row, so an unknown id is not searched for again without
    // force.
    m_orderId = orderId;
    // An ownerId of 0xFFFF means no owner and is kept as -1, the same value as for an empty panel.
    m_orderCharacter = m_order != nullptr && m_order->action.ownerId != 0xFFFF ? static_cast<std::int16_t>(m_order->action.ownerId) : -1;
}

// Shows the character's order with the lowest aux1, the key the list sorts by. Without force it
// leaves the panel alone when the order shown already belongs to that character, so another of
// their orders stays.
void UIItem_ExtraOrderInfo::showDefaultOrder(std::int16_t characterId, bool force) {
    if (!force && characterId == m_orderCharacter) {
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    std::int32_t best = -1;
    std::uint32_t bestSort = 0;
    if (items != nullptr && magic != nullptr && characterId >= 0) {
        Zizuz::PArray<BraveOrder> orders;
        items->getBraveOrderList(orders, static_cast<std::uint32_t>(characterId));
        for (const BraveOrder& order : orders) {
            const MagicRow* found = magic->find(order.magicId);
            // The strict compare keeps the first of equals: keys 5, 2, 2 pick the second order.
            // Orders without a table row are passed over.
            if (found != nullptr && (best < 0 || found->action.aux1 < bestSort)) {
                best = order.magicId;
                bestSort = found->action.aux1;
            }
        }
    }
    // Forced, because the test on the character has already been made and the same id may need a
    // fresh lookup. With no order found, best is still -1 and the panel is emptied.
    showOrder(static_cast<std::int16_t>(best), true);
}

bool UIItem_ExtraOrderInfo::update(float dt) {
    followAlphaSource(m_alphaSource, m_frame, dt);
    return true;
}

// The last 128 units of the width are kept for the figure. For the 422.4 that render passes, the
// name is fitted into 294.4, and the line beneath is 1.25 times the width, 528 units long. Without
// an order, a system text stands in for the name and the figure is left out.
void UIItem_ExtraOrderInfo::drawTitle(const MagicRow* shown, float x, float y, float width, const float* colour) {
    const std::uint32_t word = packColourWord(colour);
    const char* name = shown != nullptr ? shown->action.name.text() : getSystemText(1296);
    const float nameWidth = width - 128.0f;
    (void)drawFittedText(x, y, name, word, colour[3], 32.0f, nameWidth);
    if (shown != nullptr) {
        char figure[64];
        formatFigure(shown, figure, sizeof figure);
        (void)drawFittedText(x + nameWidth, y, figure, word, colour[3], 32.0f, 128.0f);
    }
    if (m_texture != nullptr) {
        const float tw = UIDraw::textureWidth(m_texture);
        const float th = UIDraw::textureHeight(m_texture);
        (void)UIDraw::textureRect(m_texture, x - 24.0f, y + 28.0f, x - 24.0f + 1.25f * width, y + 36.0f, 720.0f / tw,
                                  992.0f / th, 1232.0f / tw, 1000.0f / th, 0.0f, colour, nullptr, nullptr, 0);
    }
}

void UIItem_ExtraOrderInfo::drawHelp(const MagicRow* shown, float x, float y, float width, const float* colour) {
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (shown == nullptr || items == nullptr) {
        return;
    }
    ComposedText help;
    items->getMagicHelpStr(&shown->action, 0, &help, false);
    // A copy is needed because stripSizeTags edits its text in place; help longer than 1023 bytes
    // is cut.
    char text[1024];
    std::snprintf(text, sizeof text, "%s", help.c_str());
    stripSizeTags(text, 's');
    (void)drawFittedText(x, y, text, packColourWord(colour), colour[3], 32.0f, width);
}

void UIItem_ExtraOrderInfo::render() {
    if (m_alphaSource == nullptr || isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f ||
        m_alphaSource->getWorldColor(true).getW() <= 0.0f) {
        return;
    }
    if (m_frame != nullptr) {
        m_frame->render();
    }
    // The texts and the picture are placed from the frame's world position, so they slide along
    // with the panel.
    const Vector2 at = m_frame != nullptr ? m_frame->getWorldPosition(true, true) : Vector2(0.0f, 0.0f);
    const float x = at.getX();
    const float y = at.getY();
    const Vector4 rootColour = m_alphaSource->getWorldState().color;
    const float colour[4] = {rootColour.getX(), rootColour.getY(), rootColour.getZ(), rootColour.getW()};
    drawTitle(m_order, x + 104.0f, y + 32.0f, 422.4f, colour);
    drawHelp(m_order, x + 104.0f, y + 80.0f, 904.0f, colour);
    PTexture2D* window5 = UIServices::systemTexture(UIServices::kImageWindow5);
    // The picture's source and target are both 56 by 80, so it is drawn unscaled.
    if (window5 != nullptr) {
        const float tw = UIDraw::textureWidth(window5);
        const float th = UIDraw::textureHeight(window5);
        (void)UIDraw::textureRect(window5, x + 32.0f, y + 32.0f, x + 88.0f, y + 112.0f, 672.0f / tw, 192.0f / th,
                                  728.0f / tw, 272.0f / th, 0.0f, colour, nullptr, nullptr, 0);
    }
}
