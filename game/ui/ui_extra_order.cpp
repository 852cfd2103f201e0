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

namespace {

constexpr float kSlideX = 128.0f;
constexpr float kSlideTime = 0.2f;
constexpr float kScrollTime = 0.1f;
constexpr std::uint32_t kOrderKind = 6;
constexpr std::uint16_t kLastOrderCharacter = 54;
// A character's orders are listed while it is on the roster or has joined
// (its menu flags 0x100 or 0x2000000), and not while it is away.
constexpr std::uint32_t kListedFlags = 0x100 | 0x2000000;
constexpr std::uint32_t kAwayFlag = 0x1000000;

void slidePanel(UIItem* root, std::uint8_t& hidden, bool hide, bool immediate) {
    if (root == nullptr || (!immediate && (hidden != 0) == hide)) {
        return;
    }
    const float time = immediate ? 0.0f : kSlideTime;
    root->fadeTo(hide ? 0.0f : 1.0f, time, 2);
    root->moveTo(hide ? kSlideX : 0.0f, 0.0f, time, 2);
    hidden = hide ? 1 : 0;
}

}  // namespace

// ---- List ----

UIItem_ExtraOrderList::~UIItem_ExtraOrderList() {
    entryCount = 0;
    delete scrollBar;
    delete frame;
    delete root;
}

UIItem_ExtraOrderList* UIItem_ExtraOrderList::create(UIItem* parentItem) {
    UIItem_ExtraOrderList* list = new UIItem_ExtraOrderList;
    if (list == nullptr) {
        return nullptr;
    }
    list->init();
    list->setParent(parentItem);
    return list;
}

void UIItem_ExtraOrderList::init() {
    colorTo(1.0f, 1.0f, 1.0f, getColorValue().current.getW(), 0.0f, 0);
    addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    entryCount = 0;
    scroll.set(0.0f, 0.0f, 0);
    root = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    frame = UIItem_Frame::create(root, 0, 0, 0, 0, 36, 36, 36, 36, 72, 72, window1, false);
    if (frame != nullptr) {
        frame->sizeTo(310, 568, 0.0f, 0);
        frame->moveTo(58, 76, 0.0f, 0);
        scrollBar = UIItem_VScrollbar::create(frame);
        if (scrollBar != nullptr) {
            scrollBar->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            scrollBar->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
            scrollBar->barTexture = window1;
        }
    }
    if (root != nullptr) {
        root->fadeTo(0.0f, 0.0f, 2);
        root->moveTo(kSlideX, 0.0f, 0.0f, 2);
    }
    hidden = 1;
}

void UIItem_ExtraOrderList::setHidden(bool hide, bool immediate) { slidePanel(root, hidden, hide, immediate); }

void UIItem_ExtraOrderList::activate() {
    active = 1;
    result = kNothing;
    upHeld = downHeld = 0;
}

void UIItem_ExtraOrderList::deactivate() {
    active = 0;
    result = kNothing;
    upHeld = downHeld = 0;
}

std::int32_t UIItem_ExtraOrderList::takeResult() {
    if (active == 0) {
        return kInactive;
    }
    const std::int32_t taken = result;
    result = kNothing;
    return taken;
}

UIItem_ExtraOrderList::Entry* UIItem_ExtraOrderList::getEntry(std::int32_t index) {
    return index >= 0 && static_cast<std::uint32_t>(index) < entryCount ? &entries[index] : nullptr;
}

const UIItem_ExtraOrderList::Entry* UIItem_ExtraOrderList::getEntry(std::int32_t index) const {
    return index >= 0 && static_cast<std::uint32_t>(index) < entryCount ? &entries[index] : nullptr;
}

void UIItem_ExtraOrderList::clearTickMarks() {
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        entries[n].marks[0] = 0;
    }
}

std::int32_t UIItem_ExtraOrderList::getGroupPosition(std::int32_t index) const {
    if (getEntry(index) == nullptr || getGroupSize(index) < 2) {
        return 0;
    }
    std::int32_t start = index;
    while (start > 0 && entries[start - 1].charId == entries[index].charId) {
        --start;
    }
    return index - start + 1;
}

std::int32_t UIItem_ExtraOrderList::getGroupSize(std::int32_t index) const {
    if (getEntry(index) == nullptr) {
        return 0;
    }
    const std::uint16_t id = entries[index].charId;
    std::int32_t start = index;
    while (start > 0 && entries[start - 1].charId == id) {
        --start;
    }
    std::int32_t end = index;
    while (static_cast<std::uint32_t>(end + 1) < entryCount && entries[end + 1].charId == id) {
        ++end;
    }
    return end - start + 1;
}

