/*
 * Builds, animates and draws the boat game's heads-up display: a title menu, a score and miss
 * board with floating popups, a progress bar and a lean warning that follows a point in the world.
 * create makes the widgets once, reset puts the round's values back to zero, and release drops the
 * texture and the widgets. In between, update and draw read plain fields such as scoreShown,
 * progress and warning, so changing a field is enough to change the picture. The warning alone
 * also keeps the side last set up, so that a change of side can be noticed and its look switched.
 */
#include "game/minigames/boat/mg12_hud.h"

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace Mg12 {
namespace {

using Zizuz::PRendering::PTexture2D;

constexpr const char* kHudAsset = "I_MG12_00";
// The shared UI textures of the list frame with the hand and of the cursor.
constexpr std::uint32_t kSharedImageA = 18;
constexpr std::uint32_t kSharedImageB = 26;
constexpr float kPopupFade = 0.7f;
// The warning root stays inside these margins.
constexpr float kWarningLeft = 96.0f;
constexpr float kWarningRight = 1824.0f;
constexpr float kWarningTop = 54.0f;
constexpr float kWarningBottom = 1026.0f;
// With this size the warning's top left corner can lie from 96 to 1824 - 176 = 1648 across and
// from 54 to 1026 - 176 = 850 down.
constexpr float kWarningSize = 176.0f;

// What differs between the two warning sides. The panel and arrow boxes are texels in the order
// left, top, right, bottom, and a left value above the right one mirrors the picture. The icon and
// arrow positions are relative to the warning root.
struct SideLook {
    // Used with the sweeps set in startWarning, 127 for ring A and 125 for ring B. On side 1 start
    // plus sweep gives -90 to 37 for A and -89 to 36 for B, which leaves one degree of track at
    // both ends; side 2 mirrors this with -37 to 90 and -36 to 89.
    float gaugeAStart, gaugeBStart;
    bool gaugeBWrap;
    float panel[4];
    float arrow[4];
    float icons[2];
    float arrowFrom[2];
    float arrowTo[2];
};

// Side 1: the float leans left, the warning stands left of the partner
// and its pictures are mirrored; side 2 the other way.
constexpr SideLook kSides[2] = {
    {-90.0f, -89.0f, false, {528, 128, 352, 304}, {845, 128, 789, 200}, {26, 46}, {82, 52}, {102, 52}},
    {-37.0f, -36.0f, true, {352, 128, 528, 304}, {789, 128, 845, 200}, {66, 46}, {36, 52}, {16, 52}},
};

// The score and its plus popups pass 348 here, the misses and their minus popups 304, so a popup
// has the same glyphs as the counter it belongs to.
UIItem_Num* makeNumber(float glyphU, float x, float y, PTexture2D* texture) {
    return UIItem_Num::create(nullptr, 0.0f, glyphU, 28.0f, 44.0f, 28.0f, 2, x, y, texture, 1.0f);
}

// The sprite made with the created texels shows the wanted ones (either
// may be mirrored): its mesh keeps its coordinates, the texture transform
// moves them.
void showTexels(UIItem_Sprite* item, const float* created, const float* wanted, PTexture2D* texture) {
    if (item == nullptr || item->sprite == nullptr) {
        return;
    }
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    // Solves scale and offset so that the created corners land on the wanted ones. For the arrow
    // on side 2, created 845 to 789 and wanted 789 to 845, the scale is 56 / -56 = -1 and the
    // offset 789 + 845 = 1634 texels, so 845 maps to 789. For side 1 both boxes are equal, giving
    // scale 1 and offset 0. The created box must not have zero width or height.
    const float scaleU = (wanted[2] - wanted[0]) / (created[2] - created[0]);
    const float scaleV = (wanted[3] - wanted[1]) / (created[3] - created[1]);
    item->sprite->setUV(scaleU, scaleV, (wanted[0] - created[0] * scaleU) / w, (wanted[1] - created[1] * scaleV) / h);
}

// Accepts null, as does renderItem, so a widget that was not created is skipped and the rest of
// the display goes on.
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

void Hud::create() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // The entry is kept beside the texture because release has to hand the entry back to the
    // texture manager.
    textureEntry = app->getTextureMgr().loadTexture(kHudAsset, nullptr, 0, -1);
    texture = textureEntry != nullptr ? textureEntry->texture : nullptr;
    PTexture2D* hud = texture;
    PTexture2D* a = app->getSystemTexture(kSharedImageA);
    PTexture2D* b = app->getSystemTexture(kSharedImageB);
    // The menu holds a pointer into this Hud, so the object must stay at the same address for as
    // long as the menu is in use.
    titleMenu.activeFlag = &menuActive;
    titleMenu.handCursor =
        UIItem_WaveSprite::create(nullptr, 0.0f, 0.0f, 96.0f, 64.0f, 0.0f, 384.0f, 96.0f, 448.0f, 0.0f, 0.0f, a, 0.0f);
    if (titleMenu.handCursor != nullptr) {
        titleMenu.handCursor->setWave(12.0f, 0.0f, 1.0f, true, 3);
    }
    titleMenu.list = UIItem_List::create(nullptr, 0.0f, 0.0f, 0, 0, 36, 36, 72, 72, 0.0f, 0.0f, a, b, 1.0f);
    if (titleMenu.list != nullptr) {
        titleMenu.list->menu.textSize = 36.0f;
        titleMenu.list->menu.setOrigin(30.0f, 30.0f, 30.0f, 30.0f);
    }
    createScoreBoard(hud);
    progressMarker =
        UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 104.0f, 80.0f, 1184.0f, 0.0f, 1288.0f, 80.0f, 462.0f, 46.0f, hud, 1.0f);
    progressBar =
        UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 1184.0f, 128.0f, 0.0f, 0.0f, 1184.0f, 128.0f, 368.0f, 30.0f, hud, 1.0f);
    createWarning(hud);
    if (titleMenu.list != nullptr) {
        titleMenu.list->fadeTo(1.0f, 0.0f, 0);
    }
    // The hand is switched on but fully transparent, so it stays unseen until something raises its
    // alpha.
    if (titleMenu.handCursor != nullptr) {
        titleMenu.handCursor->show();
        titleMenu.handCursor->fadeTo(0.0f, 0.0f, 0);
    }
}

