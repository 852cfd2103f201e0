/*
 * Builds the shooter's HUD gauges from sprites cut out of a shared atlas and animates them. Each
 * gauge's setup creates its child items, which the gauge owns and deletes. Values come in through
 * setValue, which clamps the charge where there is one and starts a timed change on a
 * UIItem_barGuage; update advances that change and turns value over maxValue into a cropped,
 * scaled strip. The composite gauges call update and render on their parts themselves, so a part
 * left out of those lists neither animates nor draws. Run setup first, then give a bar a non-zero
 * maxValue, because its strips are not resized without one.
 */
#include "game/minigames/mg16/mg16_gauges.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kGaugeTwoPi = 6.2831853f;

// Null entries are skipped, so callers can list optional parts without testing each one.
void updateGaugeParts(std::initializer_list<UIItem*> parts, float dt) {
    for (UIItem* part : parts) {
        if (part != nullptr) {
            (void)part->update(dt);
        }
    }
}

// Renders in list order, which callers use to layer their parts. A null entry is skipped, so a
// caller can drop a part for one frame by passing nullptr in its place.
void renderGaugeParts(std::initializer_list<UIItem*> parts) {
    for (UIItem* part : parts) {
        if (part != nullptr && !isUIItemHidden(part)) {
            part->render();
        }
    }
}

void showGaugePart(UIItem* item, bool shown) {
    if (item == nullptr) {
        return;
    }
    if (shown) {
        item->show();
    } else {
        item->hide();
    }
}

}  // namespace

// Texel size becomes HUD size one to one: texels 376 to 752 across give an image 376 units wide.
UIItem_Sprite2* makeHudImage(UIItem* parent, float u0, float v0, float u1, float v1, HudTexture* texture) {
    UIItem_Sprite2* image =
        UIItem_Sprite2::create(parent, 0.0f, 0.0f, u1 - u0, v1 - v0, u0, v0, u1, v1, 0.0f, 0.0f, texture, 1.0f);
    giveResultHolder3D(image);
    return image;
}

UIItem_Sprite2* makeButtonIcon(UIItem* parent, std::int32_t action, float x0, float y0, float x1, float y1) {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    HudTexture* sheet = nullptr;
    // The lookup writes the icon's corners over the defaults. Without an app the corners stay at
    // the whole picture and the sheet stays null.
    if (const KX3App* app = getApp()) {
        sheet = app->getIconTexture(app->getButtonIcon(action, 0), &u0, &v0, &u1, &v1, 0.0f, 0.0f, false);
    }
    UIItem_Sprite2* icon = UIItem_Sprite2::create(parent, x0, y0, x1, y1, u0, v0, u1, v1, 0.0f, 0.0f, sheet, 1.0f);
    if (icon != nullptr) {
        // The sheet's corners are in texture coordinates.
        icon->uvNormalized = 1;
    }
    giveResultHolder3D(icon);
    return icon;
}

// HUD coordinates under this root shrink by 540 and flip in y, so a child at (270, 540) lands at
// (0.5, -1) in the plane.
UIItem* makePlaneRoot(UIItem* parent) {
    UIItem* root = UIItem::createNode(parent, 0.0f, 0.0f, 1.0f);
    giveResultHolder3D(root);
    root->scaleTo3D(Vector3(1.0f / 540.0f, -1.0f / 540.0f, 1.0f), 0.0f, 0);
    return root;
}

UIItem_Effect* makePlaneEffect(UIItem* parent, float x, float y) {
    UIItem_Effect* effect = UIItem_Effect::create(parent);
    if (effect != nullptr) {
        giveResultHolder3D(effect);
        effect->moveTo3D(Vector3(x, y, 0.0f), 0.0f, 0);
        // Cancels the root's 1/540 and -1/540 scale, leaving the effect at its own size and
        // upright, while its position is still given in HUD units.
        effect->scaleTo3D(Vector3(540.0f, -540.0f, 1.0f), 0.0f, 0);
    }
    return effect;
}