void UIItem_ExtraOrderList::getRowPosition(float out[2], std::int32_t index, bool animated) const {
    const Vector2 at = frame != nullptr ? frame->getWorldPosition(true, true) : Vector2(0.0f, 0.0f);
    const float top = animated ? scroll.current : scroll.target;
    out[0] = at.getX() + 20.0f;
    out[1] = (static_cast<float>(index) - top) * kRowHeight + at.getY() + 32.0f;
}

float UIItem_ExtraOrderList::getRowAlpha(std::int32_t index, bool wholeGroup) const {
    const float n = wholeGroup ? static_cast<float>(getGroupSize(index)) : 1.0f;
    const float o = (static_cast<float>(index) - scroll.current) * kRowHeight;
    const float window = static_cast<float>(kVisibleRows) * kRowHeight;
    const float a = std::min((window - (n * kRowHeight + o)) / 32.0f + 1.0f, o / 32.0f + 1.0f);
    return std::clamp(a, 0.0f, 1.0f);
}

bool UIItem_ExtraOrderList::appendEntry(const Entry& entry) {
    if (entryCount == kCapacity) {
        Zizuz::logPrintf(1, "UIItem_ExtraOrderList::build list full\n");
        return false;
    }
    entries[entryCount++] = entry;
    return true;
}

void UIItem_ExtraOrderList::build() {
    entryCount = 0;
    Entry none;
    none.charId = kNoneId;
    none.iconId = 0;
    none.enabled = 1;
    (void)appendEntry(none);
    KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    if (app != nullptr && magic != nullptr) {
        for (std::uint16_t id = 0; id <= kLastOrderCharacter; ++id) {
            if (!app->check_menu_chr_flag(id, kListedFlags, -1) || app->check_menu_chr_flag(id, kAwayFlag, -1)) {
                continue;
            }
            for (const MagicRow& row : magic->magicRows) {
                if (!row.used || row.magicKind != kOrderKind || row.action.ownerId != id) {
                    continue;
                }
                Entry entry;
                entry.charId = id;
                entry.orderId = row.action.id;
                entry.iconId = static_cast<std::uint32_t>(id) + 10000u;
                entry.sortKey = row.action.aux1;
                entry.row = magic->find(row.action.id, row.action.variant, id);
                entry.enabled = 1;
                (void)appendEntry(entry);
            }
        }
    }
    std::stable_sort(entries + 1, entries + entryCount, [](const Entry& a, const Entry& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.charId < b.charId;
    });
    if (scrollBar != nullptr) {
        scrollBar->setRange(static_cast<float>(kVisibleRows), static_cast<float>(entryCount));
        scrollBar->setLength(600.0f);
        const float frameWidth = frame != nullptr ? frame->getSize().getX() : 0.0f;
        scrollBar->moveTo(frameWidth + 68.0f, 20.0f, 0.0f, 0);
    }
    // The cursor back on the remembered character; when it has no orders
    // any more, on the none entry with the scroll left as it stands.
    cursor = 0;
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        if (static_cast<std::int16_t>(entries[n].charId) == selectedId) {
            setCursorIndex(static_cast<std::int32_t>(n));
            scrollToCursor(static_cast<std::int32_t>(n));
            break;
        }
    }
}

void UIItem_ExtraOrderList::setTop(float top) {
    // A scroll while hidden jumps.
    if (hidden != 0) {
        scroll.set(top, 0.0f, 0);
    } else if (top != scroll.target) {
        scroll.set(top, kScrollTime, 2);
    }
}

void UIItem_ExtraOrderList::scrollToCursor(std::int32_t index) {
    if (getEntry(index) == nullptr) {
        return;
    }
    // The whole group of the entry comes into view: from its first entry
    // when that lies above, else with its last entry on the bottom row.
    const std::int32_t n = static_cast<std::int32_t>(entryCount);
    const auto top = static_cast<std::int32_t>(scroll.target);
    const std::int32_t position = getGroupPosition(index);
    const std::int32_t size = getGroupSize(index);
    std::int32_t first = index;
    std::int32_t last = index;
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
        newTop = shownLast - (kVisibleRows - 1);
    } else {
        newTop = first;
    }
    setTop(static_cast<float>(newTop));
}