void Hud::createScoreBoard(PTexture2D* hud) {
    flagIcon = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 48.0f, 48.0f, 893.0f, 128.0f, 941.0f, 176.0f, 1666.0f, 200.0f,
                                     hud, 1.0f);
    scoreNumber = makeNumber(348.0f, 1810.0f, 200.0f, hud);
    missIcon = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 48.0f, 48.0f, 845.0f, 128.0f, 893.0f, 176.0f, 1666.0f, 264.0f,
                                     hud, 1.0f);
    missNumber = makeNumber(304.0f, 1810.0f, 264.0f, hud);
    scorePanel = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 304.0f, 56.0f, 704.0f, 213.0f, 1008.0f, 269.0f, 1514.0f,
                                       200.0f, hud, 1.0f);
    missPanel = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 304.0f, 56.0f, 704.0f, 213.0f, 1008.0f, 269.0f, 1514.0f,
                                      264.0f, hud, 1.0f);
    // Each slot owns both a plus and a minus number; kind picks the one in use, so a slot can
    // serve either sort of popup without creating anything during play.
    for (Popup& popup : popups) {
        popup.plus = makeNumber(348.0f, 0.0f, 0.0f, hud);
    }
    for (Popup& popup : popups) {
        popup.minus = makeNumber(304.0f, 0.0f, 0.0f, hud);
    }
}