// A timed change starts from the value now displayed, so interrupting one causes no jump: a bar
// easing from 100 to 60 that shows 80 when 50 arrives runs on from 80 to 50. A zero or negative
// duration makes start, target and current equal, which also ends a running change.
void setGaugeValue(LerpedValue<float>& value, float to, float duration) {
    if (duration > 0.0f) {
        value.start = value.current;
        value.target = to;
        value.duration = duration;
        value.elapsed = 0.0f;
        value.kind = 0;
    } else {
        value.start = value.target = value.current = to;
        value.duration = value.elapsed = 0.0f;
    }
}

// ---- Bar ----

UIItem_barGuage::UIItem_barGuage() { reset(); }

UIItem_barGuage::~UIItem_barGuage() {
    for (UIItem* image : {static_cast<UIItem*>(frameImage), static_cast<UIItem*>(lagImage),
                          static_cast<UIItem*>(fillImage), static_cast<UIItem*>(warnImage)}) {
        delete image;
    }
    // Marks placed in the array belong to the bar from then on, so nothing else may delete them.
    for (UIItem* mark : marks) {
        delete mark;
    }
}

// Leaves value, maxValue, hasFrame, showLag and the current strip rectangle alone. The sizes
// cleared here feed setTexelRow, which would compute a strip of zero width until they are set
// again.
void UIItem_barGuage::reset() {
    warnPercent = 0.0f;
    refill = LerpedValue<float>();
    reverse = false;
    setupHeight = setupWidth = setupRightInset = setupLeftInset = 0.0f;
}