void UIItem_ExtraOrderList::setCursorIndex(std::int32_t index) {
    cursor = index;
    if (const Entry* entry = getEntry(index)) {
        selectedId = static_cast<std::int16_t>(entry->charId);
    }
}

void UIItem_ExtraOrderList::setTickMark(std::uint16_t charId, std::uint8_t value) {
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        if (entries[n].charId == charId) {
            entries[n].marks[0] = value;
        }
    }
}

void UIItem_ExtraOrderList::setEntry(std::int32_t index, const Entry& entry) {
    if (Entry* at = getEntry(index)) {
        *at = entry;
    }
}

std::int32_t UIItem_ExtraOrderList::handleInput() {
    KX3App* app = getApp();
    const std::int32_t n = static_cast<std::int32_t>(entryCount);
    if (app == nullptr || n == 0) {
        return kNothing;
    }
    const std::int32_t lastTop = std::max(0, n - kVisibleRows);
    const std::int32_t top = static_cast<std::int32_t>(scroll.target);
    const auto moveTo = [this](std::int32_t index, std::int32_t newTop) {
        setCursorIndex(index);
        setTop(static_cast<float>(newTop));
        return kMoved;
    };
    if (app->isPadAction(13, 2, true)) {
        if (top + kVisibleRows >= n) {
            // The last page is shown: the cursor goes to the last entry.
            setCursorIndex(n - 1);
            scrollToCursor(n - 1);
            return kMoved;
        }
        const std::int32_t newTop = std::min(top + kVisibleRows, lastTop);
        (void)moveTo(std::min(n - 1, cursor + (newTop - top)), newTop);
        scrollToCursor(cursor);
        return kMoved;
    }
    if (app->isPadAction(15, 2, true)) {
        if (top <= 0) {
            return moveTo(0, 0);
        }
        const std::int32_t newTop = std::max(0, top - kVisibleRows);
        (void)moveTo(std::max(0, cursor - (top - newTop)), newTop);
        scrollToCursor(cursor);
        return kMoved;
    }
    if (app->isPadAction(14, 2, true)) {
        std::int32_t next = cursor + 1;
        if (next >= n) {
            if (downHeld != 0) {
                return kNothing;
            }
            next = 0;
        }
        setCursorIndex(next);
        scrollToCursor(next);
        return kMoved;
    }
    if (app->isPadAction(12, 2, true)) {
        std::int32_t next = cursor - 1;
        if (next < 0) {
            if (upHeld != 0) {
                return kNothing;
            }
            next = n - 1;
        }
        setCursorIndex(next);
        scrollToCursor(next);
        return kMoved;
    }
    if (app->checkAction(1000, 1)) {
        return cursor;
    }
    if (app->checkAction(1001, 1)) {
        return kCancelled;
    }
    return kNothing;
}

bool UIItem_ExtraOrderList::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    KX3App* app = getApp();
    if (active != 0 && skipInput == 0) {
        result = handleInput();
    }
    if (app != nullptr) {
        // Sampled after the input: a direction still held next frame does
        // not wrap.
        upHeld = app->isPadAction(12, 0, true) ? 1 : 0;
        downHeld = app->isPadAction(14, 0, true) ? 1 : 0;
    }
    if (root != nullptr) {
        (void)root->update(dt);
        if (frame != nullptr) {
            frame->fadeTo(root->getColorValue().current.getW(), 0.0f, 0);
        }
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    (void)scroll.update(dt);
    if (scrollBar != nullptr) {
        scrollBar->setPosition(scroll.current);
        (void)scrollBar->update(dt);
    }
    skipInput = 0;
    return true;
}

bool UIItem_ExtraOrderList::highlightAllowed() const {
    if (highlightMode == 0) {
        return false;
    }
    return highlightMode != 2 || active != 0;
}

