/*
 * Fills the rows of the result screen and keeps their widgets in place. Label, value and icon
 * widgets are created on first use, given a placement record and chained into the row's own list,
 * which the base class updates and draws from front to back. A score row's startCount either
 * writes the final number at once or arms the counter, and update then advances it and rewrites
 * the text. Row owners set startValue, targetValue and valueX before the count starts.
 */
#include "game/minigames/common/minigame_result_lines.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_item3_info.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Vector2;

namespace {

// The widest a line's text may be before it is squeezed: never.
constexpr float kUnboundedTextWidth = 1.7014118e38f;
constexpr std::int32_t kCountSound = 6010;

}  // namespace

// A widget that already has a record keeps it, so calling this twice does not allocate a second
// one.
void giveResultHolder3D(UIItem* item) {
    if (item != nullptr && item->holder3D == nullptr) {
        item->setHolder3D(new UIItem3Info(item));
    }
}

// ---- Base ----

UIItem_MgResultScoreElementBase::UIItem_MgResultScoreElementBase(std::int32_t id, UIItem* parentItem) : lineId(id) {
    setParent(parentItem);
    giveResultHolder3D(this);
}

// The list is chained through the item's own m_next, so a widget can sit in one such list at a
// time. Clearing m_next first makes the new item the tail, and the pointer-to-pointer walk handles
// an empty list without a special case.
void UIItem_MgResultScoreElementBase::addOwnItem(UIItem* item) {
    if (item == nullptr) {
        return;
    }
    item->m_next = nullptr;
    UIItem** tail = &ownItems;
    while (*tail != nullptr) {
        tail = &(*tail)->m_next;
    }
    *tail = item;
}

bool UIItem_MgResultScoreElementBase::update(float dt) {
    (void)UIItem::update(dt);
    for (UIItem* at = ownItems; at != nullptr; at = at->m_next) {
        (void)at->update(dt);
    }
    return true;
}

void UIItem_MgResultScoreElementBase::render() {
    for (UIItem* at = ownItems; at != nullptr; at = at->m_next) {
        at->render();
    }
}

// ---- Score line ----

UIItem_MgResultScoreElement::UIItem_MgResultScoreElement(std::int32_t id, UIItem* parentItem)
    : UIItem_MgResultScoreElementBase(id, parentItem) {
    lineKind = kKindScore;
}

// The base class does not free the own list, so each widget is deleted here through its member;
// deleting a null member does nothing.
UIItem_MgResultScoreElement::~UIItem_MgResultScoreElement() {
    delete icon;
    delete label;
    delete valueText;
}

UIItem_Text* UIItem_MgResultScoreElement::makeText(const char* text, float fontSize) {
    UIItem_Text* item = UIItem_Text::create(this, text, fontSize, false, true, 0.0f, 0.0f, 1.0f);
    if (item != nullptr) {
        giveResultHolder3D(item);
        addOwnItem(item);
    }
    return item;
}

void UIItem_MgResultScoreElement::setLabel(const char* text) {
    if (label == nullptr) {
        label = makeText("-", 28.0f);
        if (label == nullptr) {
            return;
        }
        label->align = 1;
    }
    // The two tags take 9 of the 255 usable bytes, so a label of up to 246 bytes fits with its
    // closing tag intact.
    char wrapped[256];
    (void)std::snprintf(wrapped, sizeof wrapped, "%s%s%s", "#1000g", text != nullptr ? text : "", "#0g");
    label->setText(wrapped, kUnboundedTextWidth);
    const Vector2 measured = label->getTextSize();
    label->sizeTo(measured.getX(), measured.getY(), 0.0f, 0);
}

void UIItem_MgResultScoreElement::setValueText(const char* text) {
    if (valueText == nullptr) {
        valueText = makeText("0", 30.0f);
        if (valueText == nullptr) {
            return;
        }
        valueText->align = 0;
        valueText->proportional = 0;
    }
    valueText->setText(text != nullptr ? text : "", kUnboundedTextWidth);
    valueText->sizeTo(0.0f, valueText->getTextSize().getY(), 0.0f, 0);
}

