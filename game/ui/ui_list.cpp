// The list widget and its list menu of item rows.
#include "game/ui/ui_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;

namespace {

// The row height's reference text.
constexpr std::int32_t kRowText = 1098;

// The modes in which drawRow puts a price at the right edge of a row. setShopView stores its list
// kind as the display mode, so these numbers are list kinds as well.
bool showsPrice(std::uint16_t mode) { return mode == 5 || mode == 7 || mode == 15 || mode == 22; }

}  // namespace

// ---- UI_ListMenu ----

UI_ListMenu::~UI_ListMenu() { tabs.release(); }

bool UI_ListMenu::create(DrawList* list) {
    (void)ListMenu::create(list);
    textSize = 36.0f;
    setOrigin(36.0f, 32.0f, 24.0f, 32.0f);
    character = -1;
    decideCallback = cancelCallback = cursorCallback = nullptr;
    setActive(false);
    return true;
}

// Passing 0 rows shows all the entries; otherwise the window shows no more rows than there are
// entries, so 8 rows asked for with 5 entries gives 5.
void UI_ListMenu::openList(std::int32_t x, std::int32_t y, std::int16_t flags, bool doLayout, std::int16_t rows,
                           bool withFrame) {
    visibleRows = rows == 0 ? count : std::min(rows, count);
    // Progress 1 with equal old and new tops makes drawText start at rest on scrollTop, with no
    // scroll left over from an earlier opening.
    scrollElapsed = scrollProgress = 1.0f;
    prevScrollTop = scrollTop;
    character = -1;
    scrolling = false;
    if (doLayout) {
        layoutItems();
    }
    // The frame is cut to m_width and m_height as they stand, so this follows the layout step.
    if (withFrame) {
        buildFrame();
    }
    CustomSprite::setPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
    (void)open(kFadeTime);
    // The list is left inactive after opening, and markCursorItemSeen does nothing until kActive
    // is set.
    setActive(false);
    menuFlags = flags;
    update(0.0f);
}

// The shared path of the four cursor moves: it drops the move while a scroll runs, plays the
// cursor sound, runs the base class's move and starts a scroll if the top row changed. The sound
// comes before the move, so it plays even when the cursor stays where it is.
template <typename Move>
void UI_ListMenu::moveCursor(Move move) {
    if (scrolling) {
        return;
    }
    KX3App* app = getApp();
    if (app != nullptr) {
        (void)app->playSe(kSoundCursor, 1.0f);
    }
    // Taken before the move, because it serves both as the test for a changed top and as the start
    // of drawText's interpolation.
    prevScrollTop = scrollTop;
    move();
    if (scrollTop != prevScrollTop) {
        // Going from top 3 to 4 with 40 pixel rows, drawText's offset then runs from 120 at
        // progress 0 to 160 at progress 1.
        scrolling = true;
        scrollElapsed = 0.0f;
        scrollProgress = 0.0f;
    }
}

// The lambda names ListMenu explicitly; an unqualified call would dispatch back to this override
// and recurse. The three moves below do the same.
void UI_ListMenu::cursorUp() {
    moveCursor([this] { ListMenu::cursorUp(); });
}
void UI_ListMenu::cursorDown() {
    moveCursor([this] { ListMenu::cursorDown(); });
}
void UI_ListMenu::pageUp() {
    moveCursor([this] { ListMenu::pageUp(); });
}
void UI_ListMenu::pageDown() {
    moveCursor([this] { ListMenu::pageDown(); });
}

void UI_ListMenu::update(float dt) {
    ListMenu::update(dt);
    (void)tabs.update(dt);
}

// Works out the four lines per axis that bound the nine cells of the frame. The corners keep their
// texel size on screen and only the middle column and row stretch.
void UI_ListMenu::frameGrid(float x[4], float y[4], float u[4], float v[4], float* imageW, float* imageH) const {
    const float cw = cornerWidth();
    const float ch = cornerHeight();
    const float mw = std::max(0.0f, m_width - 2.0f * cw);
    const float mh = std::max(0.0f, m_height - 2.0f * ch);
    const float sx = srcX();
    const float sy = srcY();
    const float xs[4] = {0.0f, cw, cw + mw, cw + mw + cw};
    const float ys[4] = {0.0f, ch, ch + mh, ch + mh + ch};
    const float us[4] = {sx, sx + cw, sx + cw + middleSrcWidth(), sx + cw + middleSrcWidth() + cw};
    const float vs[4] = {sy, sy + ch, sy + ch + middleSrcHeight(), sy + ch + middleSrcHeight() + ch};
    std::copy(xs, xs + 4, x);
    std::copy(ys, ys + 4, y);
    std::copy(us, us + 4, u);
    std::copy(vs, vs + 4, v);
    *imageW = frameTexture != nullptr ? UIDraw::textureWidth(frameTexture) : 512.0f;
    *imageH = frameTexture != nullptr ? UIDraw::textureHeight(frameTexture) : 512.0f;
}

