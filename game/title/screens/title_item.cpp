/*
 * Builds, animates and draws one menu entry from a shared atlas texture. The build step makes the
 * sprites and an anchor node; selecting or deselecting only starts animations on them, which the
 * later updates carry forward. The item updates and renders its parts itself, in a fixed order,
 * and the label takes both its position and its opacity from the anchor.
 */
#include "game/title/screens/title_item.h"

#include <cmath>

#include "engine/core/engine_string.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::uint32_t kUtf8 = 3;

}  // namespace

UIItem_TitleItem::~UIItem_TitleItem() {
    // The item owns the parts it built. Parts never made are null, which delete ignores.
    delete bar;
    delete glow1;
    delete glow2;
    delete cell;
    delete anchor;
    Zizuz::PString::release(label);
}

UIItem::Vector2 UIItem_TitleItem::cellOrigin(std::int32_t index) {
    // Index 14 lies outside the regular grid; the last formula would place it at 1216, 880.
    if (index == 14) {
        return Vector2(320.0f, 1024.0f);
    }
    // Rows are 144 texels apart, two cell heights, because each cell has its selected picture
    // directly below it. Index 7 gives x 768 and y 160 + 144 * 2 = 448.
    if (index < 5) {
        return Vector2(320.0f, 160.0f + 144.0f * static_cast<float>(index));
    }
    if (index < 10) {
        return Vector2(768.0f, 160.0f + 144.0f * static_cast<float>(index - 5));
    }
    return Vector2(1216.0f, 304.0f + 144.0f * static_cast<float>(index - 10));
}

// Expects a freshly made item, since the part pointers are assigned without deleting earlier
// parts.
void UIItem_TitleItem::build(Zizuz::PRendering::PTexture2D* texture, std::int32_t index, const char* text) {
    atlas = texture;
    cellIndex = index;
    (void)Zizuz::PString::assign(label, text != nullptr ? text : "");
    // The bar stays in screen coordinates: update places it under the entry.
    bar = UIItem_Sprite::create(this, 0, -92, 1920, 0, 128, 944, 2048, 1024, 0, 0, atlas, 0.0f);
    if (bar != nullptr) {
        bar->clearFlags(kInheritPosition);
    }
    glow1 = UIItem_Sprite::create(this, -122.88f, 0, 1413.12f, 32, 320, 912, 1856, 944, 78.88f, 48, atlas, 0.0f);
    glow2 = UIItem_Sprite::create(this, -73.6f, 0, 662.4f, 64, 864, 64, 1600, 128, 49.6f, 10, atlas, 0.0f);
    const Vector2 origin = cellOrigin(index);
    cell = UIItem_Sprite2::create(this, 0, 0, kCellWidth, kCellHeight, origin.getX(), origin.getY(),
                                  origin.getX() + kCellWidth, origin.getY() + kCellHeight, 0, 0, atlas, 1.0f);
    float height = 0.0f;
    if (KX3App* app = getApp()) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        (void)app->getTextSize(label, 48.0f, 0, &w, &h);
        height = static_cast<float>(h);
    }
    // Taller text starts higher: a measured height of 50 gives 30 - floor(12.5) = 18. Without an
    // application the height stays 0 and the anchor sits at 30.
    anchor = UIItem::createNode(this, 580.0f, 30.0f - std::floor(height / 4.0f), 0.0f);
}

void UIItem_TitleItem::setSelected(bool on) {
    // A repeated call must not restart the opening animation from its starting scale.
    if (on == selected) {
        return;
    }
    selected = on;
    const Vector2 origin = cellOrigin(cellIndex);
    // The selected picture is one cell height down: for index 0 the top goes from 160 to 232.
    const float top = origin.getY() + (on ? kCellHeight : 0.0f);
    if (cell != nullptr) {
        cell->animateImageUv(0, origin.getX(), top, origin.getX() + kCellWidth, top + kCellHeight, 0.0f, 0);
    }
    if (on) {
        if (anchor != nullptr) {
            anchor->fadeTo(1.0f, 0.25f, 2);
        }
        if (bar != nullptr) {
            // The zero-time call sets the starting scale, and the timed one opens the bar from it.
            bar->scaleTo(1.0f, 0.5f, 0.0f, 0);
            bar->scaleTo(1.0f, 1.0f, 0.25f, 2);
            bar->fadeTo(1.0f, 0.25f, 2);
        }
        for (UIItem* glow : {static_cast<UIItem*>(glow1), static_cast<UIItem*>(glow2)}) {
            if (glow != nullptr) {
                glow->scaleTo(0.4f, 1.0f, 0.0f, 0);
                glow->scaleTo(1.0f, 1.0f, 0.5f, 2);
                glow->fadeTo(1.0f, 0.5f, 2);
            }
        }
        return;
    }
    // Closing sets no starting values, so an entry deselected halfway through its opening closes
    // from where it is.
    if (anchor != nullptr) {
        anchor->fadeTo(0.0f, 0.25f, 2);
    }
    if (bar != nullptr) {
        bar->scaleTo(1.0f, 0.5f, 0.25f, 2);
        bar->fadeTo(0.0f, 0.25f, 2);
    }
    for (UIItem* glow : {static_cast<UIItem*>(glow1), static_cast<UIItem*>(glow2)}) {
        if (glow != nullptr) {
            glow->fadeTo(0.0f, 0.5f, 2);
            glow->scaleTo(0.4f, 1.0f, 0.5f, 2);
        }
    }
}

bool UIItem_TitleItem::update(float dt) {
    const bool shown = UIItem::update(dt);
    const Vector2 at = getWorldPosition(true, true);
    if (bar != nullptr) {
        // The bar does not inherit the item's position, so it is placed again on each update,
        // after the base update has moved the item. An item at 300, 200 puts it at 68, 280.
        bar->moveTo(at.getX() - 232.0f, at.getY() + 80.0f, 0.0f, 0);
    }
    for (UIItem* part : {static_cast<UIItem*>(bar), static_cast<UIItem*>(glow1), static_cast<UIItem*>(glow2),
                         static_cast<UIItem*>(cell), anchor}) {
        if (part != nullptr) {
            (void)part->update(dt);
        }
    }
    return shown;
}

void UIItem_TitleItem::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    // The cell comes last so that it is drawn over the bar and the glows. The anchor is left out
    // because it only carries the label's place and opacity.
    for (UIItem* part : {static_cast<UIItem*>(bar), static_cast<UIItem*>(glow1), static_cast<UIItem*>(glow2),
                         static_cast<UIItem*>(cell)}) {
        if (part != nullptr) {
            part->render();
        }
    }
    KX3App* app = getApp();
    if (anchor == nullptr || app == nullptr) {
        return;
    }
    const float alpha = anchor->getWorldAlpha(true);
    if (alpha == 0.0f) {
        return;
    }
    const Vector2 at = anchor->getWorldPosition(true, true);
    // The position is cut to whole pixels, so a moving label steps from pixel to pixel.
    app->drawText(std::trunc(at.getX()), std::trunc(at.getY()), label, 0xFFFFFFFFu, -8.0f, alpha, 36.0f, 1.0f,
                  0xFF000000u, 1.0f, 0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, 1.0f, kUtf8);
}
