// The plate menu: plates, selection looks, input while still, the cursor
// and highlight that follow the current plate.
#include "game/ui/ui_plate_menu.h"

#include <algorithm>
#include <new>

#include "engine/core/log.h"
#include "engine/rendering/renderer/renderer.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

namespace {

constexpr std::int32_t kCosine = 3;
constexpr float kMarkerTime = 0.1f;

}  // namespace

// ---- UIItem_PlateMenuElement ----

UIItem_PlateMenuElement::~UIItem_PlateMenuElement() {
    // The plate owns its child, so a child must be made with new and not be deleted elsewhere.
    delete child;
    child = nullptr;
}

void UIItem_PlateMenuElement::setSelected(bool on) {
    selected = on ? 1 : 0;
    // Index 0 holds the unselected look and 1 the selected one. The colours are set over zero
    // time, so the whole look changes at once.
    const Look& look = looks[selected];
    lineTexture = look.texture;
    imageU = look.imageU;
    imageV = look.imageV;
    leftWidth = look.leftWidth;
    centreWidth = look.centreWidth;
    rightWidth = look.rightWidth;
    colorTo(look.colour[0], look.colour[1], look.colour[2], look.colour[3], 0.0f, 0);
    addColorTo(look.addColour[0], look.addColour[1], look.addColour[2], look.addColour[3], 0.0f, 0);
}

bool UIItem_PlateMenuElement::update(float dt) {
    if (label != nullptr) {
        // The label is centred again on every update, before the line itself moves on, so it
        // follows a plate whose height is changing: height 60 and font size 36 put it at 12.
        label->moveTo(labelIndent, (size.current.getY() - label->fontSize) / 2.0f, 0.0f, 0);
    }
    (void)UIItem_Line::update(dt);
    if (label != nullptr) {
        (void)label->update(dt);
    }
    return true;
}

// ---- UIItem_PlateMenu ----

UIItem_PlateMenu::~UIItem_PlateMenu() {
    // This frees the array of pointers, not the plates it points to.
    delete[] plates;
    plates = nullptr;
    plateCount = 0;
}

bool UIItem_PlateMenu::addPlate(std::int64_t value, UIItem_PlateMenuElement* plate, std::uint32_t entryFlags,
                                float xStep, float yGap) {
    if (plate == nullptr) {
        return false;
    }
    // The larger array is obtained before anything is changed, so a failed allocation leaves the
    // menu and the plates as they were.
    UIItem_PlateMenuElement** grown = new (std::nothrow) UIItem_PlateMenuElement*[plateCount + 1];
    if (grown == nullptr) {
        Zizuz::logPrintf(1, "UIItem_PlateMenu::addPlate: no memory for plate %u\n", plateCount);
        return false;
    }
    menu.addItem("", value, entryFlags, 0);
    menu.visibleRows = menu.count;
    const float n = static_cast<float>(plateCount);
    // The index is the count before this plate is added. The third plate, with xStep 10, yGap 8
    // and height 60, goes to (20, 136). The step uses the new plate's own height, so even rows
    // need plates of equal height.
    plate->offsetTo(n * xStep, n * (yGap + plate->getSize().getY()), 0.0f, 0);
    plate->setParent(this);
    if ((entryFlags & kDisabled) != 0) {
        plate->setColorMultiplier(0.5f, 0.5f, 0.5f, 1.0f);
    }
    std::copy(plates, plates + plateCount, grown);
    grown[plateCount] = plate;
    delete[] plates;
    plates = grown;
    ++plateCount;
    // Adding an entry moves the menu's entries, so every plate finds its own
    // again.
    for (std::uint32_t n = 0; n < plateCount; ++n) {
        // The new plate has no entryValue yet, so it takes the argument. Entries are looked up by
        // value, so plates sharing a value would ask for the same entry.
        const std::int64_t own = n + 1 == plateCount ? value : plates[n]->entryValue;
        plates[n]->entryValue = own;
        plates[n]->entry = menu.findEntry(own);
    }
    return true;
}

int UIItem_PlateMenu::open(UIItem* parentItem, std::int32_t argument) {
    (void)argument;
    setParent(parentItem);
    const int result = menu.create(nullptr) ? 1 : 0;
    // MListMenu::cancel tests this flag and does nothing without it.
    menu.menuFlags |= ListMenu::kCancellable;
    menu.m_flags |= Window::kOpen;
    return result;
}

void UIItem_PlateMenu::activate() {
    show();
    menu.setActive(true);
    pressed = 0;
    // Clears the last decision so that it is not taken for a new one.
    menu.result = ListMenu::kNoResult;
    setColorMultiplier(1.0f, 1.0f, 1.0f, 1.0f);
    moveCursorMarker(menu.getCursorIndex(), true);
    select(menu.getCursorIndex(), -1);
}

void UIItem_PlateMenu::deactivate() { menu.setActive(false); }