void UI_ListMenu::buildFrame() {
    float x[4], y[4], u[4], v[4], tw = 0.0f, th = 0.0f;
    frameGrid(x, y, u, v, &tw, &th);
    storeFrameGrid(x, y, u, v, tw, th);
}

void UI_ListMenu::drawBack() {
    // A frame needs at least one corner or middle size; a source origin alone draws nothing. The
    // tabs are drawn either way.
    if (layout[2] != 0 || layout[3] != 0 || layout[4] != 0 || layout[5] != 0) {
        draw(frameTexture, m_colour);
    }
    tabs.render();
}

void UI_ListMenu::drawCursor() { drawCursorBar(cursorTexture); }

float UI_ListMenu::rowOpacity(float top, float rowHeight, std::int32_t rows) {
    const float half = rowHeight * 0.5f;
    // Keeps the divisions below away from a zero row height.
    if (half <= 0.0f) {
        return 1.0f;
    }
    float f = 1.0f;
    // The fade takes half a row. With 40 pixel rows, a top of -10 gives (-10 + 20) / 20 = 0.5, and
    // -20 or less ends at 0.
    if (top < 0.0f) {
        f = (top + half) / half;
    } else if (top >= rowHeight * static_cast<float>(rows - 1)) {
        f = (half - (top - rowHeight * static_cast<float>(rows - 1))) / half;
    }
    // With 5 rows of 40 the last row sits at 160: a top of 160 gives 1, 170 gives 0.5 and 180 or
    // more gives 0.
    return std::max(0.0f, f);
}

void UI_ListMenu::priceColour(std::uint32_t price, std::uint32_t money, float alpha, float out[4]) {
    // A price equal to the money is still affordable and stays white.
    const bool tinted = price > money;
    out[0] = 1.0f;
    out[1] = tinted ? 0.6f : 1.0f;
    out[2] = tinted ? 0.6f : 1.0f;
    out[3] = alpha;
}

void UI_ListMenu::drawText() {
    if (count == 0) {
        return;
    }
    const float row = static_cast<float>(rowHeight);
    // The scroll offset in pixels, eased between the old and new top rows and cut to a whole
    // number so that the rows move by whole pixels.
    const float s = std::trunc(DrawMath::lerpCosine(scrollProgress, row * prevScrollTop, row * scrollTop));
    // With a placement set the rows start from the margins alone and m_position is left out.
    const bool placed = placement != nullptr;
    const float x = marginLeft + (placed ? 0.0f : m_position[0]);
    const float y = marginTop + (placed ? 0.0f : m_position[1]);
    for (std::int32_t n = 0; n < getCount(); ++n) {
        const float top = static_cast<float>(n) * row - s;
        // Skips rows that lie outside the window even during a scroll. With 5 visible rows of 40
        // pixels, tops from -40 up to but not including 240 are drawn, and rowOpacity fades those
        // at the edges.
        if (top < -row || top >= row * static_cast<float>(visibleRows + 1)) {
            continue;
        }
        const ListMenuEntry* entry = getEntry(n);
        if (entry != nullptr) {
            drawRow(*entry, x, y + top, m_colour[3] * rowOpacity(top, row, visibleRows), textSize * textScale);
        }
    }
}

