// The reward list's widgets: a row of them for every catalogue row, the
// cursor and its moves with the scroll between tops, each frame's placing,
// fading, highlight and prices, and the drawing with the scroll bar.
#include "game/modes/infinity/screens/ui_inf_rf_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/draw_math.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_scroll_track.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// The distance over which a row outside the window fades from full to nothing; update divides by
// it.
constexpr float kHalfRow = UIItem_InfRFList::kRowHeight / 2.0f;
constexpr std::uint32_t kLabelBytes = 512;
// A text width no label reaches: names are never squeezed.
constexpr float kNoFit = 1.0e6f;
// The track's place is relative to the list's world position, which drawScrollBar adds.
constexpr float kTrackX = 927.0f;
constexpr float kTrackY = 225.0f;
constexpr float kTrackLength = 743.0f;
constexpr std::int16_t kScrollBarFrom = 8;

template <class T>
void deleteAll(Zizuz::PArray<T*>& items) {
    // Taken by reference, so the slot itself is nulled and no dead pointer remains in the array
    // while it is being emptied.
    for (T*& item : items) {
        delete item;
        item = nullptr;
    }
    (void)items.reset();
}

// Hands the widget over to the array; when the push fails nobody else would own it, so it is
// deleted here.
template <class T>
void keep(Zizuz::PArray<T*>& into, T* item) {
    if (item == nullptr) {
        return;
    }
    item->show();
    if (into.pushBack(item) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete item;
    }
}

// Gives null past the end, so callers need one null check for both a missing widget and a bad
// index.
template <class T>
T* at(const Zizuz::PArray<T*>& items, std::uint32_t n) {
    return n < items.count() ? items[n] : nullptr;
}

}  // namespace

UIItem_InfRFList::~UIItem_InfRFList() { release(); }

// Builds the widget tree: row backgrounds hang from the container, each row's pieces from its
// background, and the cursor from the list itself. The caller owns the result; release frees
// everything beneath it.
UIItem_InfRFList* UIItem_InfRFList::create(UIItem* parent, PTexture2D* texture) {
    auto* list = new UIItem_InfRFList();
    if (list == nullptr) {
        return nullptr;
    }
    list->setParent(parent);
    list->show();
    list->texture = texture;
    list->container = UIItem::createNode(list, 0.0f, 0.0f, 1.0f);
    if (list->container != nullptr) {
        list->container->show();
    }
    list->cursor = UIItem_Sprite::create(list, 0, 0, 896, 128, 0, 320, 896, 448, kRowX, kRowY, texture, 1.0f);
    if (list->cursor != nullptr) {
        list->cursor->show();
    }
    Zizuz::PArray<InfRFTable::InfRFData> rows;
    copyInfRFRows(rows);
    for (const InfRFTable::InfRFData& row : rows) {
        UIItem_Sprite* background =
            UIItem_Sprite::create(list->container, 0, 0, 896, 128, 0, 192, 896, 320, kRowX, kRowY, texture, 1.0f);
        if (background == nullptr) {
            continue;
        }
        const Rect icon = getKindIconRect(row.kind);
        UIItem_Sprite2* iconSprite =
            UIItem_Sprite2::create(background, 0, 0, 112, 112, icon.left, icon.top, icon.right, icon.bottom, 18, 10,
                                   texture, 1.0f);
        // The name starts empty because dressRow fills in the label once the row has its index.
        UIItem_Text* name = UIItem_Text::create(background, "", 32.0f, false, false, 125, 49, 1.0f);
        UIItem_Sprite2* frame =
            UIItem_Sprite2::create(background, 0, 0, 112, 112, 1472, 40, 1584, 152, 525, 10, texture, 1.0f);
        UIItem_Num* number = UIItem_Num::create(background, 0, 884, 16, 20, 14, 2, 687, 54,
                                                UIServices::systemTexture(UIServices::kImageWindow4), 1.0f);
        if (number != nullptr) {
            number->numScale = 1.2f;
        }
        UIItem_Sprite* badge = UIItem_Sprite::create(background, 0, 0, 160, 48, 1232, 208, 1392, 256, 545, 40, texture, 1.0f);
        // Every array keeps one element a row: a widget that could not be
        // made leaves its row out entirely.
        if (iconSprite == nullptr || name == nullptr || frame == nullptr || number == nullptr || badge == nullptr ||
            list->rowBackgrounds.pushBack(background) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete background;
            continue;
        }
        background->show();
        keep(list->icons, iconSprite);
        keep(list->names, name);
        keep(list->costFrames, frame);
        keep(list->costNumbers, number);
        keep(list->badges, badge);
        (void)list->order.pushBack(row.id);
        // The new row's index is the background count less one: with three backgrounds stored, the
        // row just added is 2, and the same index reaches its pieces.
        list->dressRow(list->rowBackgrounds.count() - 1, row);
    }
    list->rebuild(true);
    return list;
}