void UIItem_barGuage::setup(HudTexture* texture, float u, float v, float w, float h, float leftInset,
                            float rightInset, bool withFrame, bool withLag, bool reversed) {
    hasFrame = withFrame;
    showLag = withLag;
    reverse = reversed;
    setupHeight = h;
    setupWidth = w;
    setupRightInset = rightInset;
    setupLeftInset = leftInset;
    giveResultHolder3D(this);
    // The frame image is created even when withFrame is false, because the strips and the warning
    // image are its children and take their position from it. In that case render just leaves it
    // out.
    frameImage = makeHudImage(this, u, v, u + w, v + h, texture);
    if (frameImage != nullptr) {
        frameImage->addFlags(kParentAddColour);
        frameImage->moveTo3D(Vector3(-w / 2.0f, 0.0f, 0.0f), 0.0f, 0);
    }
    fillU = u + leftInset;
    // A framed bar expects its strip texels directly below the frame in the atlas: a frame at v 48
    // with height 40 has its strip at v 88. A frameless bar cuts the strip from the same row.
    fillV = withFrame ? v + h : v;
    fillWidth = w - leftInset - rightInset;
    fillHeight = h;
    // A reversed strip is anchored at its right end and has a negative width, so it grows
    // leftwards. With u 456, w 352 and insets of 20, it starts at texel 788 and runs -312 to 476.
    if (reversed) {
        fillWidth = -fillWidth;
        fillU = u + w - rightInset;
    }
    const auto strip = [&]() {
        UIItem_Sprite2* image = UIItem_Sprite2::create(frameImage, 0.0f, 0.0f, fillWidth, h, fillU, fillV,
                                                       fillU + fillWidth, fillV + h, 0.0f, 0.0f, texture, 1.0f);
        giveResultHolder3D(image);
        return image;
    };
    lagImage = strip();
    if (lagImage != nullptr) {
        // Multiplying by black removes the texture's own colours and the added half red then gives
        // a flat dark red, so the lag strip keeps only the shape of the fill.
        lagImage->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        lagImage->addColorTo(0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        lagImage->moveTo3D(Vector3(leftInset, 0.0f, 0.0f), 0.0f, 0);
        if (!withLag) {
            lagImage->hide();
        }
    }
    fillImage = strip();
    if (fillImage != nullptr) {
        fillImage->moveTo3D(Vector3(reversed ? w - rightInset : leftInset, 0.0f, 0.0f), 0.0f, 0);
        fillImage->addFlags(kParentAddColour);
    }
}

// Needs setup to have run, since the image hangs on the frame. It starts transparent and update
// fades it in; a second call changes nothing, even with other texels.
void UIItem_barGuage::createWarnImage(HudTexture* texture, float u, float v, float w, float h) {
    if (warnImage != nullptr) {
        return;
    }
    warnImage = makeHudImage(frameImage, u, v, u + w, v + h, texture);
    if (warnImage != nullptr) {
        warnImage->fadeTo(0.0f, 0.0f, 0);
        warnImage->addFlags(kParentAddColour);
    }
}

void UIItem_barGuage::appear(float refillTime, float flashTime, float fadeTime) {
    colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    fadeTo(1.0f, fadeTime, 1);
    for (UIItem* mark : marks) {
        if (mark != nullptr) {
            mark->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
    }
    // The tint is set at full strength, then only its alpha runs to 0. That works as a fade
    // because getWorldAddColor multiplies the colour by the alpha.
    addColorTo(1.0f, 0.5f, 0.9f, 1.0f, 0.0f, 0);
    addColorTo(1.0f, 0.5f, 0.9f, 0.0f, flashTime, 1);
    // Undoes the zero width that disappear leaves behind; without it a bar shown again would stay
    // collapsed.
    scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    refill = LerpedValue<float>();
    if (refillTime != 0.0f) {
        refill.start = refill.current = 1.0f;
        refill.target = 0.0f;
        refill.duration = refillTime;
        refill.kind = 2;
    }
}

void UIItem_barGuage::disappear(float time) {
    // The bar fades and narrows to its centre; the marks fade first.
    colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    colorTo(0.0f, 0.0f, 0.0f, 0.0f, time, 1);
    scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    scaleTo3D(Vector3(0.0f, 1.0f, 1.0f), time, 0);
    for (UIItem* mark : marks) {
        if (mark != nullptr) {
            mark->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            // Marks take a tenth of the bar's time: with a time of 0.5 they are gone after 0.05.
            mark->colorTo(0.0f, 0.0f, 0.0f, 0.0f, time * 0.1f, 1);
        }
    }
}

// Reads texels from column 0 whatever u was given to setup, so it suits only bars whose art starts
// at the left edge of the texture, such as the second bar of an assist slot.
void UIItem_barGuage::setTexelRow(float v) {
    if (frameImage != nullptr) {
        frameImage->animateImageUv(0, 0.0f, v, setupWidth, v + setupHeight, 0.0f, 0);
    }
    fillU = setupLeftInset;
    fillV = hasFrame ? v + setupHeight : v;
    fillWidth = setupWidth - setupLeftInset - setupRightInset;
    fillHeight = setupHeight;
    if (reverse) {
        fillWidth = -fillWidth;
        fillU = setupWidth - setupRightInset;
    }
    if (lagImage != nullptr) {
        lagImage->animateImageUv(0, fillU, fillV, fillU + fillWidth, fillV + fillHeight, 0.0f, 0);
    }
}

// Crops the texels and scales the width by the same share, so the art is cut off rather than
// squeezed. For the bomb bar, fillU 396 and fillWidth 336 at f 0.5 show texels 396 to 564 over 168
// units. With a negative fillWidth the same sums move the left end instead. The image must not be
// null.
void UIItem_barGuage::showStrip(UIItem_Sprite2* image, float f) const {
    image->animateImageUv(0, fillU, fillV, fillU + f * fillWidth, fillV + fillHeight, 0.0f, 0);
    image->scaleTo3D(Vector3(f, 1.0f, 1.0f), 0.0f, 0);
}

bool UIItem_barGuage::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    (void)refill.update(dt);
    // Guards the divisions below; a bar with no maximum keeps its strips as they were.
    if (maxValue != 0.0f) {
        float lag = value.current / maxValue;
        float fill = value.target / maxValue;
        (void)value.update(dt);
        // On a drop the fill jumps to the target while the lag strip eases after it: from 100 to
        // 60 of 100, the fill shows 0.6 at once and the lag runs from 1.0 to 0.6. On a rise the
        // target would run ahead of the displayed value, so the fill follows the eased value
        // instead.
        if (value.target > value.start) {
            fill = lag;
        }
        // While the refill runs it overrides both shares, whatever the value is: at refill.current
        // 0.25 both strips show 0.75.
        if (refill.current > 0.0f) {
            lag = fill = 1.0f - refill.current;
        }
        if (showLag && lagImage != nullptr) {
            showStrip(lagImage, std::min(lag, 1.0f));
        }
        if (fillImage != nullptr) {
            showStrip(fillImage, fill);
        }
        if (warnImage != nullptr && warnPercent != 0.0f) {
            const LerpedValue<Vector4>& colour = warnImage->getColorValue();
            // A new fade starts only once the last one has ended; restarting it every update would
            // keep it from getting anywhere.
            if (colour.elapsed == colour.duration) {
                const float r = value.current / maxValue;
                const float a = warnImage->getWorldAlpha(true);
                // An empty bar shows the warning steadily. At or below warnPercent it swings
                // between alpha 0.5 and 1, the limits 0.501 and 0.999 allowing for rounding at the
                // ends. Above that it fades out. With warnPercent 25 and maxValue 200, pulsing
                // begins at 50.
                if (r == 0.0f) {
                    warnImage->fadeTo(1.0f, 0.0f, 0);
                } else if (r <= warnPercent / 100.0f) {
                    if (a < 0.501f) {
                        warnImage->fadeTo(1.0f, 0.5f, 3);
                    } else if (a > 0.999f) {
                        warnImage->fadeTo(0.5f, 0.5f, 3);
                    }
                } else if (a > 0.001f) {
                    warnImage->fadeTo(0.0f, 0.5f, 3);
                }
            }
        }
    }
    updateGaugeParts({frameImage, lagImage, fillImage, warnImage}, dt);
    for (UIItem* mark : marks) {
        if (mark != nullptr) {
            (void)mark->update(dt);
        }
    }
    return true;
}

void UIItem_barGuage::render() {
    renderGaugeParts({hasFrame ? frameImage : nullptr, lagImage, fillImage, warnImage});
    for (UIItem* mark : marks) {
        renderGaugeParts({mark});
    }
}

// Returns the tint already weighted, with alpha 1: a flash of (1, 0.5, 0.9) at alpha 0.5 becomes
// (0.5, 0.25, 0.45).
UIItem::Vector4 UIItem_barGuage::getWorldAddColor() const {
    const Vector4 c = UIItem::getWorldAddColor();
    return Vector4(c.getX() * c.getW(), c.getY() * c.getW(), c.getZ() * c.getW(), 1.0f);
}

// ---- Enemy bar ----

bool UIItem_hpGuage::update(float dt) {
    if (!UIItem_barGuage::update(dt)) {
        return false;
    }
    // The outer test lets the shrink start once per countdown, since the timer is then at or below
    // 0 until someone sets it again.
    if (hideTimer > 0.0f) {
        hideTimer -= dt;
        if (hideTimer <= 0.0f) {
            scaleTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.25f, 0);
            addFlags(kAutoHide);
        }
    }
    return true;
}