// Draws one row from left to right: the icon of an item row, the name, then a held count or a
// price depending on displayMode. The icon pushes the name to the right; rows without item data
// have the name alone.
void UI_ListMenu::drawRow(const ListMenuEntry& entry, float x, float y, float alpha, float size) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const bool itemRow = dataKind == 1 || dataKind == 8;
    // For the two item kinds the entry's value is an item id, and 0 to 9998 inclusive count as
    // items. The range test also has to come before the cast to 16 bits below.
    const bool empty = itemRow && (entry.value < 0 || entry.value > kLastItemId);
    ItemManager* items = app->getItemManager();
    const ItemData* data =
        itemRow && !empty && items != nullptr ? items->getItemData(static_cast<std::uint16_t>(entry.value)) : nullptr;
    if (itemRow && !empty && data != nullptr) {
        const std::int32_t icon = items->getItemIconId(data->action.category, data);
        float w = 48.0f;
        float h = 48.0f;
        app->getIconSize(icon, &w, &h);
        float white[4] = {1.0f, 1.0f, 1.0f, alpha};
        (void)app->drawIcon(icon, x, y - 2.0f, w * 0.8333333f, h * 0.8333333f, white, 1.0f);
        // A 48 pixel icon is drawn 40 pixels wide, so the name moves 46 pixels to the right.
        x += w * 0.8333333f + 6.0f;
    }
    const float brightness = (entry.flags & ListMenuEntry::kDimmed) != 0 ? 0.5f : 1.0f;
    app->drawText(x, y, entry.text != nullptr ? entry.text : "", textColor, 0.0f, alpha, size, 1.0f, shadowColor, 0.0f,
                  0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  brightness, 3);
    // Rows of other data kinds stop here too, since data is looked up for item rows only.
    if (empty || data == nullptr || items == nullptr) {
        return;
    }
    const float right = m_position[0] + m_width - marginRight;
    if (displayMode == 1 || displayMode == 18) {
        char text[32];
        std::snprintf(text, sizeof(text), "*#4X%3u", items->getPartyItemCount(static_cast<std::uint16_t>(entry.value)));
        // The text is measured first so that it can be right-aligned: it ends 0.4 of the right
        // margin short of the right edge.
        std::int32_t width = 0;
        (void)app->getTextSize(text, size, 1, &width, nullptr);
        app->drawText(right - 0.4f * marginRight - static_cast<float>(width), y, text, textColor, 0.0f, alpha, size,
                      1.0f, shadowColor, 0.0f, 0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, brightness, 3);
    } else if (showsPrice(displayMode)) {
        // The rate is a percentage and the division drops the fraction: price 250 at rate 80 gives
        // 200, and price 25 at rate 50 gives 12.
        const std::uint32_t price = static_cast<std::uint32_t>(quantity) * data->price / 100u;
        float colour[4];
        priceColour(price, items->getVuve(), alpha, colour);
        char text[16];
        std::snprintf(text, sizeof(text), "%7u", price);
        drawBitmapText(right - 171.0f, y, text, 0.0f, 960.0f, 40.0f, 56.0f, 38.4f, 0,
                       UIServices::systemTexture(UIServices::kImageWindow4), colour, nullptr, 1, 34.0f, nullptr);
    }
}

// ---- UIItem_List ----

UIItem_List::~UIItem_List() { menu.release(); }

// Maps a list kind to its price column, with 0 for kinds that have none. drawRow does not read the
// column; it goes by the kind itself through displayMode.
std::uint16_t UIItem_List::priceColumnOf(std::uint16_t listKind) {
    switch (listKind) {
        case 1:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 15:
        case 18:
        case 22:
        case 26:
        case 27:
        case 28:
        case 29: return 1;
        case 2: return 2;
        case 3: return 3;
        case 16: return 4;
        case 17: return 5;
        case 23: return 6;
        case 24: return 7;
        case 25: return 8;
        default: return 0;
    }
}

// Keeps the shop's values together and hands the kind and the rate to the menu. Kind 5 with rate
// 80 makes the rows show 80 percent of each item's price.
void UIItem_List::setShopView(std::uint16_t listKind, std::uint16_t rate, std::uint16_t shopId, std::int16_t tag) {
    shopView = ShopView{listKind, priceColumnOf(listKind), rate, shopId, tag, 0};
    menu.displayMode = listKind;
    menu.quantity = rate;
}

UIItem_List* UIItem_List::create(UIItem* parentItem, float contentWidth, float contentHeight, std::int16_t layout1,
                                 std::int16_t layout2, std::int16_t layout3, std::int16_t layout4,
                                 std::int16_t layout5, std::int16_t layout6, float x, float y,
                                 Zizuz::PRendering::PTexture2D* frameTexture,
                                 Zizuz::PRendering::PTexture2D* cursorTexture, float alpha) {
    UIItem_List* item = new UIItem_List;
    if (item == nullptr) {
        return nullptr;
    }
    (void)item->menu.create(nullptr);
    item->menu.tabs.init(item);
    // The corners are added around the content, so the frame's middle is exactly the content size:
    // 300 wide with corners of 16 makes a window of 332, and frameGrid takes the 32 off again.
    const float width = contentWidth + 2.0f * layout3;
    const float height = contentHeight + 2.0f * layout4;
    item->menu.m_width = width;
    item->menu.m_height = height;
    const std::int16_t values[6] = {layout1, layout2, layout3, layout4, layout5, layout6};
    std::copy(values, values + 6, item->menu.layout);
    item->menu.frameTexture = frameTexture;
    item->menu.cursorTexture = cursorTexture;
    // The window's creation built its frame before the size and layout.
    item->menu.buildFrame();
    // The row height is the measured height of a reference text plus 3 pixels. It is measured at
    // textSize, which menu.create set above.
    if (KX3App* app = getApp()) {
        std::int32_t rowHeight = 0;
        (void)app->getTextSize(getSystemText(kRowText), item->menu.textSize, 1, nullptr, &rowHeight);
        item->menu.rowHeight = rowHeight + 3;
    }
    item->menu.textColor = 0xFFFFFFFFu;
    item->menu.shadowColor = 0xFF000000u;
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(alpha, 0.0f, 0);
    item->setParent(parentItem);
    item->addFlags(kParentAddColour);
    item->sizeTo(width, height, 0.0f, 0);
    return item;
}