void UIItem_PlateMenu::select(std::int32_t newIndex, std::int32_t oldIndex) {
    const char* shown = nullptr;
    if (UIItem_PlateMenuElement* plate = getPlate(newIndex)) {
        plate->setSelected(true);
        shown = plate->text;
    }
    // The new plate is handled first, so an equal old index has to be skipped or it would undo the
    // selection just made.
    if (UIItem_PlateMenuElement* plate = getPlate(oldIndex); plate != nullptr && oldIndex != newIndex) {
        plate->setSelected(false);
    }
    if (helpText != nullptr) {
        helpText->setText(shown, 1920.0f);
    }
}

void UIItem_PlateMenu::moveCursorMarker(std::int32_t index, bool instant) {
    (void)index;
    // The place comes from the menu's cursor, not from the argument, so the cursor must have moved
    // before this is called.
    UIItem_PlateMenuElement* plate = getPlate(menu.getCursorIndex());
    if (plate == nullptr) {
        return;
    }
    if (cursorWidget != nullptr) {
        cursorWidget->offsetTo3D(plate->getOffset(), 0.0f, 0);
    }
    if (highlight != nullptr) {
        const Vector2 at = plate->getWorldPosition(true, true);
        const Vector2 markerSize = highlight->getSize();
        // Centres the highlight on the plate's left edge and, below, on its height: a 100-high
        // highlight on a 60-high plate starts 20 above it.
        const float x = menu.m_position[0] - markerSize.getX() / 2.0f + at.getX();
        const float y = menu.m_position[1] + (plate->getSize().getY() - markerSize.getY()) / 2.0f + at.getY();
        highlight->moveTo3D(Vector3(x, y, 0.0f), instant ? 0.0f : kMarkerTime, kCosine);
    }
}

bool UIItem_PlateMenu::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // A field menu of the top mask bit over the plate menu holds it still.
    if (const KX3App* app = getApp(); app != nullptr) {
        if (const FieldScene* field = app->getFieldMap(); field != nullptr && field->isMenuOpen(kMenuOpenMask)) {
            return true;
        }
    }
    // Read before the menu takes input, so that comparing it with the later index shows whether
    // the cursor moved in this update.
    const std::int32_t before = menu.getCursorIndex();
    const bool still = !UIItem::isAnimating(this);
    // Input waits until the menu is still and unlocked, but the plates below are updated either
    // way, so their animations can finish.
    if (still && locked == 0) {
        menu.update(dt);
    }
    const std::int32_t after = menu.getCursorIndex();
    for (std::uint32_t n = 0; n < plateCount; ++n) {
        (void)plates[n]->update(dt);
    }
    // The first placement waits for the menu to come to rest, because the highlight is placed from
    // the plate's world position. Leaving -1 makes this happen once.
    if (still && firstPlacement == -1) {
        firstPlacement = 0;
        moveCursorMarker(after, true);
        onCursorChanged(after, -1);
    }
    if (before != after) {
        moveCursorMarker(after, before != 0);
        onCursorChanged(after, before);
    }
    if (cursorWidget != nullptr) {
        if (locked == 0) {
            // The play-time sine doubled, held to an alpha.
            const float pulse = std::clamp(2.0f * UIServices::appTimeSin(1.0f), 0.0f, 1.0f);
            cursorWidget->colorTo(1.0f, 1.0f, 1.0f, pulse, 0.0f, 0);
        }
        (void)cursorWidget->update(dt);
    }
    if (highlight != nullptr) {
        (void)highlight->update(dt);
    }
    return true;
}

void UIItem_PlateMenu::render() {
    for (std::uint32_t n = 0; n < plateCount; ++n) {
        plates[n]->render();
    }
    // The cursor is drawn additively over the finished plates, and normal blending is restored so
    // the children and later items are not added too.
    if (cursorWidget != nullptr) {
        Zizuz::PRendering::PRenderer* renderer = getRenderer();
        if (renderer != nullptr) {
            (void)renderer->setBlendMode(true, 6, 1);
        }
        cursorWidget->render();
        if (renderer != nullptr) {
            (void)renderer->setBlendMode(true, 6, 7);
        }
    }
    // Children get a pass of their own so that neither a later plate nor the cursor covers them.
    for (std::uint32_t n = 0; n < plateCount; ++n) {
        if (plates[n]->child != nullptr) {
            plates[n]->child->render();
        }
    }
}

void UIItem_PlateMenu::MListMenu::select() {
    // Cleared first, so afterwards it names a disabled entry picked by this very press, or -1. The
    // range test covers an empty list and a cursor of -1.
    pressedIndex = -1;
    const std::int32_t index = getCursorIndex();
    if (index >= 0 && index < getCount() && (getEntries()[index].flags & ListMenuEntry::kDisabled) != 0) {
        pressedIndex = static_cast<std::int16_t>(index);
    }
    // The list's own select buzzes for a disabled entry and decides nothing.
    ListMenu::select();
}

void UIItem_PlateMenu::MListMenu::cancel() {
    if ((menuFlags & kCancellable) != 0) {
        onCancel();
    }
}