void UIItem_hpGuage::onAutoHidden() {
    // The bar only refers to its owner and never deletes it. The link is dropped once the bar has
    // hidden and the owner is off stage; an owner still on stage keeps its bar.
    if (owner != nullptr && owner->onStage == 0) {
        owner = nullptr;
    }
}

// ---- Bomb gauge ----

UIItem_bombGuage::~UIItem_bombGuage() {
    delete bar;
    delete fullImage;
    delete iconImage;
    delete nameText;
}

void UIItem_bombGuage::setup(HudTexture* atlas) {
    texture = atlas;
    giveResultHolder3D(this);
    bar = new UIItem_barGuage();
    bar->setParent(this);
    bar->setup(atlas, 376.0f, 48.0f, 376.0f, 40.0f, 20.0f, 20.0f, true, false, false);
    bar->maxValue = kMax;
    // The atlas stacks three rows of 40 texels: frame at 48, strip at 88, full picture at 128. The
    // shift of -188, half the width, lays this picture exactly over the frame.
    fullImage = makeHudImage(this, 376.0f, 128.0f, 752.0f, 168.0f, atlas);
    if (fullImage != nullptr) {
        fullImage->addFlags(kParentAddColour);
        fullImage->moveTo3D(Vector3(-188.0f, 0.0f, 0.0f), 0.0f, 0);
    }
    iconImage = makeButtonIcon(this, 7, 80.0f, 0.0f, 128.0f, 48.0f);
    if (iconImage != nullptr) {
        iconImage->addFlags(kParentAddColour);
        iconImage->moveTo3D(Vector3(52.0f, -32.0f, 0.0f), 0.0f, 0);
    }
    nameText = UIItem_Text::create(this, "", 25.0f, false, true, 0.0f, 0.0f, 1.0f);
    if (nameText != nullptr) {
        giveResultHolder3D(nameText);
        nameText->textApp = getApp();
        nameText->moveTo3D(Vector3(-152.0f, -17.0f, 0.0f), 0.0f, 0);
        nameText->addFlags(kParentAddColour);
    }
}