void UIItem_List::setCursor(std::int16_t row, std::int16_t top) {
    const std::int16_t rows = menu.visibleRows;
    // With no visible rows the upper bound would be -1, below the lower one, which std::clamp does
    // not allow; max holds it at 0. visibleRows comes from openList, so that has to run first.
    menu.cursorRow = std::clamp<std::int16_t>(row, 0, static_cast<std::int16_t>(std::max(0, rows - 1)));
    // With fewer entries than rows the top stays at 0.
    const std::int16_t lastTop = static_cast<std::int16_t>(std::max(0, menu.count - rows));
    menu.scrollTop = std::clamp<std::int16_t>(top, 0, lastTop);
}

// cursorRow counts from the first visible row, so the scroll top plays no part. With a top margin
// of 32, row 2, 40 pixel rows and 36 pixel text, the point lies 32 + 80 + 18 = 130 below the
// widget.
Vector2 UIItem_List::getCursorPosition() const {
    const Vector2 t = getTargetWorldPosition(true, true);
    return Vector2(t.getX() + menu.marginLeft,
                   t.getY() + menu.marginTop + menu.cursorRow * static_cast<float>(menu.rowHeight) +
                       menu.textSize * 0.5f);
}

bool UIItem_List::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // The menu is a member and not a child in the widget tree, so the widget's world position,
    // colour and alpha are copied to it on each update.
    menu.update(dt);
    const Vector2 p = getWorldPosition(true, true);
    menu.CustomSprite::setPosition(p.getX(), p.getY(), 0.0f);
    const Vector4 c = getWorldColor(false);
    menu.setColor(c.getX(), c.getY(), c.getZ(), getWorldAlpha(true));
    return true;
}

void UIItem_List::render() {
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    if (holder3D != nullptr && worldMatrix != nullptr) {
        // The matrix places the menu here, so its own position must be 0: drawRow adds m_position
        // to the right edge even when a placement is set.
        menu.CustomSprite::setPosition(0.0f, 0.0f, 0.0f);
        // The menu's pixels in the widget's world units (y up), then the
        // widget's placement.
        float values[16];
        // A menu pixel (x, y) lands at x * unit along the first matrix row, minus y * unit along
        // the second, plus the unscaled translation in the last row.
        for (int column = 0; column < 4; ++column) {
            values[column] = worldMatrix[column] * Window::kPixelUnit;
            values[4 + column] = -worldMatrix[4 + column] * Window::kPixelUnit;
            values[8 + column] = worldMatrix[8 + column] * Window::kPixelUnit;
            values[12 + column] = worldMatrix[12 + column];
        }
        menu.setMatrix(values);
    }
    menu.render();
}

// Needs an active list with entries and an item id under the cursor, by the same range that
// drawRow uses; otherwise nothing is marked.
void UI_ListMenu::markCursorItemSeen() {
    KX3App* app = getApp();
    if (app == nullptr || count <= 0 || (m_flags & kActive) == 0) {
        return;
    }
    const ListMenuEntry* entry = getEntry(getCursorIndex());
    if (entry != nullptr && entry->value >= 0 && entry->value <= kLastItemId) {
        app->setMarkedItem(static_cast<std::uint32_t>(entry->value));
    }
}

void UI_ListMenu::fadeTabArrows(bool hide, float duration) {
    for (const std::uint32_t arrow : {UI_TabMgr::kLeftArrow, UI_TabMgr::kRightArrow}) {
        // A tab row may lack either arrow, in which case that one is skipped.
        if (UIItem* item = tabs.decorations[arrow]) {
            item->fadeTo(hide ? 0.0f : 1.0f, duration, 3);
        }
    }
}

void UI_ListMenu::selectTab(std::int32_t index) {
    // Marked before the switch, while the cursor still refers to the entry of the tab being left.
    markCursorItemSeen();
    tabs.setCurrent(index);
}