void Hud::createWarning(PTexture2D* hud) {
    KX3App* app = getApp();
    // A bare node that carries the position. The parts below are its children with offsets inside
    // the 176 by 176 box, so moving the root moves the whole warning.
    warningRoot = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    // The parts are created with the look of side 1. startWarning passes the same kSides[0] boxes
    // to showTexels as the created texels, so the two must stay in step or the pictures shift.
    const SideLook& left = kSides[0];
    warningArrow = UIItem_Sprite::create(warningRoot, 0.0f, 0.0f, 56.0f, 72.0f, left.arrow[0], left.arrow[1],
                                         left.arrow[2], left.arrow[3], 0.0f, 0.0f, hud, 1.0f);
    // Keys on the keyboard, the stick's icon on a pad.
    const bool keyboard = app != nullptr && app->getInputDeviceKind() == 3;
    // Index 0 belongs to side 1 and index 1 to side 2. On a pad both entries are the same action,
    // so the two icons look alike there.
    const std::int32_t actions[2] = {keyboard ? 17 : 26, keyboard ? 19 : 26};
    for (std::int32_t n = 0; n < 2; ++n) {
        float u1 = 0.0f, v1 = 0.0f, u2 = 73.0f, v2 = 73.0f;
        PTexture2D* sheet = nullptr;
        if (app != nullptr) {
            sheet = app->getIconTexture(app->getButtonIcon(actions[n], 0), &u1, &v1, &u2, &v2, 0.0f, 0.0f, true);
        }
        buttonIcons[n] = UIItem_Sprite::create(warningRoot, 0.0f, 0.0f, 73.0f, 73.0f, u1, v1, u2, v2, 82.0f, 52.0f,
                                               sheet, 1.0f);
    }
    warningPanelA = UIItem_Sprite::create(warningRoot, 0.0f, 0.0f, kWarningSize, kWarningSize, left.panel[0],
                                          left.panel[1], left.panel[2], left.panel[3], 0.0f, 0.0f, hud, 1.0f);
    // This panel has the same texels on both sides; startWarning switches panel A alone.
    warningPanelB = UIItem_Sprite::create(warningRoot, 0.0f, 0.0f, kWarningSize, kWarningSize, 528.0f, 128.0f, 704.0f,
                                          304.0f, 0.0f, 0.0f, hud, 1.0f);
    // The middle of the box, half of 176.
    const float centre[2] = {88.0f, 88.0f};
    ringGaugeA = UIItem_CircleGauge::create(warningRoot, 0.0f, 0.0f, kWarningSize, kWarningSize, 0.0f, 128.0f, 176.0f,
                                            304.0f, centre, hud, 1.0f);
    ringGaugeB = UIItem_CircleGauge::create(warningRoot, 0.0f, 0.0f, kWarningSize, kWarningSize, 176.0f, 128.0f,
                                            352.0f, 304.0f, centre, hud, 1.0f);
    // Ring A is the gauge's full track; ring B fills with the time over the
    // limit.
    if (ringGaugeA != nullptr) {
        ringGaugeA->maxValue = 1.0f;
        ringGaugeA->value.set(1.0f, 0.0f, 0);
    }
    if (ringGaugeB != nullptr) {
        ringGaugeB->maxValue = 1.0f;
    }
}

// Returns the display to the start of a round without creating or deleting widgets, so it can run
// again for each round. menuActive is left as it is.
void Hud::reset() {
    if (titleMenu.list != nullptr) {
        titleMenu.list->fadeTo(0.0f, 0.0f, 0);
        // Clears an earlier choice so that it is not read again as a new one.
        titleMenu.list->menu.result = ListMenu::kNoResult;
    }
    score = 0;
    misses = 0;
    for (Popup& popup : popups) {
        for (UIItem_Num* number : {popup.plus, popup.minus}) {
            if (number != nullptr) {
                // Zero durations make these changes take effect without easing, which also ends
                // whatever movement or fade the last round left running.
                number->moveTo(0.0f, 0.0f, 0.0f, 0);
                number->rotateTo(0.0f, 0.0f, 0);
                number->fadeTo(0.0f, 0.0f, 0);
            }
        }
        popup.active = false;
    }
    scoreShown = false;
    progress = 0.0f;
    progressShown = false;
    warning.side = 0;
    warning.gauge = 0.0f;
    // Set together with warning.side, so the next warning counts as a change and startWarning runs
    // for it.
    shownSide = 0;
}