bool UIItem_bombGuage::setValue(float v, float duration) {
    // Snapping to 280 also makes the whole-number comparison below work. Going from 279.4 to 279.6
    // compares 279 with 280 and counts as just filled; unsnapped, both would truncate to 279 and
    // the moment would be missed.
    if (v >= kFull) {
        v = kMax;
    }
    v = std::clamp(v, 0.0f, kMax);
    const float old = value;
    value = v;
    if (bar != nullptr) {
        bar->setValue(v, duration);
    }
    if (static_cast<std::int32_t>(old) == static_cast<std::int32_t>(v) || v < kFull) {
        return v >= kFull;
    }
    if (!isUIItemHidden(this) && duration > 0.0f) {
        playSound(14036);
        setFlag(28016, true);
    }
    return false;
}

void UIItem_bombGuage::setBombName(const char* text) {
    // Assigns only when the name differs, so repeated calls with the same name leave the text item
    // untouched. The text passed in must not be null.
    if (nameText != nullptr && std::strcmp(nameText->getText() != nullptr ? nameText->getText() : "", text) != 0) {
        nameText->assign(text);
    }
}

bool UIItem_bombGuage::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // Two pulses per unit of dt. The full picture's alpha swings between 0.5 and 1, and the bar's
    // added tint between alpha 0 and 0.5.
    phase += 2.0f * dt;
    const bool full = isFull();
    const float pulse = std::sin(kGaugeTwoPi * phase);
    if (fullImage != nullptr) {
        showGaugePart(fullImage, full);
        fullImage->colorTo(1.0f, 1.0f, 1.0f, 0.75f + 0.25f * pulse, 0.0f, 0);
        (void)fullImage->update(dt);
    }
    if (bar != nullptr) {
        if (full) {
            if (bar->frameImage != nullptr) {
                bar->frameImage->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
            }
            bar->addColorTo(0.25f, 0.25f, 0.25f, 0.25f + 0.25f * pulse, 0.0f, 0);
        }
        (void)bar->update(dt);
    }
    showGaugePart(iconImage, full);
    showGaugePart(nameText, full);
    updateGaugeParts({iconImage, nameText}, dt);
    return true;
}

void UIItem_bombGuage::render() { renderGaugeParts({bar, iconImage, nameText, fullImage}); }

// ---- Running assist ----

UIItem_assistUse::~UIItem_assistUse() {
    delete backImage;
    delete overlayImage;
    delete bar;
}

