/*
 * Follows the party's AP and draws it as a row of overlapping cells that fill from the bottom. The
 * class joins two bases: FieldChargeGauge is the interface the field drives, and UIItem supplies
 * the position and alpha that render reads, so fades and moves are passed to both. update copies
 * the AP into shownAp and runs the glow timers; render draws from those values and changes none of
 * them. Hiding the gauge does not stop update, so it is current when it reappears.
 */
#include "game/menu/hud/ui_item_active_charge_gauge.h"

#include <algorithm>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camp/active_menu.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"
#include "game/menu/hud/hud_images.h"
#include "game/missions/item_manager.h"

UIItem_ActiveChargeGauge::UIItem_ActiveChargeGauge() {
    addFlags(0x8000);
    visible = true;
}

void UIItem_ActiveChargeGauge::fadeIn(float time) {
    FieldChargeGauge::fadeIn(time);
    // The base call alone would not change the UIItem alpha that render multiplies in.
    fadeTo(1.0f, time, 0);
}

void UIItem_ActiveChargeGauge::fadeOut(float time) {
    FieldChargeGauge::fadeOut(time);
    fadeTo(0.0f, time, 0);
}

void UIItem_ActiveChargeGauge::setPosition(float px, float py) {
    FieldChargeGauge::setPosition(px, py);
    // The UIItem position must follow as well, because render draws at the item's world position.
    moveTo(px, py, 0.0f, 0);
}

bool UIItem_ActiveChargeGauge::isOnScreen() const { return isShown() && getWorldAlpha(true) > 0.0f; }

bool UIItem_ActiveChargeGauge::isShown() const {
    const KX3App* app = getApp();
    // The hidden flag wins over everything, battle included.
    if (app == nullptr || app->checkFlag(kHiddenFlag)) {
        return false;
    }
    return (app->getStateFlags() & kFieldStateBit) == 0 || HudImages::battleRunning(app);
}

std::int32_t UIItem_ActiveChargeGauge::cellCount() {
    const KX3App* app = getApp();
    const std::int32_t hundreds = app != nullptr ? app->getWork(kCapacityWork) : 0;
    return std::clamp(hundreds, 0, kMaxCells);
}

float UIItem_ActiveChargeGauge::cellFill(std::uint16_t shown, std::int32_t cell) {
    // At 250 AP, cells 0 and 1 give 1, cell 2 gives 0.5 and cell 3 gives 0. The early return keeps
    // exact 0 and 1 out of the narrower clamp, so 203 AP shows 0.1 in cell 2 and 299 shows 0.9.
    const float share = std::clamp(static_cast<float>(shown) / 100.0f - static_cast<float>(cell), 0.0f, 1.0f);
    if (share <= 0.0f || share >= 1.0f) {
        return share;
    }
    // A part-filled cell never looks full, and a cell with any AP shows.
    return std::clamp(share, 0.1f, 0.9f);
}

bool UIItem_ActiveChargeGauge::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // A set source takes precedence over the item manager. With neither, the last shown value
    // stays.
    if (source != nullptr || items != nullptr) {
        const auto current = static_cast<std::uint16_t>(source != nullptr ? *source : items->getAP());
        if (current != shownAp) {
            // Only a rise lights the glow; a drop is taken over without one.
            if (current > shownAp) {
                apGlow = 1.0f;
            }
            shownAp = current;
        }
    }
    apGlow = std::max(0.0f, apGlow - dt);
    // The pulse falls from 1 to 0 in two seconds and jumps back to 1. It runs below 100 AP too, so
    // a cell that becomes full joins it at whatever phase it has reached.
    apPulse = std::max(0.0f, apPulse - 0.5f * dt);
    if (apPulse == 0.0f) {
        apPulse = 1.0f;
    }
    // From 100 AP on, the pulse replaces the one-second glow of a rise, so this must follow both
    // countdowns.
    if (shownAp >= 100) {
        apGlow = apPulse;
    }
    return true;
}

void UIItem_ActiveChargeGauge::render() {
    KX3App* app = getApp();
    if (app == nullptr || !isShown()) {
        return;
    }
    const float alpha = getWorldAlpha(true) * HudImages::hudAlpha(*app);
    if (alpha == 0.0f) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    const float x = at.getX();
    const float y = at.getY();
    const Vector4 world = getWorldColor(true);
    const float colour[4] = {world.getX(), world.getY(), world.getZ(), alpha};
    const KX3App::SystemImage image = HudImages::get(*app, HudImages::kWindow1);
    // A size of zero is replaced by 1 so that the texel divisions below stay finite.
    const float w = image.width > 0.0f ? image.width : 1.0f;
    const float h = image.height > 0.0f ? image.height : 1.0f;
    const std::int32_t cells = cellCount();
    drawThreeSlice(image.texture, x, y, static_cast<float>(cells) * kCellStep + 100.0f, 48.0f, 64.0f, 480.0f, 16.0f,
                   48.0f, 24.0f, colour, nullptr, 48.0f, 1.0f, 0);
    // Empty cells come first for the whole capacity. Each is 32 wide but only 14 further on, so a
    // later cell covers part of the one before.
    for (std::int32_t k = 0; k < cells; ++k) {
        const float left = x + 75.0f + kCellStep * static_cast<float>(k);
        (void)drawTextureRect(image.texture, left, y + 3.0f, left + kCellWidth, y + 3.0f + kCellHeight, 32.0f / w,
                              487.0f / h, 64.0f / w, 524.0f / h, 0.0f, colour, nullptr, nullptr, 0);
    }
    const float glow[4] = {0.5f, 0.5f, 0.5f, apGlow};
    // 250 AP with ten cells ends at cell 2. With no capacity this is -1 and the loop does not run;
    // at exactly 300 AP, cell 3 is reached but skipped as empty.
    const std::int32_t last = std::min(static_cast<std::int32_t>(shownAp / 100), cells - 1);
    for (std::int32_t k = 0; k <= last; ++k) {
        const float fill = cellFill(shownAp, k);
        if (fill <= 0.0f) {
            continue;
        }
        // The quad's top and its texel row move down by the same amount, so the picture is cut off
        // rather than squashed. A fill of 0.5 gives 18.5 of the 37 pixels.
        const float m = kCellHeight * (1.0f - fill);
        const float left = x + 75.0f + kCellStep * static_cast<float>(k);
        (void)drawTextureRect(image.texture, left, y + 3.0f + m, left + kCellWidth, y + 3.0f + kCellHeight, 0.0f,
                              (487.0f + m) / h, kCellWidth / w, 524.0f / h, 0.0f, colour, glow, nullptr, 0);
    }
}