void Hud::update(float dt) {
    if (menuActive) {
        titleMenu.step(dt);
        updateItem(titleMenu.list, dt);
        updateItem(titleMenu.handCursor, dt);
    }
    if (scoreShown) {
        for (UIItem* item : {static_cast<UIItem*>(flagIcon), static_cast<UIItem*>(scoreNumber),
                             static_cast<UIItem*>(missIcon), static_cast<UIItem*>(missNumber),
                             static_cast<UIItem*>(scorePanel), static_cast<UIItem*>(missPanel)}) {
            updateItem(item, dt);
        }
        updatePopups(dt);
    }
    if (progressShown) {
        if (progressMarker != nullptr) {
            // Placed anew from progress on every update with no easing, so the marker follows the
            // value directly.
            progressMarker->moveTo(progressX(progress), kProgressY, 0.0f, 0);
        }
        updateItem(progressMarker, dt);
        updateItem(progressBar, dt);
    }
    // Runs once per change of side, not every frame. Going 1, 0, 1 sets the side up twice, because
    // the 0 is recorded in shownSide as well.
    if (warning.side != shownSide) {
        startWarning(warning.side);
    }
    if (warning.side != 0) {
        updateWarning(dt);
    }
}

// Takes each popup through fade in, fade out and release of its slot. The alpha reaching 1 marks
// the end of the fade in, so no separate timer or state is kept.
void Hud::updatePopups(float dt) {
    for (Popup& popup : popups) {
        if (!popup.active) {
            continue;
        }
        UIItem_Num* number = popup.kind == 1 ? popup.minus : popup.plus;
        if (number == nullptr) {
            popup.active = false;
            continue;
        }
        (void)number->update(dt);
        if (number->getWorldAlpha(false) >= 1.0f) {
            // The 0.3 fade in and this 0.7 fade out add up to 1.0, the length of the drift started
            // in popPlus and popMinus, so number and movement end together.
            number->fadeTo(0.0f, kPopupFade, 3);
        } else if (!UIItem::isAnimating(number)) {
            popup.active = false;
        }
    }
}

// Turns the anchor's screen point into the top left corner of the box. The box keeps 88 away from
// the point on either side: on side 1 its left edge is 88 + 176 = 264 to the left. The result is
// then clamped, so at side 1 a screenX of 300 gives 36 and becomes 96, and at side 2 a screenX of
// 1700 gives 1788 and becomes 1648.
void Hud::warningPlace(float screenX, float screenY, std::int32_t side, float& x, float& y) {
    x = side == 1 ? screenX - 264.0f : screenX + 88.0f;
    y = screenY;
    if (x < kWarningLeft) {
        x = kWarningLeft;
    }
    if (x + kWarningSize > kWarningRight) {
        x = kWarningRight - kWarningSize;
    }
    if (y < kWarningTop) {
        y = kWarningTop;
    }
    if (y + kWarningSize > kWarningBottom) {
        y = kWarningBottom - kWarningSize;
    }
}

void Hud::startWarning(std::int32_t side) {
    // Recorded before the range check, so side 0 is remembered too and update does not call again
    // on the next frame.
    shownSide = side;
    if (side != 1 && side != 2) {
        return;
    }
    const SideLook& look = kSides[side - 1];
    if (warningArrow != nullptr) {
        warningArrow->moveTo(look.arrowFrom[0], look.arrowFrom[1], 0.0f, 0);
        showTexels(warningArrow, kSides[0].arrow, look.arrow, texture);
    }
    showTexels(warningPanelA, kSides[0].panel, look.panel, texture);
    for (std::int32_t n = 0; n < 2; ++n) {
        if (buttonIcons[n] != nullptr) {
            buttonIcons[n]->moveTo(look.icons[0], look.icons[1], 0.0f, 0);
            // Both icons sit in the same place, and the alpha decides which one is seen: icon 0
            // for side 1, icon 1 for side 2.
            buttonIcons[n]->fadeTo(n == side - 1 ? 1.0f : 0.0f, 0.0f, 0);
        }
    }
    if (ringGaugeA != nullptr) {
        ringGaugeA->startAngle = look.gaugeAStart;
        ringGaugeA->sweepAngle = 127.0f;
        ringGaugeA->reverse = 1;
        // The angles are written straight into the fields, so the gauge has to be marked as
        // changed by hand.
        ringGaugeA->dirty = 1;
    }
    if (ringGaugeB != nullptr) {
        ringGaugeB->startAngle = look.gaugeBStart;
        ringGaugeB->sweepAngle = 125.0f;
        ringGaugeB->reverse = 1;
        ringGaugeB->wrap = look.gaugeBWrap ? 1 : 0;
        ringGaugeB->dirty = 1;
    }
}

