/*
 * Draws and animates the battle HUD: bars, ammo ring, enemy arrows, monitors, speech windows,
 * clock, alerts and the end menu. build() creates the items once under a root node that update()
 * places before the camera, and resetHud() clears the state of a battle. Values come in through
 * setters such as setHpBar(); update() then handles the show or hide request, moves the enemy
 * bars, runs the clock and ages the messages. Enemies are held as raw pointers, so forget() has to
 * be called before one is destroyed.
 */
#include "game/minigames/mg14/mg14_hud.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "engine/core/timer.h"
#include "framework/core/math_helpers.h"

namespace MG14 {

namespace {

// One alert: the effect node looked up by name, the sound played at its start (0 for none) and the
// offset from the HUD's origin that update() puts into the placement.
struct AlertKind {
    const char* node;
    std::int32_t sound;
    float x;
    float y;
};
// The index is the alert kind passed to play() and stopAlert(), so the order has to agree with the
// kind constants of AlertMgr.
constexpr AlertKind kAlerts[AlertMgr::kSlotCount] = {
    {"NO ENERGY", 35004, 0.0f, -324.0f}, {"STAND BY", 0, 0.0f, -324.0f},     {"ENGAGE", 30601, 0.0f, -324.0f},
    {"TIMEUP", 0, -768.0f, 324.0f},      {"OVER HEAT", 35004, 0.0f, -324.0f}, {"RELOADING", 35004, 0.0f, -324.0f},
};
constexpr std::uint32_t kAlertFlags = 0x880800;

// A handle counts only while its serial equals the one in the work item. If the item has been
// given to another effect with a new serial, the old handle no longer speaks for it.
bool carries(const EffectHandle& h) {
    return h.work != nullptr && h.work->serial == h.serial && h.work->isPlaying(false);
}

}  // namespace

bool AlertMgr::isPlaying(std::uint32_t kind) const { return kind < kSlotCount && carries(slots[kind].handle); }

void AlertMgr::play(std::uint32_t kind) {
    if (kind >= kSlotCount) {
        return;
    }
    // Each call with a valid kind counts as a request, even when the alert is already running.
    // m_starts below counts only the calls that got a work item, so the two numbers can differ.
    ++m_requests[kind];
    if (isPlaying(kind)) {
        return;
    }
    KX3EffectMgr* effects = getEffectMgr();
    KX3EffectData* data = effects != nullptr ? effects->findEffectById(kEffectId) : nullptr;
    if (data == nullptr) {
        return;
    }
    const std::int32_t node = data->findNodeIndexByName(kAlerts[kind].node);
    if (node < 0) {
        frameworkLog(1, "MG14::AlertMgr::play( %d ) effect is not found\n", static_cast<int>(kind));
        return;
    }
    Slot& slot = slots[kind];
    const Zizuz::Math::Vector3 scale(54.0f, -54.0f, 1.0f);
    // The old handle is cleared before the new effect starts, so a failed start leaves an empty
    // slot.
    slot.handle = EffectHandle();
    EffectPlayWork* work = effects->playEffect(nullptr, nullptr, nullptr, nullptr, &scale, data, node, nullptr, nullptr,
                                               &slot.placement, kAlertFlags, static_cast<std::int32_t>(kEffectId), 1.0f);
    if (work != nullptr) {
        slot.handle.work = work;
        // The same tick value goes into the handle and the work item. carries() compares the two,
        // so they have to be written together.
        slot.handle.serial = Zizuz::PTimer::getTicks();
        work->serial = slot.handle.serial;
        ++m_starts[kind];
    }
    // A call for an alert that is still running has returned above, so repeated requests do not
    // restart the sound.
    if (kAlerts[kind].sound != 0) {
        if (KX3App* app = getApp()) {
            (void)app->playSe(static_cast<std::uint16_t>(kAlerts[kind].sound), 1.0f);
        }
    }
}

void AlertMgr::stopAlert(std::int32_t kind) {
    if (kind < 0) {
        return;
    }
    // A kind of kSlotCount or more means all slots, from 0 to kSlotCount - 1. Otherwise first and
    // last are the same and the loop runs once.
    const std::int32_t first = kind >= kSlotCount ? 0 : kind;
    const std::int32_t last = kind >= kSlotCount ? kSlotCount - 1 : kind;
    KX3EffectMgr* effects = getEffectMgr();
    for (std::int32_t n = first; n <= last; ++n) {
        if (effects != nullptr && carries(slots[n].handle)) {
            effects->stopEffectHandle(&slots[n].handle, true);
        }
        slots[n].handle = EffectHandle();
    }
}

// Only forgets the handle; an effect that is still running is not stopped. Use stopAlert() to end
// it.
void AlertMgr::resetAlertSlot(std::uint32_t kind) {
    if (kind < kSlotCount) {
        slots[kind].handle = EffectHandle();
        slots[kind].placement = Zizuz::Math::Matrix4::identity();
    }
}

void AlertMgr::resetAlertMgr(const float* parentMatrix) {
    // The pointer is kept, not the matrix. update() reads through it each frame, so it has to stay
    // valid as long as the alerts are updated; null turns update() off.
    parent = parentMatrix;
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        resetAlertSlot(n);
    }
}

void AlertMgr::update(float) {
    if (parent == nullptr) {
        return;
    }
    Zizuz::Math::Matrix4 world;
    std::memcpy(&world, parent, sizeof world);
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        // The shift is applied within the parent's space: "NO ENERGY" sits at (0, -324) in HUD
        // units, and the parent's scale and position then act on that.
        const Zizuz::Math::Matrix4 shift =
            Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(kAlerts[n].x, kAlerts[n].y, 0.0f));
        slots[n].placement = world * shift;
        // An effect that has run out is noticed here and its slot emptied.
        if (!carries(slots[n].handle)) {
            slots[n].handle = EffectHandle();
        }
    }
}

void AlertMgr::draw() {
    for (Slot& slot : slots) {
        if (carries(slot.handle)) {
            slot.handle.work->drawImmediate(15);
        }
    }
}

}  // namespace MG14

