/*
 * Draws a gauge whose bars and number move towards a new value. setValue() compares that value
 * with the one on display, makes one bar of a pair jump and the other follow, and sets up the
 * number's interpolation in value, which update() advances. A CP change that crosses the half is
 * cut into two legs: setValue() plays the first and parks the rest in pendingValue and
 * pendingDuration, and update() calls setValue() again when the first leg ends. The flags grey,
 * alert, compact and dim are only read here.
 */
#include "game/battle/hud/ui_btl_status_meter.h"

#include <algorithm>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"

namespace {

bool isRow(std::int32_t id) { return id != UiBtlStatusMeter::kNoRow && id > 0; }

UIItem_Sprite2* makeBar(const BattleUIData* row, UIScript* ui, UIItem* parent) {
    if (row == nullptr) {
        return nullptr;
    }
    const auto& r = row->layout;
    using namespace BattleUiRows;
    return UIItem_Sprite2::create(parent, r[kLeft], r[kTop], r[kRight], r[kBottom], r[kSourceLeft], r[kSourceTop],
                                  r[kSourceRight], r[kSourceBottom], r[kPosX], r[kPosY], image(row, ui), 1.0f);
}

// This helper and the ones below accept null, so meters lacking some bars, icon or number can
// share the same code paths.
void colour(UIItem* item, float r, float g, float b, float a) {
    if (item != nullptr) {
        item->colorTo(r, g, b, a, 0.0f, 0);
    }
}

void addColour(UIItem* item, float r, float g, float b, float a) {
    if (item != nullptr) {
        item->addColorTo(r, g, b, a, 0.0f, 0);
    }
}

void fade(UIItem* item, float alpha) {
    if (item != nullptr) {
        item->fadeTo(alpha, 0.0f, 0);
    }
}

void updateItem(UIItem* item, float dt) {
    if (item != nullptr) {
        (void)item->update(dt);
    }
}

void renderItem(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

}  // namespace

UiBtlStatusMeter::UiBtlStatusMeter(const BattleTable* table, UIScript* ui, std::int32_t frameRow,
                                   std::int32_t fillRow, std::int32_t secondHalfRow, std::int32_t meterKind,
                                   std::int32_t iconRow, std::int32_t numberRow, std::int32_t digits)
    : kind(meterKind) {
    using namespace BattleUiRows;
    frame = makeSprite(find(table, frameRow), ui, this, 1.0f);
    // The frame sits at the meter's own origin, so moving the meter is what places it.
    if (frame != nullptr) {
        frame->moveTo(0.0f, 0.0f, 0.0f, 0);
    }
    // The bars follow the frame, so that a scaled frame scales the gauge.
    UIItem* barParent = frame != nullptr ? static_cast<UIItem*>(frame) : this;
    const BattleUIData* fill = find(table, fillRow);
    // These three come from one row and coincide at full length. render() draws frontBar before
    // mainBar, so despite its name it lies underneath and shows where it is the longer one.
    frontBar = makeBar(fill, ui, barParent);
    mainBar = makeBar(fill, ui, barParent);
    thirdBar = makeBar(fill, ui, barParent);
    if (kind == kCp && isRow(secondHalfRow)) {
        const BattleUIData* second = find(table, secondHalfRow);
        secondFrontBar = makeBar(second, ui, barParent);
        secondMainBar = makeBar(second, ui, barParent);
        setBarFraction(secondFrontBar, 0.0f, 0.0f);
        setBarFraction(secondMainBar, 0.0f, 0.0f);
    }
    if (isRow(numberRow) && digits != -1) {
        // For CP, numberRow only decides whether there is a number; its place comes from
        // kCpNumberRow.
        const BattleUIData* at = find(table, kind == kCp ? kCpNumberRow : numberRow);
        number = new UIBtlNum(static_cast<std::uint32_t>(digits), find(table, kGlyphRow), false, false, nullptr, ui);
        number->setParent(this);
        number->moveTo(BattleUiRows::position(at).getX(), BattleUiRows::position(at).getY(), 0.0f, 0);
        number->scaleTo(kNumberScale, kNumberScale, 0.0f, 0);
        // A rotated CP meter keeps its number upright.
        number->clearFlags(kOwnLook);
    }
    if (isRow(iconRow)) {
        icon = makeSprite(find(table, iconRow), ui, this, 1.0f);
    }
    // All bits set: the first setValue is always a change.
    value.start = value.target = value.current = -1;
    value.duration = value.elapsed = 0.0f;
}

UiBtlStatusMeter::~UiBtlStatusMeter() {
    // The bars go before the frame, which is their parent whenever it exists.
    delete icon;
    delete number;
    delete secondMainBar;
    delete secondFrontBar;
    delete thirdBar;
    delete mainBar;
    delete frontBar;
    delete frame;
}

void UiBtlStatusMeter::setBarFraction(UIItem_Sprite2* bar, float fraction, float duration) {
    if (bar == nullptr) {
        return;
    }
    // The crop starts from the base rectangle, not the current one, so repeated calls do not
    // accumulate.
    const Vector4 base = bar->getImageBaseUv(0);
    const float left = base.getX();
    const float c = base.getZ() - left;
    const float scaleX = getWorldScale().getX();
    // The inverse of the meter's scale keeps the slivers below the same size on screen: at scale
    // 0.5, three units become six texels.
    const float k = scaleX != 0.0f ? 1.0f / scaleX : 0.0f;
    // A value above its maximum shows as a full bar.
    fraction = std::min(fraction, 1.0f);
    float g = c * fraction;
    // For a strip of 100 texels at scale 1, fraction 0.005 gives 0.5 and is raised to 3, while
    // 0.995 gives 99.5 and is cut to 98. Exactly 0 and exactly 1 are left alone.
    if (c >= 1.0f) {
        if (fraction > 0.0f && g <= 1.0f) {
            g = 3.0f * k;
        }
        if (fraction < 1.0f && g >= c - 1.0f) {
            g = c - 2.0f * k;
        }
    }
    // Crop and scale run over the same duration with the same ratio, so the texels are cut off
    // rather than squeezed: fraction 0.25 of 200 texels shows 50 texels at a quarter of the width.
    bar->animateImageUv(0, left, base.getY(), left + g, base.getW(), duration, 0);
    bar->scaleTo(c > 0.0f ? g / c : 0.0f, 1.0f, duration, 0);
}

bool UiBtlStatusMeter::setValue(std::uint32_t newValue, std::uint32_t max, bool immediate, float duration) {
    // A repeated request must not restart the animation, and a value already waiting as the second
    // leg counts as repeated. The colours are still refreshed, which is how a changed grey or
    // alert flag reaches the bars without a new value.
    if ((max == maximum && static_cast<std::int32_t>(newValue) == value.target) ||
        (pending != 0 && newValue == pendingValue)) {
        colourBars();
        colourNumber();
        return false;
    }
    const float d = immediate ? 0.0f : duration;
    // The change is measured from the value on display, not from the old target, so an interrupted
    // animation continues from where it stands. The 64-bit difference avoids unsigned wrap-around
    // on a fall.
    const std::int64_t shown = value.current;
    std::int64_t delta = static_cast<std::int64_t>(newValue) - shown;
    // With the value unchanged, the change of the maximum supplies the sign; a delta of 0 would
    // leave the bars untouched.
    if (delta == 0 && max != maximum) {
        delta = static_cast<std::int64_t>(max) - static_cast<std::int64_t>(maximum);
    }
    std::int32_t target = static_cast<std::int32_t>(newValue);
    float stepDuration = d;
    // Any new change drops a waiting second leg.
    pending = 0;
    maximum = max;
    // No ratio exists for a maximum of 0, so the main bar is shown full and the division below is
    // avoided.
    if (max == 0) {
        setBarFraction(mainBar, 1.0f, 0.0f);
        setBarFraction(thirdBar, 1.0f, 0.0f);
        setBarFraction(frontBar, 0.0f, 0.0f);
    } else {
        const float r = static_cast<float>(newValue) / static_cast<float>(max);
        const std::int64_t h = max / 2;
        // Each CP bar pair covers half of the range, so the ratio is doubled: 0.25 fills half of
        // the first pair, and 0.75 gives 1.5, a full first pair and half of the second.
        const float r2 = 2.0f * r;
        if (delta > 0) {
            // On a rise the lower bar jumps to the new length and the main bar grows over it; the
            // stretch between them is the highlighted gain.
            UIItem_Sprite2* jumped = frontBar;
            if (kind == kCp && shown < h) {
                if (r2 > 1.0f) {
                    // Time is shared out by distance so that the number keeps an even pace. From
                    // 50 to 150 of 200 over 1 s, the first leg covers 50 of 100 and takes 0.5 s,
                    // leaving 0.5 s for the second pair.
                    const float d1 = d * static_cast<float>(h - shown) / static_cast<float>(delta);
                    pendingValue = newValue;
                    pendingDuration = d - d1;
                    pending = 1;
                    target = 100;
                    stepDuration = d1;
                    setBarFraction(mainBar, 1.0f, d1);
                    setBarFraction(frontBar, 1.0f, 0.0f);
                } else {
                    setBarFraction(mainBar, r2, d);
                    setBarFraction(frontBar, r2, 0.0f);
                }
            } else if (kind == kCp) {
                const float to = r2 > 1.0f ? r2 - 1.0f : r2;
                setBarFraction(secondMainBar, to, d);
                setBarFraction(secondFrontBar, to, 0.0f);
                jumped = secondFrontBar;
            } else {
                if (kind == kEp && mainBar != nullptr) {
                    const float c = dim != 0 ? 0.25f : 1.0f;
                    mainBar->colorTo(c, c, c, mainBar->getWorldAlpha(true), 0.0f, 0);
                }
                setBarFraction(mainBar, r, d);
                setBarFraction(thirdBar, r, d);
                setBarFraction(frontBar, r, 0.0f);
            }
            if (kind == kHp) {
                colour(jumped, 1.0f, 0.5f, 0.0f, 1.0f);
            } else if (kind == kEp || kind == kFourth) {
                colour(jumped, 0.0f, 0.5f, 1.0f, 1.0f);
            } else if (kind == kCp) {
                colour(jumped, 0.0f, 0.0f, 0.0f, 1.0f);
                addColour(jumped, 0.0f, 0.5f, 1.0f, 1.0f);
            }
        } else if (delta < 0) {
            // On a fall the roles swap: the main bar is cut at once and the lower bar drains
            // behind it, showing the loss.
            UIItem_Sprite2* draining = frontBar;
            if (kind == kCp && shown > h) {
                draining = secondFrontBar;
                if (r2 < 1.0f) {
                    // The mirror of the rising split: the second pair empties first, and the first
                    // pair drains only in the leg started by update().
                    const float d1 = d * static_cast<float>(shown - h) / static_cast<float>(-delta);
                    pendingValue = newValue;
                    pendingDuration = d - d1;
                    pending = 1;
                    target = 100;
                    stepDuration = d1;
                    setBarFraction(secondMainBar, 0.0f, 0.0f);
                    setBarFraction(secondFrontBar, 0.0f, d1);
                } else {
                    setBarFraction(secondMainBar, r2 - 1.0f, 0.0f);
                    setBarFraction(secondFrontBar, r2 - 1.0f, d);
                }
            } else if (kind == kCp) {
                setBarFraction(mainBar, r2, 0.0f);
                setBarFraction(frontBar, r2, d);
            } else {
                setBarFraction(mainBar, r, 0.0f);
                setBarFraction(thirdBar, r, 0.0f);
                setBarFraction(frontBar, r, d);
            }
            if (kind == kHp) {
                colour(draining, 0.8f, 0.0f, 0.0f, 1.0f);
            } else if (kind == kEp) {
                colour(draining, 0.78f, 0.23f, 0.5f, 1.0f);
            } else if (kind == kCp) {
                colour(draining, 0.0f, 0.0f, 0.0f, 1.0f);
                addColour(draining, 0.78f, 0.23f, 0.5f, 1.0f);
            } else if (kind == kFourth) {
                colour(draining, 0.0f, 0.0f, 0.0f, 1.0f);
                addColour(draining, 0.5f, 0.0f, 0.0f, 1.0f);
            }
        }
    }
    value.target = target;
    // Without a duration the value is written directly. An immediate CP change across the half
    // also lands here, and its second leg follows in the next update().
    if (stepDuration == 0.0f) {
        value.start = value.current = target;
        value.duration = value.elapsed = 0.0f;
    } else {
        value.start = value.current;
        value.kind = 0;
        value.duration = stepDuration;
        value.elapsed = 0.0f;
    }
    colourBars();
    colourNumber();
    return true;
}

void UiBtlStatusMeter::colourBars() {
    if (kind != kFourth || mainBar == nullptr) {
        return;
    }
    if (grey != 0) {
        colour(mainBar, 0.5f, 0.5f, 0.5f, 1.0f);
        return;
    }
    // The warning tint goes on thirdBar alone and is not undone when alert clears; render() simply
    // stops drawing that bar.
    colour(mainBar, 1.0f, 1.0f, 1.0f, 1.0f);
    if (alert != 0) {
        colour(thirdBar, 0.0f, 0.0f, 0.0f, 1.0f);
        addColour(thirdBar, 1.0f, 0.0f, 0.0f, 1.0f);
    }
}

void UiBtlStatusMeter::colourNumber() {
    if (number == nullptr) {
        return;
    }
    const std::int64_t shown = value.current;
    number->setValue(value.current, false, false);
    // The number's present alpha is carried over, so recolouring does not disturb a fade.
    const float alpha = number->getColorValue().current.getW();
    if (kind == kCp) {
        if (shown == 0) {
            colour(number, 1.0f, 0.0f, 0.0f, alpha);
        } else {
            colour(number, 1.0f, 1.0f, 1.0f, alpha);
        }
        return;
    }
    const std::int64_t max = maximum;
    if (max != 0 && shown >= max) {
        colour(number, 1.0f, 0.9f, 0.0f, alpha);
    } else if (shown > max * 20 / 100) {
        colour(number, 1.0f, 1.0f, 1.0f, alpha);
    } else {
        colour(number, 1.0f, 0.0f, 0.0f, alpha);
    }
}

void UiBtlStatusMeter::flash() {
    for (UIItem* bar : {static_cast<UIItem*>(mainBar), static_cast<UIItem*>(secondMainBar)}) {
        if (bar != nullptr) {
            // The first call sets the tint at once and the second fades it out from there, so
            // their order matters.
            bar->addColorTo(1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0);
            bar->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0);
        }
    }
}