// Pointers are nulled and counts zeroed as they go, so the destructor can run after an explicit
// call without deleting anything twice.
void UIItem_InfRFList::release() {
    // The row widgets are the backgrounds' children: they go first.
    deleteAll(icons);
    deleteAll(names);
    deleteAll(costFrames);
    deleteAll(costNumbers);
    deleteAll(badges);
    deleteAll(rowBackgrounds);
    delete cursor;
    cursor = nullptr;
    // The container is the backgrounds' parent, so it goes only after them.
    delete container;
    container = nullptr;
    (void)order.reset();
    (void)buildOrder.reset();
    (void)marks.reset();
    count = 0;
    visibleRows = 0;
    texture = nullptr;
}

// Puts one catalogue row's looks on the widgets at index j. The index and the row are separate
// arguments, so the widgets are not tied to one catalogue entry; a missing widget is passed over.
void UIItem_InfRFList::dressRow(std::uint32_t j, const InfRFTable::InfRFData& row) {
    if (UIItem_Sprite2* icon = at(icons, j)) {
        const Rect r = getKindIconRect(row.kind);
        icon->animateImageUv(0, r.left, r.top, r.right, r.bottom, 0.0f, 0);
        icon->setImageBaseUv(0, Vector4(r.left, r.top, r.right, r.bottom));
    }
    if (UIItem_Text* name = at(names, j)) {
        // A plain copy of the label, cut to its buffer.
        char label[kLabelBytes];
        (void)std::snprintf(label, sizeof label, "%s", row.label.text());
        name->setText(label, kNoFit);
    }
    if (UIItem_Sprite2* frame = at(costFrames, j)) {
        // The cost frame takes the rect of kind 8 whatever the row's own kind, replacing the one
        // given in create.
        const Rect r = getKindIconRect(8);
        frame->animateImageUv(0, r.left, r.top, r.right, r.bottom, 0.0f, 0);
        frame->setImageBaseUv(0, Vector4(r.left, r.top, r.right, r.bottom));
    }
}

// Turns the window position into a catalogue id: top 3 with cursorRow 2 reads order[5]. Anything
// outside the list gives kUnderCursor, including the entry -1 that cursorUp leaves when it wraps
// in an empty list.
std::uint16_t UIItem_InfRFList::currentId() const {
    const std::int32_t entry = top + cursorRow;
    return entry >= 0 && entry < count && static_cast<std::uint32_t>(entry) < order.count()
               ? order[static_cast<std::uint32_t>(entry)]
               : kUnderCursor;
}

// Opens each cursor move and refuses it while a scroll is running. The saved top serves twice:
// endMove compares against it, and update scrolls from it.
bool UIItem_InfRFList::beginMove() {
    if (scrolling != 0) {
        return false;
    }
    prevTop = top;
    return true;
}

// Starts a scroll only if the window moved; a step of the cursor inside the window leaves prevTop
// equal to top, so the rows stay still.
void UIItem_InfRFList::endMove() {
    if (top != prevTop) {
        scrolling = 1;
        scrollTime = 0.0f;
        scrollT = 0.0f;
    }
}

// Moves the cursor within the window first, then the window, and wraps to the end only on a fresh
// call. With 12 rows and 7 visible the wrap gives top 5 and cursorRow 6, entry 11.
void UIItem_InfRFList::cursorUp(bool fresh) {
    if (!beginMove()) {
        return;
    }
    if (cursorRow >= 1) {
        --cursorRow;
    } else if (top >= 1) {
        --top;
    } else if (fresh) {
        // The clamp matters for short lists: with 4 rows and 7 visible, top stays 0 instead of -3
        // and the cursor lands on row 3.
        top = static_cast<std::int16_t>(std::max(count - visibleRows, 0));
        cursorRow = static_cast<std::int16_t>(std::min(count, visibleRows) - 1);
    }
    endMove();
}