namespace {

constexpr float kTrailTime = 0.5f;
constexpr std::uint16_t kLockMarkerEffect = 2200;
constexpr std::uint16_t kIntroEffect = 2201;
constexpr std::uint16_t kBannerEffect = 2203;
constexpr std::int32_t kCountdownBeep = 12300;
constexpr std::int32_t kLastBeep = 12301;
constexpr std::int32_t kMonitorSound = 14057;

void playSe(std::int32_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

float clampRatio(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

constexpr const char* kHudTexture = "I_MG14_00";
// The virtual screen's width over its height.
constexpr float kAspect = 1920.0f / 1080.0f;

// A picture of the HUD texture placed on the HUD's plane: its texel
// rectangle drawn at the corners, taking its parent's additive colour. A
// plain item where no sprite can be made.
UIItem* picture(UIItem* parent, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2, float x,
                float y, Zizuz::PRendering::PTexture2D* texture, float alpha) {
    UIItem* item = UIItem_Sprite::create(parent, x1, y1, x2, y2, u1, v1, u2, v2, x, y, texture, alpha);
    if (item == nullptr) {
        item = UIItem::createNode(parent, x, y, alpha);
    }
    if (item != nullptr) {
        giveResultHolder3D(item);
        item->addFlags(UIItem::kParentAddColour);
    }
    return item;
}

// The order of the list is the order of drawing. Null and hidden parts are skipped, so callers may
// pass parts that could not be made.
void renderParts(std::initializer_list<UIItem*> parts) {
    for (UIItem* part : parts) {
        if (part != nullptr && (part->getFlags() & UIItem::kHidden) == 0) {
            part->render();
        }
    }
}

// Shows an item at full alpha and fades it away after the time.
void showFor(UIItem& item, float seconds) {
    item.show();
    // The fade with time zero sets full alpha first, so the timed one starts there even if an
    // earlier fade was halfway.
    item.fadeTo(1.0f, 0.0f, 0);
    item.fadeTo(0.0f, seconds, 5);
}

}  // namespace

// ---- Bars ----

MiniGame14UIMgr::UIItem_barGauge::UIItem_barGauge() {
    // Plain nodes fill the four parts until dress() brings an image, so update() and render()
    // already work on a bar without pictures.
    frame = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    trail = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    fill = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    overlay = UIItem::createNode(this, 0.0f, 0.0f, 0.0f);
    for (UIItem* part : {frame, trail, fill, overlay}) {
        if (part != nullptr) {
            part->addFlags(kParentAddColour);
        }
    }
    // A black base colour with half red added gives the trail a dark red that sets it off from the
    // fill drawn over it.
    if (trail != nullptr) {
        trail->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        trail->addColorTo(0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    }
}

MiniGame14UIMgr::UIItem_barGauge::~UIItem_barGauge() {
    for (UIItem* part : {frame, trail, fill, overlay}) {
        delete part;
    }
}

void MiniGame14UIMgr::UIItem_barGauge::dress(Zizuz::PRendering::PTexture2D* image, const float frameTexels[4],
                                             float fillMargin, const float overlayTexels[4]) {
    // The parts made by the constructor or by an earlier dress() are freed here, because the
    // pointers are overwritten below.
    for (UIItem* part : {frame, trail, fill, overlay}) {
        delete part;
    }
    texture = image;
    giveResultHolder3D(this);
    const float w = frameTexels[2] - frameTexels[0];
    const float h = frameTexels[3] - frameTexels[1];
    // The fill's texels lie directly below the frame's and are narrower by the margin on both
    // sides. The player's HP frame from (0, 48) to (416, 96) with margin 10 gives x 10, y 96,
    // width 396 and height 48.
    fillTexels[0] = frameTexels[0] + fillMargin;
    fillTexels[1] = frameTexels[3];
    fillTexels[2] = w - 2.0f * fillMargin;
    fillTexels[3] = h;
    frame = picture(this, 0.0f, 0.0f, w, h, frameTexels[0], frameTexels[1], frameTexels[2], frameTexels[3], 0.0f, 0.0f,
                    image, 1.0f);
    const float* f = fillTexels;
    trail = picture(this, 0.0f, 0.0f, f[2], f[3], f[0], f[1], f[0] + f[2], f[1] + f[3], fillMargin, 0.0f, image, 1.0f);
    fill = picture(this, 0.0f, 0.0f, f[2], f[3], f[0], f[1], f[0] + f[2], f[1] + f[3], fillMargin, 0.0f, image, 1.0f);
    overlay = picture(this, 0.0f, 0.0f, w, h, overlayTexels[0], overlayTexels[1], overlayTexels[2], overlayTexels[3],
                      0.0f, 0.0f, image, 0.0f);
    if (trail != nullptr) {
        trail->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        trail->addColorTo(0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    }
}

void MiniGame14UIMgr::UIItem_barGauge::cropFill(UIItem* part, float ratio) {
    if (part == nullptr) {
        return;
    }
    // The picture shrinks toward its left edge and shows the left part of
    // the fill's texels.
    part->scaleTo3D(Zizuz::Math::Vector3(ratio, 1.0f, 1.0f), 0.0f, 0);
    // Scaling alone would squeeze the whole picture into the shorter bar. With a ratio of 0.25 a
    // 396-unit fill is drawn 99 units wide, and the texture scale of 0.25 limits it to the left
    // quarter of its texels.
    if (auto* sprite = dynamic_cast<UIItem_Sprite*>(part); sprite != nullptr && sprite->sprite != nullptr) {
        sprite->sprite->m_uvScale[0] = ratio;
    }
}

void MiniGame14UIMgr::UIItem_barGauge::render() { renderParts({frame, trail, fill, overlay}); }

// The animation starts from the value the trail shows now, not from the old target, so a second
// hit during the first does not make the trail jump. A time of 0 puts the trail on the value at
// once, and the zero duration then keeps update() from animating it.
void MiniGame14UIMgr::UIItem_barGauge::setValue(float value, float time) {
    target = value;
    if (time != 0.0f) {
        start = trailValue;
        curve = 0;
    } else {
        start = trailValue = value;
    }
    duration = time;
    elapsed = 0.0f;
}

void MiniGame14UIMgr::UIItem_barGauge::resetValues() {
    // Gives a full bar of 100 out of 100 with the warning off. Callers set their own max and value
    // afterwards.
    start = target = trailValue = max = 100.0f;
    duration = elapsed = 0.0f;
    warning = 0.0f;
}

bool MiniGame14UIMgr::UIItem_barGauge::warns() const {
    // The sign of warning picks the side: 20 warns at or below 20 percent, -90 at or above 90
    // percent. With a max of 300 and a warning of 20 the limit is a trailValue of 60. A max of 0
    // cannot be divided by and counts as no warning.
    if (max == 0.0f || warning == 0.0f) {
        return false;
    }
    const float ratio = trailValue / max;
    return warning > 0.0f ? ratio <= warning / 100.0f : ratio >= -warning / 100.0f;
}

float MiniGame14UIMgr::UIItem_barGauge::overlayAlpha() const {
    return overlay != nullptr ? overlay->getColorValue().current.getW() : 0.0f;
}

bool MiniGame14UIMgr::UIItem_barGauge::update(float dt) {
    const bool active = UIItem::update(dt);
    // A bar without a max stops here, so neither its ratios nor its parts are updated.
    if (max == 0.0f) {
        return active;
    }
    if (elapsed < duration) {
        // The last step is cut to the duration, so the fraction handed to the easing does not pass
        // 1 and the trail ends on the target.
        elapsed = elapsed + dt < duration ? elapsed + dt : duration;
        trailValue = start + (target - start) * easeLerpedTime(curve, elapsed / duration);
    }
    trailRatio = clampRatio(trailValue / max);
    // On a loss the fill drops to the target at once and the trail follows; on a gain both rise
    // together. Going from 80 to 50 of 100 shows the fill at 0.5 while the trail slides down from
    // 0.8. A bar without a trail lets the fill itself slide.
    fillRatio = target > start || !hasTrail ? trailRatio : clampRatio(target / max);
    cropFill(trail, trailRatio);
    cropFill(fill, fillRatio);
    // A new fade starts only when the last one has ended, so a warning overlay swings between
    // alpha 0.5 and 1 in half-second steps. The limits 0.501 and 0.999 allow for rounding at the
    // ends. When the warning is over, it fades out to 0.
    if (overlay != nullptr && !UIItem::isAnimating(overlay)) {
        const float alpha = overlayAlpha();
        if (warns()) {
            if (alpha < 0.501f) {
                overlay->fadeTo(1.0f, 0.5f, 3);
            } else if (alpha > 0.999f) {
                overlay->fadeTo(0.5f, 0.5f, 3);
            }
        } else if (alpha > 0.001f) {
            overlay->fadeTo(0.0f, 0.5f, 3);
        }
    }
    for (UIItem* part : {frame, trail, fill, overlay}) {
        if (part != nullptr) {
            (void)part->update(dt);
        }
    }
    return active;
}

void MiniGame14UIMgr::UIItem_hpGauge::reset() {
    resetValues();
    owner = nullptr;
    hideTimer = 0.0f;
}

bool MiniGame14UIMgr::UIItem_hpGauge::update(float dt) {
    const bool active = UIItem_barGauge::update(dt);
    // setHpBar() sets the timer to 1 on each change, so the bar shrinks away one second after the
    // last. The countdown stops at exactly 0, and this test then keeps the shrinking from being
    // started again.
    if (hideTimer > 0.0f) {
        hideTimer = hideTimer - dt > 0.0f ? hideTimer - dt : 0.0f;
        if (hideTimer == 0.0f) {
            scaleTo3D(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.25f, 0);
            addFlags(kAutoHide);
        }
    }
    return active;
}

bool MiniGame14UIMgr::UIItem_overHeatGauge::update(float dt) {
    const bool active = UIItem_barGauge::update(dt);
    if (fill != nullptr) {
        // Taking green and blue to 0 leaves the fill red while overheated; otherwise white shows
        // the texture's own colours.
        fill->colorTo(1.0f, overheated ? 0.0f : 1.0f, overheated ? 0.0f : 1.0f, 1.0f, 0.0f, 0);
    }
    return active;
}

MiniGame14UIMgr::UIItem_GunGauge::~UIItem_GunGauge() {
    delete valueRing;
    delete backRing;
    delete frame;
    delete label;
}

void MiniGame14UIMgr::UIItem_GunGauge::dress(Zizuz::PRendering::PTexture2D* image) {
    giveResultHolder3D(this);
    const float at[3] = {0.0f, 0.0f, 0.0f};
    // Both rings use the same texels and sweep. The back one is tinted black and stays full, so it
    // shows wherever the value ring is shorter.
    backRing = UIItem_CircleGauge::create(this, -80.0f, -80.0f, 80.0f, 80.0f, 416.0f, 272.0f, 576.0f, 432.0f, at, image,
                                          1.0f);
    valueRing = UIItem_CircleGauge::create(this, -80.0f, -80.0f, 80.0f, 80.0f, 416.0f, 272.0f, 576.0f, 432.0f, at,
                                           image, 1.0f);
    for (UIItem_CircleGauge* r : {backRing, valueRing}) {
        if (r != nullptr) {
            giveResultHolder3D(r);
            r->addFlags(kParentAddColour);
            r->sweepAngle = 270.0f;
            r->maxValue = kRingMax;
            r->value.set(kRingMax, 0.0f, 0);
            r->dirty = 1;
        }
    }
    if (backRing != nullptr) {
        backRing->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    }
    frame = picture(this, -80.0f, 0.0f, 80.0f, 64.0f, 416.0f, 432.0f, 576.0f, 496.0f, 0.0f, 64.0f, image, 1.0f);
    label = UIItem_Text::create(this, "99", 48.0f, false, false, 0.0f, 0.0f, 1.0f);
    if (label != nullptr) {
        giveResultHolder3D(label);
        label->addFlags(kParentAddColour);
    }
}

// Only the ring follows this value. The digits come from number, which setAmmoGauge() sets
// separately, so the ring can move during a reload while the digits stay.
void MiniGame14UIMgr::UIItem_GunGauge::setValue(float value, float time) { ring.set(value, time, 0); }

bool MiniGame14UIMgr::UIItem_GunGauge::update(float dt) {
    const bool active = UIItem::update(dt);
    (void)number.update(dt);
    (void)ring.update(dt);
    (void)std::snprintf(text, sizeof text, "%d", number.current);
    if (label != nullptr) {
        label->setText(text, 0.0f);
        // The text's width changes with its digits, so the label is measured and centred again
        // after each new text.
        const Zizuz::Math::Vector2 size = label->getSize();
        label->moveTo(-size.getX() / 2.0f, -size.getY() / 2.0f, 0.0f, 0);
    }
    if (valueRing != nullptr) {
        // ring does the easing. The gauge gets the eased value with time 0, so no second animation
        // runs on top of it.
        valueRing->value.set(ring.current, 0.0f, 0);
    }
    // The back ring is left out of the tint, so it keeps its black from dress().
    for (UIItem* tinted : {static_cast<UIItem*>(label), static_cast<UIItem*>(valueRing), frame}) {
        if (tinted != nullptr) {
            tinted->colorTo(tint.getX(), tint.getY(), tint.getZ(), tint.getW(), 0.0f, 0);
        }
    }
    for (UIItem* part : {static_cast<UIItem*>(label), static_cast<UIItem*>(backRing), static_cast<UIItem*>(valueRing),
                         frame}) {
        if (part != nullptr) {
            (void)part->update(dt);
        }
    }
    return active;
}

void MiniGame14UIMgr::UIItem_GunGauge::render() {
    renderParts({frame, static_cast<UIItem*>(label), static_cast<UIItem*>(backRing), static_cast<UIItem*>(valueRing)});
}

// ---- Indicators ----

MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::UIItem_EnemyIndicatorMgr() {
    for (UIItem_EnemyIndicator& a : arrows) {
        a.setParent(this);
        a.moveTo(0.0f, -486.0f, 0.0f, 0);
    }
}

MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::~UIItem_EnemyIndicatorMgr() {
    for (UIItem* p : pictures) {
        // The arrows are members of the manager; only their pictures were allocated and need
        // deleting.
        delete p;
    }
}

void MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::dress(Zizuz::PRendering::PTexture2D* image) {
    giveResultHolder3D(this);
    for (std::uint32_t n = 0; n < kIndicatorCount; ++n) {
        giveResultHolder3D(&arrows[n]);
        pictures[n] = picture(&arrows[n], -32.0f, -32.0f, 32.0f, 32.0f, 128.0f, 440.0f, 192.0f, 504.0f, 0.0f, 0.0f,
                              image, 1.0f);
    }
}

bool MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::update(float dt) {
    const bool active = UIItem::update(dt);
    KX3CameraMngr* camera = MG14::currentCamera();
    for (std::uint32_t n = 0; n < kIndicatorCount; ++n) {
        UIItem_EnemyIndicator& a = arrows[n];
        if (a.owner != nullptr && a.owner->chara != nullptr && camera != nullptr) {
            // The arrow turns around the screen centre toward the enemy and
            // shows while the enemy is off the screen.
            const Zizuz::Math::Vector3 eye = camera->getEye();
            const Zizuz::Math::Vector3 at = a.owner->chara->getCenterPosition();
            const Zizuz::Math::Vector3 look = camera->getLiveTarget();
            const Zizuz::Math::Vector3 view = look - eye;
            const Zizuz::Math::Vector3 to = at - look;
            // h comes from the cross and dot products of the view and the line from the look
            // target to the enemy, both taken in the horizontal plane, so height plays no part.
            // The sine and cosine of this one angle below keep the arrow on a circle of radius
            // 486.
            const float h = std::atan2(to.getX() * view.getZ() - to.getZ() * view.getX(),
                                       -(to.getX() * view.getX() + to.getZ() * view.getZ()));
            const float vl = std::sqrt(view.getX() * view.getX() + view.getY() * view.getY() + view.getZ() * view.getZ());
            const float tl = std::sqrt(to.getX() * to.getX() + to.getY() * to.getY() + to.getZ() * to.getZ());
            float angle = 0.0f;
            if (vl > 0.0f && tl > 0.0f) {
                // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN, so it
                // is clamped. Vectors of length zero are kept out by the test above and leave the
                // angle at 0.
                const float c = (view.getX() * to.getX() + view.getY() * to.getY() + view.getZ() * to.getZ()) / (vl * tl);
                angle = std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c));
            }
            const bool offScreen = (a.owner->flags & MG14::Chr::kOffScreen) != 0;
            // 0.7853982 is pi / 4. An off-screen enemy's arrow begins to appear beyond 45 degrees
            // from the view and is fully opaque one radian later, at about 102 degrees.
            const float alpha = offScreen ? clampRatio(angle - 0.7853982f) : 0.0f;
            a.fadeTo(alpha, 0.0f, 0);
            a.moveTo(-486.0f * std::sin(h), -486.0f * std::cos(h), 0.0f, 0);
            // 57.295776 turns radians into degrees: an h of pi / 2 gives a rotation of 90.
            a.rotateTo((3.14159265f - h) * 57.295776f, 0.0f, 0);
        } else {
            a.fadeTo(0.0f, 0.0f, 0);
        }
        (void)a.update(dt);
        if (pictures[n] != nullptr) {
            (void)pictures[n]->update(dt);
        }
    }
    return active;
}

void MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::render() {
    for (std::uint32_t n = 0; n < kIndicatorCount; ++n) {
        // An arrow without an owner is not drawn, although update() still runs it at alpha 0.
        if (arrows[n].owner != nullptr && pictures[n] != nullptr) {
            pictures[n]->render();
        }
    }
}

MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::UIItem_EnemyIndicator* MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::of(
    const MG14::Chr* chr) {
    for (UIItem_EnemyIndicator& a : arrows) {
        // Free arrows have a null owner, so without the null test a null chr would match the first
        // of them.
        if (chr != nullptr && a.owner == chr) {
            return &a;
        }
    }
    return nullptr;
}

MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::UIItem_EnemyIndicator* MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::firstFree() {
    for (UIItem_EnemyIndicator& a : arrows) {
        if (a.owner == nullptr) {
            return &a;
        }
    }
    return nullptr;
}

std::uint32_t MiniGame14UIMgr::UIItem_EnemyIndicatorMgr::owned() const {
    std::uint32_t n = 0;
    for (const UIItem_EnemyIndicator& a : arrows) {
        n += a.owner != nullptr ? 1 : 0;
    }
    return n;
}

// ---- Monitors ----

MiniGame14UIMgr::UIItem3_monitor::~UIItem3_monitor() {
    delete frame;
    delete glass;
    delete ring;
}

void MiniGame14UIMgr::UIItem3_monitor::dress(Zizuz::PRendering::PTexture2D* image) {
    giveResultHolder3D(this);
    frame = picture(this, -116.0f, -116.0f, 116.0f, 116.0f, 684.0f, 12.0f, 916.0f, 244.0f, 0.0f, 0.0f, image, 0.75f);
    glass = picture(this, -116.0f, -116.0f, 116.0f, 116.0f, 940.0f, 12.0f, 1172.0f, 244.0f, 0.0f, 0.0f, image, 0.5f);
    ring = picture(this, -128.0f, -128.0f, 128.0f, 128.0f, 416.0f, 0.0f, 672.0f, 256.0f, 0.0f, 0.0f, image, 1.0f);
    if (frame != nullptr) {
        frame->colorTo(0.5f, 0.5f, 0.5f, 0.75f, 0.0f, 0);
    }
}

void MiniGame14UIMgr::UIItem3_monitor::render() { renderParts({frame, glass, ring}); }

bool MiniGame14UIMgr::UIItem3_monitor::update(float dt) {
    const bool active = UIItem::update(dt);
    if (shake != 0.0f) {
        // The swing dies down with the timer: at a shake of 1 or more the offset strays up to 0.01
        // from baseOffset, at 0.25 up to 0.0025, and at 0 it is back on the base.
        shake = shake - dt > 0.0f ? shake - dt : 0.0f;
        const float r = randomFloatRange(-1.0f, 1.0f);
        offset = baseOffset + r * (shake < 1.0f ? shake : 1.0f) * 0.01f;
    } else {
        offset = baseOffset;
    }
    (void)anchor.update(dt);
    for (UIItem* part : {frame, glass, ring}) {
        if (part != nullptr) {
            (void)part->update(dt);
        }
    }
    return active;
}

// ---- The manager ----

MiniGame14UIMgr::MiniGame14UIMgr() {
    (void)setName("MiniGame14UIMgr");
    root = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    if (root != nullptr) {
        // 540 HUD units become one unit of the parent, which is half the height of the 1080-high
        // virtual screen. The negative y scale makes positive y in the layout point down.
        root->scaleTo3D(Zizuz::Math::Vector3(1.0f / 540.0f, -1.0f / 540.0f, 1.0f), 0.0f, 0);
    }
    // The enemy bars and monitors are members that do not go through addItem(), so the manager's
    // own update() and render() have to serve them one by one.
    for (UIItem_hpGauge& bar : enemyBars) {
        bar.setParent(root);
        bar.hide();
    }
    for (UIItem3_monitor& m : monitors) {
        m.setParent(root);
        (void)m.setName("monitor");
        m.anchor.setParent(&m);
        m.anchor.moveTo(0.0f, 128.0f, 0.0f, 0);
        m.hide();
    }
    monitors[0].moveTo3D(Zizuz::Math::Vector3(702.0f, 189.0f, 0.0f), 0.0f, 0);
    monitors[1].moveTo3D(Zizuz::Math::Vector3(-702.0f, -367.2f, 0.0f), 0.0f, 0);
}

MiniGame14UIMgr::~MiniGame14UIMgr() {
    // The items hang under root, so they are released before root is deleted.
    releaseItems();
    delete root;
    root = nullptr;
    if (textureEntry != nullptr) {
        if (KX3App* app = getApp()) {
            app->getTextureMgr().releaseTexture(textureEntry);
        }
        textureEntry = nullptr;
    }
}

void MiniGame14UIMgr::build() {
    if (built) {
        return;
    }
    // Set before anything is made: a second call does nothing, even if the first found no app or
    // texture.
    built = true;
    KX3App* app = getApp();
    if (app != nullptr && textureEntry == nullptr) {
        textureEntry = app->getTextureMgr().loadTexture(kHudTexture, nullptr, 0, -1);
    }
    // Without an app or a texture the image is null. The items are created all the same, so the
    // setters still find their gauges.
    Zizuz::PRendering::PTexture2D* image = textureEntry != nullptr ? textureEntry->texture : nullptr;
    giveResultHolder3D(root);
    // Hangs an item under root at its position, turned about the y axis, and registers it hidden;
    // the show request in update() brings most of them up later. Null items are skipped, so
    // callers need not test before this call.
    const auto place = [this](UIItem* item, const char* itemName, float x, float y, float turned) {
        if (item == nullptr) {
            return;
        }
        giveResultHolder3D(item);
        item->setParent(root);
        (void)item->setName(itemName);
        item->moveTo3D(Zizuz::Math::Vector3(x, y, 0.0f), 0.0f, 0);
        item->rotateTo3D(Zizuz::Math::Vector3(0.0f, turned, 0.0f), 0.0f, 0);
        item->hide();
        addItem(item, false);
    };
    // The arrays hold left, top, right and bottom in texels. dress() takes the fill from the strip
    // right below the frame, so moving a frame moves its fill as well.
    const float hpFrame[4] = {0, 48, 416, 96};
    const float hpOverlay[4] = {0, 0, 416, 48};
    const float epFrame[4] = {0, 192, 416, 240};
    const float epOverlay[4] = {0, 144, 416, 192};
    const float heatFrame[4] = {0, 296, 128, 328};
    const float heatOverlay[4] = {0, 360, 128, 392};
    hpBar = new UIItem_barGauge();
    place(hpBar, "uiBarHp", 378.0f, 307.8f, -20.0f);
    epBar = new UIItem_barGauge();
    place(epBar, "uiBarEp", 378.0f, 356.4f, -20.0f);
    heatBar = new UIItem_overHeatGauge();
    place(heatBar, "uiBarJp", 378.0f, 243.0f, -20.0f);
    if (hpBar != nullptr && epBar != nullptr && heatBar != nullptr) {
        hpBar->dress(image, hpFrame, 10.0f, hpOverlay);
        epBar->dress(image, epFrame, 10.0f, epOverlay);
        heatBar->dress(image, heatFrame, 6.0f, heatOverlay);
        // The bar's render() draws only its own four parts, so these extra pictures are registered
        // with the manager instead.
        addItem(picture(hpBar, 0.0f, 0.0f, 128.0f, 36.0f, 0.0f, 440.0f, 128.0f, 476.0f, 0.0f, -16.2f, image, 1.0f), false);
        addItem(picture(epBar, 0.0f, 0.0f, 128.0f, 36.0f, 0.0f, 476.0f, 128.0f, 512.0f, 0.0f, 16.2f, image, 1.0f), false);
    }
    gunGauge = new UIItem_GunGauge();
    place(gunGauge, "uiBarGp", -756.0f, 162.0f, 20.0f);
    if (gunGauge != nullptr) {
        gunGauge->dress(image);
        gunGauge->number.set(30, 0.0f, 0);
        gunGauge->ring.set(UIItem_GunGauge::kRingMax, 0.0f, 0);
    }
    for (UIItem3_monitor& m : monitors) {
        m.dress(image);
    }
    const float enemyFrame[4] = {288, 288, 404, 308};
    const float enemyOverlay[4] = {288, 288, 404, 308};
    for (UIItem_hpGauge& bar : enemyBars) {
        bar.dress(image, enemyFrame, 6.0f, enemyOverlay);
    }
    minimap = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    place(minimap, "minimap", 702.0f, -378.0f, -20.0f);
    clock = UIItem_Num::create(nullptr, 0.0f, 960.0f, 40.0f, 56.0f, 38.0f, 2, 0.0f, 0.0f,
                               app != nullptr ? app->getSystemTexture(0) : nullptr, 1.0f);
    place(clock, "Time", -702.0f, 378.0f, 20.0f);
    if (clock != nullptr) {
        clock->scaleTo3D(Zizuz::Math::Vector3(0.5f, 0.5f, 1.0f), 0.0f, 0);
    }
    indicatorMgr = new UIItem_EnemyIndicatorMgr();
    place(indicatorMgr, "indicators", 0.0f, 0.0f, 0.0f);
    if (indicatorMgr != nullptr) {
        indicatorMgr->dress(image);
    }
    retryMenuParent = new UIItem_AttachWindow();
    place(retryMenuParent, "m_uiRetryMenuParent", 0.0f, 0.0f, 0.0f);
    if (retryMenuParent != nullptr) {
        // place() hides what it is given and the show request in update() leaves this item out, so
        // it is shown here. It holds no menu until showEndBanner() attaches one.
        retryMenuParent->show();
    }
}

void MiniGame14UIMgr::resetHud() {
    request = 0;
    lockTarget = nullptr;
    lockMarker = nullptr;
    lockMarkerHidden = false;
    lastClock = 0.0f;
    countdownAlerted = false;
    clearIndicators();
    // The alerts keep this pointer to root's matrix and so follow root as it is placed before the
    // camera.
    alerts.resetAlertMgr(root != nullptr ? root->getWorldMatrix() : nullptr);
    for (UIItem3_monitor& m : monitors) {
        setMonitorChara(m, nullptr);
    }
    // With false the slots only let go of their windows and do not close them.
    freeMessageSlots(false);
    for (UIItem_hpGauge& bar : enemyBars) {
        bar.reset();
    }
}

// The player's side has one fixed bar, and any other character gets one from enemyBars. With reset
// the value is set at once; otherwise the trail takes kTrailTime to catch up.
void MiniGame14UIMgr::setHpBar(const MG14::Chr& chr, bool reset) {
    if (chr.isPlayerSide()) {
        if (hpBar == nullptr) {
            return;
        }
        if (reset) {
            hpBar->resetValues();
        }
        hpBar->max = static_cast<float>(chr.hpMax);
        hpBar->setValue(static_cast<float>(chr.hp), reset ? 0.0f : kTrailTime);
        hpBar->warning = 20.0f;
        return;
    }
    UIItem_hpGauge* bar = nullptr;
    for (UIItem_hpGauge& b : enemyBars) {
        if (b.owner == &chr) {
            bar = &b;
        }
    }
    // Runs from the last bar down and stops at the first free one. The enemy then keeps that bar
    // through its owner pointer until reset() gives it back, which forget() and resetHud() call.
    // With no bar free, the change is logged and dropped.
    for (std::uint32_t n = kEnemyBarCount; bar == nullptr && n > 0; --n) {
        if (enemyBars[n - 1].owner == nullptr) {
            bar = &enemyBars[n - 1];
        }
    }
    if (bar == nullptr) {
        frameworkLog(6, "setHpBar: not empty\n");
        return;
    }
    if (!reset) {
        // A change shows the bar and restarts its timer. The scale is set back to 1 because the
        // end of an earlier timer may have shrunk the bar to nothing. A reset only prepares the
        // values and does not show it.
        bar->show();
        bar->scaleTo3D(Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
        bar->hideTimer = 1.0f;
    } else {
        bar->start = bar->trailValue = 100.0f;
        bar->elapsed = 0.0f;
        bar->warning = 0.0f;
        bar->hideTimer = 0.0f;
    }
    bar->owner = const_cast<MG14::Chr*>(&chr);
    bar->max = static_cast<float>(chr.hpMax);
    bar->setValue(static_cast<float>(chr.hp), reset ? 0.0f : kTrailTime);
}

void MiniGame14UIMgr::resetEpHeat(const MG14::Chr& chr) {
    // Unlike setEpBar(), this has no side test for the EP bar, so the caller has to pass the
    // player's character.
    if (epBar != nullptr) {
        epBar->resetValues();
        epBar->max = chr.epMax;
        epBar->setValue(chr.ep, 0.0f);
        epBar->warning = 20.0f;
    }
    setHeatBar(chr, true, false, false);
    if (heatBar != nullptr) {
        heatBar->max = chr.heatMax;
        heatBar->setValue(chr.heat, 0.0f);
    }
}

void MiniGame14UIMgr::setEpBar(const MG14::Chr& chr) {
    if (epBar == nullptr || !chr.isPlayerSide()) {
        return;
    }
    epBar->max = chr.epMax;
    epBar->setValue(chr.ep, kTrailTime);
    epBar->warning = 20.0f;
}

void MiniGame14UIMgr::setHeatBar(const MG14::Chr& chr, bool reset, bool changed, bool overheated) {
    if (heatBar == nullptr || !chr.isPlayerSide()) {
        return;
    }
    // The first case that fits decides. A reset hides the bar, overheating keeps it up with a fade
    // of 100 seconds, zero heat hides it and a change shows it for one second. When none fits, a
    // fade already running goes on.
    if (reset) {
        heatBar->resetValues();
        heatBar->overheated = false;
        heatBar->fadeTo(0.0f, 0.0f, 0);
    } else if (overheated) {
        showFor(*heatBar, 100.0f);
    } else if (chr.heat == 0.0f) {
        heatBar->fadeTo(0.0f, 0.0f, 0);
    } else if (changed) {
        showFor(*heatBar, 1.0f);
    }
    heatBar->overheated = overheated;
    heatBar->max = chr.heatMax;
    heatBar->setValue(chr.heat, reset ? 0.0f : 0.1f);
    // The negative limit warns about high heat: with a max of 50, from 45 upward.
    heatBar->warning = -90.0f;
}

void MiniGame14UIMgr::setAmmoGauge(const MG14::Chr& chr, bool reload) {
    if (gunGauge == nullptr || !chr.isPlayerSide()) {
        return;
    }
    // While reloading, only the ring moves. Digits and tint keep their state until the next call
    // without reload.
    if (reload) {
        gunGauge->setValue(static_cast<float>(chr.reload.current), 0.0f);
        return;
    }
    gunGauge->number.set(chr.ammo, 0.0f, 0);
    gunGauge->tint = chr.ammo > 0 ? Zizuz::Math::Vector4(0.33f, 0.74f, 1.0f, 1.0f)
                                  : Zizuz::Math::Vector4(1.0f, 0.25f, 0.25f, 1.0f);
    // The ring's scale ends at kRingMax, so the count is drawn against that fixed number and not
    // against the character's own full load.
    gunGauge->setValue(static_cast<float>(chr.ammo), 0.0f);
}

void MiniGame14UIMgr::setLockMarker(MG14::Chr* target) {
    if (KX3EffectMgr* effects = getEffectMgr()) {
        // The old marker is stopped first whatever the target is, so two do not pile up and a null
        // target simply clears it. A target without a centre node gets no effect but is still
        // recorded below.
        effects->stopEffectById(kLockMarkerEffect, false);
        CharWork* chara = target != nullptr ? target->chara : nullptr;
        if (chara != nullptr && chara->getCenterNode() != nullptr) {
            (void)effects->playEffectById(kLockMarkerEffect, chara, nullptr, nullptr, nullptr, nullptr, chara, nullptr,
                                          65, 0.0f);
        }
    }
    lockMarker = target;
    lockTarget = target;
}

void MiniGame14UIMgr::trackEnemies(MG14::Chr* const* chrs, std::uint32_t count) {
    if (indicatorMgr == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        MG14::Chr* c = chrs[n];
        // The entries of chrs must not be null. An enemy is tracked while it is alive, has a body
        // and is not hidden; after that its arrow is freed and another enemy can take it.
        const bool tracked = c->side == MG14::kEnemySide && c->isAlive() && c->chara != nullptr &&
                             !c->chara->hasFlags(CharWork::kFlagHidden);
        UIItem_EnemyIndicatorMgr::UIItem_EnemyIndicator* arrow = indicatorMgr->of(c);
        if (!tracked) {
            if (arrow != nullptr) {
                arrow->owner = nullptr;
            }
            continue;
        }
        // An enemy that has an arrow keeps it. If none is free it goes without and is tried again
        // on the next call. A new arrow starts at three times its size and shrinks to 0.75 within
        // a quarter second.
        if (arrow == nullptr && (arrow = indicatorMgr->firstFree()) != nullptr) {
            arrow->owner = c;
            arrow->scaleTo3D(Zizuz::Math::Vector3(3.0f, 3.0f, 1.0f), 0.0f, 0);
            arrow->scaleTo3D(Zizuz::Math::Vector3(0.75f, 0.75f, 1.0f), 0.25f, 2);
        }
    }
}

void MiniGame14UIMgr::clearIndicators() {
    if (indicatorMgr != nullptr) {
        for (auto& a : indicatorMgr->arrows) {
            a.owner = nullptr;
        }
    }
}

void MiniGame14UIMgr::hideIndicators() {
    if (indicatorMgr != nullptr) {
        indicatorMgr->addFlags(kAutoHide);
    }
}

void MiniGame14UIMgr::forget(const MG14::Chr* chr) {
    // chr is only compared here, not followed. The lock, the marker, the arrow and the HP bar each
    // hold such a pointer, and a new member that keeps one has to be cleared here too.
    lockTarget = lockTarget == chr ? nullptr : lockTarget;
    lockMarker = lockMarker == chr ? nullptr : lockMarker;
    if (indicatorMgr != nullptr) {
        if (auto* arrow = indicatorMgr->of(chr)) {
            arrow->owner = nullptr;
        }
    }
    for (UIItem_hpGauge& bar : enemyBars) {
        if (bar.owner == chr) {
            bar.reset();
            bar.hide();
        }
    }
}

void MiniGame14UIMgr::placeEnemyBars() {
    FieldMap* field = MG14::currentField();
    for (UIItem_hpGauge& bar : enemyBars) {
        if ((bar.getFlags() & kHidden) != 0) {
            continue;
        }
        if (bar.owner == nullptr || bar.owner->chara == nullptr) {
            bar.hide();
            continue;
        }
        if (field == nullptr) {
            continue;
        }
        // Over the head, on the HUD's plane; not drawn behind the camera.
        const CharWork& c = *bar.owner->chara;
        const Zizuz::Math::Vector3 head = c.getPosition() + Zizuz::Math::Vector3(0.0f, c.getHeight(), 0.0f);
        const Zizuz::Math::Vector4 clip = field->getCamera().m_viewProjectionMatrix * Zizuz::Math::Vector4(head, 1.0f);
        // Behind the camera w is negative, and dividing by it would mirror the bar onto the
        // screen; 0 cannot be divided by. The separate flag keeps render() from drawing the bar
        // without touching kHidden, so it returns by itself once w is positive.
        if (clip.getW() <= 0.0f) {
            bar.addFlags(kBehindCamera);
            continue;
        }
        bar.clearFlags(kBehindCamera);
        // The division gives -1 to 1 across the screen, stretched here to 960 by 540 units with y
        // pointing down. A clip position of x 1, y 0.5 and w 2 lands at (480, -135).
        bar.moveTo(clip.getX() / clip.getW() * 540.0f * kAspect, clip.getY() / clip.getW() * -540.0f, 0.0f, 0);
    }
}

void MiniGame14UIMgr::updateClock(float) {
    const float r = game != nullptr ? game->remainingTime : 0.0f;
    // The time is cut to whole hundredths once, and the other parts come from that number. 75.5
    // seconds give 7550: 1 minute, 75 - 60 = 15 seconds and 50 hundredths, shown as 01:15.50.
    const auto c = static_cast<std::int32_t>(r * 100.0f);
    const std::int32_t minutes = c / 6000;
    // The minutes have two digits, so from 100 minutes on the clock stands at 99:59.99.
    if (minutes >= 100) {
        (void)std::snprintf(clockText, sizeof clockText, "%02d:%02d.%02d", 99, 59, 99);
    } else {
        (void)std::snprintf(clockText, sizeof clockText, "%02d:%02d.%02d", minutes, c / 100 - minutes * 60, c % 100);
    }
    clockColor = r > 5.0f ? Zizuz::Math::Vector4(0.5f, 0.9f, 1.0f, 1.0f) : Zizuz::Math::Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    if (clock != nullptr) {
        clock->setText("%s", clockText);
        clock->colorTo4(clockColor, 0.0f, 0);
    }
    if (r <= 5.0f) {
        // Plays the alert a single time, until resetHud() clears the flag. A clock that is already
        // at 0 does not trigger it.
        if (r > 0.0f && !countdownAlerted) {
            alerts.play(MG14::AlertMgr::kTimeUp);
            countdownAlerted = true;
        }
        // A beep marks each change of the second rounded up: from 4.02 to 3.98 it goes from 5 to
        // 4. Reaching 0 plays the other sound, and while the clock rests at 0 both sides agree, so
        // nothing repeats.
        if (static_cast<std::int32_t>(std::ceil(r)) != static_cast<std::int32_t>(std::ceil(lastClock))) {
            playSe(r == 0.0f ? kLastBeep : kCountdownBeep);
        }
    }
    lastClock = r;
}

void MiniGame14UIMgr::setMonitorChara(UIItem3_monitor& monitor, CharWork* chara) {
    monitor.chara = chara;
    monitor.chrId = chara != nullptr ? static_cast<std::int16_t>(chara->getId()) : -1;
    monitor.shake = 0.0f;
    monitor.offset = monitor.baseOffset;
}

void MiniGame14UIMgr::showMonitor(std::uint32_t index, CharWork* chara) {
    if (index >= kMonitorCount) {
        return;
    }
    UIItem3_monitor& m = monitors[index];
    setMonitorChara(m, chara);
    if (chara != nullptr) {
        m.show();
        m.scaleTo3D(Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.25f, 1);
        // The colour goes from transparent black to full in a quarter second, while an added blue
        // glow fades out over a whole one. The calls with time zero set the starting points and
        // must come first.
        m.colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        m.colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 1);
        m.addColorTo(0.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0);
        m.addColorTo(0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 1);
        playSe(kMonitorSound);
    } else {
        // The flag is used instead of hide() so that the shrinking and fading below can still be
        // seen.
        m.addFlags(kAutoHide);
        m.scaleTo(0.0f, 0.0f, 0.25f, 1);
        m.fadeTo(0.0f, 0.25f, 1);
    }
}

std::int32_t MiniGame14UIMgr::monitorOf(std::uint16_t chrId) const {
    for (std::uint32_t n = 0; n < kMonitorCount; ++n) {
        // An empty monitor has a chrId of -1, which the cast would turn into 0xFFFF. The sign is
        // tested first, so that id finds no monitor.
        if (monitors[n].chrId >= 0 && static_cast<std::uint16_t>(monitors[n].chrId) == chrId) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

void MiniGame14UIMgr::shakeMonitors(std::uint16_t chrId) {
    const std::int32_t n = monitorOf(chrId);
    if (n >= 0) {
        monitors[n].shake = 1.0f;
    }
}

bool MiniGame14UIMgr::showMonitorMessage(std::uint16_t chrId, std::int16_t voice, const MG14CharMsg* line,
                                         float time) {
    FieldMap* field = MG14::currentField();
    // 0xFFFF means no character and also marks a free message slot, so it is refused as a speaker.
    CharWork* speaker = field != nullptr && chrId != 0xFFFF ? field->findChara(chrId) : nullptr;
    if (speaker == nullptr) {
        return false;
    }
    MessageSlot* slot = nullptr;
    // A slot the speaker already holds is used again, so a new line replaces the old one.
    // Otherwise the next loop takes the first free slot, and when others hold them all, the line
    // is refused.
    for (MessageSlot& s : messageSlots) {
        if (s.chrId == chrId) {
            slot = &s;
        }
    }
    for (MessageSlot& s : messageSlots) {
        if (slot == nullptr && s.chrId == 0xFFFF) {
            slot = &s;
        }
    }
    if (slot == nullptr) {
        return false;
    }
    PopupMsgWindow* window = field->getPopupWindow(chrId);
    // A speaker who already has a window keeps it. Otherwise one is looked up under 0xFFFF, the id
    // for no speaker, and claimed by setSpeaker() below.
    const bool fresh = window == nullptr;
    if (fresh) {
        window = field->getPopupWindow(0xFFFF);
    }
    if (window == nullptr) {
        return false;
    }
    KX3App* app = getApp();
    DrawList* list = app != nullptr ? &app->windowLists[0] : nullptr;
    if (fresh || !window->hasMesh()) {
        (void)window->create(list);
    } else {
        (void)window->resetText(list);
    }
    // The size is worked out from the text and the position from the size, so these calls have to
    // stay in this order.
    window->setTextRef(line != nullptr ? line->text.text() : "", false);
    window->setSpeaker(speaker);
    window->calcSize();
    window->calcPos(true, false);
    if (fresh) {
        (void)window->open(0.0f);
    } else {
        window->openPopup(0.0f);
    }
    if (time == 0.0f) {
        window->m_flags &= ~0x1u;
        if (app != nullptr) {
            app->resetMessageSpeaker();
        }
    }
    // The slot is written only after a window was found, so the early returns above leave the
    // slots as they were.
    slot->window = window;
    slot->timeLeft = time;
    slot->chrId = chrId;
    slot->voice = voice;
    slot->line = line;
    if (app != nullptr && voice > 0) {
        (void)app->playVoice(static_cast<std::uint16_t>(voice), chrId, 1.0f);
    }
    return true;
}

void MiniGame14UIMgr::updateMonitors(float dt) {
    KX3App* app = getApp();
    for (MessageSlot& s : messageSlots) {
        if (s.chrId == 0xFFFF || s.window == nullptr) {
            continue;
        }
        const float typed = s.window->progress;
        // The time runs only while the text is fully shown or a page is complete, so slow typing
        // does not use it up.
        if (typed != TextWindow::kWholeText && typed != TextWindow::kPageShown) {
            continue;
        }
        s.timeLeft = s.timeLeft - dt > 0.0f ? s.timeLeft - dt : 0.0f;
        const bool voiceOn = s.voice > 0 && app != nullptr && app->isVoicePlaying(s.voice);
        // Both the time and the voice have to be over. With 2 seconds left and a voice that plays
        // for 3 more, the window closes after 3. Clearing the slot then makes it free for another
        // speaker.
        if (s.timeLeft == 0.0f && !voiceOn) {
            s.window->m_flags |= 0x20u;
            if (app != nullptr) {
                app->resetMessageSpeaker();
            }
            s.window->close(0.0f);
            s = MessageSlot();
        }
    }
}

void MiniGame14UIMgr::freeMessageSlots(bool closeWindows) {
    for (MessageSlot& s : messageSlots) {
        if (closeWindows && s.window != nullptr) {
            s.window->close(0.0f);
        }
        s = MessageSlot();
    }
}

void MiniGame14UIMgr::showEndBanner(std::int32_t reason) {
    // Any reason other than 4 is recorded as 3, so bannerReason is 3 or 4 while the banner is up
    // and 0 after hideEndBanner().
    bannerReason = reason == 4 ? 4 : 3;
    if (KX3EffectMgr* effects = getEffectMgr()) {
        if (KX3EffectData* data = effects->findEffectById(kBannerEffect)) {
            const std::int32_t node = data->findNodeIndexByName(reason == 4 ? "TIMEUP" : "GAMEOVER");
            if (node >= 0) {
                (void)effects->playEffect2D(nullptr, 960.0f, 540.0f, 0.0f, 1.0f, data, 0x800800, kBannerEffect);
            }
        }
    }
    FieldMap* field = MG14::currentField();
    // With a field its first list menu is borrowed, otherwise the manager's own is used. The menu
    // may hold something from before, so it is closed and emptied before the new entries go in.
    retryMenu = field != nullptr ? &field->m_listMenus[0] : &ownRetryMenu;
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* retry = texts != nullptr ? texts->find(1009) : nullptr;
    const char* quit = texts != nullptr ? texts->find(1013) : nullptr;
    retryMenu->m_flags |= 0x20u;
    retryMenu->close(0.0f);
    if (field != nullptr && app != nullptr) {
        (void)retryMenu->create(&app->windowLists[0]);
    }
    retryMenu->clearItems();
    // readRetryMenu() would take an old result for a choice, so it is cleared before the menu
    // opens.
    retryMenu->result = ListMenu::kNoResult;
    // 1 and 2 are the values readRetryMenu() hands back for these entries. A missing text becomes
    // an empty label, so the entry and its value remain.
    retryMenu->addItem(retry != nullptr ? retry : "", 1, 0, 0);
    retryMenu->addItem(quit != nullptr ? quit : "", 2, 0, 0);
    retryMenu->openAt(0, 0, false);
    retryMenu->m_flags |= Window::kActive;
    if (retryMenuParent != nullptr) {
        retryMenuParent->attach(retryMenu);
        // Moving left by half the menu's width centres it.
        retryMenuParent->moveTo3D(Zizuz::Math::Vector3(-retryMenu->m_width / 2.0f, 108.0f, 0.0f), 0.0f, 0);
    }
}

void MiniGame14UIMgr::hideEndBanner() {
    bannerReason = 0;
    if (retryMenuParent != nullptr) {
        // The parent lets go of the menu here, while retryMenu keeps pointing to it.
        retryMenuParent->attach(nullptr);
    }
    if (KX3EffectMgr* effects = getEffectMgr()) {
        effects->stopEffectById(kBannerEffect, true);
    }
}

// Can be called each frame: 0 means that there is no menu or no choice yet, and any other value is
// that of the chosen entry. A choice also closes the menu.
std::int32_t MiniGame14UIMgr::readRetryMenu() {
    if (retryMenu == nullptr) {
        return 0;
    }
    if (retryMenu->getResult() < 0) {
        return 0;
    }
    const auto value = static_cast<std::int32_t>(retryMenu->getResultData());
    retryMenu->close(0.0f);
    return value;
}

void MiniGame14UIMgr::stopScreenEffect() {
    if (KX3EffectMgr* effects = getEffectMgr()) {
        effects->stopEffectById(kIntroEffect, true);
    }
}

bool MiniGame14UIMgr::update(float dt) {
    if (request == kRequestShow) {
        if (KX3EffectMgr* effects = getEffectMgr()) {
            (void)effects->playEffectById(kIntroEffect, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          0x800800, 0.0f);
        }
        for (UIItem* gauge : {static_cast<UIItem*>(hpBar), static_cast<UIItem*>(epBar),
                              static_cast<UIItem*>(gunGauge), static_cast<UIItem*>(heatBar)}) {
            if (gauge == nullptr) {
                continue;
            }
            gauge->show();
            // The gauges grow from nothing to full size in a quarter second while a blue glow
            // fades over a whole one. setDelay() at the end holds this back by half a second.
            gauge->scaleTo3D(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
            gauge->scaleTo3D(Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.25f, 2);
            gauge->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
            // The heat bar stays at alpha 0, because setHeatBar() decides when it can be seen.
            if (gauge != heatBar) {
                gauge->fadeTo(1.0f, 0.25f, 1);
            }
            gauge->addColorTo(0.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0);
            gauge->addColorTo(0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 1);
            gauge->setDelay(0.5f);
        }
        for (UIItem* item : {minimap, static_cast<UIItem*>(clock), static_cast<UIItem*>(indicatorMgr)}) {
            if (item != nullptr) {
                item->show();
                item->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
                item->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0);
            }
        }
        // Cleared so that the entrance plays once per request and does not restart each frame.
        request = 0;
    } else if (request == kRequestHide) {
        stopScreenEffect();
        for (UIItem* item : {static_cast<UIItem*>(hpBar), static_cast<UIItem*>(epBar), static_cast<UIItem*>(gunGauge),
                             static_cast<UIItem*>(heatBar), minimap, static_cast<UIItem*>(clock), static_cast<UIItem*>(indicatorMgr),
                             static_cast<UIItem*>(&monitors[0]), static_cast<UIItem*>(&monitors[1])}) {
            if (item != nullptr) {
                item->hide();
            }
        }
    }
    if (root != nullptr) {
        // Root is placed first, since the bars hang under it and the alerts read its matrix later
        // in this update.
        root->placeBeforeCamera(-1.0f, 0.0f);
    }
    // The bars get their new positions before their own update below, and bars whose owner is gone
    // are hidden by then.
    placeEnemyBars();
    for (UIItem_hpGauge& bar : enemyBars) {
        (void)bar.update(dt);
    }
    updateClock(dt);
    const bool active = MiniGameUIMgrBase::update(dt);
    for (UIItem3_monitor& m : monitors) {
        (void)m.update(dt);
    }
    updateMonitors(dt);
    alerts.update(dt);
    return active;
}

void MiniGame14UIMgr::render() {
    MiniGameUIMgrBase::render();
    if ((getFlags() & kHidden) == 0) {
        for (UIItem_hpGauge& bar : enemyBars) {
            // A bar behind the camera is skipped here but still updated, so its trail and hide
            // timer run on.
            if ((bar.getFlags() & (kHidden | kBehindCamera)) == 0 && bar.owner != nullptr) {
                bar.render();
            }
        }
        for (UIItem3_monitor& m : monitors) {
            if ((m.getFlags() & kHidden) == 0) {
                m.render();
            }
        }
    }
    // Stands outside the test above, so alerts are drawn last and even while the manager itself is
    // hidden.
    alerts.draw();
}