void UIItem_assistUse::setup(HudTexture* atlas) {
    texture = atlas;
    giveResultHolder3D(this);
    backImage = makeHudImage(this, 912.0f, 448.0f, 1392.0f, 544.0f, atlas);
    overlayImage = makeHudImage(this, 456.0f, 784.0f, 808.0f, 840.0f, atlas);
    if (overlayImage != nullptr) {
        overlayImage->moveTo3D(Vector3(56.0f, -25.0f, 0.0f), 0.0f, 0);
    }
    bar = new UIItem_barGuage();
    bar->setParent(this);
    bar->setup(atlas, 456.0f, 840.0f, 352.0f, 56.0f, 20.0f, 20.0f, true, false, true);
    bar->moveTo3D(Vector3(232.0f, -25.0f, 0.0f), 0.0f, 0);
    bar->maxValue = 1.0f;
}

void UIItem_assistUse::showAssist(std::int32_t assistId) {
    if (backImage != nullptr) {
        // Each assist has a row 96 texels high: id 2 shows rows 640 to 736. The id is not
        // range-checked here.
        const float top = 448.0f + 96.0f * static_cast<float>(assistId);
        backImage->animateImageUv(0, 912.0f, top, 1392.0f, top + 96.0f, 0.0f, 0);
    }
}

bool UIItem_assistUse::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    updateGaugeParts({bar, backImage, overlayImage}, dt);
    if (bar != nullptr) {
        // The bar's place is set again on every update, so a move made from elsewhere lasts only
        // until the next one.
        bar->moveTo3D(Vector3(232.0f, -25.0f, 0.0f), 0.0f, 0);
    }
    return true;
}

void UIItem_assistUse::render() {
    // The overlay covers the same 352 units as the bar, x 56 to 408, and is drawn beneath it until
    // the displayed value, not just the target, reaches the maximum.
    const bool notFull = bar != nullptr && bar->value.current != bar->maxValue;
    renderGaugeParts({backImage, notFull ? overlayImage : nullptr, bar});
}

// ---- Assist slot ----

UIItem_assistGuage::~UIItem_assistGuage() {
    delete tileImage;
    for (std::uint32_t l = 0; l < 2; ++l) {
        delete layerImages[l];
        delete bars[l];
    }
    delete iconImage;
}

void UIItem_assistGuage::setup(std::uint32_t index, HudTexture* atlas) {
    texture = atlas;
    slotIndex = index;
    giveResultHolder3D(this);
    tileImage = makeHudImage(this, 1392.0f, 736.0f, 1544.0f, 784.0f, atlas);
    // Layer 0 takes its art from the slot's own row and keeps it. Layer 1 starts on the first row
    // of column 0 and is moved to the assist's row by setAssist.
    const float origins[2][2] = {{456.0f, 544.0f + 80.0f * static_cast<float>(index)}, {0.0f, 544.0f}};
    for (std::uint32_t l = 0; l < 2; ++l) {
        const float u = origins[l][0];
        const float v = origins[l][1];
        layerImages[l] = makeHudImage(this, u, v, u + 456.0f, v + 80.0f, atlas);
        if (layerImages[l] != nullptr) {
            layerImages[l]->moveTo3D(Vector3(-228.0f, 0.0f, 0.0f), 0.0f, 0);
            // The picture is dimmed to 0.3 because the frameless bar cuts its strip from the same
            // texels: the bright strip grows from the right over its own dark copy.
            layerImages[l]->colorTo(0.3f, 0.3f, 0.3f, 1.0f, 0.0f, 0);
        }
        bars[l] = new UIItem_barGuage();
        bars[l]->setParent(this);
        bars[l]->setup(atlas, u, v, 456.0f, 80.0f, 11.0f, 14.0f, false, false, true);
        bars[l]->maxValue = 1.0f;
    }
    // Only the first two slots have a button; later ones are drawn as a bare tile.
    if (index < 2) {
        iconImage = makeButtonIcon(this, index == 0 ? 0 : 3, 0.0f, 0.0f, 48.0f, 48.0f);
        if (iconImage != nullptr) {
            iconImage->addFlags(kParentAddColour);
            iconImage->moveTo3D(Vector3(-216.0f, 16.0f, 0.0f), 0.0f, 0);
        }
    }
}