// Order matters here: the anchor is projected, the root is moved and updated, and then the
// children, whose places depend on the root, are updated. Without a field map the root stays where
// it was last put.
void Hud::updateWarning(float dt) {
    const SideLook& look = kSides[warning.side == 1 ? 0 : 1];
    KX3App* app = getApp();
    auto* field = app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    if (field != nullptr && warningRoot != nullptr) {
        const float point[3] = {warning.anchor.getX(), warning.anchor.getY(), warning.anchor.getZ()};
        // If the projection leaves these zeros untouched, warningPlace clamps them to 96, 54 for
        // either side.
        float screen[3] = {0.0f, 0.0f, 0.0f};
        (void)worldToScreen(screen, point, reinterpret_cast<const float*>(&field->getCameraMngr().m_viewProjectionMatrix),
                            false);
        float x = 0.0f;
        float y = 0.0f;
        warningPlace(screen[0], screen[1], warning.side, x, y);
        warningRoot->moveTo(x, y, 0.0f, 0);
    }
    updateItem(warningRoot, dt);
    // Makes the arrow loop: when a slide has ended it jumps back to its start and slides again
    // over 0.5, by 20 to the right on side 1 (82 to 102) and 20 to the left on side 2 (36 to 16).
    if (warningArrow != nullptr && !UIItem::isAnimating(warningArrow)) {
        warningArrow->moveTo(look.arrowFrom[0], look.arrowFrom[1], 0.0f, 0);
        warningArrow->moveTo(look.arrowTo[0], look.arrowTo[1], 0.5f, 3);
    }
    if (ringGaugeB != nullptr) {
        LerpedValue<float>& fill = ringGaugeB->value;
        // Start, target and current all get the same value and the duration is zero, so ring B
        // shows the gauge of this frame with no interpolation. The gauge is measured against the
        // maxValue of 1 set in createWarning.
        fill.start = warning.gauge;
        fill.target = warning.gauge;
        fill.current = warning.gauge;
        fill.elapsed = 0.0f;
        fill.duration = 0.0f;
    }
    for (UIItem* item : {static_cast<UIItem*>(warningPanelA), static_cast<UIItem*>(warningPanelB),
                         static_cast<UIItem*>(warningArrow), static_cast<UIItem*>(buttonIcons[0]),
                         static_cast<UIItem*>(buttonIcons[1]), static_cast<UIItem*>(ringGaugeA),
                         static_cast<UIItem*>(ringGaugeB)}) {
        updateItem(item, dt);
    }
}

// Gives the first idle slot, or null when all are busy. The callers then drop the popup, which
// does not affect the score or the misses, as those are separate fields.
Hud::Popup* Hud::freeSlot() {
    for (Popup& popup : popups) {
        if (!popup.active) {
            return &popup;
        }
    }
    return nullptr;
}

void Hud::popPlus(std::int32_t points) {
    Popup* slot = freeSlot();
    if (slot == nullptr || slot->plus == nullptr) {
        return;
    }
    // Claimed only after both null checks, so a slot without its number is not left marked as
    // busy.
    slot->active = true;
    slot->kind = 0;
    UIItem_Num* number = slot->plus;
    // The untimed calls set the starting place and alpha, clearing what the slot's last use left
    // behind; the timed ones below then ease away from there. The number rises from 176 to 146,
    // away from the score row at 200.
    number->moveTo(1810.0f, 176.0f, 0.0f, 0);
    number->rotateTo(0.0f, 0.0f, 0);
    number->setText("+%d", static_cast<int>(points));
    number->fadeTo(0.0f, 0.0f, 0);
    number->moveTo(1810.0f, 146.0f, 1.0f, 3);
    number->fadeTo(1.0f, 0.3f, 3);
}