// The mirror of cursorUp: top stops at count less visibleRows, 5 for 12 rows with 7 visible, and
// only a fresh call goes on to the first row.
void UIItem_InfRFList::cursorDown(bool fresh) {
    if (!beginMove()) {
        return;
    }
    if (cursorRow < visibleRows - 1) {
        ++cursorRow;
    } else if (top < count - visibleRows) {
        ++top;
    } else if (fresh) {
        top = 0;
        cursorRow = 0;
    }
    endMove();
}

// Moves the window by a page and keeps cursorRow, until the window is at the start and the cursor
// itself jumps to the first row. With 7 visible, top goes from 9 to 2, then to 0.
void UIItem_InfRFList::pageUp(bool) {
    if (!beginMove()) {
        return;
    }
    if (top == 0) {
        cursorRow = 0;
    } else if (top < visibleRows) {
        top = 0;
    } else {
        top = static_cast<std::int16_t>(top - visibleRows);
    }
    endMove();
}

void UIItem_InfRFList::pageDown(bool) {
    if (!beginMove()) {
        return;
    }
    const std::int16_t maxTop = static_cast<std::int16_t>(std::max(count - visibleRows, 0));
    if (top == visibleRows - 1 || top == maxTop) {
        cursorRow = static_cast<std::int16_t>(visibleRows - 1);
    } else {
        // The last page is cut short so the window never runs past the end: from top 0 with 12
        // rows and 7 visible, the new top is 5, not 7.
        top = static_cast<std::int16_t>(std::min<std::int32_t>(top + visibleRows, maxTop));
    }
    endMove();
}

// Reads cursorRow alone, so it gives the resting place; during a scroll the cursor sprite may be
// elsewhere, since update moves it with its row.
UIItem::Vector2 UIItem_InfRFList::getCursorPosition() const {
    return Vector2(kRowX, kRowY + kRowHeight * static_cast<float>(cursorRow));
}

bool UIItem_InfRFList::update(float dt) {
    (void)UIItem::update(dt);
    if (scrolling != 0) {
        // A one-row step takes 0.09375 and a longer jump 0.225, in the units of dt.
        const float duration = std::abs(top - prevTop) < 2 ? 0.09375f : 0.225f;
        // Capping the time makes scrollT land on exactly 1, which ends the scroll and lets
        // beginMove accept moves again.
        scrollTime = std::min(scrollTime + dt, duration);
        scrollT = scrollTime / duration;
        if (scrollT >= 1.0f) {
            scrolling = 0;
        }
    }
    // The scroll offset in pixels, eased between the two tops; from top 2 to top 3 it runs from
    // two row heights to three.
    const float offset = DrawMath::lerpCosine(scrollT, static_cast<float>(prevTop) * kRowHeight,
                                    static_cast<float>(top) * kRowHeight);
    if (container != nullptr) {
        (void)container->update(dt);
    }
    KX3App* app = getApp();
    // For a sine between -1 and 1 the highlight swings between 0 and 0.5; without the app it holds
    // at 0.25.
    const float pulse = app != nullptr ? app->appTimeSin(2.5f) * 0.25f + 0.25f : 0.25f;
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // Without an item manager the party counts as having none, so every price above zero shows as
    // too dear.
    const std::int32_t currency = items != nullptr ? static_cast<std::int32_t>(items->getPartyItemCount(kCurrencyItem)) : 0;
    const std::int32_t current = top + cursorRow;
    const float lastRowY = kRowHeight * static_cast<float>(visibleRows - 1);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t n = static_cast<std::uint32_t>(i);
        UIItem_Sprite* background = at(rowBackgrounds, n);
        if (background == nullptr) {
            continue;
        }
        if (i == current) {
            background->addColorTo(pulse, pulse, pulse, pulse, 0.0f, 0);
        } else {
            // The other rows add nothing: a white add of strength 0, which
            // the sprites would otherwise draw as white.
            background->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        }
        // Rows fade out over half a row above the first and below the last
        // shown row.
        const float y = kRowHeight * static_cast<float>(i) - offset;
        float alpha = 1.0f;
        if (y < 0.0f) {
            // Half of kHalfRow above the first row gives alpha 0.5; a whole row above gives -1,
            // which the clamp below turns into 0.
            alpha = (y + kHalfRow) / kHalfRow;
        } else if (y >= lastRowY) {
            alpha = (kHalfRow - (y - lastRowY)) / kHalfRow;
        }
        alpha = std::max(alpha, 0.0f);
        background->moveTo(kRowX, kRowY + y, 0.0f, 0);
        background->fadeTo(alpha, 0.0f, 0);
        (void)background->update(dt);
        // The cursor takes its row's place and alpha. When cursorDown scrolls by one, the new
        // current row starts a full row below the window, so the cursor fades in along with it.
        if (i == current && cursor != nullptr) {
            cursor->moveTo(kRowX, kRowY + y, 0.0f, 0);
            cursor->fadeTo(alpha, 0.0f, 0);
            (void)cursor->update(dt);
        }
        const float grey = isMaxed(i) ? 0.8f : 1.0f;
        // This call carries an alpha too, so it must repeat the row's fade rather than pass 1.
        background->colorTo(grey, grey, grey, alpha, 0.0f, 0);
        if (UIItem_Num* number = at(costNumbers, n)) {
            const std::int16_t price = static_cast<std::int16_t>(n < order.count() ? getPrice(order[n]) : kNoPrice);
            number->setNumberText("%d", price);
            number->numScale = 1.2f;
            // A price equal to the currency held is still affordable and stays white; only a
            // shortfall turns it reddish.
            if (currency - price < 0) {
                number->colorTo(1.0f, 0.6f, 0.6f, 1.0f, 0.0f, 0);
            } else {
                number->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            }
        }
        (void)background->update(dt);
        // The order matters: the colour loop below picks the icon and the name as entries 0 and 1.
        UIItem* children[] = {at(icons, n), at(names, n), at(costFrames, n), at(costNumbers, n), at(badges, n)};
        for (UIItem* child : children) {
            if (child != nullptr) {
                (void)child->update(dt);
            }
        }
        // The row's pieces show at the row's alpha, the icon and the name in
        // its colour too.
        const float worldAlpha = background->getWorldAlpha(true);
        const Vector4 worldColour = background->getWorldColor(true);
        for (UIItem* child : children) {
            if (child != nullptr) {
                child->fadeTo(worldAlpha, 0.0f, 0);
            }
        }
        for (UIItem* child : {children[0], children[1]}) {
            if (child != nullptr) {
                child->colorTo(worldColour.getX(), worldColour.getY(), worldColour.getZ(), worldColour.getW(), 0.0f,
                               0);
            }
        }
    }
    return true;
}