bool UIItem_assistGuage::setValue(float v, float duration) {
    const std::int32_t old = static_cast<std::int32_t>(charge);
    const float top = maxValue();
    // The limit is the bars' maximum, which setup leaves at 1, so setAssistAndMax must come before
    // charging or a charge of 30 is cut to 1. The inner max keeps the upper bound from falling
    // below 0, which std::clamp does not allow.
    charge = std::clamp(v, 0.0f, std::max(top, 0.0f));
    for (UIItem_barGuage* bar : bars) {
        if (bar != nullptr) {
            bar->setValue(charge, duration);
        }
    }
    if (old == static_cast<std::int32_t>(charge) || charge < top) {
        return charge >= top;
    }
    if (!isUIItemHidden(this) && duration > 0.0f) {
        playSound(6101);
    }
    return false;
}

void UIItem_assistGuage::setAssist(const MG16Assist* row) {
    assistRow = row;
    assistId = row != nullptr ? row->assistId : 99;
    const float id = static_cast<float>(assistId);
    if (tileImage != nullptr) {
        // Tiles are 48 texels apart and bar rows 80 apart: id 2 puts the tile at 832 to 880 and
        // the layer and its bar at 704.
        tileImage->animateImageUv(0, 1392.0f, 736.0f + 48.0f * id, 1544.0f, 784.0f + 48.0f * id, 0.0f, 0);
    }
    if (layerImages[1] != nullptr) {
        layerImages[1]->animateImageUv(0, 0.0f, 544.0f + 80.0f * id, 456.0f, 624.0f + 80.0f * id, 0.0f, 0);
    }
    if (bars[1] != nullptr) {
        bars[1]->setTexelRow(544.0f + 80.0f * id);
    }
}

void UIItem_assistGuage::setAssistAndMax(const MG16Assist* row) {
    setAssist(row);
    // Without a row the bars keep their previous maximum.
    if (row != nullptr) {
        for (UIItem_barGuage* bar : bars) {
            if (bar != nullptr) {
                bar->maxValue = row->gaugeAmount;
            }
        }
    }
}

void UIItem_assistGuage::swapWith(UIItem_assistGuage& other) {
    std::swap(assistId, other.assistId);
    std::swap(charge, other.charge);
    std::swap(assistRow, other.assistRow);
    for (std::uint32_t l = 0; l < 2; ++l) {
        if (bars[l] != nullptr && other.bars[l] != nullptr) {
            // The displayed values trade places with duration 0, so a bar that was still easing
            // stops at the height it showed.
            const float mine = bars[l]->value.current;
            setGaugeValue(bars[l]->value, other.bars[l]->value.current, 0.0f);
            setGaugeValue(other.bars[l]->value, mine, 0.0f);
        }
    }
    // Runs after the rows are exchanged, because the art and the maximum are both derived from
    // assistRow.
    setAssistAndMax(assistRow);
    other.setAssistAndMax(other.assistRow);
}

bool UIItem_assistGuage::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const bool ready = isReady();
    updateGaugeParts({layerImages[0], bars[0], layerImages[1], bars[1]}, dt);
    if (iconImage != nullptr) {
        // The button shows only when pressing it could matter: the slot is charged and visible,
        // and neither active flag is set.
        if (otherActive || selfActive || !ready) {
            iconImage->hide();
        } else {
            iconImage->show();
            iconImage->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
        (void)iconImage->update(dt);
    }
    updateGaugeParts({tileImage}, dt);
    return true;
}

void UIItem_assistGuage::render() {
    if (slotIndex >= 2) {
        renderGaugeParts({tileImage});
        return;
    }
    // Both dimmed pictures come before both bars, so that neither covers a bright strip.
    renderGaugeParts({layerImages[0], layerImages[1], bars[0], bars[1], iconImage});
}

// ---- Particle anchor ----

void UIItem_particle::render() {
    if (FieldMap* field = currentField()) {
        field->drawSimpleParticles();
    }
}

}  // namespace Mg16