void UIItem_MgResultScoreElement::setIcon(Zizuz::PRendering::PTexture2D* texture, float left, float top, float right,
                                          float bottom) {
    delete icon;
    icon = UIItem_Sprite::create(this, 0.0f, 0.0f, right - left, bottom - top, left, top, right, bottom, 0.0f, 0.0f,
                                 texture, 1.0f);
    if (icon != nullptr) {
        giveResultHolder3D(icon);
        icon->sizeTo(right - left, bottom - top, 0.0f, 0);
        addOwnItem(icon);
    }
}

// A negative target marks a row without a number, such as the default -1, and its text stays as it
// was. A nonzero duration only arms the counter, and the digits change in update. With zero,
// current already equals the target, so update would see no change and the text is written here,
// without the count sound.
void UIItem_MgResultScoreElement::startCount(float duration) {
    if (targetValue < 0) {
        return;
    }
    if (duration != 0.0f) {
        counter.start = counter.current = startValue;
        counter.target = targetValue;
        counter.duration = duration;
        counter.elapsed = 0.0f;
        counter.kind = 0;
        return;
    }
    counter.start = counter.current = counter.target = targetValue;
    counter.duration = 0.0f;
    counter.elapsed = 0.0f;
    char number[16];
    (void)std::snprintf(number, sizeof number, "%d", static_cast<int>(targetValue));
    setValueText(number);
}

void UIItem_MgResultScoreElement::resetSize() { sizeTo(kLineWidth, kLineHeight, 0.0f, 0); }

bool UIItem_MgResultScoreElement::update(float dt) {
    const std::int32_t before = counter.current;
    if (counter.elapsed < counter.duration) {
        (void)counter.update(dt);
    }
    // Text and sound follow changes of the whole number, so a frame in which the counter moves
    // from 12 to 19 writes once and plays one sound.
    if (counter.current != before) {
        char number[16];
        (void)std::snprintf(number, sizeof number, "%d", static_cast<int>(counter.current));
        setValueText(number);
        if (KX3App* app = getApp(); app != nullptr) {
            (void)app->playSe(static_cast<std::uint16_t>(kCountSound), 1.0f);
        }
    }
    if (icon != nullptr) {
        const Vector2 s = icon->getSize();
        // The icon ends at x 250 and is centred in the 28-high row: an icon of 40 x 20 lands at
        // (210, 4).
        icon->moveTo(kLabelRight - s.getX(), (kLineHeight - s.getY()) * 0.5f, 0.0f, 0);
    }
    if (label != nullptr) {
        label->moveTo(kLabelRight, 2.0f, 0.0f, 0);
    }
    if (valueText != nullptr) {
        valueText->moveTo(valueX == -1.0f ? kDefaultValueX : valueX, 0.0f, 0.0f, 0);
    }
    resetSize();
    // Squaring makes the texts trail the row's fade: alpha 0.5 gives 0.25, while 0 and 1 stay as
    // they are.
    const float a = getWorldAlpha(true);
    if (label != nullptr) {
        label->fadeTo(a * a, 0.0f, 0);
    }
    if (valueText != nullptr) {
        valueText->fadeTo(a * a, 0.0f, 0);
    }
    // The base update runs last so that the widgets advance with the positions and alphas set
    // above in the same frame.
    return UIItem_MgResultScoreElementBase::update(dt);
}

// ---- Separator ----

UIItem_MgResultScoreElementLine::UIItem_MgResultScoreElementLine(std::int32_t id, UIItem* parentItem,
                                                                 Zizuz::PRendering::PTexture2D* texture)
    : UIItem_MgResultScoreElementBase(id, parentItem) {
    lineKind = kKindSeparator;
    line = UIItem_Line::create(this, 448.0f, 16.0f, 0.0f, 304.0f, 224, 224, 224, texture);
    if (line != nullptr) {
        giveResultHolder3D(line);
        addOwnItem(line);
    }
}

UIItem_MgResultScoreElementLine::~UIItem_MgResultScoreElementLine() { delete line; }

void UIItem_MgResultScoreElementLine::setLength(float width) {
    if (line != nullptr) {
        line->setWidth(width, 0.0f, 0);
    }
}