// Draws rows first, then the cursor over them, then the scroll bar. Rows that update faded to
// nothing are skipped, which keeps those outside the window from being drawn.
void UIItem_InfRFList::render() {
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t n = static_cast<std::uint32_t>(i);
        UIItem_Sprite* background = at(rowBackgrounds, n);
        if (background == nullptr || background->getWorldAlpha(true) <= 0.0f) {
            continue;
        }
        background->render();
        for (UIItem* item : {static_cast<UIItem*>(at(icons, n)), static_cast<UIItem*>(at(names, n))}) {
            if (item != nullptr) {
                item->render();
            }
        }
        // A maxed row shows its badge in place of the cost frame and price.
        if (isMaxed(i)) {
            if (UIItem_Sprite* badge = at(badges, n)) {
                badge->render();
            }
        } else {
            for (UIItem* item : {static_cast<UIItem*>(at(costFrames, n)), static_cast<UIItem*>(at(costNumbers, n))}) {
                if (item != nullptr) {
                    item->render();
                }
            }
        }
    }
    if (cursor != nullptr) {
        cursor->render();
    }
    drawScrollBar();
}

void UIItem_InfRFList::drawScrollBar() {
    // Returning early for short lists also keeps count from being zero in the divisions below.
    if (count < kScrollBarFrom) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    const float x = at.getX() + kTrackX;
    const float y = at.getY() + kTrackY;
    // The thumb starts at top/count of the track: for 10 rows and top 3, 222.9 below the track's
    // start.
    const float thumbY = y + kTrackLength / static_cast<float>(count) * static_cast<float>(top);
    // The thumb's length beyond a minimum of 48: 10 rows give 520.1, so 472.1 here; 200 rows give
    // about 26, raised to 48, so 0.
    const float middle =
        std::max(0.0f, std::max(48.0f, kTrackLength * 7.0f / static_cast<float>(count)) - 48.0f);
    UIScrollTrack::draw(*this, x, y, kTrackLength, thumbY, middle);
}