void UIItem_ExtraOrderList::drawRow(float x, float y, const Entry& entry, bool firstOfGroup, float fontSize,
                                    float rowWidth, float rowHeight, const float* colour) {
    float tint[4] = {colour[0], colour[1], colour[2], colour[3]};
    if (entry.enabled == 0) {
        for (int k = 0; k < 3; ++k) {
            tint[k] *= 0.4f;
        }
    }
    KX3App* app = getApp();
    const bool none = entry.charId == kNoneId;
    if (!none) {
        if (firstOfGroup) {
            if (app != nullptr) {
                // The icon's draw may fade the colour it is given.
                float iconColour[4] = {tint[0], tint[1], tint[2], tint[3]};
                (void)app->drawIcon(static_cast<std::int32_t>(entry.iconId), x, y, 0.0f, 0.0f, iconColour,
                                    rowHeight / 48.0f);
            }
            PTexture2D* window5 = UIServices::systemTexture(UIServices::kImageWindow5);
            if (entry.marks[0] != 0 && window5 != nullptr) {
                const float tw = UIDraw::textureWidth(window5);
                const float th = UIDraw::textureHeight(window5);
                (void)UIDraw::textureRect(window5, x + 64.0f, y + 16.0f, x + 96.0f, y + 48.0f, 1184.0f / tw,
                                          640.0f / th, 1216.0f / tw, 672.0f / th, 0.0f, tint, nullptr, nullptr, 0);
            }
            for (int mark = 1; mark <= 2 && iconTexture != nullptr; ++mark) {
                if (entry.marks[mark] == 0) {
                    continue;
                }
                const float tw = UIDraw::textureWidth(iconTexture);
                const float th = UIDraw::textureHeight(iconTexture);
                const float u = 288.0f + 24.0f * static_cast<float>(mark - 1);
                const float mx = x + 24.0f * static_cast<float>(mark - 1);
                (void)UIDraw::textureRect(iconTexture, mx, y, mx + 24.0f, y + 24.0f, u / tw, 640.0f / th,
                                          (u + 24.0f) / tw, 664.0f / th, 0.0f, tint, nullptr, nullptr, 0);
            }
        } else if (iconTexture != nullptr) {
            const float tw = UIDraw::textureWidth(iconTexture);
            const float th = UIDraw::textureHeight(iconTexture);
            (void)UIDraw::textureRect(iconTexture, x, y, x + 96.0f, y + 48.0f, 192.0f / tw, 640.0f / th, 288.0f / tw,
                                      688.0f / th, 0.0f, tint, nullptr, nullptr, 0);
        }
    }
    const char* label = none ? getSystemText(1295) : (entry.row != nullptr ? entry.row->action.name.c_str() : nullptr);
    if (label == nullptr) {
        return;
    }
    const float labelX = none ? x + 16.0f : x + 98.0f;
    (void)drawFittedText(labelX, y + (48.0f - fontSize) / 2.0f, label, packColourWord(tint), tint[3], fontSize,
                         rowWidth - (labelX - x));
}

void UIItem_ExtraOrderList::render() {
    if (root == nullptr || isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f ||
        root->getWorldColor(true).getW() <= 0.0f) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    const UIItem::WorldState& rootState = root->getWorldState();
    const Vector4 rootColour = rootState.color;
    const float top = scroll.current;
    const std::int32_t first = static_cast<std::int32_t>(std::floor(top));
    const std::int32_t end = std::min(static_cast<std::int32_t>(entryCount), static_cast<std::int32_t>(std::ceil(top)) + kVisibleRows);
    const std::int32_t cursorPosition = getGroupPosition(cursor);
    const std::int32_t cursorStart = cursorPosition > 0 ? cursor - cursorPosition + 1 : cursor;
    bool highlighted = false;
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    for (std::int32_t i = std::max(0, first); i < end; ++i) {
        float at[2];
        getRowPosition(at, i, true);
        const float rowColour[4] = {rootColour.getX(), rootColour.getY(), rootColour.getZ(),
                                    rootColour.getW() * getRowAlpha(i, false)};
        const std::int32_t position = getGroupPosition(i);
        const std::int32_t start = position > 0 ? i - position + 1 : i;
        if (!highlighted && start == cursorStart && getEntry(cursor) != nullptr && highlightAllowed()) {
            highlighted = true;
            const float rows = static_cast<float>(getGroupSize(start));
            // The pulse rides the play-time sine: kept within 0-1.
            const float pulse = std::clamp(UIServices::appTimeSin(1.0f) + 0.65f, 0.0f, 1.0f);
            const float barColour[4] = {rootColour.getX(), rootColour.getY(), rootColour.getZ(),
                                        getRowAlpha(i, true) * rootColour.getW() * pulse};
            UIDraw::threeSlice(window1, at[0] - 8.0f, at[1], 356.0f, 48.0f, 0.0f, 288.0f, 48.0f, 48.0f, 48.0f,
                               barColour, nullptr, rows * kRowHeight, 1.0f, 0);
        }
        drawRow(at[0], at[1], entries[i], position < 2, 32.0f, 322.0f, kRowHeight, rowColour);
    }
    if (scrollBar != nullptr) {
        scrollBar->fadeTo(rootColour.getW(), 0.0f, 0);
        scrollBar->render();
    }
}