bool UiBtlStatusMeter::update(float dt) {
    (void)UIItem::update(dt);
    // Read after the base update, so the bars get this frame's alpha.
    const float a = getWorldAlpha(true);
    fade(frontBar, a);
    fade(mainBar, a);
    if (thirdBar != nullptr) {
        const KX3App* app = getApp();
        const float wave = app != nullptr ? app->appTimeSin(1.0f) : 0.0f;
        // The pulse is invisible through the negative half of the sine and, at full alpha,
        // saturates from a wave of 0.5 upwards.
        thirdBar->fadeTo(std::clamp(wave * a * 2.0f, 0.0f, 1.0f), 0.0f, 0);
    }
    for (UIItem* item : {static_cast<UIItem*>(frame), static_cast<UIItem*>(frontBar), static_cast<UIItem*>(mainBar),
                         static_cast<UIItem*>(thirdBar), static_cast<UIItem*>(secondFrontBar),
                         static_cast<UIItem*>(secondMainBar)}) {
        updateItem(item, dt);
    }
    if (compact == 0) {
        updateItem(number, dt);
        updateItem(icon, dt);
    }
    if (value.isRunning()) {
        (void)value.update(dt);
        colourNumber();
    }
    // Tested after the value has advanced, so the second leg starts in the same call that ends the
    // first. pending must be cleared beforehand, or setValue() would take the value for a repeat
    // and return without animating.
    if (!value.isRunning() && pending != 0) {
        pending = 0;
        (void)setValue(pendingValue, maximum, false, pendingDuration);
    }
    return true;
}

void UiBtlStatusMeter::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    // The order is the layering: each lower bar comes just before the main bar that covers it.
    for (UIItem* item : {static_cast<UIItem*>(frame), static_cast<UIItem*>(frontBar), static_cast<UIItem*>(mainBar),
                         static_cast<UIItem*>(secondFrontBar), static_cast<UIItem*>(secondMainBar)}) {
        renderItem(item);
    }
    if (compact != 0) {
        return;
    }
    if (dim == 0) {
        renderItem(number);
    }
    renderItem(icon);
    // The warning pulse waits until its bar has stopped changing length.
    if (kind == kFourth && grey == 0 && alert != 0 && thirdBar != nullptr && !thirdBar->getScaleValue().isRunning()) {
        thirdBar->render();
    }
}