void Hud::popMinus() {
    Popup* slot = freeSlot();
    if (slot == nullptr || slot->minus == nullptr) {
        return;
    }
    slot->active = true;
    slot->kind = 1;
    UIItem_Num* number = slot->minus;
    // Mirrors popPlus downwards: from 288 to 318, away from the miss row at 264.
    number->moveTo(1810.0f, 288.0f, 0.0f, 0);
    number->rotateTo(0.0f, 0.0f, 0);
    number->setText("%d", -1);
    number->fadeTo(0.0f, 0.0f, 0);
    number->moveTo(1810.0f, 318.0f, 1.0f, 3);
    number->fadeTo(1.0f, 0.3f, 3);
}

// Draws back to front, so the order of the calls is the layering: panels before their icons and
// numbers, the bar before its marker, the rings before the warning's panels, arrow and icons.
void Hud::draw() {
    if (menuActive) {
        renderItem(titleMenu.list);
        renderItem(titleMenu.handCursor);
    }
    if (scoreShown) {
        renderItem(scorePanel);
        renderItem(flagIcon);
        if (scoreNumber != nullptr) {
            // The text is rebuilt from the field at every draw, so a changed score needs no
            // further call. The width of 2 pads with a space: 7 becomes " 7".
            scoreNumber->setNumberText("%2d", score);
            scoreNumber->render();
        }
        renderItem(missPanel);
        renderItem(missIcon);
        if (missNumber != nullptr) {
            // Misses are counted upwards but shown as a negative number, so 3 appears as -3,
            // padded to five characters. Zero or a negative count shows 0.
            missNumber->setNumberText("%5d", misses >= 1 ? -misses : 0);
            missNumber->render();
        }
        for (Popup& popup : popups) {
            if (popup.active) {
                renderItem(popup.kind == 1 ? popup.minus : popup.plus);
            }
        }
    }
    if (progressShown) {
        renderItem(progressBar);
        renderItem(progressMarker);
    }
    // The root is not in this list, since it is a node that only carries the position.
    if (warning.side != 0) {
        for (UIItem* item : {static_cast<UIItem*>(ringGaugeA), static_cast<UIItem*>(ringGaugeB),
                             static_cast<UIItem*>(warningPanelA), static_cast<UIItem*>(warningPanelB),
                             static_cast<UIItem*>(warningArrow), static_cast<UIItem*>(buttonIcons[0]),
                             static_cast<UIItem*>(buttonIcons[1])}) {
            renderItem(item);
        }
    }
}

// Hands back the texture that create loaded; the two shared system textures were merely looked up
// and are not released here.
void Hud::release() {
    if (textureEntry != nullptr) {
        if (KX3App* app = getApp(); app != nullptr) {
            app->getTextureMgr().releaseTexture(textureEntry);
        }
        textureEntry = nullptr;
    }
    texture = nullptr;
    deleteItem(titleMenu.handCursor);
    deleteItem(titleMenu.list);
    deleteItem(flagIcon);
    deleteItem(scoreNumber);
    deleteItem(missIcon);
    deleteItem(missNumber);
    deleteItem(scorePanel);
    deleteItem(missPanel);
    for (Popup& popup : popups) {
        deleteItem(popup.plus);
        deleteItem(popup.minus);
        popup.active = false;
    }
    deleteItem(progressMarker);
    deleteItem(progressBar);
    // The root's children first.
    deleteItem(warningArrow);
    deleteItem(buttonIcons[0]);
    deleteItem(buttonIcons[1]);
    deleteItem(warningPanelA);
    deleteItem(warningPanelB);
    deleteItem(ringGaugeA);
    deleteItem(ringGaugeB);
    deleteItem(warningRoot);
    // With these flags off, update and draw skip the menu, score and progress parts.
    menuActive = false;
    scoreShown = false;
    progressShown = false;
}

}  // namespace Mg12