// ---- Info ----

UIItem_ExtraOrderInfo::~UIItem_ExtraOrderInfo() {
    delete frame;
    delete root;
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

void UIItem_ExtraOrderInfo::init() {
    colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    root = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    frame = UIItem_Frame::create(root, 0, 0, 144, 144, 48, 48, 48, 48, 48, 48,
                                 UIServices::systemTexture(UIServices::kImageWindow1), false);
    if (frame != nullptr) {
        frame->sizeTo(960, 86, 0.0f, 0);
        frame->moveTo(-604, 0, 0.0f, 0);
    }
    if (root != nullptr) {
        root->fadeTo(0.0f, 0.0f, 2);
        root->moveTo(kSlideX, 0.0f, 0.0f, 2);
    }
    hidden = 1;
}

void UIItem_ExtraOrderInfo::setHidden(bool hide, bool immediate) { slidePanel(root, hidden, hide, immediate); }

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

void UIItem_ExtraOrderInfo::showOrder(std::int16_t orderId, bool force) {
    if (!force && orderId == m_orderId) {
        return;
    }
    if (orderId == -1) {
        row = nullptr;
        m_orderId = -1;
        m_orderCharacter = -1;
        return;
    }
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    row = magic != nullptr ? magic->find(static_cast<std::uint16_t>(orderId)) : nullptr;
    m_orderId = orderId;
    m_orderCharacter = row != nullptr && row->action.ownerId != 0xFFFF ? static_cast<std::int16_t>(row->action.ownerId) : -1;
}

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
            if (found != nullptr && (best < 0 || found->action.aux1 < bestSort)) {
                best = order.magicId;
                bestSort = found->action.aux1;
            }
        }
    }
    showOrder(static_cast<std::int16_t>(best), true);
}

bool UIItem_ExtraOrderInfo::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (root != nullptr) {
        (void)root->update(dt);
        if (frame != nullptr) {
            frame->fadeTo(root->getColorValue().current.getW(), 0.0f, 0);
        }
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    return true;
}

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
    if (lineTexture != nullptr) {
        const float tw = UIDraw::textureWidth(lineTexture);
        const float th = UIDraw::textureHeight(lineTexture);
        (void)UIDraw::textureRect(lineTexture, x - 24.0f, y + 28.0f, x - 24.0f + 528.0f, y + 36.0f, 720.0f / tw,
                                  992.0f / th, 1232.0f / tw, 1000.0f / th, 0.0f, colour, nullptr, nullptr, 0);
    }
}

void UIItem_ExtraOrderInfo::drawDescription(const MagicRow* shown, float x, float y, float width,
                                            const float* colour) {
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (shown == nullptr || items == nullptr) {
        return;
    }
    ComposedText help;
    items->getMagicHelpStr(&shown->action, 0, &help, false);
    char text[1024];
    std::snprintf(text, sizeof text, "%s", help.c_str());
    stripSizeTags(text, 's');
    (void)drawFittedText(x, y, text, packColourWord(colour), colour[3], 32.0f, width);
}

void UIItem_ExtraOrderInfo::render() {
    if (root == nullptr || isUIParentHidden(this) || (getFlags() & kHidden) != 0 || getWorldAlpha(true) <= 0.0f ||
        root->getWorldColor(true).getW() <= 0.0f) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    const Vector2 at = frame != nullptr ? frame->getWorldPosition(true, true) : Vector2(0.0f, 0.0f);
    const float x = at.getX();
    const float y = at.getY();
    const Vector4 rootColour = root->getWorldState().color;
    const float colour[4] = {rootColour.getX(), rootColour.getY(), rootColour.getZ(), rootColour.getW()};
    drawTitle(row, x + 104.0f, y + 32.0f, 422.4f, colour);
    drawDescription(row, x + 104.0f, y + 80.0f, 904.0f, colour);
    PTexture2D* window5 = UIServices::systemTexture(UIServices::kImageWindow5);
    if (window5 != nullptr) {
        const float tw = UIDraw::textureWidth(window5);
        const float th = UIDraw::textureHeight(window5);
        (void)UIDraw::textureRect(window5, x + 32.0f, y + 32.0f, x + 88.0f, y + 112.0f, 672.0f / tw, 192.0f / th,
                                  728.0f / tw, 272.0f / th, 0.0f, colour, nullptr, nullptr, 0);
    }
}
